#include "core/BillCounters.h"
#include "core/BillRules.h"
#include "core/costing/ProcessCost.h"
#include "database/PortableDdl.h"
#include "programs/DemoCompany.h"
#include "simple/SimpleTicket_Rules.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "tests/support/DemoDays.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;

namespace {

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// Every text column of the schema, as (table, column).
QList<QPair<QString, QString>> textColumns(db::Connection &con)
{
    const QString sql = con.dialect() == db::Dialect::PostgreSQL
        ? QStringLiteral("select c.table_name, c.column_name from information_schema.columns c"
                         "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
                         " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
                         "   and c.data_type in ('text', 'character varying')")
        : QStringLiteral("select m.name, p.name from sqlite_master m, pragma_table_info(m.name) p"
                         " where m.type = 'table' and m.name not like 'sqlite!_%' escape '!'"
                         "   and (lower(p.type) like '%char%' or lower(p.type) = 'text')");
    auto r = con.exec(sql);
    QList<QPair<QString, QString>> out;
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

// The tables holding bills that are audited: a check flag and a check date.
QStringList auditedBillTables(db::Connection &con)
{
    const QString sql = con.dialect() == db::Dialect::PostgreSQL
        ? QStringLiteral("select c.table_name from information_schema.columns c"
                         "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
                         " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
                         "   and c.column_name in ('fbitischeck', 'fdatcheckdate')"
                         " group by c.table_name having count(*) = 2 order by 1")
        : QStringLiteral("select m.name from sqlite_master m, pragma_table_info(m.name) p"
                         " where m.type = 'table' and lower(p.name) in ('fbitischeck', 'fdatcheckdate')"
                         " group by m.name having count(*) = 2 order by 1");
    auto r = con.exec(sql);
    QStringList out;
    while (r.next())
        out << r.value(0).toString();
    return out;
}

// The tables of the schema that hold every one of `columns` (lower case).
QStringList tablesWith(db::Connection &con, const QStringList &columns)
{
    QString list;
    for (const QString &c : columns)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + u'\'' + c + u'\'';
    const QString sql = con.dialect() == db::Dialect::PostgreSQL
        ? QStringLiteral("select c.table_name from information_schema.columns c"
                         "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
                         " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
                         "   and lower(c.column_name) in (%1) group by c.table_name having count(*) = %2 order by 1")
        : QStringLiteral("select m.name from sqlite_master m, pragma_table_info(m.name) p"
                         " where m.type = 'table' and lower(p.name) in (%1) group by m.name having count(*) = %2 order by 1");
    auto r = con.exec(sql.arg(list).arg(columns.size()));
    QStringList out;
    while (r.next())
        out << r.value(0).toString();
    return out;
}

QString key3(const QVariant &a, const QVariant &b, const QVariant &c)
{
    return a.toString().trimmed() + QLatin1Char('|') + b.toString().trimmed() + QLatin1Char('|') + c.toString().trimmed();
}

// A warehouse's material stock at the end of a day, as the count window reads it, by material,
// size and custom item.
QHash<QString, double> materialBook(db::Connection &con, const QDate &day, const QString &warehouse)
{
    QHash<QString, double> out;
    for (auto r = con.exec(QStringLiteral("select fstrproductid, fstrProductstyle, fstrdefine, qmsl from SP_Stor_Rpt_GetMatStorListByPd(:d, :w)"),
                           {{QStringLiteral("d"), QDateTime(day, QTime(0, 0))}, {QStringLiteral("w"), warehouse}});
         r.next();)
        out.insert(key3(r.value(0), r.value(1), r.value(2)), r.value(3).toDouble());
    return out;
}

// The finished-goods stock at the end of a day over all warehouses, by item, size and custom item.
QHash<QString, double> productBook(db::Connection &con, const QDate &day)
{
    QHash<QString, double> out;
    for (auto r = con.exec(QStringLiteral("select fstrproductid, fstrproductstyle, fstrdefine, qmsl from SP_KC_CurrCpPdSet(:d, '0')"),
                           {{QStringLiteral("d"), QDateTime(day, QTime(0, 0))}});
         r.next();)
        out.insert(key3(r.value(0), r.value(1), r.value(2)), r.value(3).toDouble());
    return out;
}

// A material's cost price now: the full edition's cost-price function; the simple edition, once
// the material has come in by a receipt, its stock's value over its quantity (a receipt brings in
// its money without tax), with nothing held the newest receipt line's money without tax over the
// stock it brought in; never received, the purchase price.
double costPrice(db::Connection &con, const QString &material)
{
    const QVariantMap m{{QStringLiteral("m"), material}};
    if (con.dialect() == db::Dialect::PostgreSQL)
        return scalar(con, QStringLiteral("select Price from SP_Final_Opr_GetMatCostPrice(:m)"), m).toDouble();
    if (!scalar(con, QStringLiteral("select count(*) from Kcgl_CalcKc where fstrProductID = :m and fstrBillType = 'RKD' and fdblSl > 0"), m)
             .toInt())
        return scalar(con, QStringLiteral("select fstrProductInPrice from Product where fstrProductID = :m"), m).toDouble();
    auto held = con.exec(QStringLiteral("select sum(fdblSl), sum(fdblMoney) from Kcgl_StockLedger_View where fstrProductID = :m"), m);
    if (held.next() && held.value(0).toDouble() > 0)
        return std::round(held.value(1).toDouble() / held.value(0).toDouble() * 1e6) / 1e6;
    return scalar(con, QStringLiteral("select (d.fdblProductMoney - d.fdblslRMBMoney) / d.fdbl4 from Kcgl_CalcKc k "
                                      "join IWarehouseDetail d on d.RKD = k.fstrBillNo and d.fintOrder = k.fintOrder "
                                      "where k.fstrProductID = :m and k.fstrBillType = 'RKD' and k.fdblSl > 0 "
                                      "order by k.fdatDate desc, k.fintID desc limit 1"),
                  m)
        .toDouble();
}

bool near(double a, double b)
{
    return std::abs(a - b) < 0.000001;
}

} // namespace

// The demo company is written once for both engines; the loader maps the few spellings in which
// the engines differ.
class DemoSeedTest : public QObject
{
    Q_OBJECT
private slots:
    void mapsTokensPerEngine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("postgres");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("flag") << "values (0, {true});" << "values (0, 1);" << "values (0, -1);";
        QTest::newRow("bytes") << "values ({bytes:0aFF});" << "values ('\\x0aFF'::bytea);" << "values (X'0aFF');";
        // Text that only looks like a token is the user's text.
        QTest::newRow("literal") << "values ('{true}');" << "values ('{true}');" << "values ('{true}');";
        QTest::newRow("comment") << "-- {bytes:x}\nselect 1;" << "-- {bytes:x}\nselect 1;" << "-- {bytes:x}\nselect 1;";
    }
    void mapsTokensPerEngine()
    {
        QFETCH(QString, sql);
        QFETCH(QString, postgres);
        QFETCH(QString, sqlite);
        QCOMPARE(schema::mapPortableSeed(sql, db::Dialect::PostgreSQL), postgres);
        QCOMPARE(schema::mapPortableSeed(sql, db::Dialect::SQLite), sqlite);
    }

