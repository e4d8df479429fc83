/*
 * Runs the window for outsourced processing orders, in a simple and a full edition that differ in
 * columns, drop-downs and the source of their lines. Lines are typed or copied from job tickets
 * through picker windows, and column maps carry the picked rows into the order. A typed figure
 * goes through LineTyped, which compares it with a snapshot of the line, applies the line rules,
 * renews the order totals and only then stores the line. Commands that change the order pass
 * openForChange first, which puts the master into edit state. On saving, onSaveChecks works the
 * totals out again from the stored lines.
 */
#include "production/Manu_OutProcess_DocuUnt.h"
#include "core/DocumentWiring.h"
#include "production/Manu_OutProcess_Transfer.h"
#include "core/BillRules.h"
#include "core/PopupHelpers.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "platform/data/Decimal.h"
#include "core/Dialogs.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/ColumnMap.h"
#include "core/HeaderForm.h"
#include "core/FormatSelFrm.h"
#include "core/PickerRows.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Technics.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

using namespace outprocess;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
// ApplyListItem compares the chosen text with "自提", so a change of that wording here needs the
// same change there.
const QString kPickUpModes = QStringLiteral("自提,加工商送货");
// columnLeft posts the line and renews the totals only while the order has this state text.
const QString kOpenState = QStringLiteral("未定");
// These numbers tell which of two lists the shared ListGrd is showing. They are kept in its listNo
// property and read back by ApplyGridRow.
constexpr int kPickUpTag = 1;
constexpr int kPayTermsTag = 2;

// Trimmed, so a field that holds only blanks counts as empty in the checks.
QString str(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}
double num(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}

} // namespace

// ---------------------------------------------------------------- window

