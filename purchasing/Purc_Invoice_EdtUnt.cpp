/*
 * Runs the purchase invoice window: the bill is filled from a picked supplier, from ticked
 * receipts or from one receipt pushed into it, and can be carried on into a payment. The ways of
 * taking lines meet in AppendLines, after which the discount and total are worked out again, so
 * lines must be in place before the totals. Header and lines live in the master and detail data
 * sets shared with the base class, whose hooks check and complete a bill as it is saved. A fee
 * invoice, marked by a filled header field fstr1, has no lines and takes its total from the
 * header. The drill and push commands look other windows up by class name and show or hide with
 * the user's rights and the payment basis.
 */
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/ColumnMap.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/Dialogs.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Choice_InStorageFrm.h"
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

using namespace purchase;

namespace {
// The drill, the push and the registration check share this name; it has to match the name under
// which the payment window is registered.
const QString kPaymentClass = QStringLiteral("TFinan_Payment_DocuFrm");
}

// The order of the steps matters: the grid columns exist before finishCreate, the panels are built
// before their controls are looked up by name, and the menu actions are created before
// updateCommands touches them.
TPurc_Invoice_EdtFrm::TPurc_Invoice_EdtFrm(QWidget *parent) : TPurc_DocuFrm(DocKind::Invoice, parent)
{
    setObjectName(QStringLiteral("Purc_Invoice_EdtFrm"));
    setWindowTitle(QStringLiteral("采购发票"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("CFD");
    md->MasterTableName = QStringLiteral("Cggl_CgglFareMaster");
    md->TableStructor = InvoiceLineTable();
    StateField = QStringLiteral("fstr5");
    NameField = QStringLiteral("fstrSupplyName");

    // The tag decides whether a column can be typed in: 2 makes it read-only, 1 leaves it open.
    // Product code, name and unit are therefore fixed by the source line, while count, quantity
    // and amount may be changed.
    auto add = [this](const QString &field, const QString &title, int width, int tag) {
        widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
        c->setTag(tag);
        c->setReadOnly(tag == 2);
        return c;
    };
    // No material picker: lines come from the pulls, the opening line and the receipt's push.
    add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
    add(QStringLiteral("PICARR"), QString(), 17, 2);
    add(QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 80, 2);
    add(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 120, 2);
    add(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80, 2);
    add(QStringLiteral("fstrmlbh"), QStringLiteral("自定义项"), 70, 1);
    auto *count = add(QStringLiteral("fdbl5"), QStringLiteral("辅助数量"), 60, 1);
    count->setFormatMarker(widgets::FormatMarker::Quantity);
    count->setRequired(true);
    add(QStringLiteral("fstr5"), QStringLiteral("辅助单位"), 50, 1);
    auto *quantity = add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1);
    quantity->setFormatMarker(widgets::FormatMarker::Quantity);
    quantity->setRequired(true);
    add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 2);
    auto *exTax = add(QStringLiteral("fdblbhsPrice"), QStringLiteral("价格(不含税)"), 60, 1);
    auto *price = add(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 60, 1);
    price->setFormatMarker(widgets::FormatMarker::Price);
    price->setRequired(true);
    auto *taxCode = add(QStringLiteral("fstrgrrz"), QStringLiteral("税收代码"), 60, 1);
    taxCode->setRequired(true);
    auto *amount = add(names.amount, QStringLiteral("金额"), 80, 1);
    amount->setFormatMarker(widgets::FormatMarker::Money);
    amount->setFooterKind(widgets::FooterKind::Sum);
    amount->setRequired(true);
    auto *tax = add(QStringLiteral("fdblslMoney"), QStringLiteral("税额"), 70, 2);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
    add(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 120, 1);
    finishCreate();
    // The prices and the tax are kept on the line but not shown (the layout is restored above).
    for (widgets::GridColumn *c : {exTax, price, tax})
        c->setVisible(false);
    // A new bill's number is drawn in the save's transaction; a fee invoice takes over the user's
    // pending fee rows in the same transaction, so a failed save leaves them pending.
    md->setInSaveNumbering([this, md](db::DataSet &ds) {
        // A bill that arrives with KeepInsertNumber set keeps the number it has. The number is
        // read back from the data set afterwards, so the fee rows get the right one on either
        // path.
        if (!KeepInsertNumber)
            ds.setValue(QStringLiteral("CFD"), GetNextBillNo(*md->Connection, QStringLiteral("CFD")));
        const QString no = ds.value(QStringLiteral("CFD")).toString().trimmed();
        if (isFeeInvoice())
            AttachPendingFees(*md->Connection, no, LoginUserName);
    });
    // A deleted fee invoice frees its fee rows for the user's next one, in the delete's transaction.
    md->setInDeleteHook([md](const QString &no) { FreePendingFees(*md->Connection, no.trimmed()); });

    using docform::Kind;
    using docform::Tag;
    // The three groups are the header, the other page and the footer. Control names are the field
    // name plus Edt, and later code finds the edits by that rule, so renaming one here breaks its
    // lookup. Tag::Never goes with the values the user does not type, such as the bill number, the
    // currency and the sum before discount.
    buildPanels(
        {
            // caption      control              field              row col span kind            tag
            {"供应商",      "fstrSupplyIDEdt",   "fstrSupplyID",    0, 0, 1, Kind::Text,     Tag::WhileOpen, "SupplierBtn"},
            {"名称",        "fstrSupplyNameEdt", "fstrSupplyName",  0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"编号",        "CFDEdt",            "CFD",             0, 2, 1, Kind::Text,     Tag::Never},
            {"联系人",      "fstrGjNameEdt",     "fstrGjName",      1, 0, 1, Kind::ReadOnly, Tag::WhileOpen},
            {"电话",        "fstr3Edt",          "fstr3",           1, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"发票号码",    "fstrCGDEdt",        "fstrCGD",         1, 2, 1, Kind::Text,     Tag::WhileOpen},
            {"币别",        "fstrRMBTypeEdt",    "fstrRMBType",     2, 0, 1, Kind::Text,     Tag::Never},
            {"采购人员",    "fstr2Edt",          "fstr2",           2, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"付款日期",    "fstrFkModeidEdt",   "fstrFkModeid",    2, 2, 1, Kind::List,     Tag::WhileOpen},
            {"备注",        "fstrMemoEdt",       "fstrMemo",        3, 0, 2, Kind::Text,     Tag::WhileOpen},
            {"制单人",      "fstrMakePersonEdt", "fstrMakePerson",  3, 2, 1, Kind::Text,     Tag::Never},
        },
        {
            {"交货方式",    "fstrJHModeEdt",     "fstrJHMode",      0, 0, 1, Kind::ReadOnly, Tag::WhileOpen},
            {"收货人",      "fstr7Edt",          "fstr7",           1, 0, 1, Kind::ReadOnly, Tag::WhileOpen},
            {"发运至",      "fstrFaDaoEdt",      "fstrFaDao",       2, 0, 1, Kind::Text,     Tag::WhileOpen},
        },
        {
            {"折扣前合计",  "fdbl1Edt",          "fdbl1",           0, 0, 1, Kind::Text,     Tag::Never},
            {"折扣 %",      "fdbl3Edt",          "fdbl3",           0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"",            "fdbl4Edt",          "fdbl4",           0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"税额",        "fdbl5Edt",          "fdbl5",           0, 2, 1, Kind::Text,     Tag::Never},
            {"总计",        "fdblWbMoneyEdt",    "fdblWbMoney",     0, 3, 1, Kind::Text,     Tag::WhileOpen},
        });
    // The discount amount stands beside its rate without a caption of its own: named for the
    // words that refuse what is no figure there.
    footer.control(QStringLiteral("fdbl4Edt"))->setAccessibleName(QStringLiteral("折扣额"));
    connect(header.button("SupplierBtn"), &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    // Lines and the other page need the supplier first.
    requireSupplierOnEntry(DBGridEh1, header.edit("fstrSupplyIDEdt"));
    requireSupplierOnEntry(OtherPnl, header.edit("fstrSupplyIDEdt"));
    SupplierCardBtn = addSupplierCardButton(header.edit("fstrSupplyIDEdt"));
    PayTermsEdt = header.edit("fstrFkModeidEdt");
    connect(PayTermsEdt, &widgets::DbEdit::editButtonClicked, this, [this](int) { ShowPayTerms(); });
    // textEdited reports typing by the user but not text set by the program. The values
    // discountTyped writes into the neighbouring fields therefore do not call it again, which
    // would otherwise send the three figures round in a circle.
    for (const char *f : {"fdbl3", "fdbl4", "fdblWbMoney"})
        if (auto *e = qobject_cast<QLineEdit *>(footer.control(QLatin1String(f) + QStringLiteral("Edt"))))
            connect(e, &QLineEdit::textEdited, this, [this, f](const QString &text) { discountTyped(f, text); });

    RkItm = CopyFrmPop->addAction(QStringLiteral("采购入库"));
    RkItm->setObjectName(QStringLiteral("RkItm"));
    connect(RkItm, &QAction::triggered, this, [this] { PullReceipts(InvoiceSource::Receipts); });
    FwItm = CopyFrmPop->addAction(QStringLiteral("发外入库"));
    FwItm->setObjectName(QStringLiteral("FwItm"));
    connect(FwItm, &QAction::triggered, this, [this] { PullReceipts(InvoiceSource::OutsourcingReceipts); });
    UpItm = FunPop->addAction(QStringLiteral("上查"));
    UpItm->setObjectName(QStringLiteral("UpItm"));
    WireDrill(UpItm, FunPop, QStringLiteral("TPurc_InStorage_DocuFrm"), [this] { DrillUpClick(); });
    DownItm = FunPop->addAction(QStringLiteral("下查"));
    DownItm->setObjectName(QStringLiteral("DownItm"));
    WireDrill(DownItm, FunPop, kPaymentClass, [this] { DrillDownClick(); });
    N_Finan_Payment_DocuFrm = CopyToPop->addAction(QStringLiteral("付款单"));
    N_Finan_Payment_DocuFrm->setObjectName(QStringLiteral("N_Finan_Payment_DocuFrm"));
    connect(N_Finan_Payment_DocuFrm, &QAction::triggered, this, [this] { PushToPayment(); });
    // Rights and the payment basis are looked up again each time a menu opens, so a change made
    // while the window is up shows at the next opening.
    connect(FunPop, &QMenu::aboutToShow, this, [this] { updateCommands(); });
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { updateCommands(); });
    updateCommands();
    hideDropDownsOnClickElsewhere();
}

