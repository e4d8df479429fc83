#pragma once
// The partner and resource pickers are one configured picker: each differs from the others only
// by its list, its search field, its columns and what its new-entry button does. The table of
// those differences lives in MasterDataPickers_Rules.cpp; Choice_Pickers.h gives every picker its own
// class so that documents open it by class name through the window registry.
#include "core/FormatSelFrm.h"
#include "masterdata/MasterDataPickers_Rules.h"

class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Query;
}

class TChoice_PickerFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_PickerFrm(const QString &className, QWidget *parent = nullptr);

    db::Query *SelQry = nullptr;
    QPushButton *SortBtn = nullptr; // "设置分类信息", simple edition's customer and supplier pickers
    // Category tree of the customer and supplier pickers, shown when option YbszCbm14 is on.
    QTreeWidget *SortTree = nullptr;

    // Shows the rows of the category with that code (and of its sub-categories).
    void SortTreeClick(QTreeWidgetItem *item);
    const PickerConfig &config() const { return *m_config; }

    // Edits the picker's category table, then re-reads the list.
    void SortBtnClick();

    // The new-entry button's action: open the card or run the main window's action, then re-read
    // the list so that a new record can be picked at once.
    void NewBtnClick();

protected:
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildList();
    void reopenList();
    void loadSortTree();
    const PickerConfig *m_config;
};

// Registers every picker of the edition running under its class name.
void RegisterMasterDataPickers();