TManu_OutProcess_DocuFrm::TManu_OutProcess_DocuFrm(QWidget *parent)
    : TVazozodarir_OperationDocuFrm(parent), m_simple(IsSimpleEdition())
{
    setObjectName(QStringLiteral("Manu_OutProcess_DocuFrm"));
    setWindowTitle(QStringLiteral("发外加工"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("WXD");
    md->MasterTableName = QStringLiteral("Scgl_WaixieMaster");
    if (m_simple)
        md->DTTableName = QStringLiteral("Scgl_WaixieDetail");
    else
        md->TableStructor = LineTable();
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrSupplyName");
    LinesCaption = m_simple ? QStringLiteral("工序名称") : QStringLiteral("印件名称");

    // The tag settles both flags: 0 is hidden but writable, 1 visible and writable, 2 visible and
    // read-only, 3 hidden and read-only. It stays on the column afterwards, and applyStrictColumns
    // changes it together with the read-only flag.
    auto add = [this](const QString &field, const QString &title, int width, int tag) {
        widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
        c->setTag(tag);
        c->setReadOnly(tag == 2 || tag == 3);
        c->setVisible(tag == 1 || tag == 2);
        return c;
    };
    widgets::EditButton ellipsis;
    ellipsis.style = widgets::EditButtonStyle::Ellipsis;
    // F2 is the key of the requirement button. The simple edition's printed-item button is a copy
    // of this one with F1, so the two can stand in the same grid.
    ellipsis.shortcut = QKeySequence(Qt::Key_F2);
    if (!m_simple) {
        add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
        add(QStringLiteral("fstr2"), QStringLiteral("工序名称"), 80, 2);
        add(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140, 1);
        add(QStringLiteral("fstr1"), QStringLiteral("部件"), 70, 0);
        add(QStringLiteral("fstrSrcId"), QStringLiteral("工单号"), 100, 0);
        add(QStringLiteral("fstr5"), QStringLiteral("手工单号"), 80, 0);
        add(QStringLiteral("fstrSrcType"), QStringLiteral("客户名称"), 120, 0);
        add(QStringLiteral("fdblJiaoHuoTime"), QStringLiteral("交货日期"), 80, 0);
        add(QStringLiteral("fstr3"), QStringLiteral("参考数据"), 80, 2);
        // What is given out to be done stands under one upper title, drawn on two levels.
        add(QStringLiteral("fstrProductStyle"), QStringLiteral("实际发外加工|规格"), 70, 1);
        add(QStringLiteral("fdblFaliaoQuantity"), QStringLiteral("实际发外加工|张数"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
        add(QStringLiteral("fdblProductQuantity"), QStringLiteral("实际发外加工|数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
        add(QStringLiteral("fstrProductUnit"), QStringLiteral("实际发外加工|单位"), 40, 1);
        add(QStringLiteral("fdblProductPrice"), QStringLiteral("实际发外加工|单价"), 60, 1)->setFormatMarker(widgets::FormatMarker::Price);
        // columnLeft and TotalKeyUp ask the grid for the footer sum of this field by name, so
        // renaming or removing the column affects the order totals too.
        widgets::GridColumn *money = add(QStringLiteral("fdblProductMoney"), QStringLiteral("实际发外加工|金额"), 80, 1);
        money->setFormatMarker(widgets::FormatMarker::Money);
        money->setFooterKind(widgets::FooterKind::Sum);
        add(QStringLiteral("fstrmemo"), QStringLiteral("实际发外加工|具体要求"), 140, 1)->addEditButton(ellipsis);
        add(QStringLiteral("fstr4"), QStringLiteral("实际发外加工|自带物料清单"), 140, 1);
        add(QStringLiteral("fdbl3"), QStringLiteral("入库数"), 60, 3)->setFormatMarker(widgets::FormatMarker::Quantity);
    } else {
        // The process name is the third column, so a line keeps its place by its process (a
        // process row without requirements would otherwise be dropped as an empty line); the
        // hidden ticket number stands before it.
        add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
        add(QStringLiteral("fstrSrcId"), QStringLiteral("工单号"), 100, 0);
        add(QStringLiteral("fstr2"), QStringLiteral("工序名称"), 90, 1)->addEditButton(ellipsis);
        add(QStringLiteral("fstrmemo"), QStringLiteral("具体要求"), 120, 1);
        widgets::EditButton item = ellipsis;
        item.shortcut = QKeySequence(Qt::Key_F1);
        add(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140, 1)->addEditButton(item);
        add(QStringLiteral("fstr5"), QStringLiteral("手工单号"), 80, 1);
        add(QStringLiteral("fstrSrcType"), QStringLiteral("客户名称"), 120, 1);
        add(QStringLiteral("fstrWaixieType"), QStringLiteral("联系人"), 70, 1);
        add(QStringLiteral("fdblJiaoHuoTime"), QStringLiteral("交货日期"), 80, 1);
        add(QStringLiteral("fstrProductStyle"), QStringLiteral("加工规格"), 70, 1);
        add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
        add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 1);
        add(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 60, 1)->setFormatMarker(widgets::FormatMarker::Price);
        widgets::GridColumn *money = add(QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, 1);
        money->setFormatMarker(widgets::FormatMarker::Money);
        money->setFooterKind(widgets::FooterKind::Sum);
        add(QStringLiteral("fstr4"), QStringLiteral("自带物料清单"), 140, 1);
    }
    FormCreate();

    // A new line starts with "." as its process (full edition).
    auto baseAfterInsert = md->DetailAfterInsert;
    // The handler present after FormCreate is kept and runs first, so the "." is written over
    // whatever it put into fstr2. Assigning a new handler without that call would lose what the
    // earlier one does for a new line.
    md->DetailAfterInsert = [this, baseAfterInsert](db::DataSet &ds) {
        if (baseAfterInsert)
            baseAfterInsert(ds);
        if (!m_simple)
            ds.setValue(QStringLiteral("fstr2"), QStringLiteral("."));
    };

    buildHeader();

    // Drop-down list (full) and grid (simple).
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->hide();
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { ApplyListItem(item->text()); });
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { ApplyGridRow(); });

    // Copy-from.
    N1 = CopyFrmPop->addAction(m_simple ? QStringLiteral("工艺单") : QStringLiteral("未发外列表"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { m_simple ? PullTicketProcesses() : PullPendingProcesses(); });
    if (m_simple) {
        CopyToBtn->hide();
        CopyToBtn->setEnabled(false);
    } else {
        InstallReceiptTransfer(this);
    }

    // Grid: the typed-cell rules, the column-leave totals, the edit buttons and the supplier check.
    // The line rules follow the cell's text as it changes; the line is remembered before each key
    // so that a rule sees the value the key changed.
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        // The message is given here because LineTyped itself returns silently when the order is
        // not open.
        if (!isOpenBill()) {
            ShowMsg(kClosedMsg);
            return;
        }
        LineTyped(column, text);
    });
    // A closed order's grid refuses a typed figure in words: the document base says it.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *) { takeSnapshot(); });
    connect(DBGridEh1, &widgets::DataGrid::currentColumnChanged, this, [this](int) {
        // The column just left is settled first, which may post the line. The snapshot then
        // records the line as it stands afterwards, under the new current column; the other way
        // round it would keep figures from before the posting.
        columnLeft();
        takeSnapshot();
    });
    // Another record makes the remembered row out of date, so the snapshot is taken again.
    connect(detail(), &db::DataSet::currentChanged, this, [this] { takeSnapshot(); });
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        // In the simple edition the process and the requirement columns open the same picker,
        // because RequirementBtnClick fills both from the chosen row. In the full edition only the
        // requirement does.
        const QString field = c->fieldName().toLower();
        if (field == QLatin1String("fstrmemo") || (m_simple && field == QLatin1String("fstr2")))
            RequirementBtnClick();
        else if (m_simple && field == QLatin1String("fstrproductname"))
            PrintedItemBtnClick();
    });
    // Focus can arrive at the grid or at its inner view, so the filter that asks for a supplier
    // watches both.
    DBGridEh1->installEventFilter(this);
    if (DBGridEh1->view())
        DBGridEh1->view()->installEventFilter(this);
    applyStrictColumns();
}

