/*
 * Runs the purchase order form on top of the shared purchase document: it builds the panels and
 * line grid, then fills, prices, checks and passes on an order. The supplier comes first, because
 * its tax rate and prices feed the lines. The routines that fill lines write a row of the detail
 * set, call CountMoney while that row is still being edited, post it, and call SumTotals once at
 * the end. Typed discounts go the other way, from the master's totals down to each line's tax and
 * back into the total. A saved and audited order can then be pushed to a receipt. The simple
 * edition has its own pickers, field names and drill button.
 */
#include "purchasing/Purc_Order_DocuUnt.h"
#include "core/BillNavigation.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/ColumnControl.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/BaseDataEdtFrm.h"
#include "core/Edition.h"
#include "purchasing/PurchaseLineRows.h"
#include "core/FormatSelFrm.h"
#include "core/PickerRows.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_Rules.h"
#include "core/ColumnMap.h"
#include <QDateTime>
#include <QGridLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using namespace purchase;

// The steps build on each other: tables and key first, then the line columns, then finishCreate
// and the panels. The edit pointers are looked up only after buildPanels has created the controls,
// and buildDropDowns and the supplier checks then connect to those pointers, so they have to stay
// below the lookups.
TPurc_Order_DocuFrm::TPurc_Order_DocuFrm(QWidget *parent) : TPurc_DocuFrm(DocKind::Order, parent)
{
    setObjectName(QStringLiteral("Purc_Order_DocuFrm"));
    setWindowTitle(QStringLiteral("采购订单"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("SOD");
    md->MasterTableName = QStringLiteral("StockOrderMaster");
    // The simple edition reads its lines from a table given by name; the other edition hands over
    // the structure from OrderLineTable() and leaves DTTableName alone.
    if (IsSimpleEdition())
        md->DTTableName = QStringLiteral("StockOrderDetail");
    else
        md->TableStructor = OrderLineTable();
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrsupplyname");
    addLineColumns(true);
    // The size a roll or sheet is cut to before it comes in, beside the size it is bought in.
    if (widgets::GridColumn *style = DBGridEh1->columnByField(QStringLiteral("fstrProductStyle")))
        DBGridEh1->insertColumn(DBGridEh1->columnIndex(style) + 1, QStringLiteral("fstrjclx"), QStringLiteral("分切尺寸"), 70)
            ->setTag(1);
    DBGridEh1->addColumn(QStringLiteral("fstr2"), QStringLiteral("备注"), 100)->setTag(1);
    DBGridEh1->addColumn(QStringLiteral("fstrjcck"), QStringLiteral("备注1"), 80)->setTag(1);
    // What a line from a job ticket was bought for: the ticket's customer, item, size and
    // quantities, hidden until a buyer shows them.
    for (const auto &[field, title] : {std::pair{"fstrxsdd", "工单客户名称"}, std::pair{"fstrcogm", "工单印刷名称"},
                                       std::pair{"fstrslx", "工单印刷规格"}, std::pair{"fstrmbb", "工单印件数量"},
                                       std::pair{"fstrmbgjz", "工单材料数量"}}) {
        widgets::GridColumn *c = DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(title), 90);
        c->setTag(3);
        // Read-only because the values describe the ticket, not the order: AddJobTicketLines fills
        // them from the ticket's first product and its needed quantity.
        c->setReadOnly(true);
    }
    widgets::GridColumn *ticket = DBGridEh1->addColumn(QStringLiteral("FstrsrcID"), QStringLiteral("工单号"), 80);
    // The ticket number is a link back to the job ticket, written by AddJobTicketLines, so it is
    // not typed here.
    ticket->setReadOnly(true);
    ticket->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    finishCreate();

    using docform::Kind;
    using docform::Tag;
    // The three groups become the header, the delivery page and the footer. The control name in
    // the second column is the key that header.edit, other.edit and footer.edit use below, so a
    // name has to be changed in both places.
    buildPanels(
        {
            // caption           control                    field                     row col span kind          tag
            {"供应商",           "fstrSupplyIDEdt",          "fstrSupplyID",           0, 0, 1, Kind::Text,     Tag::WhileOpen, "SupplierBtn"},
            {"名称",             "fstrSupplyNameEdt",        "fstrSupplyName",         0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"编号",             "SODEdt",                   "SOD",                    0, 2, 1, Kind::Text,     Tag::Never},
            {"联系人",           "fstrlegalPersonEdt",       "fstrlegalPerson",        1, 0, 1, Kind::List,     Tag::WhileOpen},
            {"电话",             "fstrOfficePhotoNumberEdt", "fstrOfficePhotoNumber",  1, 1, 1, Kind::Text,     Tag::Never},
            {"制单日期",         "fdatMakeDateEdt",          "fdatMakeDate",           1, 2, 1, Kind::Text,     Tag::Never},
            {"供应商参考编号 ",  "fstr5Edt",                 "fstr5",                  2, 0, 1, Kind::Text,     Tag::Always},
            {"交货日期",         "fdatJHDateEdt",            "fdatJHDate",             2, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"制单人",           "fstrMakePersonEdt",        "fstrMakePerson",         2, 2, 1, Kind::Text,     Tag::Never},
            {"货币",             "fstrRMBTypeEdt",           "fstrRMBType",            3, 0, 1, Kind::Text,     Tag::Never},
            {"汇率",             "fdblRMBHLEdt",             "fdblRMBHL",              3, 1, 1, Kind::Text,     Tag::Never},
            {"采购人员",         "fstrStockPersonEdt",       "fstrStockPerson",        3, 2, 1, Kind::Text,     Tag::Never},
            {"付款条款",         "fstrFkModeidEdt",          "fstrFkModeid",           4, 0, 1, Kind::List,     Tag::WhileOpen},
            {"备注",             "fstrMemoEdt",              "fstrMemo",               4, 1, 1, Kind::Text,     Tag::Always},
            {"质量标准",         "fstrjsyidEdt",             "fstrjsyid",              4, 2, 1, Kind::DropDown, Tag::Always},
        },
        {
            // second page: delivery
            {"交货方式",         "fstr2Edt",                 "fstr2",                  0, 0, 1, Kind::List,     Tag::WhileOpen},
            {"提货至",           "fstr8Edt",                 "fstr8",                  1, 0, 1, Kind::Text,     Tag::Always},
            {"发货人",           "fstr9Edt",                 "fstr9",                  2, 0, 1, Kind::List,     Tag::WhileOpen},
        },
        {
            // footer: totals; the discount rate and amount and the further amount are typed
            {"折扣前合计",       "fdbl1Edt",                 "fdbl1",                  0, 0, 1, Kind::Text,     Tag::Never},
            {"折扣 %",           "fdbl3Edt",                 "fdbl3",                  0, 1, 1, Kind::Text,     Tag::WhileOpen},
            {"",                 "fdbl4Edt",                 "fdbl4",                  0, 2, 1, Kind::Text,     Tag::WhileOpen},
            {"税额",             "fdbl5Edt",                 "fdbl5",                  0, 3, 1, Kind::Text,     Tag::Never},
            {"合计",             "fdblWbMoneyEdt",           "fdblWbMoney",            0, 4, 1, Kind::Text,     Tag::Never},
            {"",                 "fdbl2Edt",                 "fdbl2",                  0, 5, 1, Kind::Text,     Tag::WhileOpen},
        });
    SupplierEdt = header.edit("fstrSupplyIDEdt");
    ContactEdt = header.edit("fstrlegalPersonEdt");
    PayTermsEdt = header.edit("fstrFkModeidEdt");
    QualityEdt = header.edit("fstrjsyidEdt");
    DeliveryEdt = other.edit("fstr2Edt");
    ShipperEdt = other.edit("fstr9Edt");
    DiscountRateEdt = footer.edit("fdbl3Edt");
    DiscountEdt = footer.edit("fdbl4Edt");
    // The discount amount and the further amount have empty captions in the footer list, so the
    // accessible name is what tells a screen reader, or a test, which field it is on.
    DiscountEdt->setAccessibleName(QStringLiteral("折扣额"));
    footer.edit("fdbl2Edt")->setAccessibleName(QStringLiteral("其它费用"));
    // The discount rate is a whole percent: digits only.
    takeDigitsOnly(DiscountRateEdt);
    connect(header.button("SupplierBtn"), &QToolButton::clicked, this, [this] { SupplierBtnClick(); });

    N_Purc_InStorage_DocuFrm = CopyToPop->addAction(QStringLiteral("采购入库"));
    N_Purc_InStorage_DocuFrm->setObjectName(QStringLiteral("N_Purc_InStorage_DocuFrm"));
    connect(N_Purc_InStorage_DocuFrm, &QAction::triggered, this, [this] { PushToReceipt(); });
    // Copying to a new order is offered only outside the simple edition. The drill to the receipt
    // exists in both, as a menu entry here and as a tool button in the simple edition, so just one
    // of DownItm and DownBtn is created.
    if (!IsSimpleEdition()) {
        N_Purc_Order_DocuFrm = CopyToPop->addAction(QStringLiteral("新采购订单"));
        N_Purc_Order_DocuFrm->setObjectName(QStringLiteral("N_Purc_Order_DocuFrm"));
        connect(N_Purc_Order_DocuFrm, &QAction::triggered, this, [this] { CopyOrderClick(); });
        DownItm = FunPop->addAction(QStringLiteral("下查"));
        DownItm->setObjectName(QStringLiteral("DownItm"));
        WireDrill(DownItm, FunPop, QStringLiteral("TPurc_InStorage_DocuFrm"), [this] { DrillDownClick(); });
    } else {
        // ToolPnl is the parent and owns the button, so the form does not delete it.
        DownBtn = new QToolButton(ToolPnl);
        DownBtn->setObjectName(QStringLiteral("DownBtn"));
        DownBtn->setText(QStringLiteral("下查"));
        ToolPnl->layout()->addWidget(DownBtn);
        WireDrill(DownBtn, QStringLiteral("TPurc_InStorage_DocuFrm"), [this] { DrillDownClick(); });
    }
    GydItm = CopyFrmPop->addAction(QStringLiteral("工艺单"));
    GydItm->setObjectName(QStringLiteral("GydItm"));
    connect(GydItm, &QAction::triggered, this, [this] { JobTicketLinesClick(); });
    // The column is recognised by its field name, not its position, since columns are inserted and
    // added around it. An index without a column is ignored.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->fieldName() == QLatin1String("fstrProductID"))
            MaterialBtnClick();
    });
    // An order that a receipt names stays (in both editions): the document base's delete asks the
    // follow-up rule of "SOD" before its question.
    buildDropDowns();
    // The lines and the typed discount need the supplier first: its tax and prices fill them.
    if (QWidget *name = header.edit("fstrSupplyNameEdt")) {
        requireSupplierOnEntry(DBGridEh1, name);
        for (QWidget *e : {static_cast<QWidget *>(DiscountRateEdt), static_cast<QWidget *>(DiscountEdt)})
            requireSupplierOnEntry(e, name);
    }
    // The push entry needs the right to add receipts. The right is read here while the form is
    // built, not each time the menu opens.
    const bool push = MainActionEnabled(QStringLiteral("Purc_InStorage_DocuFrm_AddAct"));
    N_Purc_InStorage_DocuFrm->setVisible(push);
    hideDropDownsOnClickElsewhere();
}

