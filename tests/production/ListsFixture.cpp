/*
 * Plays mouse input into trees, buttons and grid cells and reads back what they show as plain
 * text. A tree click finds a root by its exact text, scrolls the item into view and clicks the
 * centre of its rectangle. A failed lookup gives null, false, an empty list or a marker text
 * instead of stopping the test, so the caller has to check the result.
 */
#include "tests/production/ListsFixture.h"
#include "core/MainWindowService.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace listsfixture {

QStringList keys(db::DataSet &ds, const QString &field, const QString &line)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QString k = ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
        // With a line column the key becomes for example "WXD1/2"; only the first part is trimmed.
        if (!line.isEmpty())
            k += u'/' + ds.valueAt(r, ds.fieldIndex(line)).toString();
        out << k;
    }
    return out;
}

void clickButton(QAbstractButton *button)
{
    // The point sits near the left edge, on the indicator, because a wide radio button may not
    // react to a click at its centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

QStringList rootTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

QStringList childTexts(QTreeWidget *tree, const QString &root)
{
    QStringList out;
    if (QTreeWidgetItem *r = rootNamed(tree, root))
        for (int i = 0; i < r->childCount(); ++i)
            out << r->child(i)->text(0);
    return out;
}

namespace {
bool clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (!item)
        return false;
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    // An item that is hidden or under a collapsed parent has no valid rectangle, so there is
    // nothing to click.
    if (!r.isValid())
        return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}
} // namespace

bool clickRoot(QTreeWidget *tree, const QString &text)
{
    return clickItem(tree, rootNamed(tree, text));
}

bool clickChild(QTreeWidget *tree, const QString &root, const QString &child)
{
    QTreeWidgetItem *r = rootNamed(tree, root);
    if (!r)
        return false;
    // Children of a collapsed root have no rectangle, and clickItem would return false for them.
    r->setExpanded(true);
    for (int i = 0; i < r->childCount(); ++i)
        if (r->child(i)->text(0) == child)
            return clickItem(tree, r->child(i));
    return false;
}

bool doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    if (!testsupport::clickCell(grid, row, field))
        return false;
    widgets::GridView *v = grid->view();
    // The column is the grid's current one after clickCell, so the double click relies on that
    // first click having moved the current cell.
    const QModelIndex idx = v->model()->index(row, grid->currentColumn());
    const QRect r = v->visualRect(idx);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QApplication::processEvents();
    return true;
}

QString shownText(widgets::DataGrid *grid, int row, const QString &field)
{
    widgets::GridColumn *c = grid->columnByField(field);
    // The marker names the missing field, so a failed comparison doesn't look like an empty cell.
    if (!c)
        return QStringLiteral("<no column %1>").arg(field);
    return grid->model()->displayText(row, grid->columnIndex(c));
}

MainRights::MainRights(const QStringList &actions) : m_main(new QWidget)
{
    for (const QString &name : actions) {
        auto *a = new QAction(m_main);
        // The widget owns the actions, and the object name is what tells them apart.
        a->setObjectName(name);
    }
    SetMainWindow(m_main);
}

MainRights::~MainRights()
{
    // Unregister first, so the main window pointer never refers to a deleted widget.
    SetMainWindow(nullptr);
    delete m_main;
}

} // namespace listsfixture