void TManu_OutProcess_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // The simple edition chooses the payment terms from its list (the box takes the focus and
    // the keys that open the list, never typing); the full edition takes them from the supplier.
    const char *payTermsButton = m_simple ? "PayTermsBtn" : nullptr;
    const Kind payTermsKind = m_simple ? Kind::Picker : Kind::Text;
    const Tag payTermsTag = m_simple ? Tag::WhileOpen : Tag::Never;
    // Each entry ties a box to a master field and places it by row, column and span; a trailing
    // name adds a button. The control names are used again below with h.edit and h.button, so a
    // name changed here must be changed there.
    const docform::Header h = docform::BuildHeader(this, {
        // caption          control                       field                      row col span kind          tag
        {"加工单位",       "fstrSupplyIDEdt",            "fstrSupplyID",            0, 0, 1, Kind::Text,   Tag::WhileOpen, "SpeedButton4"},
        {"名称",           "fstrSupplyNameEdt",          "fstrSupplyName",          0, 1, 1, Kind::Text,   Tag::WhileOpen},
        {"编号",           "WXDEdt",                     "WXD",                     0, 2, 1, Kind::Text,   Tag::Never},
        {"联系人",         "fstrSupplyContactNameEdt",   "fstrSupplyContactName",   1, 0, 1, Kind::Text,   Tag::WhileOpen},
        {"电话",           "fstrOfficePhotoNoEdt",       "fstrOfficePhotoNo",       1, 1, 1, Kind::Text,   Tag::WhileOpen},
        {"制单日期",       "fdatMakeDateEdt",            "fdatMakeDate",            1, 2, 1, Kind::Text,   Tag::Never},
        {"采购人员",       "fstr1Edt",                   "fstr1",                   2, 0, 1, Kind::Text,   Tag::WhileOpen},
        {"供应商参考编号", "fstr3Edt",                   "fstr3",                   2, 1, 1, Kind::Text,   Tag::WhileOpen},
        {"制单人",         "fstrMakePersonEdt",          "fstrMakePerson",          2, 2, 1, Kind::Text,   Tag::Never},
        {"跟单人员",       "fstr7Edt",                   "fstr7",                   3, 0, 1, Kind::Picker, Tag::WhileOpen, "FollowBtn"},
        {"提货方式",       "fstr10Edt",                  "fstr10",                  3, 1, 1, Kind::Picker, Tag::WhileOpen, "PickUpBtn"},
        {"付款条款",       "fstrFkModeidEdt",            "fstrFkModeid",            3, 2, 1, payTermsKind, payTermsTag, payTermsButton},
        {"送货到",         "fstrCustomerAddressNameEdt", "fstrCustomerAddressName", 4, 0, 1, Kind::Text,   Tag::WhileOpen},
        {"币别",           "fstrRMBTypeEdt",             "fstrRMBType",             4, 1, 1, Kind::Text,   Tag::Never},
        {"",               "fdblRMBHLEdt",               "fdblRMBHL",               4, 1, 1, Kind::Number, Tag::Never},
        {"备注",           "fstrMemoEdt",                "fstrMemo",                4, 2, 1, Kind::Text,   Tag::WhileOpen},
    });
    HeaderPnl = h.panel;
    SupplyIdEdt = h.edit("fstrSupplyIDEdt");
    TelEdt = h.edit("fstrOfficePhotoNoEdt");
    PickUpEdt = h.edit("fstr10Edt");
    PayTermsEdt = h.edit("fstrFkModeidEdt");
    MemoEdt = h.edit("fstrMemoEdt");
    // Currency and rate follow from the chosen supplier in SupplierBtnClick, so both boxes are
    // switched off for typing.
    h.edit("fstrRMBTypeEdt")->setEnabled(false);
    h.edit("fdblRMBHLEdt")->setEnabled(false);
    SpeedButton4 = h.button("SpeedButton4");
    FollowBtn = h.button("FollowBtn");
    PickUpBtn = h.button("PickUpBtn");
    PayTermsBtn = h.button("PayTermsBtn");
    if (m_simple)
        FollowBtn->setText(QStringLiteral("+"));
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeaderPnl);

    // Footer: the total; the before-discount, other charges, discount and tax boxes are hidden.
    const docform::Header f = docform::BuildHeader(TabSheet1, {
        {"",     "fdbl1Edt", "fdbl1",       0, 0, 1, Kind::Money, Tag::Never},
        {"",     "fdbl2Edt", "fdbl2",       0, 1, 1, Kind::Money, Tag::Never},
        {"",     "fdbl3Edt", "fdbl3",       0, 2, 1, Kind::Money, Tag::Never},
        {"",     "fdbl4Edt", "fdbl4",       0, 3, 1, Kind::Money, Tag::Never},
        {"",     "fdbl5Edt", "fdbl5",       0, 4, 1, Kind::Money, Tag::Never},
        {"总计", "ZjeEdt",   "fdblWbMoney", 0, 6, 1, Kind::Money, Tag::Never},
    }, "FooterPnl");
    FooterPnl = f.panel;
    f.grid->setContentsMargins(4, 2, 4, 2);
    f.grid->setColumnStretch(11, 1);
    for (const char *hidden : {"fdbl1Edt", "fdbl2Edt", "fdbl3Edt", "fdbl4Edt", "fdbl5Edt"})
        f.number(hidden)->setVisible(false);
    ZjeEdt = f.number("ZjeEdt");
    ZjeEdt->setReadOnly(true);
    ZjeEdt->installEventFilter(this);
    if (auto *sheet = qobject_cast<QVBoxLayout *>(TabSheet1->layout()))
        sheet->addWidget(FooterPnl);
    // Both panels are bound to the order in one pass. Widgets in the tab order that are not
    // data-bound edits are passed over by the cast.
    for (const docform::Header *part : {&h, &f})
        for (QWidget *w : part->tabOrder())
            if (auto *e = qobject_cast<widgets::DbEditBase *>(w))
                e->setDataSet(master());

    // The picture beside the processing unit opens the supplier's card at its first page.
    SupplierCardImg = AddPartnerCardPicture(h.cell("fstrSupplyIDEdt"), HeaderPnl, "SupplierCardImg", master(),
                                            QStringLiteral("TBaseData_SupplierCard_DocuFrm"), QStringLiteral("fstrSupplyID"));

    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    docform::TakeTypedCode(SupplyIdEdt, docform::SupplierCode([this](const QString &code) {
        m_typedSupplier = code; // the button's path answered with the typed supplier's row
        SupplierBtnClick();
        // Cleared at once, or the next click on the button would fetch this code again instead of
        // opening the picker.
        m_typedSupplier.clear();
        // Tells whether the order now holds the typed code. When SupplierBtnClick stops early, the
        // former supplier remains and a different typed code is reported as not taken.
        return master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed() == code;
    }));
    connect(FollowBtn, &QToolButton::clicked, this, [this] { FollowBtnClick(); });
    connect(PickUpBtn, &QToolButton::clicked, this, [this] { PickUpBtnClick(); });
    // The full edition's header names no button for the payment terms, hence the test before
    // connecting.
    if (PayTermsBtn)
        connect(PayTermsBtn, &QToolButton::clicked, this, [this] { PayTermsBtnClick(); });
}