void TPurc_Order_DocuFrm::onFormShow()
{
    // The titles follow the currency of the order on screen. SupplierBtnClick sets them again,
    // because a new supplier can bring another currency.
    setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
}

void TPurc_Order_DocuFrm::onNewBill(db::DataSet &ds)
{
    NewOrderDefaults(ds, IsSimpleEdition(), CompanyAddress, CompanyInfo1);
    // The blank lines have no product name, and that is how SupplierBtnClick knows to pass over
    // them when it re-prices the order.
    AppendBlankLines(6);
}

void TPurc_Order_DocuFrm::checksBeforeSave(db::DataSet &ds)
{
    // Both the number and the name are required, and a value of spaces counts as missing. No
    // return follows db::abort(), here or in the checks below, so they rely on that call to leave
    // the function.
    if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
        || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        db::abort();
    }
    // An empty field and one that does not read as a date both give an invalid QDate, so one test
    // covers the two.
    const QDate due = ds.value(QStringLiteral("fdatJHDate")).toDate();
    if (!due.isValid()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("交货日期")));
        db::abort();
    }
    const QDate made = ds.value(QStringLiteral("fdatMakeDate")).toDate();
    // A delivery date may lie one day before the order date, but no more: for an order made on the
    // 10th, the 9th passes and the 8th is refused. Without a valid order date the comparison is
    // skipped.
    if (made.isValid() && due < made.addDays(-1)) {
        ShowMsg(GetRequiredMsg(QStringLiteral("无效日期")));
        db::abort();
    }
}

