#pragma once
// The sales return ("退货单", bill type ROW): goods a customer sends back, copied from an audited
// delivery note of the customer (the open quantity after earlier returns) or pushed from one,
// audited (stock comes back, the note's returned quantities and open receivable move), printed.
// Full edition.
#include "core/OperationDocuFrm.h"
#include "sales/Market_ReturnGoods_Rules.h"

class QLineEdit;
class QToolButton;
namespace widgets {
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TMarket_ReturnGoods_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TMarket_ReturnGoods_DocuFrm(QWidget *parent = nullptr);

    // ---- header ----
    widgets::DbEdit *CidEdt = nullptr;          // "客户"
    QToolButton *SpeedButton2 = nullptr;        // the customer picker
    QToolButton *Image1 = nullptr;              // the customer card, shown while there is a customer
    widgets::DbEdit *CNameEdt = nullptr;        // "名称"
    widgets::DbEdit *BillNoEdt = nullptr;       // "编号"
    widgets::DbEdit *DBEditEh3 = nullptr;       // "联系人" (drop-down only)
    widgets::DbEdit *PhoneEdt = nullptr;        // "电话"
    widgets::DbDateEdit *MakeDateEdt = nullptr; // "制单日期"
    widgets::DbEdit *DBEditEh11 = nullptr;      // "客户参考编号", editable after audit
    widgets::DbEdit *DBEditEh2 = nullptr;       // "销售员" (drop-down only)
    QToolButton *SpeedButton1 = nullptr;        // the salesman picker
    widgets::DbEdit *MakePersonEdt = nullptr;   // "制单人"
    widgets::DbEdit *PayTermsEdt = nullptr;     // "付款条款"
    widgets::DbEdit *CurrencyEdt = nullptr;     // "币别"
    widgets::DbEdit *RateEdt = nullptr;
    widgets::DbEdit *DBEditEh1 = nullptr;       // "备注", editable after audit
    // ---- footer ----
    widgets::DbEdit *PreDiscountEdt = nullptr;  // "折扣前合计"
    widgets::DbEdit *ZklEdt = nullptr;          // "折扣" %
    widgets::DbEdit *ZkMoneyEdt = nullptr;      // discount amount
    widgets::DbEdit *TaxEdt = nullptr;          // "税额"
    widgets::DbEdit *ZjeEdt = nullptr;          // "合计"
    // ---- second page ----
    widgets::DbEdit *DBEditEh22 = nullptr;      // "退货至"
    widgets::DbEdit *JsDateEdt = nullptr;       // "结算日期"
    QLineEdit *YskEdt = nullptr;                // "应收款"
    QLineEdit *DqysEdt = nullptr;               // "到期应收"
    QToolButton *Image4 = nullptr;              // uncleared due receivables
    widgets::DataGrid *ListGrd = nullptr;       // the shared drop-down grid
    // ---- menus ----
    QAction *N5 = nullptr;                      // copy-from "送货单"

    // ---- commands ----
    bool CustomerPick();
    // The picked customer into the header: terms, settlement date, currency. False when refused.
    bool TakeCustomer(const QString &customerId);
    void SalesmanPick();
    void ShowList(int tag);
    void ApplyListRow(int tag);
    void TakeTaxCode(const QString &code, double rate);
    // The header's discount rate, discount amount and total edits (key-up).
    void HeaderTyped(const QString &field, const QString &text);
    // Copy-from "送货单": the picker, then the ticked lines of the picked note.
    void CopyFromDelivery();
    // The lines (by line number) of an audited note of the customer replace the return's lines.
    void TakeNoteLines(const QString &noteNo, const QList<int> &lineNos);
    // The push of a delivery note: a new return filled with every line of the note.
    void FillFromNote(const QString &noteNo);
    void FillReceivables();

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;

private:
    void LineTyped(int column, const QString &text);
    void buildHeader();
    void buildColumns();
    void buildMenus();
    bool requireOpen();
    double rate() const;
    void setMoneyTitles();
    void updateCommands();
    void takeTaxDefault();
    void recalcCurrentLine();
    void lineAreaEntered();
    // The note's lines copied in (TakeNote), then their customer prices in one look-up.
    void takeNote(const QString &noteNo, const QList<int> &lineNos, bool push);
    bool m_linesPricedLater = false;
};
