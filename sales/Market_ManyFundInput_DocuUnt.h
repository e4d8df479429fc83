#pragma once
// The style-size quantities of one printed item ("多款号输入"): styles down, sizes across, the
// quantities in between; opened from the printed-item pickers' "多款号" item.
#include "core/FormatAllBillEdtFrm.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TMarket_ManyFundInput_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CpId MEMBER CpId)
public:
    explicit TMarket_ManyFundInput_DocuFrm(QWidget *parent = nullptr);

    QString CpId; // the printed item, set by the opener
    QTableWidget *sGrid = nullptr;
    QLineEdit *KhEdt = nullptr; // "款号行数"
    QLineEdit *CmEdt = nullptr; // "尺码列数"
    QPushButton *BtnOk = nullptr, *BitBtn1 = nullptr, *CancelBtn = nullptr;

    void ResizeClick();
    bool SaveClick();

protected:
    void onFormShow() override;

private:
    void setCell(int row, int column, const QString &text);
};