void TManu_OutProcess_DocuFrm::applyStrictColumns()
{
    if (m_simple)
        return;
    // Strictly by job ticket: the six ticket columns can only be filled by the copy-from.
    const bool strict = OptionOn(QStringLiteral("YbszCbm32"));
    // Column 0, the line number, is left out. Columns 1 to 6 run from the process name to the
    // customer name in the order the constructor adds them, so a column inserted among them shifts
    // what this range covers.
    for (int i = 1; i <= 6 && i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        c->setReadOnly(strict);
        c->setTag(strict ? 2 : 0);
    }
}

// An inactive or empty master gives an empty text, so this can be asked before an order is loaded.
QString TManu_OutProcess_DocuFrm::masterText(const QString &field) const
{
    return master()->isActive() && !master()->isEmpty() ? master()->value(field).toString().trimmed() : QString();
}

bool TManu_OutProcess_DocuFrm::openForChange()
{
    // A record being inserted passes without the open-bill test; an existing order must be open.
    // After true the caller can write to the master at once, and after false the clerk has already
    // seen the reason.
    if (master()->state() != db::DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (!master()->isEditing())
        master()->edit();
    return true;
}

void TManu_OutProcess_DocuFrm::onFormShow()
{
    ListBox->hide();
    ListGrd->hide();
}

void TManu_OutProcess_DocuFrm::onNewBill(db::DataSet &ds)
{
    if (!m_simple) {
        // The day comes from the login date and the time from the computer's clock, cut to the
        // minute: 14:37:52 becomes 14:37. Both dates get the same value.
        const QTime now = QTime::currentTime();
        const QDateTime made(LoginDate, QTime(now.hour(), now.minute()));
        ds.setValue(QStringLiteral("fdatMakeDate"), made);
        ds.setValue(QStringLiteral("fdatCheckDate"), made);
    }
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fdblWbMoney"), 0.0);
    // onSaveChecks multiplies the total by this rate without a fallback, so a new order starts at
    // 1; a rate of 0 would make its bill money 0.
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    ds.setValue(QStringLiteral("fstrCustomerAddressName"), CompanyAddress);
    // The simple edition's new bill offers six lines to type; the full edition's is pulled.
    if (m_simple)
        AppendBlankLines(0, 6);
}

void TManu_OutProcess_DocuFrm::onSaveChecks(db::DataSet &ds)
{
    // Code and name must both be filled. The check stands before the totals so that an order
    // without a supplier is turned back with its figures untouched and the focus in the code box.
    if (str(ds, "fstrSupplyID").isEmpty() || str(ds, "fstrSupplyName").isEmpty()) {
        ShowMsg(QStringLiteral("供应商不能为空"));
        SupplyIdEdt->setFocus();
        db::abort();
    }
    // Only the other charges and the discount amount are taken from the order. The sum before
    // discount and the total are worked out again and replace what typing left there.
    Totals t;
    t.other = num(ds, "fdbl2");
    t.discount = num(ds, "fdbl4");
    QList<double> amounts;
    const db::DataSet *d = detail();
    const int idx = d->fieldIndex(QStringLiteral("fdblProductMoney"));
    // Rows are read by number, so the current line does not move. Each line counts, whether or not
    // it has a fstrProductId.
    for (int r = 0; r < d->recordCount(); ++r)
        amounts << d->valueAt(r, idx).toDouble();
    SaveTotals(t, amounts);
    ds.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
    ds.setValue(QStringLiteral("fdblWbMoney"), t.total);
    // The total converted at the order's rate: 1000 at 0.5 gives 500.
    ds.setValue(QStringLiteral("fdblBillMoney"), num(ds, "fdblRMBHL") * t.total);
}

bool TManu_OutProcess_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the grid of an order in edit state without a supplier sends the focus to the
    // telephone box and swallows the event. Outside edit state the grid can be entered for
    // reading.
    if (event->type() == QEvent::FocusIn && (watched == DBGridEh1 || (DBGridEh1 && watched == static_cast<QObject *>(DBGridEh1->view())))
        && master() && master()->isEditing()
        && (masterText(QStringLiteral("fstrSupplyID")).isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
        ShowMsg(QStringLiteral("供应商不为空"));
        TelEdt->setFocus();
        return true;
    }
    // Runs on release and not on press, so the box has already handled the key when the discount
    // is worked out.
    if (watched == ZjeEdt && event->type() == QEvent::KeyRelease)
        TotalKeyUp();
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- header commands

void TManu_OutProcess_DocuFrm::SupplierBtnClick()
{
    if (!openForChange())
        return;
    // With m_typedSupplier set, the row is fetched by its code; otherwise the clerk picks one.
    // Both ways continue identically, so a typed code meets the overdue check as well.
    const db::DataSet *picked = m_typedSupplier.isEmpty()
                                    ? PickRegistered(QStringLiteral("TChoice_SupplyFrm"))
                                    : PickRegisteredByCode(QStringLiteral("TChoice_SupplyFrm"), QStringLiteral("fstrSupplyID"), m_typedSupplier);
    if (!picked)
        return;
    // Tested after the pick but before anything is copied, so a refusal leaves the order's
    // supplier, terms and currency as they were.
    if (OptionOn(QStringLiteral("YbszCbm25")) && HasOverdueOutsourcing()) {
        ShowMsg(QStringLiteral("存在超期未到货的发外加工单,\r请在未清任务\"未到货发外加工单\"中,及时开发外入库单"));
        return;
    }
    db::DataSet &m = *master();
    docform::ApplyColumnMap(SupplierToOrder(), *picked, m);
    // Months and days are set apart from the column map because they are rounded on the way. Mind
    // the crossing: the supplier's fdbl5 holds the months and fdbl4 the days.
    m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(picked->value(QStringLiteral("fdbl5")).toDouble()));
    m.setValue(QStringLiteral("fdblFkTs"), RoundQty(picked->value(QStringLiteral("fdbl4")).toDouble()));
    // The currency code is needed first, since the exchange rate is looked up by it.
    const QString currency = GetCurrencyCode(picked->value(QStringLiteral("fstrhb")).toString());
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), GetExchangeRate(currency));
}

