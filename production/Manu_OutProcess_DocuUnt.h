#pragma once
// The outsourcing order ("发外加工", bill type WXD): job-ticket processes sent to an outside
// processing unit. One window serves both editions; the simple edition has its own columns, six
// empty lines, the job-ticket process pick "工艺单" and drop-down lists for pick-up and payment.
#include "core/OperationDocuFrm.h"
#include "production/Manu_OutProcess_Pickers.h"
#include "production/Manu_OutProcess_Rules.h"

class QKeyEvent;
class QListWidget;
namespace widgets {
class DbEdit;
class DbNumberEdit;
}
namespace db {
class Query;
}

class TManu_OutProcess_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TManu_OutProcess_DocuFrm(QWidget *parent = nullptr);

    QWidget *HeaderPnl = nullptr;
    QWidget *FooterPnl = nullptr;
    widgets::DbEdit *SupplyIdEdt = nullptr;
    widgets::DbEdit *TelEdt = nullptr;
    widgets::DbEdit *MemoEdt = nullptr;
    widgets::DbEdit *PickUpEdt = nullptr;
    widgets::DbEdit *PayTermsEdt = nullptr;
    widgets::DbNumberEdit *ZjeEdt = nullptr; // "总计"
    QToolButton *SpeedButton4 = nullptr; // supplier
    QToolButton *SupplierCardImg = nullptr; // the supplier card, beside "加工单位"
    QToolButton *FollowBtn = nullptr;    // "跟单人员"
    QToolButton *PickUpBtn = nullptr;    // "提货方式"
    QToolButton *PayTermsBtn = nullptr;  // simple edition "付款条款"
    QListWidget *ListBox = nullptr;      // full edition drop-down list
    widgets::DataGrid *ListGrd = nullptr; // simple edition drop-down grid
    QAction *N1 = nullptr;               // copy-from "未发外列表" / simple "工艺单"

    // Supplier picker (with the overdue-outsourcing block).
    void SupplierBtnClick();
    void FollowBtnClick();
    void PickUpBtnClick();
    void PayTermsBtnClick();
    // A choice in the pick-up list or the drop-down grid.
    void ApplyListItem(const QString &text);
    void ApplyGridRow();
    // The copy-from: full edition the list of outsourced processes not yet ordered (filtered by
    // the remark's process), simple edition the job-ticket process picker.
    void PullPendingProcesses();
    void PullTicketProcesses();
    // Appends one posted line per row (rows as the pending list gives them).
    void AppendProcessLines(const QList<QVariantMap> &rows);
    // Requirements button of the line: the priced variants of its process.
    void RequirementBtnClick();
    // Simple edition: the printed item from an audited job ticket.
    void PrintedItemBtnClick();
    // The cell text of a grid column changed by typing: the typed-cell rules.
    void LineTyped(int gridColumn, const QString &text);
    // Key released in the total box: discount from the shown total.
    void TotalKeyUp();

protected:
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_typedSupplier; // a supplier code typed into its box, while it is taken
    void buildHeader();
    bool openForChange();
    QString masterText(const QString &field) const;
    void recalcCurrentLine(outprocess::Line &line);
    // The header's totals with the current line as `line` holds it.
    void totalsWithLine(const outprocess::Line &line);
    void columnLeft();
    void applyStrictColumns();
    void takeSnapshot();
    bool m_simple = false;
    // The line as it was before the last key in the current cell (or as the rules last left it):
    // the grid writes every keystroke into the field, so the rules compare the typed value with
    // this one.
    outprocess::Line m_snap;
    int m_snapRow = -1;
    int m_snapColumn = -1;
};
