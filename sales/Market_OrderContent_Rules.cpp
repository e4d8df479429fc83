/*
 * Reads, writes, renames and deletes the part records and process rows of one order line, and
 * turns them into the line's summary text. The writing functions share one path: open a
 * transaction, lock the order's header row through RequireOpenOrder, do the work, commit. A
 * refusal thrown on the way leaves the transaction uncommitted. Parts and rows are tied together
 * only by the part name at the start of the row's key, so a rename or delete has to touch both
 * tables.
 */
#include "sales/Market_OrderContent_Rules.h"
#include "core/PartWords.h"
#include "core/costing/CostingNumbers.h"
#include "platform/data/Connection.h"
#include "sales/Market_QuotationContent_Rules.h"
#include <QHash>

namespace sales {

namespace {
QVariantMap keyParams(const OrderContentKey &k)
{
    return {{QStringLiteral("ywd"), k.bill.trimmed()}, {QStringLiteral("xh"), k.line.trimmed()}};
}

QVariantMap partParams(const OrderContentKey &k, const QString &part)
{
    // The length goes with the name for the statements that match rows keyed by part and sides.
    // For "封面" it is 2, so the first 3 characters of a row key are compared with "封面-".
    QVariantMap p = keyParams(k);
    p.insert(QStringLiteral("bj"), part.trimmed());
    p.insert(QStringLiteral("len"), int(part.trimmed().size()));
    return p;
}

QString text(const db::Result &r, int i)
{
    // Null and blank columns both come back as an empty string, and padding is cut off, so callers
    // can compare the text directly.
    return r.isNull(i) ? QString() : r.value(i).toString().trimmed();
}
} // namespace

const QStringList &OrderPartColumns()
{
    // The order of this list is the order of the columns in the statements SaveOrderPart builds.
    // The list is static, so the returned reference stays valid.
    static const QStringList columns{
        QStringLiteral("fstr5"),      QStringLiteral("fdbl3"),       QStringLiteral("fdblYsQty4"),
        QStringLiteral("fdblMatQty3"), QStringLiteral("fdblMatQty4"), QStringLiteral("fstrMatId"),
        QStringLiteral("fstrMatNAME"), QStringLiteral("fstr6"),       QStringLiteral("fstr7"),
        QStringLiteral("fbitYb"),     QStringLiteral("fbit4"),       QStringLiteral("Fbit1"),
    };
    return columns;
}

QStringList OrderPartNames(db::Connection &con, const OrderContentKey &k)
{
    auto r = con.exec(QStringLiteral("select fstrBj from Sale_YWDControlGx where YWD = :ywd and fstrYWDXh = :xh"), keyParams(k));
    QStringList names;
    while (r.next())
        names << text(r, 0);
    // By code point, the same on both engines whatever the database's collation.
    names.sort(Qt::CaseSensitive);
    return names;
}

QVariantMap OrderPartRecord(db::Connection &con, const OrderContentKey &k, const QString &part)
{
    auto r = con.exec(QStringLiteral("select * from Sale_YWDControlGx where YWD = :ywd and fstrYWDXh = :xh and fstrBj = :bj"),
                      partParams(k, part));
    QVariantMap out;
    // An empty map means that no record is stored; SaveOrderPart relies on this to choose between
    // update and insert.
    if (!r.next())
        return out;
    // Map keys are case-sensitive: the value of fstrMatId has to be looked up as "fstrmatid".
    for (int i = 0; i < r.columnCount(); ++i)
        out.insert(r.fieldName(i).toLower(), r.value(i));
    return out;
}

void RequireOpenOrder(db::Connection &con, const QString &bill)
{
    const QVariantMap p{{QStringLiteral("ywd"), bill.trimmed()}};
    // The row lock lasts until the caller's transaction ends, so the order cannot be closed
    // between this check and the write that follows. A missing order or a null state is refused in
    // the same way as a closed one.
    auto r = con.exec(QStringLiteral("select fstr5 from OperationMaster where YWD = :ywd for update"), p);
    if (!r.next() || text(r, 0) != QStringLiteral("未定"))
        throw ContentRefused(ClosedQuotationText);
}

void SaveOrderPart(db::Connection &con, const OrderContentKey &k, const QString &part, const QVariantMap &values)
{
    db::Transaction tx(con);
    RequireOpenOrder(con, k.bill);
    QVariantMap p = partParams(k, part);
    // Only the editor's own column names reach the statement text.
    QStringList sets, cols, marks;
    int n = 0;
    for (const QString &c : OrderPartColumns()) {
        // The keys must be spelled exactly as in OrderPartColumns, so a map with lower-case names
        // from OrderPartRecord would not match. A column that is not given stays out of the
        // statement and keeps its stored value.
        const auto it = values.constFind(c);
        if (it == values.constEnd())
            continue;
        // Values are bound under numbered names. Given fstr5 and fstrMatId, the update reads
        // "fstr5 = :v0, fstrMatId = :v1".
        const QString param = QStringLiteral("v%1").arg(n++);
        sets << c + QStringLiteral(" = :") + param;
        cols << c;
        marks << QLatin1Char(':') + param;
        p.insert(param, *it);
    }
    // Looked up after the header lock, so two saves of the same new part cannot both decide to
    // insert. A stored part with no columns given is left alone; a new one is inserted with its
    // key alone.
    const bool stored = !OrderPartRecord(con, k, part).isEmpty();
    if (stored && !sets.isEmpty())
        con.execute(QStringLiteral("update Sale_YWDControlGx set ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" where YWD = :ywd and fstrYWDXh = :xh and fstrBj = :bj"),
                    p);
    else if (!stored)
        con.execute(QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj")
                        + (cols.isEmpty() ? QString() : QStringLiteral(", ") + cols.join(QStringLiteral(", ")))
                        + QStringLiteral(") values (:ywd, :xh, :bj")
                        + (marks.isEmpty() ? QString() : QStringLiteral(", ") + marks.join(QStringLiteral(", "))) + QLatin1Char(')'),
                    p);
    tx.commit();
}

void RenameOrderPart(db::Connection &con, const OrderContentKey &k, const QString &oldName, const QString &newName)
{
    db::Transaction tx(con);
    RequireOpenOrder(con, k.bill);
    if (const QString why = partwords::NameRefusal(newName, OrderPartNames(con, k)); !why.isEmpty())
        throw ContentRefused(why);
    QVariantMap p = partParams(k, oldName);
    p.insert(QStringLiteral("new"), newName.trimmed());
    // Renaming "内页" to "封面" has a length of 2, so a row keyed "内页-4" keeps its text from character
    // 3 and becomes "封面-4". A row keyed "内页二" is left alone, because its third character is not
    // "-".
    con.execute(QStringLiteral("update Sale_YWDControlGx set fstrBj = :new where YWD = :ywd and fstrYWDXh = :xh and fstrBj = :bj"), p);
    // A row keyed "old-<sides>" keeps its suffix.
    con.execute(QStringLiteral("update Sale_YWDGx set fstrBj = :new || substr(trim(fstrBj), :len + 1) "
                               "where YWD = :ywd and fstrYWDXh = :xh "
                               "and (trim(fstrBj) = :bj or left(trim(fstrBj), :len + 1) = :bj || '-')"),
                p);
    tx.commit();
}

void DeleteOrderPart(db::Connection &con, const OrderContentKey &k, const QString &part)
{
    db::Transaction tx(con);
    RequireOpenOrder(con, k.bill);
    // The rows are matched as in RenameOrderPart, and both deletes share the transaction so that
    // no row is left without its part.
    const QVariantMap p = partParams(k, part);
    con.execute(QStringLiteral("delete from Sale_YWDControlGx where YWD = :ywd and fstrYWDXh = :xh and fstrBj = :bj"), p);
    con.execute(QStringLiteral("delete from Sale_YWDGx where YWD = :ywd and fstrYWDXh = :xh "
                               "and (trim(fstrBj) = :bj or left(trim(fstrBj), :len + 1) = :bj || '-')"),
                p);
    tx.commit();
}

QString OrderContentRowsSql()
{
    return QStringLiteral("select * from Sale_YWDGx where YWD = :ywd and fstrYWDXh = :xh order by fintOrder, fintID");
}

int MaxOrderRowOrder(db::Connection &con, const OrderContentKey &k)
{
    // The maximum over no rows is null; coalesce turns it into 0.
    auto r = con.exec(QStringLiteral("select coalesce(max(fintOrder), 0) from Sale_YWDGx where YWD = :ywd and fstrYWDXh = :xh"),
                      keyParams(k));
    return r.next() ? r.value(0).toInt() : 0;
}

QString OrderContentSummary(db::Connection &con, const OrderContentKey &k, const QStringList &partNames)
{
    // The process code of a price item: the first catalogue row that names it.
    QHash<QString, QString> codes;
    {
        // Read once for all the parts. An item whose first row has an empty code stays without
        // one, even if a later row has a code, and its process rows drop out of the summary.
        auto r = con.exec(QStringLiteral("select fstrgxname2, fstrGxid2 from gxprice order by fstrgxid, fstrGxname, fintorder"));
        while (r.next())
            if (!codes.contains(text(r, 0)))
                codes.insert(text(r, 0), text(r, 1));
    }
    struct Row
    {
        QString part, item, name;
    };
    QVector<Row> rows;
    {
        auto r = con.exec(QStringLiteral("select fstrBj, fstrStyle, fstrProductName from Sale_YWDGx "
                                         "where YWD = :ywd and fstrYWDXh = :xh order by fintOrder, fintID"),
                          keyParams(k));
        while (r.next())
            rows.append({partwords::PartOfKey(text(r, 0)), text(r, 1), text(r, 2)});
    }
    QString out;
    for (const QString &name : partNames) {
        // The left join keeps the part's P count when its material is not in Product; the material
        // text is then empty.
        auto r = con.exec(QStringLiteral("select c.fdblYsQty4, m.fstrProductName2 from Sale_YWDControlGx c "
                                         "left join Product m on m.fstrProductID = c.FstrMatID "
                                         "where c.YWD = :ywd and c.fstrYWDXh = :xh and c.fstrBj = :bj"),
                          partParams(k, name));
        QString colours, material;
        if (r.next()) {
            if (!r.isNull(0) && r.value(0).toDouble() != 0)
                colours = costing::NumText(r.value(0).toDouble()) + QLatin1Char('P');
            material = text(r, 1);
        }
        QString processes;
        for (const Row &row : rows) {
            const QString code = codes.value(row.item);
            if (row.part == name.trimmed() && !code.isEmpty())
                processes += code + QLatin1Char(' ') + row.name + QLatin1Char(',');
        }
        // A part "封面" with 4 P, paper "铜版纸" and one row with code "A1" and name "覆膜" gives "【封面
        // 4P】:铜版纸 A1 覆膜,". A part without a record still gets its brackets, and the next part
        // follows with no separator.
        out += QStringLiteral("【") + name.trimmed() + QLatin1Char(' ') + colours + QStringLiteral("】:") + material
               + QLatin1Char(' ') + processes;
    }
    return out;
}

bool HasStagedQuotationContent(db::Connection &con, const QString &userId, const QList<QPair<QString, QString>> &sources)
{
    if (sources.isEmpty())
        return false;
    // Both tables are searched, because a staged part record or a staged process row is enough on
    // its own.
    auto r = con.exec(QStringLiteral("select distinct fstrBJD, fstrBJDXh from Sale_YWDControlGx "
                                     "where YWD = '' and fstrUserId = :uid and fstrSession = order_content_session() "
                                     "union select distinct fstrBJD, fstrBJDXh from Sale_YWDGx "
                                     "where YWD = '' and fstrUserId = :uid and fstrSession = order_content_session()"),
                      {{QStringLiteral("uid"), userId}});
    while (r.next())
        if (sources.contains(qMakePair(text(r, 0), text(r, 1))))
            return true;
    return false;
}

} // namespace sales
