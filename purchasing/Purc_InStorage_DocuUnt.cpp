/*
 * Runs the purchase receipt window: the constructor builds the line grid, the panels and the menus
 * for the simple and the full edition, and the other methods carry data between the receipt and
 * the bills around it. Data comes in from the pickers, the drop-down lists and a purchase order,
 * where pull and push meet in FillFromOrder. It goes out through pushes to a payment, an invoice
 * or a return, which need a checked receipt with no pending edit. The drills look up a related
 * bill number and open that bill. The material, warehouse, list and pull handlers ask
 * openForChange() before they write, and m_listEdit links ShowHeaderList to onListRowChosen.
 */
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/SourceBasis.h"
#include "core/StockLines.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/Purc_InStorage_Rules.h"
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "purchasing/Purc_ReturnGoods_DocuUnt.h"
#include "purchasing/Purc_ReturnGoods_Rules.h"
#include "core/ColumnMap.h"
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace purchase;

namespace {

} // namespace

// The order of the steps matters: panels come before the controls looked up in them by name, and
// menu actions come before followRegisterRights(), which works on the action pointers.
TPurc_InStorage_DocuFrm::TPurc_InStorage_DocuFrm(QWidget *parent) : TPurc_DocuFrm(DocKind::Receipt, parent)
{
    setObjectName(QStringLiteral("Purc_InStorage_DocuFrm"));
    setWindowTitle(QStringLiteral("采购入库"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("RKD");
    md->MasterTableName = QStringLiteral("IWarehouseMaster");
    // The simple edition names its line table directly, while the full one takes a table structure
    // from ReceiptLineTable(); just one of the two properties is set.
    if (IsSimpleEdition())
        md->DTTableName = QStringLiteral("IWarehouseDetail");
    else
        md->TableStructor = ReceiptLineTable();
    StateField = QStringLiteral("fstrFk");
    NameField = QStringLiteral("fstrSupplyname");
    addLineColumns(!IsSimpleEdition());
    widgets::GridColumn *ck = DBGridEh1->addColumn(QStringLiteral("fstrckName"), QStringLiteral("仓库"), 80);
    ck->setTag(1);
    // The warehouse name cannot be typed, because the line also stores the warehouse's id. The
    // plus button leads to WarehouseBtnClick, which writes both together; a typed name would leave
    // the old id behind it.
    ck->setCanInput(false);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    ck->addEditButton(plus);
    DBGridEh1->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 100)->setTag(1);
    widgets::GridColumn *src = DBGridEh1->addColumn(QStringLiteral("FstrSrcId"), QStringLiteral("源单号"), 90);
    src->setReadOnly(true);
    finishCreate();

    using docform::Kind;
    using docform::Tag;
    // The contact is typed in the simple edition, taken from the supplier in the full one.
    const Kind contact = IsSimpleEdition() ? Kind::DropDown : Kind::List;
    // The three lists fill the header, the second page and the footer in that order. The control
    // names given here are the keys by which the code below finds the edits, and discountTyped is
    // wired by field name plus "Edt", so renaming a control means changing its lookup too.
    buildPanels(
        {
            // caption          control                    field                   row col span kind            tag
            {"供应商",          "fstrSupplyIDEdt",          "fstrSupplyID",         0, 0, 1, Kind::Text,     Tag::WhileOpen, "SupplierBtn"},
            {"名称",            "fstrSupplyNameEdt",        "fstrSupplyName",       0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"编号",            "RKDEdt",                   "RKD",                  0, 2, 1, Kind::Text,     Tag::Never},
            {"联系人",          "fstrManualIDEdt",          "fstrManualID",         1, 0, 1, contact,        Tag::WhileOpen},
            {"电话",            "Fstrobligate1Edt",         "Fstrobligate1",        1, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"制单日期",        "fdatMakeDateEdt",          "fdatMakeDate",         1, 2, 1, Kind::Text,     Tag::Never},
            {"供应商参考编号",  "fstr11Edt",                "fstr11",               2, 0, 1, Kind::Text,     Tag::Always},
            {"采购人员",        "FstrStockDepartNameEdt",   "FstrStockDepartName",  2, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"制单人",          "fstrMakePersonEdt",        "fstrMakePerson",       2, 2, 1, Kind::Text,     Tag::Never},
            {"货币",            "fstrRMBTypeEdt",           "fstrRMBType",          3, 0, 1, Kind::Text,     Tag::Never},
            {"付款条款",        "fstrFkModeidEdt",          "fstrFkModeid",         3, 1, 1, Kind::List,     Tag::WhileOpen},
            {"结算日期",        "fdatJsdateEdt",            "fdatJsdate",           3, 2, 1, Kind::Text,     Tag::Never},
            {"采购订单",        "fstr3Edt",                 "fstr3",                4, 0, 1, Kind::Text,     Tag::Never},
            {"备注",            "fstrMemoEdt",              "fstrMemo",             4, 1, 2, Kind::Text,     Tag::Always},
        },
        {
            // second page: delivery
            {"交货方式",        "fstr2Edt",                 "fstr2",                0, 0, 1, Kind::List,     Tag::WhileOpen},
            {"提货至",          "fstr10Edt",                "fstr10",               1, 0, 1, Kind::Text,     Tag::Always},
            {"发货人",          "fstr7Edt",                 "fstr7",                2, 0, 1, Kind::List,     Tag::WhileOpen},
        },
        {
            // footer: totals; the discount rate and amount and the further costs are typed
            {"折扣前总计",      "fdbl1Edt",                 "fdbl1",                0, 0, 1, Kind::Text,     Tag::Never},
            {"折扣 %",          "fdbl3Edt",                 "fdbl3",                0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"",                "fdbl4Edt",                 "fdbl4",                0, 2, 1, Kind::Text,     Tag::WhileOpen},
            {"其它费用",        "fdbl2Edt",                 "fdbl2",                0, 3, 1, Kind::Text,     Tag::WhileOpen},
            {"税额",            "fdbl5Edt",                 "fdbl5",                0, 4, 1, Kind::Text,     Tag::Never},
            {"合计",            "fdblWbMoneyEdt",           "fdblWbMoney",          0, 5, 1, Kind::Text,     Tag::WhileOpen},
        });
    connect(header.button("SupplierBtn"), &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    // The lines, the contact, the reference number, the purchaser, the memo, the discount and the
    // total need the supplier first: entered without it, the cursor goes back to its name.
    QWidget *supplierName = header.edit("fstrSupplyNameEdt");
    // The grid gets the same guard as the edits, so a line cannot be started before the supplier
    // is known.
    requireSupplierOnEntry(DBGridEh1, supplierName);
    for (const char *name : {"fstrManualIDEdt", "fstr11Edt", "FstrStockDepartNameEdt", "fstrMemoEdt"})
        requireSupplierOnEntry(header.control(QLatin1String(name)), supplierName);
    // The discount amount stands beside its rate without a caption of its own: named for the
    // words that refuse what is no figure there.
    footer.control(QStringLiteral("fdbl4Edt"))->setAccessibleName(QStringLiteral("折扣额"));
    for (const char *name : {"fdbl3Edt", "fdbl4Edt", "fdblWbMoneyEdt"})
        requireSupplierOnEntry(footer.control(QLatin1String(name)), supplierName);
    // Kept as a member because both ShowPayTerms and onListRowChosen need it. The payment terms
    // have their own handler, apart from ShowHeaderList, since their list is opened without asking
    // for a supplier.
    PayTermsEdt = header.edit("fstrFkModeidEdt");
    connect(PayTermsEdt, &widgets::DbEdit::editButtonClicked, this, [this](int) { ShowPayTerms(); });
    // The delivery methods, and the supplier's contact names for the contact and the shipper.
    for (const auto &[edit, no] : {std::pair{header.edit("fstrManualIDEdt"), int(OrderListContact)},
                                   std::pair{other.edit("fstr2Edt"), int(OrderListDelivery)},
                                   std::pair{other.edit("fstr7Edt"), int(OrderListShipper)}})
        connect(edit, &widgets::DbEdit::editButtonClicked, this, [this, edit = edit, no = no](int) { ShowHeaderList(edit, no); });
    // The discount rate is a whole percent: digits only.
    takeDigitsOnly(footer.control(QStringLiteral("fdbl3Edt")));
    // The discount fields and their caption show only while payments are made from receipts.
    const bool discounts = PaymentsByPurchaseReceipt();
    // The rate and the amount share one caption, so a label is hidden only where the lookup finds
    // one.
    for (const char *name : {"fdbl3Edt", "fdbl4Edt"}) {
        footer.control(QLatin1String(name))->setVisible(discounts);
        if (QLabel *l = footer.label(name))
            l->setVisible(discounts);
    }

    // The discount rate, the discount amount and the total are worked out from each other as typed.
    for (const char *f : {"fdbl3", "fdbl4", "fdblWbMoney"})
        if (auto *e = qobject_cast<QLineEdit *>(footer.control(QLatin1String(f) + QStringLiteral("Edt"))))
            connect(e, &QLineEdit::textEdited, this, [this, f](const QString &text) { discountTyped(QLatin1String(f), text); });

    OrderItm = CopyFrmPop->addAction(QStringLiteral("采购订单"));
    OrderItm->setObjectName(QStringLiteral("OrderItm"));
    connect(OrderItm, &QAction::triggered, this, [this] { PullFromOrder(); });
    // The simple edition gets its way up to the order as a tool button, since
    // addInvoiceCommands(), which puts the same command in a menu, runs only in the full edition.
    // Both end in DrillUpClick.
    if (IsSimpleEdition()) {
        UpBtn = new QToolButton(ToolPnl);
        UpBtn->setObjectName(QStringLiteral("UpBtn"));
        UpBtn->setText(QStringLiteral("上查"));
        ToolPnl->layout()->addWidget(UpBtn);
        WireDrill(UpBtn, QStringLiteral("TPurc_Order_DocuFrm"), [this] { DrillUpClick(); });
    }
    // The payment is another folder's window, reached by its class name only. It settles a
    // receipt only while payments are made against receipts (the server refuses a payment line
    // on a bill of the other basis), so the push shows only then.
    if (!IsSimpleEdition() && IsWindowRegistered(QStringLiteral("TFinan_Payment_DocuFrm"))) {
        N_Finan_Payment_DocuFrm = CopyToPop->addAction(QStringLiteral("付款单"));
        N_Finan_Payment_DocuFrm->setObjectName(QStringLiteral("N_Finan_Payment_DocuFrm"));
        // This is the first setting only; followRegisterRights() sets it again with the user's
        // right added, at the end of the constructor and whenever one of the two menus opens.
        N_Finan_Payment_DocuFrm->setVisible(PaymentsByPurchaseReceipt());
        connect(N_Finan_Payment_DocuFrm, &QAction::triggered, this, [this] { PushToPayment(); });
    }
    // Has to run before the return's block below, which adds to the "下查" menu made here. In the
    // other order that block would make its own menu and this call would add a second one with the
    // same caption.
    if (!IsSimpleEdition())
        addInvoiceCommands();
    // The return is pushed from here and found under "下查" (full edition).
    if (!IsSimpleEdition() && IsWindowRegistered(QStringLiteral("TPurc_ReturnGoods_DocuFrm"))) {
        N_Purc_ReturnGoods_DocuFrm = CopyToPop->addAction(QStringLiteral("采购退货"));
        N_Purc_ReturnGoods_DocuFrm->setObjectName(QStringLiteral("N_Purc_ReturnGoods_DocuFrm"));
        connect(N_Purc_ReturnGoods_DocuFrm, &QAction::triggered, this, [this] { PushToReturn(); });
        // Finds the submenu by object name among the children of FunPop, where QMenu::addMenu()
        // puts it. A new one is made only when none is found, so the return, the invoice and the
        // payment stand under one "下查".
        auto *down = FunPop->findChild<QMenu *>(QStringLiteral("DownPop"));
        if (!down) {
            down = new QMenu(QStringLiteral("下查"), FunPop);
            down->setObjectName(QStringLiteral("DownPop"));
            FunPop->addMenu(down);
        }
        DownReturnItm = down->addAction(QStringLiteral("采购退货"));
        DownReturnItm->setObjectName(QStringLiteral("DownReturnItm"));
        WireDrill(DownReturnItm, down, QStringLiteral("TPurc_ReturnGoods_DocuFrm"), [this] { DrillDownToReturn(); });
    }
    // The column is identified by its field name, not its position, so the handler still works
    // when columns are moved or added. Buttons in other columns do nothing here.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == QLatin1String("fstrProductID"))
            MaterialBtnClick();
        else if (c && c->fieldName() == QLatin1String("fstrckName"))
            WarehouseBtnClick();
    });
    hideDropDownsOnClickElsewhere();
    // Called once now that the actions exist, and again each time either menu is about to show, so
    // a right or option changed while the window is alive takes effect at the next opening.
    followRegisterRights();
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { followRegisterRights(); });
    connect(FunPop, &QMenu::aboutToShow, this, [this] { followRegisterRights(); });
}

