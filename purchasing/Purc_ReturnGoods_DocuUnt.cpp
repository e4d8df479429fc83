/*
 * Runs the purchase return bill: it lays out header, lines and totals, and fills them from typing,
 * pick windows, drop-down lists or a purchase receipt. Buttons and lists ask openForChange before
 * they write to the master or the current line. Both receipt routes, the pull into an open return
 * and the push into a new one, meet in takeReceipt, which replaces the lines and ends with
 * SumTotals. A typed discount goes through discountTyped, which reckons the other figure and the
 * totals. The panels must be built before their boxes are looked up and connected.
 */
#include "purchasing/Purc_ReturnGoods_DocuUnt.h"
#include "core/BillChange.h"
#include "core/ColumnControl.h"
#include "core/ColumnMap.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/widgets/FigureBox.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Choice_InStorage1Frm.h"
#include "purchasing/Purc_ReturnGoods_Rules.h"
#include "core/BaseDataEdtFrm.h"
#include "purchasing/Purc_Order_Rules.h"
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <iterator>

using namespace purchase;

namespace {
// The layouts of the print entry "无金额": the bill without prices and amounts.
const QString NoAmountLayouts = QStringLiteral("Purc_ReturnGoods_NoAmount");
} // namespace

// The base is built first, with DocKind::Return. MasterDetailDataSet1 is used straight away and
// must exist by then; the table, key and line structure are set on it before the columns and
// panels are made.
TPurc_ReturnGoods_DocuFrm::TPurc_ReturnGoods_DocuFrm(QWidget *parent) : TPurc_DocuFrm(DocKind::Return, parent)
{
    setObjectName(QStringLiteral("Purc_ReturnGoods_DocuFrm"));
    setWindowTitle(QStringLiteral("采购退货"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("RIW");
    md->MasterTableName = QStringLiteral("REIWarehouseMaster");
    md->TableStructor = ReturnLineTable();
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrSupplyName");
    addLineColumns(true);
    // The tax-inclusive price and the count are required on every line with a material; the
    // price before tax and the tax stay hidden.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        // Columns are matched by field name because addLineColumns decides which exist and in what
        // order. A field that is absent is simply passed over, with no error.
        widgets::GridColumn *c = DBGridEh1->column(i);
        const QString f = c->fieldName();
        if (f == QLatin1String("fdblProductPrice")) {
            c->setTitle(QStringLiteral("含税价格"));
            c->setRequired(true);
        } else if (f == names.count) {
            c->setRequired(true);
        } else if (f == QLatin1String("fdblbhsPrice") || f == QLatin1String("fdblslMoney")) {
            // Hidden by design (the column settings show a column by its tag).
            c->setTag(3);
            c->setVisible(false);
        } else if (f == QLatin1String("fstrProductStyle")) {
            c->setTitle(QStringLiteral("规格型号"));
            c->setReadOnly(true);
        }
    }
    // The name takes no typing; it is filled through the plus button by WarehouseBtnClick, which
    // writes fstrckid in the same step. Letting users type here would allow a name that no longer
    // belongs to the stored id.
    widgets::GridColumn *ck = DBGridEh1->addColumn(QStringLiteral("fstrckName"), QStringLiteral("仓库"), 80);
    ck->setTag(1);
    ck->setCanInput(false);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    ck->addEditButton(plus);
    DBGridEh1->addColumn(QStringLiteral("fstr1"), QStringLiteral("备注"), 100)->setTag(1);
    finishCreate();

    using docform::Kind;
    using docform::Tag;
    // The three lists become the header, the other page and the footer, in that order. The control
    // name in the second column is the key for the edit() lookups below, and "SupplierBtn" the key
    // for header.button(), so a rename has to be made in both places.
    buildPanels(
        {
            // caption          control                 field             row col span kind            tag
            {"供应商",          "fstrSupplyIDEdt",       "fstrSupplyID",    0, 0, 1, Kind::Text,     Tag::WhileOpen, "SupplierBtn"},
            {"名称",            "fstrSupplyNameEdt",     "fstrSupplyName",  0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"编号",            "RIWEdt",                "RIW",             0, 2, 1, Kind::Text,     Tag::Never},
            {"联系人",          "Fstrobligate1Edt",      "Fstrobligate1",   1, 0, 1, Kind::List,     Tag::WhileOpen},
            {"电话",            "fstrManualIDEdt",       "fstrManualID",    1, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"制单日期",        "fdatMakeDateEdt",       "fdatMakeDate",    1, 2, 1, Kind::Text,     Tag::Never},
            {"供应商参考编号",  "fstr5Edt",              "fstr5",           2, 0, 1, Kind::Text,     Tag::Always},
            {"采购人员",        "fstr1Edt",              "fstr1",           2, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"制单人",          "fstrMakePersonEdt",     "fstrMakePerson",  2, 2, 1, Kind::Text,     Tag::Never},
            {"币别",            "fstrRMBTypeEdt",        "fstrRMBType",     3, 0, 1, Kind::Text,     Tag::Never},
            {"付款条款",        "fstrFkModeidEdt",       "fstrFkModeid",    3, 1, 1, Kind::DropDown, Tag::WhileOpen},
            {"备注",            "fstrMemoEdt",           "fstrMemo",        4, 0, 3, Kind::Text,     Tag::Always},
        },
        {
            // page 其它信息
            {"交货方式",        "fstrJHfsEdt",           "fstrJHfs",        0, 0, 1, Kind::List,     Tag::WhileOpen},
            {"送货至",          "fstr7Edt",              "fstr7",           1, 0, 1, Kind::Text,     Tag::Always},
            {"收货人",          "fstr8Edt",              "fstr8",           2, 0, 1, Kind::List,     Tag::WhileOpen},
        },
        {
            // footer: the discount rate and amount are typed
            {"折扣前合计",      "fdbl1Edt",              "fdbl1",           0, 0, 1, Kind::Text,     Tag::Never},
            {"折扣 %",          "fdbl3Edt",              "fdbl3",           0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"",                "fdbl4Edt",              "fdbl4",           0, 2, 1, Kind::Text,     Tag::WhileOpen},
            {"税额",            "fdbl5Edt",              "fdbl5",           0, 3, 1, Kind::Text,     Tag::Never},
            {"总金额",          "fdblWbMoneyEdt",        "fdblWbMoney",     0, 4, 1, Kind::Text,     Tag::WhileOpen},
        });
    SupplierEdt = header.edit("fstrSupplyIDEdt");
    SupplierNameEdt = header.edit("fstrSupplyNameEdt");
    ContactEdt = header.edit("Fstrobligate1Edt");
    PayTermsEdt = header.edit("fstrFkModeidEdt");
    DeliveryEdt = other.edit("fstrJHfsEdt");
    ConsigneeEdt = other.edit("fstr8Edt");
    DiscountRateEdt = footer.edit("fdbl3Edt");
    DiscountEdt = footer.edit("fdbl4Edt");
    // The discount amount stands beside its rate without a caption of its own: named for the
    // words that refuse what is no figure there.
    DiscountEdt->setAccessibleName(QStringLiteral("折扣额"));
    connect(header.button("SupplierBtn"), &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    // The rate takes digits, Backspace and one decimal point.
    DiscountRateEdt->installEventFilter(this);
    // textEdited fires for the user's typing and not for text set by code. The figure
    // discountTyped writes into the other box therefore does not call it again, and the two boxes
    // do not chase each other.
    connect(DiscountRateEdt, &QLineEdit::textEdited, this, [this](const QString &t) { discountTyped(true, t); });
    connect(DiscountEdt, &QLineEdit::textEdited, this, [this](const QString &t) { discountTyped(false, t); });

    InStorageItm = CopyFrmPop->addAction(QStringLiteral("采购入库"));
    InStorageItm->setObjectName(QStringLiteral("InStorageItm"));
    connect(InStorageItm, &QAction::triggered, this, [this] { PullFromReceipt(); });
    CopyToBtn->setVisible(false);
    // The print entry offers the bill with and without its amounts.
    PrintPop = new QMenu(this);
    PrintPop->setObjectName(QStringLiteral("PrintPop"));
    PrintMoneyItm = PrintPop->addAction(QStringLiteral("有金额"));
    PrintMoneyItm->setObjectName(QStringLiteral("PrintMoneyItm"));
    PrintNoMoneyItm = PrintPop->addAction(QStringLiteral("无金额"));
    PrintNoMoneyItm->setObjectName(QStringLiteral("PrintNoMoneyItm"));
    PrintItm->setMenu(PrintPop);
    // The enabled state is worked out each time the menu opens: PrintActUpdate refreshes PrintAct
    // first, then both entries copy it. Copying before the refresh would show the state of an
    // earlier bill.
    connect(PrintPop, &QMenu::aboutToShow, this, [this] {
        PrintActUpdate();
        PrintMoneyItm->setEnabled(PrintAct->isEnabled());
        PrintNoMoneyItm->setEnabled(PrintAct->isEnabled());
    });
    // With amounts, printing takes the form's ordinary print action; without them, it goes to the
    // separate set of layouts named by NoAmountLayouts.
    connect(PrintMoneyItm, &QAction::triggered, this, [this] { PrintActExecute(); });
    connect(PrintNoMoneyItm, &QAction::triggered, this, [this] { PrintLayoutsOf(NoAmountLayouts); });

    // One handler serves the grid's buttons and goes by field name, so moving columns does not
    // send a click to the wrong picker. A new button column needs its own branch here, or its
    // click does nothing.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == QLatin1String("fstrProductID"))
            MaterialBtnClick();
        else if (c && c->fieldName() == QLatin1String("fstrckName"))
            WarehouseBtnClick();
    });
    buildLists();
    SupplierCardBtn = addSupplierCardButton(SupplierEdt);
    // The price titles follow the currency of the bill on show. Outside Browse this does nothing,
    // so code that changes the currency during an edit has to set the titles itself, as
    // takeReceipt does.
    auto follow = [this] {
        if (master()->state() == db::DataSet::State::Browse)
            setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
    };
    connect(master(), &db::DataSet::currentChanged, this, follow);
    connect(master(), &db::DataSet::fieldChanged, this, follow);

    // Lines, the other page and the typed totals need the supplier first.
    requireSupplierOnEntry(DBGridEh1, SupplierEdt);
    requireSupplierOnEntry(OtherPnl, SupplierNameEdt);
    for (widgets::DbEdit *e : {DiscountRateEdt, DiscountEdt, footer.edit("fdblWbMoneyEdt")})
        requireSupplierOnEntry(e, SupplierNameEdt);
    hideDropDownsOnClickElsewhere();
}

