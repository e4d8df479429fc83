/*
 * Runs the quotation window: it builds the header, the logistics page, the line grid and the lower
 * panel in code, binds them to a master record and its lines, and carries a figure from where it
 * is typed to the figures that depend on it. The constructor names the tables and creates the
 * widgets; onFormCreate then attaches the datasets. Line figures change by typing in the grid, by
 * the alternative quantity boxes or by accepting the content editor, and lineAreaOpen gates the
 * first two. A save takes its totals from the grid's footers and raises a version number that is
 * checked inside the save's transaction.
 */
#include "sales/Market_Quotation_DocuUnt.h"
#include "core/BillNavigation.h"
#include "core/DocumentFields.h"
#include "core/FigureMap.h"
#include "core/HeaderForm.h"
#include "core/BillCopy.h"
#include "core/ColumnControl.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentWiring.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/costing/PriceListLoader.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "sales/Market_Order_Rules.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "core/FormOpener.h"
#include "sales/SalesDocumentPicks.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/PickOnlyBox.h"
#include "platform/widgets/FigureBox.h"
#include "platform/data/Decimal.h"
#include <initializer_list>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
// Same wording as ClosedQuotationText in the content rules, so a refusal reads alike in this
// window and in the content editor's writes. Change the two together.
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
const QString kOrderClass = QStringLiteral("TMarket_Order_DocuFrm");

using docfields::named;
using docfields::num;
using docfields::str;

// Names the line field of an alternative: boxes are counted from 0 but fields from 1, so
// altField("fdblProductPrice", 0) gives fdblProductPrice1. The field without a number is the
// line's own figure and is not touched through here.
QString altField(const char *stem, int n)
{
    return QLatin1String(stem) + QString::number(n + 1);
}
} // namespace

TMarket_Quotation_DocuFrm::TMarket_Quotation_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Market_Quotation_DocuFrm"));
    setWindowTitle(QStringLiteral("报价单"));
    resize(860, 600);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("BGJ");
    md->MasterTableName = QStringLiteral("BGJMaster");
    md->TableStructor = sales::QuoteLineTableDeclaration();
    // The same field is named again in checkStoredQuotationInSave, where the stored state is
    // looked at; a change here has to be made there too.
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrCustomerName");
    buildHeader();
    buildColumns();
    buildLowerPanel();
    buildMenus();
    // onFormCreate binds and rewires the boxes and actions built above, so they have to exist
    // before this call. Without a common connection the window is built but FormCreate is not run
    // from here.
    if (CommonConnection())
        FormCreate();
}