void TPurc_Invoice_EdtFrm::updateCommands()
{
    // The receipt is reached while its register is; payments from invoices only when payments
    // are made on the invoice basis and the payment window is part of the program.
    UpItm->setVisible(!MainAction(QStringLiteral("Cggl_Reg_RkAct")) || MainActionEnabled(QStringLiteral("Cggl_Reg_RkAct")));
    const bool payments = IsWindowRegistered(kPaymentClass) && !PaymentsByPurchaseReceipt()
                          && (!MainAction(QStringLiteral("Finan_Payment_DocuFrm_AddAct"))
                              || MainActionEnabled(QStringLiteral("Finan_Payment_DocuFrm_AddAct")));
    DownItm->setVisible(payments);
    N_Finan_Payment_DocuFrm->setVisible(payments);
    N_Finan_Payment_DocuFrm->setEnabled(payments);
    // The payment is the invoice's only push: without it the copy-to button has nothing to offer.
    CopyToBtn->setVisible(payments);
}

// The window can be shown again with another bill, so the currency in the titles and the commands
// are brought up to date here and not just in the constructor.
void TPurc_Invoice_EdtFrm::onFormShow()
{
    setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
    updateCommands();
}

// The totals start as 0 and not as empty values, so the discount fields show figures before the
// first line arrives.
void TPurc_Invoice_EdtFrm::onNewBill(db::DataSet &ds)
{
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fstrFaDao"), CompanyAddress);
    ds.setValue(QStringLiteral("fstrKPDao"), CompanyInfo1);
}

