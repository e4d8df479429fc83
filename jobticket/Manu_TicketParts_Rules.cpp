#include "jobticket/Manu_TicketParts_Rules.h"
#include "core/ColumnControl.h"
#include "core/PartWords.h"
#include "core/TextUtils.h"
#include "core/costing/CostingNumbers.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QSet>

namespace jobticket {

namespace {
bool isUniqueViolation(const db::DbError &e)
{
    return e.nativeCode() == QLatin1String("23505") || e.message().contains(QLatin1String("UNIQUE constraint"));
}

// The part columns of each set a part's rows are found and renamed by.
struct PartColumns
{
    const char *table;
    QStringList columns; // the first finds the rows
};
const QList<PartColumns> &partRowColumns()
{
    static const QList<PartColumns> list{
        {"WorkBillDMGx", {QStringLiteral("fstrBj"), QStringLiteral("fstr2")}},
        {"WorkBillPGx", {QStringLiteral("fstrBj")}},
        {"WorkbillGx", {QStringLiteral("fstrBj"), QStringLiteral("fstr3")}},
        {"WorkBillDetail", {QStringLiteral("Fstr2")}},
    };
    return list;
}

// Where a part value names the part :bj (itself, or :bj + "-" + a suffix).
QString partMatch(const QString &column)
{
    return QStringLiteral("(%1 = :bj or substr(%1, 1, cast(:bjlen as integer)) = :bjdash)").arg(column);
}
void addPartParams(QVariantMap &p, const QString &name)
{
    p.insert(QStringLiteral("bj"), name);
    p.insert(QStringLiteral("bjlen"), int(name.size()) + 1);
    p.insert(QStringLiteral("bjdash"), name + QLatin1Char('-'));
}

double round4(double x)
{
    return RoundToDecimals(x, 4);
}

QString numText(double x)
{
    return costing::NumText(x);
}

QString textOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return numText(v.toDouble());
    const QString s = v.toString().trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && s.contains(QLatin1Char('.')) ? numText(d) : s;
}
} // namespace

// ---------------------------------------------------------------- row numbers

QString TicketRowTableName(TicketRowTable table)
{
    switch (table) {
    case TicketRowTable::Materials:
        return QStringLiteral("WorkBillDetail");
    case TicketRowTable::Prepress:
        return QStringLiteral("WorkBillDMGx");
    case TicketRowTable::Printing:
        return QStringLiteral("WorkBillPGx");
    case TicketRowTable::PostPress:
        return QStringLiteral("WorkbillGx");
    }
    return {};
}

