#pragma once
// A part of a list window that reads fields of the list's rows besides its grid's columns (a filter
// tree grouping the rows by a column, say). The list reads the columns its parts name, so a list
// that reads only what it shows still holds every field its parts look at.
#include <QStringList>

class QObject;
namespace widgets {
class DataGrid;
}

class ListRowReader
{
public:
    virtual ~ListRowReader() = default;
    virtual QStringList columnsRead() const = 0;
};

namespace listform {
// The field a list reads beside a checker column so it can tell an audited row (the audit flag);
// empty when the grid shows no checker. Its checker column shows nobody on an unaudited row.
QString CheckerFlagField(const widgets::DataGrid &grid);
} // namespace listform

// The columns a list window reads: `first`, every field its grid's columns show (with their
// currency and unit fields), `more`, then what the window's row-reading parts name; each once.
QStringList ListReadColumns(const QObject *window, const widgets::DataGrid *grid, const QStringList &first,
                            const QStringList &more);