// This reads fstr1 of the header. The lines have a field of the same name with another use: there
// QCCP marks the supplier's opening line.
bool TPurc_Invoice_EdtFrm::isFeeInvoice() const
{
    return !masterText(QStringLiteral("fstr1")).isEmpty();
}

void TPurc_Invoice_EdtFrm::checksBeforeSave(db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
        || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        // The focus is set before the abort, because nothing after the abort is reached.
        if (QWidget *e = header.control(QStringLiteral("fstrSupplyIDEdt")))
            e->setFocus();
        db::abort();
    }
    // A fee invoice carries no lines: the base's line checks do not apply to it.
    LinesRequired = !isFeeInvoice();
    // The texts in year, month, day order compare as the days do, and the time of day drops out. A
    // login on the 5th refuses a bill made on the 6th, while the same day passes. Bills already
    // stored are not checked again.
    if (isFeeInvoice() && ds.state() == db::DataSet::State::Insert
        && LoginDate.toString(QStringLiteral("yyyyMMdd"))
               < ds.value(QStringLiteral("fdatMakeDate")).toDateTime().date().toString(QStringLiteral("yyyyMMdd"))) {
        ShowMsg(QStringLiteral("登录日期小于制单日期,请重新选择登录日期"));
        db::abort();
    }
}