void TMarket_Quotation_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // Decides whether the payment terms can be changed on an open quotation. onFormShow reads the
    // same option again to set the box's tag, so the two places must agree.
    const bool payTermsTyped = OptionOn(QStringLiteral("YbszCbm34"));
    // The members below are fetched by the control names in this table, so a name changed here
    // must change there as well. 货币 and 汇率 both name row 2, column 1 and share that cell.
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption          control          field                      row col span kind         tag
        {"客户",             "CidEdt",        "fstrCustomerID",           0, 0, 1, Kind::Text,   Tag::WhileOpen, "SpeedButton1", "选择客户"},
        {"名称",             "CNameEdt",      "fstrCustomerName",         0, 1, 1, Kind::Text,   Tag::Never},
        {"编号",             "BillNoEdt",     "BGJ",                      0, 2, 1, Kind::Text,   Tag::Never},
        {"联系人",           "DBEditEh1",     "fstrCustomerContactName",  1, 0, 1, Kind::DropDown, Tag::WhileOpen},
        {"电话",             "PhoneEdt",      "fstr5",                    1, 1, 1, Kind::Text,   Tag::WhileOpen},
        {"制单日期",         "MakeDateEdt",   "fdatMakeDate",             1, 2, 1, Kind::Date,   Tag::Never},
        {"传真",             "FaxEdt",        "fstrOfficePhotoNumber",    2, 0, 1, Kind::Text,   Tag::Never},
        {"货币",             "CurrencyEdt",   "fstrRMBType",              2, 1, 1, Kind::Text,   Tag::Never},
        {"汇率",             "RateEdt",       "fdblRMBHL",                2, 1, 1, Kind::Number, Tag::Never},
        {"制单人",           "MakePersonEdt", "fstrMakePerson",           2, 2, 1, Kind::Text,   Tag::Never},
        {"交货日期",         "JhDateEdt",     "fdatJHDate",               3, 0, 1, Kind::Date,   Tag::WhileOpen},
        {"销售员",           "DBEditEh2",     "fstrywyName",              3, 1, 1, Kind::List,   Tag::WhileOpen},
        {"付款条款",         "FktjEdt",       "fstrFkModeid",             3, 2, 1, Kind::List,   payTermsTyped ? Tag::WhileOpen : Tag::Never},
        {"备注",             "MemoEdt",       "Fstrmemo",                 4, 0, 2, Kind::Text,   Tag::Always},
        {"报价有效期(天)",   "ValidityEdt",   "Fstr1",                    4, 2, 1, Kind::Text,   Tag::WhileOpen},
        {"比较价",           "CompareEdt",    "fdbl6",                    5, 1, 1, Kind::Text,   Tag::Never},
        {"总金额",           "TotalEdt",      "fdblBillMoney",            5, 2, 1, Kind::Text,   Tag::Never},
    });
    CidEdt = h.edit("CidEdt");
    SpeedButton1 = h.button("SpeedButton1");
    CNameEdt = h.edit("CNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    DBEditEh1 = h.edit("DBEditEh1");
    PhoneEdt = h.edit("PhoneEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    FaxEdt = h.edit("FaxEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    RateEdt = h.edit("RateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    JhDateEdt = h.date("JhDateEdt");
    DBEditEh2 = h.edit("DBEditEh2");
    FktjEdt = h.edit("FktjEdt");
    MemoEdt = h.edit("MemoEdt");
    ValidityEdt = h.edit("ValidityEdt");
    CompareEdt = h.edit("CompareEdt");
    TotalEdt = h.edit("TotalEdt");
    // The validity is a number of days: digits only.
    ValidityEdt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), ValidityEdt));
    // The expiry notice takes the first caption and box of the last row.
    Label15 = named(new QLabel(QStringLiteral("此报价已过期，重新报价"), h.panel), "Label15");
    Label15->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Hidden until UpdateExpiryLabel finds the quotation expired; the label itself holds no
    // condition.
    Label15->hide();
    h.grid->addWidget(Label15, 5, 0, 1, 2);
    // Index 0 puts the header above what the page's layout already holds, while buildLowerPanel
    // later appends below it. The cast is unchecked, so the page's layout must be a QVBoxLayout.
    static_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, h.panel);

    // Second page "后勤": delivery and invoice details and the receivable figures.
    SecondTabImg->setText(QStringLiteral("后勤"));
    // 发运至 and the two receivable boxes name no field, so they are not filled from the record:
    // onFormCreate binds just the boxes that have one. The receivable boxes get their text from
    // FillReceivables. Rows 1 and 5 each hold two controls in one cell.
    const docform::Header p = docform::BuildHeader(TabSheet2, {
        {"交货方式",   "DBEditEh19",        "fstr2",                    0, 0, 1, Kind::DropDown, Tag::WhileOpen},
        {"发运至",     "FyzEdt",            "",                         1, 0, 1, Kind::DropDown, Tag::WhileOpen},
        {"",           "AddressEdt",        "fstrCustomerAddressName",  1, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"收货人",     "RevPersonEdt",      "fstr7",                    2, 0, 1, Kind::DropDown, Tag::WhileOpen},
        {"开票到",     "InvoiceAddressEdt", "fstr10",                   3, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"应收款",     "YskEdt",            "",                         4, 0, 1, Kind::Display,  Tag::Never},
        {"到期应收",   "DqysEdt",           "",                         5, 0, 1, Kind::Display,  Tag::Never},
        {"",           "Image2",            "",                         5, 0, 1, Kind::Button,   Tag::Never, "未清", "未清到期应收"},
    }, "Page2Pnl");
    DBEditEh19 = p.edit("DBEditEh19");
    FyzEdt = p.edit("FyzEdt");
    Image2 = p.button("Image2");
    AddressEdt = p.edit("AddressEdt");
    RevPersonEdt = p.edit("RevPersonEdt");
    InvoiceAddressEdt = p.edit("InvoiceAddressEdt");
    YskEdt = p.get<QLineEdit>("YskEdt");
    DqysEdt = p.get<QLineEdit>("DqysEdt");
    p.grid->setColumnStretch(2, 1);
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(p.panel);
    page2->addStretch(1);

    // One drop-down grid serves all the list boxes of both pages. The number given to ShowList
    // below says which list is meant, and ApplyListRow needs it to know where a chosen row goes,
    // so the numbers must stay the same in all three places.
    sListGrd = docform::MakeDropDownGrid(this, "sListGrd", [this](int listNo) { ApplyListRow(listNo); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { CustomerPick(); });
    // A customer's code typed into 客户 is taken as the picker's choice would be (the customers
    // the user may see only), as on every other bill made out to a customer.
    docform::TakeTypedCode(CidEdt, docform::CustomerCode([this](const QString &code) { return TakeCustomer(code); }));
    connect(DBEditEh2, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(FktjEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(10); });
    connect(DBEditEh19, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(FyzEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(3); });
    connect(RevPersonEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(6); });
    connect(DBEditEh1, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(11); });
    // The customer card beside the customer, shown while there is one.
    Image1 = named(new QToolButton(h.panel), "Image1");
    Image1->setText(QStringLiteral("卡"));
    Image1->setToolTip(QStringLiteral("客户卡片"));
    Image1->hide();
    h.cell("CidEdt")->addWidget(Image1);
    // textChanged also fires when the text is set by the program, so the button follows a move to
    // another quotation and not just typing.
    connect(CidEdt, &QLineEdit::textChanged, this, [this](const QString &t) { Image1->setVisible(!t.trimmed().isEmpty()); });
    // The card opened is that of the customer in the record, not of the text in the box, so a code
    // still being typed has no effect here.
    connect(Image1, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID")); });
    connect(Image2, &QToolButton::clicked, this, [this] { sales::OpenDueReceivables(str(*master(), "fstrCustomerID")); });
    // A press on the window, a page or a caption hides the open list.
    for (QWidget *w : {static_cast<QWidget *>(this), TabSheet1, TabSheet2})
        w->installEventFilter(this);
    // Finds just the labels that exist at this moment. The captions made afterwards in
    // buildLowerPanel do not get the filter, so moving this loop or the build order changes which
    // captions are watched.
    for (QLabel *l : findChildren<QLabel *>())
        l->installEventFilter(this);
}

