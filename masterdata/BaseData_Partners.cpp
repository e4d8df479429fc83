#include "masterdata/BaseData_Partners.h"
#include "masterdata/MasterDataWindows.h"

#include "core/AppErrorHandler.h"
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
#include "platform/widgets/DbEdit.h"

#include <QAction>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace partners {

struct PartnerConfig
{
    QString cardName, cardCaption, listName, listCaption, table, codeField, nameField, parentField, parentNameField;
    QString sortTable, sortId, sortName, sortDh;
    QList<std::pair<QString, QString>> cardFields; // field, caption
    QList<std::pair<QString, QString>> columns;
    QString addRight; // main-window action whose right governs add and delete
};

const PartnerConfig &Config(PartnerKind kind)
{
    static const PartnerConfig customer{
        "TBaseData_CustomerCard_DocuFrm", "客户卡片", "TBaseData_CustomerCard_ListRepFrm", "客户卡片", "Customer",
        "fstrCustomerID", "fstrCustomerName", "fstrCustomerParentID", {}, "customersort", "customersortid",
        "customersortname", "customersortdh",
        {{"fstrCustomerID", "客户代码"}, {"fstr7", "客户状态"}, {"fstrCustomerName", "客户名称"},
         {"fstrenglish", "客户简称"}, {"fstrBbtype", "货币种类"}, {"fstrCustomerContactName", "联系人"},
         {"fstOfficePhotoNumber", "电话1"}, {"fstOfficePhoneNumber2", "电话2"}, {"fstShoujiNumber", "手机"},
         {"fstrCustomerEmail", "Email"}, {"fstrFxNumber", "传真号码"}, {"fstrFaMan", "公司法人"},
         {"fstrCustomerAddressName", "公司地址"}, {"fstrwww", "网址"}, {"Fstrobligate2", "销售员"},
         {"fstrProperty1", "客户属性"}, {"fstr10", "交货方式"}, {"fstrPaymentCondition", "付款条件"},
         {"fstrCWTaxGroup", "税收组"}, {"fstrkaipiao", "开票到"}, {"Fstr1", "客户类型"},
         {"fstrCustomerPostalCode", "备注"}},
        {{"fstrCustomerID", "客户代码"}, {"fstrCustomerName", "客户名称"}, {"fstrCustomerContactName", "联系人"},
         {"fstOfficePhotoNumber", "电话"}, {"fstShoujiNumber", "手机号码"}, {"fstrCustomerAddressName", "地址"},
         {"Fstr1", "客户类型"}, {"fstrProperty1", "客户属性"}, {"fstrobligate2", "销售人员"},
         {"fstrCustomerParentID", "客户组"}, {"fstrPaymentCondition", "付款条件"}, {"fstr7", "客户状态"},
         {"fstr10", "发货方式"}},
        "Base_KhAct"};
    static const PartnerConfig supplier{
        "TBaseData_SupplierCard_DocuFrm", "供应商卡片", "TBaseData_SupplierInformation_ListFrm", "供应商信息", "Supply",
        "fstrSupplyID", "fstrSupplyName", "fstrSupplyParentID", "fstrSupplyParentName", "supplysort", "supplysortid",
        "supplysortname", "supplysortdh",
        {{"fstrSupplyID", "供应商代码"}, {"fstrSupplyName", "供应商名称"}, {"fstr6", "简称"}, {"fstrhb", "货币"},
         {"fstrSupplyContactName", "联系人"}, {"fstrlxrtel1", "电话"}, {"fstrRepresentative", "手机"},
         {"fstrFaxNumber", "传真"}, {"fstrSupplyEmail", "Email"}, {"fstrlegalPerson", "法人"},
         {"fstrSupplyAddressName", "地址"}, {"fstrwww", "网址"}, {"fstrCgName", "采购员"},
         {"fstrPaymentCondition", "付款条款"}, {"fstrPayDate", "付款方式"}, {"fstrCWTaxGroup", "税收代码"},
         {"fstrSupplyMemo", "备注"}},
        {{"fstrSupplyID", "供应商代码"}, {"fstrSupplyName", "供应商名称"}, {"fstrSupplyContactName", "联系人"},
         {"fstrlxrtel1", "电话"}, {"fstrRepresentative", "手机"}, {"fstrCgName", "采购人员"},
         {"fstrSupplyParentName", "供应商组"}, {"fstrPaymentCondition", "付款条件"}},
        "Base_GysAct"};
    return kind == PartnerKind::Customer ? customer : supplier;
}

} // namespace partners

using partners::Config;

namespace {
// The right of the main window's action; without a main window (tools, tests) nothing is governed.
bool mayAddAndDelete(const QString &action)
{
    return !MainWindow() || MainActionEnabled(action);
}
} // namespace

using partners::PartnerKind;

// ---- card ----

