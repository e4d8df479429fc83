/*
 * Builds and runs the entry form of a print shop's work ticket: a header record, a grid of printed
 * lines and a separate cached query of post-press rows, all tied by the ticket number. The
 * constructor makes the controls first, then onFormCreate binds them to the data sets and hangs
 * the rules on data set events. User actions run inside guarded and first ask whether the ticket
 * is open; a change to a line or a post-press row also puts the header into editing. Hooks on the
 * master-detail data set settle the number and store the post-press rows and line totals as part
 * of the save.
 */
#include "simple/Manu_Printing_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/UiErrors.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/SelectOption.h"
#include "simple/SimpleTicket_Rules.h"
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

using db::DataSet;

namespace simple {

namespace {
// Shown wherever a closed ticket refuses a change: by requireOpen for commands and typing, and by
// the BeforeEdit handler of the post-press rows.
const QString kClosedText = QStringLiteral("不能修改，请先消审单据");

// One entry describes one grid column, and buildLineColumns adds them in array order. A column
// with typing false is still not read-only: its value comes from a picker or a pick list instead
// of the keyboard.
struct LineColumn
{
    const char *field, *title;
    int width;
    bool readOnly;
    // Comma-separated choices, offered in the order written; left empty, the column gets no pick
    // list.
    const char *picks = "";
    bool typing = true;
};
// The line grid, in order: column 1 is the printed item, 3 the part (the messages select them).
const LineColumn kLineColumns[] = {
    {"fintOrder", "*", 28, true},
    {"fstrProductName", "印件名称", 110, false, "", false},
    {"fstrProductStyle", "印件规格", 70, false},
    {"fstrBj", "部件", 60, false},
    {"fdblProductQuantity", "生产数", 56, false},
    {"fdbl3", "送货数", 50, true},
    {"FstrGx", "菲林/CTP", 64, false},
    {"FstrMatName", "材料名称", 100, false, "", false},
    {"FstrMatWidth", "材料规格|宽", 40, false},
    {"FstrMatLength", "材料规格|长", 40, false},
    {"FstrMacStyle", "上机尺寸", 64, false},
    {"fdblMaterialsKQty", "开数", 40, false, "4,3,2,1"},
    {"fdblMaterialsTSty", "贴数", 40, false},
    {"fdblSumMachineQty", "印张数", 56, false},
    {"fdblMaterialsSFty", "总放张", 50, false},
    {"fdblMatQty", "材料用量", 60, true},
    {"fstrMatUnit", "材料单位", 50, false, "吨,张", false},
    {"fdblPositiveColor", "正面色序", 50, false, "4,3,2,1"},
    {"fdblPositiveSpecialColor", "专色", 40, false, "1,2,3,4"},
    {"fdblOppositeColor", "反面色序", 50, false, "4,3,2,1"},
    {"fdblOppositeSpecialColor", "专色", 40, false, "1,2,3,4"},
    {"FstrPGx", "印刷工序", 64, false, "", false},
    {"FstrThing", "用料情况", 60, false, "本厂纸,来料", false},
    {"fdblflty", "菲林(元)", 56, false},
    {"fdblzzty", "纸张(元)", 56, false},
    {"fdblygty", "印工(元)", 56, false},
    {"fdblgyty", "过油(元)", 56, false},
};

// The three inputs of the material quantity. LineTyped writes a typed figure at once and
// recomputes only for these, and recomputeSheets reads the same three, so a new input has to be
// added in both places.
const char *const kSheetColumns[] = {"fdblSumMachineQty", "fdblMaterialsSFty", "fdblMaterialsKQty"};

// The picker button of a column filled by its picker: F2 presses it too.
widgets::EditButton ellipsis()
{
    // The shortcut belongs to the button, so each column given this button answers F2 in the same
    // way as a click.
    widgets::EditButton b;
    b.style = widgets::EditButtonStyle::Ellipsis;
    b.shortcut = QKeySequence(Qt::Key_F2);
    return b;
}

widgets::EditButton dropArrow()
{
    // A default button without the F2 shortcut. The columns that use it open a ShowList drop-down,
    // while the ellipsis columns open pickers.
    return widgets::EditButton{};
}
} // namespace

// Runs a command and hands a failure to the application's handler.
template<class F>
void guarded(F &&f)
{
    // Exceptions must not escape into Qt's event loop, so slots wrap their work in this. db::Abort
    // is swallowed silently because it means a deliberate stop, as in the post-press BeforeEdit
    // handler, which shows its message before aborting. Everything else, including types not
    // derived from std::exception, goes to the application's handler.
    try {
        f();
    } catch (const db::Abort &) {
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// The order matters. The table and field settings and the build steps come before FormCreate,
// because onFormCreate binds and connects the controls made here. buildMenus also has to drop the
// inherited command connections before it adds its own.
TManu_Printing_DocuFrm::TManu_Printing_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Printing_DocuFrm"));
    setWindowTitle(QStringLiteral("印刷工单"));
    // The full edition's ticket has the same name and a page of its own.
    setProperty("helpTopic", QStringLiteral("Manu_Printing_SimpleDocuFrm.htm"));
    resize(1000, 680);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("GZD");
    md->MasterTableName = QStringLiteral("WorkBillMaster");
    md->TableStructor = simpleticket::LineTable();
    md->DTTableName = QStringLiteral("WorkbillProduct");
    StateField = QStringLiteral("fstrStatus");
    NameField = QStringLiteral("fstrcustomerName");
    LinesCaption = QStringLiteral("表格内容");
    // Post-press rows are added under the number drawn at insert; the save keeps it.
    KeepInsertNumber = true;
    // The save checks customer and printed items itself.
    LinesRequired = false;
    // The grid columns come first and the post-press area after the header, since both insert
    // themselves into the form's outer layout and the latter is placed relative to HidePageC.
    buildLineColumns();
    buildHeader();
    buildPostPress();
    buildMenus();
    // 新增 has made the new ticket (the base's handler runs first): keep it as filled in.
    connect(addBtn, &QToolButton::clicked, this, [this] { keepFilledIn(); });
    // Called from this constructor and not from the base's, so virtual calls made inside it
    // already reach this class's overrides.
    FormCreate();
}

TManu_Printing_DocuFrm::~TManu_Printing_DocuFrm() = default;

void TManu_Printing_DocuFrm::buildLineColumns()
{
    for (const LineColumn &c : kLineColumns) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setReadOnly(c.readOnly);
        // The user's column layout starts from the design: 1 shown and typed in, 2 shown only.
        col->setTag(c.readOnly ? 2 : 1);
        // Tests the first character, so an empty string skips the list. For example "4,3,2,1"
        // becomes four choices with 4 at the top, and "吨,张" becomes two.
        if (*c.picks)
            col->setPickList(QString::fromUtf8(c.picks).split(u','));
        col->setCanInput(c.typing);
    }
    // These two are filled from pickers; the clicks are told apart by field name in onFormCreate,
    // which leads to PickPrintedItem and PickMaterial.
    DBGridEh1->columnByField(QStringLiteral("fstrProductName"))->addEditButton(ellipsis());
    DBGridEh1->columnByField(QStringLiteral("FstrMatName"))->addEditButton(ellipsis());
    for (const char *f : {"fstrBj", "FstrGx", "FstrPGx"})
        DBGridEh1->columnByField(QLatin1String(f))->addEditButton(dropArrow());
    // The material size: a purchase size fills width and length together (its name stays out).
    widgets::WexSelectOption sizes;
    sizes.wexType = widgets::WexType::ytSql;
    sizes.sqlytText = QStringList{simpleticket::PurchaseSizesStatement()};
    // The entries go by position with the statement's result columns: the second is written to the
    // width and the third to the length. Changing the column order of the statement means changing
    // this list too.
    sizes.writeFields = QStringList{QString(), QStringLiteral("FstrMatWidth"), QStringLiteral("FstrMatLength")};
    sizes.visCount = 1;
    sizes.width = 100;
    // Both size columns share the same option, so a size chosen from either one fills the pair and
    // width and length cannot come from different choices.
    for (const char *f : {"FstrMatWidth", "FstrMatLength"})
        DBGridEh1->columnByField(QLatin1String(f))->setSelectOption(sizes);
    for (const char *f : {"fdblflty", "fdblzzty", "fdblygty", "fdblgyty"})
        DBGridEh1->columnByField(QLatin1String(f))->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->setFooterVisible(true);
}

void TManu_Printing_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // Each entry gives caption, object name, bound field, grid place and the rule for when it may
    // be edited. Fields the program fills itself, such as the ticket number and the maker, are
    // ReadOnly with Tag::Never.
    const docform::Header h = docform::BuildHeader(this, {
        // caption    control          field              row col span kind           tag
        {"客户名称",  "CustomerEdt",   "fstrCustomerName", 0, 0, 2, Kind::Picker,  Tag::WhileOpen},
        {"联系方式",  "ContactEdt",    "fstShoujiNumber",  0, 2, 1, Kind::Text,    Tag::WhileOpen},
        {"工单号",    "GzdEdt",        "GZD",              0, 3, 1, Kind::ReadOnly, Tag::Never},
        {"付款方式",  "PayTermsEdt",   "fstr4",            1, 0, 1, Kind::DropDown, Tag::WhileOpen},
        {"送货方式",  "DeliveryEdt",   "fstrPrintUnit",    1, 1, 1, Kind::DropDown, Tag::WhileOpen},
        {"订货日期",  "OrderDateEdt",  "fdatOrderDate",    1, 2, 1, Kind::Date,    Tag::WhileOpen},
        {"制单日期",  "MakeDateEdt",   "fdatMakeDate",     1, 3, 1, Kind::ReadOnly, Tag::Never},
        {"交货日期",  "JhDateEdt",     "fdatJhdate",       2, 0, 1, Kind::Date,    Tag::WhileOpen},
        {"手工单号",  "ManualIdEdt",   "fstrManualID",     2, 1, 1, Kind::Text,    Tag::WhileOpen},
        {"制单人",    "MakePersonEdt", "fstrMakePerson",   2, 3, 1, Kind::ReadOnly, Tag::Never},
    }, "HeadPnl");
    // The controls are fetched by the object names in the table above, so a name changed there has
    // to be changed here as well.
    CustomerEdt = h.edit("CustomerEdt");
    ContactEdt = h.edit("ContactEdt");
    GzdEdt = h.edit("GzdEdt");
    PayTermsEdt = h.edit("PayTermsEdt");
    DeliveryEdt = h.edit("DeliveryEdt");
    OrderDateEdt = h.date("OrderDateEdt");
    MakeDateEdt = h.edit("MakeDateEdt");
    JhDateEdt = h.date("JhDateEdt");
    ManualIdEdt = h.edit("ManualIdEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    GdRb = new QRadioButton(QStringLiteral("工单"), h.panel);
    DyRb = new QRadioButton(QStringLiteral("打样"), h.panel);
    BdRb = new QRadioButton(QStringLiteral("补单"), h.panel);
    GdRb->setObjectName(QStringLiteral("GdRb"));
    DyRb->setObjectName(QStringLiteral("DyRb"));
    BdRb->setObjectName(QStringLiteral("BdRb"));
    auto *kinds = new QHBoxLayout;
    for (QRadioButton *rb : {GdRb, DyRb, BdRb}) {
        kinds->addWidget(rb);
        // Uses clicked and not toggled: clicked comes from the user alone, while showBillKind's
        // setChecked calls would raise toggled and put the header into editing on every scroll.
        connect(rb, &QRadioButton::clicked, this, [this] { guarded([this] { BillKindClicked(); }); });
    }
    // The table above leaves row 2, column 2 unused. The radios take that gap, which is grid
    // column 4 across two cells.
    h.grid->addLayout(kinds, 2, 4, 1, 2);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, h.panel);
    connect(CustomerEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { guarded([this] { PickCustomer(); }); });
    // The number tells ShowList which list is wanted. Payment terms use 1 and delivery 5; the line
    // grid uses 2, 6 and 7, the post-press part 3, and the plate and cutting notes 8 and 9. Keep
    // them distinct, as the chosen value is stored according to this number.
    connect(PayTermsEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { guarded([this] { ShowList(1); }); });
    connect(DeliveryEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { guarded([this] { ShowList(5); }); });