void TManu_OutProcess_DocuFrm::FollowBtnClick()
{
    if (!openForChange())
        return;
    // A null result means that nothing was chosen, and the former name stays.
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_StaffFrm"));
    if (picked)
        master()->setValue(QStringLiteral("fstr7"), picked->value(QStringLiteral("fstrClerkName")));
}

void TManu_OutProcess_DocuFrm::PickUpBtnClick()
{
    // The drop-down is a child of the window, so the corner of the box is converted to window
    // coordinates. The full edition offers the fixed list of modes, the simple one reads them by a
    // statement.
    const QPoint at = PickUpEdt->mapTo(this, QPoint(0, 0));
    if (!m_simple) {
        ShowDropDownList(kPickUpTag, ListBox, kPickUpModes, PickUpEdt->text(), at, PickUpEdt->width());
        return;
    }
    ListGrd->setProperty("listNo", kPickUpTag);
    // ListGrd also serves the payment terms, so the data set and columns of its last use are
    // removed before the new list is shown.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(kPickUpTag, ListGrd, PickUpModesSql(), PickUpEdt->text(), at, PickUpEdt->width() + PickUpBtn->width(),
                     true);
}

void TManu_OutProcess_DocuFrm::PayTermsBtnClick()
{
    const QPoint at = PayTermsEdt->mapTo(this, QPoint(0, 0));
    ListGrd->setProperty("listNo", kPayTermsTag);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(kPayTermsTag, ListGrd, PayTermsSql(), PayTermsEdt->text(), at,
                     PayTermsEdt->width() + (PayTermsBtn ? PayTermsBtn->width() : 0), true, PayTermsParams());
    // Shares the width 7 to 3 between the first two columns: a grid 200 wide gives 140 and 60. The
    // count test keeps column 1 from being touched when the list has fewer columns.
    if (ListGrd->columnCount() > 1) {
        const int w = ListGrd->width();
        ListGrd->column(0)->setWidth(w * 7 / 10);
        ListGrd->column(1)->setVisible(true);
        ListGrd->column(1)->setWidth(w * 3 / 10);
    }
}

void TManu_OutProcess_DocuFrm::ApplyListItem(const QString &text)
{
    ListBox->hide();
    if (!openForChange())
        return;
    master()->setValue(QStringLiteral("fstr10"), text);
    // Goods that are collected need no delivery address, so it is cleared. Choosing another mode
    // later does not bring it back.
    if (text == QStringLiteral("自提"))
        master()->setValue(QStringLiteral("fstrCustomerAddressName"), QString());
}

