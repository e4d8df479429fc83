/*
 * Runs the customer and supplier windows with one card class and one list class, which take
 * tables, field names and captions from the configuration of a PartnerKind. The card binds its
 * boxes to the partner dataset, and its drop-downs write the chosen row into that dataset.
 * Contacts and addresses wait in two cached queries until save hands them to partners::PostPartner
 * with the partner. Rights and the lock of partners in use are worked out again at each showing,
 * because a card is kept between openings. Free functions open a card from other windows.
 */
#include "masterdata/BaseData_Partners.h"
#include "masterdata/BaseData_Partners_Rules.h"
#include "masterdata/MasterDataWindows.h"

#include "masterdata/BaseData_InfoSetFrm.h"

#include "masterdata/CategoryTreePanel.h"
#include "core/AppErrorHandler.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/BaseFormParts.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/WindowRegistry.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/GridView.h"
#include "platform/data/DbError.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QVBoxLayout>
#include "platform/widgets/GridColumn.h"
#include <QHash>
#include <memory>

using partners::Config;

namespace {
// The right of the main window's action; without a main window (tools, tests) nothing is governed.
bool mayAddAndDelete(const QString &action)
{
    // Callers also pass the actions for auditing and for the finance page, so the answer holds for
    // the named action only, not for adding and deleting in general.
    return !MainWindow() || MainActionEnabled(action);
}
} // namespace

using partners::PartnerKind;

// ---- card ----