TPartnerCardFrm::TPartnerCardFrm(PartnerKind kind, QWidget *parent)
    : TVazozodarir_BaseDataEdtFrm(parent), m_kind(kind)
{
    const auto &c = Config(kind);
    setObjectName(c.cardName);
    setWindowTitle(c.cardCaption);
    db::Query *ds = partners::PartnerDataSet(kind);
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    auto *grid = new QGridLayout;
    CategoryCmb = new QComboBox(this);
    CategoryCmb->setObjectName(QStringLiteral("CategoryCmb"));
    grid->addWidget(new QLabel(kind == PartnerKind::Customer ? QStringLiteral("客户分类") : QStringLiteral("供应商分类"), this),
                    0, 0);
    grid->addWidget(CategoryCmb, 0, 1);
    int i = 1;
    for (const auto &[field, caption] : c.cardFields) {
        auto *e = new widgets::DbEdit(this);
        e->setObjectName(field + QStringLiteral("Edt"));
        e->setDataField(field);
        e->setDataSet(ds);
        m_edits << e;
        const int row = i / 2, col = (i % 2) * 2;
        grid->addWidget(new QLabel(caption, this), row, col);
        grid->addWidget(e, row, col + 1);
        ++i;
    }
    if (outer)
        outer->insertLayout(0, grid);
    else
        setLayout(grid);
    connect(CategoryCmb, &QComboBox::activated, this,
            [this](int index) { chooseCategory(CategoryCmb->itemData(index).toString()); });
    EdtDbs->setDataSet(ds);
    KeyEdit = edit(c.codeField);
    resize(640, 460);
    FormCreate();
    // Saving and deleting run in one transaction with the rows that go with the partner.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(DataSetDelete1, &QAction::triggered, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { save(); });
    connect(DataSetDelete1, &QAction::triggered, this, [this] { remove(); });
    connect(CheckAct, &QAction::triggered, this, [this] { audit(); });
}