// Showing the window returns to the first page, whichever was left open. The titles are set
// outright because the bill may already be in edit by now, where the constructor's follow handler
// holds back.
void TPurc_ReturnGoods_DocuFrm::onFormShow()
{
    HidePageC->setCurrentIndex(0);
    setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
}

// Gives a new return zero totals, an exchange rate of 1 and the company's address, so later sums
// start from figures and not from nulls.
void TPurc_ReturnGoods_DocuFrm::onNewBill(db::DataSet &ds)
{
    for (const char *f : {"fdbl1", "fdbl5", "fdbl2", "fdbl3", "fdbl4", "fdblFyS"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    ds.setValue(QStringLiteral("fstr7"), CompanyAddress);
    ds.setValue(QStringLiteral("fstr10"), CompanyInfo1);
    // Six blank lines are posted so the grid has rows to fill. They do not get in the way of a
    // receipt, because takeReceipt deletes the lines it finds before adding its own.
    for (int i = 0; i < 6; ++i) {
        detail()->append();
        detail()->post();
    }
    // Appending leaves the last blank line current; entry should begin on the first. Focus moves
    // just when the window is already visible, since a bill can be started before it is shown.
    detail()->moveTo(0);
    if (isVisible())
        SupplierNameEdt->setFocus();
}

// A supplier needs both id and name, and spaces alone count as empty. The message and the focus
// move come before db::abort, because that call is what stops the save.
void TPurc_ReturnGoods_DocuFrm::checksBeforeSave(db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
        || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        SupplierEdt->setFocus();
        db::abort();
    }
}

bool TPurc_ReturnGoods_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DiscountRateEdt && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Keys held with Ctrl, Alt or Meta pass through, so shortcuts such as copy and paste still
        // work. Backspace passes too, as its text is not printable.
        const bool plain = (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
        if (plain && !t.isEmpty() && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            // With "12" in the box a point is accepted and gives "12."; with "12.5" another point
            // is refused. Returning true below swallows the key before the box sees it.
            const bool point = c == u'.' && !DiscountRateEdt->text().contains(u'.');
            if (!c.isDigit() && !point) {
                // A letter is told, naming the box; a second point or a sign is only not taken.
                widgets::refuseNoFigureKey(DiscountRateEdt, k);
                return true;
            }
        }
    }
    return TPurc_DocuFrm::eventFilter(watched, event);
}

