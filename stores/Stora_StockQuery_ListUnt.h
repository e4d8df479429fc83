#pragma once
// The stock queries: finished-goods stock ("成品库存查询"), material stock ("材料库存查询"), the
// movement journal of one stock row ("出入库流水帐") and the in/out/balance report ("进销存报表").
// Their condition dialogs write the public condition fields (or load the journal) and show them
// modally. A press on the arrow at the left of a code or a quantity leads on: to the material
// card, the journal, the source bill, the customer's price history.
#include "core/OperationRptListFrm.h"
#include "stores/Stora_StockQuery_Rules.h"

class QHBoxLayout;
class QLabel;
class QMenu;
namespace production {
class ProduceFilterTree;
}

namespace stockui {
// A code or quantity cell shows its text after three blanks with the arrow picture at its left.
void DrawArrowCells(widgets::DataGrid *grid, const QStringList &fields);
// Whether a press at x lies on the arrow of the column of field.
bool OnArrow(const widgets::DataGrid &grid, const QString &field, int column, int x);
// Opens the material card on the material.
void OpenMaterialCard(const QString &materialId);
// A row of controls on the list's top panel, above its bottom line.
QHBoxLayout *TopRow(QWidget *panel);
// The quantity as QtyFormat shows it, a blank and the unit; empty for an empty value, and for
// 0 when blankZero.
QString QtyWithUnit(const QVariant &value, const QString &unit, bool blankZero);
} // namespace stockui

// The name search of the stock queries ("筛选"): the name prompt; a name keeps the rows whose
// product name contains it, an empty one shows every row.
void StockNameSearch(TVazozodarir_OperationRptListFrm &list);

class TStora_ProductStorage_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TStora_ProductStorage_ListRepFrm(QWidget *parent = nullptr);

    QString ConditionCustomerId, ConditionProductId;
    QString ConditionProductName; // the simple edition's item condition
    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr; // "成品报废"

    // The current row into a new product scrap, shown modally.
    void ScrapClick();

protected:
    void onFormShow() override;
};

class TStora_MaterialStorage_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TStora_MaterialStorage_ListRepFrm(QWidget *parent = nullptr);

    QString ConditionMaterialId, ConditionSortId, ConditionWarehouseId;
    QString ConditionWarehouseName; // the simple edition's warehouse condition
    production::ProduceFilterTree *LeftTrew = nullptr;

    // The journal of the current row from the first of last month to the end of the period.
    void OpenJournal();

protected:
    void onFormShow() override;
};

class TStora_InOutStorage_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TStora_InOutStorage_ListRepFrm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // the heading, "请选择物料" until loaded

    // Loads the journal's statement and opens it.
    void Load(const stockquery::Statement &statement, const QString &heading);
    // The source bill of the current row, by its movement type; false when none opens.
    bool OpenSourceBill();
};

class TStora_InOutSaveStorage_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TStora_InOutSaveStorage_ListRepFrm(QWidget *parent = nullptr);

    QString ConditionStartDate, ConditionEndDate, ConditionMaterialId, ConditionSortId;

protected:
    void onFormShow() override;
};