// Each way on to another bill shows with the right to that bill's register: the order's for
// "上查", the invoices', returns' and payments' for their push and their "下查".
void TPurc_InStorage_DocuFrm::followRegisterRights()
{
    // A right counts as held when the main window has no action of that name; only an action that
    // exists and is not granted hides the item.
    auto held = [](const char *right) {
        const QString name = QLatin1String(right);
        return !MainAction(name) || MainActionGranted(name);
    };
    // The table is built anew on each call, so it reads the present pointers. Entries can be null,
    // for example in the simple edition, where addInvoiceCommands() does not run, or when the
    // return window is not registered; the loop skips those.
    const std::pair<QAction *, const char *> items[] = {
        {UpItm, "Cggl_Reg_StockOrderAct"},          {N_Purc_Invoice_EdtFrm, "Cggl_Reg_CgfpAct"},
        {DownInvoiceItm, "Cggl_Reg_CgfpAct"},       {N_Purc_ReturnGoods_DocuFrm, "Cggl_Reg_ThsqAct"},
        {DownReturnItm, "Cggl_Reg_ThsqAct"},        {DownPaymentItm, "Cwgl_Reg_FkdAct"},
    };
    for (const auto &[item, right] : items)
        if (item)
            item->setVisible(held(right));
    // The payment is offered besides only while payments are made against receipts.
    if (N_Finan_Payment_DocuFrm)
        N_Finan_Payment_DocuFrm->setVisible(held("Cwgl_Reg_FkdAct") && PaymentsByPurchaseReceipt());
}

