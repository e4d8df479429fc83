#pragma once
// The money lines of one receipt or payment, read only ("付款明细"): the receipt shows the
// received amounts, the payment the paid ones.
#include "core/FormatAllBillEdtFrm.h"

class QLabel;
class QLineEdit;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TFinan_PaymentMode_ListDetailFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString ViewBillNo MEMBER m_billNo)
    Q_PROPERTY(double ViewBillMoney MEMBER m_billMoney)
    Q_PROPERTY(bool ShowInMoney MEMBER m_showIn)
public:
    explicit TFinan_PaymentMode_ListDetailFrm(QWidget *parent = nullptr);

    QLineEdit *TotalEdt = nullptr;
    widgets::DataGrid *LinesGrd = nullptr;
    db::Query *LinesQry = nullptr;

protected:
    void onFormShow() override;

private:
    QString m_billNo;
    double m_billMoney = 0;
    bool m_showIn = true;
};
