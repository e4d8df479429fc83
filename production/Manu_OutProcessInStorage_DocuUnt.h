#pragma once
// The outsourcing receipt ("发外入库", bill type RKD beside the purchase receipt, told apart by
// fstr4): what a processing unit returns against audited outsourcing orders, with prices with and
// without tax, tax and amounts in the bill's currency. Full edition.
#include "core/OperationDocuFrm.h"
#include "production/Manu_OutProcessInStorage_Rules.h"

class QKeyEvent;
class QListWidget;
namespace widgets {
class DbEdit;
}

class TManu_OutProcessInStorage_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TManu_OutProcessInStorage_DocuFrm(QWidget *parent = nullptr);

    QWidget *HeaderPnl = nullptr;
    QWidget *FooterPnl = nullptr;
    widgets::DbEdit *SupplyIdEdt = nullptr;
    widgets::DbEdit *SupplyNameEdt = nullptr;
    widgets::DbEdit *ContactEdt = nullptr;
    widgets::DbEdit *ShipperEdt = nullptr;
    widgets::DbEdit *DeliveryEdt = nullptr;
    widgets::DbEdit *PayTermsEdt = nullptr;
    widgets::DbEdit *DiscountRateEdt = nullptr; // "折扣" %
    widgets::DbEdit *DiscountEdt = nullptr;     // discount amount
    QToolButton *SpeedButton4 = nullptr;        // supplier
    QToolButton *SupplierCardImg = nullptr;     // the supplier card, beside "加工单位"
    QToolButton *SupplierCardImg2 = nullptr;    // the same, shown only with a supplier
    QListWidget *ListBox = nullptr;             // delivery modes
    widgets::DataGrid *ListGrd = nullptr;       // contacts, payment terms, tax codes
    QAction *N13 = nullptr;                     // copy-from "发外加工"
    QAction *N2 = nullptr;                      // "上查"

    void SupplierBtnClick();
    // Copy-from "发外加工": ticked lines of an audited, open order of the supplier.
    void PullFromOrder();
    // A new receipt from an audited order (the push of the order window): header and every line.
    void FillFromOrder(const QString &wxd);
    void DrillUpClick();
    void TaxCodeBtnClick();

protected:
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;
    void onBeforeAudit(bool unaudit) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_typedSupplier; // a supplier code typed into its box, while it is taken
    enum ListNo { ListContact = 1, ListPayTerms = 3, ListShipper = 6, ListTaxCode = 7 };
    void buildHeader();
    void buildCommands();
    bool openForChange();
    QString masterText(const QString &field) const;
    void fillHeader(const QString &wxd);
    void appendOrderLines(const QString &wxd, const QList<int> &lines, bool rounded);
    void setCurrencyTitles();
    void showList(int no);
    void applyListRow();
    void LineTyped(int gridColumn, const QString &text);
    void takeSnapshot();
    void recalcCurrentLine(outrec::Line &line);
    // The bill's totals from the other lines and this one as it now stands.
    void totalsWithLine(const outrec::Line &line);
    void discountTyped(bool amount, const QString &text);
    void printBill();
    outrec::Totals totals() const;
    void writeTotals(const outrec::Totals &t);
    // The header totals from the lines, as the save works them out.
    void totalsFromLines(db::DataSet &master);
    QList<outrec::Line> allLines() const;
    void writeLines(const QList<outrec::Line> &lines);
    outrec::Line m_snap;
    int m_snapRow = -1;
    int m_snapColumn = -1;
    int m_listLine = -1;
};

