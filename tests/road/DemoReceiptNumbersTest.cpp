// The demo company's money bills and invoices (receipts, payments, sales and purchase invoices)
// carry numbers the bill counter drew, as a bill saved in its window does: the kind's prefix, the
// month it was made and its serial; in each month the serials run from 1 without a gap and the
// counter stands on the last, so each register shows them as it shows every bill and the next
// bill a clerk saves follows them. So does every bill of every table keyed by a bill number.
#include "core/BillCounters.h"
#include "core/BillRules.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QMap>
#include <QRegularExpression>
#include <QTest>

using namespace road;

class DemoReceiptNumbersTest : public QObject
{
    Q_OBJECT

private slots:
    void billsNumberedByTheCounter_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::newRow("receipts") << QStringLiteral("SaleSettleMaster") << QStringLiteral("SKD");
        QTest::newRow("payments") << QStringLiteral("StockSettleMaster") << QStringLiteral("FKD");
        QTest::newRow("sales invoices") << QStringLiteral("SaleBillMaster") << QStringLiteral("SSD");
        QTest::newRow("purchase invoices") << QStringLiteral("Cggl_CgglFareMaster") << QStringLiteral("CFD");
    }
    void billsNumberedByTheCounter()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram program(db::Dialect::PostgreSQL);
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        const QRegularExpression form(QStringLiteral("^%1(\\d{6})(\\d{6})$").arg(kind));
        QMap<QString, QList<int>> serials; // by the number's month
        QStringList wrong;
        auto r = DM->CON.exec(QStringLiteral("select %1, fdatMakeDate from %2 order by %1").arg(kind, table));
        while (r.next()) {
            const QString no = r.value(0).toString().trimmed();
            const QRegularExpressionMatch m = form.match(no);
            if (!m.hasMatch() || m.captured(1) != r.value(1).toDateTime().toString(QStringLiteral("yyyyMM"))) {
                wrong << no;
                continue;
            }
            serials[m.captured(1)] << m.captured(2).toInt();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("not of the counter's form: ") + wrong.join(QStringLiteral(", "))));
        QVERIFY(!serials.isEmpty());
        for (auto it = serials.cbegin(); it != serials.cend(); ++it) {
            QList<int> expected;
            for (int i = 1; i <= it.value().size(); ++i)
                expected << i;
            QCOMPARE(it.value(), expected);
            auto c = DM->CON.exec(QStringLiteral("select fintSerial from Base_BillCounter where fstrBillType = :k and fstrPeriod = :p"),
                                  {{QStringLiteral("k"), kind}, {QStringLiteral("p"), kind + it.key()}});
            QVERIFY2(c.next(), qPrintable(it.key()));
            QCOMPARE(c.value(0).toInt(), int(it.value().size()));
        }
    }

    // Every table keyed by a bill number (found from the schema): each demo bill carries the
    // number of its kind's form on the day it was made, the serials of each kind and period run
    // from 1 without a gap across the tables of the kind, and the counter stands on the last, so
    // the first bill a clerk saves draws the number after them.
    void everyBillNumberedByTheCounter_data() { testsupport::addEngineRows(); }
    void everyBillNumberedByTheCounter()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const QList<BillNumberTable> tables = BillNumberTables(con);
        QMap<QPair<QString, QString>, QList<int>> serials; // by kind and period
        QStringList wrong;
        int bills = 0;
        // A table's columns, lower-cased (none: no such table).
        auto columnsOf = [&con](const QString &table) {
            QStringList names;
            auto c = con.dialect() == db::Dialect::PostgreSQL
                         ? con.exec(QStringLiteral("select column_name::text from information_schema.columns "
                                                   "where table_schema = current_schema() and table_name = :t"),
                                    {{QStringLiteral("t"), table.toLower()}})
                         : con.exec(QStringLiteral("select name from pragma_table_info('%1')").arg(table));
            while (c.next())
                names << c.value(0).toString().toLower();
            return names;
        };
        int ownCounted = 0;
        QStringList figureTables; // kept by a bill's number, made by no clerk on a day
        for (const BillNumberTable &t : tables) {
            // A kind numbered by a counter of its own (the table beside it named so): its numbers
            // are that counter's, none past the last it handed out.
            if (!columnsOf(t.table + QStringLiteral("Counter")).isEmpty()) {
                auto last = con.exec(QStringLiteral("select fintLast from %1Counter where fintID = 1").arg(t.table));
                QVERIFY2(last.next(), qPrintable(t.table));
                for (auto r = con.exec(QStringLiteral("select %1 from %2").arg(t.key, t.table)); r.next();) {
                    const QString no = r.value(0).toString().trimmed();
                    bool digits = !no.isEmpty();
                    for (QChar c : no)
                        digits = digits && c.isDigit();
                    if (!digits || no.toLongLong() > last.value(0).toLongLong())
                        wrong << t.table + QLatin1Char(' ') + no;
                }
                ++ownCounted;
                continue;
            }
            // A bill is made by a clerk on a day: its table records who made it and when (a table
            // of figures kept by a bill's number does not).
            const QStringList columns = columnsOf(t.table);
            if (!columns.contains(QStringLiteral("fdatmakedate")) || !columns.contains(QStringLiteral("fstrmakeperson"))) {
                figureTables << t.table;
                continue;
            }
            ++bills;
            auto r = con.exec(QStringLiteral("select %1, fdatMakeDate from %2 order by 1").arg(t.key, t.table));
            while (r.next()) {
                const QString no = r.value(0).toString().trimmed();
                const QDate day = db::Field::parseDateTime(r.value(1)).date();
                const BillNumberForm f = BillNumberFormOn(con, t.key, day);
                const QString serial = no.mid(f.prefix.size());
                bool digits = serial.size() == f.serialWidth;
                for (QChar c : serial)
                    digits = digits && c.isDigit();
                if (!digits || !day.isValid() || !no.startsWith(f.prefix)) {
                    wrong << t.table + QLatin1Char(' ') + no;
                    continue;
                }
                serials[{t.key, no.left(f.prefix.size())}] << serial.toInt();
            }
        }
        qInfo("DemoReceiptNumbersTest: %d of %lld tables keyed by a bill number reached (%d numbered by the bill counter, %d by "
              "a counter of their own); %lld left: figures kept by a bill's number, no maker or day: %s",
              bills + ownCounted, qlonglong(tables.size()), bills, ownCounted, qlonglong(figureTables.size()),
              qPrintable(figureTables.join(u' ')));
        QCOMPARE(bills + ownCounted + int(figureTables.size()), int(tables.size()));
        QVERIFY2(bills > 20, qPrintable(QString::number(bills)));
        QVERIFY(ownCounted > 0);
        QStringList gaps;
        for (auto it = serials.begin(); it != serials.end(); ++it) {
            std::sort(it.value().begin(), it.value().end());
            QList<int> expected;
            for (int i = 1; i <= it.value().size(); ++i)
                expected << i;
            auto c = con.exec(QStringLiteral("select fintSerial from Base_BillCounter where fstrBillType = :k and fstrPeriod = :p"),
                              {{QStringLiteral("k"), it.key().first}, {QStringLiteral("p"), it.key().second}});
            const int counter = c.next() ? c.value(0).toInt() : -1;
            if (it.value() != expected || counter != int(it.value().size()))
                gaps << QStringLiteral("%1: %2 (counter %3)")
                            .arg(it.key().second,
                                 [&] {
                                     QStringList l;
                                     for (int v : it.value())
                                         l << QString::number(v);
                                     return l.join(QLatin1Char(','));
                                 }())
                            .arg(counter);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("not of the counter's form: ") + wrong.join(QStringLiteral(", "))));
        QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("not drawn in turn: ") + gaps.join(QStringLiteral("; "))));
    }
};

TAVREL_TEST(DemoReceiptNumbersTest);
#include "DemoReceiptNumbersTest.moc"
