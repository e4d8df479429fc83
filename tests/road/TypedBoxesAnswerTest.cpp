// A character typed into a box is taken or answered, never dropped without a word: over every
// window each program registers, on the demo company in both editions (a document on a stored
// bill and on a new one), every shown box a clerk can click and type into (and every read-only
// one a button beside it fills) is clicked and a character typed there with the keys. The box shows it, or says how it is filled (a box its
// picker or list fills), or a picker or list opens on the key. The sweep says how many windows
// and boxes it reached.
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using namespace road;

namespace {

struct Boxes
{
    QStringList faults;
    int boxes = 0;              // shown, enabled boxes that are not read-only
    int typed = 0;              // typed into
    int besidePicker = 0;       // of them read-only, filled by the button beside
    QMap<QString, int> answers; // how they took the key
    QMap<QString, QStringList> left;
};

// A box of its own: not the editor of a grid's cell, a spin box's or a combo box's text.
bool boxOfItsOwn(QLineEdit *e)
{
    for (QWidget *p = e->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<widgets::DataGrid *>(p))
            return false;
        if (p == e->parentWidget() && (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)))
            return false;
    }
    return true;
}

// The picker button right after a read-only box in its row (the "+" or "..." a window puts there
// to fill it), whether or not the window tied the two together: the clerk clicks the box and
// types. A button of another face beside a box (明细, 打开单据) shows something else; it fills nothing.
QWidget *buttonBeside(const QLineEdit *e)
{
    static const QStringList pickerFaces{QStringLiteral("..."), QStringLiteral("…"), QStringLiteral("+")};
    QWidget *parent = e->parentWidget();
    if (!parent || !(e->focusPolicy() & Qt::ClickFocus))
        return nullptr;
    const QRect box = e->geometry();
    for (QAbstractButton *b : parent->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
        if ((!qobject_cast<QToolButton *>(b) && !qobject_cast<QPushButton *>(b)) || !pickerFaces.contains(b->text().trimmed()))
            continue;
        const QRect r = b->geometry();
        const int gap = r.left() - box.right();
        if (gap >= 0 && gap <= 12 && r.top() < box.bottom() && r.bottom() > box.top())
            return b;
    }
    return nullptr;
}

QString boxName(const QString &window, const QLineEdit *e)
{
    return window + u'.' + (e->objectName().isEmpty() ? QStringLiteral("(unnamed)") : e->objectName());
}

void sweepBoxes(const QString &window, QWidget *w, SweepDialogs &dialogs, Boxes &out)
{
    const QList<QLineEdit *> edits = w->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits) {
        if (!e || !boxOfItsOwn(e) || !e->isVisibleTo(w) || !e->isEnabled() || e->width() < 4)
            continue;
        // A read-only box counts where a button beside it fills it now (the bill's customer):
        // the clerk types there as into any box. The button is the one the window tied to the
        // box, or else the one right after it in its row.
        if (e->isReadOnly()) {
            auto *side = qobject_cast<QWidget *>(e->property("sidePicker").value<QObject *>());
            if (!side)
                side = buttonBeside(e);
            if (!side || !side->isVisibleTo(w) || !side->isEnabled())
                continue;
        }
        ++out.boxes;
        const QString where = boxName(window, e);
        // A box of a record's field where the window shows no record (a card opened on its own,
        // as the sweep opens it, not from its list) has nothing to take the key into.
        if (auto *bound = qobject_cast<widgets::DbEditBase *>(e); bound && !bound->dataField().isEmpty()) {
            const db::DataSet *ds = bound->dataSet();
            if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing())) {
                out.left[QStringLiteral("the window shows no record")] << where;
                continue;
            }
        }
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
        ++out.typed;
        if (e->isReadOnly())
            ++out.besidePicker;
        const QString before = e->text();
        const qsizetype said = dialogs.shown.size();
        const int modals = dialogs.modals;
        QTest::keyClick(e, Qt::Key_7);
        QApplication::processEvents();
        QWidget *popup = QApplication::activePopupWidget();
        if (dialogs.shown.size() > said)
            ++out.answers[dialogs.shown.at(said).contains(QStringLiteral("只能选择")) ? QStringLiteral("pick only")
                                                                                   : QStringLiteral("the window's own word")];
        else if (dialogs.modals > modals || popup)
            ++out.answers[QStringLiteral("a picker or list opened")];
        else if (e->text() != before)
            ++out.answers[QStringLiteral("taken")];
        else
            out.faults << QStringLiteral("%1: a character typed is dropped without a word").arg(where);
        if (popup)
            popup->close();
        // Take the character back, as the clerk would.
        if (e && e->text() != before && QApplication::focusWidget() == e)
            QTest::keyClick(e, Qt::Key_Backspace);
        QApplication::processEvents();
    }
}

} // namespace

class TypedBoxesAnswerTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void typingIntoABoxIsTakenOrAnswered_data() { AddEditionRows(); }
    void typingIntoABoxIsTakenOrAnswered()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        SweepDialogs dialogs;
        Boxes boxes;
        Reach reach;
        SweepRegisteredWindows(reach, [&](const QString &name, QWidget *w) { sweepBoxes(name, w, dialogs, boxes); });
        QStringList faults = boxes.faults;
        qInfo("%s", qPrintable(reach.report(QStringLiteral("typed boxes"), {kLeftPanel, kLeftClosesItself}, faults)));
        QStringList answers, left;
        for (auto i = boxes.answers.cbegin(); i != boxes.answers.cend(); ++i)
            answers << QStringLiteral("%1 %2").arg(i.value()).arg(i.key());
        int leftCount = 0;
        for (auto i = boxes.left.cbegin(); i != boxes.left.cend(); ++i) {
            leftCount += int(i.value().size());
            left << QStringLiteral("%1 (%2): %3").arg(i.key()).arg(i.value().size()).arg(i.value().join(QStringLiteral(", ")));
        }
        qInfo("%d boxes open to typing: %d typed into (%d read-only, filled by a button beside), answered: %s; left: %s",
              boxes.boxes, boxes.typed, boxes.besidePicker,
              qPrintable(answers.join(QStringLiteral(", "))), qPrintable(left.isEmpty() ? QStringLiteral("none") : left.join(QStringLiteral("; "))));
        QVERIFY(reach.reachedCount() > 0);
        QVERIFY(boxes.typed > 0);
        QVERIFY(boxes.answers.value(QStringLiteral("pick only")) > 0);
        QVERIFY(boxes.besidePicker > 0);
        // Every box met was typed into or left with its reason.
        QCOMPARE(boxes.typed + leftCount, boxes.boxes);
        for (const QString &f : std::as_const(faults))
            qInfo("fault: %s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }
};

TAVREL_TEST(TypedBoxesAnswerTest);
#include "TypedBoxesAnswerTest.moc"