void TPurc_Order_DocuFrm::onSaveChecks(db::DataSet &ds)
{
    // The shared purchase checks come first, so an order they stop never gets as far as the header
    // values that OrderSaveHeader works on.
    TPurc_DocuFrm::onSaveChecks(ds);
    OrderSaveHeader(CON(), ds, IsSimpleEdition());
}

void TPurc_Order_DocuFrm::SupplierBtnClick()
{
    if (!openForChange())
        return;
    QVariantMap s;
    if (!PickSupplier(s))
        return;
    // With this option on, overdue purchases block the choice. The test comes after the picker but
    // before TakeSupplierOnOrder, so a refused choice leaves the order as it was. The picked
    // supplier is not passed to the test.
    if (OptionOn(QStringLiteral("YbszCbm24")) && HasOverduePurchases()) {
        ShowMsg(QStringLiteral("存在超期未到货的采购订单,\r请在未清任务\"未到货订采购订单\"中,及时开采购入库"));
        return;
    }
    db::DataSet &m = *master();
    // Writes the supplier's data to the order header and returns the tax group and rate, which the
    // loop below applies to the lines already entered.
    const SupplierTerms terms = TakeSupplierOnOrder(m, s, IsSimpleEdition());
    if (!IsSimpleEdition())
        setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
    // Every line re-priced with the supplier's tax rate.
    db::DataSet &d = *detail();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        // Lines without a product name are the unused blanks of a new order; they stay untouched
        // and get no tax group.
        if (d.value(QStringLiteral("fstrProductName")).toString().trimmed().isEmpty())
            continue;
        d.edit();
        d.setValue(QStringLiteral("fstrgrrz"), terms.taxGroup);
        // The row is read into a PurchaseLine, changed by the shared line model and written back.
        // CountMoney takes no arguments and works from the row itself, so it has to come after
        // WriteLine and before post.
        PurchaseLine line = ReadLine(d, r, names);
        PurchaseLineModel::applyTaxRate(line, terms.taxRate, true);
        WriteLine(d, line, names);
        CountMoney();
        d.post();
    }
}

