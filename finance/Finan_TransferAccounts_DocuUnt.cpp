/*
 * Implements the edit card for one transfer bill, working on the current row of a data set that
 * the list window supplies. Picking a kind, bank or held bill writes into that row, and the kind
 * decides which fields apply. Two side grids show account balances and the bills available for
 * transfer. Saving posts the row and then audits it; a successful audit or reversal reloads the
 * transfers, returns to the same bill and refreshes the balances. An audited bill refuses changes
 * until its audit is reversed.
 */
#include "finance/Finan_TransferAccounts_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/MainWindowService.h"
#include "finance/Finan_Transfer_Rules.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using docform::Kind;
using docform::Tag;

namespace {
// The two bank edits share one drop-down grid. The tag travels with the grid and tells pickBank
// which field to fill, so the two values only have to differ.
const int kOutBankTag = 1;
const int kInBankTag = 2;
} // namespace

// Builds the card without data: the bill's data set arrives later through setTransferDataSet, and
// the side grids have their own queries. The handlers therefore have to cope with a missing or
// closed data set.
TFinan_TransferAccounts_DocuFrm::TFinan_TransferAccounts_DocuFrm(QWidget *parent) : TVazozodarir_BaseDataEdtFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_TransferAccounts_DocuFrm"));
    setWindowTitle(QStringLiteral("财务转帐"));
    resize(820, 360);
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto *left = new QWidget(this);
    body->addWidget(left, 3);
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    // Each row names an editor and the field it is bound to. The pointers below are fetched by
    // those editor names, so renaming one here means changing its lookup too.
    const docform::Header h = docform::BuildHeader(left, {
        {"单据号", "CTDEdt", "CTD", 0, 0, 1, Kind::ReadOnly, Tag::Never},
        {"制单日期", "MakeDateEdt", "FdatMakeDate", 1, 0, 1, Kind::ReadOnly, Tag::Never},
        {"制单人", "MakePersonEdt", "fstrMakePerson", 2, 0, 1, Kind::ReadOnly, Tag::Never},
        {"转帐类型", "KindEdt", "CwName", 3, 0, 1, Kind::List},
        {"入帐银行", "InBankEdt", "CwInBankName", 4, 0, 1, Kind::List},
        {"付款银行", "OutBankEdt", "CwOutBankName", 5, 0, 1, Kind::List},
        {"票据号码", "NumberEdt", "CwNo", 6, 0, 1, Kind::Picker, Tag::WhileOpen, "NumberBtn", "选择库存票据"},
        {"转帐金额", "MoneyEdt", "CwTranMoney", 7, 0, 1, Kind::Number},
        {"备注", "MemoEdt", "fstr1", 8, 0, 1, Kind::Text},
    });
    leftBox->addWidget(h.panel);
    CTDEdt = h.edit("CTDEdt");
    MakeDateEdt = h.edit("MakeDateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    KindEdt = h.edit("KindEdt");
    InBankEdt = h.edit("InBankEdt");
    OutBankEdt = h.edit("OutBankEdt");
    NumberEdt = h.edit("NumberEdt");
    NumberBtn = h.button("NumberBtn");
    NumberBtn->setText(QStringLiteral("+"));
    MoneyEdt = h.edit("MoneyEdt");
    // The label is kept because updateControls changes the caption with the kind of transfer.
    MoneyLab = h.label("MoneyEdt");
    MemoEdt = h.edit("MemoEdt");
    FunBtn = new QToolButton(left);
    FunBtn->setObjectName(QStringLiteral("FunBtn"));
    FunBtn->setText(QStringLiteral("功能"));
    leftBox->addWidget(FunBtn, 0, Qt::AlignLeft);
    leftBox->addStretch();
    FunPop = new QMenu(this);
    FunPop->setObjectName(QStringLiteral("FunPop"));
    CheckItem = FunPop->addAction(QStringLiteral("审核单据"));
    CheckItem->setObjectName(QStringLiteral("CheckItem"));

    auto *right = new QVBoxLayout;
    body->addLayout(right, 4);
    NoteLab = new QLabel(QStringLiteral("请双击选择右边的票据"), this);
    NoteLab->setObjectName(QStringLiteral("NoteLab"));
    right->addWidget(NoteLab);
    auto *grids = new QHBoxLayout;
    right->addLayout(grids, 1);
    // The side queries belong to the card and are separate from the bill's data set, so moving in
    // them does not change the bill being edited.
    BalanceQry = new db::Query(this);
    BalanceQry->setObjectName(QStringLiteral("BalanceQry"));
    BalanceGrd = new widgets::DataGrid(this);
    BalanceGrd->setObjectName(QStringLiteral("BalanceGrd"));
    BalanceGrd->setReadOnly(true);
    BalanceGrd->addColumn(QStringLiteral("CwName"), QStringLiteral("名称"), 110);
    BalanceGrd->addColumn(QStringLiteral("CwMoney"), QStringLiteral("金额"), 90)->setFormatMarker(widgets::FormatMarker::Money);
    BalanceGrd->setDataSet(BalanceQry);
    grids->addWidget(BalanceGrd, 2);
    BillQry = new db::Query(this);
    BillQry->setObjectName(QStringLiteral("BillQry"));
    BillGrd = new widgets::DataGrid(this);
    BillGrd->setObjectName(QStringLiteral("BillGrd"));
    BillGrd->setReadOnly(true);
    BillGrd->addColumn(QStringLiteral("fdatDq"), QStringLiteral("到期"), 80);
    BillGrd->addColumn(QStringLiteral("CwNo"), QStringLiteral("票据号码"), 100);
    BillGrd->addColumn(QStringLiteral("CwNoMoney"), QStringLiteral("金额"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    BillGrd->addColumn(QStringLiteral("Fstr1"), QStringLiteral("备注"), 100);
    BillGrd->addColumn(QStringLiteral("CwName"), QStringLiteral("类型"), 70);
    BillGrd->setDataSet(BillQry);
    grids->addWidget(BillGrd, 3);

    KindLst = new QListWidget(this);
    KindLst->setObjectName(QStringLiteral("KindLst"));
    KindLst->hide();
    BankGrd = new widgets::DataGrid(this);
    BankGrd->setObjectName(QStringLiteral("BankGrd"));
    PrepareDropDownGrid(BankGrd);
    BankGrd->hide();

    // The base form's own delete, audit and OK buttons are hidden; here auditing is reached
    // through the save button and the function menu.
    DelBtn->hide();
    Checkbtn->hide();
    BtnOk->hide();
    // Removes each handler attached to the button so far, whoever receives it. Without this, a
    // click would run the base form's save as well as SaveAndAudit. It must stay before the
    // connect below.
    disconnect(SaveBtn, &QPushButton::clicked, nullptr, nullptr);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveAndAudit(); });
    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { showKinds(); });
    connect(KindLst, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        KindLst->hide();
        pickKind(item->text());
    });
    connect(InBankEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { showBanks(kInBankTag); });
    connect(OutBankEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { showBanks(kOutBankTag); });
    connect(BankGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int, const QPoint &) { pickBank(row); });
    connect(NumberBtn, &QToolButton::clicked, this, [this] { pickHeldBill(); });
    connect(BalanceGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int, const QPoint &) {
        // The press arrives before the grid has moved to the row, so the query is moved there
        // explicitly. A closed query or failed move gives an empty name, which opens nothing.
        const QString name = BalanceQry->isActive() && BalanceQry->moveTo(row)
                                 ? BalanceQry->value(QStringLiteral("CwName")).toString().trimmed()
                                 : QString();
        // Only these two balance rows stand for bills that can be listed; a press on another
        // account leaves the bill grid alone.
        if (name == u"应收票据" || name == u"应付票据")
            openBills(name);
    });
    connect(BillGrd, &widgets::DataGrid::cellDoubleClicked, this, [this](int row, int) {
        // Moving first makes the double-clicked row the current one, which is the row takeBill
        // reads.
        if (BillQry->isActive() && BillQry->moveTo(row))
            takeBill(*BillQry);
    });
    connect(FunBtn, &QToolButton::clicked, this, [this] {
        // The menu is brought up to date just before it opens, so the audit entry matches the bill
        // that is current now.
        updateControls();
        widgets::PopupOnScreen(FunPop, FunBtn);
    });
    connect(CheckItem, &QAction::triggered, this, [this] { AuditCurrent(); });
    // Starting, posting or cancelling an edit changes what is allowed, for example auditing, which
    // is disabled during an edit.
    connect(EdtDbs, &TDataSource::stateChange, this, [this] { updateControls(); });
    FormCreate();
}