// An ordinary invoice gets its closing figures from its lines. A fee invoice has none, so its
// fdblBillMoney is the header total times the exchange rate: 100 at a rate of 7.1 gives 710, and a
// rate of 0 counts as 1 and leaves 100.
void TPurc_Invoice_EdtFrm::onSaveChecks(db::DataSet &ds)
{
    const double rate = ds.value(QStringLiteral("fdblRMBHL")).toDouble();
    if (!isFeeInvoice()) {
        InvoiceSaveFigures(ds, *detail(), names);
        return;
    }
    ds.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(ds.value(QStringLiteral("fdblWbMoney")).toDouble() * (rate == 0 ? 1 : rate)));
}

// Nothing on the bill is touched until it is open for change and a supplier has been picked. Then
// the header is filled, the old opening line removed, the new one added and the totals worked out,
// in that order, because each step reads what the earlier ones left.
void TPurc_Invoice_EdtFrm::SupplierBtnClick()
{
    if (!openForChange())
        return;
    QVariantMap s;
    if (!PickSupplier(s))
        return;
    db::DataSet &m = *master();
    // The picked row is looked up with lower-case keys, so column names can be written here in
    // their usual spelling.
    auto v = [&s](const char *k) { return s.value(QString::fromLatin1(k).toLower()); };
    docform::ApplyHeldColumns(SupplierToInvoice, s, m);
    const double months = RoundQty(v("fdbl5").toDouble()), day = RoundQty(v("fdbl4").toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), day);
    // The last argument applies the reconciliation day too, as a receipt's pull from an order
    // does. If no valid date results, the field is emptied, so the former supplier's date does not
    // stay behind.
    const QDate due = SettlementDate(v("fstrPayDate").toString(), months, day, true);
    m.setValue(QStringLiteral("fdatjsDate"), due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
    const QString currency = GetCurrencyCode(v("fstrhb").toString());
    double rate = GetExchangeRate(currency);
    // A currency without a rate counts as 1 to 1. A 0 would otherwise go into the header and wipe
    // out amounts multiplied by it.
    if (rate == 0)
        rate = 1;
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
    setCurrencyTitles(currency);
    // The opening un-invoiced balance replaces an opening line the bill has already.
    db::DataSet &d = *detail();
    // Rows are walked from the last to the first, so a deletion does not shift the rows still to
    // be visited. DetailRowsDeleted records that stored lines may have gone.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        d.moveTo(r);
        if (d.value(QStringLiteral("fstr1")).toString().trimmed().compare(QStringLiteral("QCCP"), Qt::CaseInsensitive) == 0) {
            d.deleteRecord();
            DetailRowsDeleted = true;
        }
    }
    // The supplier is read from the header and not from the picked row, so the header columns must
    // have been copied by now. An empty result means there is no opening line to add.
    const InvoiceLine opening = OpeningInvoiceLine(CON(), masterText(QStringLiteral("fstrSupplyID")), rate);
    if (!opening.isEmpty())
        AppendLines({opening});
    TotalsFromLines();
}

