#pragma once
// The purchase analysis: the condition dialog "采购分析" and its 24 report windows of one shape,
// one configured class over a table of their differences (Purc_Analysis_DocuUnt.cpp): the bills
// summed (invoices, orders, receipts), the grouping (supplier, buyer, material, category) and the
// optional split (supplier, buyer), the server function, the columns, the pie chart, the hint,
// the drill into the supplier trend and the column settings. The figures are the server's.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include <QDate>
#include <QList>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
namespace widgets {
class ChartPanel;
class GridPie;
}

namespace purchaseanalysis {

enum class Bills { Invoice, Order, Receipt };
enum class Group { Supplier, Buyer, Material, Category };
enum class Split { None, Supplier, Buyer };

struct Report
{
    QString className;
    QString caption;
    Bills bills;
    Group group;
    Split split;
    QString procedure;
    bool chart, hint, drill, settings, suffix;
};

// The 24 windows.
const QList<Report> &Reports();
// The window the choices select; nullptr for an incomplete choice.
const Report *Choose(int page, Bills bills, Group group, Split split);
// The bill kind a report sums, as the payable postings name it ("采购发票", "采购订单", "采购入库").
QString BillKind(Bills bills);

} // namespace purchaseanalysis

class TPurc_Analysis_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TPurc_Analysis_ListRepFrm(const purchaseanalysis::Report &report, QWidget *parent = nullptr);

    // Written by the dialog before showing.
    QString AnalysisId;
    QString AnalysisHeading;
    QString AnalysisType;
    QDate AnalysisStartDate;
    QDate AnalysisEndDate;

    QLabel *Label1 = nullptr;      // the heading
    QLabel *HintLbl = nullptr;     // "双击行查看明细"
    QCheckBox *CheckBox1 = nullptr; // "比例图"
    widgets::ChartPanel *Chart1 = nullptr;

    const purchaseanalysis::Report &report() const { return m_report; }
    // The statement (the report's function, every input bound) and the heading from the inputs.
    void Prepare();
    // The supplier trend of the current row (drill windows); false when nothing opens.
    bool OpenTrend();

protected:
    void onFormShow() override;

private:
    void fillChart();
    purchaseanalysis::Report m_report;
    widgets::GridPie *m_pie = nullptr;
};

class TPurc_Analysis_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TPurc_Analysis_DocuFrm(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    // "供应商"
    QRadioButton *InvoiceRb1 = nullptr, *OrderRb1 = nullptr, *ReceiptRb1 = nullptr;
    QRadioButton *SupplierRb = nullptr, *BuyerRb = nullptr;
    QDateEdit *StartDtp1 = nullptr, *EndDtp1 = nullptr;
    QLineEdit *SupplierIdEdt = nullptr, *SupplierNameEdt = nullptr;
    QToolButton *SupplierBtn = nullptr;
    // "物料名称"
    QRadioButton *InvoiceRb2 = nullptr, *OrderRb2 = nullptr, *ReceiptRb2 = nullptr;
    QRadioButton *MaterialRb = nullptr, *CategoryRb = nullptr;
    QCheckBox *SplitSupplierChk = nullptr, *SplitBuyerChk = nullptr;
    QDateEdit *StartDtp2 = nullptr, *EndDtp2 = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

    // The report the choices select, made and shown; false when the choice is incomplete.
    bool Confirm();
    void PickSupplier();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void RegisterPurchaseAnalysisWindows();