// Attaches the card to the list's data set. The search covers editors at each depth below the
// card, and those with no field name are left unbound because they display no field.
void TFinan_TransferAccounts_DocuFrm::setTransferDataSet(db::DataSet *ds)
{
    EdtDbs->setDataSet(ds);
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(ds);
}

// A missing, closed or empty data set counts as not audited, so callers can ask without checking
// first. Any non-zero fbitIscheck counts as audited.
bool TFinan_TransferAccounts_DocuFrm::audited() const
{
    const db::DataSet *ds = dataSet();
    return ds && ds->isActive() && !ds->isEmpty() && ds->value(QStringLiteral("fbitIscheck")).toInt() != 0;
}

// Returns true when the caller must stop, after telling the user why. pickKind, pickBank and
// takeBill call it before changing the row, because a drop-down or bill grid can still be used on
// an audited bill.
bool TFinan_TransferAccounts_DocuFrm::refuseWhenAudited()
{
    if (!audited())
        return false;
    ShowMsg(QStringLiteral("不能修改，请先消审单据"));
    return true;
}

// Refreshes the balances for LoginDate at each showing. A failure there is reported, and the rest
// of the card is still prepared.
void TFinan_TransferAccounts_DocuFrm::onFormShow()
{
    try {
        finance::OpenAccountBalances(*BalanceQry, LoginDate);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // The hint asks for a double click on a bill, so it is hidden together with the bill list left
    // from earlier use.
    NoteLab->hide();
    BillQry->close();
    updateControls();
}

// Derives the state of the controls from the current row: its audit flag, its kind and whether it
// is being edited. It stores nothing itself, so it can be called after each change and has to be
// called when one of these inputs changes.
void TFinan_TransferAccounts_DocuFrm::updateControls()
{
    db::DataSet *ds = dataSet();
    const bool closed = audited();
    const finance::TransferKindShape shape = finance::TransferShape(ds && ds->isActive() && !ds->isEmpty()
                                                                        ? ds->value(QStringLiteral("CwName")).toString()
                                                                        : QString());
    for (QWidget *w : {static_cast<QWidget *>(KindEdt), static_cast<QWidget *>(MoneyEdt), static_cast<QWidget *>(MemoEdt),
                       static_cast<QWidget *>(NumberEdt)})
        w->setEnabled(!closed);
    // A bank edit needs two things: an unaudited bill and a kind that uses that side of the
    // transfer.
    InBankEdt->setEnabled(!closed && shape.inBank);
    OutBankEdt->setEnabled(!closed && shape.outBank);
    NumberBtn->setVisible(shape.billNumber);
    NumberBtn->setEnabled(!closed);
    MoneyLab->setText(shape.amountCaptionYuan ? QStringLiteral("转帐金额(元)") : QStringLiteral("转帐金额"));
    const bool hasRows = ds && ds->isActive() && !ds->isEmpty();
    // AuditCurrent turns down an empty set and a row under edit, so the action is disabled in the
    // same cases.
    CheckAct->setEnabled(hasRows && !ds->isEditing());
    CheckItem->setEnabled(CheckAct->isEnabled());
    CheckItem->setText(closed ? QStringLiteral("消审单据") : QStringLiteral("审核单据"));
    // The menu entry appears only for audited bills, where it reverses the audit, and only if the
    // named main window action is enabled. Unaudited bills are audited by the save button.
    CheckItem->setVisible(closed && MainActionEnabled(QStringLiteral("CwTranEdtFrm_CheckAct")));
}

void TFinan_TransferAccounts_DocuFrm::showKinds()
{
    if (!KindEdt->isEnabled())
        return;
    const QPoint at = KindEdt->mapTo(this, QPoint(0, KindEdt->height() - 16));
    ShowDropDownList(0, KindLst, finance::TransferKinds().join(QLatin1Char(',')), KindEdt->text().trimmed(), at, KindEdt->width());
}

// Writes the kind and brings the dependent fields into line with it. Nothing changes if the bill
// is audited, the data set is closed or an edit cannot be started.
void TFinan_TransferAccounts_DocuFrm::pickKind(const QString &kind)
{
    if (refuseWhenAudited())
        return;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    if (!ds->isEditing() && !ds->edit())
        return;
    ds->setValue(QStringLiteral("CwName"), kind);
    // The bills offered so far belonged to the previous choice, so they are closed before the new
    // kind decides whether to list others.
    BillQry->close();
    NoteLab->hide();
    const finance::TransferKindShape shape = finance::TransferShape(kind);
    // Accounts the new kind does not use are set to null; otherwise the bill would keep a bank
    // whose edit is now disabled.
    if (!shape.outBank)
        ds->setValue(QStringLiteral("CwOutBankName"), QVariant());
    if (!shape.inBank)
        ds->setValue(QStringLiteral("CwInBankName"), QVariant());
    // The old bill number is cleared because a bill has to be chosen again from the account this
    // kind draws on.
    if (shape.billNumber) {
        ds->setValue(QStringLiteral("CwNo"), QVariant());
        openBills(shape.heldAccount);
    }
    // Comes after CwName is written, since updateControls reads the kind back from the data set.
    updateControls();
}

void TFinan_TransferAccounts_DocuFrm::showBanks(int tag)
{
    widgets::DbEdit *anchor = tag == kOutBankTag ? OutBankEdt : InBankEdt;
    if (!anchor->isEnabled())
        return;
    const int width = anchor->width();
    const QPoint at = anchor->mapTo(this, QPoint(0, anchor->height() - 16));
    // The grid last served either bank edit, so its data and columns are removed before it is
    // filled again.
    BankGrd->setDataSet(nullptr);
    BankGrd->clearColumns();
    try {
        ShowDropDownGrid(tag, BankGrd, finance::BankListSql(), anchor->text().trimmed(), at, width, false,
                         finance::BankListParams(LoginDate));
    } catch (...) {
        // A grid that could not be filled is hidden, so the user cannot pick from it.
        BankGrd->hide();
        ReportApplicationException(std::current_exception());
        return;
    }
    if (BankGrd->columnCount() >= 2) {
        // Splits the edit's width about 70 to 30. The second column takes the remainder, so
        // integer division loses no pixel: a width of 125 gives 87 and 38.
        BankGrd->column(0)->setWidth(width * 7 / 10);
        BankGrd->column(1)->setVisible(true);
        BankGrd->column(1)->setWidth(width - width * 7 / 10);
    }
}

// Takes the account from the first column of the pressed row. The grid is hidden before the
// checks, so it closes even when the pick is refused.
void TFinan_TransferAccounts_DocuFrm::pickBank(int row)
{
    db::DataSet *rows = BankGrd->dataSet();
    const int tag = DropDownTag(BankGrd);
    BankGrd->hide();
    // The press comes before the grid moves to the row pressed.
    if (!rows || !rows->isActive() || rows->fieldCount() == 0 || !rows->moveTo(row))
        return;
    if (refuseWhenAudited())
        return;
    db::DataSet *ds = dataSet();
    // An edit is started only if none is under way; if it cannot start, the row is left alone.
    if (!ds || !ds->isActive() || (!ds->isEditing() && !ds->edit()))
        return;
    const QString account = rows->field(0)->asString().trimmed();
    ds->setValue(tag == kOutBankTag ? QStringLiteral("CwOutBankName") : QStringLiteral("CwInBankName"), account);
}

// The hint appears only after the bills have been opened, so it does not point to a list that
// failed to load.
void TFinan_TransferAccounts_DocuFrm::openBills(const QString &heldAccount)
{
    try {
        finance::OpenAvailableBills(*BillQry, heldAccount);
        NoteLab->show();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Copies the bill's number, amount and remark into the transfer, replacing what was entered there.
// The source is only read, and it may be the current row of BillQry or a row from the separate
// picker.
void TFinan_TransferAccounts_DocuFrm::takeBill(const db::DataSet &bill)
{
    if (refuseWhenAudited())
        return;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || (!ds->isEditing() && !ds->edit()))
        return;
    ds->setValue(QStringLiteral("CwNo"), bill.value(QStringLiteral("CwNo")).toString().trimmed());
    ds->setValue(QStringLiteral("CwTranMoney"), bill.value(QStringLiteral("CwNoMoney")));
    ds->setValue(QStringLiteral("fstr1"), bill.value(QStringLiteral("Fstr1")));
}

// A null result means nothing was picked, and the transfer stays unchanged.
void TFinan_TransferAccounts_DocuFrm::pickHeldBill()
{
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_StorageBillFrm")))
        takeBill(*row);
}

void TFinan_TransferAccounts_DocuFrm::SaveAndAudit()
{
    db::DataSet *ds = dataSet();
    if (!ds)
        return;
    // If posting fails the method ends here, so a bill that could not be saved is not audited.
    if (ds->isEditing() && !DataSetPost1Execute())
        return;
    // AuditCurrent works in both directions, so without this check saving an audited bill would
    // reverse its audit.
    if (!audited())
        AuditCurrent();
    updateControls();
}

// Audits the current bill, or reverses the audit if it already has one. It returns true only when
// the change and the following reload succeeded. A row still being edited is turned down, because
// the audit is run by bill number and would not see unposted values.
bool TFinan_TransferAccounts_DocuFrm::AuditCurrent()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->isEditing())
        return false;
    // The state and number are read up front because the reload below replaces the rows they come
    // from.
    const bool wasAudited = audited();
    const QString no = ds->value(QStringLiteral("CTD")).toString().trimmed();
    try {
        const QString refusal = finance::SingleBillAuditRefusal(wasAudited, ds->value(QStringLiteral("fdatCheckDate")).toDate(),
                                                                ds->value(QStringLiteral("FdatMakeDate")).toDate(), false);
        // This check uses only the values at hand, so a refusal ends the method before
        // RunSingleBillAudit is called.
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
        const finance::SingleBillAuditOutcome out = finance::RunSingleBillAudit(QStringLiteral("CTD"), no, wasAudited);
        // The audit itself can also refuse; its message is shown and the loaded data stays as it
        // was.
        if (!out.done) {
            ShowMsg(out.refusal);
            return false;
        }
        if (!out.notice.isEmpty())
            ShowMsg(out.notice);
        // Reloading brings in the new audit flag but loses the position, so the bill is located
        // again by number. Otherwise the card could show a different bill.
        finance::OpenAllTransfers(*ds);
        ds->locate(QStringLiteral("CTD"), no);
        // The balances are read again after the audit so that the side grid does not keep showing
        // figures from before it.
        finance::OpenAccountBalances(*BalanceQry, LoginDate);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    updateControls();
    return true;
}