// Puts lines at the end of the bill and leaves the totals alone; the caller works them out
// afterwards. Existing lines with a material stay, and a line taken twice is not noticed here.
void TPurc_Invoice_EdtFrm::AppendLines(const QList<InvoiceLine> &lines)
{
    db::DataSet &d = *detail();
    // A line still being edited is posted first, because the loop below moves through the rows.
    if (d.isEditing())
        d.post();
    // Blank lines (no material) give way to the lines taken.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        d.moveTo(r);
        if (d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty()) {
            d.deleteRecord();
            DetailRowsDeleted = true;
        }
    }
    for (const InvoiceLine &l : lines) {
        // Each line is a set of field and value pairs, so the fields it does not name keep what a
        // new row starts with.
        d.append();
        for (const auto &[field, value] : l)
            d.setValue(field, value);
        d.post();
    }
}

void TPurc_Invoice_EdtFrm::TotalsFromLines()
{
    db::DataSet &m = *master();
    // The rate stands (a pull of one receipt has just taken that receipt's); the amount follows it.
    const QVariant rate = m.value(QStringLiteral("fdbl3"));
    // SumTotals may overwrite the discount rate, so the rate is saved before it and put back
    // after. The discount and total follow from the fresh sums: fdbl1 1000, fdbl2 130 and a rate
    // of 5 give a discount of 50 and a total of 1080.
    SumTotals();
    m.setValue(QStringLiteral("fdbl3"), rate);
    m.setValue(QStringLiteral("fdbl4"), RoundMoney(m.value(QStringLiteral("fdbl1")).toDouble() * rate.toDouble() / 100));
    m.setValue(QStringLiteral("fdblWbMoney"),
               RoundMoney(m.value(QStringLiteral("fdbl2")).toDouble() + m.value(QStringLiteral("fdbl1")).toDouble()
                          - m.value(QStringLiteral("fdbl4")).toDouble()));
}

// Lets the user tick receipts of the bill's supplier and takes their lines. Leaving at any point
// before the ticks are read, or ticking nothing, changes no header value and no line.
void TPurc_Invoice_EdtFrm::PullReceipts(InvoiceSource source)
{
    if (!openForChange())
        return;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        if (QWidget *e = header.control(QStringLiteral("fstrSupplyNameEdt")))
            e->setFocus();
        return;
    }
    auto *picker = qobject_cast<TChoice_InStorageFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_InStorageFrm")));
    if (!picker)
        return;
    // The supplier and the kind of receipt are set before the picker is shown, since it may be a
    // window already used for another supplier or source.
    picker->setSupplier(supplier, source);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<TChoice_InStorageFrm::Ticked> ticked = picker->TickedReceipts();
    if (ticked.isEmpty())
        return;
    db::DataSet &m = *master();
    // One receipt passes its discount rate on. Several may differ, so the bill then keeps the rate
    // it has. This comes before TotalsFromLines, which treats the rate in the header as given.
    if (ticked.size() == 1)
        m.setValue(QStringLiteral("fdbl3"), RoundQty(ticked.first().discountRate));
    // The lines are worked out with the invoice's own exchange rate, so the supplier's currency
    // must be settled before the pull.
    const double rate = m.value(QStringLiteral("fdblRMBHL")).toDouble();
    QStringList numbers;
    QList<InvoiceLine> lines;
    for (const auto &t : ticked) {
        numbers << t.no;
        lines += ReceiptInvoiceLines(CON(), t.no, source, rate, OpenItemTolerance);
    }
    AppendLines(lines);
    // The remark is replaced, not extended: after a second pull it names the receipts of that
    // pull, although the lines of the first are still on the bill.
    m.setValue(QStringLiteral("fstrMemo"), PullMemo(numbers, source));
    TotalsFromLines();
}