void TManu_OutProcess_DocuFrm::ApplyGridRow()
{
    db::DataSet *rows = ListGrd->dataSet();
    // Hidden before the tests, so the list closes on the early returns too.
    ListGrd->hide();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    const int no = ListGrd->property("listNo").toInt();
    // A row whose first field is NewRowMarker is not a value but a command to define a new entry.
    // It opens the maintenance window and writes nothing to the order, which is why it is handled
    // before openForChange.
    const bool newEntry = rows->field(0)->asString() == NewRowMarker;
    if (newEntry) {
        if (no == kPickUpTag)
            ShowInfoSetForm(QStringLiteral("DeliverGood"), QStringLiteral("交货方式"), QStringLiteral("名称"),
                            QStringLiteral("fstrDeliverName"), QString(), QString(), QStringLiteral("fstrDeliverId"), 0);
        else
            OpenRegisteredWindowAs(QStringLiteral("TBaseData_PayConditionFrm"), QStringLiteral("付款"));
        return;
    }
    if (!openForChange())
        return;
    db::DataSet &m = *master();
    if (no == kPickUpTag) {
        m.setValue(QStringLiteral("fstr10"), rows->value(QStringLiteral("fstrDeliverName")));
    } else {
        docform::ApplyColumnMap(PayTermsToOrder(), *rows, m);
    }
}

// ---------------------------------------------------------------- lines from job tickets

void TManu_OutProcess_DocuFrm::PullPendingProcesses()
{
    if (!openForChange())
        return;
    // The undispatched list of outsourced processes, narrowed to the remark's process.
    QList<QVariantMap> picked;
    TChoice_ArrangeWorkListingFrm::Pick(QStringLiteral("TChoice_ArrangeWorkListing2Frm"), MemoEdt->text().trimmed(),
                                        [&picked](db::DataSet &rows, const QList<qint64> &ticked) {
                                            // Ticked rows are copied into maps with lower-case
                                            // names, so AppendProcessLines can work on them after
                                            // Pick has returned. A bookmark that is not found is
                                            // skipped, and the picker's own position is put back
                                            // at the end.
                                            const db::DataSet::Bookmark keep = rows.bookmark();
                                            for (qint64 b : ticked) {
                                                if (!rows.gotoBookmark(b))
                                                    continue;
                                                QVariantMap row;
                                                for (int i = 0; i < rows.fieldCount(); ++i)
                                                    row.insert(rows.field(i)->name().toLower(), rows.field(i)->value());
                                                picked << row;
                                            }
                                            rows.gotoBookmark(keep);
                                        });
    AppendProcessLines(picked);
}

void TManu_OutProcess_DocuFrm::AppendProcessLines(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty())
        return;
    // An order in browse state has to pass openForChange here; one already in edit or insert state
    // goes straight on. The test makes the method usable without PullPendingProcesses before it.
    if (master()->state() == db::DataSet::State::Browse && !openForChange())
        return;
    db::DataSet &d = *detail();
    // A line still being typed is posted first, so it is finished before the first new line is
    // appended.
    if (d.isEditing())
        d.post();
    for (const QVariantMap &row : rows) {
        d.append();
        docform::ApplyColumnMap(PendingProcessToLine(), row, d);
        // When the mapped row brings no quantity, PartQuantity looks one up by ticket and part,
        // and it fills both the ordered and the delivery quantity. A result of 0 is not written,
        // so the line stays without a quantity for the clerk to type.
        if (d.value(QStringLiteral("fdblProductQuantity")).toDouble() == 0) {
            const double qty = PartQuantity(CON(), row.value(QStringLiteral("gzd")).toString(),
                                            row.value(QStringLiteral("fstrbjname")).toString());
            if (qty != 0) {
                d.setValue(QStringLiteral("fdblProductQuantity"), qty);
                d.setValue(QStringLiteral("fdblJiaoHuoQuantity"), qty);
            }
        }
        d.post();
    }
}

void TManu_OutProcess_DocuFrm::PullTicketProcesses()
{
    if (!openForChange())
        return;
    // The simple edition's "工单发外" picker, reached by its name.
    const QString pickerClass = QStringLiteral("TChoice_Printing1Frm");
    // The pointer is null when no such window is registered or it is of another type; the command
    // then ends quietly, just as after a cancelled choice.
    auto *picker = IsWindowRegistered(pickerClass)
                       ? qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(pickerClass))
                       : nullptr;
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<QVariantMap> rows = TickedPickerRows(*picker, {QStringLiteral("fstr1"), QStringLiteral("fintOrder1"),
                                                               QStringLiteral("fstrgxname"), QStringLiteral("fstrgxmemo"),
                                                               QStringLiteral("fstr2"), QStringLiteral("fstrBjName")});
    if (rows.isEmpty())
        return;
    db::DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    // Lines without a process make room for the ticked rows.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        // Going from the last row to the first keeps the remaining row numbers valid: deleting row
        // 4 moves only the rows after it, and those are already done. Lines that name a process
        // are kept, so typed work survives the pull.
        d.moveTo(r);
        if (str(d, "fstr2").isEmpty())
            d.deleteRecord();
    }
    for (const QVariantMap &row : rows) {
        d.append();
        docform::ApplyColumnMap(TicketProcessToLine(), row, d);
        d.setValue(QStringLiteral("state"), 0);
        d.setValue(QStringLiteral("fstrIsSel"), PartBase(row.value(QStringLiteral("fstrbjname")).toString()));
        d.post();
    }
}