void TPurc_ReturnGoods_DocuFrm::discountTyped(bool rate, const QString &text)
{
    db::DataSet &m = *master();
    if (stateText() != QStringLiteral("未定") || text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    if (!ok)
        return;
    db::DataSet &d = *detail();
    // A line still being edited is posted first, so that its new amount is in the rows summed
    // below and the discount is not reckoned on the old one.
    if (d.isEditing())
        d.post();
    double amounts = 0;
    for (int r = 0; r < d.recordCount(); ++r)
        amounts += d.valueAt(r, d.fieldIndex(names.amount)).toDouble();
    const double before = RoundMoney(amounts);
    // A typed amount is divided by this total to get the rate, so a bill worth 0 has to stop here.
    // A typed rate may go on: 5 percent of 0 is just 0.
    if (!rate && before == 0)
        return;
    if (!m.isEditing())
        m.edit();
    // The typed field is written only when the edit has not written it yet (keeps the editor's text).
    const QString typedField = rate ? QStringLiteral("fdbl3") : QStringLiteral("fdbl4");
    if (CompareFloat6(m.value(typedField).toDouble(), typed) != 0)
        m.setValue(typedField, typed);
    m.setValue(QStringLiteral("fdbl1"), before);
    // On lines worth 200.00 a rate of 5 gives an amount of 10.00, and an amount of 30 gives a rate
    // of 15. Both are written before the lines are posted again, so whatever runs on that post
    // finds the new discount in the header.
    if (rate)
        m.setValue(QStringLiteral("fdbl4"), RoundMoney(before * typed / 100));
    else
        m.setValue(QStringLiteral("fdbl3"), RoundMoney(typed / before * 100));
    // Every line with an amount is posted again, so its completion runs on it.
    double tax = 0;
    // value() and edit() work on the current row, hence the moveTo. The tax is read after the
    // post, so it includes what the post changed; a line without an amount is not posted, but its
    // tax still counts.
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        if (d.value(names.amount).toDouble() != 0) {
            d.edit();
            d.post();
        }
        tax += d.value(QStringLiteral("fdblslMoney")).toDouble();
    }
    // Tax is the fdblFyS figure plus the lines' tax: 2.00 with line taxes of 6.50 and 13.00 gives
    // 21.50.
    m.setValue(QStringLiteral("fdbl5"), RoundMoney(m.value(QStringLiteral("fdblFyS")).toDouble() + tax));
    // The total is fdbl2 plus the amounts less the discount: 15.00 + 200.00 - 10.00 = 205.00. The
    // tax in fdbl5 is not added here. The discount is read back from the field, so this must
    // follow its assignment above.
    m.setValue(QStringLiteral("fdblWbMoney"), RoundMoney(m.value(QStringLiteral("fdbl2")).toDouble() + before
                                                         - m.value(QStringLiteral("fdbl4")).toDouble()));
}