    // Second page: route text and cost, shown only.
    const docform::Header other = docform::BuildHeader(TabSheet2, {
        {"工作流程", "FlowEdt", "fstrFlow", 0, 0, 1, Kind::ReadOnly, Tag::Never},
        {"成本金额", "CostEdt", "fdbl1",    1, 0, 1, Kind::ReadOnly, Tag::Never},
    }, "OtherPnl");
    FlowEdt = other.edit("FlowEdt");
    CostEdt = other.edit("CostEdt");
    auto *otherLay = new QVBoxLayout(TabSheet2);
    otherLay->setContentsMargins(0, 0, 0, 0);
    otherLay->addWidget(other.panel);
    otherLay->addStretch(1);
}

void TManu_Printing_DocuFrm::buildPostPress()
{
    using docform::Kind;
    using docform::Tag;
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("PostPnl"));
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(4, 2, 4, 2);
    auto *side = new QVBoxLayout;
    auto *yin = new QLabel(QStringLiteral("印\n\n后"), box);
    side->addWidget(yin);
    PostAddBtn = new QToolButton(box);
    PostAddBtn->setObjectName(QStringLiteral("PostAddBtn"));
    PostAddBtn->setText(QStringLiteral("+"));
    PostAddBtn->setToolTip(QStringLiteral("增加印后工序"));
    PostDelBtn = new QToolButton(box);
    PostDelBtn->setObjectName(QStringLiteral("PostDelBtn"));
    PostDelBtn->setText(QStringLiteral("-"));
    PostDelBtn->setToolTip(QStringLiteral("删除印后工序"));
    side->addWidget(PostAddBtn);
    side->addWidget(PostDelBtn);
    side->addStretch(1);
    lay->addLayout(side);

    PostQry = new db::Query(this);
    PostQry->setObjectName(QStringLiteral("PostQry"));
    // Changes to these rows stay in memory until the save writes them through writePostRows. Until
    // then ReloadPostRows would discard them, so it must not run while the user is still editing.
    PostQry->setCachedUpdates(true);
    PostGrd = new widgets::DataGrid(box);
    PostGrd->setObjectName(QStringLiteral("PostGrd"));
    struct Col
    {
        const char *field, *title;
        int width;
    };
    for (const Col &c : {Col{"fbitFw", "发外", 36}, Col{"fstr3", "部件", 80}, Col{"fstrGx", "工序", 110},
                         Col{"fstrGxMemo1", "工序要求", 220}, Col{"fstrGxmemo2", "备注", 140},
                         Col{"fdblCostMoney", "金额", 64}, Col{"fdblMoney", "其它", 64}})
        PostGrd->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // The flag is shown as a check box but cannot be ticked in the grid; a new row starts with it
    // at 0.
    PostGrd->columnByField(QStringLiteral("fbitFw"))->setCheckBoxes(true);
    PostGrd->columnByField(QStringLiteral("fbitFw"))->setReadOnly(true);
    PostGrd->columnByField(QStringLiteral("fstr3"))->addEditButton(dropArrow());
    PostGrd->columnByField(QStringLiteral("fstrGx"))->addEditButton(ellipsis());
    PostGrd->columnByField(QStringLiteral("fstrGxMemo1"))->addEditButton(ellipsis());
    // Rows are added by the add button only (each takes its time of day as its order).
    PostGrd->setAllowAppend(false);
    PostGrd->setAllowInsert(false);
    PostGrd->setDataSet(PostQry);
    PostGrd->setTabToEditableCells(true);
    lay->addWidget(PostGrd, 1);

    // The band of notes and cost totals, then the remark.
    const docform::Header band = docform::BuildHeader(box, {
        {"晒版注意",   "PlateNoteEdt",  "fstr5",       0, 0, 1, Kind::List,     Tag::WhileOpen},
        {"切张注意",   "CutNoteEdt",    "fstr6",       1, 0, 1, Kind::List,     Tag::WhileOpen},
        {"特殊墨用量", "SpecialInkEdt", "fstrSpecial", 2, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"菲林(元)",   "FilmEdt",       "fdblFLty",    3, 0, 1, Kind::ReadOnly, Tag::Never},
        {"纸张(元)",   "PaperEdt",      "fdblZZty",    4, 0, 1, Kind::ReadOnly, Tag::Never},
        {"印工(元)",   "PrintEdt",      "fdblYGty",    5, 0, 1, Kind::ReadOnly, Tag::Never},
        {"过油(元)",   "VarnishEdt",    "fdblGYty",    6, 0, 1, Kind::ReadOnly, Tag::Never},
    }, "BandPnl");
    PlateNoteEdt = band.edit("PlateNoteEdt");
    CutNoteEdt = band.edit("CutNoteEdt");
    SpecialInkEdt = band.edit("SpecialInkEdt");
    FilmEdt = band.edit("FilmEdt");
    PaperEdt = band.edit("PaperEdt");
    PrintEdt = band.edit("PrintEdt");
    VarnishEdt = band.edit("VarnishEdt");
    lay->addWidget(band.panel);
    auto *memoBox = new QVBoxLayout;
    memoBox->addWidget(new QLabel(QStringLiteral("备 注"), box));
    MemoEdt = new QPlainTextEdit(box);
    MemoEdt->setObjectName(QStringLiteral("MemoEdt"));
    MemoEdt->setTabChangesFocus(true);
    MemoEdt->setFixedWidth(180);
    memoBox->addWidget(MemoEdt, 1);
    lay->addLayout(memoBox);
    // Places the box directly below the tab pages. Its stretch of 1 lets it share spare height,
    // and without a vertical box as outer layout it is not inserted at all.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(HidePageC) + 1, box, 1);

    // One drop-down grid serves the different ShowList callers. It is a child of the form and not
    // of the post-press box, so it can be shown over any part of the window.
    sListGrd = new widgets::DataGrid(this);
    sListGrd->setObjectName(QStringLiteral("sListGrd"));
    PrepareDropDownGrid(sListGrd);
    sListGrd->hide();
    // Pressing a row applies it, just as Enter does through eventFilter. The filter is installed
    // on the grid itself because the key presses arrive there.
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { guarded([this] { ApplyListRow(); }); });
    sListGrd->installEventFilter(this);
    sListBox = new QListWidget(this);
    sListBox->setObjectName(QStringLiteral("sListBox"));
    sListBox->hide();
    connect(sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        sListBox->hide();
        guarded([this, item] {
            if (!requireOpen())
                return;
            // The header has to be in an editing state before setValue. requireOpen above has
            // already stopped a closed ticket with a message.
            editHeader();
            // List 8 is the plate note, stored in fstr5; otherwise the text goes to fstr6, the
            // cutting note opened as list 9. A further list shown in this box would need its own
            // case here.
            master()->setValue(m_listTag == 8 ? QStringLiteral("fstr5") : QStringLiteral("fstr6"), item->text());
        });
    });

    connect(PostAddBtn, &QToolButton::clicked, this, [this] { guarded([this] { AddPostRow(); }); });
    connect(PostDelBtn, &QToolButton::clicked, this, [this] { guarded([this] { DeletePostRow(); }); });
    connect(PostGrd, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        // Columns are recognised by field name and not by index, so the position of a column in
        // the grid makes no difference.
        const QString f = PostGrd->column(column)->fieldName();
        guarded([this, &f] {
            if (f == QLatin1String("fstr3"))
                ShowList(3);
            else if (f == QLatin1String("fstrGx"))
                PickProcesses();
            else if (f == QLatin1String("fstrGxMemo1"))
                PickRequirement();
        });
    });
    // A closed ticket's rows take no typing.
    connect(PostGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        // Arrows, Tab, Enter and other keys without printable text pass without a message, so the
        // rows of a closed ticket can still be browsed by keyboard.
        if (e->text().isEmpty() || !e->text().at(0).isPrint())
            return;
        if (!requireOpen())
            return;
        // Typing in a row counts as changing the ticket, so the header enters editing with the
        // first character and the form's buttons follow that state.
        editHeader();
    });
    // Covers every edit of an existing row, whether it starts from the keyboard or from code. The
    // message comes before the abort because guarded drops db::Abort without a word; after that
    // the header is put into editing along with the row.
    PostQry->on(DataSet::Event::BeforeEdit, [this](DataSet &) {
        if (!ticketOpen() && master()->state() != DataSet::State::Insert) {
            ShowMsg(kClosedText);
            db::abort();
        }
        editHeader();
    });
    // A part left blank, or holding only spaces, is stored as 成品, so a post-press row is not
    // posted without a part.
    PostQry->on(DataSet::Event::BeforePost, [](DataSet &ds) {
        if (ds.value(QStringLiteral("fstr3")).toString().trimmed().isEmpty())
            ds.setValue(QStringLiteral("fstr3"), QStringLiteral("成品"));
    });
    PostQry->on(DataSet::Event::AfterInsert, [this](DataSet &ds) {
        // Ties the row to the ticket by its present number. For a new ticket this is the number
        // drawn at insert, which the save may still replace; writePostRows is given the final one.
        ds.setValue(QStringLiteral("GZD"), ticketNo());
        // Collects the order numbers in use, skipping nulls such as that of a row not yet
        // numbered. Rows added within the same second share one clock time, so the time alone
        // could not tell them apart.
        QList<int> held;
        const int order = ds.fieldIndex(QStringLiteral("fintOrder"));
        for (int r = 0; r < ds.recordCount(); ++r)
            if (const QVariant v = ds.valueAt(r, order); !v.isNull())
                held << v.toInt();
        // The clock time is read as a plain integer: 14:30:05 gives 143005 and 09:05:07 gives
        // 90507, the leading zero being lost. Later rows of the same day therefore sort after
        // earlier ones.
        ds.setValue(QStringLiteral("fintOrder"),
                    simpleticket::NewPostPressOrder(QTime::currentTime().toString(QStringLiteral("HHmmss")).toInt(), held));
        ds.setValue(QStringLiteral("fdat1"), QDateTime::currentDateTime());
        // The flags are set to 0 explicitly, so a new row carries real values and not nulls.
        for (const char *f : {"fbitFw", "fbitLl", "fbitFwzd", "fbitShow", "fbitPg", "fbitOrder"})
            ds.setValue(QLatin1String(f), 0);
        ds.setValue(QStringLiteral("fdblCostMoney"), 0.0);
        ds.setValue(QStringLiteral("fdblMoney"), 0.0);
    });
}