int AppendTicketRow(db::Connection &con, TicketRowTable table, const QString &ticket, const QVariantMap &values)
{
    const QString name = TicketRowTableName(table);
    QSet<QString> known;
    for (const QString &c : con.tableColumns(name))
        known.insert(c.toLower());
    QStringList cols{QStringLiteral("GZD"), QStringLiteral("fintOrder")};
    QStringList marks{QStringLiteral(":gzd"), QStringLiteral(":ord")};
    QVariantMap p;
    p.insert(QStringLiteral("gzd"), ticket.trimmed());
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString c = it.key();
        if (!known.contains(c.toLower()) || c.compare(QLatin1String("gzd"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("fintorder"), Qt::CaseInsensitive) == 0 || c.compare(QLatin1String("fintid"), Qt::CaseInsensitive) == 0)
            throw db::DbError(QStringLiteral("%1 没有可写的列 %2").arg(name, c));
        cols << c;
        const QString mark = QStringLiteral("v%1").arg(i++, 3, 10, QLatin1Char('0'));
        marks << u':' + mark;
        p.insert(mark, it.value());
    }
    const QString insert =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(name, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QString next = QStringLiteral("select coalesce(max(fintOrder), 0) + 1 from %1 where GZD = :gzd").arg(name);
    for (int attempt = 0;; ++attempt) {
        auto r = con.exec(next, {{QStringLiteral("gzd"), ticket.trimmed()}});
        const int order = r.next() ? r.value(0).toInt() : 1;
        r.finish();
        p.insert(QStringLiteral("ord"), order);
        try {
            db::Transaction attemptTx(con); // a savepoint inside the caller's transaction
            con.execute(insert, p);
            attemptTx.commit();
            return order;
        } catch (const db::DbError &e) {
            if (!isUniqueViolation(e) || attempt >= 20)
                throw;
        }
    }
}

void RequireOpenTicket(db::Connection &con, const QString &ticket)
{
    const QString lock = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(" for update") : QString();
    auto r = con.exec(QStringLiteral("select fstrStatus from WorkBillMaster where GZD = :g") + lock,
                      {{QStringLiteral("g"), ticket.trimmed()}});
    if (r.next() && r.value(0).toString().trimmed() != TicketOpenStatus)
        throw PartRefused(TicketClosedText);
}

// ---------------------------------------------------------------- the selected part

// A process row without a part label (a fresh "新 增" row) stays in sight under any part, so it
// can be filled in or reopened and dropped.
QString PartSetSql(TicketSet set)
{
    switch (set) {
    case TicketSet::Parts:
        return QStringLiteral("select * from WorkBillControlGx where GZD = :gzd and fstrBj = :bj order by fintOrder, fintID");
    case TicketSet::Materials:
        return QStringLiteral("select * from WorkBillDetail where GZD = :gzd and %1 order by fintOrder, fintID").arg(partMatch(QStringLiteral("Fstr2")));
    case TicketSet::Prepress:
        return QStringLiteral("select * from WorkBillDMGx where GZD = :gzd and (%1 or coalesce(trim(fstrBj), '') = '') order by fstrBj, fintOrder, fintID").arg(partMatch(QStringLiteral("fstrBj")));
    case TicketSet::Printing:
        return QStringLiteral("select * from WorkBillPGx where GZD = :gzd and (%1 or coalesce(trim(fstrBj), '') = '') order by fstrBj, fintOrder, fintID").arg(partMatch(QStringLiteral("fstrBj")));
    case TicketSet::PostPress:
        return QStringLiteral("select * from WorkbillGx where GZD = :gzd and (%1 or coalesce(trim(fstrBj), '') = '') order by fstrBj, fintOrder, fintID").arg(partMatch(QStringLiteral("fstrBj")));
    }
    return {};
}

QVariantMap ReadPartRecord(db::Connection &con, const QString &ticket, const QString &name)
{
    auto r = con.exec(QStringLiteral("select * from WorkBillControlGx where GZD = :g and fstrBj = :b order by fintID"),
                      {{QStringLiteral("g"), ticket.trimmed()}, {QStringLiteral("b"), name}});
    QVariantMap rec;
    if (r.next())
        for (int i = 0; i < r.columnCount(); ++i)
            rec.insert(r.fieldName(i).toLower(), r.value(i));
    return rec;
}

double BoxNumber(const QString &text, const QString &caption)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw PartRefused(caption + QStringLiteral("不是有效的数字"));
    return v;
}

double PriceOfText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QString BeforePostRefusal(const PartBoxes &b, QString *box)
{
    if (!b.offset || b.outsourced)
        return {};
    if (b.pressWidth.trimmed() == QLatin1String("0")) {
        if (box)
            *box = QStringLiteral("PwidEdt");
        return GetRequiredMsg(QStringLiteral("上机尺寸宽"));
    }
    if (b.cutLength.trimmed() == QLatin1String("0")) {
        if (box)
            *box = QStringLiteral("KlWidEdt");
        return GetRequiredMsg(QStringLiteral("开料尺寸长"));
    }
    return {};
}

