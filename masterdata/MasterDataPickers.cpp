#include "masterdata/MasterDataPickers.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/Choice_Pickers.h"
#include "masterdata/PartnerNewCategory.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QAction>
#include <QPushButton>
#include <QHeaderView>
#include <QShowEvent>
#include <QTreeWidget>
#include "core/LoginContext.h"
#include "platform/data/Field.h"
#include "platform/data/Connection.h"

namespace {
const QString CustomerStatus = QStringLiteral("客户");

// The machine list is the printing presses; the three scheduling columns are carried empty
// until production scheduling fills them, so callers may read them already.
const char *MachineSql = "select fstrMachinNo, fstrMachinName, fstrMachineSortDH,"
                         " cast(null as varchar(20)) as MACHINEDATE,"
                         " cast(null as varchar(20)) as MACHINENextDATE,"
                         " cast(null as varchar(20)) as MACHINEkxsj"
                         " from SaleType where fstrMachineSortDH = :sort order by fstrMachinNo";
} // namespace

const QList<PickerConfig> &PickerConfigs()
{
    static const QList<PickerConfig> configs{
        {"TChoice_CustomerFrm", "选择客户", "SELECT * FROM CUSTOMER", "fstrCustomerName",
         {{"ROWNO", "#", 30}, {"fstrCustomerID", "代码", 80}, {"fstrCustomerName", "客户名称", 220},
          {"Customersortname", "组", 100}},
         PickerNewKind::OpenCard, "TBaseData_CustomerCard_DocuFrm", "Customer_3Act", "customersort", true, true, {}},
        {"TChoice_SupplyFrm", "选择供应商", "select * from supply order by fstrSupplyID", "fstrSupplyname",
         {{"ROWNO", "*", 30}, {"fstrSupplyID", "代号", 80}, {"fstrSupplyName", "名称", 220},
          {"fstrSupplyParentName", "组", 100}},
         PickerNewKind::OpenCard, "TBaseData_SupplierCard_DocuFrm", "Base_GysAct", "supplysort", false, true, {}},
        {"TChoice_StaffFrm", "选择职员", "select * from clerkinfo order by fstrClerkID", "fstrclerkname",
         {{"ROWNO", "*", 30}, {"fstrClerkID", "工号", 60}, {"fstrClerkName", "姓名", 120}, {"fstrDepart", "部门", 100},
          {"fstrAddressName", "家庭地址", 120, false}, {"fstrHomePhotoNumber", "电话号码", 100, false}},
         PickerNewKind::MainAction, "Base_clerkAct", "", "", false, true, {}},
        {"TChoice_DepartmentFrm", "选择部门", "select * from department order by DeptCode", "DeptName",
         {{"DeptCode", "部门代码", 80}, {"DeptName", "部门名称", 160}, {"DeptDirector", "负责人", 80, false},
          {"DeptMemo", "备注", 120, false}},
         PickerNewKind::Hidden, "", "", "", false, false, {}},
        {"TChoice_SelWarehousFrm", "选择仓库", "select * from Warehouse order by WhCode", "WhName",
         {{"ROWNO", "*", 30}, {"WhCode", "仓库编号", 80}, {"WhName", "仓库名称", 160}, {"WhDirector", "负责人", 80, false},
          {"WhMemo", "备注", 120, false}},
         PickerNewKind::Hidden, "", "", "", false, true, {}},
        {"TChoice_SelMarketerFrm", "选择销售人员", "select * from Sale_SaleMan order by fstrManCode", "fstrManName",
         {{"ROWNO", "#", 30}, {"fstrManCode", "代码", 80}, {"fstrManName", "销售人员名称", 160}},
         PickerNewKind::MainAction, "Base_SalemanAct", "", "", false, false, {}},
        {"TChoice_SelMachineFrm", "选择机器", MachineSql, "fstrMachinName",
         {{"ROWNO", "#", 30}, {"fstrMachinName", "名称", 180}, {"MACHINEDATE", "完工时间", 100, false},
          {"MACHINENextDATE", "下次任务", 100, false}, {"MACHINEkxsj", "空闲时间(分钟)", 100, false}},
         PickerNewKind::Hidden, "", "", "", false, false, {{QStringLiteral("sort"), QStringLiteral("印刷设备")}}},
        {"TChoice_DriverFrm", "选择驾驶员", "select * from Driver order by Drivers", "DriverName",
         {{"ROWNO", "*", 30}, {"DriverName", "驾驶员", 100}, {"DriverCount", "车牌号", 100}, {"fstr1", "电话号码", 120}},
         PickerNewKind::Hidden, "", "", "", false, false, {}},
    };
    return configs;
}

