/*
 * Reads and writes the content of one quotation line and works out its process choices, cost bases
 * and totals. The line's parts are rows of BJDControlGx and its processes rows of BJDYqGx, tied
 * together by the part name at the start of the process row's key. The functions that save,
 * rename, delete or copy a part lock the quotation first and commit last, so a refusal thrown on
 * the way ends before the commit. LoadProcessCatalogue reads the catalogue once, and the basis and
 * default-process rules then work on it without queries. BuildContentSummary supplies the totals
 * that ContentLineFigures rounds.
 */
#include "sales/Market_QuotationContent_Rules.h"
#include "core/CarriedFigures.h"
#include "core/PartWords.h"
#include "core/TextUtils.h"
#include "core/costing/CostingNumbers.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"

namespace sales {

namespace {
// The statements below must use the names :bgj and :xh for the line; callers add their own
// parameters to the returned map.
QVariantMap keyParams(const ContentKey &k)
{
    return {{QStringLiteral("bgj"), k.bill.trimmed()}, {QStringLiteral("xh"), k.line.trimmed()}};
}

// A null amount counts as 0 and adds nothing to a total.
double num(const db::Result &r, int i)
{
    return r.isNull(i) ? 0.0 : r.value(i).toDouble();
}

// Trimmed, so comparisons such as the one with 未定 also hold for padded columns.
QString text(const db::Result &r, int i)
{
    return r.isNull(i) ? QString() : r.value(i).toString().trimmed();
}

// The next process row number of the line: one above its highest.
int nextRowOrder(db::Connection &con, const ContentKey &k)
{
    // A line without rows gives 0 and so the number 1; a highest number of 7 gives 8. Gaps left by
    // deleted rows below the highest are not filled. Two savers could read the same maximum, so
    // SaveContentPart calls this while it holds the quotation's lock.
    auto r = con.exec(QStringLiteral("select coalesce(max(FintOrder), 0) from BJDYqGx where BGJ = :bgj and fstrBjdXh = :xh"),
                      keyParams(k));
    return r.next() ? r.value(0).toInt() + 1 : 1;
}

// An empty text from NameRefusal means the name is acceptable; anything else is thrown for the
// user to read.
void refuseName(const QString &name, const QStringList &lineNames)
{
    const QString why = partwords::NameRefusal(name, lineNames);
    if (!why.isEmpty())
        throw ContentRefused(why);
}
} // namespace

// The text is kept as a QString beside the UTF-8 copy in runtime_error, so it can be shown without
// converting it back.
ContentRefused::ContentRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

// The list of columns SaveContentPart may write. Its lookup is case-sensitive, so a value under
// "fstr1" is ignored where the list says "Fstr1". ContentPartRecord returns lower-case names, so
// its map cannot be handed back to the save unchanged.
const QStringList &PartRecordColumns()
{
    static const QStringList columns{
        QStringLiteral("Fstr1"),       QStringLiteral("Fstr2"),       QStringLiteral("fstrMatId"),
        QStringLiteral("fstrMatNAME"), QStringLiteral("Fbit1"),       QStringLiteral("fbitYb"),
        QStringLiteral("fbit2"),       QStringLiteral("fbit3"),       QStringLiteral("fbit4"),
        QStringLiteral("fstr5"),       QStringLiteral("fdbl3"),       QStringLiteral("fdbl9"),
        QStringLiteral("fdblYsQty4"),  QStringLiteral("fdblMatQty2"), QStringLiteral("fdblMatQty1"),
        QStringLiteral("fdblYsQty3"),  QStringLiteral("fdblMatQty7"), QStringLiteral("fdblMatQty3"),
        QStringLiteral("fdblMatQty4"), QStringLiteral("fdblMatQty5"), QStringLiteral("fdblMatQty6"),
        QStringLiteral("fstr6"),       QStringLiteral("fstr7"),       QStringLiteral("fdbl17"),
        QStringLiteral("fdbl18"),      QStringLiteral("fdblMatQty8"), QStringLiteral("fdblYsQty1"),
        QStringLiteral("fdblYsQty2"),  QStringLiteral("fdbl5"),       QStringLiteral("Fdbl2"),
        QStringLiteral("fdbl8"),       QStringLiteral("fdbl10"),      QStringLiteral("fdbl11"),
        QStringLiteral("fdbl12"),      QStringLiteral("fdbl13"),      QStringLiteral("fdbl4"),
        QStringLiteral("Fdbl1"),       QStringLiteral("fdbl6"),       QStringLiteral("fdbl7"),
        QStringLiteral("fstrMemo"),
    };
    return columns;
}

// The "C" collation sorts by character code, so the order does not depend on the database's
// locale.
QStringList ContentPartNames(db::Connection &con, const ContentKey &k)
{
    auto r = con.exec(QStringLiteral("select fstrBj from BJDControlGx where BGJ = :bgj and fstrBjdXh = :xh "
                                     "order by fstrBj collate \"C\""), keyParams(k));
    QStringList names;
    while (r.next())
        names << text(r, 0);
    return names;
}

// An empty map means that the line has no such part; SaveContentPart uses this as its test of
// existence.
QVariantMap ContentPartRecord(db::Connection &con, const ContentKey &k, const QString &part)
{
    QVariantMap p = keyParams(k);
    p.insert(QStringLiteral("bj"), part.trimmed());
    auto r = con.exec(QStringLiteral("select * from BJDControlGx where BGJ = :bgj and fstrBjdXh = :xh and fstrBj = :bj"), p);
    QVariantMap out;
    if (!r.next())
        return out;
    // Keys are put in lower case, so callers need not know how the database spells the column
    // names.
    for (int i = 0; i < r.columnCount(); ++i)
        out.insert(r.fieldName(i).toLower(), r.value(i));
    return out;
}

// "for update" holds the quotation's row until the surrounding transaction ends, so its status
// cannot change between this check and the caller's writes, and writers of the same quotation wait
// for each other. Call it inside a transaction. A quotation that does not exist is refused like a
// closed one.
void RequireOpenQuotation(db::Connection &con, const QString &bill)
{
    const QVariantMap p{{QStringLiteral("bgj"), bill.trimmed()}};
    auto r = con.exec(QStringLiteral("select fstr4 from BGJMaster where BGJ = :bgj for update"), p);
    if (!r.next() || text(r, 0) != QStringLiteral("未定"))
        throw ContentRefused(ClosedQuotationText);
}

// The lock ends with this short transaction, so the answer holds only for the moment. The
// functions that write check again in their own transaction.
void CheckOpenQuotation(db::Connection &con, const QString &bill)
{
    db::Transaction tx(con);
    RequireOpenQuotation(con, bill);
    tx.commit();
}

QString ContentPurchaseSizesSql()
{
    return QStringLiteral("select fstrStyleName, fdblWidth, fdblLength from Base_Style where fstr1 = '采购' order by fintID");
}

QString ContentMachinesSql()
{
    return QStringLiteral("select fstrMachinName from SaleType where fstrMachineSortDH = '印刷设备' order by fstrMachinName");
}

// Updates the part and inserts it when no row was hit. The outsourced process row is written in
// the same transaction, so the part and its process row are committed together.
void SaveContentPart(db::Connection &con, const ContentKey &k, const QString &part, const QVariantMap &values,
                     const std::optional<OutsourcedRow> &outsourced)
{
    db::Transaction tx(con);
    RequireOpenQuotation(con, k.bill);
    QVariantMap p = keyParams(k);
    p.insert(QStringLiteral("bj"), part.trimmed());
    // Only the editor's own columns are named, so the statement text never carries user input.
    QStringList sets, cols, marks;
    int n = 0;
    for (const QString &c : PartRecordColumns()) {
        const auto it = values.constFind(c);
        // A listed column missing from values is left out of the statement, so an update keeps
        // what is stored there.
        if (it == values.constEnd())
            continue;
        // Parameters are numbered over the supplied columns only: Fstr2 and fdbl5 give "Fstr2 =
        // :v0" and "fdbl5 = :v1". The lists cols and marks grow in step, because the insert pairs
        // them by position.
        const QString param = QStringLiteral("v%1").arg(n++);
        sets << c + QStringLiteral(" = :") + param;
        cols << c;
        marks << QLatin1Char(':') + param;
        p.insert(param, *it);
    }
    const QString where = QStringLiteral(" where BGJ = :bgj and fstrBjdXh = :xh and fstrBj = :bj");
    // With no column to set, the update would have an empty set list and fail, so the part is
    // looked up instead. A missing part is then inserted with its key alone.
    const int updated = sets.isEmpty() ? (ContentPartRecord(con, k, part).isEmpty() ? 0 : 1)
                                       : con.execute(QStringLiteral("update BJDControlGx set ") + sets.join(QStringLiteral(", ")) + where, p);
    if (updated == 0) {
        cols.prepend(QStringLiteral("BGJ, fstrBjdXh, fstrBj"));
        marks.prepend(QStringLiteral(":bgj, :xh, :bj"));
        con.execute(QStringLiteral("insert into BJDControlGx (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                        + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    p);
    }
    // Without a value here, the process rows already stored are left alone.
    if (outsourced) {
        const OutsourcedRow &o = *outsourced;
        QVariantMap r = keyParams(k);
        r.insert(QStringLiteral("bj"), part.trimmed());
        r.insert(QStringLiteral("len"), int(part.trimmed().size()));
        // Used only by the insert; an existing row keeps its key. Without a row key the plain part
        // name serves.
        r.insert(QStringLiteral("rowkey"), o.rowKey.trimmed().isEmpty() ? part.trimmed() : o.rowKey.trimmed());
        r.insert(QStringLiteral("gx"), OutsourcedProcess);
        r.insert(QStringLiteral("mode"), QStringLiteral("按加工费用*产品数"));
        // A cost text of 0.5 and a quantity text of 2000 give "[按加工费用0.5*产品数2000]".
        r.insert(QStringLiteral("txt"), QStringLiteral("[按加工费用") + o.costText.trimmed() + QStringLiteral("*产品数")
                                            + o.quantityText.trimmed() + QLatin1Char(']'));
        // The price is fixed at 1, so the quantity has to carry the whole amount: 0.5 times 2000
        // is stored as quantity 1000, price 1 and money 1000.
        const double money = costing::Sig15(o.cost * o.quantity);
        r.insert(QStringLiteral("qty"), money);
        r.insert(QStringLiteral("money"), money);
        // Matches the part's own key or the key followed by a hyphen. For part "A" the first two
        // characters of "A-4" are "A-" and match, while "AB" does not.
        const int changed = con.execute(
            QStringLiteral("update BJDYqGx set fstr2 = '印刷', FstrStyle = '', fstr1 = :mode, fstr3 = :txt, fdblQty = :qty, "
                           "fdblPrice = 1, fdblMoney = :money "
                           "where BGJ = :bgj and fstrBjdXh = :xh and fstrGx = :gx "
                           "and (trim(fstrBj) = :bj or left(trim(fstrBj), :len + 1) = :bj || '-')"),
            r);
        if (changed == 0) {
            r.insert(QStringLiteral("ord"), nextRowOrder(con, k));
            con.execute(QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, fstr2, FstrStyle, fstr1, "
                                       "fstr3, fdblQty, fdblPrice, fdblMoney) "
                                       "values (:bgj, :xh, :ord, :rowkey, :gx, '印刷', '', :mode, :txt, :qty, 1, :money)"),
                        r);
        }
    }
    tx.commit();
}

// The names are read after the lock is taken, so no other writer that takes it can add the same
// name between the check and the update.
void RenameContentPart(db::Connection &con, const ContentKey &k, const QString &oldName, const QString &newName)
{
    db::Transaction tx(con);
    RequireOpenQuotation(con, k.bill);
    refuseName(newName, ContentPartNames(con, k));
    QVariantMap p = keyParams(k);
    p.insert(QStringLiteral("old"), oldName.trimmed());
    p.insert(QStringLiteral("new"), newName.trimmed());
    // The suffix starts after the old name. For old "AB" and new "X", the key "AB-4" keeps "-4"
    // and becomes "X-4"; the bare key "AB" keeps nothing and becomes "X".
    p.insert(QStringLiteral("oldlen"), int(oldName.trimmed().size()));
    con.execute(QStringLiteral("update BJDControlGx set fstrBj = :new where BGJ = :bgj and fstrBjdXh = :xh and fstrBj = :old"), p);
    // A row keyed "old-<sides>" keeps its suffix.
    con.execute(QStringLiteral("update BJDYqGx set fstrBj = :new || substr(trim(fstrBj), :oldlen + 1) "
                               "where BGJ = :bgj and fstrBjdXh = :xh "
                               "and (trim(fstrBj) = :old or left(trim(fstrBj), :oldlen + 1) = :old || '-')"),
                p);
    tx.commit();
}

// Removes the part's record and its process rows together, with or without sides in their key. A
// part that is not there deletes nothing and raises no refusal.
void DeleteContentPart(db::Connection &con, const ContentKey &k, const QString &part)
{
    db::Transaction tx(con);
    RequireOpenQuotation(con, k.bill);
    QVariantMap p = keyParams(k);
    p.insert(QStringLiteral("bj"), part.trimmed());
    p.insert(QStringLiteral("len"), int(part.trimmed().size()));
    con.execute(QStringLiteral("delete from BJDControlGx where BGJ = :bgj and fstrBjdXh = :xh and fstrBj = :bj"), p);
    con.execute(QStringLiteral("delete from BJDYqGx where BGJ = :bgj and fstrBjdXh = :xh "
                               "and (trim(fstrBj) = :bj or left(trim(fstrBj), :len + 1) = :bj || '-')"),
                p);
    tx.commit();
}

// The database procedure does the copying and reports through return_value. Only 0 is success;
// another value or no row at all is refused before the commit.
void CopyContentPart(db::Connection &con, const ContentKey &k, const QString &source, const QString &newName,
                     bool sameContent)
{
    db::Transaction tx(con);
    RequireOpenQuotation(con, k.bill);
    refuseName(newName, ContentPartNames(con, k));
    QVariantMap p = keyParams(k);
    p.insert(QStringLiteral("st"), sameContent ? QStringLiteral("1") : QStringLiteral("0"));
    p.insert(QStringLiteral("old"), source.trimmed());
    p.insert(QStringLiteral("new"), newName.trimmed());
    auto r = con.exec(QStringLiteral("select return_value from SP_Scgl_BjdCopyBjGx(:st, :bgj, :xh, :old, :new)"), p);
    if (!r.next() || r.value(0).toInt() != 0)
        throw ContentRefused(QStringLiteral("请先保存部件") );
    tx.commit();
}

// The text covers the parts in partNames, in the order given, while the totals cover every row of
// the line, also rows of parts not named.
ContentSummary BuildContentSummary(db::Connection &con, const ContentKey &k, const QStringList &partNames,
                                   bool commercial)
{
    ContentSummary s;
    const QVariantMap key = keyParams(k);
    // The process codes by price item: the first catalogue row in list order wins.
    QHash<QString, QString> codes;
    {
        auto r = con.exec(QStringLiteral("select fstrgxname2, fstrGxid2 from gxprice order by fstrgxid, fstrGxname, fintorder"));
        while (r.next()) {
            const QString item = text(r, 0);
            if (!codes.contains(item))
                codes.insert(item, text(r, 1));
        }
    }
    struct Row
    {
        QString part, item;
    };
    QVector<Row> rows;
    {
        auto r = con.exec(QStringLiteral("select fstrBj, FstrStyle, fdblMoney, fdbl2 from BJDYqGx "
                                         "where BGJ = :bgj and fstrBjdXh = :xh order by FintOrder, fintID"),
                          key);
        while (r.next()) {
            // The key is cut down to its part, so rows keyed with sides are found by the plain
            // part name below.
            rows.append({partwords::PartOfKey(text(r, 0)), text(r, 1)});
            s.processTotal = costing::Sig15(s.processTotal + num(r, 2));
            s.compareTotal = costing::Sig15(s.compareTotal + num(r, 3));
        }
    }
    {
        auto r = con.exec(QStringLiteral("select fdbl5 from BJDControlGx where BGJ = :bgj and fstrBjdXh = :xh"), key);
        while (r.next())
            s.materialTotal = costing::Sig15(s.materialTotal + num(r, 0));
    }
    for (const QString &name : partNames) {
        QVariantMap p = key;
        p.insert(QStringLiteral("bj"), name.trimmed());
        // The left join keeps a part whose material is not in product; its paper name is then
        // empty.
        auto r = con.exec(QStringLiteral("select c.fstr7, c.fdblYsQty4, m.fstrProductName2 from BJDControlGx c "
                                         "left join product m on m.fstrProductID = c.fstrMatId "
                                         "where c.BGJ = :bgj and c.fstrBjdXh = :xh and c.fstrBj = :bj"),
                          p);
        QString paper, pages;
        // A name without a stored record still gets its brackets, with empty paper and pages.
        if (r.next()) {
            paper = text(r, 2);
            if (!text(r, 0).isEmpty())
                paper += QStringLiteral(" [瓦楞:") + text(r, 0) + QLatin1Char(']');
            // A null or zero count shows no pages; 16 shows as "16P".
            if (!r.isNull(1) && num(r, 1) != 0)
                pages = costing::NumText(num(r, 1)) + QLatin1Char('P');
        }
        // Codes follow the row order and each ends with a comma, as in "A1,B2,". A code used by
        // two rows appears twice, and an item without a code adds nothing.
        QString partCodes;
        for (const Row &row : rows)
            if (row.part == name.trimmed() && !codes.value(row.item).isEmpty())
                partCodes += codes.value(row.item) + QLatin1Char(',');
        if (commercial)
            s.text += QStringLiteral("【") + name + QLatin1Char(' ') + pages + QStringLiteral("】:") + paper + QLatin1Char(' ')
                      + partCodes;
        else
            s.text += QStringLiteral("【") + name + QStringLiteral("】:") + paper + QLatin1Char(' ') + partCodes;
    }
    return s;
}

ContentLineResult ContentLineFigures(const ContentSummary &s, double lineQuantity)
{
    ContentLineResult r;
    // Sums of stored four-decimal values, rounded to whole numbers, halves away from zero.
    r.money = costing::RoundWhole(RoundToDecimals(s.processTotal + s.materialTotal, 4));
    r.compare = costing::RoundWhole(RoundToDecimals(s.materialTotal + s.compareTotal, 4));
    r.standard = r.money;
    // The price is derived from the amount already rounded to a whole number, so it belongs to the
    // amount shown.
    r.price = PriceOfAmount(r.money, lineQuantity);
    return r;
}

// The inner join gives an empty name both for an unknown product and for one without a matching
// category.
QString PrintedItemCategoryName(db::Connection &con, const QString &productId)
{
    auto r = con.exec(QStringLiteral("select s.PsortName from Base_CpName1 c join Psort s on s.PsortId = c.fstrCpSortID "
                                     "where c.fstrCpid = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    return r.next() ? text(r, 0) : QString();
}

// The caller binds :bgj and :xh. The order is the one BuildContentSummary reads in, with fintID
// settling equal row numbers.
QString ContentRowsSql()
{
    return QStringLiteral("select * from BJDYqGx where BGJ = :bgj and fstrBjdXh = :xh order by FintOrder, fintID");
}

// Gives 0 for a line without rows. It takes no lock, so another writer may add a row right after
// it.
int MaxContentRowOrder(db::Connection &con, const ContentKey &k)
{
    return nextRowOrder(con, k) - 1;
}

// The pointer leads into items, so it is good only until the catalogue is changed or reloaded. If
// a process and item occur twice, the first in list order wins.
const CatalogueItem *ProcessCatalogue::find(const QString &process, const QString &item) const
{
    for (const CatalogueItem &c : items)
        if (c.process == process.trimmed() && c.item == item.trimmed())
            return &c;
    return nullptr;
}

// An item with both flags is offered for either kind, and one with neither is never offered. The
// pointers last only as long as items is unchanged.
QVector<const CatalogueItem *> ProcessCatalogue::offered(const QString &process, bool booklet) const
{
    QVector<const CatalogueItem *> out;
    for (const CatalogueItem &c : items)
        if (c.process == process.trimmed() && (booklet ? c.booklet : c.nonBooklet))
            out << &c;
    return out;
}

// The columns are read by position, so the select list and the indexes below must change together.
// The order matters too: find takes the first match, and DefaultProcesses expects the items of a
// process to stand next to each other.
ProcessCatalogue LoadProcessCatalogue(db::Connection &con)
{
    ProcessCatalogue c;
    auto r = con.exec(QStringLiteral("select fstrGxName, fstrGxName2, fstr1, fstr3, fstrGxid2, fbit4, fdbl1, fbitYb, fbitNYb "
                                     "from gxprice where coalesce(fstr2, '') = '' order by fstrgxid, fstrGxName, fintorder"));
    while (r.next()) {
        CatalogueItem i;
        i.process = text(r, 0);
        i.item = text(r, 1);
        i.mode = text(r, 2);
        i.costBasis = text(r, 3);
        i.code = text(r, 4);
        i.automatic = !r.isNull(5) && r.value(5).toInt() != 0;
        i.cuts = num(r, 6);
        i.booklet = !r.isNull(7) && r.value(7).toInt() != 0;
        i.nonBooklet = !r.isNull(8) && r.value(8).toInt() != 0;
        c.items << i;
    }
    auto g = con.exec(QStringLiteral("select fstrGxNAME, fstr1 from gxb"));
    // A process name repeated in gxb keeps the group of its first row.
    while (g.next())
        if (!c.groups.contains(text(g, 0)))
            c.groups.insert(text(g, 0), text(g, 1));
    return c;
}

// Gives the figure a row's cost is reckoned on. No value means the item is not in the catalogue,
// and priceCurrentRow then leaves the stored basis as it is.
std::optional<double> RowCostBasis(const ProcessCatalogue &c, const QString &process, const QString &item,
                                   double quantity, const CostBasisFigures &f)
{
    // Tested before the catalogue lookup, so a process of this group gets its quantity even
    // without an item.
    if (c.groups.value(process.trimmed()) == QStringLiteral("印前"))
        return quantity;
    const CatalogueItem *i = c.find(process, item);
    if (!i)
        return std::nullopt;
    if (i->costBasis == QStringLiteral("按印张数"))
        return f.pressSheets;
    // A part quantity of 2500 gives 2.5.
    if (i->costBasis == QStringLiteral("按千印"))
        return costing::Sig15(f.partQuantity / 1000.0);
    if (i->costBasis == QStringLiteral("按产品数"))
        return f.partQuantity;
    if (i->costBasis == QStringLiteral("按开料数"))
        return f.materialSheets;
    // An item with an empty or other basis counts as one.
    return 1.0;
}

// Picks at most one item for each run of items of the same process. With automatic items for 2 and
// 4 cuts and cuts = 4, the first is passed over and the second taken. lastAdded is set only on a
// hit, so a miss does not block the items that follow.
QVector<DefaultProcess> DefaultProcesses(const ProcessCatalogue &c, double cuts)
{
    QVector<DefaultProcess> out;
    QString lastAdded;
    for (const CatalogueItem &i : c.items) {
        if (!i.automatic || i.process == lastAdded)
            continue;
        // An item with zero cuts fits any cut count; one with cuts fits only its own number.
        const bool byCuts = costing::Round6(i.cuts) != 0.0;
        if (byCuts && costing::Round6(i.cuts) != costing::Round6(cuts))
            continue; // the next item of the process may carry these cuts
        // The last value is clearItem: a row not chosen by its cuts is priced with the item and
        // then loses it in addDefaultProcesses.
        out.append({i.process, i.item, i.mode, c.groups.value(i.process), !byCuts});
        lastAdded = i.process;
    }
    return out;
}

// Lists every automatic process whatever its cuts, so addDefaultProcesses also removes a row that
// an earlier cut count brought in and the present one no longer gives.
QStringList AutomaticProcessNames(const ProcessCatalogue &c)
{
    QStringList names;
    for (const CatalogueItem &i : c.items)
        if (i.automatic && !names.contains(i.process))
            names << i.process;
    return names;
}

// Stops at the first row that fails, and an empty text means all rows pass. The manual figure is
// tested before the quantity, so a row lacking both gets the message about the figure the clerk
// has to enter.
QString ContentRowsRefusal(const QVector<RowCheck> &rows)
{
    for (const RowCheck &r : rows) {
        if (r.mode.contains(QStringLiteral("指定数量")) && costing::Round6(r.manual) == 0.0)
            return QStringLiteral("请输入指定数量");
        if (r.mode.contains(QStringLiteral("指定面积")) && costing::Round6(r.manual) == 0.0)
            return QStringLiteral("请输入指定面积");
        if (costing::Round6(r.quantity) == 0.0)
            return QStringLiteral("请输入工序对应的规格");
    }
    return {};
}

// A blank product id gives the default figures without a query. For an unknown product the fields
// read from Product keep their defaults.
costing::MaterialData ContentMaterialData(db::Connection &con, const QString &productId)
{
    costing::MaterialData m;
    if (productId.trimmed().isEmpty())
        return m;
    m.costPrice = GetMaterialPrice(productId.trimmed());
    auto r = con.exec(QStringLiteral("select fstrProductBatchOutPrice, fstrproductunit, fdblXs from Product "
                                     "where fstrProductID = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    if (r.next()) {
        m.batchOutPrice = num(r, 0);
        m.unit = text(r, 1);
        m.factor = num(r, 2);
    }
    return m;
}

// No value for a blank name or one not in Base_Style. In the select fdbl2, the press width, stands
// before fdbl1, the length; the indexes below follow that order.
std::optional<costing::SizeTemplate> ContentSizeTemplate(db::Connection &con, const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    auto r = con.exec(QStringLiteral("select fdblKlwidth, fdblKlLength, fdbl2, fdbl1, fdblPS, fdblKs from Base_Style "
                                     "where fstrStyleName = :n"),
                      {{QStringLiteral("n"), name.trimmed()}});
    if (!r.next())
        return std::nullopt;
    costing::SizeTemplate t;
    t.cutWidth = num(r, 0);
    t.cutLength = num(r, 1);
    t.pressWidth = num(r, 2);
    t.pressLength = num(r, 3);
    t.ups = num(r, 4);
    t.cuts = num(r, 5);
    return t;
}

// An unknown customer and one without a class both give an empty text.
QString CustomerClassOf(db::Connection &con, const QString &customerId)
{
    auto r = con.exec(QStringLiteral("select fstr1 from Customer where fstrCustomerID = :id"),
                      {{QStringLiteral("id"), customerId.trimmed()}});
    return r.next() ? text(r, 0) : QString();
}

} // namespace sales
