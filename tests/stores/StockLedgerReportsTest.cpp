// The stock figures the stock queries read (full edition): the stock list with the days since a
// row last went out, the journal of one stock row whose closing balance is the stock list's
// stock, the in/out/balance report whose rows add up (the opening plus its columns, counts
// included, is the closing), the rows outside their limits, the finished-goods stock, and the bills-held search
// taking % and _ as typed.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "stores/Stora_StockQuery_Rules.h"
#include "tests/stores/StockQueryFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Sets the connection and the full edition for one test function and clears the connection and
// login afterwards. PG_ENV declares it after the scratch database, so it is undone before that
// goes.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
    }
    ~Session()
    {
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }
};

// Every function reads the same seeded stock on the one connection: one database for the class,
// each function's seed rolled back when it ends.
#define PG_ENV                                                                                                         \
    TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);                                                  \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    stockfixture::seed(con)

// Field names are lower-cased, so the tests look columns up in lower case whatever the statement
// wrote. If two columns share a name, the later one replaces the earlier in the map.
QList<QVariantMap> rows(db::Connection &con, const stockquery::Statement &s)
{
    QList<QVariantMap> out;
    db::Result r = con.exec(s.sql, s.params);
    while (r.next()) {
        QVariantMap row;
        for (int i = 0; i < r.columnCount(); ++i)
            row.insert(r.fieldName(i).toLower(), r.value(i));
        out << row;
    }
    return out;
}

// Ten significant digits hide floating-point rests and drop trailing zeros: 2.4 + 0.2 prints as
// 2.6 and 543.0 as 543. Null prints as a dash, which keeps it apart from 0.
QString num(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 10);
}

// The stock list's quantity of one stock row at the date; "-" when the row has no stock.
QString listed(db::Connection &con, const QString &pid, const QString &style, const QString &ohid, const QDate &date)
{
    // The stock list is narrowed by product, fstrOhID and date but not by style, so the row of the
    // right style is picked out here.
    for (const QVariantMap &r : rows(con, stockquery::MaterialStock(pid, QString(), ohid, date)))
        if (r.value(QStringLiteral("fstrproductstyle")).toString() == style)
            return num(r.value(QStringLiteral("qmsl")));
    return QStringLiteral("-");
}
} // namespace

// The expected texts are worked from the figures stockfixture::seed puts in, so a change to the
// seed has to be carried through all the data tables here. Each function starts from a fresh seed
// and none relies on another having run.
class StockLedgerReportsTest : public QObject
{
    Q_OBJECT
private slots:
    // The stock list per stock row, with FDBL1 the days since its last outbound movement.
    void stockList()
    {
        PG_ENV;
        QStringList got;
        // Each row reads product/fstrohid/qmjs/qmsl/fdbl1/fstrppname. In M1/01/543/543/22 the last
        // outgoing movement is the count of 9 March, which took off 2, and 31 − 9 gives 22 days.
        // The dash in the other rows means nothing had gone out by that date.
        for (const QVariantMap &r : rows(con, stockquery::MaterialStock(QString(), QString(), QString(), QDate(2026, 3, 31))))
            got << r.value(QStringLiteral("fstrproductid")).toString() + u'/' + r.value(QStringLiteral("fstrohid")).toString()
                       + u'/' + num(r.value(QStringLiteral("qmjs"))) + u'/' + num(r.value(QStringLiteral("qmsl"))) + u'/'
                       + num(r.value(QStringLiteral("fdbl1"))) + u'/' + r.value(QStringLiteral("fstrppname")).toString();
        QCOMPARE(got.join(u' '), QStringLiteral("M1/01/543/543/22/油墨 M1/02/100/100/-/油墨 M2/01/13/2.6/-/纸张"));
        // The category narrows by its code.
        QCOMPARE(rows(con, stockquery::MaterialStock(QString(), QStringLiteral("02"), QString(), QDate(2026, 3, 31))).size(), 1);
    }

