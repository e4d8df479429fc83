#pragma once
// What the production register tests share: rows of a list, a click on a radio button, a tree
// root or child, a double click on a grid cell, and the main window's right for a hand close.
#include <QString>
#include <QStringList>

class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
}

namespace listsfixture {

// field of each row ("WXD"), or "bill/line" when line names the line column.
QStringList keys(db::DataSet &ds, const QString &field, const QString &line = {});
// A left click on a radio button or check box, as a person clicks it.
void clickButton(QAbstractButton *button);
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text);
QStringList rootTexts(QTreeWidget *tree);
QStringList childTexts(QTreeWidget *tree, const QString &root);
// A mouse click on a root, or on the child of a root with this text.
bool clickRoot(QTreeWidget *tree, const QString &text);
bool clickChild(QTreeWidget *tree, const QString &root, const QString &child);
// A double click on the cell of row and the first visible column of field.
bool doubleClickCell(widgets::DataGrid *grid, int row, const QString &field);
// The text the grid shows in row for field.
QString shownText(widgets::DataGrid *grid, int row, const QString &field);

// A main window holding the enabled actions named, for its lifetime.
class MainRights
{
public:
    explicit MainRights(const QStringList &actions);
    ~MainRights();

private:
    QWidget *m_main;
};

} // namespace listsfixture