void TMarket_Quotation_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    // Access codes of the per-user column layout: 1 shown and typed, 2 shown read-only, 3 hidden
    // read-only, 0 hidden but typed.
    auto add = [g](const char *field, const char *title, int width, int access) {
        widgets::GridColumn *c = docfields::lineColumn(g, field, title, width, access, access == 2 || access == 3);
        // Access 0 and 3 both hide the column yet still create it, so its field keeps a place in
        // the grid; the two differ in whether it is read-only. For example Fstr1 (0) is hidden and
        // typed, Fdbl2 (3) hidden and read-only.
        c->setVisible(access == 1 || access == 2);
        return c;
    };
    add("fintOrder", "*", 30, 2)->setFooterText(QStringLiteral("合计"));
    // Column 0 is taken to be fintOrder because it is the first one added. A column added before
    // it would receive the footer kind meant for the total's caption.
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    add("fstrProductID", "印件编号", 90, 3);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    add("fstrProductName", "印件名称", 150, 1)->addEditButton(plus);
    add("fstrProductStyle", "规格", 80, 1);
    add("Fstr1", "订单号/款号", 90, 0);
    add("fdblProductQuantity", "数量", 70, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrProductUnit", "单位", 40, 1);
    // The summary is the content editor's: its button opens the editor on the line.
    widgets::EditButton content;
    content.style = widgets::EditButtonStyle::Ellipsis;
    // The printed item's button has the same F2 key. The two do not clash in the handler below,
    // which looks at the field of the column the button belongs to.
    content.shortcut = QKeySequence(Qt::Key_F2);
    add("Fstr2", "工序信息", 160, 2)->addEditButton(content);
    add("Fdbl4", "折扣(%)", 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fdblProductPrice", "实际单价", 70, 1)->setFormatMarker(widgets::FormatMarker::Price);
    add("Fdbl3", "标准金额", 80, 2)->setFormatMarker(widgets::FormatMarker::Money);
    widgets::GridColumn *money = add("fdblProductMonney", "实际金额", 90, 1);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *compare = add("Fdbl2", "比较金额", 80, 3);
    compare->setFormatMarker(widgets::FormatMarker::Money);
    // The column is hidden, but its footer sum is still needed: onSaveChecks reads it for the
    // comparison total, just as it reads the sum of the amount column. Removing either footer
    // would take that total out of the saved header.
    compare->setFooterKind(widgets::FooterKind::Sum);
    add("Fstrmemo", "备注", 100, 1);
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName().compare(QLatin1String("fstrProductName"), Qt::CaseInsensitive) == 0)
            PrintedItemPick();
        else if (c && c->fieldName().compare(QLatin1String("Fstr2"), Qt::CaseInsensitive) == 0)
            OpenContent();
    });
    // A closed quotation's cells open no editor to hold the button: a double click on the summary
    // shows the content there.
    connect(g, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int column) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        // Limited to a closed quotation, where the cell has no button to press. On an open one the
        // button does the work, and the double click keeps its ordinary meaning in the grid.
        if (c && c->fieldName().compare(QLatin1String("Fstr2"), Qt::CaseInsensitive) == 0 && !lineAreaOpen())
            OpenContent();
    });
    // Reports the text while it is being typed, so the other figures of the line move with each
    // change and not just when the cell is left.
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { LineTyped(column, text); });
}

