/*
 * Builds two finance list windows, one over CwTran and one over YsYfAdjust, on a shared base list
 * form. Each constructor creates a query, binds it to the grid, and hands the same query to an
 * edit card, so list and card work on one current row. FilterCondition and the query contents
 * follow the check box, which selects unaudited or audited bills. The base form's members have to
 * be filled before FormCreate runs, and the refresh action is rewired after it.
 */
#include "finance/Finan_SingleBillLists.h"
#include "finance/Finan_SingleBillLists_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_AdjustReceivableAndDue_DocuUnt.h"
#include "finance/Finan_TransferAccounts_DocuUnt.h"
#include "finance/Finan_Transfer_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Places the check box at index 2 of the panel's row, which makes it the third item. If the
// panel's layout is not a QHBoxLayout, the box still exists as a child of Panel2 but no layout
// positions it. Callers keep the returned pointer, while Panel2 owns the widget.
QCheckBox *addUnauditedBox(TVazozodarir_BaseDataListFrm *list)
{
    auto *box = new QCheckBox(QStringLiteral("未审核单据"), list->Panel2);
    box->setObjectName(QStringLiteral("CheckBox1"));
    if (auto *row = qobject_cast<QHBoxLayout *>(list->Panel2->layout()))
        row->insertWidget(2, box);
    return box;
}

QString unauditedCondition(bool unaudited)
{
    return singlebilllists::AuditCondition(unaudited);
}

// Replaces what the refresh action does for this list. The disconnect removes each connection from
// the action to the list made so far, so it has to come after FormCreate and before the new
// connect, or it would remove the new handler too.
void reopenOnRefresh(TVazozodarir_BaseDataListFrm *list)
{
    QObject::disconnect(list->actRefresh, &QAction::triggered, list, nullptr);
    QObject::connect(list->actRefresh, &QAction::triggered, list, [list] {
        try {
            // The data set is looked up at each trigger rather than captured, so a list without
            // one is simply skipped.
            if (db::DataSet *ds = list->dataSet())
                Reopen(*ds);
        } catch (...) {
            // Qt does not support exceptions leaving a slot, so errors are reported here instead
            // of being passed on to the event loop.
            ReportApplicationException(std::current_exception());
        }
    });
}

} // namespace

TFinan_TransferAccounts_ListFrm::TFinan_TransferAccounts_ListFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_TransferAccounts_ListFrm"));
    setWindowTitle(QStringLiteral("财务转帐"));
    CwTranListQry = new db::Query(this);
    CwTranListQry->setObjectName(QStringLiteral("CwTranListQry"));
    CwTranListQry->setUpdateTable(QStringLiteral("CwTran"));
    CwTranListQry->setKeyFields({QStringLiteral("CTD")});
    // The rules are installed on the query before the card receives it, so edits made through the
    // card run on a query that already has them.
    finance::InstallTransferRules(*CwTranListQry);
    SetDataSetSQL(*CwTranListQry, singlebilllists::TransfersSql());
    DataSource1->setDataSet(CwTranListQry);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 36);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    const QList<std::pair<const char *, const char *>> columns{
        {"CTD", "单据号"},          {"FdatMakeDate", "日期"},   {"CwName", "类型"},    {"CwInBankName", "入帐银行"},
        {"CwOutBankName", "付款银行"}, {"CwNo", "票据号码"},     {"CwTranMoney", "转帐金额"}, {"fstr1", "票据内容"},
        {"fstrMakePerson", "经办人"}};
    for (const auto &[field, caption] : columns) {
        widgets::GridColumn *c = DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(caption), 90);
        if (QLatin1String(field) == QLatin1String("CwTranMoney"))
            c->setFormatMarker(widgets::FormatMarker::Money);
        else if (QLatin1String(field) == QLatin1String("CTD"))
            c->setTextHook([](int, const QVariant &v) { return finance::ShortBillNumber(v.toString()); });
    }
    CheckBox1 = addUnauditedBox(this);
    Card = new TFinan_TransferAccounts_DocuFrm(this);
    // The card is a child of the list, so the list destroys it, but the Dialog flag makes it a
    // window of its own instead of a widget embedded in the list.
    Card->setWindowFlags(Qt::Dialog);
    Card->setTransferDataSet(CwTranListQry);
    BaseTable = QStringLiteral("CwTran");
    EditForm = Card;
    // Matches the unticked check box: false gives the audited condition, fbitIscheck=1.
    FilterCondition = unauditedCondition(false);
    FormCreate();
    reopenOnRefresh(this);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        // The condition is stored before the query is opened, so it already agrees with the box
        // while the list is loading.
        FilterCondition = unauditedCondition(on);
        try {
            finance::OpenTransferList(*CwTranListQry, on);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
}

