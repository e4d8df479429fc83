#pragma once
// The base of the receipt and the payment windows. Both are one kind of bill: a payer (customer,
// supplier or staff member), the open items the money writes off, an advance, the money lines
// entered in a settlement dialog that audits the bill. What tells the two apart is in a
// `SettleSide`, described once for both by SideOf: their tables and key, the payer columns and
// the column maps a payer's row is copied by, the write-off and matched-document columns, the
// advance lines, the windows they hand over to, their questions and rights. Each window keeps
// its header and line tables, its payer kinds and what is its own alone; what they read and
// write lives in the finance rules files.
#include "core/ColumnMap.h"
#include "core/OperationDocuFrm.h"
#include "finance/Finan_Settle_Rules.h"
#include <QMap>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QToolButton;
class QWidget;
namespace widgets {
class DataGrid;
class DbEdit;
} // namespace widgets

struct SettleSide
{
    settle::Ledger ledger = settle::Ledger::Receivable;
    QString keyField;            // "SKD" / "FKD"
    QString masterTable;         // "SaleSettleMaster" / "StockSettleMaster"
    QString detailStructure;     // the detail's temporary table
    QString stateField;          // the audit-state text column
    QString payerIdField;        // "fstrCustomerID" / "fstrSupplyID"
    QString payerNameField;      // "fstrCustomerName" / "fstrSupplyName"
    settle::LineColumns columns; // write-off and matched-document columns of the lines
    settle::AdvanceTest isAdvance;
    QString advanceKind;         // the source type of an earlier bill's advance line
    // The payer's row into the bill, by payer kind.
    const docform::ColumnMap *customerMap = nullptr;
    const docform::ColumnMap *supplierMap = nullptr;
    const docform::ColumnMap *staffMap = nullptr;
    QString adjustQuestion;      // asked before "调整" on a line
    QString adjustClass;         // the open-item adjustment window
    QString adjustMissingMsg;
    QString settleClass;         // the settlement dialog
    QString settleMissingMsg;
    QString auditBySettlementMsg; // the audit command's word on a bill its settlement dialog audits
    QString settleRight;         // the right to settle (a main-window action name)
    bool moneyIn = true;         // the money lines' direction in their view
    QString moneyLinesMissingMsg; // empty: nothing said when the view is not installed
    QString advancesClass;       // the payer's advances
    QString advancesMissingMsg;
    QMap<QString, QString> sourceWindows; // source-number prefix -> document window class
};

class TFinan_SettleDocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_SettleDocuFrm(settle::Ledger ledger, QWidget *parent = nullptr);
    // What the receipt (receivables) or the payment (payables) is, as a bill that writes off
    // open items.
    static SettleSide SideOf(settle::Ledger ledger);

    // "复制余额": the current line writes off its whole balance.
    void CopyBalance();
    // "调整" on the current line: an earlier advance is closed at once (its remainder goes to 0,
    // logged, the line leaves the bill); any other open item goes to the adjustment window.
    void AdjustLine();
    void OpenMoneyLines();
    void OpenAdvances();