void TPurc_Invoice_EdtFrm::discountTyped(const char *field, const QString &text)
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    if (!isOpenBill()) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return;
    }
    // Text that is no number yet, such as an empty field or a lone minus sign while typing, leaves
    // all figures as they are until it can be read.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return;
    // The open line is posted before the header figures are read, so the discount is not worked
    // out beside a half-entered line.
    if (detail()->isEditing())
        detail()->post();
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    // The values are matched by position: fdbl1, fdbl2, rate, discount amount, total. Their order
    // has to stay that of the members of InvoiceTotals.
    InvoiceTotals t{m.value(QStringLiteral("fdbl1")).toDouble(), m.value(QStringLiteral("fdbl2")).toDouble(),
                    m.value(QStringLiteral("fdbl3")).toDouble(), m.value(QStringLiteral("fdbl4")).toDouble(),
                    m.value(QStringLiteral("fdblWbMoney")).toDouble()};
    // The typed figure drives the others. A rate sets the discount amount, an amount sets the
    // rate, and a typed total sets both. The typed field is not written here, so the text under
    // the cursor is not replaced while the user is still typing.
    const QString f = QLatin1String(field);
    if (f == QLatin1String("fdbl3")) {
        DiscountRateTyped(t, value);
        m.setValue(QStringLiteral("fdbl4"), t.discount);
    } else if (f == QLatin1String("fdbl4")) {
        DiscountAmountTyped(t, value);
        m.setValue(QStringLiteral("fdbl3"), t.rate);
    } else {
        TotalTyped(t, value);
        m.setValue(QStringLiteral("fdbl3"), t.rate);
        m.setValue(QStringLiteral("fdbl4"), t.discount);
    }
    if (f != QLatin1String("fdblWbMoney"))
        m.setValue(QStringLiteral("fdblWbMoney"), t.total);
}

// Starts a new invoice from the current row of a receipt; an unsaved edit in this window is
// dropped. The bill is left unsaved for the user to complete.
void TPurc_Invoice_EdtFrm::FillFromReceipt(const db::DataSet &receipt)
{
    db::DataSet &m = *master();
    if (m.isEditing())
        m.cancel();
    m.append();
    const int row = receipt.currentRow();
    auto r = [&](const char *f) {
        // A column the receipt's data set does not have reads as an empty value and not as an
        // error, so receipts from differing queries can be passed in.
        const int i = receipt.fieldIndex(QLatin1String(f));
        return i < 0 ? QVariant() : receipt.valueAt(row, i);
    };
    // This one call fills the header and hands back the lines. The header must be filled first,
    // because the totals below combine it with the lines.
    const QList<InvoiceLine> lines = FillInvoiceFromReceipt(CON(), receipt, row, m, OpenItemTolerance);
    setCurrencyTitles(r("fstrRMBType").toString());
    AppendLines(lines);
    // The receipt's charges and discount stand; the totals follow the lines taken.
    InvoiceTotalsAfterPush(m, *detail(), names, r("fdbl3"), r("fdbl4"));
    // Appending leaves the last line current; the user starts at the first.
    detail()->first();
}

// Opens the receipt behind the current line, so an invoice made from several receipts leads to a
// different one depending on the row chosen. The opening line carries QCCP in place of a receipt
// number and gets the same message as a line without a source.
void TPurc_Invoice_EdtFrm::DrillUpClick()
{
    db::DataSet &d = *detail();
    const QString src = d.isActive() && !d.isEmpty() ? d.value(QStringLiteral("fstrSrcId")).toString().trimmed() : QString();
    if (src.isEmpty() || src.compare(QStringLiteral("QCCP"), Qt::CaseInsensitive) == 0) {
        ShowMsg(QStringLiteral("没有相对应的入库单"));
        return;
    }
    auto *receipt = RegisteredDocumentWindow(QStringLiteral("TPurc_InStorage_DocuFrm"));
    if (!receipt)
        return;
    if (!receipt->OpenBill(src))
        return;
    DialogService::current().execModal(receipt);
}