void TManu_Printing_DocuFrm::buildMenus()
{
    // Copy-to items are named "N_" + the target window, so each follows its add right.
    NewTicketItm = CopyToPop->addAction(QStringLiteral("新工艺单"));
    NewTicketItm->setObjectName(QStringLiteral("N_Manu_Printing_DocuFrm"));
    DeliveryItm = CopyToPop->addAction(QStringLiteral("送货单"));
    DeliveryItm->setObjectName(QStringLiteral("N_Market_DeliverGoods_DocuFrm"));
    RequisitionItm = CopyToPop->addAction(QStringLiteral("领料单"));
    RequisitionItm->setObjectName(QStringLiteral("N_Stora_RecMater_DocuFrm"));
    ReceiptItm = CopyToPop->addAction(QStringLiteral("成品入库"));
    ReceiptItm->setObjectName(QStringLiteral("N_Stora_ProductInStorage_DocuFrm"));
    connect(NewTicketItm, &QAction::triggered, this, [this] { guarded([this] { CopyToNewTicket(); }); });
    connect(DeliveryItm, &QAction::triggered, this, [this] { guarded([this] { PushToDelivery(); }); });
    connect(RequisitionItm, &QAction::triggered, this, [this] { guarded([this] { PushToRequisition(); }); });
    connect(ReceiptItm, &QAction::triggered, this, [this] { guarded([this] { PushToReceipt(); }); });

    // The ticket's own save, finish, delete and print replace the inherited ones.
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(CheckAct, &QAction::triggered, this, nullptr);
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    disconnect(PrintAct, &QAction::triggered, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { SaveCommand(); }); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { guarded([this] { SaveCommand(); }); });
    connect(CheckAct, &QAction::triggered, this, [this] { guarded([this] { FinishCommand(); }); });
    connect(DelBillAct, &QAction::triggered, this, [this] { guarded([this] { DeleteTicket(); }); });
    connect(PrintAct, &QAction::triggered, this, [this] { guarded([this] { PrintTicket(); }); });
    CheckAct->setText(QStringLiteral("单据完工"));
    // The check button is optional, so it is tested before use here and in updateCommands.
    if (CheckBtn) {
        disconnect(CheckBtn, &QToolButton::clicked, this, nullptr);
        connect(CheckBtn, &QToolButton::clicked, this, [this] { guarded([this] { FinishCommand(); }); });
    }
}