namespace {

// buildPages makes a check box for Check, a memo for Memo and a one-line edit for the rest; only
// the one-line edits can carry a drop-down button.
enum FieldKind { Line, Memo, Check };
// A bit mask: 1 stands for the full edition and 2 for the simple one. Both is 1 + 2, while
// FullOnly has no bit 2, so editionHas leaves such a box out in the simple edition.
enum Editions { Both = 3, FullOnly = 1 };

// One box of a card. The page must be the overview or the finance page, since buildPages makes a
// grid layout for these two alone and places the boxes through it. Field names are plain Latin
// text, captions are UTF-8.
struct CardField
{
    const char *field;
    const char *caption;
    int page;
    FieldKind kind;
    int editions;
    bool pickOnly; // filled by its drop-down only: typing is refused except Backspace
};

// The boxes of the two cards, page by page.
const QList<CardField> &cardFields(PartnerKind kind)
{
    using P = TPartnerCardFrm;
    // The list is built at the first call and lives as long as the program, so the returned
    // reference stays valid. The order of its rows is the order of the boxes on the page: a row
    // put in the middle moves the later ones.
    static const QList<CardField> customer{
        {"fstrCustomerID", "客户代码", P::OverviewPage, Line, Both, false},
        {"fstr7", "客户状态", P::OverviewPage, Line, Both, true},
        {"fstrCustomerName", "客户名称", P::OverviewPage, Line, Both, false},
        {"fstrenglish", "客户简称", P::OverviewPage, Line, Both, false},
        {"fstrBbtype", "货币种类", P::OverviewPage, Line, Both, true},
        {"Fstrobligate2", "销售员", P::OverviewPage, Line, Both, true},
        {"fstrCustomerContactName", "联系人", P::OverviewPage, Line, Both, false},
        {"fstOfficePhotoNumber", "电话1", P::OverviewPage, Line, Both, false},
        {"fstOfficePhoneNumber2", "电话2", P::OverviewPage, Line, Both, false},
        {"fstShoujiNumber", "手机", P::OverviewPage, Line, Both, false},
        {"fstrCustomerEmail", "Email", P::OverviewPage, Line, Both, false},
        {"fstrFxNumber", "传真号码", P::OverviewPage, Line, Both, false},
        {"fstrFaMan", "公司法人", P::OverviewPage, Line, Both, false},
        {"fstrZcMoney", "注册资金", P::OverviewPage, Line, Both, false},
        {"fstrCustomerAddressName", "公司地址", P::OverviewPage, Line, Both, false},
        {"fstrwww", "网址", P::OverviewPage, Line, Both, false},
        {"fstrProperty1", "客户属性", P::OverviewPage, Line, Both, false},
        {"fstr10", "交货方式", P::OverviewPage, Line, Both, false},
        {"Fstr1", "客户类型", P::OverviewPage, Line, FullOnly, true},
        {"fstrCustomerPostalCode", "备注", P::OverviewPage, Memo, Both, false},
        {"fbitProperty1", "特种客户,需要审核", P::OverviewPage, Check, FullOnly, false},
        {"FbitDongJie", "限制用户随意增加此客户的产品", P::OverviewPage, Check, Both, false},
        {"fstrPaymentCondition", "付款条件", P::FinancePage, Line, Both, true},
        {"fstrCWTaxGroup", "税收组", P::FinancePage, Line, FullOnly, true},
        {"fdbl5", "税率", P::FinancePage, Line, FullOnly, true},
        {"fdblwarningMoney", "信用额度", P::FinancePage, Line, Both, false},
        {"fstrkaipiao", "开票到", P::FinancePage, Memo, FullOnly, false},
    };
    static const QList<CardField> supplier{
        {"fstrSupplyID", "供应商代码", P::OverviewPage, Line, Both, false},
        {"fstrSupplyName", "供应商名称", P::OverviewPage, Line, Both, false},
        {"fstr6", "简称", P::OverviewPage, Line, Both, false},
        {"fstrhb", "货币种类", P::OverviewPage, Line, Both, true},
        {"fstrCgName", "采购员", P::OverviewPage, Line, Both, true},
        {"fstrSupplyContactName", "联系人", P::OverviewPage, Line, Both, false},
        {"fstrlxrtel1", "电话1", P::OverviewPage, Line, Both, false},
        {"fstrLxrTel", "电话2", P::OverviewPage, Line, Both, false},
        {"fstrRepresentative", "手机", P::OverviewPage, Line, Both, false},
        {"fstrFaxNumber", "传真", P::OverviewPage, Line, Both, false},
        {"fstrSupplyEmail", "Email", P::OverviewPage, Line, Both, false},
        {"fstrlegalPerson", "公司法人", P::OverviewPage, Line, Both, false},
        {"fstrzcmoney", "注册资金", P::OverviewPage, Line, Both, false},
        {"fstrSupplyAddressName", "公司地址", P::OverviewPage, Line, Both, false},
        {"fstrwww", "网址", P::OverviewPage, Line, Both, false},
        {"fstrSupplyMemo", "主供产品", P::OverviewPage, Memo, Both, false},
        {"fstrPaymentCondition", "付款条件", P::FinancePage, Line, Both, true},
        {"fstrCWTaxGroup", "税收组", P::FinancePage, Line, Both, true},
        {"fstrCWsl", "税率", P::FinancePage, Line, Both, true},
    };
    return kind == PartnerKind::Customer ? customer : supplier;
}

using partners::DropDown;
using partners::InfoTable;
using partners::dropDowns;

// The tag of the supplier name's type-ahead list (not one of the boxes' drop-downs).
constexpr int kSupplierNameDrop = 100;

// The index found here is also the tag of the open drop-down, by which acceptDropDown finds its
// description again. The result is -1 for a box without one. The tag 100 of the supplier names is
// no index, so acceptDropDown handles it before its range test.
int dropIndex(PartnerKind kind, const QString &box)
{
    const auto &list = dropDowns(kind);
    for (int i = 0; i < list.size(); ++i)
        if (list[i].box.compare(box, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The child grids' columns: field and caption.
const QList<std::pair<const char *, const char *>> kContactColumns{
    {"FstrLMName", "名称"},  {"fstr1", "部门"},    {"fstr2", "职位"},      {"fstrTelOne", "电话1"},
    {"fstrTelTwo", "电话2"}, {"fstrMobile", "手机"}, {"fstrFax", "传真"},     {"fstrEmail", "Email"},
    {"fstrMSN", "MSN/QQ"},   {"fstrAddress", "地址"}};
const QList<std::pair<const char *, const char *>> kAddressColumns{{"FstrAddressName", "名称"},
                                                                   {"fstrStreet", "详细地址"}};

bool editionHas(int editions)
{
    return IsSimpleEdition() ? (editions & 2) != 0 : (editions & 1) != 0;
}

} // namespace

TPartnerCardFrm::TPartnerCardFrm(PartnerKind kind, QWidget *parent)
    : TVazozodarir_BaseDataEdtFrm(parent), m_kind(kind)
{
    const auto &c = Config(kind);
    setObjectName(c.cardName);
    setWindowTitle(c.cardCaption);
    // The dataset is attached before buildPages, which binds the boxes to it, and KeyEdit can be
    // looked up only after the boxes exist.
    db::Query *ds = partners::PartnerDataSet(kind);
    EdtDbs->setDataSet(ds);
    buildPages();
    KeyEdit = edit(c.codeField);
    resize(720, 500);
    FormCreate();
    // Saving and deleting run in one transaction with the rows that go with the partner.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    // The base's handlers are cut after FormCreate; left connected, they would act on the row
    // beside save, remove and the insert handler below.
    disconnect(DataSetDelete1, &QAction::triggered, this, nullptr);
    disconnect(DataSetInsert1, &QAction::triggered, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { save(); });
    connect(DataSetDelete1, &QAction::triggered, this, [this] { remove(); });
    connect(CheckAct, &QAction::triggered, this, [this] { audit(); });
    connect(DataSetInsert1, &QAction::triggered, this, [this] {
        db::DataSet *d = dataSet();
        if (!d || !d->isActive())
            return;
        // A dataset already being edited gets no second row; the steps below still prepare the
        // card.
        if (!d->isEditing())
            d->append();
        // The card may last have shown a partner in use, whose code, currency and category
        // applyInUseLock switched off. A new partner needs them, so they are switched on again.
        if (auto *e = edit(Config(m_kind).codeField))
            e->setEnabled(true);
        if (QWidget *cur = fieldWidget(m_kind == PartnerKind::Customer ? QStringLiteral("fstrBbtype")
                                                                        : QStringLiteral("fstrhb")))
            cur->setEnabled(true);
        CategoryCmb->setEnabled(true);
        CategoryCmb->setCurrentIndex(CategoryCmb->findData(d->value(Config(m_kind).parentField).toString().trimmed()));
        // The contact and address queries may still hold the partner shown before; clearing the
        // flag makes loadChildren read them again for the new one.
        m_childrenRead = false;
        PageCtl->setCurrentIndex(OverviewPage);
    });
    // The right depends on the dataset's state: an inserted row may be typed into without the
    // right to modify, and the save button shows only while a row is edited.
    connect(EdtDbs, &TDataSource::stateChange, this, [this] { applyModifyRight(); });
}

void TPartnerCardFrm::buildPages()
{
    db::DataSet *ds = dataSet();
    const bool customer = m_kind == PartnerKind::Customer;
    PageCtl = new QTabWidget(this);
    PageCtl->setObjectName(QStringLiteral("PageCtl"));
    QWidget *pages[4];
    // Only the overview and finance pages get a grid layout. The other two entries stay null, and
    // childPage gives those pages a layout of their own.
    QGridLayout *grids[4] = {};
    // The titles stand in the order of the page constants, which serve as tab indexes throughout
    // the card.
    const char *titles[4] = {"概览", "联系人", "地址", "财务"};
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget(PageCtl);
        pages[i]->setObjectName(QStringLiteral("Page%1").arg(i));
        PageCtl->addTab(pages[i], QString::fromUtf8(titles[i]));
        if (i == OverviewPage || i == FinancePage) {
            grids[i] = new QGridLayout(pages[i]);
            grids[i]->setColumnStretch(1, 1);
            grids[i]->setColumnStretch(3, 1);
        }
    }

    CategoryCmb = new QComboBox(pages[OverviewPage]);
    CategoryCmb->setObjectName(QStringLiteral("CategoryCmb"));
    grids[OverviewPage]->addWidget(new QLabel(customer ? QStringLiteral("客户分类") : QStringLiteral("供应商分组")), 0, 0);
    grids[OverviewPage]->addWidget(CategoryCmb, 0, 1);
    // The activated signal comes from the user's choice only, so reloadCategories can set the
    // index without writing a category into the row.
    connect(CategoryCmb, &QComboBox::activated, this, [this](int index) {
        const QVariant id = CategoryCmb->itemData(index);
        // The marker entry comes from reloadCategories. Its leading control character keeps it
        // apart from ordinary ids, and -1 asks for the category editor in place of a drop-down's.
        if (id.toString() == QLatin1String("\x01new")) {
            openNewEntryEditor(-1);
            return;
        }
        chooseCategory(id.toString());
    });

    // Counts half rows for each page: slot / 2 is the grid row, slot % 2 the left or right half.
    // Slot 5 puts the label in row 2, column 2 and the box in column 3. The overview starts at 1
    // because the category box fills slot 0.
    int cells[4] = {1, 0, 0, 0};
    for (const CardField &f : cardFields(m_kind)) {
        if (!editionHas(f.editions))
            continue;
        const QString field = QLatin1String(f.field);
        const QString caption = QString::fromUtf8(f.caption);
        QWidget *page = pages[f.page];
        QGridLayout *grid = grids[f.page];
        QWidget *w = nullptr;
        int &slot = cells[f.page];
        if (f.kind == Check) {
            auto *box = new widgets::DbCheckBox(caption, page);
            box->setDataSet(ds);
            box->setDataField(field);
            w = box;
            // An odd slot is rounded up so that the box starts on a fresh row: slot 5 becomes 6,
            // which is row 3, and the next box starts at slot 8.
            slot += slot % 2; // a whole row
            grid->addWidget(box, slot / 2, 1, 1, 3);
            slot += 2;
        } else if (f.kind == Memo) {
            auto *memo = new widgets::DbMemo(page);
            memo->setDataSet(ds);
            memo->setDataField(field);
            memo->setFixedHeight(48);
            w = memo;
            slot += slot % 2;
            grid->addWidget(new QLabel(caption, page), slot / 2, 0);
            grid->addWidget(memo, slot / 2, 1, 1, 3);
            slot += 2;
        } else {
            auto *e = new widgets::DbEdit(page);
            e->setDataSet(ds);
            e->setDataField(field);
            m_edits << e;
            w = e;
            grid->addWidget(new QLabel(caption, page), slot / 2, (slot % 2) * 2);
            grid->addWidget(e, slot / 2, (slot % 2) * 2 + 1);
            ++slot;
            // The simple edition types the legal person; the full edition also offers the contacts.
            const bool plainText = IsSimpleEdition() && field == QLatin1String("fstrFaMan");
            // A field without a drop-down gives -1 and gets no button.
            const int drop = plainText ? -1 : dropIndex(m_kind, field);
            if (drop >= 0) {
                e->addEditButton(widgets::EditButton{});
                connect(e, &widgets::DbEditBase::editButtonClicked, this, [this, field] { showDropDown(field); });
            }
            if (f.pickOnly)
                e->installEventFilter(this);
        }
        w->setObjectName(field + QStringLiteral("Edt"));
        // Keys are lower-cased because field names are spelled with differing case; fieldWidget
        // lowers its argument the same way.
        m_fields.insert(field.toLower(), w);
    }
    // An empty last row takes the spare height and keeps the boxes together at the top.
    for (QGridLayout *g : {grids[OverviewPage], grids[FinancePage]})
        g->setRowStretch(g->rowCount(), 1);

    // The full edition offers the supplier names already in use while a name is typed, and
    // saves a new supplier whose name is given and whose code is still missing on leaving the box.
    if (m_kind == PartnerKind::Supplier && !IsSimpleEdition()) {
        if (auto *name = edit(QStringLiteral("fstrSupplyName"))) {
            connect(name, &QLineEdit::textEdited, this, [this] { supplierNameTyped(); });
            connect(name, &QLineEdit::editingFinished, this, [this] {
                // Only a move to another box of the card saves: a message box that takes the
                // focus (the type-ahead's own warning) leaves the new supplier as it is.
                const QWidget *now = QApplication::focusWidget();
                if (!now || now->window() != window())
                    return;
                db::DataSet *d = dataSet();
                // An open name list means the user is still choosing, so nothing is saved then.
                // Once the row is stored, its state is no longer Insert and leaving the box again
                // does nothing.
                if (d && d->state() == db::DataSet::State::Insert && !sListGrd->isVisible()
                    && !d->value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()
                    && d->value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty())
                    save();
            });
        }
    }

    // Contacts and addresses: cached in memory, written by the card's save.
    auto childPage = [this, ds](QWidget *page, db::Query *&qry, widgets::DataGrid *&grid, QPushButton *&mainBtn,
                                QAction *&addAct, QAction *&delAct, bool contacts) {
        const QString table = contacts ? partners::ContactTable(m_kind) : partners::AddressTable(m_kind);
        // The query starts without a statement; loadChildren supplies it when one of the two pages
        // is first opened.
        qry = new db::Query(CommonConnection(), QString(), this);
        qry->setObjectName(contacts ? QStringLiteral("ContactQry") : QStringLiteral("AddressQry"));
        // The table named here is used twice: for writing the rows back and by loadChildren, which
        // builds its select from updateTable.
        qry->setUpdateTable(table);
        qry->setKeyFields({QStringLiteral("fintID")});
        qry->setCachedUpdates(true);
        auto *lay = new QVBoxLayout(page);
        grid = new widgets::DataGrid(page);
        grid->setObjectName(contacts ? QStringLiteral("ContactGrd") : QStringLiteral("AddressGrd"));
        for (const auto &[field, caption] : contacts ? kContactColumns : kAddressColumns)
            grid->addColumn(QLatin1String(field), QString::fromUtf8(caption),
                            QLatin1String(field) == QLatin1String("fstrStreet") ? 360 : 90);
        // The grid may not append by itself, because a new row needs the owner and order number
        // that addChildRow gives it.
        grid->setAllowAppend(false);
        grid->setDataSet(qry);
        const QString mainField = contacts ? (m_kind == PartnerKind::Customer ? QStringLiteral("fstrCustomerContactName")
                                                                               : QStringLiteral("fstrSupplyContactName"))
                                           : Config(m_kind).addressField;
        const QString rowField = contacts ? QStringLiteral("FstrLMName") : QStringLiteral("fstrStreet");
        // The partner's main contact (company address) is drawn bold.
        grid->setCellDrawHook([this, ds, mainField, rowField, qry](widgets::DataGrid::CellPaint &cell) {
            // Painting covers rows other than the current one, so the value is read by row number.
            // The comparison is by trimmed text alone: two contacts of the same name are both
            // drawn bold.
            const int fi = qry->fieldIndex(rowField);
            const QString main = ds && ds->isActive() ? ds->value(mainField).toString().trimmed() : QString();
            if (fi >= 0 && !main.isEmpty() && qry->valueAt(cell.row, fi).toString().trimmed() == main)
                cell.font.setBold(true);
            cell.drawDefault();
        });
        grid->setSelectedCellColor(QColor(0xBE, 0xCD, 0xCD));
        lay->addWidget(grid, 1);
        auto *row = new QHBoxLayout;
        mainBtn = new QPushButton(contacts ? QStringLiteral("设为主联系人") : QStringLiteral("设为公司地址"), page);
        mainBtn->setObjectName(contacts ? QStringLiteral("MainContactBtn") : QStringLiteral("MainAddressBtn"));
        mainBtn->setAutoDefault(false);
        row->addWidget(mainBtn);
        row->addStretch();
        lay->addLayout(row);
        addAct = new QAction(QStringLiteral("增加"), grid);
        delAct = new QAction(QStringLiteral("删除"), grid);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addActions({addAct, delAct});
        connect(addAct, &QAction::triggered, this, [this, qry] { addChildRow(qry); });
        connect(delAct, &QAction::triggered, this, [this, qry] { deleteChildRow(qry); });
        // Typing into a contact or an address edits the card: closing asks to save it.
        connect(qry, &db::DataSet::stateChanged, this, [this, qry] {
            db::DataSet *d = dataSet();
            // Without the m_filling test, the blank rows added when a page opens would put the
            // card into edit, and closing it would ask to save a partner nobody changed.
            if (!m_filling && qry->isEditing() && d && d->isActive() && !d->isEditing() && !d->isEmpty())
                d->edit();
        });
    };
    childPage(pages[ContactsPage], ContactQry, ContactGrd, MainContactBtn, ContactAddAct, ContactDelAct, true);
    childPage(pages[AddressesPage], AddressQry, AddressGrd, MainAddressBtn, AddressAddAct, AddressDelAct, false);
    connect(MainContactBtn, &QPushButton::clicked, this, [this] { setMainContact(); });
    connect(MainAddressBtn, &QPushButton::clicked, this, [this] { setMainAddress(); });
    connect(PageCtl, &QTabWidget::currentChanged, this, [this](int page) {
        // m_page is the last page that openPage accepted. The signal comes after the tab has
        // already changed, so a refusal has to put the old page back.
        if (page == m_page)
            return;
        if (!openPage(page)) {
            // Signals are blocked while the old page is put back, so that the return does not
            // count as another page change.
            const QSignalBlocker block(PageCtl);
            PageCtl->setCurrentIndex(m_page);
            return;
        }
        m_page = page;
    });

    // The shared drop-downs float over the pages.
    sListGrd = new widgets::DataGrid(this);
    sListGrd->setObjectName(QStringLiteral("sListGrd"));
    PrepareDropDownGrid(sListGrd);
    sListGrd->hide();
    sListBox = new QListWidget(this);
    sListBox->setObjectName(QStringLiteral("sListBox"));
    sListBox->hide();
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this] {
        // The work waits for the next turn of the event loop, so the grid has finished the press
        // and moved its current row before acceptDropDown reads that row and hides the grid.
        QTimer::singleShot(0, this, [this] { acceptDropDown(); });
    });
    connect(sListGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            acceptDropDown();
        else if (e->key() == Qt::Key_Escape)
            hideDropDowns();
    });
    // A click can raise both of these signals. The first hides the list, and acceptDropDown then
    // finds no open drop-down and returns without writing twice.
    connect(sListBox, &QListWidget::itemClicked, this, [this] { acceptDropDown(); });
    connect(sListBox, &QListWidget::itemActivated, this, [this] { acceptDropDown(); });

    // A vertical layout that is already there is kept and the pages go on top of it; otherwise a
    // new one is made.
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    if (!outer)
        outer = new QVBoxLayout(this);
    outer->insertWidget(0, PageCtl, 1);
}

