#pragma once
// The material stock count ("材料盘点", bill type PDD): a physical count of one warehouse's
// materials. Choosing the warehouse loads its book stock as the count's lines, the user types the
// counted quantities, saving keeps the count open, and the count-confirm button audits it, which
// books the differences into stock. Full edition.
#include "stores/StoresDocuFrm.h"

class QMenu;
namespace widgets {
class DbEdit;
class GridColumn;
}

class TStora_CheckMaterial_DocuFrm : public TStora_DocuFrm
{
    Q_OBJECT
public:
    explicit TStora_CheckMaterial_DocuFrm(QWidget *parent = nullptr);

    QToolButton *CheckerBtn = nullptr;   // "盘点人": staff picker
    QToolButton *WarehouseBtn = nullptr; // "仓库名称": loads the count
    QToolButton *ConfirmBtn = nullptr;   // count confirm: audits the count
    QMenu *UnitMenu = nullptr;           // the material's units for "盘点|单位"

    void CheckerBtnClick();
    // Chooses the warehouse and loads its book stock as the count's lines.
    void WarehouseBtnClick();
    void MaterialBtnClick();
    void UnitBtnClick();
    // The count-confirm button: asks, then audits.
    void ConfirmBtnClick();
    // Save: asks and stores the count without auditing it.
    void SaveCount();
    void PrintActUpdate() override;

protected:
    // The main window's add action shows the count flagged for a new bill.
    void showEvent(QShowEvent *event) override;

private:
    widgets::GridColumn *addColumn(const QString &field, const QString &title, int width, int tag);
    void lineTyped(int column, const QString &text);
    void recountLine(db::DataSet &d, double count);
    void editLine();
    void updateConfirm();
    QString m_styleBefore;
};