const PickerConfig *FindPickerConfig(const QString &className)
{
    for (const PickerConfig &s : PickerConfigs()) {
        if (className == QLatin1String(s.className))
            return &s;
    }
    return nullptr;
}

QString CustomerPickerSql(QVariantMap &params)
{
    params.insert(QStringLiteral("status"), CustomerStatus);
    return QStringLiteral("SELECT CUSTOMER.*, Customersortname FROM CUSTOMER, customersort"
                          " where fstrCustomerParentID = CustomerSortId AND fstr7 = :status")
         + CustomerFilterCondition(QStringLiteral("CUSTOMER.fstrCustomerID"), params)
         + QStringLiteral(" order by CUSTOMER.fstrCustomerID");
}

TChoice_PickerFrm::TChoice_PickerFrm(const QString &className, QWidget *parent)
    : TVazozodarir_FormatSelFrm(parent), m_config(FindPickerConfig(className))
{
    Q_ASSERT(m_config);
    setObjectName(className.mid(1));
    setWindowTitle(QString::fromUtf8(m_config->caption));
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    for (const PickerColumn &c : m_config->columns) {
        widgets::GridColumn *col = SelGrd->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
        col->setVisible(c.visible);
    }
    PickerSQL = QString::fromUtf8(m_config->sql);
    PickerParams = m_config->params;
    FindField = QString::fromUtf8(m_config->findField);
    NewBtn->setVisible(m_config->newKind != PickerNewKind::Hidden);
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    if (*m_config->sortTable) {
        SortTree = new QTreeWidget(this);
        SortTree->setObjectName(QStringLiteral("SortTree"));
        SortTree->setHeaderHidden(true);
        SortTree->setRootIsDecorated(false);
        SortTree->setFixedWidth(150);
        SortTree->setVisible(false);
        if (auto *outer = qobject_cast<QBoxLayout *>(layout())) {
            auto *middle = new QHBoxLayout;
            middle->setContentsMargins(0, 0, 0, 0);
            middle->setSpacing(0);
            const int at = outer->indexOf(SelGrd);
            outer->removeWidget(SelGrd);
            middle->addWidget(SortTree);
            middle->addWidget(SelGrd, 1);
            outer->insertLayout(at, middle, 1);
        }
        connect(SortTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { SortTreeClick(item); });
    }
    if (IsSimpleEdition() && *m_config->sortTable) {
        SortBtn = new QPushButton(QStringLiteral("设置分类信息"), Panel2);
        SortBtn->setObjectName(QStringLiteral("SortBtn"));
        SortBtn->setAutoDefault(false);
        if (auto *row = qobject_cast<QBoxLayout *>(Panel2->layout()))
            row->insertWidget(1, SortBtn);
        connect(SortBtn, &QPushButton::clicked, this, [this] { SortBtnClick(); });
        // The new command on the grid's popup too.
        auto *add = new QAction(m_config->customerList ? QStringLiteral("增加客户") : QStringLiteral("增加供应商"), SelGrd);
        add->setObjectName(QStringLiteral("AddPartnerItm"));
        connect(add, &QAction::triggered, this, [this] { NewBtnClick(); });
        SelGrd->setContextMenuPolicy(Qt::ActionsContextMenu);
        SelGrd->addAction(add);
        if (SortTree) {
            // And on the category tree, where the new partner takes the node's category.
            SortTree->setContextMenuPolicy(Qt::ActionsContextMenu);
            SortTree->addAction(add);
        }
    }
    FormCreate();
}

void TChoice_PickerFrm::rebuildList()
{
    if (!m_config->customerList)
        return;
    PickerParams.clear();
    PickerSQL = CustomerPickerSql(PickerParams);
}

void TChoice_PickerFrm::showEvent(QShowEvent *event)
{
    // The visibility filter may have changed since the last showing (another user logged in).
    if (!event->spontaneous())
        rebuildList();
    TVazozodarir_FormatSelFrm::showEvent(event);
}

void TChoice_PickerFrm::onFormShow()
{
    loadSortTree();
    if (*m_config->newRight)
        NewBtn->setEnabled(MainActionEnabled(QString::fromUtf8(m_config->newRight)));
}

