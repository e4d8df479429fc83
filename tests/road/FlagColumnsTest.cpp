// A register shows a flag (a column over an fbit… field) as words or a tick box, never as the
// stored 0 or -1: a clerk reading 打印 -1 cannot tell printed from not. Checked over every grid
// of every list window each program registers, for each flag column shown: the texts it gives
// for 0, 1 and -1.
#include "core/OperationDocuListFrm.h"
#include "core/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using namespace road;

namespace {

bool isFlagField(const QString &field)
{
    return field.startsWith(QLatin1String("fbit"), Qt::CaseInsensitive);
}

// What is wrong with how the column shows a flag (empty: nothing).
QString flagShownFaults(const widgets::GridColumn &c)
{
    if (c.checkBoxes())
        return {};
    if (!c.hasTextHook())
        return QStringLiteral("shows the stored figure");
    static const QRegularExpression figure(QStringLiteral("^\\s*-?\\d+(\\.\\d*)?\\s*$"));
    QStringList raw;
    for (const int v : {0, 1, -1}) {
        const QString t = c.hookText(0, QVariant(v));
        if (figure.match(t).hasMatch())
            raw << QStringLiteral("%1 as '%2'").arg(v).arg(t);
    }
    return raw.isEmpty() ? QString() : raw.join(QStringLiteral(", "));
}

} // namespace

class FlagColumnsTest : public QObject
{
    Q_OBJECT

private slots:
    void flagsShownAsWords_data() { testsupport::addEngineRows(); }
    void flagsShownAsWords()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram program{db::Dialect(dialect)};
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        SweepDialogs dialogs;
        const QStringList names = RegisteredWindows();
        int lists = 0, others = 0, flags = 0, hidden = 0;
        QStringList faults, closed;
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) != WindowKind::List) {
                ++others; // no register: a document, picker, edit dialog, report or panel
                continue;
            }
            QPointer<QWidget> w = EnsureRegisteredWindow(name);
            QVERIFY2(w, qPrintable(name + QStringLiteral(" was not made")));
            // As the clerk sees it: shown, its grid set up and its rows read.
            w->show();
            QApplication::processEvents();
            if (!w || !w->isVisible()) {
                closed << name; // its opening question answered no: the clerk sees no register
                continue;
            }
            ++lists;
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                for (int i = 0; i < g->columnCount(); ++i) {
                    const widgets::GridColumn *c = g->column(i);
                    if (!isFlagField(c->fieldName()))
                        continue;
                    if (!c->isVisible()) {
                        ++hidden; // not shown: nothing read
                        continue;
                    }
                    ++flags;
                    if (const QString f = flagShownFaults(*c); !f.isEmpty())
                        faults << QStringLiteral("%1/%2 %3 (%4): %5").arg(name, g->objectName(), c->fieldName(), c->title(), f);
                }
            }
            if (w)
                w->close();
        }
        qInfo("FlagColumnsTest: %d of %d registered windows reached as registers (%d skipped: not a list window; %d closed "
              "when shown: %s); %d flag columns shown checked (%d hidden left: nothing shown)",
              lists, int(names.size()), others, int(closed.size()), qPrintable(closed.join(u' ')), flags, hidden);
        QCOMPARE(lists + others + int(closed.size()), int(names.size()));
        QVERIFY(lists > 0 && flags > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(FlagColumnsTest);
#include "FlagColumnsTest.moc"