QVariantMap PartRecordValues(const PartBoxes &b, double paperCost, bool autoCalc)
{
    auto n = [](const QString &t, const char *caption) { return BoxNumber(t, QString::fromUtf8(caption)); };
    QVariantMap v;
    v.insert(QStringLiteral("fdblYsQty3"), n(b.pressSheets, "印张数"));
    v.insert(QStringLiteral("fdblYsQty4"), n(b.pCount, "P数"));
    v.insert(QStringLiteral("fdblMatQty1"), n(b.pressLength, "上机尺寸长"));
    v.insert(QStringLiteral("fdblMatQty2"), n(b.pressWidth, "上机尺寸宽"));
    v.insert(QStringLiteral("fdblMatQty3"), n(b.cutWidth, "开料尺寸宽"));
    v.insert(QStringLiteral("fdblMatQty4"), n(b.cutLength, "开料尺寸长"));
    double cutSheets = n(b.cutSheets, "开料数");
    const double cuts = n(b.cuts, "开料K数");
    // The record's own check: the cut sheets follow the press sheets, spoilage and cuts.
    if (b.offset && autoCalc && b.cuts.trimmed() != QLatin1String("0") && cuts != 0)
        cutSheets = costing::RoundWhole((n(b.pressSheets, "印张数") + n(b.spoilage, "伸放")) / cuts);
    v.insert(QStringLiteral("fdblMatQty5"), cutSheets);
    v.insert(QStringLiteral("fdblMatQty6"), cuts);
    v.insert(QStringLiteral("fdblMatQty7"), n(b.ups, "拼版数"));
    if (!b.corrName.trimmed().isEmpty()) {
        v.insert(QStringLiteral("fdblMatQty8"), n(b.corrQty, "瓦楞纸数量"));
        v.insert(QStringLiteral("fdbl17"), n(b.corrWidth, "门幅"));
        v.insert(QStringLiteral("fdbl18"), n(b.corrLength, "瓦楞纸长"));
        v.insert(QStringLiteral("fstr6"), b.corrId);
        v.insert(QStringLiteral("fstr7"), b.corrName.trimmed());
    }
    v.insert(QStringLiteral("fstrMatId"), b.paperId);
    v.insert(QStringLiteral("fstrMatNAME"), b.paperName.trimmed());
    v.insert(QStringLiteral("Fstr2"), b.sizeText.trimmed());
    v.insert(QStringLiteral("fstr5"), b.sides.trimmed());
    v.insert(QStringLiteral("fdbl3"), n(b.quantity, "部件数量"));
    if (!b.area.trimmed().isEmpty())
        v.insert(QStringLiteral("fdbl4"), n(b.area, "面积"));
    v.insert(QStringLiteral("Fdbl2"), n(b.spoilage, "伸放"));
    v.insert(QStringLiteral("fstrMemo"), b.note);
    v.insert(QStringLiteral("Fbit1"), b.offset ? 1 : 0);
    v.insert(QStringLiteral("fbitYb"), b.booklet ? 1 : 0);
    v.insert(QStringLiteral("fbit2"), b.workAndTurn ? 1 : 0);
    v.insert(QStringLiteral("fbit3"), b.outsourced ? 1 : 0);
    v.insert(QStringLiteral("fbit4"), b.customerSupplied ? 1 : 0);
    v.insert(QStringLiteral("fbit5"), b.sheetwise ? 1 : 0);
    const double sheetwiseSets = b.sheetwise ? round4(n(b.sheetwiseSets, "正反版付数")) : 0;
    v.insert(QStringLiteral("fdbl6"), b.sheetwise ? round4(n(b.sheetwiseColours, "正反版色数")) : 0.0);
    v.insert(QStringLiteral("fdbl7"), sheetwiseSets);
    v.insert(QStringLiteral("fbit6"), b.workAndTurn ? 1 : 0);
    const double wtSets = b.workAndTurn ? round4(n(b.wtSets, "自翻版付数")) : 0;
    v.insert(QStringLiteral("fdbl8"), b.workAndTurn ? round4(n(b.wtColours, "自翻版色数")) : 0.0);
    v.insert(QStringLiteral("fdbl9"), wtSets);
    v.insert(QStringLiteral("fstr3"), b.workAndTurn ? b.turnMethod.trimmed() : QString());
    v.insert(QStringLiteral("fbit7"), b.spot ? 1 : 0);
    const double spot = b.spot ? round4(n(b.spotColours, "专色数")) : 0;
    v.insert(QStringLiteral("fdbl15"), spot);
    v.insert(QStringLiteral("fstr4"), b.spot ? b.spotName.trimmed() : QString());
    v.insert(QStringLiteral("fdbl14"), b.customerSupplied ? 0.0 : round4(paperCost));
    v.insert(QStringLiteral("fdbl16"), costing::TicketPlates(sheetwiseSets, spot, wtSets));
    return v;
}

