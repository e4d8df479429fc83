// The new-payment-condition dialog: the name composed from days or a monthly settlement, the
// refusals, the next four-digit code and the row written, on both engines.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "masterdata/BaseData_PayConditionFrm.h"
#include "platform/data/Connection.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

class PayConditionTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetCommonConnection(nullptr);
        ReceiptSourceType.clear();
    }

    void conditions_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("existing"); // codes already there, comma separated
        QTest::addColumn<QString>("source");   // ReceiptSourceType
        QTest::addColumn<QString>("days");     // empty: monthly
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("message"); // empty: written
        QTest::addColumn<QString>("row");     // code|name|date|fashion|months
        const struct { const char *name, *existing, *source, *days, *months, *day, *points, *message, *row; } rows[] = {
            {"first code, days after delivery", "", "送货单", "30", "", "", "0", "", "0001|送货后30天付款|30|按单据付款|"},
            {"after 0012 comes 0013, after invoice", "0012,ABC", "销售发票", "45", "", "", "2", "", "0013|开票后45天付款|45|按单据付款|"},
            {"monthly", "0001", "送货单", "", "1", "25", "0", "", "0002|月结1个月,付款日期25号/月|25|按日期付款|1"},
            {"monthly without a day", "", "送货单", "", "1", "0", "0", "付款日期不为空", ""},
            {"monthly without months", "", "送货单", "", "", "25", "0", "月数不为空", ""},
            {"no points", "", "送货单", "30", "", "", "", "积分不为空", ""},
            {"codes used up", "9999", "送货单", "30", "", "", "0", "付款条件代码已用完", ""},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QString::fromUtf8(r.name))))
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << QString::fromUtf8(r.existing) << QString::fromUtf8(r.source) << QString::fromUtf8(r.days)
                    << QString::fromUtf8(r.months) << QString::fromUtf8(r.day) << QString::fromUtf8(r.points)
                    << QString::fromUtf8(r.message) << QString::fromUtf8(r.row);
    }
    void conditions()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, existing);
        QFETCH(QString, source);
        QFETCH(QString, days);
        QFETCH(QString, months);
        QFETCH(QString, day);
        QFETCH(QString, points);
        QFETCH(QString, message);
        db::Connection &con = sdb.con();
        SetCommonConnection(&con);
        ReceiptSourceType = source;
        for (const QString &code : existing.split(u',', Qt::SkipEmptyParts))
            con.execute(QStringLiteral("insert into PaymentCondition (PCCode, PCName, fstr1) values (:c, 'x', '付款')"), {{"c", code}});
        ScriptedDialogService dlg;
        TBaseData_PayConditionFrm w;
        w.show();
        if (days.isEmpty()) {
            w.MonthChk->click();
            w.MonthsEdt->setText(months);
            w.DayEdt->setText(day);
        } else {
            w.AfterRb->click();
            w.DaysEdt->setText(days);
        }
        w.ComposeName();
        w.PointsEdt->setText(points);
        const bool ok = w.OkClick();
        QCOMPARE(ok, message.isEmpty());
        if (!ok) {
            QCOMPARE(dlg.texts(Kind::Message).last(), message);
            auto n = con.exec(QStringLiteral("select count(*) from PaymentCondition where PCName <> 'x'"));
            QVERIFY(n.next());
            QCOMPARE(n.value(0).toInt(), 0);
            return;
        }
        auto r = con.exec(QStringLiteral("select PCCode, PCName, PCDate, Pcfashion, fdbl1, fstr1 from PaymentCondition "
                                         "order by PCCode desc"));
        QStringList got;
        while (r.next())
            if (r.value(5).toString() == QStringLiteral("付款") && r.value(1).toString() != QStringLiteral("x"))
                got << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                                r.isNull(4) ? QString() : QString::number(r.value(4).toDouble()));
        QFETCH(QString, row);
        QCOMPARE(got, QStringList{row});
    }

    void receiptCaption()
    {
        TBaseData_PayConditionFrm w;
        w.setCaption(QStringLiteral("收款"));
        QCOMPARE(w.Label1->text(), QStringLiteral("收款条件代码"));
        QCOMPARE(w.Label4->text(), QStringLiteral("天收款"));
        QCOMPARE(w.windowTitle(), QStringLiteral("收款"));
    }
};

TAVREL_TEST(PayConditionTest);
#include "PayConditionTest.moc"
