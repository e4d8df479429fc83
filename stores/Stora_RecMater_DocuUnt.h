#pragma once
// The material requisition ("生产领料", bill type LLD): materials the warehouse issues to
// production, of one of three types with their own serials, from a job ticket's materials or
// from stock, priced at cost; the audit takes them out of stock.
#include "stores/StoresDocuFrm.h"
#include "stores/Stora_RecMater_Rules.h"
#include <QMap>

class QListWidget;
class QMenu;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbEdit;
class GridColumn;
}

class TStora_RecMater_DocuFrm : public TStora_DocuFrm
{
    Q_OBJECT
public:
    explicit TStora_RecMater_DocuFrm(QWidget *parent = nullptr);

    // Whether this window keeps material returns (the red bills) rather than requisitions.
    bool isReturn() const { return m_returns; }

    QToolButton *DrawerBtn = nullptr; // 领料人
    QToolButton *IssuerBtn = nullptr; // 发料人
    QToolButton *TypeBtn = nullptr;   // 领料类型
    QMenu *TypeMenu = nullptr;
    QListWidget *ListBox = nullptr; // the line's drop-down list (辅助单位)
    // The simple edition's drop-down grid: the departments (部门) and the machines (机台), each
    // ending in the row that opens the code table for a new entry.
    widgets::DataGrid *ListGrd = nullptr;

    // The header pickers.
    void DrawerBtnClick();
    // The picked member of staff as the drawer (or returner); false when none.
    bool takeDrawer(const QVariantMap &row);
    void IssuerBtnClick();
    void ChooseType(const QString &type);
    // The line buttons.
    void MaterialBtnClick();
    void WarehouseBtnClick();
    void MachineBtnClick();
    void OperatorBtnClick();
    // 辅助单位: the material's units under the cell; a unit taken converts the count.
    void AuxUnitBtnClick();
    void DeptBtnClick();

    // Fills lines from ticked needs of a job ticket, from the current line on (the picker's
    // "工艺单" page). Answers how many lines were filled; stops at a shortage with the limit on
    // or at an unreadable size.
    int FillFromTicketNeeds(const QString &ticket, const QList<QVariantMap> &needs);
    // Fills the current line from one stock row (the picker's "物料库" page); false when refused.
    bool FillFromStockRow(const QVariantMap &row);
    // The job ticket's push "领料单": a new bill with one posted line per material of the ticket;
    // product names the printed item the lines are for (the ticket's current line; empty: its
    // first). A cutting size the quantity cannot be read from leaves that line's quantity empty.
    Q_INVOKABLE bool FillFromTicket(const QString &ticket, const QString &product = QString());
    // The columns that follow the type ("材料报废" hides ticket and machine).
    void ApplyTypeColumns();
    // Shows a job ticket (the preview of a line's ticket).
    void OpenTicket(const QString &ticket);
    // Recomputes the current line as the text of its count or size cell changes (the base's key
    // handler has already opened the bill for editing).
    void LineTextChanged(int column, const QString &text);

protected:
    // returns: the material return's window on the same tables (its own columns, header, serial
    // and work rows; no stock limit; negative money).
    TStora_RecMater_DocuFrm(bool returns, QWidget *parent);
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    bool requiredOnLine(int row, const widgets::GridColumn &column) const override;
    void onSaved(db::DataSet &ds) override;
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const bool m_returns = false;
    void addColumns();
    void addReturnColumns();
    void buildRequisitionHeader();
    void buildReturnHeader();
    widgets::GridColumn *lineColumn(const QString &field) const;
    void priceLine(db::DataSet &ds);
    int fillNeeds(const QString &ticket, const QList<QVariantMap> &needs, bool fromPicker, const QString &product = QString());
    void moveToNextLine();
    requisition::LineMaterial lineMaterial(const db::DataSet &d) const;
    // The simple edition's size drop-down: the current line's material's sizes, read at each
    // opening; a choice is applied as a typed size and brings the size's stock.
    void openSizes();
    void sizeChosen(int column);
    db::Query *m_sizes = nullptr;
    // The unit list: the line it was opened on, each unit's factor, whether the line takes one.
    static void addUnitButton(widgets::GridColumn *unit);
    void buildUnitList();
    bool auxUnitChoosable() const;
    void followAuxUnitButton();
    // The line the open list was opened from, made current and put in edit; null when it is gone.
    db::DataSet *listLineInEdit();
    void applyAuxUnit(const QString &unit);
    QPoint underCurrentCell(int *width) const;
    void toFirstLineWithoutMaterial(bool belowLines);
    void showMachines();
    void gridRowChosen();
    int m_listLine = -1;
    QMap<QString, double> m_unitFactors;
};