widgets::DbEdit *TPartnerCardFrm::edit(const QString &field) const
{
    for (auto *e : m_edits)
        if (e->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

void TPartnerCardFrm::reloadCategories()
{
    const auto &c = Config(m_kind);
    CategoryCmb->clear();
    if (!CommonConnection())
        return;
    auto r = CON().exec(QStringLiteral("select %1, %2, %3 from %4 order by %1").arg(c.sortId, c.sortName, c.sortDh, c.sortTable));
    while (r.next())
        CategoryCmb->addItem(r.value(2).toString() + u'|' + r.value(1).toString(), r.value(0).toString());
}

void TPartnerCardFrm::onFormShow()
{
    reloadCategories();
    const auto &c = Config(m_kind);
    if (auto *ds = dataSet(); ds && ds->isActive())
        CategoryCmb->setCurrentIndex(CategoryCmb->findData(ds->value(c.parentField).toString().trimmed()));
    const bool mayChange = mayAddAndDelete(c.addRight);
    AddBtn->setEnabled(mayChange);
    DelBtn->setEnabled(mayChange);
    // Customers are audited only while new customers wait for review.
    Checkbtn->setVisible(m_kind == PartnerKind::Customer && OptionOn(QStringLiteral("YbszCbm26")));
}

void TPartnerCardFrm::audit()
{
    db::DataSet *ds = dataSet();
    if (m_kind != PartnerKind::Customer || !ds || !ds->isActive() || ds->isEmpty())
        return;
    try {
        if (!ds->isEditing())
            ds->edit();
        ds->setValue(QStringLiteral("fstr7"), QStringLiteral("客户"));
        if (partners::PostPartner(*ds))
            ShowMsg(QStringLiteral("客户审核成功"));
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TPartnerCardFrm::chooseCategory(const QString &categoryId)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    const auto &c = Config(m_kind);
    if (!ds->isEditing())
        ds->edit();
    ds->setValue(c.parentField, categoryId);
    if (!c.parentNameField.isEmpty())
        ds->setValue(c.parentNameField, partners::CategoryName(CON(), m_kind, categoryId));
    if (!ds->value(c.codeField).toString().trimmed().isEmpty())
        return;
    const QString prefix = partners::CategoryPrefix(CON(), m_kind, categoryId);
    if (prefix.isEmpty())
        return;
    try {
        ds->setValue(c.codeField, partners::NextPartnerCode(CON(), m_kind, prefix));
    } catch (const partners::CodeRangeFull &full) {
        ShowMsg(full.message);
    }
}

void TPartnerCardFrm::save()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    try {
        if (!ds->isEditing())
            ds->edit();
        partners::PostPartner(*ds);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TPartnerCardFrm::remove()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return;
    try {
        if (ds->state() == db::DataSet::State::Insert) {
            ds->cancel();
        } else {
            if (ds->isEditing())
                ds->cancel();
            if (!partners::DeletePartner(*ds))
                return;
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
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
    card->setParent(this, card->windowFlags());
    db::Query *ds = partners::PartnerDataSet(kind);
    DataSource1->setDataSet(ds);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 36);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    for (const auto &[field, caption] : c.columns)
        DBGridEh1->addColumn(field, caption, field == c.nameField ? 180 : 90);

    TreePnl = new QFrame(this);
    TreePnl->setObjectName(QStringLiteral("TreePnl"));
    auto *treeLay = new QVBoxLayout(TreePnl);
    treeLay->setContentsMargins(0, 0, 0, 0);
    SearchEdt = new QLineEdit(this);
    SearchEdt->setObjectName(QStringLiteral("SearchEdt"));
    SearchEdt->setPlaceholderText(QStringLiteral("名称"));
    TreeQry = new db::Query(CommonConnection(), QStringLiteral("select * from %1 order by %2").arg(c.sortTable, c.sortId), this);
    TreeQry->setObjectName(QStringLiteral("TreeQry"));
    SortTree = new widgets::CategoryTree(TreePnl);
    SortTree->setObjectName(QStringLiteral("SortTree"));
    SortTree->setDataField(c.sortId);
    SortTree->setFieldCodeName(c.sortName);
    SortTree->setFieldCodeRuls(QStringLiteral("4444"));
    SortTree->setMaxLevel(4);
    SortTree->setDataSet(TreeQry);
    treeLay->addWidget(SearchEdt);
    treeLay->addWidget(SortTree);
    TreePnl->setFixedWidth(200);
    // The tree and the search box sit left of the grid.
    if (auto *mid = qobject_cast<QBoxLayout *>(Panel222->layout())) {
        const int at = mid->indexOf(DBGridEh1);
        mid->removeWidget(DBGridEh1);
        auto *row = new QHBoxLayout;
        row->addWidget(TreePnl);
        row->addWidget(DBGridEh1, 1);
        mid->insertLayout(at < 0 ? 0 : at, row, 1);
    }
    connect(SortTree, &QTreeWidget::itemClicked, this, [this] { filterByCategory(SortTree->NodeCode()); });
    connect(SearchEdt, &QLineEdit::textEdited, this, [this](const QString &t) { filterByName(t); });

    BaseTable = c.table;
    EditForm = card;
    FormCreate();
    g_openLists[slot(kind)] = this;
    // A built filter never widens the customers the user may see.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] {
        actSearchExecute();
        restrictToVisibleCustomers();
    });
    // Refreshing keeps the visibility rule of the customers.
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        try {
            reloadRows();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
}

TPartnerListFrm::~TPartnerListFrm() = default;

TPartnerListFrm *TPartnerListFrm::openList(PartnerKind kind)
{
    return g_openLists[slot(kind)];
}

std::pair<QString, QString> TPartnerListFrm::selectedCategory() const
{
    if (!SortTree || !SortTree->currentItem())
        return {};
    return {SortTree->NodeCode(), SortTree->NodeName()};
}

void TPartnerListFrm::filterByCategory(const QString &code)
{
    db::DataSet *ds = dataSet();
    if (!ds || code.isEmpty())
        return;
    const QString field = Config(m_kind).parentField;
    ds->setFiltered(false);
    ds->setFilterFunction([field, code](const db::DataSet &d) { return d.value(field).toString().startsWith(code); });
    ds->setFiltered(true);
}

void TPartnerListFrm::filterByName(const QString &text)
{
    db::DataSet *ds = dataSet();
    if (!ds)
        return;
    const QString field = Config(m_kind).nameField;
    const QString part = text.trimmed();
    ds->setFiltered(false);
    if (part.isEmpty())
        return;
    ds->setFilterFunction(
        [field, part](const db::DataSet &d) { return d.value(field).toString().contains(part, Qt::CaseInsensitive); });
    ds->setFiltered(true);
}

void TPartnerListFrm::restrictToVisibleCustomers()
{
    db::DataSet *ds = dataSet();
    if (m_kind != PartnerKind::Customer || !ds || !ds->isActive() || !CustomerFilterOn || IsSuperUser)
        return;
    const QStringList visible = CustomerFilterIds + QStringList{QStringLiteral("0")};
    const QString field = Config(m_kind).codeField;
    ds->setFiltered(false);
    ds->setFilterFunction([visible, field](const db::DataSet &d) { return visible.contains(d.value(field).toString()); });
    ds->setFiltered(true);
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
    ds->setFiltered(false);
    OpenSQL(*ds, QStringLiteral("select * from %1 where 1 = 1%2 order by %3").arg(c.table, where, c.codeField), params);
}

void TPartnerListFrm::onFormShow()
{
    TreePnl->setVisible(OptionOn(QStringLiteral("YbszCbm14")));
    try {
        reloadRows();
        if (TreeQry->connection())
            SortTree->Reload();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    const bool mayAdd = mayAddAndDelete(Config(m_kind).addRight);
    actNew->setEnabled(mayAdd);
}

void TPartnerListFrm::closeEvent(QCloseEvent *event)
{
    // Later users of the shared dataset get every row they may see, not this list's filters.
    if (db::DataSet *ds = dataSet())
        ds->setFiltered(false);
    TVazozodarir_BaseDataListFrm::closeEvent(event);
}

TBaseData_CustomerCard_ListRepFrm::TBaseData_CustomerCard_ListRepFrm(QWidget *parent)
    : TPartnerListFrm(PartnerKind::Customer, new TBaseData_CustomerCard_DocuFrm, parent)
{
}

TBaseData_SupplierInformation_ListFrm::TBaseData_SupplierInformation_ListFrm(QWidget *parent)
    : TPartnerListFrm(PartnerKind::Supplier, new TBaseData_SupplierCard_DocuFrm, parent)
{
}