void TMarket_Quotation_DocuFrm::buildLowerPanel()
{
    MultiQtyGrp = named(new QGroupBox(QStringLiteral("多数量报价"), TabSheet1), "MultiQtyGrp");
    auto *mg = new QGridLayout(MultiQtyGrp);
    mg->setContentsMargins(4, 2, 4, 2);
    mg->setVerticalSpacing(2);
    const char *qtyNames[] = {"Qty1Edt", "Qty2Edt", "Qty3Edt"};
    const char *priceNames[] = {"Price1Edt", "Price2Edt", "Price3Edt"};
    // The object names follow no single pattern (zjEdt carries no number), so they are listed and
    // not put together from n.
    const char *moneyNames[] = {"zjEdt", "Zj2Edt", "Zj3Edt"};
    mg->addWidget(new QLabel(QStringLiteral("数量"), MultiQtyGrp), 0, 0);
    mg->addWidget(new QLabel(QStringLiteral("单价"), MultiQtyGrp), 1, 0);
    mg->addWidget(new QLabel(QStringLiteral("金额"), MultiQtyGrp), 2, 0);
    for (int n = 0; n < 3; ++n) {
        auto make = [this](const char *name, const QString &field) {
            auto *e = named(new widgets::DbEdit(MultiQtyGrp), name);
            e->setDataField(field);
            e->setFixedWidth(90);
            // eventFilter does the calculating for these boxes. Without the filter a typed price
            // would not fill the amount, nor an amount the price, and the first key would not put
            // the quotation into edit.
            e->installEventFilter(this);
            return e;
        };
        // Alternative n = 0 is bound to the fields ending in 1 and stands in grid column 1, since
        // column 0 holds the captions. These boxes belong to the line, not the header;
        // onFormCreate gives them the detail dataset.
        QtyEdt[n] = make(qtyNames[n], altField("fdblProductQuantity", n));
        PriceEdt[n] = make(priceNames[n], altField("fdblProductPrice", n));
        MoneyEdt[n] = make(moneyNames[n], altField("fdblProductMonney", n));
        mg->addWidget(QtyEdt[n], 0, n + 1);
        mg->addWidget(PriceEdt[n], 1, n + 1);
        mg->addWidget(MoneyEdt[n], 2, n + 1);
    }
    ContentGrp = named(new QGroupBox(QStringLiteral("工序信息"), TabSheet1), "ContentGrp");
    auto *cg = new QVBoxLayout(ContentGrp);
    cg->setContentsMargins(4, 2, 4, 2);
    DBEditEh3 = named(new QPlainTextEdit(ContentGrp), "DBEditEh3");
    // Display only, and not bound to a field: the text is put in when the current line changes and
    // again after the content editor is accepted.
    DBEditEh3->setReadOnly(true);
    DBEditEh3->setTabChangesFocus(true);
    DBEditEh3->setMaximumHeight(70);
    cg->addWidget(DBEditEh3);
    auto *lower = new QHBoxLayout;
    lower->addWidget(MultiQtyGrp);
    lower->addWidget(ContentGrp, 1);
    static_cast<QVBoxLayout *>(TabSheet1->layout())->addLayout(lower);
}

void TMarket_Quotation_DocuFrm::buildMenus()
{
    N_Market_Order_DocuFrm = named(CopyToPop->addAction(QStringLiteral("销售订单")), "N_Market_Order_DocuFrm");
    // Offered where the order window is part of the program; its add right enables it (base).
    N_Market_Order_DocuFrm->setVisible(IsWindowRegistered(kOrderClass));
    connect(N_Market_Order_DocuFrm, &QAction::triggered, this, [this] { PushToOrder(); });
    N2 = named(CopyToPop->addAction(QStringLiteral("新报价单")), "N2");
    connect(N2, &QAction::triggered, this, [this] { CopyToNewQuotation(); });
    LookDownItm = named(FunPop->addAction(QStringLiteral("下查")), "LookDownItm");
    WireDrill(LookDownItm, FunPop, kOrderClass, [this] { LookUpOrder(); });
    // Asks only: what a confirmed refresh reprices is not settled, so the quotation, its lines
    // and their parts stay as they are either way (the content editor prices a line's parts
    // afresh when they are saved).
    RefreshQuoteItm = named(PopupMenu1->addAction(QStringLiteral("刷新报价")), "RefreshQuoteItm");
    connect(RefreshQuoteItm, &QAction::triggered, this, [] {
        AskYesNo(QStringLiteral("因材料价变化，此操作可能会影响本报价单现有报价，确定操作吗？"));
    });
}

// Watches the window, the pages, the captions and the nine alternative boxes. It does not swallow
// an event: control always reaches the base class at the end, so a box still receives the key or
// focus that set off a calculation here.
bool TMarket_Quotation_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A press inside the open list is left alone so that a row can be picked. A watched object
    // that is no widget casts to null, which counts as outside.
    if (event->type() == QEvent::MouseButtonPress && sListGrd && sListGrd->isVisible() && !sListGrd->isAncestorOf(qobject_cast<QWidget *>(watched)))
        sListGrd->hide();
    // Keys that carry no text, such as the arrows, do not start an edit, so moving through the
    // boxes with them leaves a stored quotation in browse state.
    for (int n = 0; n < 3; ++n) {
        // The first key into a box of a saved open quotation puts it into edit before the key
        // lands: the edit state reloads the lines, which would drop a figure typed before. The
        // line the person stands on stays current.
        if ((watched == QtyEdt[n] || watched == PriceEdt[n] || watched == MoneyEdt[n]) && event->type() == QEvent::KeyPress
            && master()->state() == DataSet::State::Browse && lineAreaOpen() && !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
            // The position has to be taken before edit(), because the reload loses it. The bound
            // check below leaves the cursor where the reload put it if there are now fewer lines
            // than before. Record numbers count from 1, so 0 means no line.
            const int line = detail()->recNo();
            master()->edit();
            if (line > 0 && line <= detail()->recordCount())
                detail()->setRecNo(line);
        }
        // Calculated on key release, when the box already holds the character; on key press the
        // text would be one key behind. The focus case is queued so that AltMoneyEnter, which may
        // show messages and reload the box, runs after the focus change has finished.
        if (watched == PriceEdt[n] && event->type() == QEvent::KeyRelease)
            AltPriceKeyUp(n);
        else if (watched == MoneyEdt[n] && event->type() == QEvent::KeyRelease)
            AltMoneyKeyUp(n);
        else if (watched == MoneyEdt[n] && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(this, [this, n] { AltMoneyEnter(n); }, Qt::QueuedConnection);
    }
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

void TMarket_Quotation_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    // The search covers the bound boxes of the whole window, the alternative boxes included. The
    // loop after it must therefore stay second: it moves those nine from the header record to the
    // lines.
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    for (int n = 0; n < 3; ++n)
        for (widgets::DbEdit *e : {QtyEdt[n], PriceEdt[n], MoneyEdt[n]})
            e->setDataSet(detail());
    // The quotation's parts and process rows go with it, in the delete's transaction.
    auto beforeDelete = md->MasterBeforeDelete;
    // The hook already installed is kept and runs first. If it throws, the parts are left alone.
    // It is captured by value because the member it came from is being replaced.
    md->MasterBeforeDelete = [beforeDelete](DataSet &ds) {
        if (beforeDelete)
            beforeDelete(ds);
        sales::DeleteQuotationParts(CON(), str(ds, "BGJ"));
    };
    md->setBetweenLinesAndMasterHook([this] { checkStoredQuotationInSave(); });
    // Drops what was connected from this action to the window before, so that one click runs
    // DeleteQuotation and not an older handler besides it.
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    connect(DelBillAct, &QAction::triggered, this, [this] { DeleteQuotation(); });
    // An inactive or empty line set clears the box; otherwise the summary of the line left behind
    // would stay on show.
    connect(detail(), &DataSet::currentChanged, this, [this] {
        DBEditEh3->setPlainText(detail()->isActive() && !detail()->isEmpty() ? str(*detail(), "Fstr2") : QString());
    });
    // Both signals are needed: a quotation can open or close by a change of state on the same
    // record, or by a move to another record in the same state.
    connect(master(), &DataSet::stateChanged, this, [this] { updateLowerPanel(); });
    connect(master(), &DataSet::currentChanged, this, [this] { updateLowerPanel(); });
    docform::FillWhenPageShown(HidePageC, 1, YskEdt, [this] { FillReceivables(); });
}

