// The demo company's money bills and invoices (receipts, payments, sales and purchase invoices)
// carry numbers the bill counter drew, as a bill saved in its window does: the kind's prefix, the
// month it was made and its serial; in each month the serials run from 1 without a gap and the
// counter stands on the last, so each register shows them as it shows every bill and the next
// bill a clerk saves follows them.
#include "login/DataModule.h"
#include "platform/data/Connection.h"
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
};

TAVREL_TEST(DemoReceiptNumbersTest);
#include "DemoReceiptNumbersTest.moc"