protected:
    const SettleSide &side() const { return m_side; }
    bool hasBill() const;
    // The bill open for change (editing from here on), else said and false.
    bool requireOpen();
    // True, and said, when the bill is audited (not new and not open).
    bool closedForChange();
    // A value typed into the current line: the bill open and both the bill and the line in edit;
    // false (said when the bill is closed) otherwise.
    bool beginLineTyping();
    QString payerId() const;
    // A line's value, the current line's as it stands in its edit buffer.
    QVariant lineValue(int row, const QString &field) const;
    // The lines as the shared rules read them.
    QList<settle::SettleLine> lines();
    // The same, the line being edited as it stands in its edit buffer.
    QList<settle::SettleLine> linesAsTyped();
    // The cell stores the text as typed when it is left ("100.456"); the line keeps the money
    // figure the typing rule worked the amount out with.
    void roundWriteOffWhenPosted();
    bool isAdvanceLine(int row) const;
    // The matched-document column shows its button on the current line only when that is an
    // advance line (called on every control update, and as the current line or its kind changes).
    void showMatchButtonOnAdvanceLines();
    // True (and said) when a line already comes from a source document: the payer is fixed.
    bool payerFixedByLines();
    // The open items appended as lines, each posted; the first line current afterwards.
    void appendItems(const QList<settle::OpenItem> &items);
    // Every line deleted; `quiet` keeps the grid still meanwhile.
    void clearLines(bool quiet = false);
    // The lines numbered 1, 2, … again after some were dropped.
    void renumberLines();
    // The customer's or supplier's code, name, contacts and currency into the bill; false when
    // there is no such party.
    bool takeCustomerRow(const QString &customerId);
    bool takeSupplierRow(const QString &supplierId);
    // A staff member's code and name (and, by the side's map, telephone and contact) into the
    // bill, in the home currency.
    bool takeStaffRow(const QString &clerkId);
    // The picker of the payer kind ("客户", "供应商", "员工"); the chosen code, empty when cancelled.
    QString pickPartyCode(const QString &kind);
    // A code typed into the payer box and left (Tab, Return, a click elsewhere) is taken by `take`
    // as the picker's choice would be; an unknown code is said, and the box goes back to the payer
    // the bill names, as it does when `take` refuses the change.
    void takeTypedPayerCode(widgets::DbEdit *box, std::function<bool(const QString &)> take);
    // The party's card window opened on the party (a customer's or supplier's card is located
    // on its row first, by keyField).
    void openPartyCard(const QString &cls, const QString &keyField, const QString &code);
    // The sum of the payer's unused advances; null when none.
    QVariant advanceBalance(bool auditedOnly = true);
    void setCurrency(const QString &currency, double rate);
    // The drop-down of documents an advance line may be matched to, under the line's cell of the
    // matched column, wide enough for every bill number and amount it lists.
    void showMatchList(widgets::DataGrid *grid, const QString &sql, const QVariantMap &params);
    // The matched document of the current advance line; false when it is no advance line or the
    // bill is closed.
    bool setMatchedDocument(const QString &document);
    // The lines grid: the matched column's button calls `showMatch`, a press calls `pressed` and
    // opens the source document from its number, entering the grid without a payer says so.
    void wireLineGrid(std::function<void()> showMatch, std::function<void()> pressed);
    // ---- building ----
    // The advance panel ("AdvancePnl"): "<label> [amount, fdbl3] <balanceLabel> [balance] [view]".
    struct AdvancePanel
    {
        QWidget *panel = nullptr;
        widgets::DbEdit *amount = nullptr;
        QLineEdit *balance = nullptr;
        QToolButton *view = nullptr;
    };
    static AdvancePanel buildAdvancePanel(QWidget *parent, const char *amountName, const char *balanceName, const char *viewName,
                                          const char *viewText, const char *viewTip, const char *label, const char *balanceLabel);
    // One column of the lines grid.
    struct LineColumn
    {
        const char *field;
        const char *title;
        int width;
        int tag;
        bool readOnly;
        bool money = false; // shown as money
        bool sum = false;   // summed in the footer
    };
    // The lines grid's columns; the first one's footer reads "合计".
    void buildLineColumns(const QList<LineColumn> &columns);
    // "复制余额" inserted before `copyBefore` and the adjustment (captioned `adjustText`) before
    // `adjustBefore` (appended when null) in the lines' menu.
    void addLineActions(const char *adjustText, QAction *copyBefore, QAction *adjustBefore, QAction *&copyBalance,
                        QAction *&adjust);
    // The window's drop-down grid ("ListGrd"), hidden.
    widgets::DataGrid *newDropDownGrid();
    // The header's bound controls, and the box, on the bill.
    void bindHeader(QWidget *check);
    // The allocation of `amount` over the lines; what is left becomes the bill's advance.
    void allocateOver(double amount);
    // The save checks' input read from the bill and its lines.
    settle::SaveInput saveInput(db::DataSet &ds);
    // Money lines recorded under a provisional number follow the bill to its final number; a
    // deleted bill takes its money lines with it.
    void moveMoneyLines(const QString &provisionalNo, const QString &finalNo);
    void deleteMoneyLinesWithBill();
    // The settlement dialog on the saved, unaudited bill; the bill's number when it was shown.
    QString openSettlement();
    // The audit command on a bill with money: it is audited by its settlement dialog; the clerk is
    // told so and the audit stops.
    void refuseAuditOutsideSettlement();
    bool settleAllowed() const;
    // The source document of the current line in its own window.
    void openSourceBill();
    static bool rightHeld(const QString &action);

    // The bill's amount after a write-off changed.
    virtual void recomputeFromLines() = 0;
    // A write-off typed and taken back by Escape: the amount follows the line put back.
    void onLinePutBack(widgets::DataGrid &grid) override
    {
        if (&grid == DBGridEh1)
            recomputeFromLines();
    }
    // The open items read again after the adjustment window changed one.
    virtual void reloadAfterAdjust() = 0;
    // After an advance line was closed and removed.
    virtual void advanceClosed(const QString &) {}

private:
    // The party's row into the bill by the map; its currency (named in currencyColumn) with the
    // day's rate.
    bool takePartyRow(const std::optional<QVariantMap> &row, const docform::ColumnMap *map, const char *currencyColumn);
    const SettleSide m_side;
};