// Searches the one-line edits only: a memo or check box gives null here and is reached through
// fieldWidget. Null also comes back for a field the running edition leaves out.
widgets::DbEdit *TPartnerCardFrm::edit(const QString &field) const
{
    for (auto *e : m_edits)
        if (e->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// Finds a box of any kind, ignoring case. A field that the edition does not show gives null, so
// callers test the result before using it.
QWidget *TPartnerCardFrm::fieldWidget(const QString &field) const
{
    return m_fields.value(field.toLower());
}

// The trimmed code of the current partner, or empty without a row. The isEditing test lets a new
// row count even when the dataset reports itself empty.
QString TPartnerCardFrm::code() const
{
    const db::DataSet *ds = dataSet();
    return ds && ds->isActive() && (!ds->isEmpty() || ds->isEditing())
               ? ds->value(Config(m_kind).codeField).toString().trimmed()
               : QString();
}

void TPartnerCardFrm::reloadCategories()
{
    const auto &c = Config(m_kind);
    CategoryCmb->clear();
    if (!CommonConnection())
        return;
    auto r = CON().exec(partners::CategoriesSql(c));
    // Column 0 becomes the item's data, which chooseCategory later writes into the row. The simple
    // edition shows column 1 alone, the full edition column 2 and column 1 with "|" between them.
    while (r.next())
        CategoryCmb->addItem(IsSimpleEdition() ? r.value(1).toString() : r.value(2).toString() + u'|' + r.value(1).toString(),
                             r.value(0).toString());
    // The simple edition keeps its categories from the card.
    if (IsSimpleEdition())
        CategoryCmb->addItem(NewRowMarker, QStringLiteral("\x01new"));
    // Clearing the box lost its selection, so it is taken from the row again. A category that is
    // not in the list gives -1 and leaves the box without a choice.
    if (auto *ds = dataSet(); ds && ds->isActive())
        CategoryCmb->setCurrentIndex(CategoryCmb->findData(ds->value(c.parentField).toString().trimmed()));
}

void TPartnerCardFrm::onFormShow()
{
    hideDropDowns();
    {
        // The page is reset without its signal, because openPage would otherwise check and post
        // rows of the partner shown last.
        const QSignalBlocker block(PageCtl);
        PageCtl->setCurrentIndex(OverviewPage);
    }
    m_page = OverviewPage;
    m_childrenRead = false;
    // Closing both queries drops the rows of the last showing, and the cleared flag has them read
    // when one of their pages is opened.
    ContactQry->close();
    AddressQry->close();
    reloadCategories();
    const bool mayAdd = partners::MayAddPartner(m_kind), mayDelete = partners::MayDeletePartner(m_kind);
    AddBtn->setEnabled(mayAdd);
    DataSetInsert1->setEnabled(mayAdd);
    DelBtn->setEnabled(mayDelete);
    DataSetDelete1->setEnabled(mayDelete);
    if (m_kind == PartnerKind::Customer) {
        // Customers are audited only while new customers wait for review; then only the
        // auditor changes their status.
        const bool review = OptionOn(QStringLiteral("YbszCbm26"));
        Checkbtn->setVisible(review);
        if (QWidget *status = fieldWidget(QStringLiteral("fstr7")))
            status->setEnabled(!review || mayAddAndDelete(QStringLiteral("Customer_1Act")));
    } else {
        Checkbtn->setVisible(false);
    }
    // The order matters: applyInUseLock switches a supplier's category box on when the supplier is
    // not in use, and applyModifyRight must come later to switch it off for a user who may not
    // modify.
    applyInUseLock();
    applyModifyRight();
    if (StartPage != OverviewPage) {
        // The wished page is taken once and reset, so the next showing starts on the overview.
        // Signals are live here, so the change runs through openPage with its right check and its
        // reading of the rows.
        const int page = StartPage;
        StartPage = OverviewPage;
        PageCtl->setCurrentIndex(page);
    }
}

// Opens the card of one existing partner on a given page and waits until it closes. An empty code
// or an unregistered window does nothing; a missing right is told to the user. The checks come
// before the card is fetched, so a refused user never gets a card placed on that partner.
void OpenPartnerCard(const QString &cls, const QString &keyField, const QString &code, int page)
{
    if (code.isEmpty() || !IsWindowRegistered(cls))
        return;
    // A customer card reached from a document holds the user's right to see the customers, as
    // the menu does: a sales clerk without it does not open (and change) the customer's card.
    // The supplier card asks no right (MayViewPartners).
    const partners::PartnerKind kind =
        cls.contains(QLatin1String("Supplier")) ? partners::PartnerKind::Supplier : partners::PartnerKind::Customer;
    if (!partners::MayViewPartners(kind)) {
        ShowMsg(kind == partners::PartnerKind::Customer ? QStringLiteral("您没有查看客户信息的权限")
                                                        : QStringLiteral("您没有查看供应商信息的权限"));
        return;
    }
    // A code typed or carried from a bill reaches no card of a customer the list would hide.
    if (kind == partners::PartnerKind::Customer && !CustomerVisible(code)) {
        ShowMsg(QStringLiteral("您没有查看该客户信息的权限"));
        return;
    }
    auto *card = qobject_cast<TPartnerCardFrm *>(EnsureRegisteredWindow(cls));
    if (!card)
        return;
    if (db::DataSet *ds = card->EdtDbs->dataSet()) {
        if (!ds->isActive())
            ds->open();
        // A filter left by the list could hide the partner from locate, so it is taken off first.
        // When the code is still not found, the card does not open.
        ds->setFiltered(false);
        if (!ds->locate(keyField, code))
            return;
    }
    // Setting StartPage is needed besides setting the page below, because onFormShow turns back to
    // the overview and then goes to StartPage.
    card->StartPage = page;
    // The page is chosen before the card shows too (the card is kept between openings and
    // would come back on the page it was left on).
    card->PageCtl->setCurrentIndex(page);
    DialogService::current().execModal(card);
    card->StartPage = TPartnerCardFrm::OverviewPage;
}

void OpenNewPartnerCard(const QString &cls)
{
    if (!IsWindowRegistered(cls))
        return;
    auto *card = qobject_cast<TPartnerCardFrm *>(EnsureRegisteredWindow(cls));
    if (!card)
        return;
    if (db::DataSet *ds = card->EdtDbs->dataSet()) {
        // A row still being edited is given up without a question, so that the reopened dataset
        // starts clean for the new partner.
        if (ds->isEditing())
            ds->cancel();
        ds->setFiltered(false);
        Reopen(*ds);
        const partners::PartnerKind kind =
            cls.contains(QLatin1String("Supplier")) ? partners::PartnerKind::Supplier : partners::PartnerKind::Customer;
        if (!partners::MayAddPartner(kind))
            return;
        // Triggering a disabled action does nothing, and this one may be disabled from an earlier
        // showing. The right was tested just above, so enabling it here gives nothing away.
        card->DataSetInsert1->setEnabled(true);
        // The row is appended before the card shows; onFormShow then finds a row with an empty
        // code and applies no in-use lock.
        card->DataSetInsert1->trigger();
    }
    card->StartPage = TPartnerCardFrm::OverviewPage;
    card->PageCtl->setCurrentIndex(TPartnerCardFrm::OverviewPage);
    DialogService::current().execModal(card);
}

QToolButton *AddPartnerCardPicture(QHBoxLayout *cell, QWidget *parent, const char *name, db::DataSet *bill,
                                   const QString &cls, const QString &keyField, int page)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("→"));
    b->setToolTip(cls.contains(QLatin1String("Supplier")) ? QStringLiteral("供应商资料") : QStringLiteral("客户资料"));
    cell->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, b, [bill, cls, keyField, page] {
        // The row is read at the click, not when the button is made, so the button follows the
        // bill. Without a row the code is empty and OpenPartnerCard returns. The bill is held by
        // plain pointer and must outlive the button, and keyField must name the code in both
        // datasets.
        const bool row = bill->isActive() && !bill->isEmpty();
        OpenPartnerCard(cls, keyField, row ? bill->value(keyField).toString().trimmed() : QString(), page);
    });
    return b;
}

