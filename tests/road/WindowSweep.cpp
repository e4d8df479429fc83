/*
 * Opens the registered windows one after another and hands each that comes up to a caller's
 * callback, keeping a tally of those reached and those left. SweepRegisteredWindows does the
 * walking and marks the Reach it is given; Reach::report then holds that tally against the
 * registry and adds the gaps to the caller's faults. A SweepDialogs has to be alive during the
 * walk, since it answers dialogs only between its constructor and destructor. The other functions
 * serve a callback that looks at a window's commands or clicks its grid cells.
 */
#include "tests/road/WindowSweep.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "tests/road/RoadFixture.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/GridTyping.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace road {

SweepDialogs::SweepDialogs()
{
    // The service in place before is kept so the destructor can put it back; nested instances must
    // therefore end in reverse order.
    m_previous = DialogService::install(this);
}

SweepDialogs::~SweepDialogs()
{
    DialogService::install(m_previous);
}

void SweepDialogs::showMessage(const QString &text)
{
    shown << text;
}

bool SweepDialogs::askYesNo(const QString &text)
{
    // Questions go into the same list as messages, so a caller comparing the list's size before
    // and after a key sees either.
    shown << text;
    return false;
}

int SweepDialogs::askYesNoCancel(const QString &text)
{
    shown << text;
    return AnswerNo;
}

void SweepDialogs::showError(const QString &text, const QString &)
{
    shown << text;
}

void SweepDialogs::showInformation(const QString &text, const QString &)
{
    shown << text;
}

void SweepDialogs::showPlainMessage(const QString &text, const QString &)
{
    shown << text;
}

int SweepDialogs::execModal(QWidget *window)
{
    // Counted even for a null window, and apart from the texts: a modal window adds nothing to the
    // shown list.
    ++modals;
    if (window)
        window->close();
    return 0;
}

bool openStoredBill(TVazozodarir_OperationDocuFrm &doc)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    // Both names are pasted into the SQL, so an empty one would make a broken statement.
    if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty())
        return false;
    // On an empty table max() gives null, which turns into an empty string and ends in false
    // below.
    const QString bill = scalar(DM->CON, QStringLiteral("select max(%1) from %2").arg(md.KeyField, md.MasterTableName)).toString();
    if (bill.isEmpty())
        return false;
    // Runs before OpenBill so the bill is loaded with its state already reset. This changes the
    // stored row itself. A document without a state field skips the update.
    if (!doc.StateField.isEmpty())
        testsupport::executeOnAuditRoad(DM->CON, QStringLiteral("update %1 set %2 = '未定', fbitIsCheck = 0 where %3 = :n")
                            .arg(md.MasterTableName, doc.StateField, md.KeyField),
                        {{QStringLiteral("n"), bill}});
    doc.OpenBill(bill);
    return billNo(doc) == bill && doc.detail() && doc.detail()->isActive() && !doc.detail()->isEmpty();
}

// With 10 windows registered, 7 reached, 2 left for a listed reason and 1 for an unlisted one, the
// line reads "7 of 10" and tallies only the 2; the last becomes a fault.
QString Reach::report(const QString &sweep, const QStringList &listedReasons, QStringList &faults) const
{
    const QStringList registered = RegisteredWindows();
    QMap<QString, int> byReason;
    for (const QString &name : registered) {
        if (m_reached.contains(name))
            continue;
        const auto why = m_left.constFind(name);
        if (why == m_left.cend())
            faults << QStringLiteral("%1: %2 neither reached nor left with a reason").arg(sweep, name);
        else if (!listedReasons.contains(*why))
            faults << QStringLiteral("%1: %2 left because %3 (not a listed reason)").arg(sweep, name, *why);
        else
            ++byReason[*why];
    }
    QStringList reasons;
    for (auto i = byReason.cbegin(); i != byReason.cend(); ++i)
        reasons << QStringLiteral("%1 %2").arg(i.value()).arg(i.key());
    return QStringLiteral("%1: %2 of %3 registered windows reached; left: %4")
        .arg(sweep)
        .arg(m_reached.size())
        .arg(registered.size())
        .arg(reasons.isEmpty() ? QStringLiteral("none") : reasons.join(QStringLiteral(", ")));
}

namespace {
// Hidden wins over grey: a button both hidden and disabled reads "hidden".
QString buttonState(const QAbstractButton *b)
{
    return b ? QStringLiteral("%1 %2%3").arg(b->objectName(), b->text(), !b->isVisible() ? QStringLiteral(" hidden") : !b->isEnabled() ? QStringLiteral(" grey") : QString())
             : QString();
}
} // namespace

