/*
 * Shows the delivery note register as a grid with a filter tree at its left and a switch for
 * unaudited notes. The constructor builds the columns, the switch and the tree; the statements
 * come from delreg and are set in onBeforeOpen, when the session's dates and customers are known.
 * Two controls change what is listed, a root of the tree and the switch, and both renew
 * FilterCondition before they open AllDbs. ListSQL and ListParams hold the creation or unaudited
 * list, while a root's own statement is opened without being stored there.
 */
#include "sales/Market_DeliverGoods_ListUnt.h"
#include "core/CommonSql.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_DeliverGoods_ListRules.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

using widgets::FooterKind;
using widgets::FormatMarker;

TMarket_DeliverGoods_ListFrm::TMarket_DeliverGoods_ListFrm(QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Market_DeliverGoods_ListFrm"));
    setWindowTitle(QStringLiteral("送货单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = QStringLiteral("TMarket_DeliverGoods_DocuFrm");
    DocKeyField = QStringLiteral("CKD");
    FilterSource = QStringLiteral("OWarehouseMaster");
    CurrencyField = QStringLiteral("fstrManualID");
    // The edition is read once for the columns, whereas the roots and the list read the session
    // again each time they are built.
    const bool simple = delreg::SessionContext().simple;

    struct Col
    {
        const char *field, *title;
        int width;
        bool hidden;
        // Such a column is not created at all in the simple edition, while a hidden one exists and
        // is merely not shown. Code that looks up a fullOnly column therefore has to expect none.
        bool fullOnly;
    };
    const Col cols[] = {{"rowno", "*", 30, false, false},
                        {"PicArr", "", 20, false, false},
                        {"CKD", "单据号", 100, false, false},
                        {"fdatMakeDate", "制单日期", 85, false, false},
                        {"fstrCustomerID", "客户代码", 70, false, false},
                        {"fstrCustomerName", "客户名称", 150, false, false},
                        {"fdblBillMoney", "金额", 90, false, false},
                        {"fstrXsfs", "单据类型", 70, false, false},
                        {"fstrPaymentmode", "类型编号", 70, false, false},
                        {"fstr8", "客户参考编号", 80, false, false},
                        {"fbitPrint", "打印", 55, false, false},
                        {"fbitbillzf", "状态", 65, false, false},
                        {"fbitwq3", "作废", 40, false, false},
                        {"fstrMakePerson", "制单人", 60, false, false},
                        {"fstrCheckPerson", "审核人员", 60, true, false},
                        {"fdatCheckDate", "审核日期", 85, true, false},
                        {"fstrSalePerson", "销售人员", 60, false, false},
                        {"fstrFkModeID", "付款方式", 70, false, false},
                        {"fstr1", "短信状态", 60, true, true},
                        {"fstr4", "备注", 120, false, false},
                        {"fstrManualID", "币种", 50, true, true},
                        {"fdblRMBHl", "汇率", 50, true, true},
                        {"fdbl1", "折前金额", 80, true, true},
                        {"fdbl3", "折扣率", 60, true, true},
                        {"fdbl4", "折扣额", 80, true, true},
                        {"fdbl5", "税额", 80, true, true},
                        {"fstr2", "源单号", 100, false, false}};
    for (const Col &c : cols) {
        if (simple && c.fullOnly)
            continue;
        widgets::GridColumn *col = DBGridEh4->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setVisible(!c.hidden);
    }
    for (const char *f : {"fdblBillMoney", "fdbl1", "fdbl4", "fdbl5"}) {
        // fdbl1, fdbl4 and fdbl5 are left out in the simple edition, so the lookup is tested
        // before use.
        if (widgets::GridColumn *c = DBGridEh4->columnByField(QLatin1String(f))) {
            c->setFooterKind(FooterKind::Sum);
            if (!simple)
                c->setFormatMarker(f == QLatin1String("fdblBillMoney") ? FormatMarker::Money : FormatMarker::MoneyWithCurrency);
        }
    }
    if (widgets::GridColumn *c = DBGridEh4->columnByField(QStringLiteral("fdbl3")))
        c->setFormatMarker(FormatMarker::Percent);
    // Both editions name the printed, copy and cancelled states: a clerk reads no stored -1.
    DBGridEh4->columnByField(QStringLiteral("fbitPrint"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("已打印") : QStringLiteral("未打印");
    });
    // A set flag means copying is forbidden, the reverse of what a tick might suggest. A null
    // reads 0 and shows as allowed.
    DBGridEh4->columnByField(QStringLiteral("fbitbillzf"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("禁止拷贝") : QStringLiteral("允许拷贝");
    });
    DBGridEh4->columnByField(QStringLiteral("fbitwq3"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("已作废") : QString();
    });

    CheckBox1 = new QCheckBox(QStringLiteral("未审核单据"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CheckBox1);
    top->addStretch();
    // A widget holds one layout, so where Panel2 already has a box layout the switch's row goes in
    // at its top instead of replacing it.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    // clicked follows the user's click and not setChecked, so unticking the box from the tree
    // below does not load the list a second time.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    LeftTrew->setRows(AllDbs);
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        // A root that clears the switch brings its own selection of notes; with the box left
        // ticked, the condition built next would ask for unaudited notes beside it.
        if (root.clearsSwitch && CheckBox1->isChecked()) {
            const QSignalBlocker block(CheckBox1);
            CheckBox1->setChecked(false);
        }
        // Runs after the box was unticked, because the condition is read from the box.
        applyCondition();
        OpenSQL(*AllDbs, root.sql, root.params);
    });
    FormCreate();
}

// The condition follows the switch at every change of it, so the filter and the refresh find it set.
void TMarket_DeliverGoods_ListFrm::applyCondition()
{
    // The new condition may bind fewer customer values than the last one, so the old bindings are
    // dropped first.
    FilterParams.clear();
    FilterCondition = delreg::NoteFilterCondition(CheckBox1->isChecked(), FilterParams);
}

void TMarket_DeliverGoods_ListFrm::onBeforeOpen()
{
    // Built at show: the dates and customers are the logged-in session's.
    const delreg::Context c = delreg::SessionContext();
    LeftTrew->setRoots(delreg::NoteRoots(c));
    const delreg::Statement s = delreg::NoteCreationList(c);
    ListSQL = s.sql;
    ListParams = s.params;
    // The switch can already be set when the window is shown, so the condition is built from its
    // state here too.
    applyCondition();
}

void TMarket_DeliverGoods_ListFrm::CheckBox1Click()
{
    // The condition is renewed and the tree's filter cleared before loading, so that nothing
    // chosen for the former list narrows the new one. Storing the statement in ListSQL and
    // ListParams lets a later refresh repeat the list now shown.
    applyCondition();
    LeftTrew->clearFilter();
    const delreg::Statement s = CheckBox1->isChecked() ? delreg::NoteUnauditedList()
                                                       : delreg::NoteCreationList(delreg::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}