void TMarket_Quotation_DocuFrm::onFormShow()
{
    sListGrd->hide();
    YskEdt->clear();
    DqysEdt->clear();
    Image2->setVisible(IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm")));
    FktjEdt->setTag(OptionOn(QStringLiteral("YbszCbm34")) ? 0 : 1);
    ApplyBillState(stateText());
    docform::InsertIfAsked(this, master());
    // Comes after InsertIfAsked because that may start a new quotation. The notice and the lower
    // panel both depend on the record and state as they are then.
    UpdateExpiryLabel();
    updateLowerPanel();
}

// The common test for whether the lines may be changed; grid typing, the alternative boxes and the
// lower panel all rely on it. A quotation still being inserted counts as open without asking
// isOpenBill, and a missing or inactive master gives false.
bool TMarket_Quotation_DocuFrm::lineAreaOpen() const
{
    return master() && master()->isActive() && (master()->state() == DataSet::State::Insert || isOpenBill());
}

void TMarket_Quotation_DocuFrm::updateLowerPanel()
{
    const bool open = lineAreaOpen();
    MultiQtyGrp->setEnabled(open);
    ContentGrp->setEnabled(open);
}

void TMarket_Quotation_DocuFrm::PrintActUpdate()
{
    // The edit state alone does not rule printing out, because CopyToNewQuotation and OpenContent
    // put the quotation into edit by themselves. With changes pending, the action stays disabled
    // until they are saved or dropped.
    PrintAct->setEnabled(master() && master()->isActive() && !master()->isEmpty()
                         && (master()->state() == DataSet::State::Browse || isUntouchedEdit()));
}

// ---------------------------------------------------------------- new quotation

void TMarket_Quotation_DocuFrm::onNewBill(DataSet &ds)
{
    for (const char *flag : {"fstrStatus", "fbitManager", "fbitPrint"})
        ds.setValue(QLatin1String(flag), 0);
    // onSaveChecks adds one before storing, so a new quotation is first saved as version 1.
    ds.setValue(QStringLiteral("fintVersion"), 0);
    // Without this option the validity is left as it stands, which differs from writing an empty
    // value over it.
    if (OptionList.contains(QStringLiteral("XsCbm8")))
        ds.setValue(QStringLiteral("Fstr1"), Option(QStringLiteral("XsCbm8")));
    // Process rows left behind under this number go, unless a stored quotation holds it.
    sales::DropLeftProcessRows(CON(), str(ds, "BGJ"));
    DataSet &d = *detail();
    // A new quotation starts with five blank lines. Each is posted before the next is appended,
    // and the cursor then returns to the first so that typing begins at the top.
    for (int i = 0; i < 5; ++i) {
        d.append();
        d.post();
    }
    d.first();
    Label15->hide();
}

// ---------------------------------------------------------------- line figures

sales::QuoteLineFigures TMarket_Quotation_DocuFrm::currentLine() const
{
    return docform::ReadFigures(*detail(), sales::QuoteLineFigureFields());
}

// Taking the first four fields relies on the order of QuoteLineFigureFields: the standard amount
// must stay behind them. A field inserted earlier in that list would push one of the typed figures
// out of the write.
void TMarket_Quotation_DocuFrm::writeCurrentLine(const sales::QuoteLineFigures &f)
{
    // The standard amount is the content editor's; the typing leaves it.
    docform::WriteFigures(*detail(), sales::QuoteLineFigureFields().mid(0, 4), f);
}

// Recalculates the current line from a figure being typed. The column decides which figure counts
// as given; the line's figures are read, TakeTypedQuoteFigure works the typed one into them, and
// the result is written back. Typing in a column other than quantity, discount, price or amount
// changes nothing here.
void TMarket_Quotation_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!lineAreaOpen() || detail()->isEmpty())
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    if (!col)
        return;
    // Upper-cased because the field names are spelt in mixed case; the names compared below must
    // therefore be written in capitals.
    const QString field = col->fieldName().toUpper();
    sales::QuoteFigure which;
    if (field == QLatin1String("FDBLPRODUCTQUANTITY"))
        which = sales::QuoteFigure::Quantity;
    else if (field == QLatin1String("FDBL4"))
        which = sales::QuoteFigure::Discount;
    else if (field == QLatin1String("FDBLPRODUCTPRICE"))
        which = sales::QuoteFigure::Price;
    else if (field == QLatin1String("FDBLPRODUCTMONNEY"))
        which = sales::QuoteFigure::Money;
    else
        return;
    // The record already holds what the grid could write; the figures follow the text alone.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, detail()->value(col->fieldName()));
    // Text that is not a number leaves the line's figures as they were, so a half-typed value does
    // not wipe out the amount or price.
    if (!typed.isNumber())
        return;
    sales::QuoteLineFigures f = currentLine();
    sales::TakeTypedQuoteFigure(f, which, typed.value);
    writeCurrentLine(f);
}