void TPartnerCardFrm::applyModifyRight()
{
    db::DataSet *ds = dataSet();
    // A row being inserted is never read-only here: adding is governed by its own right, and a
    // user with that right alone could otherwise not fill in the new partner.
    m_readOnly = ds && ds->isActive() && ds->state() != db::DataSet::State::Insert && !partners::MayModifyPartner(m_kind);
    for (QWidget *w : std::as_const(m_fields)) {
        // Text boxes become read-only and stay enabled, so their content can still be selected and
        // copied. A check box has no such mode and is disabled.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setReadOnly(m_readOnly);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->setReadOnly(m_readOnly);
        else if (qobject_cast<widgets::DbCheckBox *>(w))
            w->setEnabled(!m_readOnly);
    }
    // The category box is only switched off here. Switching it on would undo the lock of a
    // supplier in use; that is left to applyInUseLock and the insert handler.
    if (m_readOnly)
        CategoryCmb->setEnabled(false);
    for (widgets::DataGrid *g : {ContactGrd, AddressGrd})
        if (g)
            g->setReadOnly(m_readOnly);
    for (QAction *a : {ContactAddAct, ContactDelAct, AddressAddAct, AddressDelAct})
        if (a)
            a->setEnabled(!m_readOnly);
    for (QPushButton *b : {MainContactBtn, MainAddressBtn})
        if (b)
            b->setEnabled(!m_readOnly);
    // The save button needs both the right and a row in edit, and this runs at each state change,
    // so the button comes with the first change and goes after the save.
    SaveBtn->setVisible(!m_readOnly && ds && ds->isEditing());
}