void TPurc_ReturnGoods_DocuFrm::SupplierBtnClick()
{
    TakePickedSupplier(SupplierToReturn, false, true);
}

// Whether the bill may change is asked before the picker opens, so the user does not choose a
// material in vain. A pick that is given up leaves the line as it was.
void TPurc_ReturnGoods_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    QVariantMap mat, size;
    if (!PickMaterial(mat, size))
        return;
    FillMaterialLine(mat, size, true);
}

void TPurc_ReturnGoods_DocuFrm::WarehouseBtnClick()
{
    if (!openForChange())
        return;
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_SelWarehousFrm"));
    if (!picked)
        return;
    // The choice is the picker's current row. Id and name are written together, and the line is
    // put into edit first but not posted here, so the user can go on filling it.
    db::DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrckid"), picked->value(QStringLiteral("WhCode")).toString().trimmed());
    d.setValue(QStringLiteral("fstrckName"), picked->value(QStringLiteral("WhName")).toString().trimmed());
}

// Pulls ticked lines of one receipt into the return that is open. The supplier must be known first
// because the picker is narrowed to it.
void TPurc_ReturnGoods_DocuFrm::PullFromReceipt()
{
    if (!openForChange())
        return;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        SupplierNameEdt->setFocus();
        return;
    }
    auto *picker = qobject_cast<TChoice_InStorage1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_InStorage1Frm")));
    if (!picker)
        return;
    picker->setSupplier(supplier);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    // Without ticked lines the method leaves here, before takeReceipt would clear the return's
    // lines. The receipt number comes from the picker's current row, so the ticks are taken as
    // line numbers of that one receipt.
    const QList<int> lines = picker->TickedLines();
    if (lines.isEmpty() || !picker->dataSet() || picker->dataSet()->isEmpty())
        return;
    const QString receiptNo = picker->dataSet()->value(QStringLiteral("RKD")).toString().trimmed();
    takeReceipt(ReceiptHeader(CON(), receiptNo), ReceiptLines(CON(), receiptNo, lines), false);
}

