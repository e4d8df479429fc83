// Every menu, drop-down and list a window opens as a popup opens wholly on the screen, over every
// window each program registers, on the demo company in both editions, on a screen of 1600×1000
// and one of 1280×800 (the test's platform has both, side by side: ctest gives it the screens
// file beside this one). Each window is shown where the program first shows it and again pushed
// into its screen's bottom-right corner (a document on the demo's latest bill); there every
// button that opens a menu is clicked, every combo box opened with Alt+Down and every list's and
// grid's own menu asked for at its bottom-right corner, and each popup that opens is measured
// against the screen it opens from (the button, box or corner clicked; a window may stand across
// both screens).
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

using namespace road;

namespace {

// The popup windows shown now.
QList<QWidget *> shownPopups()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Popup || qobject_cast<QMenu *>(w)))
            out << w;
    return out;
}

void closePopups()
{
    for (int i = 0; i < 5; ++i) {
        const QList<QWidget *> open = shownPopups();
        if (open.isEmpty())
            return;
        for (QWidget *p : open)
            p->close();
        QApplication::processEvents();
    }
}

// The buttons whose click opens a menu: a button with its own menu, and the bases' menu buttons
// (功能, 复制到, 复制自 and the lists' 功能).
bool opensAMenu(const QAbstractButton *b)
{
    static const QStringList named{QStringLiteral("FunBtn"), QStringLiteral("CopyToBtn"), QStringLiteral("CopyFromBtn"),
                                   QStringLiteral("SeachBtn")};
    if (auto *t = qobject_cast<const QToolButton *>(b); t && t->menu())
        return true;
    if (auto *p = qobject_cast<const QPushButton *>(b); p && p->menu())
        return true;
    return named.contains(b->objectName());
}

struct Probe
{
    QStringList faults;
    int popups = 0;        // popups measured
    QSet<QString> windows; // windows swept
};

// Does what a person does (act); every popup it shows, at once or inside a menu loop of its own,
// is measured against area and closed.
void measure(const std::function<void()> &act, const QRect &area, const QString &at, Probe &out)
{
    QSet<QWidget *> seen;
    auto check = [&] {
        for (QWidget *p : shownPopups()) {
            if (seen.contains(p))
                continue;
            seen.insert(p);
            ++out.popups;
            const QRect frame = p->frameGeometry();
            if (!area.contains(frame))
                out.faults << QStringLiteral("%1: %2 opens at %3,%4 %5×%6, past the screen %7,%8 %9×%10")
                                  .arg(at, QString::fromLatin1(p->metaObject()->className()))
                                  .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                  .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
            p->close();
        }
    };
    QTimer inLoop;
    inLoop.setInterval(20);
    QObject::connect(&inLoop, &QTimer::timeout, check);
    inLoop.start();
    act();
    QApplication::processEvents();
    check();
    inLoop.stop();
    closePopups();
}

// The screen a popup opened from that global point belongs on: the screen holding the point (a
// window may stand across two screens), else the screen nearest to it (a window larger than its
// screen has buttons off it).
QRect screenOf(const QPoint &at, const QRect &window)
{
    if (QScreen *s = QGuiApplication::screenAt(at))
        return s->availableGeometry();
    QRect best = window;
    qint64 nearest = -1;
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const int dx = std::max({g.left() - at.x(), 0, at.x() - g.right()});
        const int dy = std::max({g.top() - at.y(), 0, at.y() - g.bottom()});
        const qint64 d = qint64(dx) * dx + qint64(dy) * dy;
        if (nearest < 0 || d < nearest) {
            nearest = d;
            best = s->availableGeometry();
        }
    }
    return best;
}

