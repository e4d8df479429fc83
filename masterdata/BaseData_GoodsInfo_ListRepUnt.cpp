/*
 * Lists the materials beside a category tree and a search box, with the material card as editor.
 * The rows come from materials::MaterialDataSet(), which the card uses too, so list and card share
 * one current row and one filter. Tree clicks and typed names only filter that dataset, while
 * reloadRows drops the filter and runs the select again. As the dataset outlives the window,
 * closeEvent has to switch the filter off.
 */
#include "masterdata/BaseData_GoodsInfo_ListRepUnt.h"
#include "masterdata/BaseData_GoodsInfo_Rules.h"
#include "masterdata/BaseData_Goods_DocuUnt.h"
#include "masterdata/BaseData_InfoSetFrm.h"

#include "masterdata/CategoryTreePanel.h"
#include "core/AppErrorHandler.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Connection.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
// A QPointer turns null by itself when its window is destroyed, so openList never returns a dead
// list. A second list takes the first one's place, and the first does not come back when the
// second closes.
QPointer<TBaseData_GoodsInfo_ListRepFrm> g_openList;
}

TBaseData_GoodsInfo_ListRepFrm::TBaseData_GoodsInfo_ListRepFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("TBaseData_GoodsInfo_ListRepFrm"));
    setWindowTitle(QStringLiteral("物料信息"));
    auto *cardForm = new TBaseData_Goods_DocuFrm;
    // Passing the card's own window flags keeps it a separate window while this list becomes its
    // owner; setParent without flags would turn it into a widget inside the list.
    cardForm->setParent(this, cardForm->windowFlags());
    db::Query *ds = materials::MaterialDataSet();
    DataSource1->setDataSet(ds);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 36);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    DBGridEh1->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 180);
    DBGridEh1->addColumn(QStringLiteral("fstrProductName2"), QStringLiteral("简称"), 100);
    DBGridEh1->addColumn(QStringLiteral("fstrProductUnit"), QStringLiteral("基本单位"), 60);
    DBGridEh1->addColumn(QStringLiteral("fstrparentproductname"), QStringLiteral("组"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrWarehouseName"), QStringLiteral("备注"), 120);

    const CategoryTreePanel tree =
        AddCategoryTreePanel(this, QStringLiteral("productsort"), QStringLiteral("ProductSortID"), QStringLiteral("ProductSortName"));
    TreePnl = tree.panel;
    SearchEdt = tree.search;
    SortTree = tree.tree;
    TreeQry = tree.query;
    connect(SortTree, &QTreeWidget::itemClicked, this, [this] { filterByCategory(SortTree->NodeCode()); });
    // textEdited fires for typing only, so text set from code does not start a search.
    connect(SearchEdt, &QLineEdit::textEdited, this, [this](const QString &t) { filterByName(t); });

    BaseTable = QStringLiteral("Product");
    RowFields = {QStringLiteral("fstrParentProduct"), QStringLiteral("fstrProductName")};
    EditForm = cardForm;
    FormCreate();
    // SortBtn stays null in the other edition, so it must be tested before use.
    if (IsSimpleEdition()) {
        SortBtn = AddCategoryButton(Panel2, [this] { editCategories(); });
    }
    g_openList = this;
    // Removes the handlers this window already has on the action, so a refresh runs only the one
    // below. It has to stand before the new connect, or it would remove that one too.
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        try {
            reloadRows();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
}

TBaseData_GoodsInfo_ListRepFrm::~TBaseData_GoodsInfo_ListRepFrm() = default;

// Null when the card is gone or EditForm holds a window of another class.
TBaseData_Goods_DocuFrm *TBaseData_GoodsInfo_ListRepFrm::card() const
{
    return qobject_cast<TBaseData_Goods_DocuFrm *>(EditForm.data());
}

TBaseData_GoodsInfo_ListRepFrm *TBaseData_GoodsInfo_ListRepFrm::openList()
{
    return g_openList;
}

std::pair<QString, QString> TBaseData_GoodsInfo_ListRepFrm::selectedCategory() const
{
    return SelectedCategory(SortTree);
}

void TBaseData_GoodsInfo_ListRepFrm::filterByCategory(const QString &code)
{
    FilterListByCategory(dataSet(), QStringLiteral("fstrParentProduct"), code);
}

void TBaseData_GoodsInfo_ListRepFrm::filterByName(const QString &text)
{
    FilterListByName(dataSet(), QStringLiteral("fstrProductName"), text);
}

// The filter is switched off before the select runs, so a refresh lists every material even while
// a category is still selected in the tree. Without a dataset or a connection it does nothing.
void TBaseData_GoodsInfo_ListRepFrm::reloadRows()
{
    auto *ds = qobject_cast<db::Query *>(dataSet());
    if (!ds || !CommonConnection())
        return;
    ds->setFiltered(false);
    OpenSQL(*ds, goodsinfo::ProductsSql());
}

void TBaseData_GoodsInfo_ListRepFrm::editCategories()
{
    ShowInfoSetForm(QStringLiteral("ProductSort"), QStringLiteral("物料分类"), QStringLiteral("名称"),
                    QStringLiteral("ProductSortName"), QString(), QString(), QStringLiteral("Productsortid"), 0);
    try {
        if (TreeQry->connection()) {
            // Closing the query first makes the tree read the table anew and not build itself from
            // the rows it already had.
            TreeQry->close();
            SortTree->Reload();
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_GoodsInfo_ListRepFrm::onFormShow()
{
    // The option is read at each showing, so a change takes effect the next time. The tree is
    // loaded even while its panel is hidden.
    TreePnl->setVisible(OptionOn(QStringLiteral("YbszCbm14")));
    // The rows were read by the base as the window showed.
    try {
        if (TreeQry->connection())
            SortTree->Reload();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Without a main window there is no action to ask and adding is allowed; otherwise its
    // Product_AddAct decides.
    actNew->setEnabled(!MainWindow() || MainActionEnabled(QStringLiteral("Product_AddAct")));
}

void TBaseData_GoodsInfo_ListRepFrm::closeEvent(QCloseEvent *event)
{
    // Later users of the shared dataset get every material, not this list's filters.
    if (db::DataSet *ds = dataSet())
        ds->setFiltered(false);
    TVazozodarir_BaseDataListFrm::closeEvent(event);
}
