#pragma once
// The partner and resource pickers are one configured picker: each differs from the others only
// by its list, its search field, its columns and what its new-entry button does. The table of
// those differences lives in MasterDataPickers.cpp; Choice_Pickers.h gives every picker its own
// class so that documents open it by class name through the window registry.
#include "core/FormatSelFrm.h"
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Query;
}

struct PickerColumn
{
    const char *field;
    const char *title;
    int width;
    bool visible = true;
};

enum class PickerNewKind {
    Hidden,     // no new-entry button
    OpenCard,   // opens the card named by newTarget through the window registry
    MainAction, // runs the main window's action newTarget
};

struct PickerConfig
{
    const char *className;
    const char *caption;
    const char *sql;       // the list; values are bound from params, never written into it
    const char *findField; // the column the find box searches
    QList<PickerColumn> columns;
    PickerNewKind newKind = PickerNewKind::Hidden;
    const char *newTarget = ""; // card class name or main-window action name
    const char *newRight = "";  // main-window action whose enabled state is the right to add
    const char *sortTable = ""; // simple edition: the category table edited by "设置分类信息"
    bool customerList = false;  // the list is rebuilt at every showing with the visibility filter
    bool simpleEdition = true;  // the picker exists in the simple edition too
    QVariantMap params;         // values bound into sql
};

// Every picker's configuration, in a fixed order.
const QList<PickerConfig> &PickerConfigs();
// The configuration of one picker, or nullptr for an unknown class name.
const PickerConfig *FindPickerConfig(const QString &className);

// The customer picker's list: customers with the status "客户" and an existing category, limited
// to the customers the user may see when the visibility filter is on.
QString CustomerPickerSql(QVariantMap &params);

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