void sweepAt(const QString &name, QWidget *w, const QRect &windowArea, const QString &place, Probe &out)
{
    const QString at = name + u' ' + place;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || !b->isEnabled() || !opensAMenu(b))
            continue;
        measure([b] {
            auto *t = qobject_cast<QToolButton *>(b);
            // A button with a menu part of its own opens it by its arrow.
            const QPoint click = t && t->menu() && t->popupMode() == QToolButton::MenuButtonPopup
                                     ? QPoint(b->width() - 4, b->height() / 2)
                                     : b->rect().center();
            QTest::mouseClick(b, Qt::LeftButton, {}, click);
        }, screenOf(b->mapToGlobal(b->rect().center()), windowArea), at + u' ' + b->objectName(), out);
    }
    for (QComboBox *c : w->findChildren<QComboBox *>()) {
        if (!c->isVisible() || !c->isEnabled() || c->count() == 0)
            continue;
        measure([c] {
            c->setFocus();
            QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
        }, screenOf(c->mapToGlobal(c->rect().center()), windowArea), at + u' ' + c->objectName(), out);
    }
    for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>()) {
        if (!v->isVisible() || v->viewport()->width() < 10 || v->viewport()->height() < 10)
            continue;
        const bool ownMenu = v->contextMenuPolicy() == Qt::CustomContextMenu || v->viewport()->contextMenuPolicy() == Qt::CustomContextMenu
                             || (v->parentWidget() && v->parentWidget()->contextMenuPolicy() == Qt::CustomContextMenu);
        if (!ownMenu)
            continue;
        // The list's last corner a person can reach: the part of it on the window's screen.
        const QRect shown = QRect(v->viewport()->mapToGlobal(QPoint(0, 0)), v->viewport()->size()).intersected(windowArea);
        if (shown.width() < 10 || shown.height() < 10)
            continue;
        const QPoint corner = v->viewport()->mapFromGlobal(shown.bottomRight() - QPoint(4, 4));
        measure([v, corner] {
            QContextMenuEvent e(QContextMenuEvent::Mouse, corner, v->viewport()->mapToGlobal(corner));
            QApplication::sendEvent(v->viewport(), &e);
        }, screenOf(v->viewport()->mapToGlobal(corner), windowArea),
           at + u' ' + (v->objectName().isEmpty() && v->parentWidget() ? v->parentWidget()->objectName() : v->objectName()), out);
    }
}

} // namespace

class PopupsOnScreenTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoProgram> m_program;