    // A mistyped token stops the load on both engines, naming its line, instead of reaching one
    // engine as text or as an error of that engine alone.
    void refusesUnknownTokens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("unknown") << "select 1;\nvalues ({yes});";
        QTest::newRow("unclosed") << "select 1;\nvalues ({true, 0);";
        QTest::newRow("half byte") << "select 1;\nvalues ({bytes:abc});";
        QTest::newRow("not hex") << "select 1;\nvalues ({bytes:zz});";
        QTest::newRow("flag with argument") << "select 1;\nvalues ({true:1});";
        QTest::newRow("day with a time") << "select 1;\nvalues ({day:-1/05/10:00});";
        QTest::newRow("day past any month") << "select 1;\nvalues ({at:-1/32});";
        QTest::newRow("hour past the day") << "select 1;\nvalues ({at:0/01/25:00});";
        QTest::newRow("month not a number") << "select 1;\nvalues ({ym:x});";
        QTest::newRow("date without its day") << "select 1;\nvalues ({at:-1});";
        QTest::newRow("month's name with a day") << "select 1;\nvalues ({mon:-1/05});";
        QTest::newRow("month's name without its month") << "select 1;\nvalues ({mon});";
    }

    // The demo's dates are written from the day it is made, by the month: the same file gives a
    // demo made in any year the same calendar, its bill numbers carrying their dates' months.
    void relativeDatesFollowTheDayMade_data()
    {
        QTest::addColumn<QDate>("madeOn");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mapped");
        const QDate march(2031, 3, 15);
        QTest::newRow("moment") << march << "values ({at:-13/05/10:30});" << "values ('2030-02-05 10:30:00');";
        QTest::newRow("seconds") << march << "values ({at:0/01/08:00:05});" << "values ('2031-03-01 08:00:05');";
        QTest::newRow("midnight") << march << "values ({at:-1/20});" << "values ('2031-02-20 00:00:00');";
        // A day past the month's end is its last day, so the bill stays in its number's month.
        QTest::newRow("kept in its month") << march << "values ({at:-1/31});" << "values ('2031-02-28 00:00:00');";
        QTest::newRow("leap month") << QDate(2032, 3, 2) << "values ({day:-1/31});" << "values ('2032-02-29');";
        QTest::newRow("date alone") << march << "values ({day:-24/31});" << "values ('2029-03-31');";
        QTest::newRow("ahead") << march << "values ({day:+3/10});" << "values ('2031-06-10');";
        QTest::newRow("bill number") << march << "values ('CKD' || {ym:-13} || '000001');"
                                     << "values ('CKD' || '203002' || '000001');";
        QTest::newRow("in a literal") << march << "values ('{ym:-1}');" << "values ('{ym:-1}');";
        // A text naming a month names it from the day the demo is made, as a person writes it.
        QTest::newRow("month's name") << march << "values ({mon:-2} || '货款');" << "values ('一月' || '货款');";
        QTest::newRow("month's name, a year back") << march << "values ({mon:-15});" << "values ('十二月');";
        QTest::newRow("eleventh month") << march << "values ({mon:+8});" << "values ('十一月');";
        // A printed item's code carries the day it was made, as the code rule writes it.
        QTest::newRow("item code") << march << "values ('KH0001-' || {yymmdd:-23/5} || '-00001');"
                                   << "values ('KH0001-' || '290405' || '-00001');";
    }
    void relativeDatesFollowTheDayMade()
    {
        QFETCH(QDate, madeOn);
        QFETCH(QString, sql);
        QFETCH(QString, mapped);
        QCOMPARE(schema::mapPortableSeed(sql, db::Dialect::PostgreSQL, madeOn), mapped);
        QCOMPARE(schema::mapPortableSeed(sql, db::Dialect::SQLite, madeOn), mapped);
    }

    // No seed file names a year or a month: a date, a bill number or its period, a purchase order
    // number (2, yyMM, serial), a printed item's code (customer, yyMMdd, serial) or a year in the
    // text would age the demo by a year for every year it is made later, and a memo naming a month ("一月送货款") or a note about the rows naming
    // one reads right only in the calendar it was written in. Quantities such as 2000 sheets or a
    // price step from 2001 are no dates; "上月", "本月" and "1个月" name no month of the calendar.
    void seedsNameNoYearOrMonth()
    {
        static const QRegularExpression year(QStringLiteral(
            "20\\d\\d-\\d\\d"                                                         // a date
            "|(?<![0-9])(?:[A-Z]{2,3}|[3-9])?20\\d\\d(?:0[1-9]|1[0-2])(?:\\d{5,6})?(?![0-9])" // a number or period
            "|(?<![0-9])2\\d\\d(?:0[1-9]|1[0-2])\\d{5}(?![0-9])"                           // a purchase order's number
            "|(?<![0-9])[A-Z]{2}\\d{4}-\\d{6}-\\d{5}(?![0-9])"                               // a printed item's code
            "|(?<![0-9.])20[2-3]\\d(?![0-9])"                                             // a year in the text
            "|(?<![0-9])(?:十[一二]?|[一二三四五六七八九]|1[0-2]|0?[1-9])月"                  // a month's name in the text
            "|\\b(?:January|February|March|April|June|July|August|September|October|November|December)\\b")); // or in a note
        QStringList found;
        int files = 0;
        for (QDirIterator it(QStringLiteral(TAVREL_SOURCE_DIR "/database/seed"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            ++files;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i)
                for (auto m = year.globalMatch(lines.at(i)); m.hasNext();)
                    found << QStringLiteral("%1:%2: %3").arg(QFileInfo(f.fileName()).fileName()).arg(i + 1).arg(m.next().captured(0));
        }
        // Every file the loader reads lies there, and more (the READMEs).
        QVERIFY(files > QDir(QStringLiteral(":/schema/seed/area")).entryList(QDir::Files).size());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
    void refusesUnknownTokens()
    {
        QFETCH(QString, sql);
        for (const db::Dialect d : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
            try {
                schema::mapPortableSeed(sql, d);
                QFAIL("the token was passed on");
            } catch (const db::DbError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("第2行")), qPrintable(e.message()));
            }
        }
    }

    void demoLoadsMapped_data() { testsupport::addEngineRows(); }
    void demoLoadsMapped()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        plant::LoadDemo(con);

        int checked = 0;
        for (const auto &[table, column] : textColumns(con)) {
            const QVariant n = scalar(con, QStringLiteral("select count(*) from \"%1\" where \"%2\" like :flag or \"%2\" like :bytes").arg(table, column),
                                      {{QStringLiteral("flag"), QStringLiteral("%{true}%")}, {QStringLiteral("bytes"), QStringLiteral("%{bytes:%")}});
            QVERIFY2(n.toInt() == 0, qPrintable(QStringLiteral("%1.%2 holds a token").arg(table, column)));
            ++checked;
        }
        QVERIFY(checked > 500);

        // Flags seeded true, from the shared rows, an area file's update and a row written after
        // its source rows: each edition's own true.
        const int yes = db::dialect::trueFlag(con.dialect());
        QCOMPARE(scalar(con, QStringLiteral("select fbitCg from Product where fstrProductID = 'ZZ0001'")).toInt(), yes);
        QCOMPARE(scalar(con, QStringLiteral("select fbitXs from Product where fstrProductID = 'ZZ0006'")).toInt(), yes);
        // The outsourcing demo's ticket and order, found by the ticket's manual number and the
        // order's supplier and month (their numbers are drawn from the counter).
        const QVariantMap outsourced{
            {QStringLiteral("g"), scalar(con, QStringLiteral("select GZD from WorkBillMaster where fstrManualID = 'MW-2503'")).toString()}};
        QVERIFY(!outsourced.value(QStringLiteral("g")).toString().isEmpty());
        QCOMPARE(scalar(con, QStringLiteral("select fbitPg from WorkbillGx where GZD = :g and fintOrder = 2"), outsourced).toInt(), yes);
        QCOMPARE(scalar(con, QStringLiteral("select fbitXs from Product where fstrProductID = 'ZZ0001'")).toInt(), 0);

        // The attachment's bytes, written in hex.
        QCOMPARE(QString::fromUtf8(scalar(con, QStringLiteral("select fbinData from Base_SendFJDetail where SMD = 'SMD000000000002'"))
                                       .toByteArray()),
                 QStringLiteral("新版报价单说明\n"));
        // An engine file's line selects its order's process row, so it runs after the shared rows.
        QCOMPARE(scalar(con, QStringLiteral("select d.fstrSrcKey from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD "
                                            "where m.fstrSupplyID = 'WX0001' and m.WXD like :w"),
                        {{QStringLiteral("w"), QStringLiteral("WXD%1%").arg(testsupport::demoPeriod(-21))}})
                     .toString(),
                 QStringLiteral("WorkbillGx:%1")
                     .arg(scalar(con, QStringLiteral("select fintID from WorkbillGx where GZD = :g and fintOrder = 2"), outsourced).toInt()));
        // The demo brings the account period of today.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from AccountPeriod where fstrPeriodID = '%1'")
                                 .arg(QDate::currentDate().toString(QStringLiteral("yyyyMM"))))
                     .toInt(),
                 1);
        // Every audited bill's check date lies in a period, so the period rules (closing, the
        // un-audit of an earlier month) hold for each of them.
        int bills = 0;
        QStringList outside;
        const QStringList tables = auditedBillTables(con);
        QVERIFY(tables.size() > 20);
        const QString inPeriod = con.dialect() == db::Dialect::PostgreSQL
            ? QStringLiteral("b.fdatCheckDate::date between a.fdatStart::date and a.fdatEnd::date")
            : QStringLiteral("date(b.fdatCheckDate) between date(a.fdatStart) and date(a.fdatEnd)");
        for (const QString &table : tables) {
            const QString audited = QStringLiteral("from %1 b where coalesce(b.fbitIsCheck, 0) <> 0 and b.fdatCheckDate is not null").arg(table);
            bills += scalar(con, QStringLiteral("select count(*) ") + audited).toInt();
            const int n = scalar(con, QStringLiteral("select count(*) %1 and not exists (select 1 from AccountPeriod a where %2)")
                                          .arg(audited, inPeriod))
                              .toInt();
            if (n)
                outside << QStringLiteral("%1: %2").arg(table).arg(n);
        }
        QVERIFY(bills > 0);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(", "))));
        // The demo's fee invoices are fees: a material invoice is not listed as a fee of 0.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            // Every invoice names its salesman, and every delivery-note line carries the figures
            // its note works out (the price and amount without tax, the amount).
            QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleBillMaster where trim(coalesce(fstr2, '')) = ''")).toInt(), 0);
            QCOMPARE(scalar(con, QStringLiteral("select count(*) from OWarehouseDetail where Fdbllength is null or Fdbl1 is null "
                                                "or fdblfjfy is null")).toInt(),
                     0);
            const QString fees = QStringLiteral("select count(*) from SP_Cwgl_Rpt_LrfxApportionDetail('2000-01-01', '2099-12-31')");
            QVERIFY(scalar(con, fees).toInt() > 0);
            QCOMPARE(scalar(con, fees + QStringLiteral(" where coalesce(fdblmoney, 0) = 0")).toInt(), 0);
        }
    }

    // The bills are saved open and audited one by one through the audit path, in time order,
    // after every bill is saved.
    void plannedAuditsRunInTimeOrder_data() { testsupport::addEngineRows(); }
    void plannedAuditsRunInTimeOrder()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        QList<schema::DemoAudit> run;
        int auditedBefore = -1;
        schema::loadDemo(con, [&](db::Connection &c, const schema::DemoAudit &a) {
            if (run.isEmpty()) {
                // Nothing is audited before the first planned audit: the seeds stored every
                // bill open.
                auditedBefore = 0;
                for (const QString &table : auditedBillTables(c))
                    auditedBefore += scalar(c, QStringLiteral("select count(*) from %1 where coalesce(fbitIsCheck, 0) <> 0").arg(table)).toInt();
            }
            run << a;
            return plant::RunDemoAudit(c, a);
        }, plant::RaiseCountersBeforeDraws);
        QVERIFY(run.size() > 10);
        QCOMPARE(auditedBefore, 0);
        for (qsizetype i = 1; i < run.size(); ++i)
            QVERIFY2(run[i - 1].at <= run[i].at, qPrintable(run[i].no));
        // Audits are dated by their day: none lies after today (a bill planned for later today is
        // audited today, as the office would).
        QVERIFY(run.last().at.date() <= QDate::currentDate());
        // The plan is gone with the load.
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(QStringLiteral("select count(*) from demo_audits")));
    }

    // The figures a window works out as a bill is made are the program's own at that moment, not
    // typed by the seeds: a count's book is the stock when it is confirmed (and the confirmation
    // leaves the stock at the count), an open count's the stock of its day; a requisition line's
    // price is the cost price when it is issued; a process row's cost money is its cost quantity
    // at its priced item's cost, and a ticket's cost what its save sums.
    void madeFiguresAreTheProgramsOwn_data() { testsupport::addEngineRows(); }
    void madeFiguresAreTheProgramsOwn()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        QStringList wrong;
        int countLines = 0, issueLines = 0;
        auto countLinesOf = [](db::Connection &c, const QString &no) {
            return c.exec(QStringLiteral("select d.fstrProductID, d.fstrProductStyle, d.fstrReason, d.fdblStockQuantity, d.fdblCheckQuantity, "
                                         "m.fstrWarehouseID from CheckBillDetail d join CheckBillMaster m on m.PDD = d.PDD where d.PDD = :no"),
                          {{QStringLiteral("no"), no}});
        };
        auto productLinesOf = [](db::Connection &c, const QString &no) {
            return c.exec(QStringLiteral("select fstrProductID, fstrProductStyle, fstr5, FDBL1, fdblProductQuantity from Kcgl_CpPDDetail where CCP = :no"),
                          {{QStringLiteral("no"), no}});
        };
        schema::loadDemo(con, [&](db::Connection &c, const schema::DemoAudit &a) {
            const bool audit = a.flag == QLatin1String("1");
            const QDate day = a.at.date();
            if (audit && a.kind == QLatin1String("LLD")) {
                for (auto r = c.exec(QStringLiteral("select fstrProductID, fdblProductPrice from DrawMatDetail where LLD = :no"), {{QStringLiteral("no"), a.no}});
                     r.next(); ++issueLines) {
                    const double want = costPrice(c, r.value(0).toString().trimmed());
                    if (!near(r.value(1).toDouble(), want))
                        wrong << QStringLiteral("%1 %2: price %3, cost price %4").arg(a.no, r.value(0).toString()).arg(r.value(1).toDouble()).arg(want);
                }
            }
            if (audit && pg && a.kind == QLatin1String("PDD")) {
                for (auto r = countLinesOf(c, a.no); r.next(); ++countLines) {
                    const double book = materialBook(c, day, r.value(5).toString().trimmed()).value(key3(r.value(0), r.value(1), r.value(2)));
                    if (!near(r.value(3).toDouble(), book))
                        wrong << QStringLiteral("%1 %2: book %3, stock %4").arg(a.no, r.value(0).toString()).arg(r.value(3).toDouble()).arg(book);
                }
            }
            if (audit && pg && a.kind == QLatin1String("CCP")) {
                const QHash<QString, double> book = productBook(c, day);
                for (auto r = productLinesOf(c, a.no); r.next(); ++countLines)
                    if (!near(r.value(3).toDouble(), book.value(key3(r.value(0), r.value(1), r.value(2)))))
                        wrong << QStringLiteral("%1 %2: book %3, stock %4").arg(a.no, r.value(0).toString()).arg(r.value(3).toDouble())
                                     .arg(book.value(key3(r.value(0), r.value(1), r.value(2))));
            }
            const QString refused = plant::RunDemoAudit(c, a);
            if (refused.isEmpty() && audit && pg && a.kind == QLatin1String("PDD")) {
                for (auto r = countLinesOf(c, a.no); r.next();) {
                    const double stock = materialBook(c, day, r.value(5).toString().trimmed()).value(key3(r.value(0), r.value(1), r.value(2)));
                    if (!r.value(4).isNull() && !near(stock, r.value(4).toDouble()))
                        wrong << QStringLiteral("%1 %2: counted %3, stock after %4").arg(a.no, r.value(0).toString()).arg(r.value(4).toDouble()).arg(stock);
                }
            }
            if (refused.isEmpty() && audit && pg && a.kind == QLatin1String("CCP")) {
                const QHash<QString, double> stock = productBook(c, day);
                for (auto r = productLinesOf(c, a.no); r.next();)
                    if (!r.value(4).isNull() && !near(stock.value(key3(r.value(0), r.value(1), r.value(2))), r.value(4).toDouble()))
                        wrong << QStringLiteral("%1 %2: counted %3, stock after %4").arg(a.no, r.value(0).toString()).arg(r.value(4).toDouble())
                                     .arg(stock.value(key3(r.value(0), r.value(1), r.value(2))));
            }
            return refused;
        }, plant::RaiseCountersBeforeDraws);
        if (pg) {
            // The open counts: the book of their day.
            for (auto m = con.exec(QStringLiteral("select PDD, fdatMakeDate from CheckBillMaster where coalesce(fbitIsCheck, 0) = 0")); m.next();)
                for (auto r = countLinesOf(con, m.value(0).toString()); r.next(); ++countLines) {
                    const QDate day = db::Field::parseDateTime(m.value(1)).date();
                    const double book = materialBook(con, day, r.value(5).toString().trimmed()).value(key3(r.value(0), r.value(1), r.value(2)));
                    if (!near(r.value(3).toDouble(), book))
                        wrong << QStringLiteral("%1 %2: book %3, stock %4").arg(m.value(0).toString(), r.value(0).toString()).arg(r.value(3).toDouble()).arg(book);
                }
            for (auto m = con.exec(QStringLiteral("select CCP, fdatMakeDate from Kcgl_CpPDMaster where coalesce(fbitIsCheck, 0) = 0")); m.next();) {
                const QHash<QString, double> book = productBook(con, db::Field::parseDateTime(m.value(1)).date());
                for (auto r = productLinesOf(con, m.value(0).toString()); r.next(); ++countLines)
                    if (!near(r.value(3).toDouble(), book.value(key3(r.value(0), r.value(1), r.value(2)))))
                        wrong << QStringLiteral("%1 %2: book %3").arg(m.value(0).toString(), r.value(0).toString()).arg(r.value(3).toDouble());
            }
            QVERIFY(countLines > 5);
            // Each ticket's cost is what its save sums from its rows.
            for (auto r = con.exec(QStringLiteral("select GZD, fdbl1, scgl_ticket_cost(GZD) from WorkBillMaster")); r.next();)
                if (!near(r.value(1).toDouble(), r.value(2).toDouble()))
                    wrong << QStringLiteral("ticket %1: cost %2, rows %3").arg(r.value(0).toString()).arg(r.value(1).toDouble()).arg(r.value(2).toDouble());
            // Each payment is one the payment window would save: a payee by its code, a fee item,
            // and its base money the amount paid at its rate.
            int payments = 0;
            for (auto r = con.exec(QStringLiteral("select FKD, fstrSupplyID, fstrFeeType, fdbl1, fdblRMBHL, fdblBillMoney from StockSettleMaster"));
                 r.next(); ++payments) {
                const double rate = r.value(4).toDouble() == 0 ? 1.0 : r.value(4).toDouble();
                if (r.value(1).toString().trimmed().isEmpty() || r.value(2).toString().trimmed().isEmpty()
                    || !near(r.value(5).toDouble(), std::round(r.value(3).toDouble() * rate * 100) / 100))
                    wrong << QStringLiteral("payment %1: payee '%2', fee '%3', paid %4, base %5")
                                 .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString())
                                 .arg(r.value(3).toDouble())
                                 .arg(r.value(5).toDouble());
            }
            QVERIFY(payments > 3);
        }
        QVERIFY(issueLines > 3);
        // Each process row's cost money: its cost quantity at its priced item's cost price.
        int rows = 0;
        for (const auto &[sql, process] : {std::pair{QStringLiteral("select GZD, FstrGx, fstr3, fdblCostQty, fdblCostMoney from WorkBillDMGx "
                                                                   "where trim(coalesce(fstr8, '')) = '新' and fdblCostQty is not null"), QString()},
                                          std::pair{QStringLiteral("select GZD, '', Fstrgy, fdblCostQty, fdblCostMoney from WorkBillPGx where fdblCostQty is not null"),
                                                    QStringLiteral("印刷")},
                                          std::pair{QStringLiteral("select GZD, fstrGx, fstrStyle, fdblCostQty, fdblCostMoney from WorkbillGx where fdblCostQty is not null"),
                                                    QString()}}) {
            for (auto r = con.exec(sql); r.next(); ++rows) {
                const costing::ProcessPriceItem item = costing::LoadProcessPriceItem(
                    con, process.isEmpty() ? r.value(1).toString().trimmed() : process, r.value(2).toString().trimmed());
                const double want = costing::WriteRowCost(r.value(3).toDouble(), item.costPrice, item);
                if (!near(r.value(4).toDouble(), want))
                    wrong << QStringLiteral("ticket %1 %2 %3: money %4, cost %5").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString())
                                 .arg(r.value(4).toDouble()).arg(want);
            }
        }
        QVERIFY(rows > 3);
        // The simple edition's tickets of its own shape: the header's cost totals as the ticket's
        // save works them out from its lines' footer sums and its post-press rows.
        if (!pg) {
            int tickets = 0;
            for (auto r = con.exec(QStringLiteral(
                     "select m.GZD, coalesce(m.fdblFLty, 0), coalesce(m.fdblZZty, 0), coalesce(m.fdblYGty, 0), coalesce(m.fdblGYty, 0), "
                     "coalesce(m.fdblTotalMoney, 0), (select coalesce(sum(fdblflty), 0) from WorkbillProduct p where p.GZD = m.GZD), "
                     "(select coalesce(sum(fdblzzty), 0) from WorkbillProduct p where p.GZD = m.GZD), "
                     "(select coalesce(sum(fdblygty), 0) from WorkbillProduct p where p.GZD = m.GZD), "
                     "(select coalesce(sum(fdblgyty), 0) from WorkbillProduct p where p.GZD = m.GZD), "
                     "(select coalesce(sum(coalesce(g.fdblCostMoney, 0) + coalesce(g.fdblMoney, 0)), 0) from WorkbillGx g where g.GZD = m.GZD) "
                     "from WorkBillMaster m where exists (select 1 from WorkbillProduct p where p.GZD = m.GZD and p.fdblflty is not null "
                     "and coalesce(p.fstrBj, '') <> '') and m.fdblTotalMoney is not null"));
                 r.next(); ++tickets) {
                const simpleticket::CostTotals t = simpleticket::TicketTotals(r.value(6).toDouble(), r.value(7).toDouble(), r.value(8).toDouble(),
                                                                              r.value(9).toDouble(), r.value(10).toDouble());
                if (!near(r.value(1).toDouble(), t.film) || !near(r.value(2).toDouble(), t.paper) || !near(r.value(3).toDouble(), t.printing)
                    || !near(r.value(4).toDouble(), t.varnish) || !near(r.value(5).toDouble(), t.total))
                    wrong << QStringLiteral("ticket %1: totals %2/%3/%4/%5 = %6, its save gives %7/%8/%9/%10 = %11")
                                 .arg(r.value(0).toString())
                                 .arg(r.value(1).toDouble()).arg(r.value(2).toDouble()).arg(r.value(3).toDouble()).arg(r.value(4).toDouble())
                                 .arg(r.value(5).toDouble())
                                 .arg(t.film).arg(t.paper).arg(t.printing).arg(t.varnish).arg(t.total);
            }
            qInfo("simple tickets of the ticket window's shape checked: %d", tickets);
            QVERIFY(tickets >= 2);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The demo is made the day it is loaded: no bill is made or audited later than the load.
    void nothingIsMadeAfterTheLoad_data() { testsupport::addEngineRows(); }
    void nothingIsMadeAfterTheLoad()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        plant::LoadDemo(con);
        const QDateTime loaded = QDateTime::currentDateTime();
        const QString sql = con.dialect() == db::Dialect::PostgreSQL
            ? QStringLiteral("select c.table_name, c.column_name from information_schema.columns c"
                             "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
                             " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
                             "   and c.column_name in ('fdatmakedate', 'fdatcheckdate')")
            : QStringLiteral("select m.name, p.name from sqlite_master m, pragma_table_info(m.name) p"
                             " where m.type = 'table' and lower(p.name) in ('fdatmakedate', 'fdatcheckdate')");
        // A check date is an audit's on the audited bills; elsewhere (a dispatch line's planned
        // inspection) it may lie ahead.
        const QStringList audited = auditedBillTables(con);
        QList<QPair<QString, QString>> columns;
        for (auto r = con.exec(sql); r.next();)
            if (r.value(1).toString().toLower() == QLatin1String("fdatmakedate") || audited.contains(r.value(0).toString()))
                columns.append({r.value(0).toString(), r.value(1).toString()});
        QVERIFY(columns.size() > 20);
        QStringList later;
        for (const auto &[table, column] : columns)
            for (auto r = con.exec(QStringLiteral("select \"%2\" from \"%1\" where \"%2\" is not null").arg(table, column)); r.next();)
                if (db::Field::parseDateTime(r.value(0)) > loaded)
                    later << QStringLiteral("%1.%2 %3").arg(table, column, r.value(0).toString());
        QVERIFY2(later.isEmpty(), qPrintable(later.join(QLatin1Char('\n'))));
    }

    // A bill's number is drawn from its date as the program draws it: the month in the number is
    // the month the bill was made in, whenever the demo is made.
    void billNumbersCarryTheirMonth_data() { testsupport::addEngineRows(); }
    void billNumbersCarryTheirMonth()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        static const QList<QPair<const char *, const char *>> bills{
            {"OWarehouseMaster", "CKD"}, {"IWarehouseMaster", "RKD"}, {"WorkBillMaster", "GZD"}, {"OperationMaster", "YWD"},
            {"BGJMaster", "BGJ"}, {"DrawMatMaster", "LLD"}, {"ProductIWMaster", "PKD"}, {"SaleBillMaster", "SSD"},
            {"SaleSettleMaster", "SKD"}, {"StockSettleMaster", "FKD"}, {"Cggl_CgglFareMaster", "CFD"},
            {"ReOWarehouseMaster", "ROW"}, {"REIWarehouseMaster", "RIW"}, {"CheckBillMaster", "PDD"}, {"Kcgl_CpPDMaster", "CCP"},
            {"Kcgl_CpbfMaster", "BFD"}, {"Scgl_WaixieMaster", "WXD"}, {"StockOrderMaster", "SOD"}};
        // A prefix (letters or a digit), the year and month, a serial; a purchase order: 2, yyMM, a
        // serial. Numbers without a month (a hand-typed series) are not drawn from a date.
        static const QRegularExpression dated(QStringLiteral("^(?:[A-Z]{2,3}|[3-9])(20\\d{4})\\d{5,6}$"));
        static const QRegularExpression order(QStringLiteral("^2(\\d{4})\\d{5}$"));
        const QString exists = con.dialect() == db::Dialect::PostgreSQL
            ? QStringLiteral("select count(*) from information_schema.tables where table_schema = current_schema() and lower(table_name) = lower(:t)")
            : QStringLiteral("select count(*) from sqlite_master where type = 'table' and lower(name) = lower(:t)");
        int numbers = 0;
        QStringList wrong;
        for (const auto &[table, key] : bills) {
            if (scalar(con, exists, {{QStringLiteral("t"), QString::fromLatin1(table)}}).toInt() == 0)
                continue;
            for (auto r = con.exec(QStringLiteral("select %1, fdatMakeDate from %2 where fdatMakeDate is not null").arg(key, table)); r.next();) {
                const QString no = r.value(0).toString().trimmed();
                const QDate made = db::Field::parseDateTime(r.value(1)).date();
                const bool isOrder = QLatin1String(key) == QLatin1String("SOD");
                const auto m = (isOrder ? order : dated).match(no);
                if (!m.hasMatch())
                    continue;
                ++numbers;
                if (m.captured(1) != made.toString(isOrder ? QStringLiteral("yyMM") : QStringLiteral("yyyyMM")))
                    wrong << QStringLiteral("%1 %2 made %3").arg(QString::fromLatin1(table), no, made.toString(Qt::ISODate));
            }
        }
        QVERIFY(numbers > 20);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Every demo invoice carries the billing units its save completes: at least one, adding up
    // to the invoice's total.
    void invoicesCarryBillingUnits_data() { testsupport::addEngineRows(); }
    void invoicesCarryBillingUnits()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        QStringList wrong;
        int invoices = 0;
        for (auto r = con.exec(QStringLiteral("select m.SSD, m.fdblWbMoney, count(k.SSD), coalesce(sum(k.FdblKpMoney), 0) "
                                              "from SaleBillMaster m left join SaleBillKp k on k.SSD = m.SSD "
                                              "group by m.SSD, m.fdblWbMoney"));
             r.next(); ++invoices)
            if (r.value(2).toInt() == 0 || !near(r.value(1).toDouble(), r.value(3).toDouble()))
                wrong << QStringLiteral("%1: total %2, %3 units of %4").arg(r.value(0).toString()).arg(r.value(1).toDouble())
                             .arg(r.value(2).toInt()).arg(r.value(3).toDouble());
        if (con.dialect() == db::Dialect::PostgreSQL)
            QVERIFY(invoices > 3);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Every demo invoice holds what its window works out as it is made and saved: a currency and
    // its rate, a tax code on each line, the total before discount as its lines' sum and the tax
    // as theirs with the charges' tax.
    void invoicesCarryTheirFigures_data() { testsupport::addEngineRows(); }
    void invoicesCarryTheirFigures()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        QStringList wrong;
        int invoices = 0;
        for (auto r = con.exec(QStringLiteral(
                 "select m.SSD, coalesce(m.fstrRMBType, ''), coalesce(m.fdblRMBHL, 0), coalesce(m.fdbl1, 0), "
                 "       coalesce(m.fdbl5, 0) - coalesce(m.fdblFyS, 0), coalesce(sum(d.fdblWBMoney), 0), "
                 "       coalesce(sum(d.fdblslMoney), 0), count(d.SSD) - count(nullif(trim(d.fstrgrrz), '')) "
                 "  from SaleBillMaster m left join SaleBillDetail d on d.SSD = m.SSD "
                 " group by m.SSD, m.fstrRMBType, m.fdblRMBHL, m.fdbl1, m.fdbl5, m.fdblFyS order by m.SSD"));
             r.next(); ++invoices)
            if (r.value(1).toString().trimmed().isEmpty() || r.value(2).toDouble() <= 0
                || !near(r.value(3).toDouble(), r.value(5).toDouble()) || !near(r.value(4).toDouble(), r.value(6).toDouble())
                || r.value(7).toInt() != 0)
                wrong << QStringLiteral("%1: currency '%2' at %3, before discount %4 of lines %5, tax %6 of lines %7, "
                                        "%8 lines without tax code")
                             .arg(r.value(0).toString(), r.value(1).toString())
                             .arg(r.value(2).toDouble())
                             .arg(r.value(3).toDouble())
                             .arg(r.value(5).toDouble())
                             .arg(r.value(4).toDouble())
                             .arg(r.value(6).toDouble())
                             .arg(r.value(7).toInt());
        if (con.dialect() == db::Dialect::PostgreSQL)
            QVERIFY(invoices > 7);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Every demo delivery note's header is its lines' sum as the note's save works it out: the
    // amount before discount the lines' amounts, the tax theirs with the fees' tax, the total
    // (合计) the fees plus that amount less the discount, and the local total at the note's rate.
    void deliveryNotesCarryTheirFigures_data() { testsupport::addEngineRows(); }
    void deliveryNotesCarryTheirFigures()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        QStringList wrong;
        int notes = 0;
        for (auto r = con.exec(QStringLiteral(
                 "select m.CKD, coalesce(m.fdbl1, 0), coalesce(m.fdbl2, 0), coalesce(m.fdbl4, 0), coalesce(m.fdbl5, 0), "
                 "       coalesce(m.fdblFyS, 0), coalesce(m.fdblWbMoney, 0), coalesce(m.fdblBillMoney, 0), "
                 "       coalesce(m.fdblRMBHL, 0), coalesce(sum(d.fdblProductMoney), 0), coalesce(sum(d.Fdbljs), 0) "
                 "  from OWarehouseMaster m left join OWarehouseDetail d on d.CKD = m.CKD "
                 " group by m.CKD, m.fdbl1, m.fdbl2, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fdblRMBHL "
                 " order by m.CKD"));
             r.next(); ++notes) {
            const double before = r.value(1).toDouble(), fees = r.value(2).toDouble(), discount = r.value(3).toDouble();
            const double tax = r.value(4).toDouble(), feeTax = r.value(5).toDouble(), total = r.value(6).toDouble();
            const double local = r.value(7).toDouble(), rate = r.value(8).toDouble();
            const double lines = r.value(9).toDouble(), lineTax = r.value(10).toDouble();
            if (!near(before, lines) || !near(tax, feeTax + lineTax) || !near(total, fees + before - discount)
                || !near(local, rate * total))
                wrong << QStringLiteral("%1: before discount %2 of lines %3, tax %4 of lines %5, 合计 %6, local %7 at %8")
                             .arg(r.value(0).toString())
                             .arg(before)
                             .arg(lines)
                             .arg(tax)
                             .arg(feeTax + lineTax)
                             .arg(total)
                             .arg(local)
                             .arg(rate);
        }
        QVERIFY(notes > 2);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The demo holds an audited advance received and one paid, neither used yet.
    void advancesNotYetUsed()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        auto &con = sdb.con();
        for (const char *table : {"SaleSettleMaster", "StockSettleMaster"})
            QVERIFY2(scalar(con, QStringLiteral("select count(*) from %1 where fbitIsCheck <> 0 and fbitFk <> 0 and fdbl4 > 0 "
                                                "and fdbl4 = fdbl3").arg(QLatin1String(table)))
                             .toInt() > 0,
                     table);
    }

    // The next number the counter draws of every kind, and every one after it, is free: no demo
    // bill holds it, so the user's next bills save (a job ticket numbered past the counter made
    // the 17th new ticket of the month fail on the key). Every table whose key is a bill number.
    void nextNumbersAreFree_data() { testsupport::addEngineRows(); }
    void nextNumbersAreFree()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        const QList<BillNumberTable> tables = BillNumberTables(con);
        QVERIFY(tables.size() >= 18);
        QStringList taken;
        for (const BillNumberTable &b : tables) {
            const QString next = DrawBillNumber(con, b.key, QDate::currentDate());
            const QString option = BillNumberOptionKey(b.key);
            const QVariant form = option.isEmpty() ? QVariant()
                                                   : scalar(con, QStringLiteral("select CodeRuls from CodeRuls where ProjName = :k"),
                                                            {{QStringLiteral("k"), option}});
            const QString prefix =
                BillNumberFormFor(b.key, QDate::currentDate(), BillPeriodFormOf(form.toString())).prefix;
            QVERIFY2(next.startsWith(prefix), qPrintable(next));
            const int held = scalar(con, QStringLiteral("select count(*) from %1 where length(cast(%2 as text)) = :n "
                                                        "and substr(cast(%2 as text), 1, :l) = :p and cast(%2 as text) >= :next")
                                             .arg(b.table, b.key),
                                    {{QStringLiteral("n"), int(next.size())}, {QStringLiteral("l"), int(prefix.size())},
                                     {QStringLiteral("p"), prefix}, {QStringLiteral("next"), next}})
                                 .toInt();
            if (held > 0)
                taken << QStringLiteral("%1 %2: %3 bills at or after it").arg(b.table, next).arg(held);
        }
        QVERIFY2(taken.isEmpty(), qPrintable(taken.join(QLatin1Char('\n'))));
    }

    // Every demo job ticket is of one of the three kinds its window offers and saves: a kind the
    // window cannot show would turn into "补单" at the ticket's next save.
    void ticketsCarryTheirKind_data() { testsupport::addEngineRows(); }
    void ticketsCarryTheirKind()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        QVERIFY(scalar(con, QStringLiteral("select count(*) from WorkBillMaster")).toInt() > 0);
        QStringList wrong;
        auto r = con.exec(QStringLiteral("select GZD, fstrbilltype from WorkBillMaster"));
        while (r.next()) {
            const QString kind = r.value(1).toString().trimmed();
            if (kind != QStringLiteral("工单") && kind != QStringLiteral("打样") && kind != QStringLiteral("补单"))
                wrong << r.value(0).toString().trimmed() + QLatin1Char(' ') + kind;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // Every demo die that names the printed item it cuts carries that item's code, as a die made
    // by a job ticket or picked in the die card does: the die list's 印件代码 is not left empty.
    void diesNameTheirPrintedItem_data() { testsupport::addEngineRows(); }
    void diesNameTheirPrintedItem()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        QVERIFY(scalar(con, QStringLiteral("select count(*) from Dminfo where coalesce(trim(fstrSupplyName), '') <> ''")).toInt() > 0);
        QStringList wrong;
        auto r = con.exec(QStringLiteral("select d.Dmid from Dminfo d where coalesce(trim(d.fstrSupplyName), '') <> ''"
                                         " and not exists (select 1 from Base_CpName c where c.fstrCpid = d.fstrSupplyid"
                                         " and c.fstrCpName = d.fstrSupplyName and c.fstrCustomerid = d.fstr1)"));
        while (r.next())
            wrong << r.value(0).toString().trimmed();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // The press sheets the demo stores are in its press-size unit (上机规格计量单位): converted
    // to mm by it, a press sheet times the cuts its material sheet gives fits that sheet (whose
    // sizes are always mm) and covers at least a third of it. Checked on every table that keeps
    // a part's press and material sheets (found in the schema), the simple ticket's lines, and
    // the sales sizes that carry a press sheet.
    void pressSheetsInThePressSizeUnit_data() { testsupport::addEngineRows(); }
    void pressSheetsInThePressSizeUnit()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto &con = sdb.con();
        const QString unit = scalar(con, QStringLiteral("select CodeRuls from CodeRuls where ProjName = 'XsCbm15'")).toString().trimmed();
        QVERIFY2(unit == QLatin1String("cm") || unit == QLatin1String("mm"), qPrintable(unit));
        const double toMm = unit == QLatin1String("cm") ? 10 : 1;
        QStringList wrong;
        int rows = 0;
        // press width, press length, material width, material length, cuts; a name for the row
        const auto check = [&](const QString &name, double pw, double pl, double mw, double ml, double cuts) {
            if (pw <= 0 || pl <= 0 || mw <= 0 || ml <= 0 || cuts <= 0)
                return;
            ++rows;
            const double press = pw * toMm * pl * toMm * cuts, material = mw * ml;
            if (press > material * 1.001 || press < material / 3)
                wrong << QStringLiteral("%1: %2*%3 %4 x %5 on %6*%7 mm").arg(name).arg(pw).arg(pl).arg(unit).arg(cuts).arg(mw).arg(ml);
        };
        const QStringList parts = tablesWith(con, {QStringLiteral("fbit1"), QStringLiteral("fdblmatqty1"), QStringLiteral("fdblmatqty2"),
                                                   QStringLiteral("fdblmatqty3"), QStringLiteral("fdblmatqty4"), QStringLiteral("fdblmatqty6")});
        QVERIFY2(parts.size() >= 3, qPrintable(parts.join(QLatin1Char(','))));
        for (const QString &table : parts) {
            // Offset parts only: a web part's sizes are its web's, in cm.
            auto r = con.exec(QStringLiteral("select fstrBj, fdblMatQty2, fdblMatQty1, fdblMatQty3, fdblMatQty4, fdblMatQty6 from %1 "
                                             "where coalesce(Fbit1, 0) <> 0").arg(table));
            while (r.next())
                check(table + u' ' + r.value(0).toString().trimmed(), r.value(1).toDouble(), r.value(2).toDouble(),
                      r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble());
        }
        const QStringList lines = tablesWith(con, {QStringLiteral("fstrmacstyle"), QStringLiteral("fstrmatwidth"),
                                                   QStringLiteral("fstrmatlength"), QStringLiteral("fdblmaterialskqty")});
        for (const QString &table : lines) {
            auto r = con.exec(QStringLiteral("select fstrProductName, FstrMacStyle, FstrMatWidth, FstrMatLength, fdblMaterialsKQty from %1")
                                  .arg(table));
            while (r.next()) {
                const QStringList press = r.value(1).toString().split(QLatin1Char('*'));
                if (press.size() == 2)
                    check(table + u' ' + r.value(0).toString().trimmed(), press[0].toDouble(), press[1].toDouble(),
                          r.value(2).toDouble(), r.value(3).toDouble(), r.value(4).toDouble());
            }
        }
        auto sizes = con.exec(QStringLiteral("select fstrStyleName, fdbl2, fdbl1, fdblKlwidth, fdblKllength, fdblKs from Base_Style "
                                             "where trim(fstr1) = '销售'"));
        while (sizes.next())
            check(QStringLiteral("Base_Style ") + sizes.value(0).toString().trimmed(), sizes.value(1).toDouble(), sizes.value(2).toDouble(),
                  sizes.value(3).toDouble(), sizes.value(4).toDouble(), sizes.value(5).toDouble());
        qInfo("press sheets in %s: %d rows of %d part tables and %d line tables", qPrintable(unit), rows, int(parts.size()),
              int(lines.size()));
        QVERIFY(rows >= 3);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // Every demo ticket part is stored as the part panel stores it: offset or web set (an unset
    // flag opens as a web part, whose spoilage the panel shows as 0 and a save drops), the sides
    // one of the panel's list, the plate-group ticks set.
    void ticketPartsAsThePanelStoresThem()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        auto &con = sdb.con();
        QVERIFY(scalar(con, QStringLiteral("select count(*) from WorkBillControlGx")).toInt() > 0);
        const QString wrong = scalar(con, QStringLiteral("select string_agg(trim(GZD) || ' ' || fstrBj, ', ') from WorkBillControlGx"
                                                         " where Fbit1 is null or fbit5 is null or fbit6 is null or fbit7 is null"
                                                         "    or coalesce(trim(fstr5), '') not in ('正面', '反面', '双面')"))
                                  .toString();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The road a plant uses most is in the demo: an audited sales order pushed into a job ticket
    // that carries its parts, materials and process rows, has output reported, its goods received
    // and delivered, and the order shows what went into production. Orders are the full edition's.
    void anOrderGoesTheWholeRoad()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        auto &con = sdb.con();
        plant::LoadDemo(con);
        const QString tickets = QStringLiteral(
            "select distinct m.GZD from WorkBillMaster m join WorkbillProduct l on l.GZD = m.GZD"
            "  join OperationMaster o on o.YWD = l.fstrYWD and o.fbitIsCheck <> 0"
            " where m.fbitIsCheck <> 0 and trim(m.YWD) = trim(l.fstrYWD)"
            "   and exists (select 1 from WorkBillControlGx c where c.GZD = m.GZD)"
            "   and exists (select 1 from WorkBillDetail d where d.GZD = m.GZD)"
            "   and exists (select 1 from WorkBillPGx p where p.GZD = m.GZD)"
            "   and exists (select 1 from WorkbillGx g where g.GZD = m.GZD)"
            "   and exists (select 1 from WorkerQty w where trim(w.FstrTeamID) = m.GZD)"
            "   and exists (select 1 from ProductIWDetail r join ProductIWMaster h on h.PKD = r.PKD"
            "                where h.fbitIsCheck <> 0 and trim(r.fstr1) = m.GZD)"
            "   and exists (select 1 from OWarehouseDetail n join OWarehouseMaster h on h.CKD = n.CKD"
            "                where h.fbitIsCheck <> 0 and trim(n.FstrSrcId) = m.GZD)");
        const QString ticket = scalar(con, tickets).toString();
        QVERIFY2(!ticket.isEmpty(), "no ticket made from an order went the whole road");
        // The order line counts the ticket's quantity as put into production.
        QVERIFY(scalar(con, QStringLiteral("select o.fdblxs2 from OperationDetail o join WorkbillProduct l"
                                           " on l.fstrYWD = o.YWD and trim(l.fstrYwdXh) = o.fintOrder::text where l.GZD = :g"),
                       {{QStringLiteral("g"), ticket}})
                    .toDouble()
                > 0);
    }

    // A demo made before the hour a seed planned a bill of the day for (early in the morning)
    // audits it as it loads, never later, and keeps the planned order among the audits moved
    // to that moment: the quotation before the order taken from it, though an order ranks
    // first within one planned moment. The seed lists its audits in the load's own plan.
    void auditsPlannedAheadRunAsTheDemoLoads_data() { testsupport::addEngineRows(); }
    void auditsPlannedAheadRunAsTheDemoLoads()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        const auto at = [&](const char *pgShift, const char *sqliteShift) {
            return pg ? QStringLiteral("localtimestamp(0) + interval '%1'").arg(QLatin1String(pgShift))
                      : QStringLiteral("datetime('now', 'localtime', '%1')").arg(QLatin1String(sqliteShift));
        };
        const QString seed = QStringLiteral("insert into demo_audits (kind, no, at) values ('YWD', 'O1', %1), ('BGJ', 'Q1', %2), "
                                            "('CKD', 'N1', %3);")
                                 .arg(at("2 hours", "+2 hours"), at("1 hour", "+1 hour"), at("-1 day", "-1 day"));
        QList<schema::DemoAudit> run;
        QDateTime now;
        schema::loadPlanned(
            con, [&] { con.executeScript(schema::mapPortableSeed(seed, con.dialect())); },
            [&](db::Connection &c, const schema::DemoAudit &a) {
                if (run.isEmpty())
                    now = db::Field::parseDateTime(
                        scalar(c, pg ? QStringLiteral("select localtimestamp(0)") : QStringLiteral("select datetime('now', 'localtime')")));
                run << a;
                return QString();
            });
        QStringList order;
        for (const schema::DemoAudit &a : run) {
            order << a.no;
            QVERIFY2(a.at <= now, qPrintable(a.no + QLatin1Char(' ') + a.at.toString(Qt::ISODate)));
        }
        QCOMPARE(order, (QStringList{QStringLiteral("N1"), QStringLiteral("Q1"), QStringLiteral("O1")}));
        QCOMPARE(run.at(0).at, run.at(0).planned);
        QCOMPARE(run.at(1).at, run.at(2).at);
        QVERIFY(run.at(1).planned < run.at(2).planned);
        // The plan is gone with the load.
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(QStringLiteral("select count(*) from demo_audits")));
    }

    // A planned audit the audit path refuses stops the load, naming the bill, and leaves no demo.
    void aRefusedAuditStopsTheLoad_data() { testsupport::addEngineRows(); }
    void aRefusedAuditStopsTheLoad()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        QString first;
        try {
            schema::loadDemo(con, [&](db::Connection &, const schema::DemoAudit &a) {
                first = a.no;
                return QStringLiteral("库存不足,不能审核");
            }, plant::RaiseCountersBeforeDraws);
            QFAIL("the load went on past a refused audit");
        } catch (const db::DbError &e) {
            QVERIFY(!first.isEmpty());
            QVERIFY2(e.message().contains(first) && e.message().contains(QStringLiteral("库存不足")), qPrintable(e.message()));
        }
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Customer")).toInt(), 0);
    }
};

TAVREL_TEST(DemoSeedTest);
#include "DemoSeedTest.moc"