// The column titles follow the currency of the bill at hand; FillFromOrder sets them again when an
// order brings its own currency.
void TPurc_InStorage_DocuFrm::onFormShow()
{
    setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
}

// Sets the starting values of a new receipt. The amounts are written as 0 rather than left null,
// so that the totals start from real figures.
void TPurc_InStorage_DocuFrm::onNewBill(db::DataSet &ds)
{
    if (!IsSimpleEdition())
        ds.setValue(QStringLiteral("fbitRedOrBlue"), 0);
    else
        ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime::currentTime()));
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS"})
        ds.setValue(QLatin1String(f), 0.0);
    // The rate turns bill currency into home currency, so 1 keeps both amounts equal until another
    // rate is taken over.
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    ds.setValue(QStringLiteral("fstr10"), CompanyAddress);
    ds.setValue(QStringLiteral("fstrKpto"), CompanyInfo1);
    ds.setValue(QStringLiteral("fstr4"), QStringLiteral("采购入库"));
    // Blank lines are recognised by their empty fstrProductID: discountTyped leaves them out of
    // its sums and FillFromOrder removes them before it adds order lines.
    AppendBlankLines(6);
}

// Both the supplier's id and its name must be there, and blanks alone count as empty. After the
// message db::abort() breaks off the save, so a plain return here means the bill may be saved.
void TPurc_InStorage_DocuFrm::checksBeforeSave(db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
        || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        db::abort();
    }
}