private slots:
    void cleanupTestCase() { m_program.reset(); }

    void everyPopupOpensOnTheScreen_data() { AddEditionRows(); }
    void everyPopupOpensOnTheScreen()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // The two screens the platform was given.
        QList<QScreen *> screens = QGuiApplication::screens();
        QStringList sizes;
        for (QScreen *s : screens)
            sizes << QStringLiteral("%1x%2").arg(s->geometry().width()).arg(s->geometry().height());
        sizes.sort();
        QCOMPARE(sizes, (QStringList{QStringLiteral("1280x800"), QStringLiteral("1600x1000")}));
        m_program.reset();
        m_program = std::make_unique<DemoProgram>(db::Dialect(dialect), true);
        QVERIFY2(m_program->error.isEmpty(), qPrintable(m_program->error));
        SweepDialogs dialogs;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);
        const QString edition = QLatin1String(dialect == int(db::Dialect::SQLite) ? "simple" : "full");
        Probe probe;
        QStringList registered, unreached;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) == WindowKind::Panel)
                continue;
            registered << name;
            for (QScreen *screen : std::as_const(screens)) {
                const QRect area = screen->availableGeometry();
                const QString size = QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
                QPointer<QWidget> w;
                TVazozodarir_OperationDocuFrm *doc = RegisteredWindowKind(name) == WindowKind::Document ? RegisteredDocumentWindow(name) : nullptr;
                if (doc) {
                    w = doc;
                    // On the demo's latest bill, else a new one, else as it opens: its buttons
                    // and menus are there all the same.
                    if (!openStoredBill(*doc))
                        newBill(*doc);
                } else {
                    w = EnsureRegisteredWindow(name);
                }
                if (w && !testsupport::activate(w)) {
                    // A window that went with its last closing is made again.
                    QApplication::processEvents();
                    w = EnsureRegisteredWindow(name);
                }
                if (!w || !testsupport::activate(w)) {
                    unreached << name + u' ' + size;
                    continue;
                }
                // Where the program first shows it, on this screen.
                QScreen *home = QGuiApplication::screenAt(w->frameGeometry().topLeft());
                const QPoint first = w->frameGeometry().topLeft() - (home ? home : QGuiApplication::primaryScreen())->availableGeometry().topLeft();
                w->move(area.topLeft() + first);
                QApplication::processEvents();
                sweepAt(name, w, area, size + QStringLiteral(" first place"), probe);
                // Pushed into the bottom-right corner.
                if (w) {
                    const QRect frame = w->frameGeometry();
                    w->move(w->pos() + (area.bottomRight() - frame.bottomRight()));
                    QApplication::processEvents();
                    sweepAt(name, w, area, size + QStringLiteral(" bottom-right"), probe);
                }
                probe.windows << name;
                if (doc && w && doc->master()->isEditing())
                    doc->master()->cancel();
                if (w)
                    w->close();
                QApplication::processEvents();
            }
        }
        qInfo("%s: %d popups opened in %d of %d registered windows on %d screens", qPrintable(edition), probe.popups,
              int(probe.windows.size()), int(registered.size()), int(screens.size()));
        probe.faults.removeDuplicates();
        for (const QString &f : std::as_const(probe.faults))
            qWarning("%s %s", qPrintable(edition), qPrintable(f));
        QVERIFY2(unreached.isEmpty(), qPrintable(QStringLiteral("not swept: ") + unreached.join(QStringLiteral(", "))));
        QCOMPARE(int(probe.windows.size()), int(registered.size()));
        QVERIFY(probe.popups > 0);
        QVERIFY2(probe.faults.isEmpty(), qPrintable(QStringLiteral("%1 popups past the screen, first: %2")
                                                        .arg(probe.faults.size()).arg(probe.faults.value(0))));
    }

    // The job ticket's 功能 menu gains 单据审核 when the manager's audit is on: it is laid out with
    // it. Shown where the menu without it just fits under the button, the menu with it stays
    // wholly on the screen.
    void ticketMenuLaidOutWithItsItems()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        m_program.reset();
        m_program = std::make_unique<DemoProgram>(db::Dialect::PostgreSQL, true);
        QVERIFY2(m_program->error.isEmpty(), qPrintable(m_program->error));
        SweepDialogs dialogs;
        const auto restore = qScopeGuard([] { OptionList.remove(QStringLiteral("YbszCbm21")); });
        OptionList.insert(QStringLiteral("YbszCbm21"), QStringLiteral("0"));
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm"));
        QVERIFY(doc);
        QVERIFY(openStoredBill(*doc));
        QVERIFY(testsupport::activate(doc));
        QVERIFY(!doc->master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
        auto click = [doc] { QTest::mouseClick(doc->FunBtn, Qt::LeftButton); };
        for (QScreen *screen : QGuiApplication::screens()) {
            const QRect area = screen->availableGeometry();
            doc->move(area.topLeft() + QPoint(20, 20));
            QApplication::processEvents();
            int plain = 0;
            click();
            QApplication::processEvents();
            for (QWidget *p : shownPopups())
                plain = std::max(plain, p->frameGeometry().height());
            closePopups();
            QVERIFY(plain > 0);
            // The button moved to where that menu just fits below it.
            const int bottom = doc->FunBtn->mapToGlobal(QPoint(0, doc->FunBtn->height())).y();
            doc->move(doc->pos() + QPoint(0, area.bottom() + 1 - plain - bottom));
            QApplication::processEvents();
            OptionList.insert(QStringLiteral("YbszCbm21"), QStringLiteral("-1"));
            Probe probe;
            measure(click, area, QStringLiteral("TManu_Printing_DocuFrm FunBtn with 单据审核"), probe);
            OptionList.insert(QStringLiteral("YbszCbm21"), QStringLiteral("0"));
            QCOMPARE(probe.popups, 1);
            QVERIFY2(probe.faults.isEmpty(), qPrintable(probe.faults.join(u'\n')));
        }
        doc->close();
    }
};

TAVREL_TEST(PopupsOnScreenTest);
#include "PopupsOnScreenTest.moc"
