// Column widths that show what identifies a row or a figure: fitted to the titles and to the
// rows already held, never narrower than designed, never against a width the user chose.
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include <QHeaderView>
#include <algorithm>

namespace widgets {

namespace {

// A bill or ticket number, a code, a size, a telephone number, a date or a time kept as text:
// digits with Latin letters and signs. Names and remarks (in Chinese) are not: they keep the
// width designed.
bool codeLike(const QString &text)
{
    if (text.isEmpty() || text.size() > 40)
        return false;
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.unicode() >= 128 || ch.unicode() < 32)
            return false;
        digit = digit || ch.isDigit();
    }
    return digit;
}

// Columns whose every value is a figure or a date shown in a format.
bool figureColumn(const GridColumn &c, const db::Field *f)
{
    if (c.pickListStoresIndex())
        return false;
    return (f && (f->isNumeric() || f->isDate())) || c.formatMarker() != FormatMarker::None
           || !c.dateHookFormat().isEmpty() || c.hasQuantityHook();
}

// A cell's text is drawn 2 pixels in from the left and 3 from the right of the cell, which is a
// pixel narrower than its column (the grid line); a title 3 pixels in from either side. Widths are
// measured in whole pixels and drawn in fractions: a few pixels more keep a text that just fits
// from being cut.
constexpr int CellRoom = 9;
constexpr int TitleRoom = 10;

} // namespace

void DataGrid::fitColumnsToContent()
{
    if (m_destroying)
        return;
    const int end = std::min(m_model->rowCount(), FitRows);
    for (int i = 0; i < columnCount(); ++i)
        fitColumn(i, 0, end);
}

void DataGrid::fitRow(int row)
{
    if (m_destroying || row < 0 || row >= FitRows)
        return;
    for (int i = 0; i < columnCount(); ++i) {
        // The cell being typed in widens when it is left, not under the typing.
        if (m_editor && i == m_editorColumn && row == m_editorRow)
            continue;
        fitColumn(i, row, row + 1);
    }
}

void DataGrid::fitColumn(int index, int first, int end)
{
    GridColumn *c = column(index);
    if (m_destroying || !c || c->hasUserWidth() || c->kind() != ColumnKind::Data || c->checkBoxes())
        return;
    const QFontMetrics cells = m_view->fontMetrics();
    // The sensible maximum: about thirty digits, or the designed width when that is wider.
    const int cap = std::max(c->width(), cells.horizontalAdvance(QLatin1Char('0')) * 30);
    int want = 0;
    // A one-sign title ("#", "*") marks a narrow column of row marks: it keeps its width.
    const QString title = c->lowerTitle();
    if (title.size() > 1)
        want = m_view->horizontalHeader()->fontMetrics().horizontalAdvance(title) + TitleRoom
               + (c->sortMarker() == SortMarker::None ? 0 : 10);
    const db::DataSet *ds = dataSet();
    end = std::min(end, m_model->rowCount());
    if (ds && ds->isActive() && first < end) {
        const bool figures = figureColumn(*c, m_model->fieldOf(index));
        for (int row = first; row < end; ++row) {
            const QString text = m_model->displayText(row, index);
            if (text.isEmpty() || (!figures && !codeLike(text)))
                continue;
            want = std::max(want, cells.horizontalAdvance(text) + CellRoom + c->textIndent());
        }
    }
    want = std::min(want, cap);
    if (want > c->width())
        c->setWidth(want);
}

} // namespace widgets