// Recalculates the bill while one of the three linked figures is typed: it sums the lines, lets
// the rule for the typed field work out the other two, then spreads the discount over the line
// taxes. It runs on every keystroke, so text that is no number yet, such as an empty field or a
// lone "-", changes nothing.
void TPurc_InStorage_DocuFrm::discountTyped(const QString &field, const QString &text)
{
    db::DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || !isOpenBill())
        return;
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    if (!ok)
        return;
    // A line still being edited is posted first, so that its amount is in the sum and the loop
    // further down can move through the rows.
    db::DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    if (!m.isEditing())
        m.edit();
    // The typed field is written only when the edit has not written it yet (keeps the editor's text).
    if (CompareFloat6(m.value(field).toDouble(), typed) != 0)
        m.setValue(field, typed);
    // Reads by row number without moving the cursor. Lines with no material are left out, whatever
    // amount they hold.
    double amounts = 0;
    for (int r = 0; r < d.recordCount(); ++r)
        if (!d.valueAt(r, d.fieldIndex(QStringLiteral("fstrProductID"))).toString().trimmed().isEmpty())
            amounts += d.valueAt(r, d.fieldIndex(names.amount)).toDouble();
    // The initialiser is positional: sum before discount, further costs, discount rate, discount
    // amount, total. The order must match the members of InvoiceTotals, as a swap of two doubles
    // would compile without complaint.
    InvoiceTotals t{RoundMoney(amounts), m.value(QStringLiteral("fdbl2")).toDouble(), m.value(QStringLiteral("fdbl3")).toDouble(),
                    m.value(QStringLiteral("fdbl4")).toDouble(), m.value(QStringLiteral("fdblWbMoney")).toDouble()};
    // One rule runs per typed field and changes t in place. The tax loop below depends on this,
    // because it uses t.rate, which may just have been worked out from a typed amount or total.
    if (field == QLatin1String("fdbl3"))
        DiscountRateTyped(t, typed);
    else if (field == QLatin1String("fdbl4"))
        DiscountAmountTyped(t, typed);
    else
        TotalTyped(t, typed);
    m.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
    // The field being typed is not written back, here and in the two tests below; otherwise the
    // calculated value could replace the user's text in mid-entry.
    if (field != QLatin1String("fdbl3"))
        m.setValue(QStringLiteral("fdbl3"), t.rate);
    if (field != QLatin1String("fdbl4"))
        m.setValue(QStringLiteral("fdbl4"), t.discount);
    if (field != QLatin1String("fdblWbMoney"))
        m.setValue(QStringLiteral("fdblWbMoney"), t.total);
    // Each line's tax is the tax of its amount less the discount; the tax total follows.
    const double rate = m.value(QStringLiteral("fdblRMBHL")).toDouble();
    double tax = 0;
    // The loop has to move the cursor to edit the lines, so the user's row is remembered and
    // restored afterwards. A negative row means there is none to go back to.
    const int current = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        if (d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
            continue;
        const double amount = d.value(names.amount).toDouble();
        // A line with a zero amount is not rewritten, but the tax it already holds still goes into
        // the total below.
        if (amount != 0) {
            const double lineTax = DiscountedTax(d.value(QStringLiteral("fdblsl")).toDouble(), amount, t.rate);
            d.edit();
            d.setValue(QStringLiteral("fdblslMoney"), lineTax);
            // A missing rate, stored as 0, counts as 1, so the home-currency tax does not fall to
            // zero: a line tax of 10 gives 70 at rate 7 and 10 at rate 0.
            d.setValue(QStringLiteral("fdblslRMBMoney"), RoundMoney((rate == 0 ? 1 : rate) * lineTax));
            d.post();
        }
        tax += d.value(QStringLiteral("fdblslMoney")).toDouble();
    }
    if (current >= 0)
        d.moveTo(current);
    // The header tax is the tax kept in fdblFyS plus that of the lines: with 5 there and line
    // taxes of 10 and 3, fdbl5 becomes 18.
    m.setValue(QStringLiteral("fdbl5"), RoundMoney(m.value(QStringLiteral("fdblFyS")).toDouble() + tax));
}

