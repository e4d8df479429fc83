#pragma once
// The simple edition's stock adjustment windows: the stock of a material in a warehouse
// (TStora_MatStorQtyCheckFrm, "材料库存调整") or of a customer's finished product
// (TStora_MatProductQtyCheckFrm, "成品库存调整") is added, changed or deleted as its opening row.
// The stock queries' "库存调整" fills them from their current row (fillFrom) and shows them.
#include "core/FormatAllBillEdtFrm.h"
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The operation group and the OK and cancel buttons both windows share.
class TStora_QtyCheckBase : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TStora_QtyCheckBase(QWidget *parent = nullptr);

    QRadioButton *AddRb = nullptr;  // "增加"
    QRadioButton *EditRb = nullptr; // "修改"
    QRadioButton *DelRb = nullptr;  // "删除"
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // 0 增加, 1 修改, 2 删除.
    int operation() const;
    void setOperation(int op);

protected:
    QWidget *buildButtons();
    // The identifying edits take input, and their pickers show, only while adding.
    virtual void applyOperation() = 0;
    virtual void OkBtnClick() = 0;
    // A figure typed into edit, or a message naming caption and false.
    bool figure(QLineEdit *edit, const QString &caption, double *out);
};

class TStora_MatStorQtyCheckFrm : public TStora_QtyCheckBase
{
    Q_OBJECT
public:
    explicit TStora_MatStorQtyCheckFrm(QWidget *parent = nullptr);

    QLineEdit *MatIdEdt = nullptr;
    QToolButton *MatBtn = nullptr;
    QLineEdit *MatNameEdt = nullptr;
    QLineEdit *StyleEdt = nullptr;
    QLineEdit *WhNameEdt = nullptr;
    QToolButton *WhBtn = nullptr;
    QLineEdit *JsEdt = nullptr;   // sheets (auxiliary quantity)
    QLabel *JsUnitLbl = nullptr;  // "张"
    QLineEdit *SlEdt = nullptr;   // quantity in the stock unit
    QLabel *SlUnitLbl = nullptr;  // "吨"

    // From a row of the material stock query: fstrProductID, fstrProductName, fstrproductstyle,
    // fstrOhName, qmjs, qmsl, fstrBatch, fstrProductUnit.
    Q_INVOKABLE void fillFrom(const QVariantMap &row);

protected:
    void applyOperation() override;
    void OkBtnClick() override;

private:
    void MatBtnClick();
    void WhBtnClick();
    void convertSheets();
};

class TStora_MatProductQtyCheckFrm : public TStora_QtyCheckBase
{
    Q_OBJECT
public:
    explicit TStora_MatProductQtyCheckFrm(QWidget *parent = nullptr);

    QString CustomerId;
    QLineEdit *CustNameEdt = nullptr;
    QToolButton *CustBtn = nullptr;
    QLineEdit *ProdIdEdt = nullptr;
    QToolButton *ProdBtn = nullptr;
    QLineEdit *ProdNameEdt = nullptr;
    QLineEdit *StyleEdt = nullptr;
    QLineEdit *SlEdt = nullptr;
    QLabel *UnitLbl = nullptr; // "吨"

    // From a row of the finished-goods stock query: fstrCustomerID, fstrCustomerName,
    // fstrproductid, fstrproductNAME, fstrproductstyle, qmjs, fstrProductUnit. Starts at "修改".
    Q_INVOKABLE void fillFrom(const QVariantMap &row);

protected:
    void applyOperation() override;
    void OkBtnClick() override;

private:
    void CustBtnClick();
    void ProdBtnClick();
};

void RegisterStockAdjustmentWindows();
