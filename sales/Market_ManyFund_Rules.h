#pragma once
// The style-size quantities of a printed item without a window: reading the stored grid and
// replacing it. Only the item's style-size rows are touched; its cost-sheet rows in the same
// table (no style and no size) stay.
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Connection;
}

namespace manyfund {

struct Grid
{
    QStringList styles; // sorted
    QStringList sizes;  // sorted
    QHash<QPair<QString, QString>, QString> quantity; // (style, size) -> quantity as text
};
Grid Load(db::Connection &con, const QString &itemId);

// cells[r][c], row 0 and column 0 the headings ((0, 0) the corner). The message refusing the
// save of the first quantity that is not a number; empty when every quantity is one or empty.
QString CheckQuantities(const QVector<QStringList> &cells);
// Replaces the item's style-size rows by every pair of the grid (also those with an empty
// quantity or heading) in one transaction. Throws when a quantity is not a number.
void Save(db::Connection &con, const QString &itemId, const QVector<QStringList> &cells);

} // namespace manyfund