void TChoice_PickerFrm::NewBtnClick()
{
    if (m_config->newKind == PickerNewKind::Hidden || !NewBtn->isEnabled())
        return;
    const QString target = QString::fromUtf8(m_config->newTarget);
    if (m_config->newKind == PickerNewKind::OpenCard) {
        // A partner added in the card starts in the category selected in the tree.
        const bool withCategory = IsSimpleEdition() && *m_config->sortTable && SortTree && SortTree->isVisible()
                                  && SortTree->currentItem();
        const partners::PartnerKind kind =
            m_config->customerList ? partners::PartnerKind::Customer : partners::PartnerKind::Supplier;
        if (withCategory) {
            const QTreeWidgetItem *node = SortTree->currentItem();
            const QString code = node->data(0, Qt::UserRole).toString();
            partners::SetNewPartnerCategory(kind, {code, node->text(0).section(u'|', 1)});
        }
        OpenRegisteredWindow(target);
        partners::SetNewPartnerCategory(kind, {});
    } else
        ExecuteMainAction(target);
    reopenList();
}

void TChoice_PickerFrm::reopenList()
{
    rebuildList();
    if (db::DataSet *ds = dataSet()) {
        SetDataSetSQL(*ds, PickerSQL, PickerParams);
        ds->setFiltered(false);
        Reopen(*ds);
    }
    Edit1->clear();
}

void TChoice_PickerFrm::loadSortTree()
{
    if (!SortTree)
        return;
    SortTree->clear();
    SortTree->setVisible(OptionOn(QStringLiteral("YbszCbm14")));
    if (!SortTree->isVisibleTo(this))
        return;
    const QString sql = m_config->customerList
        ? QStringLiteral("SELECT CustomerSortID, CustomerSortName FROM customersort order by CustomerSortID")
        : QStringLiteral("SELECT SupplySortID, SupplySortName FROM supplysort order by SupplySortID");
    auto r = CON().exec(sql);
    while (r.next()) {
        const QString code = r.value(0).toString();
        auto *item = new QTreeWidgetItem(SortTree, {code + u'|' + r.value(1).toString()});
        item->setData(0, Qt::UserRole, code);
    }
}

void TChoice_PickerFrm::SortTreeClick(QTreeWidgetItem *item)
{
    db::DataSet *ds = dataSet();
    if (!item || !ds || !ds->isActive())
        return;
    // The tree's filter and the find box's replace each other.
    {
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    const QString code = item->data(0, Qt::UserRole).toString();
    const QString field = m_config->customerList ? QStringLiteral("fstrCustomerParentID") : QStringLiteral("fstrSupplyParentID");
    if (!ds->findField(field))
        return;
    ds->setFilterFunction([field, code](const db::DataSet &row) { return row.fieldByName(field)->asString().startsWith(code); });
    ds->setFiltered(true);
}

void TChoice_PickerFrm::SortBtnClick()
{
    if (m_config->customerList)
        ShowInfoSetForm(QStringLiteral("customersort"), QStringLiteral("客户分类"), QStringLiteral("名称"),
                        QStringLiteral("CustomerSortName"), {}, {}, QStringLiteral("customersortid"), 5);
    else
        ShowInfoSetForm(QStringLiteral("Supplysort"), QStringLiteral("供应商分类"), QStringLiteral("名称"),
                        QStringLiteral("SupplySortName"), {}, {}, QStringLiteral("Supplysortid"), 7);
    // Category names show in the list and the tree: re-read both.
    reopenList();
    loadSortTree();
}

void RegisterMasterDataPickers()
{
    const bool simple = IsSimpleEdition();
    auto add = [simple](const char *name, WindowFactory factory) {
        const PickerConfig *c = FindPickerConfig(QLatin1String(name));
        if (c && (!simple || c->simpleEdition))
            RegisterWindow(QLatin1String(name), WindowKind::Picker, std::move(factory));
    };
    add("TChoice_CustomerFrm", [] { return new TChoice_CustomerFrm; });
    add("TChoice_SupplyFrm", [] { return new TChoice_SupplyFrm; });
    add("TChoice_StaffFrm", [] { return new TChoice_StaffFrm; });
    add("TChoice_DepartmentFrm", [] { return new TChoice_DepartmentFrm; });
    add("TChoice_SelWarehousFrm", [] { return new TChoice_SelWarehousFrm; });
    add("TChoice_SelMarketerFrm", [] { return new TChoice_SelMarketerFrm; });
    add("TChoice_SelMachineFrm", [] { return new TChoice_SelMachineFrm; });
    add("TChoice_DriverFrm", [] { return new TChoice_DriverFrm; });
}