// The payment terms kept for payments, by days, with the new-entry row last; a term taken sets
// the settlement date by its months from the login month.
void TPurc_InStorage_DocuFrm::ShowPayTerms()
{
    if (!openForChange())
        return;
    showPayTermsList(PayTermsEdt, OrderListPayTerms);
}

// Opens one of the three supplier or delivery lists under its edit. The contact and shipper lists
// are read for one supplier and so need it filled in; the delivery methods do not, and pass
// without it.
void TPurc_InStorage_DocuFrm::ShowHeaderList(widgets::DbEdit *edit, int no)
{
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (no != OrderListDelivery && (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    if (!openForChange())
        return;
    // Remembered for onListRowChosen, which is given only the list's number and needs the edit to
    // return the focus to. It is set after the checks, so a refused click leaves the earlier
    // value.
    m_listEdit = edit;
    prepareListGrid(no);
    const ListStatement list = OrderListStatement(no, IsSimpleEdition(), supplier);
    // The simple edition's delivery methods are a code table, extended from its new-entry row.
    const bool newRow = no == OrderListDelivery && IsSimpleEdition();
    // The edit's corner is mapped into this window's coordinates, because the edit sits inside a
    // panel and its own position would be relative to that panel.
    ShowDropDownGrid(no, ListGrd, list.sql, edit->text(), edit->mapTo(this, QPoint(0, 0)), edit->width(), newRow, list.params);
    ListGrd->raise();
    ListGrd->setFocus();
}

// Takes the chosen row of whichever list is showing. A call with the list hidden, closed or empty
// is ignored, so a late signal cannot write to the bill.
void TPurc_InStorage_DocuFrm::onListRowChosen(int no)
{
    db::DataSet *rows = ListGrd->dataSet();
    if (!ListGrd->isVisible() || !rows || !rows->isActive() || rows->isEmpty())
        return;
    // The focus goes back to the list's edit before the list goes, so it passes through no other
    // control on its way.
    if (QWidget *back = no == OrderListPayTerms ? PayTermsEdt : m_listEdit)
        back->setFocus();
    ListGrd->hide();
    // The new-entry row opens the window where such entries are kept and ends there: nothing is
    // written to the bill, and the user opens the list again to take the new entry.
    if (rows->field(0)->asString() == NewRowMarker) {
        if (no == OrderListPayTerms)
            OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"));
        else if (no == OrderListDelivery)
            ShowInfoSetForm(QStringLiteral("DeliverGood"), QStringLiteral("交货方式"), QStringLiteral("名称"),
                            QStringLiteral("fstrDeliverName"), QString(), QString(), QStringLiteral("fstrDeliverId"), 0);
        return;
    }
    // Asked again at the moment of writing, since the check made when the list was opened says
    // nothing about the bill's state now.
    if (!openForChange())
        return;
    if (no == OrderListPayTerms) {
        TakePayTerms(*rows);
        return;
    }
    // Every list other than the contact's and the shipper's falls through to fstr2, the delivery
    // method, so a new list number needs its own case here. The rows are still read after the grid
    // is hidden, so hiding must not close their data set.
    const char *field = no == OrderListContact ? "fstrManualID" : no == OrderListShipper ? "fstr7" : "fstr2";
    master()->setValue(QLatin1String(field), rows->field(0)->asString().trimmed());
}

void TPurc_InStorage_DocuFrm::SupplierBtnClick()
{
    TakePickedSupplier(SupplierToReceipt, true, false);
}

// With the strict process option on, picking a material by hand is refused, and lines come in
// through PullFromOrder instead. The bill's state is tested first, so a closed bill never gets as
// far as this message.
void TPurc_InStorage_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    if (OptionOn(QStringLiteral("YbszCbm9"))) {
        ShowMsg(QStringLiteral("已经启用严格采购流程(采购订单-采购入库-发票),不能增加材料"));
        return;
    }
    QVariantMap mat, size;
    if (!PickMaterial(mat, size))
        return;
    FillMaterialLine(mat, size, true);
}

// Sets the warehouse of the current line. The line stays in edit mode and is posted later, for
// example by discountTyped; when nothing is picked, it is left untouched.
void TPurc_InStorage_DocuFrm::WarehouseBtnClick()
{
    if (!openForChange())
        return;
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_SelWarehousFrm"));
    if (!picked)
        return;
    db::DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrckid"), picked->value(QStringLiteral("WhCode")).toString().trimmed());
    d.setValue(QStringLiteral("fstrckName"), picked->value(QStringLiteral("WhName")).toString().trimmed());
}

// Adds ticked order lines to the receipt at hand. The supplier is required first because the
// picker is given it before it opens; a cancelled dialog or no ticks leaves the receipt as it was.
void TPurc_InStorage_DocuFrm::PullFromOrder()
{
    if (!openForChange())
        return;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    auto *picker = qobject_cast<TChoice_SelStockOrderFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelStockOrderFrm")));
    if (!picker)
        return;
    picker->setSupplier(supplier);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<int> lines = picker->TickedLines();
    if (lines.isEmpty() || !picker->dataSet() || picker->dataSet()->isEmpty())
        return;
    // False means pull: the lines already on the receipt stay and the ticked ones are added after
    // them.
    FillFromOrder(*picker->dataSet(), false, lines);
}

// Fills the receipt from the order's current row in one of two ways. A push starts a new receipt
// and clears all its lines; a pull keeps the receipt and its filled lines and drops just the blank
// ones. From there both take the header, carry the lines and sum the totals.
void TPurc_InStorage_DocuFrm::FillFromOrder(const db::DataSet &order, bool push, const QList<int> &lines)
{
    const bool simple = IsSimpleEdition();
    db::DataSet &m = *master();
    db::DataSet &d = *detail();
    const int row = order.currentRow();
    // Reads one field of the order's row without moving the order. A field the data set lacks
    // gives an invalid QVariant, which turns into an empty text or 0 instead of an error.
    auto o = [&](const char *f) {
        const int i = order.fieldIndex(QLatin1String(f));
        return i < 0 ? QVariant() : order.valueAt(row, i);
    };
    if (push) {
        // An edit still pending is thrown away before the new record is added, so a push never
        // saves a half-changed bill along the way.
        if (m.isEditing())
            m.cancel();
        m.append();
        while (!d.isEmpty())
            d.deleteRecord();
    } else {
        if (!m.isEditing())
            m.edit();
        // Goes from the last row to the first, because a deletion moves the later rows up. With
        // blanks in rows 2 and 3, a forward loop would delete row 2, find the old row 3 in its
        // place and step past it.
        for (int r = d.recordCount() - 1; r >= 0; --r) {
            d.moveTo(r);
            if (d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
                d.deleteRecord();
        }
    }
    const QString orderNo = o("SOD").toString().trimmed();
    TakeOrderHeader(order, row, m, push, simple);
    setCurrencyTitles(o("fstrRMBType").toString());
    const double rate = o("fdblRMBHL").toDouble();
    AppendCarriedLines(d, CarryOrderLines(CON(), orderNo, lines, model(), rate, simple), names);
    // The header is the lines' sum from the start, not the order's whole until the save.
    SumTotals();
}

// Shared by the tool button of the simple edition and the menu item of the full one. The order
// number comes from fstr3 of the receipt, which is empty when the receipt was not made from an
// order.
void TPurc_InStorage_DocuFrm::DrillUpClick()
{
    const QString orderNo = masterText(QStringLiteral("fstr3"));
    if (orderNo.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的采购订单"));
        return;
    }
    QWidget *w = EnsureRegisteredWindow(QStringLiteral("TPurc_Order_DocuFrm"));
    auto *order = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
    if (!order)
        return;
    // The registry hands out the order window, which may already be on screen. Loading another
    // bill into it would replace what the user has open there, so the drill stops with a message.
    if (order->isVisible()) {
        ShowMsg(QStringLiteral("采购订单已打开,请检查！"));
        return;
    }
    if (!order->OpenBill(orderNo))
        return;
    DialogService::current().execModal(order);
}

// The payment window (registered as TFinan_Payment_DocuFrm) is a document window on
// StockSettleMaster / StockSettleDetail; the push inserts a new payment, writes its header and
// lines and shows it; the payment is saved there.
void TPurc_InStorage_DocuFrm::PushToPayment()
{
    // The menu item is hidden in this case as well; the test here also covers a trigger that
    // arrives after the option has changed.
    if (!PaymentsByPurchaseReceipt())
        return;
    db::DataSet &m = *master();
    // Only a stored, checked receipt goes on: an open edit or a missing check ends the push
    // without a message. The invoice and return pushes make the same test.
    if (!m.isActive() || m.isEmpty() || m.isEditing() || !m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const QString no = masterText(QStringLiteral("RKD"));
    // An empty warning goes straight on. Otherwise the user decides, and a "no" ends the push
    // before the payment window has been touched.
    const QString warning = GetFollowUpWarning(QStringLiteral("RKD"), no, QStringLiteral("FKD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *w = RegisteredDocumentWindow(QStringLiteral("TFinan_Payment_DocuFrm"));
    if (!w)
        return;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    db::DataSet &pm = *w->master();
    db::DataSet &pl = *w->detail();
    // An edit left open in the payment window is dropped before the new payment is added, so that
    // it is not mixed into this push.
    if (pm.isEditing())
        pm.cancel();
    pm.append();
    pm.setValue(QStringLiteral("fstrBillType"), QStringLiteral("供应商"));
    pm.setValue(QStringLiteral("fstrSupplyID"), supplier);
    docform::ApplyColumnMap(ReceiptToPayment, m, pm);
    while (!pl.isEmpty()) {
        pl.last();
        pl.deleteRecord();
    }
    // The payment's amount is what its lines pay, as the window shows it while lines are typed.
    double paying = 0;
    for (const PaymentProposalLine &l : PaymentProposal(CON(), supplier, no, LoginDate)) {
        pl.append();
        pl.setValue(QStringLiteral("fstr4"), l.kind);
        pl.setValue(QStringLiteral("fstrSrcId"), l.source);
        pl.setValue(QStringLiteral("fdatBillDate"), l.date);
        pl.setValue(QStringLiteral("fdblBillMoney"), l.amount);
        pl.setValue(QStringLiteral("fdblBalanceMoney"), l.balance);
        pl.setValue(QStringLiteral("fDatGathering"), l.due);
        // A proposed line may come without a paid amount; it is still listed with its balance but
        // adds nothing to the payment. Lines paying 100 and 50 and a third without a figure give a
        // header amount of 150.
        if (l.paid.isValid()) {
            pl.setValue(QStringLiteral("fdblFKMoney"), l.paid);
            paying += l.paid.toDouble();
        }
        pl.post();
    }
    pm.setValue(QStringLiteral("fdbl1"), RoundMoney(paying));
    pl.first();
    w->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
}

// The invoice's push and the drills: "上查" to the order, "下查" to the invoice and the payment.
void TPurc_InStorage_DocuFrm::addInvoiceCommands()
{
    N_Purc_Invoice_EdtFrm = CopyToPop->addAction(QStringLiteral("采购发票"));
    N_Purc_Invoice_EdtFrm->setObjectName(QStringLiteral("N_Purc_Invoice_EdtFrm"));
    connect(N_Purc_Invoice_EdtFrm, &QAction::triggered, this, [this] { PushToInvoice(); });
    UpItm = FunPop->addAction(QStringLiteral("上查"));
    UpItm->setObjectName(QStringLiteral("UpItm"));
    WireDrill(UpItm, FunPop, QStringLiteral("TPurc_Order_DocuFrm"), [this] { DrillUpClick(); });
    QMenu *down = FunPop->addMenu(QStringLiteral("下查"));
    // The constructor looks this menu up by exactly this name to add the return's entry, so the
    // two spellings must stay the same.
    down->setObjectName(QStringLiteral("DownPop"));
    DownInvoiceItm = down->addAction(QStringLiteral("采购发票"));
    DownInvoiceItm->setObjectName(QStringLiteral("DownInvoiceItm"));
    WireDrill(DownInvoiceItm, down, QStringLiteral("TPurc_Invoice_EdtFrm"), [this] { DrillDownInvoice(); });
    DownPaymentItm = down->addAction(QStringLiteral("付款单"));
    DownPaymentItm->setObjectName(QStringLiteral("DownPaymentItm"));
    WireDrill(DownPaymentItm, down, QStringLiteral("TFinan_Payment_DocuFrm"), [this] { DrillDownPayment(); });
}

void TPurc_InStorage_DocuFrm::PushToInvoice()
{
    db::DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing() || !m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const QString warning = GetFollowUpWarning(QStringLiteral("RKD"), masterText(QStringLiteral("RKD")), QStringLiteral("CFD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *w = qobject_cast<TPurc_Invoice_EdtFrm *>(RegisteredDocumentWindow(QStringLiteral("TPurc_Invoice_EdtFrm")));
    if (!w)
        return;
    // The invoice is filled from the receipt's own data set, at its current record, whereas
    // PushToReturn hands over only the receipt's number.
    w->FillFromReceipt(m);
    w->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
}

// The number is read once and used for both the follow-up warning and the filling, so the return
// is made from the very receipt the user was asked about.
void TPurc_InStorage_DocuFrm::PushToReturn()
{
    db::DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing() || !m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const QString no = masterText(QStringLiteral("RKD"));
    const QString warning = GetFollowUpWarning(QStringLiteral("RKD"), no, QStringLiteral("RIW"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *w = qobject_cast<TPurc_ReturnGoods_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TPurc_ReturnGoods_DocuFrm")));
    if (!w)
        return;
    w->FillFromReceipt(no);
    w->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
}

// Opens a single invoice, the one the lookup names, even when the receipt has been invoiced in
// parts. If the bill cannot be opened, no window is shown.
void TPurc_InStorage_DocuFrm::DrillDownInvoice()
{
    const QString no = FirstInvoiceOfReceipt(CON(), masterText(QStringLiteral("RKD")));
    if (no.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的采购发票"));
        return;
    }
    if (auto *w = RegisteredDocumentWindow(QStringLiteral("TPurc_Invoice_EdtFrm"))) {
        if (!w->OpenBill(no))
            return;
        DialogService::current().execModal(w);
    }
}

void TPurc_InStorage_DocuFrm::DrillDownPayment()
{
    // Tested before the lookup, so that the user learns where payments are found under the other
    // basis instead of just reading that there is none.
    if (!PaymentsByPurchaseReceipt()) {
        ShowMsg(QStringLiteral("付款单基于采购发票,请从采购发票下查付款单"));
        return;
    }
    const QString no = FirstPaymentOfReceipt(CON(), masterText(QStringLiteral("RKD")));
    if (no.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的付款单"));
        return;
    }
    if (auto *w = RegisteredDocumentWindow(QStringLiteral("TFinan_Payment_DocuFrm"))) {
        if (!w->OpenBill(no))
            return;
        DialogService::current().execModal(w);
    }
}

// The return's number is looked up before its window is fetched, so a receipt without a return
// costs one query and a message and leaves the return window alone.
void TPurc_InStorage_DocuFrm::DrillDownToReturn()
{
    const QString returnNo = ReturnOfReceipt(CON(), masterText(QStringLiteral("RKD")));
    if (returnNo.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的采购退货"));
        return;
    }
    auto *w = RegisteredDocumentWindow(QStringLiteral("TPurc_ReturnGoods_DocuFrm"));
    if (!w)
        return;
    if (!w->OpenBill(returnNo))
        return;
    DialogService::current().execModal(w);
}
