#pragma once
// The receivables statistics, ageing and receivables-by-month windows: one report class
// configured by a table (caption, server function, grouping, closing date, columns, what a double
// click opens), and the three condition dialogs that open them. Every window reads the values
// its opener hands it (ReportStartDate, ReportEndDate, ReportGroup, ReportCustomerId,
// ClosingDate) and runs its bound statement when shown.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include "finance/Finan_AR_Rules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QDateEdit;
class QToolButton;

namespace arrep {

enum class Family { Statistics, Ageing, ByMonth };
enum class Closing { Reconcile, PeriodEnd, FromOpener };
enum class Drill { None, ByColumn, Statement, Detail, Uncleared };

struct ReportConfig
{
    const char *className;
    const char *caption;
    Family family;
    Proc proc;
    const char *grouping;
    Closing closing;
    bool oneGroup;            // the heading names the group (detail of one group)
    const char *groupColumns; // "field:title;…"
    Drill drill;
    const char *detailClass;  // Drill::Detail: the window of one group
    const char *groupField;   // Drill::Detail: the row's group value
};

// Every configured window, by class name.
const QList<ReportConfig> &ReportConfigs();
const ReportConfig *FindReport(const QString &className);

// The bills-list kinds of the by-customer statistics' columns ("送货" … "发票调整"), by field.
QString BillKindOfColumn(const QString &field);

} // namespace arrep

class TFinan_ARReport_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString ReportStartDate MEMBER ReportStartDate)
    Q_PROPERTY(QString ReportEndDate MEMBER ReportEndDate)
    Q_PROPERTY(QString ReportGroup MEMBER ReportGroup)
    Q_PROPERTY(QString ReportCustomerId MEMBER ReportCustomerId)
    Q_PROPERTY(QString ClosingDate MEMBER ClosingDate)
public:
    explicit TFinan_ARReport_ListRepFrm(const arrep::ReportConfig &config, QWidget *parent = nullptr);

    QString ReportStartDate, ReportEndDate, ReportGroup, ReportCustomerId, ClosingDate;
    QLabel *Label1 = nullptr;
    const arrep::ReportConfig &config() const { return m_config; }

    // The double click on the current row (and column).
    void DrillDown();

protected:
    void onFormShow() override;

private:
    void buildColumns();
    void openStatement(const QString &cid, const QString &name);
    void openBills(const QString &kind, const QString &cid, const QString &name);
    void openUncleared(const QString &cid);
    void openDetail(const QString &group);
    QString rowValue(const QString &field) const;
    const arrep::ReportConfig m_config;
};

// The condition dialogs of the three families: the grouping ticked, a customer for "按客户", and
// for the statistics a date range; OK opens the window of the grouping modally over the dialog.
class TFinan_ARCondition_Frm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    TFinan_ARCondition_Frm(arrep::Family family, QWidget *parent = nullptr);

    QRadioButton *db4 = nullptr, *db6 = nullptr, *db5 = nullptr, *db3 = nullptr;
    QLabel *CidLbl = nullptr, *NameLbl = nullptr;
    QLineEdit *CidEdt = nullptr, *DBEditEh1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

    // The class of the window OK opens for the ticked grouping.
    QString TargetClass() const;

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void groupingChanged();
    void pickCustomer();
    // A code typed into the customer box without its name: the customer's name from the table;
    // false (said, and both boxes emptied) for an unknown code.
    bool takeTypedCustomer();
    void confirm();
    const arrep::Family m_family;
};

void RegisterARReportWindows();
