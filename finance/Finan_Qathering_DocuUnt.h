#pragma once
// The settlement dialogs: the money lines (WasteBook) of one receipt or payment, one line per
// means of payment. When the lines reach the bill's amount the dialog audits the bill through its
// audit function and prints the voucher. The receipt dialog ("收款") and the payment dialog
// ("付款") share everything but the few points of SettleKind.
#include "core/FormatAllBillEdtFrm.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

// What differs between the receipt and the payment dialog.
struct SettleKind
{
    bool receipt = true;
    QString caption;       // "收款" / "付款"
    QString billType;      // audit code and key column: "SKD" / "FKD"
    QString masterTable;   // "SaleSettleMaster" / "StockSettleMaster"
    QString stateField;    // the master's state text
    QString moneyField;    // the lines' amount: CwInMoney / CwOutMoney
    QString bankListType;  // SP_Cwgl_GetBankList's stype: "0" / "1"
    QString templateFile;  // "SKD.rmf" / "FKD.rmf"
    QString accountCaption;
    QString noPrintCaption;
};

class TFinan_Settle_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString SettleBillNo READ settleBillNo WRITE setSettleBillNo)
    Q_PROPERTY(double SettleBillMoney READ settleBillMoney WRITE setSettleBillMoney)
    Q_PROPERTY(QString SettleMaker READ settleMaker WRITE setSettleMaker)
    Q_PROPERTY(QString PayerCaption READ payerCaption WRITE setPayerCaption)
    Q_PROPERTY(QString CurrencyCaption READ currencyCaption WRITE setCurrencyCaption)
public:
    TFinan_Settle_DocuFrm(const SettleKind &kind, QWidget *parent = nullptr);

    const SettleKind Kind;

    QLabel *TotalLab = nullptr;     // 总计金额
    QLineEdit *TotalEdt = nullptr;  // the amount still to enter (display only)
    QLabel *CurrencyLab = nullptr;  // currency caption
    QLabel *PayerLab = nullptr;     // payer or payee caption
    QLineEdit *KindEdt = nullptr;
    QToolButton *KindBtn = nullptr;
    QLineEdit *AccountEdt = nullptr;
    QToolButton *AccountBtn = nullptr;
    QLineEdit *MoneyEdt = nullptr;
    QLineEdit *NumberEdt = nullptr;
    QToolButton *NumberBtn = nullptr;   // payment: bills-held picker ("+")
    QLineEdit *PjMemoEdt = nullptr;     // receipt: 票据备注
    QDateEdit *DueDateEdt = nullptr;    // receipt: 到期日 (its minimum reads as no date)
    QCheckBox *EndorseChk = nullptr;    // receipt: 背书
    QCheckBox *NoPrintChk = nullptr;
    QPushButton *OkBtn = nullptr;
    widgets::DataGrid *LinesGrd = nullptr;
    db::Query *LinesQry = nullptr;
    QMenu *LinesPop = nullptr;
    QAction *DelAct = nullptr;
    widgets::DataGrid *ListGrd = nullptr; // the drop-down grid of kinds and accounts

    QString settleBillNo() const { return m_billNo; }
    void setSettleBillNo(const QString &v) { m_billNo = v.trimmed(); }
    double settleBillMoney() const { return m_billMoney; }
    void setSettleBillMoney(double v);
    QString settleMaker() const { return m_maker; }
    void setSettleMaker(const QString &v) { m_maker = v; }
    QString payerCaption() const;
    void setPayerCaption(const QString &v);
    QString currencyCaption() const;
    void setCurrencyCaption(const QString &v);

    // The confirm button: checks, adds the line, and when the lines reach the bill's amount
    // audits and prints. Answers true when the bill was audited (the dialog then closes).
    bool confirm();
    // "删除": deletes the current line only.
    void deleteCurrentLine();
    // The drop-downs: tag 1 the kinds, tag 2 the accounts; a pick writes the first column.
    void showList(int tag);
    void pickListRow();
    // The bills-held picker of the payment's number button.
    void pickStorageBill();
    // The sum of the lines' amounts (the grid's footer).
    double linesTotal() const;
    // Enables and clears the edits by kind and account.
    void updateControls();

protected:
    void onFormShow() override;
    void done(int result) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void reopenLines();
    void setTotalShown(double v);
    bool auditAndPrint();
    void printVoucher();

    QString m_billNo, m_maker;
    double m_billMoney = 0;
    double m_totalShown = 0;
    bool m_audited = false;
};

class TFinan_Qathering_DocuFrm : public TFinan_Settle_DocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_Qathering_DocuFrm(QWidget *parent = nullptr);
};

class TFinan_Payment2_DocuFrm : public TFinan_Settle_DocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_Payment2_DocuFrm(QWidget *parent = nullptr);
};