double PaperRowMoney(const PartBoxes &b, double price, bool adhesiveMm)
{
    const double sheets = BoxNumber(b.cutSheets, QStringLiteral("开料数"));
    const double width = BoxNumber(b.cutWidth, QStringLiteral("开料尺寸宽"));
    const double length = BoxNumber(b.cutLength, QStringLiteral("开料尺寸长"));
    const bool byArea = b.paperUnit.trimmed() == QLatin1String("m2");
    const double divisor = adhesiveMm ? 1000.0 : 100.0;
    double money = price * sheets;
    if (b.cutSheetUnit != QStringLiteral("张")) {
        if (byArea)
            money = length * price * sheets / divisor;
    } else if (byArea) {
        // By area the paper is priced like the paper cost: per sheet, times the sheets.
        money = width * length * price * sheets / divisor;
    } else if (b.paperUnit.trimmed() != QStringLiteral("张") && b.paperFactor != 0) {
        // A price per ton (or kg) times a count of sheets is no amount: the sheets' weight is.
        money = b.paperFactor * sheets * width * length / 1e12 * price;
    }
    return RoundMoney(costing::Sig15(money));
}

QList<QVariantMap> PartMaterialRows(const PartBoxes &b, bool adhesiveMm)
{
    QList<QVariantMap> rows;
    const QString part = b.name.trimmed();
    const double ups = BoxNumber(b.ups, QStringLiteral("拼版数"));
    if (!b.paperName.trimmed().isEmpty()) {
        const double price = PriceOfText(b.paperPrice);
        QVariantMap r;
        r.insert(QStringLiteral("Fstr2"), part);
        r.insert(QStringLiteral("fstrProductID"), b.paperId);
        r.insert(QStringLiteral("fstrProductName"), b.paperName.trimmed());
        r.insert(QStringLiteral("fdblProductQuantity"), BoxNumber(b.cutSheets, QStringLiteral("开料数")));
        r.insert(QStringLiteral("fstrproductUnit"), b.cutSheetUnit);
        r.insert(QStringLiteral("fstrSjStyle"), b.pressWidth.trimmed() + u'*' + b.pressLength.trimmed());
        r.insert(QStringLiteral("fstrProductStyle"), b.cutWidth.trimmed() + u'*' + b.cutLength.trimmed());
        r.insert(QStringLiteral("fbitFw"), b.customerSupplied ? 1 : 0);
        r.insert(QStringLiteral("fdblProductPrice"), price);
        r.insert(QStringLiteral("FdblMoney"), PaperRowMoney(b, price, adhesiveMm));
        if (b.cutSheetUnit == QStringLiteral("张")) {
            r.insert(QStringLiteral("FdblKs"), BoxNumber(b.cuts, QStringLiteral("开料K数")));
            r.insert(QStringLiteral("Fdbl1"), ups);
        }
        r.insert(QStringLiteral("fdblSfQuantity"), BoxNumber(b.spoilage, QStringLiteral("伸放")));
        r.insert(QStringLiteral("fdblActiveQuantity"), BoxNumber(b.pressSheets, QStringLiteral("印张数")));
        rows << r;
    }
    if (!b.corrName.trimmed().isEmpty()) {
        QVariantMap r;
        const double qty = BoxNumber(b.corrQty, QStringLiteral("瓦楞纸数量"));
        const QString size = b.corrWidth.trimmed() + u'*' + b.corrLength.trimmed();
        r.insert(QStringLiteral("Fstr2"), part);
        r.insert(QStringLiteral("fstrProductID"), b.corrId);
        r.insert(QStringLiteral("fstrProductName"), b.corrName.trimmed());
        r.insert(QStringLiteral("fdblProductQuantity"), qty);
        r.insert(QStringLiteral("fdblActiveQuantity"), qty);
        r.insert(QStringLiteral("fstrproductUnit"), QStringLiteral("张"));
        r.insert(QStringLiteral("fstrSjStyle"), size);
        r.insert(QStringLiteral("fstrProductStyle"), size);
        r.insert(QStringLiteral("FdblKs"), 1);
        r.insert(QStringLiteral("Fdbl1"), ups);
        r.insert(QStringLiteral("fbitFw"), b.customerSupplied ? 1 : 0);
        rows << r;
    }
    return rows;
}

