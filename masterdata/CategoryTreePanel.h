#pragma once
// The category tree with its name search box, left of a master-data list's grid: the customer,
// supplier and material lists share it.
#include <QString>
#include <functional>
#include <utility>

class QFrame;
class QLineEdit;
class QToolButton;
class QWidget;
class TVazozodarir_BaseDataListFrm;
namespace db {
class DataSet;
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

// The code and name of the tree's current category; empty without one.
std::pair<QString, QString> SelectedCategory(const widgets::CategoryTree *tree);
// Narrows the list's rows to a category (parentField starts with its code); an empty code keeps
// the rows as they are.
void FilterListByCategory(db::DataSet *ds, const QString &parentField, const QString &code);
// Narrows the list's rows to names holding the typed text (trimmed, any case); empty shows all.
void FilterListByName(db::DataSet *ds, const QString &nameField, const QString &text);
// The simple edition's "设置分类信息" button, first on the list's button bar; a click edits the
// list's categories.
QToolButton *AddCategoryButton(QWidget *buttonBar, std::function<void()> editCategories);