void TPurc_Order_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    // The simple edition can take several ticked materials at once; otherwise one material and its
    // size are picked for the current line.
    if (IsSimpleEdition()) {
        AddSimpleMaterialLines();
        return;
    }
    QVariantMap mat, size;
    if (!PickMaterial(mat, size))
        return;
    FillMaterialLine(mat, size, false);
}

// The simple edition's material picker: every ticked material fills a line of its own, from the
// current line on, priced at the material's purchase price.
void TPurc_Order_DocuFrm::AddSimpleMaterialLines()
{
    const QString pickerClass = QStringLiteral("TChoice_SelProductMultFrm");
    // The picker is asked for only when its class is registered; if it is not, or has another
    // type, the click ends without a message.
    auto *picker = IsWindowRegistered(pickerClass)
                       ? qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(pickerClass))
                       : nullptr;
    if (!picker)
        return;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    // The supplier reaches the picker as a dynamic property, so it has to be set before the modal
    // call starts.
    picker->setProperty("SupplierFilter", supplier);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    // The fields are requested in mixed case, but the rows are read below with lower-case keys.
    // QVariantMap keys are case-sensitive, so a mixed-case lookup would give an empty value.
    const QList<QVariantMap> rows = TickedPickerRows(
        *picker, {QStringLiteral("fstrProductID"), QStringLiteral("fstrProductName"), QStringLiteral("fstrProductUnit"),
                  QStringLiteral("fstrProductUnit2"), QStringLiteral("fdblXs"), QStringLiteral("fstrProductInPrice")});
    if (rows.isEmpty())
        return;
    const SupplierTaxInfo tax = SupplierTax(CON(), supplier);
    db::DataSet &d = *detail();
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap &mat = rows.at(i);
        // The first material goes into the current line and replaces what it holds, each further
        // one into the next line, and new lines are appended past the end. With six lines and the
        // cursor on the fifth, three materials fill the fifth and sixth and append a seventh. An
        // order without lines gets its first one here.
        if (d.isEmpty()) {
            d.append();
        } else if (i > 0) {
            if (d.currentRow() + 1 < d.recordCount())
                d.moveTo(d.currentRow() + 1);
            else
                d.append();
        }
        // An appended row is already being edited, while a row reached by moveTo is not and has to
        // be opened before values are set.
        if (!d.isEditing())
            d.edit();
        const QString unit = mat.value(QStringLiteral("fstrproductunit")).toString();
        const double weight = mat.value(QStringLiteral("fdblxs")).toDouble();
        d.setValue(QStringLiteral("fstrProductID"), mat.value(QStringLiteral("fstrproductid")).toString().trimmed());
        d.setValue(QStringLiteral("fstrProductName"), mat.value(QStringLiteral("fstrproductname")));
        d.setValue(QStringLiteral("fstrProductUnit"), mat.value(QStringLiteral("fstrproductunit2")));
        d.setValue(QStringLiteral("fstrjcdw"), unit);
        d.setValue(QStringLiteral("fdblkcz"), weight);
        // A material with no weight that is not measured in m2 is counted in its own unit. In the
        // other cases the line's count unit is left as it stands.
        if (unit.trimmed() != QLatin1String("m2") && weight == 0)
            d.setValue(names.countUnit, unit);
        const double price = mat.value(QStringLiteral("fstrproductinprice")).toDouble();
        d.setValue(QStringLiteral("fdblsl"), tax.rate);
        d.setValue(QStringLiteral("fstrgrrz"), tax.code);
        d.setValue(QStringLiteral("fdblhsPrice"), price);
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        // The picker's price includes tax, so the price without tax is divided out: 113 at a rate
        // of 13 gives 113 / 1.13 = 100. At rate 0 the two prices are equal.
        d.setValue(QStringLiteral("fdblbhsPrice"), price / (tax.rate / 100 + 1));
        CountMoney();
        d.post();
    }
    SumTotals();
}