PartBoxes KeepTypedBoxes(PartBoxes over, const PartBoxes &typed, const PartBoxes &blank)
{
    using T = QString PartBoxes::*;
    for (T f : {&PartBoxes::sides, &PartBoxes::quantity, &PartBoxes::pagesPerCopy, &PartBoxes::pCount, &PartBoxes::note,
                &PartBoxes::area, &PartBoxes::sizeText, &PartBoxes::corrId, &PartBoxes::corrName, &PartBoxes::corrWidth,
                &PartBoxes::corrLength, &PartBoxes::corrQty, &PartBoxes::pressWidth, &PartBoxes::pressLength,
                &PartBoxes::pressSheets, &PartBoxes::ups, &PartBoxes::sheetwiseColours, &PartBoxes::sheetwiseSets,
                &PartBoxes::spotColours, &PartBoxes::spotName, &PartBoxes::cutWidth, &PartBoxes::cutLength,
                &PartBoxes::cutSheets, &PartBoxes::cuts, &PartBoxes::cutSheetUnit, &PartBoxes::turnMethod,
                &PartBoxes::wtColours, &PartBoxes::wtSets, &PartBoxes::spoilage})
        if (typed.*f != blank.*f)
            over.*f = typed.*f;
    using B = bool PartBoxes::*;
    for (B f : {&PartBoxes::booklet, &PartBoxes::offset, &PartBoxes::customerSupplied, &PartBoxes::outsourced,
                &PartBoxes::sheetwise, &PartBoxes::spot, &PartBoxes::workAndTurn})
        if (typed.*f != blank.*f)
            over.*f = typed.*f;
    // The paper goes with its name, unit, price and factor as the picker gave them.
    if (typed.paperId != blank.paperId || typed.paperName != blank.paperName) {
        over.paperId = typed.paperId;
        over.paperName = typed.paperName;
        over.paperUnit = typed.paperUnit;
        over.paperPrice = typed.paperPrice;
        over.paperFactor = typed.paperFactor;
    }
    return over;
}

PartBoxes BoxesFromRecord(const QVariantMap &rec)
{
    auto t = [&rec](const char *c) { return textOf(rec.value(QString::fromLatin1(c).toLower())); };
    auto f = [&rec](const char *c) { return rec.value(QString::fromLatin1(c).toLower()).toInt() != 0; };
    PartBoxes b;
    b.name = t("fstrBj");
    b.pressSheets = t("fdblYsQty3");
    b.pressLength = t("fdblMatQty1");
    b.pressWidth = t("fdblMatQty2");
    b.cutWidth = t("fdblMatQty3");
    b.cutLength = t("fdblMatQty4");
    b.cutSheets = t("fdblMatQty5");
    b.cuts = t("fdblMatQty6");
    b.ups = t("fdblMatQty7");
    b.paperId = t("fstrMatId");
    b.paperName = t("fstrMatNAME");
    b.corrId = t("fstr6");
    b.corrName = t("fstr7");
    b.corrLength = t("fdbl18");
    b.corrWidth = t("fdbl17");
    b.corrQty = t("fdblMatQty8");
    b.quantity = t("fdbl3");
    b.spoilage = t("Fdbl2");
    b.note = t("fstrMemo");
    b.area = t("fdbl4");
    b.pCount = t("fdblYsQty4");
    b.offset = f("Fbit1");
    b.booklet = f("fbitYb");
    b.workAndTurn = f("fbit6"); // fbit2 is written alike; fbit6 decides
    b.outsourced = f("fbit3");
    b.customerSupplied = f("fbit4");
    b.sizeText = t("Fstr2");
    b.sheetwise = f("fbit5");
    b.spot = f("fbit7");
    b.sheetwiseColours = t("fdbl6");
    b.sheetwiseSets = t("fdbl7");
    b.wtColours = t("fdbl8");
    b.wtSets = t("fdbl9");
    b.spotColours = t("fdbl15");
    b.turnMethod = t("fstr3");
    b.spotName = t("fstr4");
    b.sides = t("fstr5");
    return b;
}

// ---------------------------------------------------------------- commands