void TManu_OutProcess_DocuFrm::RequirementBtnClick()
{
    if (!openForChange())
        return;
    db::DataSet &d = *detail();
    if (d.isEmpty())
        return;
    // The line number is remembered because the current line may be another one when the picker
    // closes. Before writing, the line is located again by this number, so the choice lands where
    // the button was pressed.
    const int line = d.value(QStringLiteral("fintOrder")).toInt();
    auto *picker = qobject_cast<TChoice_TechnicsFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_TechnicsFrm")));
    if (!picker)
        return;
    picker->ProcessName = str(d, "fstr2");
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *item = picker->dataSet();
    if (!item || !item->isActive() || item->isEmpty())
        return;
    if (d.value(QStringLiteral("fintOrder")).toInt() != line)
        d.locate(QStringLiteral("fintOrder"), line);
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrmemo"), item->value(QStringLiteral("fstrGxName2")));
    // The simple edition takes the process name with the requirement and leaves unit and price
    // alone. The full edition keeps the line's process and takes unit and price, from which the
    // amount follows: 0.8 for a quantity of 500 gives 400.
    if (m_simple) {
        d.setValue(QStringLiteral("fstr2"), item->value(QStringLiteral("fstrGxName")));
        return;
    }
    const double price = item->value(QStringLiteral("fdbl3")).toDouble();
    d.setValue(QStringLiteral("fstrProductUnit"), item->value(QStringLiteral("fstrUnit")));
    d.setValue(QStringLiteral("fdblProductPrice"), price);
    d.setValue(QStringLiteral("fdblProductMoney"), price * num(d, "fdblProductQuantity"));
}

void TManu_OutProcess_DocuFrm::PrintedItemBtnClick()
{
    if (!openForChange())
        return;
    // Owns the substitute picker until the method ends. picked points into that picker's data set
    // and is still read by the column map in the last step, so the picker must not be destroyed
    // earlier.
    std::unique_ptr<TVazozodarir_FormatSelFrm> own;
    const db::DataSet *picked = nullptr;
    if (IsWindowRegistered(QStringLiteral("TChoice_DocuOfManuFrm"))) {
        picked = PickRegistered(QStringLiteral("TChoice_DocuOfManuFrm"));
    } else {
        // Until the printed-item picker of job tickets is part of the build: one pick of an audited
        // production ticket line.
        own = MakeAuditedTicketPicker(this);
        if (DialogService::current().execModal(own.get()) == QDialog::Accepted && own->dataSet()->isActive()
            && !own->dataSet()->isEmpty())
            picked = own->dataSet();
    }
    if (!picked)
        return;
    db::DataSet &d = *detail();
    // An order without lines gets a new one; otherwise the picked ticket line is written into the
    // current line, which is opened for editing unless it already is.
    if (d.isEmpty())
        d.append();
    else if (!d.isEditing())
        d.edit();
    docform::ApplyColumnMap(TicketLineToLine(), *picked, d);
}

// ---------------------------------------------------------------- line rules

void TManu_OutProcess_DocuFrm::LineTyped(int gridColumn, const QString &typed)
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || !d->isEditing() || !isOpenBill())
        return;
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!c)
        return;
    const Column column = ColumnOfField(c->fieldName());
    // Columns without a rule leave here, before the order is put into edit state on their account.
    if (column == Column::Other)
        return;
    // An emptied number cell holds no value any more: its line is worked out with 0, so the
    // amount never keeps a figure of a price or quantity that is gone.
    QString text = typed;
    if (text.trimmed().isEmpty()) {
        if (column == Column::Style)
            return;
        text = QStringLiteral("0");
    }
    // Letters in a figure change nothing of the line: the clerk is told which column takes only
    // figures (a sign or point alone is a figure still being typed).
    const QString figure = QString(text).replace(QChar(0x3002), u'.').trimmed();
    if (column != Column::Style && !db::ReadNumber(figure, nullptr) && !db::IsUnfinishedNumber(figure) && !figure.endsWith(u'.')) {
        ShowMsg(QStringLiteral("“%1”只能输入数字").arg(c->lowerTitle().trimmed()));
        return;
    }
    // The bill goes into edit state first (that posts the line the grid began to edit), then
    // the line.
    if (!master()->isEditing())
        master()->edit();
    if (!d->isEditing())
        d->edit();
    // The line as the rules last left it, with the typed column's previous value: the grid has
    // already written this keystroke into the record.
    Line line = ReadLine(*d);
    // The snapshot counts only for the same row and column; otherwise the record's own values are
    // used. When a price goes from 2 to 2.5, the record already holds 2.5, but KeyUp receives a
    // line with price 2 and the text "2.5", and so can see the change.
    if (m_snapRow == d->currentRow() && m_snapColumn == gridColumn) {
        switch (column) {
        case Column::Price: line.price = m_snap.price; break;
        case Column::Sheets: line.sheets = m_snap.sheets; break;
        case Column::Quantity: line.quantity = m_snap.quantity; break;
        case Column::Money: line.amount = m_snap.amount; break;
        case Column::Style: line.style = m_snap.style; break;
        case Column::Other: break;
        }
    }
    const KeyOutcome o = KeyUp(line, column, text, {m_simple, AdhesiveMaterialUnit});
    // The corrected text goes back into the cell only when something was typed. For an emptied
    // cell KeyUp was given "0", and writing that back would put a 0 under the clerk's cursor.
    if (!typed.trimmed().isEmpty() && o.editorText != typed)
        DBGridEh1->setEditorText(o.editorText);
    if (!o.changed)
        return;
    // This renews the line money and the order totals while the record still holds the old line;
    // WriteLine follows, so the stored line carries the recalculated figures.
    if (o.recalculate)
        recalcCurrentLine(line);
    WriteLine(*d, line);
    // The next key in this cell is compared with the figures just worked out, not with those from
    // before this key.
    m_snap = line;
    m_snapRow = d->currentRow();
    m_snapColumn = gridColumn;
}

