/*
 * Opens the list through the cell's button, then measures it against the cell and its own texts. A
 * missing button or list ends the check at once, as nothing is left to measure; later faults are
 * gathered, so one run reports them together.
 */
#include "tests/finance/AdvanceMatchList.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include <QFontMetricsF>
#include <QStringList>

namespace financetest {

QString matchListFaults(QWidget *window, widgets::DataGrid *lines, int row, const QString &field, widgets::DataGrid *list)
{
    if (!testsupport::clickCellButton(lines, row, field))
        return QStringLiteral("no button in the cell of line %1").arg(row + 1);
    if (!list->isVisible())
        return QStringLiteral("the button opened no list");
    QStringList faults;
    const int column = lines->columnIndex(lines->columnByField(field));
    widgets::GridView *view = lines->view();
    const QRect r = view->visualRect(lines->model()->index(row, column));
    // Cell and list are both brought into the window's coordinates to be comparable; mapTo() needs
    // `window` to be an ancestor of both.
    const QRect cell(view->viewport()->mapTo(window, r.topLeft()), r.size());
    const QRect shown(list->mapTo(window, QPoint(0, 0)), list->size());
    // Below the cell, or above it where the window has no room below.
    const bool below = std::abs(shown.top() - (cell.bottom() + 1)) <= 2;
    // QRect::bottom() is the last pixel row inside, hence the + 1: a list ending at 99 touches a
    // cell starting at 100. Two pixels either way are allowed.
    const bool above = std::abs(shown.bottom() + 1 - cell.top()) <= 2;
    if (!below && !above)
        faults << QStringLiteral("the list stands at y %1..%2, the cell at y %3..%4")
                      .arg(shown.top()).arg(shown.bottom()).arg(cell.top()).arg(cell.bottom());
    if (shown.left() > cell.left() || shown.right() < cell.left())
        faults << QStringLiteral("the list stands at x %1..%2, the cell begins at x %3").arg(shown.left()).arg(shown.right()).arg(cell.left());
    // Widths are measured in the font of the list's view, so they follow a change of font.
    const QFontMetricsF metrics(list->view()->font());
    int widths = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        const widgets::GridColumn *col = list->column(c);
        // A hidden column neither takes width nor has its texts judged.
        if (!col->isVisible())
            continue;
        widths += col->width();
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            // A column of 80 px has room for a text of 74.
            const QString text = list->model()->displayText(i, c);
            // Drawn in the column less its grid line, 2 pixels in from the left and 3 from the right.
            if (metrics.horizontalAdvance(text) > col->width() - 6)
                faults << QStringLiteral("\"%1\" cut in a column of %2 px").arg(text).arg(col->width());
        }
    }
    if (widths > list->view()->viewport()->width() + 1)
        faults << QStringLiteral("columns of %1 px in a list of %2 px").arg(widths).arg(list->view()->viewport()->width());
    return faults.join(u'\n');
}

} // namespace financetest
