/*
 * Edits the typed rows of one account and lets them through to the database only as a whole.
 * Showing the window loads them into BillQry, whose cached updates hold each posted row until
 * save() applies them. Both ways out, OkClick() and reject(), first post the row in hand and then
 * ask refusal() for a reason against writing. OkClick() stays open on a refusal, whereas reject()
 * discards the changes and closes. The window title doubles as the account name in the queries, so
 * it must be set before showing.
 */
#include "finance/Finan_BillDetail_ListRepUnt.h"
#include "finance/Finan_BillDetail_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace {
// The refusals name the figure at fault: the number met twice, the sums that differ.
const QString kUnequal = QStringLiteral("金额不等不能保存");

QString duplicate(const QString &no, const QString &where)
{
    return QStringLiteral("票据号码重复,详情:票据号码%1%2").arg(no, where);
}

// Reads by row number, so the dataset's current row does not move.
QString text(const db::DataSet &ds, int row, const char *field)
{
    return ds.valueAt(row, ds.fieldIndex(QLatin1String(field))).toString().trimmed();
}
} // namespace

TFinan_BillDetail_ListRepFrm::TFinan_BillDetail_ListRepFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Finan_BillDetail_ListRepFrm"));
    setWindowTitle(QStringLiteral("票据明细"));
    resize(560, 360);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("总金额"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    AmountLab = new QLabel(this);
    AmountLab->setObjectName(QStringLiteral("AmountLab"));
    top->addWidget(Label1);
    top->addWidget(AmountLab);
    top->addStretch();
    outer->addLayout(top);

    BillQry = new db::Query(this);
    BillQry->setObjectName(QStringLiteral("BillQry"));
    BillQry->setUpdateTable(QStringLiteral("CwBalanceDetail"));
    BillQry->setKeyFields({QStringLiteral("DetailID")});
    BillQry->setCachedUpdates(true);
    KindQry = new db::Query(this);
    KindQry->setObjectName(QStringLiteral("KindQry"));

    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(BillQry);
    DBGridEh1->setFooterVisible(true);
    DBGridEh1->setAllowAppend(true);
    DBGridEh1->setAllowInsert(true);
    DBGridEh1->setAllowDelete(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30)->setReadOnly(true);
    widgets::GridColumn *kind = DBGridEh1->addColumn(QStringLiteral("CwName"), QStringLiteral("类型"), 80);
    kind->setDropDownDataSet(KindQry);
    // The kind can only be picked from KindQry's list, not typed.
    kind->setCanInput(false);
    DBGridEh1->addColumn(QStringLiteral("CwNo"), QStringLiteral("票据号码"), 100);
    DBGridEh1->addColumn(QStringLiteral("Fstr1"), QStringLiteral("名称"), 120);
    widgets::GridColumn *money = DBGridEh1->addColumn(QStringLiteral("CwNoMoney"), QStringLiteral("金额"), 90);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->addColumn(QStringLiteral("fdatDq"), QStringLiteral("到期"), 90);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(DBGridEh1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    bottom->addWidget(OkBtn);
    outer->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddItm = PopupMenu1->addAction(QStringLiteral("增加"));
    AddItm->setObjectName(QStringLiteral("AddItm"));
    DelItm = PopupMenu1->addAction(QStringLiteral("删除"));
    DelItm->setObjectName(QStringLiteral("DelItm"));

    // Stamps the account on each new row; OpenBankLinesSql() selects by this field, so the row
    // would otherwise be missing at the next showing.
    BillQry->on(db::DataSet::Event::NewRecord, [this](db::DataSet &d) { d.setValue(QStringLiteral("CwBankName"), account()); });
    // Runs before each post. db::abort() stops the post after the message, which the callers see
    // as checkBrowseMode() returning false.
    BillQry->on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        if (d.value(QStringLiteral("CwName")).toString().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("类型不为空"));
            db::abort();
        }
        if (d.value(QStringLiteral("CwNo")).toString().trimmed().isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("票据号码")));
            db::abort();
        }
        // The number is stored trimmed, in the form in which refusal() compares numbers.
        d.setValue(QStringLiteral("CwNo"), d.value(QStringLiteral("CwNo")).toString().trimmed());
        // The part of the bill still unused is the whole bill while it is only an opening.
        d.setValue(QStringLiteral("Fdbl1"), d.value(QStringLiteral("CwNoMoney")));
    });

    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGridEh1->mapToGlobal(at)); });
    connect(AddItm, &QAction::triggered, this, [this] {
        // checkBrowseMode() posts the row being edited first; if that fails, no new row is added
        // and the focus returns to the grid.
        if (BillQry->isActive() && BillQry->checkBrowseMode())
            BillQry->append();
        DBGridEh1->setFocus();
    });
    connect(DelItm, &QAction::triggered, this, [this] {
        if (BillQry->isActive() && !BillQry->isEmpty())
            BillQry->deleteRecord();
    });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    FormCreate();
}