// ---------------------------------------------------------------- alternative quantities

namespace {
// Names the first of the boxes whose text is no figure, as a number cell names its column.
void sayNoFigure(std::initializer_list<widgets::DbEdit *> boxes)
{
    // The first box is the fallback, so a box is named even if the scan finds none at fault. An
    // empty text is passed over as no error: with "12" and "ab" the second box is the one named.
    widgets::DbEdit *at = *boxes.begin();
    for (widgets::DbEdit *b : boxes) {
        const QString t = b->text().trimmed();
        if (!t.isEmpty() && !db::ReadNumber(t, nullptr)) {
            at = b;
            break;
        }
    }
    ShowMsg(widgets::onlyFiguresText(widgets::boxCaption(at)));
}
} // namespace

// Gate of the alternative box handlers. A closed quotation is refused with a message; a stored
// open one is put into edit. Callers test for an empty line set after this call, not before, since
// entering edit reloads the lines.
bool TMarket_Quotation_DocuFrm::requireOpen()
{
    if (!lineAreaOpen()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

// A price typed for alternative n fills in its amount. It works from the texts of the two boxes,
// and when AlternativeAmount gives no result the stored amount is left as it is.
void TMarket_Quotation_DocuFrm::AltPriceKeyUp(int n)
{
    if (!requireOpen() || detail()->isEmpty())
        return;
    try {
        if (const auto amount = sales::AlternativeAmount(QtyEdt[n]->text(), PriceEdt[n]->text())) {
            DataSet &d = *detail();
            if (!d.isEditing())
                d.edit();
            d.setValue(altField("fdblProductMonney", n), *amount);
            // setValue changes the record; the reload makes the box show it. The box being typed
            // in is left alone, so the text under the cursor is not rewritten.
            MoneyEdt[n]->reload();
        }
    } catch (const NumberTextError &) {
        sayNoFigure({QtyEdt[n], PriceEdt[n]});
    }
}

// The reverse of AltPriceKeyUp: here the typed amount is kept and the price follows from it. Each
// handler writes just the other field, so the two do not set each other off; they answer to key
// releases, not to changed values.
void TMarket_Quotation_DocuFrm::AltMoneyKeyUp(int n)
{
    if (!requireOpen() || detail()->isEmpty())
        return;
    try {
        if (const auto price = sales::AlternativePrice(QtyEdt[n]->text(), MoneyEdt[n]->text())) {
            DataSet &d = *detail();
            if (!d.isEditing())
                d.edit();
            d.setValue(altField("fdblProductPrice", n), *price);
            PriceEdt[n]->reload();
        }
    } catch (const NumberTextError &) {
        sayNoFigure({QtyEdt[n], MoneyEdt[n]});
    }
}

// Entering the amount box prices the line's content afresh for that alternative's quantity and
// replaces both amount and price. An amount typed earlier is therefore overwritten when the box is
// entered again, unless RecalcQuotation gives no value.
void TMarket_Quotation_DocuFrm::AltMoneyEnter(int n)
{
    if (!requireOpen() || detail()->isEmpty())
        return;
    double x = 0;
    try {
        // An empty quantity is repriced as 0 and is no error; text that is not a number stops here
        // with a message, before anything is written.
        x = QtyEdt[n]->text().trimmed().isEmpty() ? 0.0 : TextToFloat(QtyEdt[n]->text());
    } catch (const NumberTextError &) {
        sayNoFigure({QtyEdt[n]});
        return;
    }
    const std::optional<double> amount = RecalcQuotation(x);
    if (!amount)
        return; // nothing to reprice, or an error was shown: the box keeps what it had
    DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(altField("fdblProductMonney", n), *amount);
    // Guards the division: with quantity 0 the amount is still written but the price stays. With
    // quantity 2000 and amount 500 the price is 500 / 2000 = 0.25, passed through RoundPrice.
    if (x != 0)
        d.setValue(altField("fdblProductPrice", n), RoundPrice(*amount / x));
    MoneyEdt[n]->reload();
    PriceEdt[n]->reload();
}

// Reprices the current line at quantity x. The caller writes any value it gets, zero included, and
// leaves the boxes alone when it gets none. Zero stands for no line, no customer or a run that
// repriced nothing; no value stands for a line without parts or a failed run.
std::optional<double> TMarket_Quotation_DocuFrm::RecalcQuotation(double x)
{
    const DataSet &m = *master();
    const DataSet &d = *detail();
    if (d.isEmpty())
        return 0.0;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // The line's own quantity is passed in from the open record, as it may have been typed and not
    // yet stored; x, the alternative's quantity, goes to the repricing below.
    const costing::RepricingInput in = sales::LoadQuoteLineForRepricing(
        con, str(m, "BGJ"), d.value(QStringLiteral("fintOrder")).toInt(), str(m, "fstrCustomerID"),
        num(d, QStringLiteral("fdblProductQuantity")));
    if (!in.hasCustomer)
        return 0.0;
    // A line priced by hand has no parts to reprice: the amount the clerk gave stays.
    if (in.parts.isEmpty())
        return std::nullopt;
    const costing::RepricingResult r = costing::RecalcQuotation(in, x, costing::LoadPriceList(con), sales::QuoteCostingOptions());
    // Messages do not stop the run: they are shown first and a total can still follow. An entry in
    // r.error does stop it, and the amount is then left as it was.
    for (const QString &msg : r.messages)
        ShowMsg(msg);
    if (!r.error.isEmpty()) {
        ShowMsg(r.error);
        return std::nullopt;
    }
    return r.repriced ? r.total : 0.0;
}

// ---------------------------------------------------------------- validity

void TMarket_Quotation_DocuFrm::UpdateExpiryLabel()
{
    // The notice can appear in browse state alone. While the quotation is being inserted or edited
    // this stays false, so a call in those states hides the label.
    bool expired = false;
    const DataSet *m = master();
    if (m && m->isActive() && !m->isEmpty() && m->state() == DataSet::State::Browse) {
        const QDateTime checked = m->value(QStringLiteral("fdatCheckDate")).toDateTime();
        const QString no = str(*m, "BGJ");
        // The view is looked for first, and the follow-up question is skipped where it does not
        // exist. In that case no order counts as made, and the dates and validity decide.
        const bool orderMade = RelationExists(*MasterDetailDataSet1->Connection, QStringLiteral("Sale_YWD_View"))
                               && !GetFollowUpWarning(QStringLiteral("BGJ"), no, QStringLiteral("YWD")).isEmpty();
        expired = sales::QuotationExpired(checked, LoginDate, str(*m, "Fstr1"), orderMade);
    }
    Label15->setVisible(expired);
}

// ---------------------------------------------------------------- picks

void TMarket_Quotation_DocuFrm::onSaveChecks(DataSet &ds)
{
    // The checks stop at the first one that fails, so one message is shown at a time. Abort leaves
    // by exception: nothing after it runs, and the totals and version below stay untouched.
    if (str(ds, "fstrCustomerID").isEmpty() || str(ds, "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CNameEdt->setFocus();
        db::abort();
    }
    if (str(ds, "fstrywyName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("销售员")));
        db::abort();
    }
    if (str(ds, "fstrFkModeid").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("付款条件")));
        db::abort();
    }
    // The totals are read from the grid's footers, so these are marked for recalculation first;
    // otherwise sums from before the last change could be stored in the header.
    DBGridEh1->invalidateFooters();
    const sales::QuoteTotals t = sales::QuoteSaveTotals(DBGridEh1->footerSum(QStringLiteral("fdblProductMonney")),
                                                        DBGridEh1->footerSum(QStringLiteral("Fdbl2")),
                                                        num(ds, QStringLiteral("fdblRMBHL")));
    ds.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    ds.setValue(QStringLiteral("fdbl6"), t.fdbl6);
    ds.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
    // The version as loaded is kept before it is raised, because the check in the transaction
    // compares against the old one. Loaded as 3, the header is written with 4 while the stored row
    // is still expected to hold 3.
    m_loadedVersion = ds.value(QStringLiteral("fintVersion")).toInt();
    ds.setValue(QStringLiteral("fintVersion"), m_loadedVersion + 1);
}

// Inside the save's transaction, after the lines and before the header row: the stored
// quotation must still be open and as loaded.
void TMarket_Quotation_DocuFrm::checkStoredQuotationInSave()
{
    DataSet &m = *master();
    // A quotation being inserted has no stored row to compare with, so the check applies to an
    // edit alone.
    if (m.state() == DataSet::State::Edit)
        sales::CheckStoredBillInSave(*MasterDetailDataSet1->Connection, QStringLiteral("BGJMaster"), QStringLiteral("BGJ"),
                                     QStringLiteral("fstr4"), str(m, "BGJ"), m_loadedVersion);
}

// ---------------------------------------------------------------- delete and copy

void TMarket_Quotation_DocuFrm::DeleteQuotation()
{
    // Parts and process rows are not mentioned here because the before-delete hook set in
    // onFormCreate removes them along with the quotation.
    if (!master()->isActive() || master()->isEmpty())
        return;
    // An order naming the quotation (a line or a process row) is refused by the document base's rules.
    DelBillActExecute();
}

void TMarket_Quotation_DocuFrm::CopyToNewQuotation()
{
    DataSet &m = *master();
    // Refused while editing: CopyBill is given the number and not the record, so changes not yet
    // saved would be missing from the copy.
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    const BillCopyResult r = CopyBill(*MasterDetailDataSet1->Connection, str(m, "BGJ"), LoginUserName,
                                      QStringLiteral("BGJMaster"), QStringLiteral("BGJ"), QStringLiteral("BGJDetail"));
    if (r.returnValue != 0) {
        ShowMsg(QStringLiteral("====操作失败，请检查输入是否正确========"));
        return;
    }
    ShowMsg(r.message);
    // The new number is taken from the brackets in the result message, so that text is more than
    // display: it must keep the number in brackets for the copy to be opened.
    OpenBill(GetBracketText(r.message).trimmed());
    if (!m.isEmpty())
        m.edit();
    // The copy was just put into edit, so this hides the notice that may have been showing for the
    // quotation copied from.
    UpdateExpiryLabel();
}

// ---------------------------------------------------------------- content editor

void TMarket_Quotation_DocuFrm::OpenContent()
{
    if (!master() || !master()->isActive() || detail()->isEmpty())
        return;
    DataSet &m = *master();
    // A quotation still being inserted is stored first (its checks, no question, no audit), so
    // the content is kept under its number.
    if (m.state() == DataSet::State::Insert) {
        // Storing can fail in three ways: post returns false, the record remains in edit, or a
        // check aborts by exception. Each one ends here without opening the editor.
        try {
            if (!m.post() || m.isEditing())
                return;
        } catch (const db::Abort &) {
            return;
        }
        m.edit();
        detail()->first();
    }
    // Asked after the storing above, so it describes the stored quotation. A closed one still gets
    // as far as the editor, which is told so through QuoteOpen, but is not put into edit.
    const bool open = isOpenBill();
    if (open && m.state() == DataSet::State::Browse) {
        // The edit state reloads the lines: the line the button was pressed on is found again.
        const QVariant order = detail()->value(QStringLiteral("fintOrder"));
        m.edit();
        detail()->locate(QStringLiteral("fintOrder"), order);
    }
    DataSet &d = *detail();
    const double quantity = d.value(QStringLiteral("fdblProductQuantity")).toDouble();
    // The line's figures are worked out from the content totals and this quantity, so a line
    // without one is turned back before the editor opens.
    if (quantity == 0) {
        ShowMsg(GetRequiredMsg(QStringLiteral("数量")));
        return;
    }
    // One editor for the life of the program.
    static QPointer<TMarket_QuotationContent_DocuFrm> editor;
    // The editor has no parent and so outlives this window. QPointer turns null if it is destroyed
    // elsewhere, and a new one is then created.
    if (!editor)
        editor = new TMarket_QuotationContent_DocuFrm();
    // The editor is shared by all lines and quotations, so everything it needs to know about the
    // line is set on each opening. An input left out would keep the value of the line edited
    // before.
    editor->QuoteBillNo = str(m, "BGJ");
    editor->QuoteLineNo = QString::number(d.value(QStringLiteral("fintOrder")).toInt());
    editor->QuoteCustomerId = str(m, "fstrCustomerID");
    editor->LineQuantity = quantity;
    editor->LineStyleName = str(d, "Fstr3");
    editor->LineProductStyle = str(d, "fstrProductStyle");
    editor->LineUnit = str(d, "fstrProductUnit");
    editor->LineCategoryName = sales::PrintedItemCategoryName(CON(), str(d, "fstrProductID"));
    editor->QuoteOpen = open;
    editor->ProductEdt->setText(QString::number(quantity));
    // The pointer is tested again after the dialog because the editor may have been destroyed
    // while it was shown; its Summary is read next.
    if (ShowFormModal(editor) != QDialog::Accepted || !editor)
        return;
    // Uses the quantity read before the editor opened, the same one it was given, so the price and
    // the amounts rest on one figure.
    const sales::ContentLineResult r = sales::ContentLineFigures(editor->Summary, quantity);
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("Fstr2"), editor->Summary.text);
    d.setValue(QStringLiteral("fdblProductMonney"), r.money);
    d.setValue(QStringLiteral("Fdbl2"), r.compare);
    d.setValue(QStringLiteral("Fdbl3"), r.standard);
    // A discount given earlier applied to the amount just replaced, so it goes back to 0 together
    // with it.
    d.setValue(QStringLiteral("Fdbl4"), 0.0);
    d.setValue(QStringLiteral("fdblProductPrice"), r.price);
    d.post();
    // The current line has not changed, so the currentChanged handler cannot be relied on to
    // refresh this unbound box.
    DBEditEh3->setPlainText(editor->Summary.text);
}