QStringList commandsShown(TVazozodarir_OperationDocuFrm &doc)
{
    QStringList shown;
    for (const QAbstractButton *b : {static_cast<QAbstractButton *>(doc.addBtn), static_cast<QAbstractButton *>(doc.SpeedButton3),
                                     static_cast<QAbstractButton *>(doc.CopyToBtn), static_cast<QAbstractButton *>(doc.CheckBtn),
                                     static_cast<QAbstractButton *>(doc.PrintBtn), static_cast<QAbstractButton *>(doc.DelBillBtn)})
        if (b)
            shown << buttonState(b);
    if (doc.FunBtn->isVisible() && doc.FunBtn->isEnabled()) {
        // The menu is read only after the click, so changes made by the button's handler are in
        // the list. Unlike hidden buttons, hidden items are left out.
        QTest::mouseClick(doc.FunBtn, Qt::LeftButton);
        for (const QAction *a : doc.FunPop->actions())
            if (!a->isSeparator() && a->isVisible())
                shown << QStringLiteral("menu %1%2").arg(a->text(), a->isEnabled() ? QString() : QStringLiteral(" grey"));
        // An open popup would take the next mouse click.
        doc.FunPop->hide();
        QApplication::processEvents();
    }
    return shown;
}

bool clickGridColumn(widgets::DataGrid *g, int row, int c)
{
    if (QApplication::activeWindow() != g->window() && !testsupport::activate(g->window()))
        return false;
    // A column hidden in one pane may show in the other, so both are tried.
    for (widgets::GridView *v : {g->frozenView(), g->view()}) {
        if (!v || !v->isVisible() || v->isColumnHidden(c))
            continue;
        const QModelIndex idx = v->model()->index(row, c);
        // Must precede visualRect, whose result depends on the scroll position.
        v->scrollTo(idx);
        const QRect r = v->visualRect(idx);
        if (!r.isValid() || r.width() <= 0)
            continue;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
        // The first pane clicked decides; the other is not tried after it.
        return g->currentRow() == row && g->currentColumn() == c;
    }
    return false;
}

// Reasons are matched as plain text by report, so a sweep passes these constants in its list to
// accept them.
const QString kLeftPanel = QStringLiteral("a navigation panel of the main window");
const QString kLeftClosesItself = QStringLiteral("closes itself when opened on its own");

void SweepRegisteredWindows(Reach &reach, const std::function<void(const QString &, QWidget *)> &sweep)
{
    for (const QString &name : RegisteredWindows()) {
        const WindowKind kind = RegisteredWindowKind(name);
        if (kind == WindowKind::Panel) {
            reach.left(name, kLeftPanel);
            continue;
        }
        // Becomes null if the window is deleted while events run, hence the tests of it further
        // down.
        QPointer<QWidget> w;
        TVazozodarir_OperationDocuFrm *doc = kind == WindowKind::Document ? RegisteredDocumentWindow(name) : nullptr;
        if (doc) {
            w = doc;
            // A stored bill's lines, then a new bill's blank line.
            if (openStoredBill(*doc) && testsupport::activate(doc)) {
                // A document can reach the callback twice, on the stored bill and on a new one,
                // yet counts once because reached names form a set.
                reach.reached(name);
                sweep(name, doc);
                if (doc->master()->isEditing())
                    doc->master()->cancel();
            }
            if (!testsupport::activate(doc) || !newBill(*doc)) {
                // Has no effect if the stored bill was already swept, as Reach ignores a reason
                // for a reached window.
                reach.left(name, QStringLiteral("opens no new bill"));
                doc->close();
                continue;
            }
        } else {
            w = EnsureRegisteredWindow(name);
            if (!w) {
                reach.left(name, QStringLiteral("is not made"));
                continue;
            }
            if (!testsupport::activate(w)) {
                // Lets a pending close happen before visibility is read; the pointer is tested
                // again because the window may be gone by then.
                QApplication::processEvents();
                reach.left(name, w && !w->isVisible() ? kLeftClosesItself : QStringLiteral("does not come to the front"));
                continue;
            }
        }
        reach.reached(name);
        sweep(name, w);
        if (doc && doc->master()->isEditing())
            doc->master()->cancel();
        if (w)
            w->close();
        QApplication::processEvents();
    }
}

} // namespace road
