#pragma once
// The condition dialogs of the stock queries. Codes come from pickers and drop-downs only: a code
// box takes no typing but Backspace, which also empties the name beside it. Confirm hands the
// conditions to the query window and shows it modally over the dialog, which stays open so the
// user can choose again; each opening starts empty.
#include "core/FormatAllBillEdtFrm.h"
#include <QHash>
#include <utility>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace widgets {
class DataGrid;
class DbEdit;
} // namespace widgets

// What the four dialogs share: the material or customer code with its name and picker button,
// the confirm and cancel buttons and the drop-down grid of the categories and warehouses.
class TStockChoiceFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    QLineEdit *CidEdt = nullptr;     // material code (customer code in the product stock)
    QLineEdit *DBEditEh1 = nullptr;  // its name, read-only
    QToolButton *SpeedButton2 = nullptr;
    widgets::DataGrid *sListGrd = nullptr;
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

    virtual void ConfirmBtnClick() = 0;

protected:
    explicit TStockChoiceFrm(const char *className, const QString &caption, QWidget *parent);

    QLineEdit *lineEdit(const char *name, bool readOnly = false);
    // A code box: no typing but Backspace, which also empties name.
    void pairCode(QLineEdit *code, QLineEdit *name);
    // A code box with the edit button (and F2) that drops the categories (tag 1) or the
    // warehouses (tag 2) down under it; a pick writes the code and the name.
    widgets::DbEdit *dropDownCode(const char *name, int tag);
    QDateEdit *dateEdit(const char *name);
    // Ends the constructor: lays the rows out over the buttons.
    void finish(QLayout *rows);

    // The material picker: on OK the material's code and name; also hands back the picker's
    // current stock row (size, warehouse, custom item) when it shows one.
    struct StockRowPick
    {
        bool found = false;
        QString style, warehouseId, warehouseName, define;
    };
    void pickMaterial(StockRowPick *row = nullptr);

    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDropDown(widgets::DbEdit *anchor, int tag);
    void dropDownPicked();
    QHash<QObject *, QLineEdit *> m_names;
    QHash<QObject *, QLineEdit *> m_codes; // a read-only name box: the code box whose pick fills it
    QHash<int, std::pair<QLineEdit *, QLineEdit *>> m_dropTargets;
};

// "成品库存查询": customer, then one of its items ("请选择客户" first). The simple edition asks
// for the item's name ("印件名称") only.
class TChoice_ProductStorageFrm : public TStockChoiceFrm
{
    Q_OBJECT
public:
    explicit TChoice_ProductStorageFrm(QWidget *parent = nullptr);
    QLineEdit *DBEditEh3 = nullptr; // "成品编号" (hidden in the simple edition)
    QLineEdit *DBEditEh4 = nullptr; // "成品名称" / "印件名称", read-only
    QToolButton *SpeedButton3 = nullptr;
    void ConfirmBtnClick() override;
    void PickCustomer();
    void PickItem();
};

// "材料库存查询": material, category and warehouse.
class TChoice_MaterialStorageFrm : public TStockChoiceFrm
{
    Q_OBJECT
public:
    explicit TChoice_MaterialStorageFrm(QWidget *parent = nullptr);
    widgets::DbEdit *DBEditEh21 = nullptr; // "物料组"
    QLineEdit *DBEditEh3 = nullptr;        // "物料组名称"
    widgets::DbEdit *DBEditEh2 = nullptr;  // "仓库编号"
    QLineEdit *DBEditEh4 = nullptr;        // "仓库名称"
    void ConfirmBtnClick() override;
};

// "出入库流水帐(选择)": one stock row (material, size, custom item, warehouse) and the dates.
class TChoice_InOutStorageFrm : public TStockChoiceFrm
{
    Q_OBJECT
public:
    explicit TChoice_InOutStorageFrm(QWidget *parent = nullptr);
    QLineEdit *DBEditEh21 = nullptr;      // "规格", free text
    QLineEdit *DBEditEh3 = nullptr;       // "自定义项", free text
    widgets::DbEdit *DBEditEh2 = nullptr; // "仓库编号"
    QLineEdit *DBEditEh4 = nullptr;       // "仓库名称"
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    void ConfirmBtnClick() override;

protected:
    void onFormShow() override;
};

// "进销存报表(选择)": material, category and the period (from the first of the computer's month).
class TChoice_InOutSaveStorageFrm : public TStockChoiceFrm
{
    Q_OBJECT
public:
    explicit TChoice_InOutSaveStorageFrm(QWidget *parent = nullptr);
    widgets::DbEdit *DBEditEh21 = nullptr; // "物料组"
    QLineEdit *DBEditEh3 = nullptr;        // "物料组名称"
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    void ConfirmBtnClick() override;

protected:
    void onFormShow() override;
};