void TManu_OutProcess_DocuFrm::takeSnapshot()
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty()) {
        // -1 matches no row or column, so without a current line LineTyped falls back on the
        // record's own values.
        m_snapRow = m_snapColumn = -1;
        return;
    }
    m_snap = ReadLine(*d);
    m_snapRow = d->currentRow();
    m_snapColumn = DBGridEh1->currentColumn();
}

void TManu_OutProcess_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    // Once the grid has put a line back, the totals may still contain the figures that were typed,
    // so they are worked out again from the line as it now stands. Closed orders are left out
    // because totalsWithLine puts the master into edit state.
    if (&grid == DBGridEh1 && !detail()->isEmpty() && isOpenBill())
        totalsWithLine(ReadLine(*detail()));
}

void TManu_OutProcess_DocuFrm::recalcCurrentLine(Line &line)
{
    // The line's money has to come first, since totalsWithLine adds line.amount to the other
    // lines.
    RecalcLine(line, num(*master(), "fdblRMBHL"));
    totalsWithLine(line);
}

void TManu_OutProcess_DocuFrm::totalsWithLine(const Line &line)
{
    // The other lines that name a job ticket, told apart by their line number.
    const db::DataSet &d = *detail();
    // The current line is left out of the sum and enters through the argument, because LineTyped
    // calls this before the record is written: a stored 180 being changed to 200 counts as 200.
    // Line numbers must therefore be unique, or a second line with the same number would be left
    // out too.
    const int me = d.value(QStringLiteral("fintOrder")).toInt();
    const int orderIdx = d.fieldIndex(QStringLiteral("fintOrder"));
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductId"));
    const int moneyIdx = d.fieldIndex(QStringLiteral("fdblProductMoney"));
    double others = 0;
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.valueAt(r, orderIdx).toInt() != me && !d.valueAt(r, idIdx).toString().trimmed().isEmpty())
            others += d.valueAt(r, moneyIdx).toDouble();
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    Totals t;
    t.other = num(m, "fdbl2");
    // The percent is read from the order but the discount amount is not; fdbl4 is overwritten
    // below with the amount RecalcTotals leaves in t.
    t.discountRate = num(m, "fdbl3");
    RecalcTotals(t, others, line.amount);
    m.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
    m.setValue(QStringLiteral("fdbl4"), t.discount);
    m.setValue(QStringLiteral("fdblWbMoney"), t.total);
}

void TManu_OutProcess_DocuFrm::columnLeft()
{
    db::DataSet *d = detail();
    // Acts only on a line that is being edited and has a quantity, in an order whose state is
    // still "未定". In other cases leaving a column posts nothing and changes no total.
    if (!d || !d->isActive() || !d->isEditing() || num(*d, "fdblProductQuantity") == 0 || stateText() != kOpenState)
        return;
    // Posted before the footer sum is read, so the sum is taken with the finished line.
    d->post();
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    const double before = RoundToDecimals(DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), 2);
    // Here the stored discount amount is used, not the percent: lines of 1000, other charges of 50
    // and a discount of 30 give a total of 1020.
    m.setValue(QStringLiteral("fdbl1"), before);
    m.setValue(QStringLiteral("fdblWbMoney"), RoundToDecimals(before, 2) + RoundToDecimals(num(m, "fdbl2"), 2)
                                                  - RoundToDecimals(num(m, "fdbl4"), 2));
}

void TManu_OutProcess_DocuFrm::TotalKeyUp()
{
    // An empty total box is ignored, so the discount is not worked out from a missing figure.
    if (!isOpenBill() || ZjeEdt->text().trimmed().isEmpty())
        return;
    db::DataSet &m = *master();
    if (!m.isEditing())
        m.edit();
    const double before = RoundToDecimals(DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), 2);
    const double total = RoundToDecimals(num(m, "fdblWbMoney"), 2);
    // The total is taken as given and the discount becomes the difference: lines of 1000 plus 50
    // of other charges with a total of 1000 give a discount of 50. A total above that sum gives a
    // negative discount.
    const double discount = before + RoundToDecimals(num(m, "fdbl2"), 2) - total;
    m.setValue(QStringLiteral("fdbl1"), before);
    m.setValue(QStringLiteral("fdbl4"), discount);
    if (total != 0)
        m.setValue(QStringLiteral("fdbl3"), discount / total * 100);
}
