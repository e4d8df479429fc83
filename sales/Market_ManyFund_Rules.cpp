/*
 * Reads the style-size quantities of an item from Base_CpNameDetail and writes them back as a
 * whole. Load and the delete in Save share one row condition, so a save replaces the same set of
 * rows that a load shows. CheckQuantities and Save parse text through the same function, so what
 * passes the check is also what gets stored.
 */
#include "sales/Market_ManyFund_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QVariant>

namespace manyfund {

namespace {
// Style-size rows carry a style or a size (an empty heading is stored as an empty text).
const char *const kStyleSizeRows = "fstrCpid = :id and (fstrCpKh is not null or fstrCpcm is not null)";

bool readNumber(const QString &text, double *out)
{
    bool ok = false;
    *out = text.trimmed().toDouble(&ok);
    return ok;
}

QString cell(const QVector<QStringList> &cells, int r, int c)
{
    // A row shorter than the heading row gives empty texts instead of an index out of range.
    return r < cells.size() && c < cells.at(r).size() ? cells.at(r).at(c) : QString();
}
} // namespace

Grid Load(db::Connection &con, const QString &itemId)
{
    Grid g;
    auto r = con.exec(QStringLiteral("select coalesce(fstrCpKh, ''), coalesce(fstrCpcm, ''), fdbl1 from Base_CpNameDetail where ")
                          + QLatin1String(kStyleSizeRows),
                      {{QStringLiteral("id"), itemId.trimmed()}});
    while (r.next()) {
        const QString style = r.value(0).toString(), size = r.value(1).toString();
        if (!g.styles.contains(style))
            g.styles << style;
        if (!g.sizes.contains(size))
            g.sizes << size;
        // A null quantity stays out of the hash and so shows as blank, not as 0. Fifteen digits
        // keep 0.1 as "0.1", where seventeen would give 0.10000000000000001.
        if (!r.value(2).isNull())
            g.quantity.insert({style, size}, QString::number(r.value(2).toDouble(), 'g', 15));
    }
    // The order is that of text, so "10" comes before "9".
    g.styles.sort();
    g.sizes.sort();
    return g;
}

QString CheckQuantities(const QVector<QStringList> &cells)
{
    // Row 0 and column 0 are skipped because headings may be any text.
    for (int r = 1; r < cells.size(); ++r)
        for (int c = 1; c < cells.at(r).size(); ++c) {
            const QString text = cells.at(r).at(c).trimmed();
            double v = 0;
            if (!text.isEmpty() && !readNumber(text, &v))
                return QStringLiteral("'%1'不是有效的数字").arg(text);
        }
    return {};
}

void Save(db::Connection &con, const QString &itemId, const QVector<QStringList> &cells)
{
    // Checked before the transaction begins, so a refused grid never reaches the delete.
    const QString refusal = CheckQuantities(cells);
    if (!refusal.isEmpty())
        throw db::DbError(refusal);
    con.begin();
    try {
        con.execute(QStringLiteral("delete from Base_CpNameDetail where ") + QLatin1String(kStyleSizeRows),
                    {{QStringLiteral("id"), itemId.trimmed()}});
        // The heading row sets the width for the rows below it.
        const int columns = cells.isEmpty() ? 0 : int(cells.first().size());
        for (int r = 1; r < cells.size(); ++r)
            for (int c = 1; c < columns; ++c) {
                const QString text = cell(cells, r, c).trimmed();
                double v = 0;
                // An empty cell becomes a null of type double, which Load shows as blank again.
                const QVariant qty = text.isEmpty() || !readNumber(text, &v) ? QVariant(QMetaType(QMetaType::Double)) : QVariant(v);
                // One row for each pair: a grid of 3 rows and 4 columns, headings included, writes
                // 2 × 3 = 6.
                con.execute(QStringLiteral("insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values (:id, :kh, :cm, :q)"),
                            {{QStringLiteral("id"), itemId.trimmed()},
                             {QStringLiteral("kh"), cell(cells, r, 0).trimmed()},
                             {QStringLiteral("cm"), cell(cells, 0, c).trimmed()},
                             {QStringLiteral("q"), qty}});
            }
        con.commit();
    } catch (...) {
        // Brings the deleted rows back before the error goes on to the caller.
        con.rollback();
        throw;
    }
}

} // namespace manyfund
