#pragma once
// The payables reports: what the plant owes its suppliers and what its stock is worth. One
// configured report list; each window is a row of the table of differences in Finan_AP_Lists.cpp
// (caption, columns, footers, the column a click opens a bill from, which top controls show):
//   "供应商往来" the supplier statement (opened by the supplier condition dialog or the summary),
//   "未清到期应付" the uncleared due payables, "应付款帐龄分析" the ageing, "应付款汇总表" the
//   summary, "未开票入库单" the purchase receipt lines not invoiced (with the close "调整") and
//   "存货核算" the inventory valuation. The figures are the server's (Finan_AP_Rules).
#include "core/OperationRptListFrm.h"
#include <QDate>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;
namespace production {
class ProduceFilterTree;
}

namespace apreport {
enum class Kind { Statement, Uncleared, Ageing, Summary, NotInvoiced, Valuation };
}

class TFinan_APReport_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    TFinan_APReport_ListRepFrm(apreport::Kind kind, QWidget *parent = nullptr);

    apreport::Kind kind() const { return m_kind; }

    QLabel *Label1 = nullptr;      // the heading
    QLabel *Label2 = nullptr;      // the supplier name (statement)
    QLineEdit *ModeEdt = nullptr;  // "统计方式" (ageing, summary)
    QToolButton *ModeBtn = nullptr;
    QListWidget *sListBox = nullptr; // the drop-down of the modes
    QFrame *SupplierPnl = nullptr; // "供应商" filter (ageing, summary)
    QLineEdit *SupplierEdt = nullptr;
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr; // summary
    QDate ClosingDate;

    // Runs the mode's query (ageing, summary) after the mode was written into ModeEdt.
    void ModeChosen(const QString &mode);
    // Opens the bill of the current row; false when the row opens nothing.
    bool OpenRowBill();

protected:
    void onFormShow() override;
    // Loads the statement into the list (no client filter).
    void load(const QString &sql, const QVariantMap &params);
    void showModes();
    void nameFilter(const QString &text);
    void mousePressEvent(QMouseEvent *event) override;

private:
    apreport::Kind m_kind;
};

// The supplier statement. Its inputs are set by the condition dialog (properties SupplierId,
// SupplierName, StartDateText, EndDateText) or by the summary; each show loads it.
class TFinan_SupplierContact_ListRepFrm : public TFinan_APReport_ListRepFrm
{
    Q_OBJECT
    Q_PROPERTY(QString SupplierId MEMBER ReportSupplierId)
    Q_PROPERTY(QString SupplierName MEMBER ReportSupplierName)
    Q_PROPERTY(QString StartDateText MEMBER ReportStartDate)
    Q_PROPERTY(QString EndDateText MEMBER ReportEndDate)
public:
    explicit TFinan_SupplierContact_ListRepFrm(QWidget *parent = nullptr);

    QString ReportSupplierId, ReportSupplierName, ReportStartDate, ReportEndDate;
    QCheckBox *MonthsChk = nullptr;  // "默认显示前       个月"
    QLineEdit *MonthsEdt = nullptr;  // N, in the blank of that caption
    QCheckBox *NoDetailChk = nullptr; // "不显示明细"

    // Loads the statement for the inputs (nothing for an empty supplier).
    void Reload();
    // The print of the statement: its own header and footer.
    bool PrintStatement();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

class TFinan_NotPaymentDocu_ListRepFrm : public TFinan_APReport_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_NotPaymentDocu_ListRepFrm(QWidget *parent = nullptr);
    QString ReportSupplierId, ReportSupplierName;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr; // "调整": the open-item adjustment of the row's item (right WqyfAct)
    // Opens the open-item adjustment on the current row; false when the row has no such item.
    bool AdjustItem();
};

class TFinan_AP_Analysis_ListRepFrm : public TFinan_APReport_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_AP_Analysis_ListRepFrm(QWidget *parent = nullptr);
};

class TFinan_APStatistics_ListRepFrm : public TFinan_APReport_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_APStatistics_ListRepFrm(QWidget *parent = nullptr);
    // The statement of the current row's supplier over the summary's dates.
    void OpenStatement();

protected:
    void onFormShow() override;
};

class TFinan_NotInvoiced_ListRepFrm : public TFinan_APReport_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_NotInvoiced_ListRepFrm(QWidget *parent = nullptr);
    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr; // "调整"
    // Closes the current line for invoicing (the right, the question, the close, the log).
    bool CloseLine();
};

class TFinan_CheckValueOfGoods_ListRepFrm : public TFinan_APReport_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_CheckValueOfGoods_ListRepFrm(QWidget *parent = nullptr);
};

// Registers the six windows.
void RegisterPayablesReports();
