#pragma once
// The profit and cost analyses: one report class configured by the table of
// finance/Finan_Profit_Rules (the actual cost, the gross profit, the six profit statistics, their
// four ticket details, the adjusted amounts, the apportioned fees and the theoretical cost), and
// the two condition dialogs that open them. Every window reads the values its opener hands it
// (ReportStartDate, ReportEndDate, ReportGroup, ReportCustomerId, ReportCustomerName).
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include "finance/Finan_Profit_Rules.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFinan_Profit_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString ReportStartDate MEMBER ReportStartDate)
    Q_PROPERTY(QString ReportEndDate MEMBER ReportEndDate)
    Q_PROPERTY(QString ReportGroup MEMBER ReportGroup)
    Q_PROPERTY(QString ReportCustomerId MEMBER ReportCustomerId)
    Q_PROPERTY(QString ReportCustomerName MEMBER ReportCustomerName)
public:
    explicit TFinan_Profit_ListRepFrm(const profitrep::Config &config, QWidget *parent = nullptr);

    QString ReportStartDate, ReportEndDate, ReportGroup, ReportCustomerId, ReportCustomerName;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *HintLbl = nullptr;
    // The actual cost and gross profit heading.
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QPushButton *ConfirmBtn = nullptr;
    QLineEdit *DBEditEh4 = nullptr;
    // The customer statistics' right-click menu.
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr;

    const profitrep::Config &config() const { return m_config; }
    // Runs the window's statement from its inputs.
    void Run();

protected:
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildHeading();
    void buildColumns();
    void applyAreaColumns();
    void applyAdjustmentColumn();
    void applyNameFilter(const QString &text);
    void confirm();
    void pressed(int column, const QPoint &pos);
    void doubleClicked();
    void openDetail();
    void openDates(const QString &className);
    void openTicket(const QString &no);
    void openBill(const QString &no);
    QString rowValue(const QString &field) const;
    QString drillField() const;
    const profitrep::Config m_config;
    bool m_shownBefore = false;
};

// "选择客户": the theoretical cost's customer and dates; OK shows the theoretical cost window.
class TChoice_Customer2Frm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_Customer2Frm(QWidget *parent = nullptr);
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QLineEdit *CidEdt = nullptr, *DBEditEh1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

protected:
    void onFormShow() override;

private:
    void confirm();
};

// "利润统计": the grouping, the dates and (by customer) the customer; OK opens the grouping's window.
class TChoice_ProfitStatisticsFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_ProfitStatisticsFrm(QWidget *parent = nullptr);
    QRadioButton *db1 = nullptr, *db2 = nullptr, *db3 = nullptr, *db4 = nullptr, *db5 = nullptr, *db6 = nullptr;
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QLabel *CidLbl = nullptr, *NameLbl = nullptr;
    QLineEdit *CidEdt = nullptr, *DBEditEh1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

    // The window OK opens for the ticked grouping.
    QString TargetClass() const;

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void groupingChanged();
    void confirm();
};

void RegisterProfitReportWindows();
