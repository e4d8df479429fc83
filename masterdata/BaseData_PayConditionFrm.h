#pragma once
// New payment condition ("付款" or "收款"): composes the condition's name from days after
// delivery or invoice, or from a monthly settlement, and adds it to PaymentCondition with the
// next four-digit code. The payment-terms drop-downs open it from their new-entry row.
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TBaseData_PayConditionFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit TBaseData_PayConditionFrm(QWidget *parent = nullptr);

    // "付款" (default) or "收款": the texts of the dialog follow it.
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    QLabel *Label1 = nullptr;          // "<caption>条件代码"
    QLineEdit *CodeEdt = nullptr;      // the next code, shown
    QLineEdit *TjEdt = nullptr;        // the condition's name
    QRadioButton *AfterRb = nullptr;   // "送货后" or "开票后"
    QLineEdit *DaysEdt = nullptr;
    QLabel *Label4 = nullptr;          // "天<caption>"
    QCheckBox *MonthChk = nullptr;     // "月结"
    QLineEdit *MonthsEdt = nullptr;
    QLineEdit *DayEdt = nullptr;
    QLineEdit *PointsEdt = nullptr;    // "积分(%)"
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The next free code: one above the highest numeric code, four digits ("0001" on an empty table).
    static QString NextCode();
    // Checks, writes the row and closes; false (and a message) when something is missing.
    bool OkClick();
    void ComposeName();

protected:
    void onFormShow() override;

private:
    QString m_caption = QStringLiteral("付款");
};