void TPartnerCardFrm::applyInUseLock()
{
    const QString id = code();
    bool used = false;
    QString why;
    // A partner in use keeps its code in both editions (the card saves by the row's id, and the
    // documents name the code); the full edition keeps its currency (and a supplier its category)
    // too, which its ledgers carry.
    if (!id.isEmpty() && CommonConnection()) {
        try {
            // The message is shared beyond this card, so it is emptied before the check and copied
            // right after it; otherwise the tip could show the reason of an earlier partner.
            UsageMessage.clear();
            used = IsRecordInUse(id, m_kind == PartnerKind::Customer ? 1 : 2);
            why = UsageMessage;
        } catch (const db::DbError &) {
            ReportApplicationException(std::current_exception());
        }
    }
    const QString lockTip = used ? why : QString();
    // The code box is locked in both editions, the currency box in the full edition, and the
    // category box for suppliers of the full edition. A box that is not on the card is null and
    // skipped below.
    QList<QWidget *> locked{edit(Config(m_kind).codeField)};
    if (!IsSimpleEdition())
        locked << fieldWidget(m_kind == PartnerKind::Customer ? QStringLiteral("fstrBbtype") : QStringLiteral("fstrhb"));
    if (m_kind == PartnerKind::Supplier && !IsSimpleEdition())
        locked << CategoryCmb;
    for (QWidget *w : locked) {
        if (!w)
            continue;
        // Sets both ways, on and off, because the same card shows one partner after another. The
        // tip is emptied in the same way when the partner is free.
        w->setEnabled(!used);
        w->setToolTip(lockTip);
    }
}

// Sets the customer's status to the audited value and saves the whole card through save, so other
// pending changes and the child rows are stored with it. Suppliers and an empty dataset are passed
// over.
void TPartnerCardFrm::audit()
{
    db::DataSet *ds = dataSet();
    if (m_kind != PartnerKind::Customer || !ds || !ds->isActive() || ds->isEmpty())
        return;
    try {
        if (!ds->isEditing())
            ds->edit();
        ds->setValue(QStringLiteral("fstr7"), QStringLiteral("客户"));
        // The audit is its own right: it changes the status on a card shown read-only too.
        m_auditing = true;
        // The flag lets this one save past the read-only test. save reports its own exceptions and
        // returns false, so the line below still resets the flag after a failure.
        const bool saved = save();
        m_auditing = false;
        if (saved)
            ShowMsg(QStringLiteral("客户审核成功"));
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Writes the category into the row and proposes the next code with that category's prefix. The
// simple steps come first, so the category stays chosen even when no code can be proposed.
void TPartnerCardFrm::chooseCategory(const QString &categoryId)
{
    if (m_readOnly)
        return;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    const auto &c = Config(m_kind);
    if (!ds->isEditing())
        ds->edit();
    ds->setValue(c.parentField, categoryId);
    // Not every configuration stores the category's name beside its id, so the name is looked up
    // only when there is a field for it.
    if (!c.parentNameField.isEmpty())
        ds->setValue(c.parentNameField, partners::CategoryName(CON(), m_kind, categoryId));
    const QString current = ds->value(c.codeField).toString().trimmed();
    // A code is replaced only while it is empty or still the card's own proposal on a new row.
    // After a first category proposed one number, choosing a second category proposes another; a
    // code typed by the user or already saved stays.
    if (!current.isEmpty() && (current != m_proposedCode || ds->state() != db::DataSet::State::Insert))
        return;
    const QString prefix = partners::CategoryPrefix(CON(), m_kind, categoryId);
    // A category without a prefix proposes nothing, and the user types the code.
    if (prefix.isEmpty())
        return;
    try {
        m_proposedCode = partners::NextPartnerCode(CON(), m_kind, prefix);
        ds->setValue(c.codeField, m_proposedCode);
    } catch (const partners::CodeRangeFull &full) {
        // When the prefix has no number left, the user is told and the code keeps its present
        // value.
        ShowMsg(full.message);
    }
    if (QWidget *name = edit(c.nameField))
        name->setFocus();
}

// Decides whether a page may be shown and prepares its rows; false makes the caller put the old
// page back. Drop-downs are hidden first, since they float over all the pages and belong to a box
// of the page being left.
bool TPartnerCardFrm::openPage(int page)
{
    hideDropDowns();
    // Leaving a page keeps what was typed into its rows.
    try {
        for (db::Query *q : {ContactQry, AddressQry})
            if (q->isActive())
                q->checkBrowseMode();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    // For customers the finance page needs the right of Customer_4Act and is refused without a
    // message; for suppliers it asks no right.
    if (page == FinancePage)
        return m_kind == PartnerKind::Supplier || mayAddAndDelete(QStringLiteral("Customer_4Act"));
    if (page != ContactsPage && page != AddressesPage)
        return true;
    // Contacts and addresses carry the partner's code as their owner, so without a code there is
    // nothing to read them by or to write into them.
    if (code().isEmpty()) {
        ShowMsg(m_kind == PartnerKind::Customer ? QStringLiteral("请先输入客户") : GetRequiredMsg(QStringLiteral("供应商")));
        return false;
    }
    try {
        loadChildren();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    return true;
}

void TPartnerCardFrm::loadChildren()
{
    // Pending rows also survive a changed code: someone who enters contacts for a new partner and
    // then corrects its code keeps them, and the save comes later.
    const QString id = code();
    // Rows typed and not saved yet stay while the card shows the same partner.
    if (m_childrenRead && ContactQry->isActive() && AddressQry->isActive()
        && (id == m_childrenOf || ContactQry->updatesPending() || AddressQry->updatesPending()))
        return;
    const QString owner = partners::ChildOwnerField(m_kind);
    const QVariantMap p{{QStringLiteral("id"), id}};
    m_filling = true;
    // Resets the flag on every way out, also when the read throws. Left set, it would stop typing
    // in a child grid from putting the card into edit, and the change would close unasked.
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_filling};
    for (db::Query *q : {ContactQry, AddressQry}) {
        // After an insert the queries can still hold cached changes of the partner shown before;
        // these are dropped before the new rows are read.
        if (q->isActive())
            q->cancelUpdates();
        q->setConnection(CommonConnection());
        OpenSQL(*q,
                partners::ChildRowsSql(q->updateTable(), owner),
                p);
        // The page shows at least six rows to type into. Both queries then go back to their first
        // row, since filling leaves the last one current.
        fillToSix(q);
        q->first();
    }
    m_childrenOf = id;
    m_childrenRead = true;
}

// The query must be open: addChildRow adds nothing to a closed one, and the count would never
// reach six. Four stored contacts get two blank rows with the order numbers 5 and 6; eight get
// none.
void TPartnerCardFrm::fillToSix(db::Query *q)
{
    while (q->recordCount() < 6)
        addChildRow(q);
}

// Appends a blank row that already has its owner and order number. The post goes into the query's
// cache and not to the database, and a blank row alone does not put the card into edit.
void TPartnerCardFrm::addChildRow(db::Query *q)
{
    if (!q->isActive())
        return;
    // The old value is kept because loadChildren and save call this while the flag is already set;
    // plain clearing would end their filling too early.
    const bool wasFilling = m_filling;
    m_filling = true;
    // A row still being typed is posted first, so that it is kept and counted before the new one
    // gets its number.
    q->checkBrowseMode();
    const int before = q->recordCount();
    q->append();
    q->setValue(QStringLiteral("fintOrder"), before + 1);
    q->setValue(partners::ChildOwnerField(m_kind), code());
    q->post();
    m_filling = wasFilling;
}

void TPartnerCardFrm::deleteChildRow(db::Query *q)
{
    if (!q->isActive() || q->isEmpty())
        return;
    q->deleteRecord();
    db::DataSet *d = dataSet();
    // Deleting does not bring the child query into edit, so the state handler in buildPages sees
    // nothing. The card is put into edit here, or closing it would not ask and the deletion would
    // be lost.
    if (d && d->isActive() && !d->isEditing() && !d->isEmpty())
        d->edit();
}

void TPartnerCardFrm::setMainContact()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !ContactQry->isActive() || ContactQry->isEmpty())
        return;
    // Posts what is still being typed in the contact row, so that the copy below takes the
    // finished values.
    ContactQry->checkBrowseMode();
    if (!ds->isEditing())
        ds->edit();
    // The lists are paired by position and must have the same length and order: entry 3,
    // fstrMobile, goes to fstShoujiNumber for a customer and to fstrRepresentative for a supplier.
    // Empty values are copied too, so nothing of the former main contact remains.
    const QStringList from{"FstrLMName", "fstrTelOne", "fstrTelTwo", "fstrMobile", "fstrEmail", "fstrFax"};
    const QStringList to = m_kind == PartnerKind::Customer
                               ? QStringList{"fstrCustomerContactName", "fstOfficePhotoNumber", "fstOfficePhoneNumber2",
                                             "fstShoujiNumber", "fstrCustomerEmail", "fstrFxNumber"}
                               : QStringList{"fstrSupplyContactName", "fstrlxrtel1", "fstrLxrTel", "fstrRepresentative",
                                             "fstrSupplyEmail", "fstrFaxNumber"};
    for (int i = 0; i < from.size(); ++i)
        ds->setValue(to[i], ContactQry->value(from[i]));
    // The bold row depends on the partner's dataset, which this grid does not show, so the grid
    // has to be told to paint again.
    ContactGrd->view()->viewport()->update();
}

void TPartnerCardFrm::setMainAddress()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !AddressQry->isActive() || AddressQry->isEmpty())
        return;
    AddressQry->checkBrowseMode();
    if (!ds->isEditing())
        ds->edit();
    // The whole street text is copied, and the same text marks the bold row, so later changing
    // either one takes the mark away.
    ds->setValue(Config(m_kind).addressField, AddressQry->value(QStringLiteral("fstrStreet")));
    AddressGrd->view()->viewport()->update();
}

