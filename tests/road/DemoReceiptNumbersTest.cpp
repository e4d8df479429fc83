// The demo company's receipts carry numbers the bill counter drew, as a receipt saved in its
// window does: "SKD", the month it was made and its serial; in each month the serials run from 1
// without a gap and the counter stands on the last, so the receipt register shows them as it
// shows every receipt and the next receipt a clerk saves follows them.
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
    void receiptsNumberedByTheCounter()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram program(db::Dialect::PostgreSQL);
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        static const QRegularExpression form(QStringLiteral("^SKD(\\d{6})(\\d{6})$"));
        QMap<QString, QList<int>> serials; // by the number's month
        QStringList wrong;
        auto r = DM->CON.exec(QStringLiteral("select SKD, fdatMakeDate from SaleSettleMaster order by SKD"));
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
            auto c = DM->CON.exec(QStringLiteral("select fintSerial from Base_BillCounter where fstrBillType = 'SKD' and fstrPeriod = :p"),
                                  {{QStringLiteral("p"), QStringLiteral("SKD") + it.key()}});
            QVERIFY2(c.next(), qPrintable(it.key()));
            QCOMPARE(c.value(0).toInt(), int(it.value().size()));
        }
    }
};

TAVREL_TEST(DemoReceiptNumbersTest);
#include "DemoReceiptNumbersTest.moc"
