#pragma once
// The base of the receipt and the payment windows. Both are one kind of bill: a payer (customer,
// supplier or staff member), the open items the money writes off, an advance, the money lines
// entered in a settlement dialog that audits the bill. What tells the two apart is in a
// `SettleSide`: their tables and key, the payer columns, the write-off and matched-document
// columns, the advance lines, the windows they hand over to, their questions and rights. Each
// window keeps its payer kinds and layout, its open-item queries and what is its own alone.
#include "core/OperationDocuFrm.h"
#include "finance/Finan_Settle_Rules.h"
#include <QMap>
#include <functional>

class QGridLayout;
class QKeyEvent;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;
namespace widgets {
class DataGrid;
class DbEdit;
} // namespace widgets

struct SettleSide
{
    QString keyField;            // "SKD" / "FKD"
    QString masterTable;         // "SaleSettleMaster" / "StockSettleMaster"
    QString detailStructure;     // the detail's temporary table
    QString stateField;          // the audit-state text column
    QString payerIdField;        // "fstrCustomerID" / "fstrSupplyID"
    QString payerNameField;      // "fstrCustomerName" / "fstrSupplyName"
    settle::LineColumns columns; // write-off and matched-document columns of the lines
    settle::AdvanceTest isAdvance;
    QString advanceKind;         // the source type of an earlier bill's advance line
    QString ledgerSide;          // "应收" / "应付", in the open-item adjustment log
    QString adjustQuestion;      // asked before "调整" on a line
    QString adjustClass;         // the open-item adjustment window
    QString adjustMissingMsg;
    QString settleClass;         // the settlement dialog
    QString settleMissingMsg;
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
    explicit TFinan_SettleDocuFrm(const SettleSide &side, QWidget *parent = nullptr);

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
    bool isAdvanceLine(int row) const;
    // The matched-document column shows its button on the current line only when that is an
    // advance line (called on every control update).
    void showMatchButtonOnAdvanceLines();
    // True (and said) when a line already comes from a source document: the payer is fixed.
    bool payerFixedByLines();
    void appendLine(const QString &kind, const QString &src, const QVariant &date, double amount, double balance,
                    const QVariant &due, const QString &orderNo = QString());
    // Every line deleted; `quiet` keeps the grid still meanwhile.
    void clearLines(bool quiet = false);
    // The lines numbered 1, 2, … again after some were dropped.
    void renumberLines();
    // The customer's or supplier's code, name, contacts and currency into the bill; false when
    // there is no such party.
    bool takeCustomerRow(const QString &customerId);
    bool takeSupplierRow(const QString &supplierId);
    void setCurrency(const QString &currency, double rate);
    // The drop-down of documents an advance line may be matched to, below `at`.
    void showMatchList(widgets::DataGrid *grid, const QString &sql, const QVariantMap &params, const QPoint &at, int width);
    // The matched document of the current advance line; false when it is no advance line or the
    // bill is closed.
    bool setMatchedDocument(const QString &document);
    // The lines grid: the matched column's button calls `showMatch`, a press calls `pressed` and
    // opens the source document from its number, entering the grid without a payer says so.
    void wireLineGrid(std::function<void()> showMatch, std::function<void()> pressed);
    // ---- header building ----
    // The header panel on the first page ("HeaderPnl") and its grid.
    QGridLayout *newHeader(QWidget *&header);
    static QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &tip);
    // Widgets side by side in one header cell.
    static QHBoxLayout *box(std::initializer_list<QWidget *> widgets);
    // The advance panel: "<label> [amount, fdbl3] <balanceLabel> [balance] [view]".
    struct AdvancePanel
    {
        QWidget *panel = nullptr;
        widgets::DbEdit *amount = nullptr;
        QLineEdit *balance = nullptr;
        QToolButton *view = nullptr;
    };
    static AdvancePanel buildAdvancePanel(QWidget *parent, const char *amountName, const char *balanceName, const char *viewName,
                                          const QString &viewText, const QString &viewTip, const QString &label,
                                          const QString &balanceLabel);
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
    bool settleAllowed() const;
    // The source document of the current line in its own window.
    void openSourceBill();
    static bool rightHeld(const QString &action);

    // The bill's amount after a write-off changed.
    virtual void recomputeFromLines() = 0;
    // The open items read again after the adjustment window changed one.
    virtual void reloadAfterAdjust() = 0;
    // After an advance line was closed and removed.
    virtual void advanceClosed(const QString &) {}

private:
    // The party read by `sql` (code, name, telephone, contact, currency name; bound :id).
    bool takePartyRow(const QString &sql, const QString &id);
    void closeAdvance(const QString &advanceNo);
    const SettleSide m_side;
};