// Starts a new return from a whole receipt: no line list is passed, unlike the pull. A header edit
// under way is cancelled first, so its unsaved changes are lost.
void TPurc_ReturnGoods_DocuFrm::FillFromReceipt(const QString &receiptNo)
{
    db::DataSet &m = *master();
    if (m.isEditing())
        m.cancel();
    m.append();
    takeReceipt(ReceiptHeader(CON(), receiptNo), ReceiptLines(CON(), receiptNo), true);
}

// Common end of both receipt routes: push is true for a new return made from the receipt, false
// for a pull into an existing one. The keys of r and of the lines are lower case, and QVariantMap
// tells case apart, so a key such as "RKD" would silently read as blank or 0.
void TPurc_ReturnGoods_DocuFrm::takeReceipt(const QVariantMap &r, const QList<QVariantMap> &lines, bool push)
{
    db::DataSet &m = *master();
    db::DataSet &d = *detail();
    if (!m.isEditing())
        m.edit();
    // Lines are removed from the end until none is left, so a pull replaces what the return held
    // and does not add to it.
    while (!d.isEmpty()) {
        d.last();
        d.deleteRecord();
    }
    const QString receiptNo = r.value(QStringLiteral("rkd")).toString();
    docform::ApplyColumnMap(ReceiptToReturn, r, m);
    if (!push) {
        // What the receipt leaves blank keeps what the return holds (its supplier's): the pull
        // carries the receipt's delivery mode and reference, not their absence.
        QVariantMap filled = r;
        // erase already returns the next entry, so the iterator is advanced by hand just for
        // entries that stay. The work is done on a copy because r is still read below.
        for (auto i = filled.begin(); i != filled.end();)
            i = i.value().toString().trimmed().isEmpty() ? filled.erase(i) : std::next(i);
        docform::ApplyHeldColumns(ReceiptToPulledReturn, filled, m);
    }
    m.setValue(QStringLiteral("fstrSrcId"), receiptNo);
    // The same rounded months and day are stored on the bill and used for the settlement date, so
    // the date can be traced back to the term shown.
    const double months = RoundQty(r.value(QStringLiteral("fdblfkmonth")).toDouble());
    const double day = RoundQty(r.value(QStringLiteral("fdblfkts")).toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), day);
    // The push counts the term with the reconciliation day, the pull without.
    m.setValue(QStringLiteral("fdatJsdate"),
               QDateTime(SettlementDate(r.value(QStringLiteral("fstrfkmode")).toString(), months, day, push), QTime(0, 0)));
    // The receipt's own memo is kept in front. With memo "A" and serial "12" a push gives "A 基于12"
    // and a pull "A 基于入库单 12".
    m.setValue(QStringLiteral("fstrMemo"), r.value(QStringLiteral("fstrmemo")).toString()
                                               + (push ? QStringLiteral(" 基于") : QStringLiteral(" 基于入库单 "))
                                               + ReceiptSerial(receiptNo));
    // The master is in edit here, so the follow handler does not act and the titles need this
    // direct call.
    setCurrencyTitles(r.value(QStringLiteral("fstrrmbtype")).toString());
    const double rate = r.value(QStringLiteral("fdblrmbhl")).toDouble();
    for (const QVariantMap &l : lines) {
        d.append();
        docform::ApplyColumnMap(ReceiptLineToReturnLine, l, d);
        d.setValue(QStringLiteral("fstrSrcId"), receiptNo);
        d.setValue(QStringLiteral("fstrSrcIdOrder"), QString::number(l.value(QStringLiteral("fintorder")).toInt()));
        // A push copies the receipt line's money as it stands. A pull reckons it anew: ReadLine
        // takes the values just mapped into the row, lineMoney works them out with the receipt's
        // exchange rate, and WriteLine puts them back. Either way this happens before the post,
        // while the row can still be written.
        if (push) {
            docform::ApplyColumnMap(ReceiptLineMoneyToReturnLine, l, d);
        } else {
            PurchaseLine line = ReadLine(d, d.currentRow(), names);
            model().lineMoney(line, rate);
            WriteLine(d, line, names);
        }
        d.post();
    }
    if (!d.isEmpty())
        d.first();
    // The header is the lines' sum from the start, not the receipt's whole until the save.
    SumTotals();
}

