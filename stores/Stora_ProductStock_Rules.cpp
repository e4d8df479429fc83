/*
 * Reads product stock as of a given day from one database function, either row by row or as a
 * single sum for one customer, product, size and define. Both reads pass the day at midnight and
 * warehouse "0", so they ask for the same stock. The remaining functions need no connection: they
 * supply two table statements, turn typed text into a number and set a counted quantity against
 * the book one.
 */
#include "stores/Stora_ProductStock_Rules.h"
#include "core/CustomerFilter.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include <QDateTime>
#include <cmath>

namespace productstock {

QStringList CountLineTable()
{
    return {QStringLiteral("CREATE TABLE [#Kcgl_CpPDDetail] (CCP char(15), fintOrder int)")};
}

QStringList ScrapLineTable()
{
    return {QStringLiteral("CREATE TABLE [#Kcgl_CpbfDetail] (BFD char(15), fintOrder int)")};
}

QList<QVariantMap> BookStock(db::Connection &con, const QDate &day)
{
    QList<QVariantMap> rows;
    // Product stock is counted over all warehouses: "0" names them all. A clerk who may see only
    // some customers loads their stock alone, as the stock query shows him.
    QVariantMap params{{QStringLiteral("curdate"), QDateTime(day, QTime(0, 0))}, {QStringLiteral("ckid"), QStringLiteral("0")}};
    const QString sql = VisibleRowsSql(QStringLiteral("select * from SP_KC_CurrCpPdSet(:curdate, :ckid)"),
                                       QStringLiteral("fstrcustomerid"), params);
    db::Query q(&con, sql);
    // Binding from the map, after the filter call has had it, also covers an entry added there.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantMap row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row.insert(q.field(i)->name().toLower(), q.valueAt(r, i));
        rows << row;
    }
    return rows;
}

// The keys are trimmed and must all match exactly; a row with NULL in one of those columns is left
// out. No matching row gives 0.
double BookStockOf(db::Connection &con, const QDate &day, const QString &customerId, const QString &productId,
                   const QString &size, const QString &define)
{
    db::Query q(&con, QStringLiteral("select coalesce(sum(qmsl), 0) as qty from SP_KC_CurrCpPdSet(:curdate, :ckid) "
                                     "where fstrcustomerid = :c and fstrproductid = :p and fstrproductstyle = :s "
                                     "and fstrdefine = :f"));
    q.setParam(QStringLiteral("curdate"), QDateTime(day, QTime(0, 0)));
    q.setParam(QStringLiteral("ckid"), QStringLiteral("0"));
    q.setParam(QStringLiteral("c"), customerId.trimmed());
    q.setParam(QStringLiteral("p"), productId.trimmed());
    q.setParam(QStringLiteral("s"), size.trimmed());
    q.setParam(QStringLiteral("f"), define.trimmed());
    q.open();
    return q.isEmpty() ? 0.0 : q.valueAt(0, 0).toDouble();
}

// An uncounted line stays null instead of showing a shortage: counted 0 against book 5 gives -5,
// but counted null gives null. A null book counts as 0.
QVariant CountDifference(const QVariant &counted, const QVariant &book)
{
    if (counted.isNull() || !counted.isValid())
        return QVariant();
    const double b = book.isNull() ? 0.0 : book.toDouble();
    return counted.toDouble() - b;
}

// "12。5" gives 12.5; "12." is refused as still being typed. On false, *value is untouched.
bool ReadTypedQuantity(QString text, double *value)
{
    text.replace(QStringLiteral("。"), QStringLiteral("."));
    text = text.trimmed();
    if (text.isEmpty() || text.endsWith(u'.'))
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace productstock
