/*
 * Merges the field names a list has to read into one list without repeats, in the order in which
 * the names first turn up.
 */
#include "core/ListRowReader.h"
#include "platform/widgets/DataGrid.h"
#include <QObject>

QStringList ListReadColumns(const QObject *window, const widgets::DataGrid *grid, const QStringList &first, const QStringList &more)
{
    QStringList out;
    auto add = [&out](const QString &f) {
        // Case is ignored and the first spelling stays, so "fqty" after "FQty" is dropped.
        if (!f.isEmpty() && !out.contains(f, Qt::CaseInsensitive))
            out << f;
    };
    for (const QString &f : first)
        add(f);
    for (int i = 0; i < grid->columnCount(); ++i) {
        const widgets::GridColumn *c = grid->column(i);
        for (const QString &f : {c->fieldName(), c->currencyField(), c->unitField(), c->footerUnitField()})
            add(f);
    }
    for (const QString &f : more)
        add(f);
    // A checker column is shown only on an audited row: the audit flag comes along.
    add(listform::CheckerFlagField(*grid));
    // ListRowReader is no QObject, so findChildren cannot ask for it by type; each descendant is
    // cast instead.
    for (QObject *part : window->findChildren<QObject *>())
        if (const auto *reader = dynamic_cast<const ListRowReader *>(part))
            for (const QString &f : reader->columnsRead())
                add(f);
    return out;
}
