#pragma once
// The condition dialogs of the stock queries: each is made once, cleared when shown, and on OK
// hands its conditions to its query window and shows that window modally.
#include "core/FormatAllBillEdtFrm.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "成品库存查询": customer and item (the simple edition: item name).
class TChoice_ProductStorageFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_ProductStorageFrm(QWidget *parent = nullptr);
    QLineEdit *CustomerIdEdt = nullptr, *ProductIdEdt = nullptr;
    QLabel *CustomerNameLbl = nullptr, *ProductNameLbl = nullptr;
    QToolButton *CustomerBtn = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    void OkClick();

protected:
    void onFormShow() override;
};

// "材料库存查询": material, category and warehouse.
class TChoice_MaterialStorageFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_MaterialStorageFrm(QWidget *parent = nullptr);
    QLineEdit *MaterialIdEdt = nullptr;
    QLabel *MaterialNameLbl = nullptr;
    QComboBox *SortCbx = nullptr, *WarehouseCbx = nullptr; // names shown, codes as item data
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    void OkClick();

protected:
    void onFormShow() override;
};

// "出入库流水帐(选择)": one stock row (material, size, custom item, warehouse) and the dates.
class TChoice_InOutStorageFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_InOutStorageFrm(QWidget *parent = nullptr);
    QLineEdit *MaterialIdEdt = nullptr, *StyleEdt = nullptr, *DefineEdt = nullptr;
    QLabel *MaterialNameLbl = nullptr;
    QComboBox *WarehouseCbx = nullptr;
    QDateEdit *startDtp = nullptr, *endDtp = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    void OkClick();

protected:
    void onFormShow() override;
};

// "进销存报表(选择)": material, category and the period.
class TChoice_InOutSaveStorageFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_InOutSaveStorageFrm(QWidget *parent = nullptr);
    QLineEdit *MaterialIdEdt = nullptr;
    QLabel *MaterialNameLbl = nullptr;
    QComboBox *SortCbx = nullptr;
    QDateEdit *startDtp = nullptr, *endDtp = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    void OkClick();

protected:
    void onFormShow() override;
};