TFinan_Adjust_ReceivableAndDue_ListFrm::TFinan_Adjust_ReceivableAndDue_ListFrm(QWidget *parent)
    : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_Adjust_ReceivableAndDue_ListFrm"));
    setWindowTitle(QStringLiteral("财务调整"));
    YsYfAdjustQry = new db::Query(this);
    YsYfAdjustQry->setObjectName(QStringLiteral("YsYfAdjustQry"));
    YsYfAdjustQry->setUpdateTable(QStringLiteral("YsYfAdjust"));
    YsYfAdjustQry->setKeyFields({QStringLiteral("TJD")});
    finance::InstallAdjustmentRules(*YsYfAdjustQry);
    SetDataSetSQL(*YsYfAdjustQry, singlebilllists::AdjustmentsSql());
    DataSource1->setDataSet(YsYfAdjustQry);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 36);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    const QList<std::pair<const char *, const char *>> columns{
        {"TJD", "单号"},       {"fdatMakeDate", "制单日期"}, {"fstrBillType", "类型"},     {"fstrID", "编号"},
        {"fstrName", "名称"},  {"fdblBILLMoney", "金额"},    {"FbitIsPrint", "打印"},      {"fstrMemo", "调整事由"},
        {"fstrMakePerSon", "制单人"}, {"fstrCheckPerson", "审核人"}, {"fdatCheckDate", "审核日期"}};
    for (const auto &[field, caption] : columns) {
        widgets::GridColumn *c = DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(caption), 90);
        const QLatin1String f(field);
        if (f == QLatin1String("TJD")) {
            c->setTextHook([](int, const QVariant &v) { return finance::ShortBillNumber(v.toString()); });
        } else if (f == QLatin1String("fdblBILLMoney")) {
            c->setFormatMarker(widgets::FormatMarker::Money);
            // Only the amount column is totalled, and the total needs the footer that is switched
            // on after the loop.
            c->setFooterKind(widgets::FooterKind::Sum);
        } else if (f == QLatin1String("fstrMakePerSon")) {
            // The column is still added to the grid, just not displayed.
            c->setVisible(false);
        }
    }
    DBGridEh1->setFooterVisible(true);
    CheckBox1 = addUnauditedBox(this);
    Card = new TFinan_AdjustReceivableAndDue_DocuFrm(this);
    Card->setWindowFlags(Qt::Dialog);
    // The card edits the list's own query, so moving in the list also changes the bill that the
    // card shows.
    Card->setAdjustmentDataSet(YsYfAdjustQry);
    BaseTable = QStringLiteral("YsYfAdjust");
    EditForm = Card;
    FilterCondition = unauditedCondition(false);
    FormCreate();
    reopenOnRefresh(this);
    // The filter runs with the check box's condition.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    // The condition is taken from the box at the moment of the search and set before
    // actSearchExecute is called.
    connect(actSearch, &QAction::triggered, this, [this] {
        FilterCondition = unauditedCondition(CheckBox1->isChecked());
        actSearchExecute();
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        FilterCondition = unauditedCondition(on);
        try {
            finance::OpenAdjustmentList(*YsYfAdjustQry, on);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
}

// Opens the list according to the current state of the box, so showing the window again keeps the
// user's choice.
void TFinan_Adjust_ReceivableAndDue_ListFrm::onFormShow()
{
    try {
        finance::OpenAdjustmentList(*YsYfAdjustQry, CheckBox1->isChecked());
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Each entry pairs a class name with a factory, so no window is built until its factory is called.
// The cards have no entry here because each list constructs its own.
void RegisterTransferAndAdjustmentWindows()
{
    RegisterWindow(QStringLiteral("TFinan_TransferAccounts_ListFrm"), WindowKind::List,
                   [] { return new TFinan_TransferAccounts_ListFrm; });
    RegisterWindow(QStringLiteral("TFinan_Adjust_ReceivableAndDue_ListFrm"), WindowKind::List,
                   [] { return new TFinan_Adjust_ReceivableAndDue_ListFrm; });
}