void TManu_Printing_DocuFrm::PrintActUpdate()
{
    // At once, so the command buttons never show the base's 审核 for the ticket's 单据完工, and
    // again once the base has finished its own update.
    updateCommands();
    // The queued call runs once control is back in the event loop, after the current handler chain
    // is done. With this form as context, Qt drops the call if the form is destroyed first.
    QMetaObject::invokeMethod(this, [this] { updateCommands(); }, Qt::QueuedConnection);
}

// Binds the controls to the header and installs the handlers that keep header, lines, post-press
// rows and memo in step. It relies on the controls from the build steps and on the data sets named
// in the constructor.
void TManu_Printing_DocuFrm::onFormCreate()
{
    DataSet *m = master();
    for (widgets::DbEditBase *e : std::initializer_list<widgets::DbEditBase *>{
             CustomerEdt, ContactEdt, GzdEdt, PayTermsEdt, DeliveryEdt, OrderDateEdt, MakeDateEdt, JhDateEdt, ManualIdEdt,
             MakePersonEdt, FlowEdt, CostEdt, PlateNoteEdt, CutNoteEdt, SpecialInkEdt, FilmEdt, PaperEdt, PrintEdt, VarnishEdt})
        e->setDataSet(m);
    // The two notes are chosen from their lists only.
    PlateNoteEdt->setCanInput(false);
    CutNoteEdt->setCanInput(false);
    connect(PlateNoteEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { guarded([this] { ShowList(8); }); });
    connect(CutNoteEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { guarded([this] { ShowList(9); }); });
    // The memo is a plain text box with no data binding, so this handler and showMemo copy between
    // it and fstr1 by hand. The "loading" property stops text put in by showMemo from being taken
    // for typing.
    connect(MemoEdt, &QPlainTextEdit::textChanged, this, [this] {
        DataSet *md = master();
        if (!md->isActive() || MemoEdt->property("loading").toBool())
            return;
        // Text equal to the stored value is no change, so the header is not put into editing for
        // nothing.
        if (md->value(QStringLiteral("fstr1")).toString() == MemoEdt->toPlainText())
            return;
        guarded([this, md] {
            editHeader();
            // editHeader does nothing when there is no header row, so the state is checked again
            // before the value is written.
            if (md->isEditing())
                md->setValue(QStringLiteral("fstr1"), MemoEdt->toPlainText());
        });
    });
    auto showMemo = [this] {
        MemoEdt->setProperty("loading", true);
        const DataSet *md = master();
        // A new ticket under insertion may still count as empty, so the Insert state is accepted
        // too. With no header at all the memo is cleared and does not keep the previous ticket's
        // text.
        const QString t = md->isActive() && (!md->isEmpty() || md->state() == DataSet::State::Insert)
                              ? md->value(QStringLiteral("fstr1")).toString()
                              : QString();
        // setPlainText resets the cursor and the undo history, so it is skipped when the text
        // already matches, as it does while the user is typing.
        if (MemoEdt->toPlainText() != t)
            MemoEdt->setPlainText(t);
        MemoEdt->setProperty("loading", false);
    };
    connect(m, &DataSet::currentChanged, this, showMemo);
    connect(m, &DataSet::rowsReset, this, showMemo);
    // After every move of the header: the bill kind, the post-press rows, editability.
    m->on(DataSet::Event::AfterScroll, [this](DataSet &) {
        showBillKind();
        // Reloading discards cached row changes, so it is limited to plain browsing. While the
        // form is hidden the query is not run either; onFormShow loads the rows for the ticket
        // then current.
        if (isVisible() && master()->state() == DataSet::State::Browse)
            guarded([this] { ReloadPostRows(); });
        applyEditability();
    });
    // New lines: their defaults; every post takes the header's customer and delivery date.
    detail()->on(DataSet::Event::AfterInsert, [](DataSet &d) {
        for (const char *f : {"fbitfw", "fbitshow"})
            d.setValue(QLatin1String(f), 0);
        for (const char *f : {"fdbl6", "fdbl3", "fdbl7", "fdblMatQty", "fdblMaterialsSFty", "fdblSumMachineQty", "fdblflty",
                              "fdblzzty", "fdblygty", "fdblgyty"})
            d.setValue(QLatin1String(f), 0.0);
        d.setValue(QStringLiteral("fstr6"), QStringLiteral("X0"));
        d.setValue(QStringLiteral("FstrThing"), QStringLiteral("本厂纸"));
        d.setValue(QStringLiteral("fstrMatUnit"), QStringLiteral("张"));
        d.setValue(QStringLiteral("fdblMaterialsTSty"), 1.0);
        d.setValue(QStringLiteral("fdblMaterialsKQty"), 1.0);
    });
    detail()->on(DataSet::Event::BeforePost, [this](DataSet &d) {
        // The values are copied at the moment of posting, so a line picks up a later change of
        // customer or delivery date the next time it is posted.
        for (const char *f : {"fstrCustomerID", "fstrCustomerName", "fdatJhdate"})
            d.setValue(QLatin1String(f), master()->value(QLatin1String(f)));
    });
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this,
            [this](int column, const QString &text) { guarded([&] { LineTyped(column, text); }); });
    // Choosing a cut count from the pick list must refresh the material quantity just as typing
    // one does.
    connect(DBGridEh1, &widgets::DataGrid::dropDownAccepted, this, [this](int column, int) {
        if (DBGridEh1->column(column)->fieldName() == QLatin1String("fdblMaterialsKQty"))
            guarded([this] { recomputeSheets(); });
    });
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        const QString f = DBGridEh1->column(column)->fieldName();
        guarded([this, &f] {
            if (f == QLatin1String("fstrProductName"))
                PickPrintedItem();
            else if (f == QLatin1String("FstrMatName"))
                PickMaterial();
            else if (f == QLatin1String("fstrBj"))
                ShowList(2);
            else if (f == QLatin1String("FstrGx"))
                ShowList(6);
            else if (f == QLatin1String("FstrPGx"))
                ShowList(7);
        });
    });
    // The printed item and the material come from their pickers: a character typed into either
    // cell opens the picker instead of vanishing; the item picker searches by it, so the keys
    // that follow go on into its search box.
    DBGridEh1->setKeyFilter([this](int column, QKeyEvent *e) {
        const widgets::GridColumn *c = DBGridEh1->column(column);
        const QString t = e->text();
        // Returning false leaves the key to the grid. Ctrl and Alt combinations are let through so
        // that shortcuts such as copy still work in these two columns.
        if (!c || t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            || (c->fieldName() != QLatin1String("fstrProductName") && c->fieldName() != QLatin1String("FstrMatName")))
            return false;
        if (c->fieldName() == QLatin1String("fstrProductName")) {
            DBGridEh1->noteTypingAnswered();
            // The typed character goes along as the start of the search. The material column
            // instead presses its own button, which leads to PickMaterial through the ordinary
            // click handler and passes no text.
            guarded([this, &t] { PickPrintedItem(t); });
        } else
            DBGridEh1->clickEditButton(column, 0);
        // True marks the key as handled, so the character does not also reach the cell.
        return true;
    });
    // Pressing elsewhere hides the drop-down grid.
    for (QWidget *w : std::initializer_list<QWidget *>{this, DBGridEh1, PostGrd, MemoEdt, BottomShp})
        if (w)
            w->installEventFilter(this);
    // A new ticket keeps the number drawn at insert unless a stored ticket took it meanwhile;
    // then the save draws the next, and the lines and post-press rows go under that one.
    MasterDetailDataSet1->setInSaveNumbering([this](DataSet &ds) {
        const QString no = simpleticket::NumberForSave(*MasterDetailDataSet1->Connection, ds.value(KeyField()).toString().trimmed());
        ds.setValue(KeyField(), no);
    });
    // Inside the save's transaction: the post-press batch, then each line's total read there.
    MasterDetailDataSet1->setAfterMasterWrittenHook([this] {
        // Read back from the header here and not remembered from earlier, because the numbering
        // hook may have replaced it during this save. Rows and totals then go under the number
        // really stored.
        const QString no = master()->value(KeyField()).toString().trimmed();
        writePostRows(no);
        simpleticket::StoreLineTotals(*MasterDetailDataSet1->Connection, no);
    });
    MasterDetailDataSet1->setInDeleteHook([this](const QString &no) { simpleticket::ClearTicketRows(*MasterDetailDataSet1->Connection, no); });
}