void TPurc_Order_DocuFrm::JobTicketLinesClick()
{
    if (!openForChange())
        return;
    // The supplier is asked for before any picker opens, because AddJobTicketLines takes the tax
    // and prices from it.
    if (masterText(QStringLiteral("fstrSupplyID")).isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    if (IsSimpleEdition()) {
        AddSimpleTicketMaterialLines();
        return;
    }
    auto *picker = qobject_cast<TChoice_MatOfManuDocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_MatOfManuDocuFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    QList<QVariantMap> rows;
    for (const char *f : {"fstr2", "fstrorder", "fstrProductid", "fstrProductName", "fstrProductStyle", "fstrDefine", "fdblQty",
                          "fstrProductunit"}) {
        // The picker returns one list per field, so the lists are turned into rows: value i of
        // each list belongs to ticked line i. The first field creates the rows and the others add
        // to them. Keys are stored in lower case, as AddJobTicketLines reads them.
        const QVariantList values = picker->tickedValues(QLatin1String(f));
        for (int i = 0; i < values.size(); ++i) {
            if (rows.size() <= i)
                rows.append(QVariantMap());
            rows[i].insert(QLatin1String(f).toString().toLower(), values.at(i));
        }
    }
    AddJobTicketLines(rows);
}

// The simple edition's ticket-material picker over the ticket lines with a material still to
// buy: each ticked line becomes an order line of its ticket, material, size and sheet count.
void TPurc_Order_DocuFrm::AddSimpleTicketMaterialLines()
{
    const QString pickerClass = QStringLiteral("TChoice_PrintingFrm");
    auto *picker = IsWindowRegistered(pickerClass)
                       ? qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(pickerClass))
                       : nullptr;
    if (!picker)
        return;
    // The statement is set before the picker opens. It is given no bound values, so parameters the
    // window may still hold are cleared with it.
    picker->PickerSQL = purchase::SimpleTicketMaterialSql();
    picker->PickerParams.clear();
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    QList<QVariantMap> rows;
    // The ticket's columns are renamed to the keys AddJobTicketLines expects, so both editions
    // share that routine. No fstrproductunit key is added, and its absence later makes the size
    // decide between sheet and roll.
    for (const QVariantMap &line : TickedPickerRows(*picker, {QStringLiteral("GZD"), QStringLiteral("fstrMatID"),
                                                              QStringLiteral("fstrMatName"), QStringLiteral("fstrmatStyle"),
                                                              QStringLiteral("fdblMatQty")}))
        rows.append({{QStringLiteral("fstr2"), line.value(QStringLiteral("gzd"))},
                     {QStringLiteral("fstrproductid"), line.value(QStringLiteral("fstrmatid"))},
                     {QStringLiteral("fstrproductname"), line.value(QStringLiteral("fstrmatname"))},
                     {QStringLiteral("fstrproductstyle"), line.value(QStringLiteral("fstrmatstyle"))},
                     {QStringLiteral("fdblqty"), RoundQty(line.value(QStringLiteral("fdblmatqty")).toDouble())}});
    AddJobTicketLines(rows);
}