    void journal_data()
    {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("ohid");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("closing");
        // Traced through the movements: 480 + 100 received − 30 issued + 5 returned − 10 sent back
        // − 2 counted off = 543.
        QTest::newRow("March") << "M1" << "" << "01" << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "480"
                               << "采购入库,生产领料,生产退料,采购退货,材料盘点" << "543";
        // Starting before the opening stock was entered, the opening is 0 and the entry itself is
        // the first movement: 500, less 20 issued before March, gives the 480 above. The April
        // receipt of 50 then takes 543 to 593.
        QTest::newRow("from the count day") << "M1" << "" << "01" << QDate(2020, 1, 1) << QDate(2026, 4, 30) << "0"
                                            << "期初库存,生产领料,采购入库,生产领料,生产退料,采购退货,材料盘点,采购入库" << "593";
        // With nothing in the period the journal is the opening row alone, so opening and closing
        // are the same figure.
        QTest::newRow("no movement") << "M1" << "" << "02" << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "100" << ""
                                     << "100";
        QTest::newRow("a size") << "M2" << "1000*1000" << "01" << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "2.4"
                                << "采购入库" << "2.6";
        // Start and end on one day: what came before it is in the opening of 545, and the day's
        // own count of −2 still shows as a movement.
        QTest::newRow("the day itself counts") << "M1" << "" << "01" << QDate(2026, 3, 9) << QDate(2026, 3, 9) << "545"
                                               << "材料盘点" << "543";
    }
    // The opening row, then the movements with running balances; the last balance is the stock
    // list's stock at the end date.
    void journal()
    {
        QFETCH(QString, pid);
        QFETCH(QString, style);
        QFETCH(QString, ohid);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, opening);
        QFETCH(QString, types);
        QFETCH(QString, closing);
        PG_ENV;
        const QList<QVariantMap> got = rows(con, stockquery::Journal({pid, style, QString(), ohid}, start, end));
        // Must come before first(), which may not be called on an empty list.
        QVERIFY(!got.isEmpty());
        // The opening row is there in every case, even when its balance is 0, so the movements
        // begin at index 1.
        QCOMPARE(got.first().value(QStringLiteral("billtype")).toString(), QStringLiteral("上期结存"));
        QCOMPARE(num(got.first().value(QStringLiteral("fdblqmsl"))), opening);
        QStringList kinds;
        // The balance is worked again from the opening, in less out, and compared on every row, so
        // a wrong balance in the middle cannot hide behind a right one at the end.
        double running = got.first().value(QStringLiteral("fdblqmsl")).toDouble();
        for (int i = 1; i < got.size(); ++i) {
            kinds << got[i].value(QStringLiteral("billtype")).toString();
            running += got[i].value(QStringLiteral("fdblinsl")).toDouble() - got[i].value(QStringLiteral("fdbloutsl")).toDouble();
            // Qt compares doubles here with a relative tolerance, so the binary rest of sums such
            // as 2.4 + 0.2 does not fail the row.
            QCOMPARE(got[i].value(QStringLiteral("fdblqmsl")).toDouble(), running);
        }
        QCOMPARE(kinds.join(u','), types);
        QCOMPARE(num(got.last().value(QStringLiteral("fdblqmsl"))), closing);
        // Ties the two reports together: the stock list, asked separately for the same row and end
        // date, must show the journal's closing balance.
        QCOMPARE(listed(con, pid, style, ohid, end), closing);
    }

    void inOutBalance_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("ipid");
        QTest::addColumn<QString>("ptype");
        QTest::addColumn<QString>("expected"); // id: opening/receipts/returns/issues/material returns/counts/closing
        // For M1, 580 + 100 − 10 − 30 + 5 − 2 = 643. The report does not split by fstrohid, so
        // this is the 543 and the 100 that the stock list shows as two rows.
        QTest::newRow("March") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "" << ""
                               << "M1:580/100/10/30/5/-2/643 M2:2.4/0.2/0/0/0/0/2.6";
        QTest::newRow("category") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "" << "02" << "M2:2.4/0.2/0/0/0/0/2.6";
        QTest::newRow("quiet period") << QDate(2026, 3, 10) << QDate(2026, 3, 19) << "M1" << "" << "M1:643/0/0/0/0/0/643";
        // Opens with March's closing of 643, and the receipt of 50 brings it to 693.
        QTest::newRow("April") << QDate(2026, 4, 1) << QDate(2026, 4, 30) << "M1" << "" << "M1:643/50/0/0/0/0/693";
        // The opening rows lie inside this period: they are the opening, not a leftover of the closing.
        QTest::newRow("from before the openings") << QDate(2020, 1, 1) << QDate(2026, 3, 31) << "M1" << ""
                                                  << "M1:600/100/10/50/5/-2/643";
    }
    // Every row adds up: closing = opening + receipts − returns − issues + material returns + counts,
    // in quantity and in count.
    void inOutBalance()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, ipid);
        QFETCH(QString, ptype);
        QFETCH(QString, expected);
        PG_ENV;
        const QList<QVariantMap> got = rows(con, stockquery::InOutBalance(start, end, ipid, ptype));
        QStringList text;
        for (const QVariantMap &r : got) {
            // A missing field reads as 0 just as a null does, so a misspelt name here raises no
            // error and only shows as a wrong sum.
            auto v = [&r](const char *f) { return r.value(QLatin1String(f)).toDouble(); };
            text << r.value(QStringLiteral("fstrproductid")).toString() + u':'
                        + QStringList{num(v("qcsl")), num(v("rkd")), num(v("riw")), num(v("lld")), num(v("tld")), num(v("pdd")),
                                      num(v("qmsl"))}
                              .join(u'/');
            // Returns and issues arrive as positive figures and are therefore subtracted. The
            // small tolerance is for fractions such as 2.4 + 0.2, which are not exact in binary.
            QVERIFY(qAbs(v("qmsl") - (v("qcsl") + v("rkd") - v("riw") - v("lld") + v("tld") + v("pdd"))) < 1e-9);
            QVERIFY(qAbs(v("qmjs") - (v("qcjs") + v("rkdjs") - v("riwjs") - v("lldjs") + v("tldjs") + v("pddjs"))) < 1e-9);
        }
        QCOMPARE(text.join(u' '), expected);
    }

    void limits_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("above");
        // M2's limit of 12 is compared with its count of pieces and not its quantity of 2.6. On
        // the 19th it is not yet above 12; a day later the count is 13 and the row appears.
        QTest::newRow("at the maximum") << QDate(2026, 3, 19) << "M1:543<600" << "";
        QTest::newRow("over the maximum") << QDate(2026, 3, 20) << "M1:543<600" << "M2:13>12";
        QTest::newRow("before the movements") << QDate(2026, 1, 31) << "M1:500<600" << "";
        // The April receipt lifts M1 from 543 to 593, still under its minimum of 600, so it stays
        // in the list.
        QTest::newRow("after the receipt") << QDate(2026, 4, 2) << "M1:593<600" << "M2:13>12";
    }
    // Rows with a limit above 0 whose count lies below (above) it; at the limit is not outside.
    void limits()
    {
        QFETCH(QDate, date);
        QFETCH(QString, below);
        QFETCH(QString, above);
        PG_ENV;
        // The flag picks the list, the sign and the limit field together, so both lists are
        // checked on the same date with one seed.
        for (bool max : {false, true}) {
            QStringList got;
            for (const QVariantMap &r : rows(con, stockquery::StockWarnings(max, date)))
                got << r.value(QStringLiteral("fstrproductid")).toString() + u':' + num(r.value(QStringLiteral("qmjs")))
                           + (max ? u'>' : u'<') + num(r.value(max ? QStringLiteral("fdblmax") : QStringLiteral("fdblmin")));
            QCOMPARE(got.join(u' '), max ? above : below);
        }
    }

    void productStock_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        // On 4 March only the opening stock counts, 100 and 50; both deliveries come later.
        QTest::newRow("all") << QDate(2026, 3, 4) << "" << "" << "甲印务/CP1/100 乙包装/CP2/50";
        QTest::newRow("after the delivery") << QDate(2026, 3, 5) << "" << "" << "甲印务/CP1/70 乙包装/CP2/50";
        QTest::newRow("customer") << QDate(2026, 3, 5) << "C2" << "" << "乙包装/CP2/50";
        QTest::newRow("item") << QDate(2026, 3, 5) << "" << "CP1" << "甲印务/CP1/70";
        // The second delivery takes 70 − 70 = 0, and a row without stock is not listed, so the
        // expected text is empty.
        QTest::newRow("delivered out") << QDate(2026, 3, 6) << "" << "CP1" << "";
    }
    void productStock()
    {
        QFETCH(QDate, date);
        QFETCH(QString, customer);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        PG_ENV;
        // These rows come on top of the shared seed, so they must follow PG_ENV, which provides
        // the connection; they are rolled back along with it.
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '甲印务'), ('C2', '乙包装')"));
        // CP2's opening has no date and has to count on every date asked for.
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrCustomerid, fdatPdDate, Fdblqcsl) "
                                   "values ('CP1', '彩盒', '', 'C1', '2020-01-01 00:00:00', 100), ('CP2', '手提袋', '', 'C2', null, 50)"));
        // The deliveries are booked at 10:00 while the tests ask for plain dates, so the query has
        // to take in the whole day: on 5 March the 30 are already gone, 100 − 30 = 70.
        con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fdatDate, fstrProductID, fstrProductStyle, "
                                   "fstrCustomerID, fdblSl) values ('CKD', 'D1', '2026-03-05 10:00:00', 'CP1', '', 'C1', -30), "
                                   "('CKD', 'D2', '2026-03-06 10:00:00', 'CP1', '', 'C1', -70)"));
        QStringList got;
        for (const QVariantMap &r : rows(con, stockquery::ProductStock(customer, item, date)))
            got << r.value(QStringLiteral("fstrcustomername")).toString() + u'/' + r.value(QStringLiteral("fstrproductid")).toString()
                       + u'/' + num(r.value(QStringLiteral("qmsl")));
        QCOMPARE(got.join(u' '), expected);
    }

    void heldNotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notes");
        QTest::newRow("empty: every note but C bills") << "" << "P1,P2,P3";
        // Only P1 is expected. Taken as a wildcard, the percent sign would bring back all three
        // notes, and the underscore in the next row would match any single character.
        QTest::newRow("percent as typed") << "%" << "P1";
        QTest::newRow("underscore as typed") << "_" << "P2";
        QTest::newRow("contained") << "汇票" << "P1,P3";
        // No note contains this character, so nothing is found. The row shows that it is matched
        // as text like any other and does not change the meaning of the pattern.
        QTest::newRow("escape character") << "!" << "";
        // The quote has to reach the statement as part of the text searched for; ending a literal
        // early would give an error instead of an empty result.
        QTest::newRow("quote") << "'" << "";
    }
    void heldNotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, notes);
        PG_ENV;
        QStringList got;
        // The numbers are joined in the order they arrive, so the search also has to return the
        // notes in the expected order.
        for (const QVariantMap &r : rows(con, stockquery::HeldNotes(text)))
            got << r.value(QStringLiteral("cwno")).toString();
        QCOMPARE(got.join(u','), notes);
        // A note's movements include the C bills' lines.
        QCOMPARE(rows(con, stockquery::NoteMovements(QStringLiteral("P1"))).size(), 2);
    }

private:
    // One migrated database for all functions of the class, named by PG_ENV. As a member it lives
    // as long as the test object and so outlasts each function's Session. It is not the demo
    // database, so the stock comes from the seed.
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(StockLedgerReportsTest);
#include "StockLedgerReportsTest.moc"