// One invoice may have several payments; the one FirstPaymentOf returns is opened. If the window
// is missing or the bill cannot be opened, nothing is shown.
void TPurc_Invoice_EdtFrm::DrillDownClick()
{
    const QString payment = FirstPaymentOf(CON(), masterText(QStringLiteral("CFD")));
    if (payment.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的付款单"));
        return;
    }
    auto *w = RegisteredDocumentWindow(kPaymentClass);
    if (!w)
        return;
    if (!w->OpenBill(payment))
        return;
    DialogService::current().execModal(w);
}

void TPurc_Invoice_EdtFrm::PushToPayment()
{
    db::DataSet &m = *master();
    // A payment starts from an audited invoice that is not being edited, so its figures cannot
    // still change under the proposal. Otherwise the command does nothing.
    if (!m.isActive() || m.isEmpty() || m.isEditing() || !m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const QString no = masterText(QStringLiteral("CFD"));
    // If the invoice has a follow-up payment already, the user is asked first. This comes before
    // the payment window is touched, so a refusal leaves that window as it was.
    const QString warning = GetFollowUpWarning(QStringLiteral("CFD"), no, QStringLiteral("FKD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *w = RegisteredDocumentWindow(kPaymentClass);
    if (!w)
        return;
    db::DataSet &pm = *w->master();
    db::DataSet &pl = *w->detail();
    if (pm.isEditing())
        pm.cancel();
    pm.append();
    pm.setValue(QStringLiteral("fstrBillType"), QStringLiteral("供应商"));
    docform::ApplyHeldColumns(InvoiceToPayment, m, pm);
    // A new payment may start with lines of its own; they are removed so that the proposed ones
    // stand alone.
    while (!pl.isEmpty()) {
        pl.last();
        pl.deleteRecord();
    }
    for (const PaymentProposalLine &l : InvoicePaymentProposal(CON(), masterText(QStringLiteral("fstrSupplyID")), no, LoginDate)) {
        pl.append();
        pl.setValue(QStringLiteral("fstr4"), l.kind);
        pl.setValue(QStringLiteral("fstrSrcId"), l.source);
        pl.setValue(QStringLiteral("fdatBillDate"), l.date);
        pl.setValue(QStringLiteral("fdblBillMoney"), l.amount);
        pl.setValue(QStringLiteral("fdblBalanceMoney"), l.balance);
        pl.setValue(QStringLiteral("fDatGathering"), l.due);
        // An invalid value means no payment is proposed for the line, so the field is left alone
        // and not set to 0. A proposed 0 is valid and is written.
        if (l.paid.isValid())
            pl.setValue(QStringLiteral("fdblFKMoney"), l.paid);
        pl.post();
    }
    pl.first();
    w->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
}

// ---------------------------------------------------------------- payment terms

void TPurc_Invoice_EdtFrm::ShowPayTerms()
{
    showPayTermsList(PayTermsEdt, OrderListPayTerms);
}

void TPurc_Invoice_EdtFrm::ApplyPayTerm()
{
    // Takes the current row of the drop-down. A hidden list or one without rows is ignored, so a
    // late key or click cannot change the bill.
    db::DataSet *rows = ListGrd->dataSet();
    if (!ListGrd->isVisible() || !rows || !rows->isActive() || rows->isEmpty())
        return;
    // The marker row opens the payment-terms window in place of being taken as a term. It is
    // tested before openForChange, so terms can be maintained while the bill itself is closed to
    // changes.
    if (rows->field(0)->asString() == NewRowMarker) {
        ListGrd->hide();
        OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"));
        return;
    }
    if (!openForChange()) {
        ListGrd->hide();
        return;
    }
    // The list is hidden before the focus returns to the edit; its data set stays readable, so the
    // row can still be taken in between.
    ListGrd->hide();
    TakePayTerms(*rows);
    PayTermsEdt->setFocus();
}