// Replaces the order's lines with one line per row, each with its quantity, price and ticket data,
// then rewrites the order's memo. Rows need lower-case keys, and the caller has already made sure
// that the order is open and has a supplier.
void TPurc_Order_DocuFrm::AddJobTicketLines(const QList<QVariantMap> &rows)
{
    // This has to stay ahead of the deletion below: with nothing ticked, the existing lines are
    // kept.
    if (rows.isEmpty())
        return;
    db::DataSet &d = *detail();
    // Deleting moves the remaining rows up, so the first row is removed again and again until none
    // is left; an index counting upwards would skip every second row.
    while (d.recordCount() > 0) {
        d.moveTo(0);
        d.deleteRecord();
    }
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    const SupplierTaxInfo tax = SupplierTax(CON(), supplier);
    const QString source = Option(QStringLiteral("YbszCbm42"));
    QString memo = QStringLiteral("基于工艺单 ");
    int order = 0;
    for (const QVariantMap &row : rows) {
        const QString ticket = row.value(QStringLiteral("fstr2")).toString().trimmed();
        const QString id = row.value(QStringLiteral("fstrproductid")).toString().trimmed();
        const QString size = row.value(QStringLiteral("fstrproductstyle")).toString().trimmed();
        const double count = row.value(QStringLiteral("fdblqty")).toDouble();
        d.append();
        // The old lines are gone, so numbering starts again at 1 in the order of the ticked rows.
        d.setValue(QStringLiteral("fintOrder"), ++order);
        d.setValue(QStringLiteral("fstrProductID"), id);
        d.setValue(QStringLiteral("fstrProductName"), row.value(QStringLiteral("fstrproductname")));
        d.setValue(QStringLiteral("fstrProductStyle"), size);
        // The ticket gives one size, so the size bought and the size cut to start out equal; the
        // buyer can change either.
        d.setValue(QStringLiteral("fstrjclx"), size);
        d.setValue(QStringLiteral("FstrsrcID"), ticket);
        d.setValue(QStringLiteral("fdbl1"), count);
        d.setValue(names.count, count);
        // The option decides what the line is marked with: the ticket number, the ticket's
        // fstrorder value, or, for any other setting, its fstrdefine value. A key the row lacks
        // gives an empty text.
        d.setValue(QStringLiteral("fstrmlbh"), source == QStringLiteral("工单号码")   ? ticket
                                               : source == QStringLiteral("手工单号") ? row.value(QStringLiteral("fstrorder")).toString()
                                                                                     : row.value(QStringLiteral("fstrdefine")).toString());
        const MaterialUnits units = MaterialUnitsOf(CON(), id);
        const QString baseUnit = units.baseUnit;
        const double weight = units.gramWeight;
        // For a material that is not found, the unit and weight fields are left unset instead of
        // being filled with defaults.
        if (units.found) {
            d.setValue(QStringLiteral("fstrjcdw"), baseUnit);
            d.setValue(QStringLiteral("fstrProductUnit"), units.purchaseUnit);
            d.setValue(QStringLiteral("fdblkcz"), weight);
        }
        // The quantity by the material's unit; a size that does not read takes the count.
        QString s = size;
        // A Chinese full stop typed as the decimal point is turned into a dot, so a size such as
        // 0。5*10 is parsed as 0.5*10. The line itself keeps the size as written.
        s.replace(QStringLiteral("。"), QStringLiteral("."));
        const SizeParts p = ParseSize(s);
        const bool star = size.contains(u'*');
        // For a material not measured in m2, a size with a star and a known weight is counted in
        // sheets and its quantity worked out by weight; the last argument says whether the unit is
        // the tonne. Without a star or a weight, the line is counted in the material's own unit
        // and the rounded count is the quantity.
        if (baseUnit != QLatin1String("m2")) {
            if (star && weight != 0) {
                d.setValue(names.countUnit, QStringLiteral("张"));
                d.setValue(QStringLiteral("fdblProductQuantity"),
                           p.readable ? WeightQuantity(weight, count, p.a, p.b, baseUnit == QStringLiteral("吨")) : count);
            } else {
                d.setValue(names.countUnit, baseUnit);
                d.setValue(QStringLiteral("fdblProductQuantity"), RoundQty(count));
            }
        } else if (star) {
            // Ticket material lines carry no unit of their own: the length says sheet or roll.
            const QString unitKey = QStringLiteral("fstrproductunit");
            // A row that brings its own unit keeps it. SheetOrRoll judges by the second part of
            // the size, so it is used only when the size could be read.
            if (row.contains(unitKey) || !p.readable)
                d.setValue(names.countUnit, row.value(unitKey));
            else
                d.setValue(names.countUnit, SheetOrRoll(p.b, AdhesiveMaterialUnit));
            // Material measured in m2 is bought by area, worked out from both parts of the size
            // and the count.
            d.setValue(QStringLiteral("fdblProductQuantity"),
                       p.readable ? RoundQty(AreaQuantity(p.a, p.b, count, AdhesiveMaterialUnit)) : count);
        }
        // The price is set once the quantity is in the row, and CountMoney follows, so it finds
        // both in place.
        setSupplierPrice(d, supplier, id, tax);
        CountMoney();
        if (const TicketProduct product = TicketFirstProduct(CON(), ticket); product.found) {
            d.setValue(QStringLiteral("fstrxsdd"), product.customer);
            d.setValue(QStringLiteral("fstrcogm"), product.name);
            d.setValue(QStringLiteral("fstrslx"), product.style);
            d.setValue(QStringLiteral("fstrmbb"), product.quantityWithUnit);
        }
        // The result is optional: when no needed quantity is found for this ticket, material and
        // size, the field stays empty and does not show 0.
        if (const auto need = TicketNeedQuantity(CON(), ticket, id, size))
            d.setValue(QStringLiteral("fstrmbgjz"), *need);
        d.post();
        // Only the last six characters of a ticket number are listed: GD20240015 adds ",240015". A
        // shorter number is added whole, and a ticket with two ticked lines appears twice.
        memo += QStringLiteral(",") + ticket.right(6);
    }
    SumTotals();
    // Replaces whatever memo the order had, in step with the lines that were replaced.
    master()->setValue(QStringLiteral("fstrMemo"), memo);
}