// Gives the trimmed number of the current header, or an empty string when there is none. A header
// under insertion counts even if the data set still reports itself empty, so new post-press rows
// get their number.
QString TManu_Printing_DocuFrm::ticketNo() const
{
    const DataSet *m = master();
    if (!m || !m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return {};
    return m->value(KeyField()).toString().trimmed();
}

// The single test for whether the ticket may change. One being inserted is open, an inactive or
// empty header is not, and for a stored ticket the base's isOpenBill decides.
bool TManu_Printing_DocuFrm::ticketOpen() const
{
    const DataSet *m = master();
    if (!m || !m->isActive())
        return false;
    if (m->state() == DataSet::State::Insert)
        return true;
    return !m->isEmpty() && isOpenBill();
}

// The form of ticketOpen for user actions: it also shows the message, so callers just return on
// false. Code that runs on every scroll uses ticketOpen to stay silent.
bool TManu_Printing_DocuFrm::requireOpen()
{
    if (ticketOpen())
        return true;
    ShowMsg(kClosedText);
    return false;
}

// Can be called repeatedly: it starts an edit only on an active, non-empty header that is not
// being edited already. It does not test whether the ticket is open, so callers do that first, and
// on an empty header it leaves the state as it was.
void TManu_Printing_DocuFrm::editHeader()
{
    DataSet &m = *master();
    if (m.isActive() && !m.isEditing() && !m.isEmpty())
        m.edit();
}

void TManu_Printing_DocuFrm::onFormShow()
{
    // The ticket takes the whole screen from its top-left corner.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    addBtn->setVisible(MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_AddAct")) && !master()->isEditing());
    DelItm->setVisible(MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")));
    // Delivery needs both the option and a registered target window; the two items below depend
    // only on their window being registered, so no menu item leads to a window the program lacks.
    DeliveryItm->setVisible(OptionOn(QStringLiteral("YbszCbm12")) && IsWindowRegistered(QStringLiteral("TMarket_DeliverGoods_DocuFrm")));
    RequisitionItm->setVisible(IsWindowRegistered(QStringLiteral("TStora_RecMater_DocuFrm")));
    ReceiptItm->setVisible(IsWindowRegistered(QStringLiteral("TStora_ProductInStorage_DocuFrm")));
    // The rows are loaded here because AfterScroll skips the reload while the form is hidden.
    guarded([this] { ReloadPostRows(); });
    HidePageC->setCurrentIndex(0);
    showBillKind();
    applyEditability();
    keepFilledIn();
}

void TManu_Printing_DocuFrm::ReloadPostRows()
{
    const QString no = ticketNo();
    // Pending changes are dropped before closing, so rows of the previous ticket cannot carry over
    // to the next. Call this only once they have been saved or are no longer wanted.
    PostQry->cancelUpdates();
    if (PostQry->isActive())
        PostQry->close();
    PostQry->setConnection(MasterDetailDataSet1->Connection);
    PostQry->setSql(simpleticket::PostPressStatement());
    // With no current ticket the number is empty; the query is opened all the same, so the grid
    // keeps an active data set.
    PostQry->setParam(QStringLiteral("gzd"), no);
    PostQry->open();
    // Remembers which ticket the loaded rows belong to, as the header can move on without a
    // reload.
    m_rowsNumber = no;
}

// Sets what may be changed, from the ticket's state, the sales-order lock and the printed flag,
// and then refreshes the commands. It runs after each header move and when the form is shown.
void TManu_Printing_DocuFrm::applyEditability()
{
    const DataSet *m = master();
    if (!m || !m->isActive())
        return;
    bool editable = ticketOpen();
    // With the sales-order lock on, a line taken from a sales order locks the ticket.
    if (editable && OptionOn(QStringLiteral("YbszCbm15")) && detail()->isActive() && !detail()->isEmpty()
        && !detail()->value(QStringLiteral("fstrYWD")).toString().trimmed().isEmpty())
        editable = false;
    // A printed ticket's lines are the super user's to change.
    const bool printed = !m->isEmpty() && m->value(QStringLiteral("fbitPrint")).toInt() != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{PostAddBtn, PostDelBtn, ManualIdEdt, GdRb, DyRb, BdRb})
        w->setEnabled(editable);
    // Being printed locks only the line grid. For an open ticket with fbitPrint 1 and an ordinary
    // user, editable is true and printed is true, so the lines are read-only while the post-press
    // rows and the memo stay editable.
    DBGridEh1->setReadOnly(!editable || (printed && !IsSuperUser));
    PostGrd->setReadOnly(!editable);
    MemoEdt->setReadOnly(!editable);
    // The post-press grid stays disabled until the header has a customer name; on an empty data
    // set outside insertion the name is not read at all.
    const bool hasCustomer = !m->isEmpty() || m->state() == DataSet::State::Insert
                                 ? !m->value(QStringLiteral("fstrCustomerName")).toString().trimmed().isEmpty()
                                 : false;
    PostGrd->setEnabled(hasCustomer);
    updateCommands();
}

// Sets the command buttons from the header's state. Browsing means a stored ticket with no edit in
// progress: delete, print, finish and copy-to need that, while copy-from needs the opposite, a
// ticket being edited.
void TManu_Printing_DocuFrm::updateCommands()
{
    const DataSet *m = master();
    const bool browsing = m->isActive() && !m->isEmpty() && !m->isEditing();
    const bool audited = browsing && m->value(QStringLiteral("fbitIsCheck")).toInt() != 0;
    DelBillAct->setEnabled(browsing && !audited && MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")));
    CopyToBtn->setEnabled(browsing);
    CopyFromBtn->setEnabled(m->isEditing());
    PrintAct->setEnabled(browsing && MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_PrintAct")));
    CheckAct->setText(finishCaption());
    // Which right is asked for depends on whether the ticket is already audited, since the same
    // command serves both states and only its caption changes.
    CheckAct->setEnabled(browsing && MainActionEnabled(audited ? QStringLiteral("Manu_Printing_DocuFrm_CheckAct")
                                                                : QStringLiteral("Manu_Printing_DocuFrm_ManagerCheckAct")));
    if (CheckBtn) {
        CheckBtn->setText(finishCaption());
        CheckBtn->setEnabled(CheckAct->isEnabled());
    }
}

void TManu_Printing_DocuFrm::showBillKind()
{
    const DataSet *m = master();
    if (!m || !m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return;
    const QString kind = m->value(QStringLiteral("fstrbilltype")).toString().trimmed();
    GdRb->setChecked(kind == QStringLiteral("工单"));
    DyRb->setChecked(kind == QStringLiteral("打样"));
    // Any other stored value, a blank one included, shows as 补单, matching the fallback in
    // checkedBillKind. Exactly one of the three conditions is true. Qt ignores unchecking the
    // checked button of an exclusive group, so the old choice is cleared when the new one is
    // checked.
    BdRb->setChecked(kind != QStringLiteral("工单") && kind != QStringLiteral("打样"));
}

QString TManu_Printing_DocuFrm::checkedBillKind() const
{
    if (GdRb->isChecked())
        return QStringLiteral("工单");
    if (DyRb->isChecked())
        return QStringLiteral("打样");
    return QStringLiteral("补单");
}

// The button has already switched when this runs, so on a closed ticket the stored kind is shown
// again to undo the click. On an open one the header only enters editing; the chosen kind is not
// written here but can be read through checkedBillKind.
void TManu_Printing_DocuFrm::BillKindClicked()
{
    if (!requireOpen()) {
        showBillKind();
        return;
    }
    editHeader();
}

// Runs on each change of the cell editor's text, so the material quantity follows the typing
// without waiting for the cell to be left. Empty text and closed tickets are ignored.
void TManu_Printing_DocuFrm::LineTyped(int gridColumn, const QString &text)
{
    DataSet &d = *detail();
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!c || !d.isActive() || text.isEmpty() || !ticketOpen())
        return;
    const simpleticket::TypedFigure typed = simpleticket::ReadTypedFigure(text);
    // The text is put back only when reading it has altered it, so ordinary typing is not
    // disturbed.
    if (typed.text != text)
        DBGridEh1->setEditorText(typed.text);
    const QString field = c->fieldName();
    bool sheetColumn = false;
    for (const char *f : kSheetColumns)
        sheetColumn = sheetColumn || field == QLatin1String(f);
    // Text that gives no figure leaves the stored value and the quantity alone. Columns outside
    // kSheetColumns also stop here, and their values are not written by this method.
    if (!sheetColumn || !typed.value)
        return;
    editHeader();
    if (!d.isEditing())
        d.edit();
    // The figure must be in the record before recomputeSheets, which reads its inputs from the
    // data set and not from the editor.
    d.setValue(field, RoundQty(*typed.value));
    recomputeSheets();
}

// Derives the read-only fdblMatQty from the current line's three sheet figures. It can be called
// after typing or after a pick, since it starts the header and line edits itself where needed.
void TManu_Printing_DocuFrm::recomputeSheets()
{
    DataSet &d = *detail();
    if (!d.isActive() || d.isEmpty())
        return;
    // A null or non-numeric value reads as 0 here, so MaterialSheets has to cope with zeros.
    auto num = [&d](const char *f) { return d.value(QLatin1String(f)).toDouble(); };
    const std::optional<double> sheets = simpleticket::MaterialSheets(num("fdblSumMachineQty"), num("fdblMaterialsSFty"),
                                                                      num("fdblMaterialsKQty"));
    // When no quantity can be worked out, the previous one stays in the line, and neither header
    // nor line is put into editing.
    if (!sheets)
        return;
    editHeader();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblMatQty"), *sheets);
}

bool TManu_Printing_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A press inside the drop-down, on a child widget of it included, leaves it open. A press
    // elsewhere hides it but is still passed on below, so the same click also does its normal
    // work.
    if (event->type() == QEvent::MouseButtonPress && watched != sListGrd && sListGrd->isVisible()
        && !sListGrd->isAncestorOf(qobject_cast<QWidget *>(watched)))
        sListGrd->hide();
    if (watched == sListGrd && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter, on the main keys or the number pad, applies the row and Escape closes the list
        // without applying. Returning true consumes the key, so neither the grid nor the form acts
        // on it as well.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            guarded([this] { ApplyListRow(); });
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            sListGrd->hide();
            return true;
        }
    }
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

} // namespace simple
