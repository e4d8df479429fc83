#pragma once
// The sales-analysis dialog ("销售分析"): the kind of bill, a grouping and the days on the customer
// page or the item page; confirm opens the chosen statistics over the dialog.
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TFinan_MarketAnalysisFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TFinan_MarketAnalysisFrm(QWidget *parent = nullptr);

    QStackedWidget *MidPcl = nullptr;
    QLabel *FirstTabImg = nullptr, *SecondTabImg = nullptr; // "客户", "商品信息"
    // The customer page.
    QRadioButton *db1 = nullptr, *db2 = nullptr, *db3 = nullptr; // 销售发票, 销售订单, 送货单
    QRadioButton *db4 = nullptr, *db5 = nullptr, *db6 = nullptr; // 按客户, 按分类, 按销售人员
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr; // shown as YYYY.MM.DD
    QLineEdit *CidEdt = nullptr, *DBEditEh1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    // The item page.
    QRadioButton *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr;
    QRadioButton *RadioButton6 = nullptr, *RadioButton5 = nullptr; // 按分类, 按物料
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;         // 按客户统计, 按销售人员统计
    QDateEdit *StartDtp1 = nullptr, *EndDtp1 = nullptr;
    QLineEdit *DBEditEh2 = nullptr, *DBEditEh3 = nullptr;         // hidden, never filled
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

    void setPage(int page);
    int page() const;
    // The window the current choice opens.
    QString chosenWindow() const;
    void ConfirmClick();
    void PickCustomer();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