void SavePart(db::Connection &con, const PartSave &save)
{
    const QString ticket = save.ticket.trimmed();
    const QString name = save.name.trimmed();
    db::Transaction tx(con);
    RequireOpenTicket(con, ticket);
    const QVariantMap stored = ReadPartRecord(con, ticket, name);
    if (save.quotationCheck) {
        const double quoted = stored.value(QStringLiteral("fdbl5")).toDouble();
        if (quoted > 0 && save.paperCost > quoted + 10)
            throw PartRefused(QuotationCostText);
    }
    QStringList sets;
    QVariantMap p;
    int i = 0;
    for (auto it = save.record.begin(); it != save.record.end(); ++it) {
        const QString mark = QStringLiteral("v%1").arg(i++, 3, 10, QLatin1Char('0'));
        sets << it.key() + QStringLiteral(" = :") + mark;
        p.insert(mark, it.value());
    }
    p.insert(QStringLiteral("g"), ticket);
    p.insert(QStringLiteral("b"), name);
    QSet<QString> known;
    for (const QString &c : con.tableColumns(QStringLiteral("WorkBillControlGx")))
        known.insert(c.toLower());
    for (auto it = save.record.begin(); it != save.record.end(); ++it)
        if (!known.contains(it.key().toLower()))
            throw db::DbError(QStringLiteral("WorkBillControlGx 没有列 %1").arg(it.key()));
    if (!stored.isEmpty()) {
        p.insert(QStringLiteral("id"), stored.value(QStringLiteral("fintid")));
        con.execute(QStringLiteral("update WorkBillControlGx set %1 where fintID = :id").arg(sets.join(QStringLiteral(", "))), p);
    } else {
        auto next = con.exec(QStringLiteral("select coalesce(max(fintOrder), 0) + 1 from WorkBillControlGx where GZD = :g"),
                             {{QStringLiteral("g"), ticket}});
        p.insert(QStringLiteral("ord"), next.next() ? next.value(0).toInt() : 1);
        next.finish();
        QStringList cols{QStringLiteral("GZD"), QStringLiteral("fintOrder"), QStringLiteral("fstrBj")};
        QStringList marks{QStringLiteral(":g"), QStringLiteral(":ord"), QStringLiteral(":b")};
        for (int k = 0; k < i; ++k) {
            cols << save.record.keys().at(k);
            marks << QStringLiteral(":v%1").arg(k, 3, 10, QLatin1Char('0'));
        }
        con.execute(QStringLiteral("insert into WorkBillControlGx (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), p);
    }
    QVariantMap dp{{QStringLiteral("gzd"), ticket}};
    addPartParams(dp, name);
    con.execute(QStringLiteral("delete from WorkBillDetail where GZD = :gzd and ") + partMatch(QStringLiteral("Fstr2")), dp);
    for (const QVariantMap &row : save.materials)
        AppendTicketRow(con, TicketRowTable::Materials, ticket, row);
    tx.commit();
}

QString PartNameRefusal(db::Connection &con, const QString &ticket, const QString &name, const QStringList &listed)
{
    QStringList names = listed;
    names << TicketPartNames(con, ticket);
    return partwords::NameRefusal(name, names);
}

void RenamePart(db::Connection &con, const QString &ticket, const QString &oldName, const QString &newName,
                const QStringList &listed)
{
    const QString no = ticket.trimmed();
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    db::Transaction tx(con);
    RequireOpenTicket(con, no);
    if (const QString refusal = PartNameRefusal(con, no, to, listed); !refusal.isEmpty())
        throw PartRefused(refusal);
    con.execute(QStringLiteral("update WorkBillControlGx set fstrBj = :newname where GZD = :g and fstrBj = :oldname"),
                {{QStringLiteral("newname"), to}, {QStringLiteral("g"), no}, {QStringLiteral("oldname"), from}});
    for (const PartColumns &pc : partRowColumns()) {
        for (const QString &c : pc.columns) {
            QVariantMap p{{QStringLiteral("gzd"), no}, {QStringLiteral("newname"), to}};
            addPartParams(p, from);
            con.execute(QStringLiteral("update %1 set %2 = case when %2 = :bj then cast(:newname as varchar) "
                                       "else cast(:newname as varchar) || substr(%2, cast(:bjlen as integer)) end "
                                       "where GZD = :gzd and %3")
                            .arg(QLatin1String(pc.table), c, partMatch(c)),
                        p);
        }
    }
    tx.commit();
}

void DeletePart(db::Connection &con, const QString &ticket, const QString &name)
{
    const QString no = ticket.trimmed();
    db::Transaction tx(con);
    RequireOpenTicket(con, no);
    con.execute(QStringLiteral("delete from WorkBillControlGx where GZD = :g and fstrBj = :b"),
                {{QStringLiteral("g"), no}, {QStringLiteral("b"), name.trimmed()}});
    for (const PartColumns &pc : partRowColumns()) {
        QVariantMap p{{QStringLiteral("gzd"), no}};
        addPartParams(p, name.trimmed());
        con.execute(QStringLiteral("delete from %1 where GZD = :gzd and %2").arg(QLatin1String(pc.table), partMatch(pc.columns.first())), p);
    }
    tx.commit();
}

void CopyPart(db::Connection &con, const QString &ticket, const QString &oldName, const QString &newName,
              const QStringList &listed)
{
    const QString no = ticket.trimmed();
    db::Transaction tx(con);
    RequireOpenTicket(con, no);
    if (const QString refusal = PartNameRefusal(con, no, newName, listed); !refusal.isEmpty())
        throw PartRefused(refusal);
    if (con.dialect() != db::Dialect::PostgreSQL)
        throw PartRefused(QStringLiteral("简易版没有部件复制"));
    con.exec(QStringLiteral("select SP_GZD_CopyBjGx(:g, :o, :n)"),
             {{QStringLiteral("g"), no}, {QStringLiteral("o"), oldName.trimmed()}, {QStringLiteral("n"), newName.trimmed()}});
    tx.commit();
}

// ---------------------------------------------------------------- look-ups

SizeTemplateRow ReadSizeTemplate(db::Connection &con, const QString &name)
{
    SizeTemplateRow t;
    auto r = con.exec(QStringLiteral("select fdblKlwidth, fdblKlLength, fdbl2, fdbl1, fdblPS, fdblKs from Base_Style "
                                     "where fstrStyleName = :n"),
                      {{QStringLiteral("n"), name.trimmed()}});
    if (!r.next())
        return t;
    t.found = true;
    t.cutWidth = r.value(0).toDouble();
    t.cutLength = r.value(1).toDouble();
    t.pressWidth = r.value(2).toDouble();
    t.pressLength = r.value(3).toDouble();
    t.ups = r.value(4).toDouble();
    t.cuts = r.value(5).toDouble();
    return t;
}

PaperInfo ReadPaperInfo(db::Connection &con, const QString &productId)
{
    PaperInfo info;
    auto r = con.exec(QStringLiteral("select fstrProductUnit, fstrProductInPrice, fdblXs from Product where fstrProductID = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    if (r.next()) {
        info.unit = r.value(0).toString().trimmed();
        info.inPrice = r.value(1).toString().trimmed();
        info.factor = r.value(2).toDouble();
    }
    return info;
}

costing::MaterialData ReadMaterialData(db::Connection &con, const QString &productId)
{
    costing::MaterialData m;
    m.costPrice = GetMaterialPrice(productId.trimmed());
    auto r = con.exec(QStringLiteral("select fstrProductBatchOutPrice, fstrProductUnit, fdblXs from Product where fstrProductID = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    if (r.next()) {
        m.batchOutPrice = r.value(0).toDouble();
        m.unit = r.value(1).toString().trimmed();
        m.factor = r.value(2).toDouble();
    }
    return m;
}

QString PurchaseSizesSql()
{
    return QStringLiteral("select fstrStyleName, fdblWidth, fdblLength from Base_Style where fstr1 = '采购' order by fintID");
}

QString PrintingMachinesSql()
{
    return QStringLiteral("select fstrMachinName from SaleType where fstrMachineSortDH = '印刷设备' order by fstrMachinName");
}

QString PartWordsSql()
{
    return QStringLiteral("select fstrmemo from bjmemo order by fstrmemo");
}

QString DieSearchSql()
{
    return QStringLiteral("select * from Dminfo where fstrlength like :pattern escape '!' order by Dmid");
}

QString DieSearchPattern(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('!'), QStringLiteral("!!"));
    t.replace(QLatin1Char('%'), QStringLiteral("!%"));
    t.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return u'%' + t + u'%';
}

void ReworkPartsForQuantity(db::Connection &con, const QString &ticket, int afterPart, double quantity,
                            const costing::SpoilageSettings &spoilage, bool autoCalc, bool adhesiveMm)
{
    QStringList names;
    auto r = con.exec(QStringLiteral("select fstrBj from WorkBillControlGx where GZD = :g and fintOrder > :a "
                                     "and coalesce(fdbl3, 0) > 0 and fdbl3 <> :q order by fintOrder"),
                      {{QStringLiteral("g"), ticket.trimmed()}, {QStringLiteral("a"), afterPart}, {QStringLiteral("q"), quantity}});
    while (r.next())
        names << r.value(0).toString().trimmed();
    r.finish();
    for (const QString &name : names) {
        const QVariantMap record = ReadPartRecord(con, ticket, name);
        PartBoxes b = BoxesFromRecord(record);
        costing::TicketPanel p;
        p.partName = name;
        p.quantity = costing::NumText(quantity);
        p.pagesPerCopy = b.pagesPerCopy;
        p.pCount = b.pCount;
        p.ups = b.ups;
        p.pressSheets = b.pressSheets;
        p.spoilage = b.spoilage;
        p.cuts = b.cuts;
        p.paperSheets = b.cutSheets;
        p.booklet = b.booklet;
        p.web = !b.offset;
        p.sheetwiseTicked = b.sheetwise;
        p.workAndTurnTicked = b.workAndTurn;
        p.sheetwiseSets = b.sheetwiseSets;
        p.workAndTurnSets = b.wtSets;
        p.sheetwiseColours = b.sheetwiseColours;
        p.workAndTurnColours = b.wtColours;
        costing::ApplyTicketTrigger(p, costing::TicketTrigger::Quantity, autoCalc, spoilage);
        b.quantity = p.quantity;
        b.pressSheets = p.pressSheets;
        b.spoilage = p.spoilage;
        b.cutSheets = p.paperSheets;
        const QVariantMap part{{QStringLiteral("g"), ticket.trimmed()},
                               {QStringLiteral("b"), name},
                               {QStringLiteral("q"), quantity},
                               {QStringLiteral("ps"), BoxNumber(b.pressSheets, QStringLiteral("印张数"))},
                               {QStringLiteral("sf"), BoxNumber(b.spoilage, QStringLiteral("伸放"))},
                               {QStringLiteral("ks"), BoxNumber(b.cutSheets, QStringLiteral("开料数"))}};
        con.execute(QStringLiteral("update WorkBillControlGx set fdbl3 = :q, fdblYsQty3 = :ps, Fdbl2 = :sf, fdblMatQty5 = :ks "
                                   "where GZD = :g and trim(fstrBj) = :b"),
                    part);
        if (b.paperName.trimmed().isEmpty())
            continue;
        const PaperInfo paper = ReadPaperInfo(con, b.paperId);
        b.paperUnit = paper.unit;
        b.paperFactor = paper.factor;
        auto rows = con.exec(QStringLiteral("select fintID, fstrproductUnit, fdblProductPrice from WorkBillDetail "
                                            "where GZD = :g and trim(Fstr2) = :b and trim(fstrProductID) = :p"),
                             {{QStringLiteral("g"), ticket.trimmed()}, {QStringLiteral("b"), name}, {QStringLiteral("p"), b.paperId.trimmed()}});
        QList<QVariantMap> updates;
        while (rows.next()) {
            PartBoxes row = b;
            row.cutSheetUnit = rows.value(1).toString().trimmed();
            QVariantMap u{{QStringLiteral("id"), rows.value(0)}, {QStringLiteral("ps"), part.value(QStringLiteral("ps"))},
                          {QStringLiteral("sf"), part.value(QStringLiteral("sf"))}, {QStringLiteral("ks"), part.value(QStringLiteral("ks"))}};
            u.insert(QStringLiteral("m"), PaperRowMoney(row, rows.value(2).toDouble(), adhesiveMm));
            updates << u;
        }
        rows.finish();
        for (const QVariantMap &u : updates)
            con.execute(QStringLiteral("update WorkBillDetail set fdblProductQuantity = :ks, fdblSfQuantity = :sf, "
                                       "fdblActiveQuantity = :ps, FdblMoney = :m where fintID = :id"),
                        u);
    }
}

} // namespace jobticket
