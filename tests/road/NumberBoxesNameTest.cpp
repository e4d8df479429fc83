// A letter typed into a figure box of a document, then Tab, as a clerk slips: the box keeps the
// figure it held, and the clerk is told the box takes only figures in the words a grid's number
// cell uses, naming the box by its caption (“数量”只能输入数字). Over every box bound to a figure
// that takes typing, of every document window each edition registers (on a stored bill made open
// and on a new one), on the demo company; the sweep says how many windows and boxes it reached.
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/PickOnlyBox.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QMap>
#include <QTest>
#include <algorithm>

using namespace road;

namespace {

struct Tally
{
    QStringList faults;
    QSet<QString> documents; // document windows whose figure boxes were typed into
    int boxes = 0;           // figure boxes met that take typing
    int typed = 0;
    QMap<QString, QStringList> left;
};

bool insideGrid(const QWidget *e)
{
    for (const QWidget *p = e->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const widgets::DataGrid *>(p))
            return true;
    return false;
}

void sweepFigureBoxes(const QString &window, QWidget *w, SweepDialogs &dialogs, Tally &out)
{
    if (!qobject_cast<TVazozodarir_OperationDocuFrm *>(w))
        return;
    for (widgets::DbEditBase *e : w->findChildren<widgets::DbEditBase *>()) {
        const db::Field *f = e ? e->field() : nullptr;
        if (!f || !f->isNumeric() || insideGrid(e) || !e->isVisibleTo(w) || !e->isEnabled() || e->isReadOnly()
            || !e->canInput() || e->width() < 4)
            continue;
        ++out.boxes;
        const QString where = window + u'.' + e->objectName();
        if (!w->isVisible() || !testsupport::activate(w)) {
            out.left[QStringLiteral("the window closed under an earlier box")] << where;
            continue;
        }
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(qMin(8, e->width() / 2), e->height() / 2));
        QApplication::processEvents();
        if (QApplication::focusWidget() != e) {
            out.left[QStringLiteral("the click moves the clerk elsewhere")] << where;
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            continue;
        }
        const QString caption = widgets::boxCaption(e);
        // A caption that is only a sign ("%" beside a rate) names no box.
        if (std::none_of(caption.cbegin(), caption.cend(), [](QChar c) { return c.isLetter(); })) {
            out.faults << where + QStringLiteral(": a figure box without a caption to name it by (\"%1\")").arg(caption);
            continue;
        }
        ++out.typed;
        out.documents.insert(window);
        const db::Field *held = e->field();
        const QVariant before = held ? held->value() : QVariant();
        const qsizetype said = dialogs.shown.size();
        testsupport::typeKeys(QStringLiteral("a"));
        testsupport::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        const QStringList words = dialogs.shown.mid(said);
        const QString want = QStringLiteral("“%1”只能输入数字").arg(caption);
        if (!words.contains(want))
            out.faults << QStringLiteral("%1 (%2): a letter typed and Tab, not told %3 (said: %4)")
                              .arg(where, caption, want, words.isEmpty() ? QStringLiteral("nothing") : words.join(u'|'));
        held = e->field();
        const QVariant after = held ? held->value() : QVariant();
        if (after != before && !(after.isNull() && before.isNull()))
            out.faults << QStringLiteral("%1 (%2): a letter typed, holds %3 (held %4)").arg(where, caption, after.toString(), before.toString());
    }
}

} // namespace

class NumberBoxesNameTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void aLetterInAFigureBoxNamesTheBox_data() { AddEditionRows(); }
    void aLetterInAFigureBoxNamesTheBox()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Tally tally;
        Reach reach;
        int documents = 0;
        for (const QString &name : RegisteredWindows())
            documents += RegisteredWindowKind(name) == WindowKind::Document ? 1 : 0;
        SweepRegisteredWindows(reach, [&](const QString &name, QWidget *w) { sweepFigureBoxes(name, w, dialogs, tally); });
        QStringList faults = tally.faults;
        qInfo("%s", qPrintable(reach.report(QStringLiteral("figure boxes"), {kLeftPanel, kLeftClosesItself}, faults)));
        int leftCount = 0;
        QStringList left;
        for (auto i = tally.left.cbegin(); i != tally.left.cend(); ++i) {
            leftCount += int(i.value().size());
            left << QStringLiteral("%1 (%2): %3").arg(i.key()).arg(i.value().size()).arg(i.value().join(QStringLiteral(", ")));
        }
        qInfo("figure boxes: %d met in %d of %d registered document windows, %d typed into; left: %s", tally.boxes,
              int(tally.documents.size()), documents, tally.typed, qPrintable(left.isEmpty() ? QStringLiteral("none") : left.join(u';')));
        for (const QString &f : std::as_const(faults))
            qInfo("fault: %s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
        QVERIFY(tally.typed > 0 && tally.documents.size() > 1);
        // Every box met was typed into or left with its reason (a box without a caption is a fault).
        QCOMPARE(tally.typed + leftCount, tally.boxes);
    }
};

TAVREL_TEST(NumberBoxesNameTest);
#include "NumberBoxesNameTest.moc"