// Keeps the trimmed text for the property and shows it with two decimals. Text that is not a
// number counts as 0.
void TFinan_BillDetail_ListRepFrm::setBillAmount(const QString &amount)
{
    m_amount = amount.trimmed();
    AmountLab->setText(FormatRounded(m_amount.toDouble(), 2));
}

QString TFinan_BillDetail_ListRepFrm::account() const
{
    return windowTitle().trimmed();
}

void TFinan_BillDetail_ListRepFrm::onFormShow()
{
    // Reset on every showing, so that a save in an earlier one does not make reject() skip its
    // check.
    m_saved = false;
    if (!CommonConnection())
        return;
    try {
        KindQry->setConnection(CommonConnection());
        OpenSQL(*KindQry, billdetail::SettleStylesSql(),
                {{QStringLiteral("cash"), QStringLiteral("现金")}});
        BillQry->setConnection(CommonConnection());
        OpenSQL(*BillQry,
                billdetail::OpenBankLinesSql(),
                {{QStringLiteral("acc"), account()}});
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Returns the first reason found: no open query, a number repeated in the rows, a number already
// posted to the account, then a differing total. An empty list passes when the opening amount is
// 0.
QString TFinan_BillDetail_ListRepFrm::refusal()
{
    if (!BillQry->isActive())
        return kUnequal + QStringLiteral(",详情:没有票据明细,期初金额%1").arg(m_amount);
    double total = 0;
    QSet<QString> numbers;
    for (int r = 0; r < BillQry->recordCount(); ++r) {
        total += BillQry->valueAt(r, BillQry->fieldIndex(QStringLiteral("CwNoMoney"))).toDouble();
        const QString no = text(*BillQry, r, "CwNo");
        // The row reported is the later of the two, counted from 1: a repeat found at r = 2 is
        // named as row 3.
        if (numbers.contains(no))
            return duplicate(no, QStringLiteral("在第%1行又出现").arg(r + 1));
        numbers.insert(no);
    }
    // A number the account holds already through a receipt or payment.
    if (!numbers.isEmpty()) {
        auto rows = CommonConnection()->exec(
            billdetail::PostedBankNumbersSql(),
            {{QStringLiteral("acc"), account()}});
        while (rows.next())
            if (numbers.contains(rows.value(0).toString()))
                return duplicate(rows.value(0).toString(), QStringLiteral("已在") + account() + QStringLiteral("中"));
    }
    // Both sides are rounded first, so binary remainders do not matter: 0.1 + 0.2 adds up to
    // slightly more than 0.3 yet matches an amount of 0.30.
    if (CompareFloat6(RoundMoney(total), RoundMoney(m_amount.toDouble())) != 0)
        return kUnequal + QStringLiteral(",详情:票据合计%1,期初金额%2")
                              .arg(QString::number(RoundMoney(total), 'f', 2), QString::number(RoundMoney(m_amount.toDouble()), 'f', 2));
    return {};
}

bool TFinan_BillDetail_ListRepFrm::save()
{
    try {
        BillQry->applyUpdates();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    // Set only once the updates are applied; after an exception the rows still count as unsaved.
    m_saved = true;
    return true;
}

// The steps build on each other: post the open row, check all rows, write them, close. A failure
// at any step returns false and leaves the window open.
bool TFinan_BillDetail_ListRepFrm::OkClick()
{
    // A row that cannot be posted has said why already.
    if (BillQry->isActive() && !BillQry->checkBrowseMode())
        return false;
    QString why;
    try {
        why = refusal();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    if (!why.isEmpty()) {
        ShowMsg(why);
        return false;
    }
    if (!save())
        return false;
    accept();
    return true;
}

void TFinan_BillDetail_ListRepFrm::reject()
{
    if (!m_saved && BillQry->isActive()) {
        QString why;
        try {
            // A row that cannot be posted is dropped with the reason the post gave.
            if (!BillQry->checkBrowseMode())
                BillQry->cancel();
            why = refusal();
        } catch (...) {
            ReportApplicationException(std::current_exception());
            // An exception during the check yields a non-empty reason, so the branch below drops
            // the rows instead of saving unchecked ones.
            why = kUnequal + QStringLiteral(",详情:期初金额%1").arg(m_amount);
        }
        // The message is left out only when nothing is pending, the reason is the unequal amount
        // and there are no rows. Opening the window for an amount of 500 and closing it untouched
        // is therefore silent.
        const bool pending = BillQry->updatesPending();
        if (why.isEmpty()) {
            if (pending)
                save();
        } else {
            // Nothing half-written: what does not add up is dropped.
            if (pending || !why.startsWith(kUnequal) || BillQry->recordCount() > 0)
                ShowMsg(why);
            // Discards the cached changes, so the database keeps the rows as they were loaded.
            BillQry->cancelUpdates();
        }
    }
    // Closing goes ahead in either case; the checks above decide only what becomes of the rows.
    TVazozodarir_FormatAllBillEdtFrm::reject();
}

void RegisterBillDetailWindow()
{
    RegisterWindow(QStringLiteral("TFinan_BillDetail_ListRepFrm"), WindowKind::List, [] { return new TFinan_BillDetail_ListRepFrm; });
}
