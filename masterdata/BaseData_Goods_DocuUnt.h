#pragma once
// The material card: one row of the shared material dataset with its units and factors, tax
// codes, prices, main supplier and its stock rows (one per size and warehouse).
#include "core/BaseDataEdtFrm.h"
#include "masterdata/MaterialDataSet.h"
#include "masterdata/MaterialRules.h"
#include <functional>

class QComboBox;
class TBaseData_GoodsStockPage;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbMemo;
class DbNumberEdit;
} // namespace widgets

class TBaseData_Goods_DocuFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_Goods_DocuFrm(QWidget *parent = nullptr);

    QComboBox *SortCmb = nullptr;
    widgets::DbEdit *ProductIDEdt = nullptr;
    widgets::DbEdit *ProductNameEdt = nullptr;
    widgets::DbEdit *ProductName2Edt = nullptr;
    widgets::DbEdit *RemarkEdt = nullptr;
    widgets::DbComboBox *UnitCmb = nullptr;
    widgets::DbNumberEdit *XsEdt = nullptr; // grammage
    widgets::DbCheckBox *CgChk = nullptr;
    widgets::DbCheckBox *ScChk = nullptr;
    widgets::DbCheckBox *XsChk = nullptr;
    QComboBox *PriceListCmb = nullptr;
    QStackedWidget *PriceStack = nullptr;
    widgets::DbNumberEdit *InPriceEdt = nullptr;       // "01"
    QLineEdit *QuotePriceEdt = nullptr;                // "02", computed
    widgets::DbNumberEdit *ZjcgjgEdt = nullptr;        // "03"
    widgets::DbNumberEdit *BatchOutPriceEdt = nullptr; // "05"
    QLineEdit *CostPriceEdt = nullptr;                 // any other list, computed
    widgets::DbEdit *SupplyNameEdt = nullptr;
    QPushButton *SupplyBtn = nullptr;
    QPushButton *SupplyCardBtn = nullptr;
    QPushButton *OptionalSupplyBtn = nullptr;
    QTabWidget *PageCtl = nullptr;
    // purchase page
    widgets::DbComboBox *Unit2Cmb = nullptr;
    QLabel *McgslLab = nullptr;
    widgets::DbNumberEdit *McgslEdt = nullptr;
    widgets::DbComboBox *CgBzUnitCmb = nullptr;
    QLabel *CgBzLab = nullptr;
    widgets::DbNumberEdit *CgBzEdt = nullptr;
    widgets::DbEdit *CgShmcEdt = nullptr;
    QComboBox *CgTaxCmb = nullptr;
    // sales page
    widgets::DbComboBox *XsUnitCmb = nullptr;
    QLabel *Fdbl7Lab = nullptr;
    widgets::DbNumberEdit *Fdbl7Edt = nullptr;
    widgets::DbComboBox *XsBzUnitCmb = nullptr;
    QLabel *XsBzLab = nullptr;
    widgets::DbNumberEdit *XsBzEdt = nullptr;
    widgets::DbEdit *XsShmcEdt = nullptr;
    QComboBox *XsTaxCmb = nullptr;
    // warehouse page
    widgets::DataGrid *StockGrd = nullptr;
    db::Query *StockQry = nullptr;
    QMenu *StockPop = nullptr;
    QAction *StockAddAct = nullptr;
    QAction *StockDelAct = nullptr;
    // details page
    widgets::DbNumberEdit *BzqtsEdt = nullptr;
    widgets::DbMemo *MemoEdt = nullptr;
    QPushButton *CopyBtn = nullptr;
    QPushButton *AnalysisBtn = nullptr;

    enum Page { PurchasePage, SalesPage, WarehousePage, DetailsPage };

    // Chooses a category: the row takes it, and a row without a code its next code.
    void chooseCategory(const QString &categoryId);
    void reloadCategories();
    // The base unit; the purchase and sales units follow it.
    void chooseBaseUnit(const QString &unit);
    // Brings the price box of a price list to the front ("01" purchase price and so on).
    void choosePriceList(const QString &number);
    void chooseSupplier(const QString &id, const QString &name);
    void chooseTax(bool purchase, int index);
    // The stock rows of the material; a pending stock row is posted first.
    void openStockRows();
    void addStockRow();
    void deleteStockRow();
    // The size typed so far into a stock row's size cell.
    void typeSize(const QString &text);
    void chooseWarehouse(const QString &id, const QString &name);
    // Copies the material; the card then edits the copy.
    void copyMaterial();
    void updateFactorCaptions();
    // Called by the material pickers through the window registry: show one material (every
    // material, whatever the list had narrowed to) or start a new one.
    Q_INVOKABLE void locateMaterial(const QString &id);
    Q_INVOKABLE void appendMaterial();
    // Whether the code and units may change (false for a material in use).
    bool unitsChangeable() const { return m_unitsChangeable; }

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    void save();
    void remove();
    void pageChanged(int index);
    void fillComputedPrices();
    void pickSupplier();
    void openSupplierCard();
    void openOptionalSuppliers();
    void openPurchaseAnalysis();
    materials::MaterialOfRows material() const;
    TBaseData_GoodsStockPage *m_stock = nullptr;
    bool m_unitsChangeable = true;
    // The code the last group choice proposed: a later choice of another group proposes anew
    // while the code still reads so (a code typed by hand stays).
    QString m_proposedCode;
    QString m_priceList = QStringLiteral("01");
};