// Opens the drop-down of one box below it, as a plain list or as a grid filled by a statement. One
// grid and one list serve all the boxes, so whatever was open is hidden first and the index goes
// along as the tag that acceptDropDown reads.
void TPartnerCardFrm::showDropDown(const QString &field)
{
    if (m_readOnly)
        return;
    const int drop = dropIndex(m_kind, field);
    QWidget *box = fieldWidget(field);
    db::DataSet *ds = dataSet();
    if (drop < 0 || !box || !ds || !ds->isActive() || !CommonConnection())
        return;
    hideDropDowns();
    const DropDown &d = dropDowns(m_kind)[drop];
    // The box sits on a page while the drop-downs belong to the card, so its position is converted
    // to the card's coordinates.
    const QPoint at = box->mapTo(this, QPoint(0, 0));
    const int width = std::max(box->width(), d.width);
    const QString current = ds->value(field).toString();
    try {
        if (d.list) {
            QString items = d.sql;
            if (items.isEmpty()) { // the customer class: three fixed classes and the VIP sorts
                items = QStringLiteral("普通直接客户,普通间接客户,VIP间接客户,");
                auto r = CON().exec(partners::VipSortsSql());
                while (r.next())
                    items += r.value(0).toString() + u',';
            }
            ShowDropDownList(drop, sListBox, items, current, at, width);
            return;
        }
        const bool simple = IsSimpleEdition();
        // Decides whether the row for a new entry is offered: in the simple edition when the
        // drop-down has an editor table, in the full one by its own flag, and for payment
        // conditions when their window is registered.
        bool newRow = simple ? !d.simpleEditor.table.isEmpty() : d.newRowFull;
        if (d.payCondition)
            newRow = IsWindowRegistered(QStringLiteral("TBaseData_PayConditionFrm"));
        const QString sql = simple && !d.simpleSql.isEmpty() ? d.simpleSql : d.sql;
        QVariantMap params;
        // The code is bound only when the statement names it, so that no parameter is passed which
        // the statement lacks.
        if (sql.contains(QLatin1String(":code")))
            params.insert(QStringLiteral("code"), code());
        // Columns and rows of the box served before are removed, or they would mix with those of
        // the new statement.
        sListGrd->clearColumns();
        sListGrd->setDataSet(nullptr);
        ShowDropDownGrid(drop, sListGrd, sql, current, at, width, newRow, params);
        if (d.payCondition && sListGrd->columnCount() > 0)
            sListGrd->column(0)->setWidth(width);
        if (!simple || sListGrd->isVisible())
            sListGrd->setFocus();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Runs at each typed change of a supplier's name and lists names that contain the text. The chosen
// group is asked for first, and an emptied box just closes the list.
void TPartnerCardFrm::supplierNameTyped()
{
    db::DataSet *ds = dataSet();
    widgets::DbEdit *name = edit(QStringLiteral("fstrSupplyName"));
    if (!ds || !ds->isActive() || !name || !CommonConnection())
        return;
    if (ds->value(QStringLiteral("fstrSupplyParentID")).toString().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("请选择选择供应商分组"));
        return;
    }
    const QString typed = name->text().trimmed();
    hideDropDowns();
    if (typed.isEmpty())
        return;
    QString pattern = typed;
    // The backslash is doubled before the wildcards get theirs, or the new escapes would be
    // doubled too. "5%_a" becomes "5\%\_a", so typed wildcards are searched as plain characters.
    pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    try {
        sListGrd->clearColumns();
        sListGrd->setDataSet(nullptr);
        ShowDropDownGrid(kSupplierNameDrop, sListGrd,
                         partners::SupplierNamesLikeSql(),
                         QString(), name->mapTo(this, QPoint(0, 0)), std::max(name->width(), 200), false,
                         {{QStringLiteral("p"), u'%' + pattern + u'%'}});
        // With no matching name the empty grid is hidden again. It would also keep the name box
        // from saving, which waits while the grid is visible.
        if (!sListGrd->dataSet() || sListGrd->dataSet()->isEmpty())
            sListGrd->hide();
        name->setFocus(); // typing goes on in the box
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Takes the chosen row of whichever drop-down is open and writes it into the partner. The tag
// given at opening tells which box it serves. A call with nothing open changes nothing, which
// covers a second signal for the same click.
void TPartnerCardFrm::acceptDropDown()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    const bool fromList = sListBox->isVisible();
    const int drop = DropDownTag(fromList ? static_cast<QWidget *>(sListBox) : sListGrd);
    if (!fromList && drop == kSupplierNameDrop && sListGrd->isVisible()) {
        db::DataSet *rows = sListGrd->dataSet();
        if (rows && rows->isActive() && !rows->isEmpty()) {
            if (!ds->isEditing())
                ds->edit();
            // Only the name is taken over from the type-ahead list; code and other fields of the
            // new supplier stay as they are.
            ds->setValue(QStringLiteral("fstrSupplyName"), rows->field(0)->value());
        }
        hideDropDowns();
        return;
    }
    if (drop < 0 || drop >= dropDowns(m_kind).size() || (!fromList && !sListGrd->isVisible()))
        return;
    const DropDown &d = dropDowns(m_kind)[drop];
    if (fromList) {
        // The item is fetched before the list is hidden, so that hiding cannot change which one is
        // current. Its text goes into the first target field.
        QListWidgetItem *item = sListBox->currentItem();
        hideDropDowns();
        if (!item)
            return;
        if (!ds->isEditing())
            ds->edit();
        ds->setValue(d.writes.value(0), item->text());
        return;
    }
    db::DataSet *rows = sListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty()) {
        hideDropDowns();
        return;
    }
    // The row for a new entry is no value: it opens the editor and leaves the partner unchanged.
    if (rows->fieldCount() > 0 && rows->field(0)->value().toString() == NewRowMarker) {
        openNewEntryEditor(drop);
        return;
    }
    const QStringList &writes = IsSimpleEdition() && !d.simpleWrites.isEmpty() ? d.simpleWrites : d.writes;
    if (!ds->isEditing())
        ds->edit();
    // Target field i receives result column i. An empty target name skips its column, and the
    // shorter of the two sides ends the loop, so a change to a statement's columns must be matched
    // in its targets.
    for (int i = 0; i < writes.size() && i < rows->fieldCount(); ++i) {
        if (writes[i].isEmpty())
            continue;
        QVariant v = rows->field(i)->value();
        // For such drop-downs the third column is a rate, rounded to two decimals before it is
        // stored: 0.1666 becomes 0.17.
        if (d.roundRate && i == 2)
            v = QString::number(v.toDouble(), 'f', 2).toDouble();
        ds->setValue(writes[i], v);
    }
    hideDropDowns();
}

void TPartnerCardFrm::openNewEntryEditor(int drop)
{
    if (drop < 0) { // the simple edition's categories
        if (m_kind == PartnerKind::Customer)
            ShowInfoSetForm(QStringLiteral("customersort"), QStringLiteral("客户分类"), QStringLiteral("名称"),
                            QStringLiteral("CustomerSortName"), {}, {}, QStringLiteral("customersortid"), 5);
        else
            ShowInfoSetForm(QStringLiteral("Supplysort"), QStringLiteral("供应商分类"), QStringLiteral("名称"),
                            QStringLiteral("SupplySortName"), {}, {}, QStringLiteral("Supplysortid"), 7);
        // The box is filled again after the editor closes, and its selection comes from the row,
        // so a renamed or new category shows at once.
        reloadCategories();
        return;
    }
    const DropDown &d = dropDowns(m_kind)[drop];
    if (d.payCondition) {
        // The editor is handed over as a callback, so the drop-down's own helper decides when it
        // opens and the grid stays tied to its box.
        RefreshDropDownGrid(sListGrd, [] { OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm")); });
        return;
    }
    const InfoTable &t = d.simpleEditor;
    if (t.table.isEmpty())
        return;
    RefreshDropDownGrid(sListGrd, [&t] {
        ShowInfoSetForm(t.table, t.title, t.nameCaption, t.nameField, t.secondCaption, t.secondField, t.idField,
                        t.inUseKind);
    });
}

void TPartnerCardFrm::hideDropDowns()
{
    if (sListGrd)
        sListGrd->hide();
    if (sListBox)
        sListBox->hide();
}

// Filters the keys of the boxes that only a drop-down may fill. Other keys and events go on to the
// base, so Tab, function keys and its own handling keep working.
bool TPartnerCardFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Boxes filled by their drop-downs take no typing; Backspace still clears them. While the
    // box's list is open, the arrows move in it, Return takes its item and Escape closes it.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (sListBox && sListBox->isVisible() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int row = sListBox->currentRow();
            switch (k->key()) {
            case Qt::Key_Down:
                // The row is held within the list. With nothing selected the row is -1, and Down
                // goes to 0; on the last item it stays there.
                sListBox->setCurrentRow(std::min(row + 1, sListBox->count() - 1));
                return true;
            case Qt::Key_Up:
                sListBox->setCurrentRow(std::max(row - 1, 0));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                acceptDropDown();
                return true;
            case Qt::Key_Escape:
                hideDropDowns();
                return true;
            default:
                break;
            }
        }
        // Only printable characters are refused. Tab and the arrows carry no printable text and
        // pass, and combinations with Ctrl or Alt are left alone.
        if (k->key() != Qt::Key_Backspace && !k->text().isEmpty() && k->text().at(0).isPrint()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return true;
    } else if (event->type() == QEvent::InputMethod) {
        // Input methods deliver composed text without key presses, so Chinese text would otherwise
        // get into a box that refuses typing.
        return true;
    }
    return TVazozodarir_BaseDataEdtFrm::eventFilter(watched, event);
}

// A press that no child widget takes arrives here, so a click beside the boxes closes an open
// drop-down.
void TPartnerCardFrm::mousePressEvent(QMouseEvent *event)
{
    hideDropDowns();
    TVazozodarir_BaseDataEdtFrm::mousePressEvent(event);
}

// Stores the partner with its contacts and addresses through PostPartner and tells whether that
// worked. A false result leaves the card open for correction, which done relies on. Exceptions are
// reported here and do not reach the callers.
bool TPartnerCardFrm::save()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return false;
    if (m_readOnly && !m_auditing) {
        ShowMsg(m_kind == PartnerKind::Customer ? QStringLiteral("您没有修改客户的权限") : QStringLiteral("您没有修改供应商的权限"));
        return false;
    }
    try {
        if (!ds->isEditing()) {
            if (ds->isEmpty())
                return false;
            // A row that is only shown is put into edit as well, so the partner and its child rows
            // take the same path whether or not a box was changed.
            ds->edit();
        }
        partners::PartnerChildren children;
        // Child rows are handed over only after loadChildren has read them for this card; before
        // that the queries are closed or hold another partner's rows.
        if (m_childrenRead) {
            children.contacts = ContactQry;
            children.addresses = AddressQry;
        }
        if (!partners::PostPartner(*ds, children))
            return false;
        // The code may have been typed or changed in this edit. Remembering the saved one lets
        // loadChildren see that the rows belong to this partner and keep them.
        m_childrenOf = code();
        if (m_childrenRead) {
            // The page shows six rows again, blank ones at the end.
            m_filling = true;
            fillToSix(ContactQry);
            fillToSix(AddressQry);
            m_filling = false;
        }
        // The lock is worked out for the code just stored.
        applyInUseLock();
        return true;
    } catch (...) {
        // Filling may have been cut short by the exception, so the flag is reset here too.
        m_filling = false;
        ReportApplicationException(std::current_exception());
        return false;
    }
}

