/*
 * Turns a PickerConfig into a working picker window and registers the pickers of the running
 * edition. The constructor builds the columns, the new-entry button and, where a category table is
 * configured, the tree. At each real showing a customer list gets a fresh statement, and
 * onFormShow loads the tree and applies the right to add. Adding an entry or editing categories
 * ends in reopenList, which drops the filter and reads the list again; the tree and the find box
 * share that one filter.
 */
#include "masterdata/MasterDataPickers.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_Partners.h"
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

// The class name must be in the picker table. Q_ASSERT catches an unknown one in debug builds
// only, and the lines after it use the configuration without a check.
TChoice_PickerFrm::TChoice_PickerFrm(const QString &className, QWidget *parent)
    : TVazozodarir_FormatSelFrm(parent), m_config(FindPickerConfig(className))
{
    Q_ASSERT(m_config);
    // Drops the leading T, so TChoice_StaffFrm is named Choice_StaffFrm.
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
    // The first column after the line number is the record's code (unless it is the searched
    // name itself): a code typed into the find box finds its record too.
    for (const PickerColumn &c : m_config->columns) {
        const QString field = QString::fromUtf8(c.field);
        if (field.compare(QLatin1String("ROWNO"), Qt::CaseInsensitive) == 0)
            continue;
        // The loop looks at one column after ROWNO and stops. For customers that is
        // fstrCustomerID, which becomes CodeField; for drivers it is DriverName, the searched
        // column itself, so CodeField is not set.
        if (field.compare(FindField, Qt::CaseInsensitive) != 0)
            CodeField = field;
        break;
    }
    NewBtn->setVisible(m_config->newKind != PickerNewKind::Hidden);
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    // An empty string means no category table, so the test is on the first character; the
    // configuration's texts must not be null.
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
            // The grid's position is taken before it is removed, so that the tree and grid
            // together go back into the same slot.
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

// The parameters are emptied first because CustomerPickerSql adds to the map, and a value bound
// for an earlier filter would otherwise stay in it. Other pickers keep the statement set by the
// constructor.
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
    // Without a newRight the button keeps the state it has.
    if (*m_config->newRight)
        NewBtn->setEnabled(MainActionEnabled(QString::fromUtf8(m_config->newRight)));
}

void TChoice_PickerFrm::NewBtnClick()
{
    // The popup action calls this method too and is not disabled along with NewBtn, so the right
    // to add has to be tested here.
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
            // A node reads "01|Retail"; section from 1 to the end returns "Retail" and keeps any
            // further bar inside the name.
            partners::SetNewPartnerCategory(kind, {code, node->text(0).section(u'|', 1)});
        }
        // The card opens on a new record, not on the partner it showed last.
        OpenNewPartnerCard(target);
        // Cleared even if none was set, so that the category does not pass to a partner added
        // later from somewhere else.
        partners::SetNewPartnerCategory(kind, {});
    } else
        ExecuteMainAction(target);
    reopenList();
}

// Sets the statement again because rebuildList may have changed it, and lifts the filter so that a
// new record outside the chosen category or search text is not hidden.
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
    // isVisibleTo asks whether the tree would show along with the picker; isVisible would be false
    // as long as the picker itself is not on screen.
    if (!SortTree->isVisibleTo(this))
        return;
    const QString sql = PickerCategoriesSql(m_config->customerList);
    auto r = CON().exec(sql);
    while (r.next()) {
        const QString code = r.value(0).toString();
        auto *item = new QTreeWidgetItem(SortTree, {code + u'|' + r.value(1).toString()});
        // The bare code is kept beside the display text, and SortTreeClick and NewBtnClick read it
        // from here.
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
        // Signals are blocked so that emptying the box does not set off a search that would
        // compete with the filter set below.
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    const QString code = item->data(0, Qt::UserRole).toString();
    const QString field = m_config->customerList ? QStringLiteral("fstrCustomerParentID") : QStringLiteral("fstrSupplyParentID");
    if (!ds->findField(field))
        return;
    // Sub-categories are found by code prefix: "01" keeps rows with "01" and "0102" but not "02".
    // The field and code are captured by value because the function is still used after this
    // method returns.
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
    // reopenList does not touch the tree, so it is loaded separately.
    loadSortTree();
}

// The edition must be known before this runs, since it is read once here. In the simple edition
// the department, marketer, machine and driver pickers are left out, and a name without a
// configuration is skipped silently.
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