void TPurc_Order_DocuFrm::PushToReceipt()
{
    const QString no = masterText(QStringLiteral("SOD"));
    // Only an audited order that is not being edited can be received, so the receipt is filled
    // from values that are already saved.
    if (no.isEmpty() || master()->state() != db::DataSet::State::Browse
        || !master()->value(QStringLiteral("fbitIsCheck")).toBool())
        return;
    // An order received in full has nothing to carry: said at once, and no empty receipt is made.
    if (!OrderLeftToReceive(CON(), no, IsSimpleEdition())) {
        ShowMsg(QStringLiteral("此采购订单已全部入库,没有要入库的物料"));
        return;
    }
    // An empty warning means there is nothing to ask. Otherwise the user has to agree before the
    // receipt window is touched.
    const QString warning = GetFollowUpWarning(QStringLiteral("SOD"), no, QStringLiteral("RKD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
    if (!receipt)
        return;
    // Filled before it is shown, because execModal returns only once the receipt is closed. The
    // small offset keeps the order visible behind it.
    receipt->FillFromOrder(*master(), /*push=*/true);
    receipt->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(receipt);
}

void TPurc_Order_DocuFrm::CopyOrderClick()
{
    const QString no = masterText(QStringLiteral("SOD"));
    if (no.isEmpty())
        return;
    // The copy is made from the bill number and table names, so it follows the stored order and
    // not changes still unsaved on the form.
    const BillCopyResult r = CopyBill(CON(), no, LoginUserName, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"),
                                      QStringLiteral("StockOrderDetail"));
    // Any return value but 0 is a failure, and the form then stays on the order it was showing.
    if (r.returnValue != 0) {
        ShowMsg(QStringLiteral("====操作失败，请检查输入是否正确========"));
        return;
    }
    ShowMsg(r.message);
    // The copy replaces the order on this form, and it has to be open before edit() is called, or
    // the old order would be put into edit.
    OpenBill(r.newNumber);
    master()->edit();
}

void TPurc_Order_DocuFrm::DrillDownClick()
{
    const QString no = masterText(QStringLiteral("SOD"));
    const QString receiptNo = ReceiptOfOrder(CON(), no);
    if (receiptNo.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的入库单"));
        return;
    }
    auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
    if (!receipt)
        return;
    // A receipt window already on screen is left alone, since opening another bill in it would
    // replace what the user is working on.
    if (receipt->isVisible()) {
        ShowMsg(QStringLiteral("采购订单已打开,请检查！"));
        return;
    }
    // The window is shown only if the receipt could be opened.
    if (!receipt->OpenBill(receiptNo))
        return;
    DialogService::current().execModal(receipt);
}

// ---------------------------------------------------------------- header lists, discount, supplier card

void TPurc_Order_DocuFrm::buildDropDowns()
{
    const QList<std::pair<widgets::DbEdit *, int>> lists{
        {DeliveryEdt, ListDelivery}, {ContactEdt, ListContact}, {ShipperEdt, ListShipper},
        {PayTermsEdt, ListPayTerms}, {QualityEdt, ListQuality}};
    for (const auto &[edit, no] : lists) {
        // The list number is copied into the lambda, which is called long after the loop variable
        // is gone.
        connect(edit, &widgets::DbEdit::editButtonClicked, this, [this, no = no](int) { ShowList(no); });
    }
    // Discount rate and amount recompute the lines' tax and the totals as they are typed.
    connect(DiscountRateEdt, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Text that is not yet a number, such as an empty field or a lone minus sign, is ignored,
        // so the last totals stand until it reads as one.
        bool ok = false;
        const double rate = t.trimmed().toDouble(&ok);
        if (ok && openForChange())
            DiscountRateTyped(rate);
    });
    // textEdited fires for typing but not when a program sets the text. The rate handler writes
    // the amount and the amount handler writes the rate, so with textChanged each could set off
    // the other.
    connect(DiscountEdt, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const double amount = t.trimmed().toDouble(&ok);
        if (ok && openForChange())
            DiscountAmountTyped(amount);
    });
    // The supplier card, while the order has a supplier.
    SupplierCardBtn = addSupplierCardButton(SupplierEdt);
}

