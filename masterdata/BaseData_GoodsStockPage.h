#pragma once
// The material card's warehouse page: the material's stock rows (one per size and warehouse)
// in a grid, a size read as it is typed, the warehouse chosen from the picker, rows added and
// deleted from the grid's menu.
#include "masterdata/MaterialRules.h"
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TBaseData_GoodsStockPage : public QWidget
{
    Q_OBJECT
public:
    // material: the card's current material, which the rows belong to.
    TBaseData_GoodsStockPage(std::function<materials::MaterialOfRows()> material, QWidget *parent);

    widgets::DataGrid *StockGrd = nullptr;
    db::Query *StockQry = nullptr;
    QMenu *StockPop = nullptr;
    QAction *StockAddAct = nullptr;
    QAction *StockDelAct = nullptr;

    // The stock rows of the material; a pending stock row is posted first.
    void openStockRows();
    void addStockRow();
    void deleteStockRow();
    // The size typed so far into a stock row's size cell.
    void typeSize(const QString &text);
    void chooseWarehouse(const QString &id, const QString &name);
    // Posts a row being edited; false when the rules refuse it.
    bool postPendingStockRow();
    // Size, custom item and warehouse are typed into a new row only.
    void updateStockColumns();

private:
    void pickWarehouse();
    std::function<materials::MaterialOfRows()> m_material;
};
