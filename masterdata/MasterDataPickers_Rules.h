#pragma once
// What the configured partner and resource pickers list: each picker's statement, search field,
// columns and new-entry action, and the customer picker's visibility-filtered list.
#include <QList>
#include <QString>
#include <QVariantMap>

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

// The categories of the customer (true) or supplier picker's tree: id and name, by id.
QString PickerCategoriesSql(bool customers);