void TPurc_Order_DocuFrm::ShowList(int no)
{
    // The delivery, contact and shipper lists depend on the supplier; pay terms and quality
    // standards can be chosen without one.
    const bool needsSupplier = no == ListDelivery || no == ListContact || no == ListShipper;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (needsSupplier && (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    // The quality field is tagged Tag::Always while the other four list fields are Tag::WhileOpen,
    // so this list has to test for itself that the order can be changed.
    if (no == ListQuality && !openForChange())
        return;
    widgets::DbEdit *anchor = no == ListDelivery ? DeliveryEdt
                            : no == ListContact  ? ContactEdt
                            : no == ListShipper  ? ShipperEdt
                            : no == ListPayTerms ? PayTermsEdt
                                                 : QualityEdt;
    // The edit sits inside a panel, so its corner is converted to the form's coordinates before
    // the list is placed by it.
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    prepareListGrid(no);
    const ListStatement list = OrderListStatement(no, IsSimpleEdition(), supplier);
    // The contact and pay-terms lists offer a new row too.
    ShowDropDownGrid(no, ListGrd, list.sql, anchor->text(), at, anchor->width(), no == ListContact || no == ListPayTerms,
                     list.params);
}

// Writes the chosen row to the order header. It leaves the order alone when the list is empty or
// the order cannot be changed.
void TPurc_Order_DocuFrm::ApplyListRow(int no)
{
    db::DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    if (!openForChange())
        return;
    ListGrd->hide();
    // The first column holds the value to store, except for pay terms, which are read by column
    // name. It can also hold the marker of the new-row entry, which is tested first so that it is
    // not stored as a value.
    const QString first = rows->field(0)->asString();
    if (first == NewRowMarker) {
        if (no == ListPayTerms)
            OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"));
        return;
    }
    db::DataSet &m = *master();
    switch (no) {
    case ListDelivery:
        m.setValue(QStringLiteral("fstr2"), first);
        break;
    case ListContact:
        m.setValue(QStringLiteral("fstrlegalPerson"), first);
        break;
    case ListShipper:
        m.setValue(QStringLiteral("fstr9"), first);
        break;
    case ListPayTerms:
        // One choice of pay terms fills several fields that belong together; PCDate is stored only
        // outside the simple edition.
        m.setValue(QStringLiteral("fstrFkModeid"), rows->value(QStringLiteral("PCName")));
        if (!IsSimpleEdition())
            m.setValue(QStringLiteral("fdblFkTs"), rows->value(QStringLiteral("PCDate")));
        m.setValue(QStringLiteral("fstrFkMode"), rows->value(QStringLiteral("Pcfashion")));
        m.setValue(QStringLiteral("fdblFkMonth"), rows->value(QStringLiteral("fdbl1")));
        break;
    default:
        m.setValue(QStringLiteral("fstrjsyid"), first);
    }
}

// Recomputes each line's tax for a discount rate in percent, then the order's tax and total.
// Callers set fdbl4 first, because the total subtracts that stored amount instead of working it
// out from the rate.
void TPurc_Order_DocuFrm::applyDiscountRate(double rate)
{
    db::DataSet &d = *detail();
    db::DataSet &m = *master();
    // A line still being edited is posted first, so its latest amount is counted before the loop
    // moves to other rows.
    if (d.isEditing())
        d.post();
    const double exchange = m.value(QStringLiteral("fdblRMBHL")).toDouble();
    double taxSum = 0;
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        const double money = d.value(QStringLiteral("fdblProductMoney")).toDouble();
        if (money != 0) {
            const double taxRate = d.value(QStringLiteral("fdblsl")).toDouble();
            // The line amount includes tax, so the tax is taken out of the discounted amount: 1130
            // at tax rate 13 with 10 percent off gives 13 * 1130 * 0.9 / 113 = 117.
            const double tax = RoundMoney(taxRate * money * (1 - rate * 0.01) / (taxRate + 100));
            d.edit();
            d.setValue(QStringLiteral("fdblslMoney"), tax);
            // A missing exchange rate reads as 0 and counts as 1, so the tax is not wiped out.
            d.setValue(QStringLiteral("fdblslRMBMoney"), RoundMoney((exchange == 0 ? 1 : exchange) * tax));
            d.post();
        }
        // Added outside the test, so the tax stored on a line without an amount still counts in
        // the order's sum.
        taxSum += d.value(QStringLiteral("fdblslMoney")).toDouble();
    }
    m.setValue(QStringLiteral("fdbl5"), RoundMoney(m.value(QStringLiteral("fdblFyS")).toDouble() + taxSum));
    // Total = amount before discount + further amount - discount: 1130 + 50 - 113 = 1067. The tax
    // is not added, as the line amounts already contain it.
    m.setValue(QStringLiteral("fdblWbMoney"), RoundMoney(m.value(QStringLiteral("fdbl2")).toDouble()
                                                         + m.value(QStringLiteral("fdbl1")).toDouble()
                                                         - m.value(QStringLiteral("fdbl4")).toDouble()));
}

void TPurc_Order_DocuFrm::DiscountRateTyped(double rate)
{
    db::DataSet &m = *master();
    // The rate is written only when it differs from the stored one, so the text being typed is not
    // reformatted under the cursor.
    if (CompareFloat6(m.value(QStringLiteral("fdbl3")).toDouble(), rate) != 0)
        m.setValue(QStringLiteral("fdbl3"), rate);
    // The amount follows from the rate, for example 1130 at 10 percent gives 113, and is stored
    // before applyDiscountRate subtracts it.
    m.setValue(QStringLiteral("fdbl4"), RoundMoney(m.value(QStringLiteral("fdbl1")).toDouble() * rate / 100));
    applyDiscountRate(rate);
}

void TPurc_Order_DocuFrm::DiscountAmountTyped(double amount)
{
    db::DataSet &m = *master();
    const double before = m.value(QStringLiteral("fdbl1")).toDouble();
    // The rate is worked back from the amount: 113 of 1130 gives 10. An order with no amount yet
    // gets rate 0, which avoids dividing by zero.
    const double rate = before == 0 ? 0 : RoundQty(amount / before * 100);
    // The typed field is written only when the edit has not written it yet (keeps the editor's text).
    if (CompareFloat6(m.value(QStringLiteral("fdbl4")).toDouble(), amount) != 0)
        m.setValue(QStringLiteral("fdbl4"), amount);
    m.setValue(QStringLiteral("fdbl3"), rate);
    // The lines' tax follows the rounded rate, while the total subtracts the amount exactly as
    // typed, so rounding the rate does not shift the total.
    applyDiscountRate(rate);
}
