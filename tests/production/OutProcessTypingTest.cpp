// The outsourcing order's line rules driven by real keys in its line grid, in both editions: the
// figures follow the text as it is typed (quantity then price, price then quantity, Backspace,
// "12。5", an emptied cell, an amount, sheets over a size), and a save through the save button
// stores what the window shows.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include "production/ProductionWindows.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>

using testsupport::ScratchDb;
using namespace outprocessfixture;

namespace {
const QString G = QStringLiteral("4202612000901");
const QString No = QStringLiteral("WXD1");

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

// Types one step "field=keys" into the line's cell ("\b" is Backspace; nothing after "=" empties
// the cell) and leaves the keys' text in the editor.
bool typeStep(widgets::DataGrid *grid, const QString &step)
{
    const int eq = int(step.indexOf(u'='));
    const QString field = step.left(eq);
    const QString keys = step.mid(eq + 1);
    if (keys.isEmpty())
        return testsupport::typeIntoCell(grid, 0, field, QString(), Qt::Key_unknown);
    if (!testsupport::clickCell(grid, 0, field))
        return false;
    for (const QChar ch : keys) {
        if (ch == u'\b')
            testsupport::pressKey(Qt::Key_Backspace);
        else
            testsupport::typeKeys(QString(ch));
    }
    return true;
}
} // namespace

class OutProcessTypingTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    void typing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown"); // the editor's text after the last step's keys
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("unit");
        // The line: 1500 for an amount of 50, no price.
        for (const auto &[dialect, tag] : {std::pair{db::Dialect::PostgreSQL, "full"}, std::pair{db::Dialect::SQLite, "simple"}}) {
            auto row = [&](const char *name) { return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(tag), QLatin1String(name)))); };
            *row("quantity then price") << int(dialect) << QStringList{"fdblProductQuantity=1000", "fdblProductPrice=0.3"}
                                        << QStringLiteral("0.3") << 0.3 << 1000.0 << 300.0 << QString();
            // A quantity keeps the amount and derives the price.
            *row("price then quantity") << int(dialect) << QStringList{"fdblProductPrice=0.3", "fdblProductQuantity=1000"}
                                        << QStringLiteral("1000") << 0.45 << 1000.0 << 450.0 << QString();
            *row("backspace") << int(dialect) << QStringList{"fdblProductPrice=0.35\b"} << QStringLiteral("0.3") << 0.3 << 1500.0
                              << 450.0 << QString();
            *row("full-width stop") << int(dialect) << QStringList{QStringLiteral("fdblProductPrice=12。5")} << QStringLiteral("12.5")
                                    << 12.5 << 1500.0 << 18750.0 << QString();
            *row("trailing stop waits") << int(dialect) << QStringList{"fdblProductPrice=0.3", "fdblProductPrice=2."}
                                        << QStringLiteral("2.") << 2.0 << 1500.0 << 3000.0 << QString();
            // A comma makes no number: both editions keep the last number read (the simple one
            // once counted the text as 0 without a word).
            *row("comma") << int(dialect) << QStringList{"fdblProductPrice=1,5"} << QStringLiteral("1,5") << 1.0 << 1500.0
                          << 1500.0 << QString();
            *row("emptied price") << int(dialect) << QStringList{"fdblProductPrice=0.3", "fdblProductPrice="} << QString() << 0.0
                                  << 1500.0 << 0.0 << QString();
            *row("amount") << int(dialect) << QStringList{"fdblProductMoney=600"} << QStringLiteral("600") << 0.4 << 1500.0 << 600.0
                           << QString();
        }
        // Sheets over a size "W*L" (cm): the area is the quantity, the amount stays.
        QTest::newRow("full, sheets over a size") << int(db::Dialect::PostgreSQL)
                                                  << QStringList{"fstrProductStyle=60*90", "fdblFaliaoQuantity=1000"}
                                                  << QStringLiteral("1000") << round4(50.0 / 540.0) << 540.0 << 50.0
                                                  << QStringLiteral("m2");
    }
    void typing()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QString, unit);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterProductionWindows();
        insertTicket(con, G);
        insertOrder(con, No, G, {1});
        TManu_OutProcess_DocuFrm w;
        w.OpenBill(No);
        QCOMPARE(w.detail()->recordCount(), 1);
        QVERIFY(testsupport::activate(&w));
        for (const QString &step : steps)
            QVERIFY2(typeStep(w.DBGridEh1, step), qPrintable(step + QStringLiteral(" / focus: ") + testsupport::focusName()));
        QVERIFY2(w.DBGridEh1->editor(), qPrintable(testsupport::focusName()));
        QCOMPARE(w.DBGridEh1->editorText(), shown);
        testsupport::pressKey(Qt::Key_Tab);
        db::DataSet &d = *w.detail();
        QCOMPARE(round4(d.value(QStringLiteral("fdblProductPrice")).toDouble()), price);
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), quantity);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), amount);
        if (!unit.isEmpty())
            QCOMPARE(d.value(QStringLiteral("fstrProductUnit")).toString(), unit);
        // The total box shows the lines' amount with two decimals, and so do the hidden boxes.
        QCOMPARE(w.ZjeEdt->text(), QString::number(amount, 'f', 2));
        for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"}) {
            const QVariant v = w.master()->value(QLatin1String(f));
            auto *box = w.findChild<QLineEdit *>(QLatin1String(f) + QStringLiteral("Edt"));
            QVERIFY(box);
            QCOMPARE(box->text(), v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2));
        }

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w.master()->isEditing(), qPrintable(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        auto r = con.exec(QStringLiteral("select d.fdblProductPrice, d.fdblProductQuantity, d.fdblProductMoney, d.fstrProductUnit, "
                                         "m.fdbl1, m.fdblWbMoney from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD "
                                         "where d.WXD = :no"),
                          {{QStringLiteral("no"), No}});
        QVERIFY(r.next());
        QCOMPARE(round4(r.value(0).toDouble()), price);
        QCOMPARE(r.value(1).toDouble(), quantity);
        QCOMPARE(r.value(2).toDouble(), amount);
        if (!unit.isEmpty())
            QCOMPARE(r.value(3).toString().trimmed(), unit);
        QCOMPARE(r.value(4).toDouble(), amount);
        QCOMPARE(r.value(5).toDouble(), amount);
        QVERIFY(!r.next());
    }

    // An audited order's grid takes no typing: a typed figure is refused in words and the
    // stored figures stay.
    void auditedOrderTakesNoTyping_data() { testsupport::addEngineRows(); }
    void auditedOrderTakesNoTyping()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterProductionWindows();
        insertTicket(con, G);
        insertOrder(con, No, G, {1});
        QCOMPARE(audit(No, true), QStringLiteral("0|"));
        TManu_OutProcess_DocuFrm w;
        w.OpenBill(No);
        QVERIFY(testsupport::activate(&w));
        testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice"));
        testsupport::typeKeys(QStringLiteral("9"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("不能修改，请先消审单据")});
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 50.0);
        QVERIFY(!w.master()->isEditing());
    }
};

TAVREL_TEST(OutProcessTypingTest);
#include "OutProcessTypingTest.moc"