// ---------------------------------------------------------------- header lists and supplier card

void TPurc_ReturnGoods_DocuFrm::buildLists()
{
    const QList<std::pair<widgets::DbEdit *, int>> lists{
        {DeliveryEdt, ReturnListDelivery}, {ContactEdt, ReturnListContact}, {ConsigneeEdt, ReturnListConsignee},
        {PayTermsEdt, ReturnListPayTerms}};
    // no = no makes a copy under its own name: before C++20 a structured binding cannot be
    // captured directly, and the loop variable is gone by the time of the click.
    for (const auto &[edit, no] : lists)
        connect(edit, &widgets::DbEdit::editButtonClicked, this, [this, no = no](int) { ShowList(no); });
}

// Opens one of the four lists under its box. Payment terms do not depend on a supplier and open
// without one; the others ask for it first.
void TPurc_ReturnGoods_DocuFrm::ShowList(int no)
{
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (no != ReturnListPayTerms && (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    if (!openForChange())
        return;
    // Any other number falls to payment terms, as does the default case in ApplyListRow. A fifth
    // list would need a branch in both, or its choice would be taken as a term.
    widgets::DbEdit *anchor = no == ReturnListDelivery  ? DeliveryEdt
                            : no == ReturnListContact   ? ContactEdt
                            : no == ReturnListConsignee ? ConsigneeEdt
                                                        : PayTermsEdt;
    // The box may sit on a page or panel of its own, so its corner is converted to this window's
    // coordinates for placing the grid.
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    prepareListGrid(no);
    const ReturnListStatement list = ReturnListSql(no, supplier);
    ShowDropDownGrid(no, ListGrd, list.sql, anchor->text(), at, anchor->width(), no != ReturnListDelivery, list.params);
}

// Writes the chosen list row into the header. The grid is hidden before openForChange is asked, so
// the list closes even when the bill may not change; its rows can still be read afterwards.
void TPurc_ReturnGoods_DocuFrm::ApplyListRow(int no)
{
    db::DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    ListGrd->hide();
    if (!openForChange())
        return;
    const QString first = rows->field(0)->asString();
    // The marker row stands for adding an entry and is not a value. For payment terms it opens
    // their window; for the other lists it just closes the list. Without the return the marker
    // itself would end up in the bill.
    if (first == NewRowMarker) {
        if (no == ReturnListPayTerms)
            OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"));
        return;
    }
    db::DataSet &m = *master();
    switch (no) {
    case ReturnListDelivery:
        m.setValue(QStringLiteral("fstrJHfs"), first);
        break;
    case ReturnListContact:
        m.setValue(QStringLiteral("Fstrobligate1"), first);
        break;
    case ReturnListConsignee:
        m.setValue(QStringLiteral("fstr8"), first);
        break;
    default:
        // A term is more than its first column, so the whole row is handed over, where the other
        // lists store one text.
        TakePayTerms(*rows);
    }
}
