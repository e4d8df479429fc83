#pragma once
// The category tree with its name search box, left of a master-data list's grid: the customer,
// supplier and material lists share it.
#include <QString>

class QFrame;
class QLineEdit;
class TVazozodarir_BaseDataListFrm;
namespace db {
class Query;
}
namespace widgets {
class CategoryTree;
}

struct CategoryTreePanel
{
    QFrame *panel = nullptr;
    QLineEdit *search = nullptr;
    widgets::CategoryTree *tree = nullptr;
    db::Query *query = nullptr;
};

// Builds the panel on the list's own category table (a name of the calling list, never user
// input), codes in four levels of "4444", and places it left of the grid.
CategoryTreePanel AddCategoryTreePanel(TVazozodarir_BaseDataListFrm *list, const QString &sortTable,
                                       const QString &idField, const QString &nameField);