void TPartnerCardFrm::done(int result)
{
    // The card's own save question: the answer yes saves the children with the partner.
    db::DataSet *ds = dataSet();
    if (ds && ds->isEditing()) {
        switch (AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"))) {
        case AnswerYes:
            // When the save is refused the card stays open with its changes.
            if (!save())
                return;
            break;
        case AnswerNo:
            // This gives up the partner's changes only; rows cached in the two child queries go
            // when onFormShow closes them at the next showing.
            ds->cancel();
            break;
        // Any other answer, such as cancel, keeps the card open and the row in edit.
        default:
            return;
        }
    }
    hideDropDowns();
    TVazozodarir_BaseDataEdtFrm::done(result);
}

void TPartnerCardFrm::remove()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return;
    try {
        // A partner not yet stored has nothing to delete in the database, so its row is just given
        // up.
        if (ds->state() == db::DataSet::State::Insert) {
            ds->cancel();
        } else {
            // Pending changes are dropped first, so that DeletePartner works on the stored row.
            // When it returns false the card stays open.
            if (ds->isEditing())
                ds->cancel();
            if (!partners::DeletePartner(*ds))
                return;
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    ContactQry->close();
    AddressQry->close();
    m_childrenRead = false;
    // The row is no longer in edit at this point, so closing does not ask whether to save.
    CloseAct->trigger();
}

TBaseData_CustomerCard_DocuFrm::TBaseData_CustomerCard_DocuFrm(QWidget *parent)
    : TPartnerCardFrm(PartnerKind::Customer, parent)
{
}

TBaseData_SupplierCard_DocuFrm::TBaseData_SupplierCard_DocuFrm(QWidget *parent)
    : TPartnerCardFrm(PartnerKind::Supplier, parent)
{
}

// ---- list ----

namespace {
// One place for each kind, customers at 0 and suppliers at 1. A QPointer turns null by itself when
// its window is destroyed, so openList never returns a dead list.
QPointer<TPartnerListFrm> g_openLists[2];
int slot(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? 0 : 1;
}
} // namespace


TPartnerListFrm::TPartnerListFrm(PartnerKind kind, TPartnerCardFrm *card, QWidget *parent)
    : TVazozodarir_BaseDataListFrm(parent), m_kind(kind)
{
    const auto &c = Config(kind);
    setObjectName(c.listName);
    setWindowTitle(c.listCaption);
    // The card is made without a parent, and the list takes it over here. Passing its window flags
    // keeps it a window of its own; setParent without them would turn it into a child area inside
    // the list.
    card->setParent(this, card->windowFlags());
    db::Query *ds = partners::PartnerDataSet(kind);
    DataSource1->setDataSet(ds);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 36);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    for (const auto &[field, caption] : c.columns)
        DBGridEh1->addColumn(field, caption, field == c.nameField ? 180 : 90);
    // The category shows by its name (客户组): each category is read once per load of the list,
    // at its first showing.
    if (widgets::GridColumn *group = DBGridEh1->columnByField(c.parentField)) {
        // Both handlers below share the names, and the shared pointer keeps them alive as long as
        // either is connected. A reload of the rows empties them, so renamed categories show after
        // a refresh.
        auto names = std::make_shared<QHash<QString, QString>>();
        connect(ds, &db::DataSet::rowsReset, this, [names] { names->clear(); });
        group->setTextHook([names, kind](int, const QVariant &v) {
            const QString id = v.toString().trimmed();
            if (id.isEmpty())
                return QString();
            auto it = names->constFind(id);
            if (it == names->constEnd()) {
                QString name;
                try {
                    name = partners::CategoryName(CON(), kind, id).trimmed();
                } catch (const db::DbError &) {
                    // The failure is not remembered, so the next painting tries the lookup again.
                    return id; // shown as stored while the categories cannot be read
                }
                it = names->insert(id, name);
            }
            return *it;
        });
    }

    // The tree and the search box sit left of the grid.
    const CategoryTreePanel tree = AddCategoryTreePanel(this, c.sortTable, c.sortId, c.sortName);
    TreePnl = tree.panel;
    SearchEdt = tree.search;
    SortTree = tree.tree;
    TreeQry = tree.query;
    // A click on a tree node narrows the list by category, and typing in the search box narrows it
    // by name.
    connect(SortTree, &QTreeWidget::itemClicked, this, [this] { filterByCategory(SortTree->NodeCode()); });
    connect(SearchEdt, &QLineEdit::textEdited, this, [this](const QString &t) { filterByName(t); });

    BaseTable = c.table;
    RowFields = {c.codeField, c.parentField, c.nameField};
    EditForm = card;
    FormCreate();
    g_openLists[slot(kind)] = this;
    if (IsSimpleEdition()) {
        // The simple edition offers the new command on the grid's popup too.
        auto *add = new QAction(kind == PartnerKind::Customer ? QStringLiteral("增加客户") : QStringLiteral("增加供应商"),
                                DBGridEh1);
        add->setObjectName(QStringLiteral("AddPartnerItm"));
        // The popup command copies the state of actNew now and follows it later, because
        // onFormShow sets that state by the user's right at each showing.
        add->setEnabled(actNew->isEnabled());
        connect(actNew, &QAction::enabledChanged, add, &QAction::setEnabled);
        connect(add, &QAction::triggered, actNew, &QAction::trigger);
        DBGridEh1->setContextMenuPolicy(Qt::ActionsContextMenu);
        DBGridEh1->addAction(add);
        // And on the category tree: the new partner starts in the selected category.
        SortTree->setContextMenuPolicy(Qt::ActionsContextMenu);
        SortTree->addAction(add);
        // The categories are kept from the list itself.
        SortBtn = AddCategoryButton(Panel2, [this] { editCategories(); });
    }
    // A built filter never widens the customers the user may see: the rule is part of the
    // statement the filter runs, so the database does the narrowing.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] { runFilter(); });
    // Refreshing keeps the visibility rule of the customers.
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        // reloadRows lets its exceptions out, so they are caught here and reported.
        try {
            reloadRows();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
}

TPartnerListFrm::~TPartnerListFrm() = default;

// Gives null when no list of that kind has been built or the last one is gone, so callers have to
// test it.
TPartnerListFrm *TPartnerListFrm::openList(PartnerKind kind)
{
    return g_openLists[slot(kind)];
}

std::pair<QString, QString> TPartnerListFrm::selectedCategory() const
{
    return SelectedCategory(SortTree);
}

void TPartnerListFrm::editCategories()
{
    const auto &c = Config(m_kind);
    ShowInfoSetForm(c.sortTable, m_kind == PartnerKind::Customer ? QStringLiteral("客户分类") : QStringLiteral("供应商分类"),
                    QStringLiteral("名称"), c.sortName, QString(), QString(), c.sortId, 0);
    try {
        // The tree has a connection only once it was set up for reading. Its query is closed
        // first, so that Reload fetches the changed categories and not the rows it already holds.
        if (TreeQry->connection()) {
            TreeQry->close();
            SortTree->Reload();
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TPartnerListFrm::filterByCategory(const QString &code)
{
    FilterListByCategory(dataSet(), Config(m_kind).parentField, code);
}

void TPartnerListFrm::filterByName(const QString &text)
{
    FilterListByName(dataSet(), Config(m_kind).nameField, text);
}

// Runs the built condition against the partner table. For customers the visibility rule is added
// with its bound values in params; for suppliers the condition goes through unchanged.
ListFilterResult TPartnerListFrm::runFilter()
{
    if (!dataSet())
        return {};
    QVariantMap params;
    QString condition = FilterCondition.trimmed();
    if (m_kind == PartnerKind::Customer) {
        const QString visible = CustomerVisibleCondition(Config(m_kind).codeField, params);
        // The brackets are needed because "and" binds tighter than "or": "a or b and v" would let
        // through every row of a, whether visible or not.
        if (!visible.isEmpty())
            condition = condition.isEmpty() ? visible : u'(' + condition + QStringLiteral(") and ") + visible;
    }
    const ListFilterResult result = RunListFilter(*DBGridEh1, BaseTable, condition, true, params);
    ApplyListDateFormats(DBGridEh1);
    return result;
}

void TPartnerListFrm::reloadRows()
{
    auto *ds = qobject_cast<db::Query *>(dataSet());
    if (!ds || !CommonConnection())
        return;
    const auto &c = Config(m_kind);
    QVariantMap params;
    QString where;
    if (m_kind == PartnerKind::Customer)
        where = CustomerFilterCondition(c.codeField, params);
    // The filter set from the tree or the search box is taken off, so a refresh shows all the rows
    // that the statement returns. Suppliers get an empty condition.
    ds->setFiltered(false);
    OpenSQL(*ds, partners::PartnersSql(c, where), params);
}

void TPartnerListFrm::onFormShow()
{
    // The option YbszCbm14 decides whether the category panel is shown; the tree is loaded in
    // either case once it has a connection.
    TreePnl->setVisible(OptionOn(QStringLiteral("YbszCbm14")));
    // The rows were read by the base as the window showed.
    try {
        if (TreeQry->connection())
            SortTree->Reload();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // The right is asked at each showing, and the popup command follows through the signal
    // connected in the constructor.
    actNew->setEnabled(partners::MayAddPartner(m_kind));
}

void TPartnerListFrm::closeEvent(QCloseEvent *event)
{
    // Later users of the shared dataset get every row they may see, not this list's filters.
    if (db::DataSet *ds = dataSet())
        ds->setFiltered(false);
    TVazozodarir_BaseDataListFrm::closeEvent(event);
}

// The card made here has no parent yet; the base constructor adopts it, and from then on it is
// destroyed with the list.
TBaseData_CustomerCard_ListRepFrm::TBaseData_CustomerCard_ListRepFrm(QWidget *parent)
    : TPartnerListFrm(PartnerKind::Customer, new TBaseData_CustomerCard_DocuFrm, parent)
{
}

TBaseData_SupplierInformation_ListFrm::TBaseData_SupplierInformation_ListFrm(QWidget *parent)
    : TPartnerListFrm(PartnerKind::Supplier, new TBaseData_SupplierCard_DocuFrm, parent)
{
}
