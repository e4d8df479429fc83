#pragma once
// What the sweeps over every registered window share: the dialog service that lets a window be
// driven without anyone answering, and the demo's stored bill a document opens on.
#include "core/DialogService.h"
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>

class QWidget;
class TVazozodarir_OperationDocuFrm;
namespace widgets {
class DataGrid;
}

namespace road {

// Whatever a window asks while it is swept: no to every question, every message recorded, a
// window shown modally closed at once.
class SweepDialogs : public DialogService
{
public:
    SweepDialogs();
    ~SweepDialogs() override;
    void showMessage(const QString &text) override;
    bool askYesNo(const QString &text) override;
    int askYesNoCancel(const QString &text) override;
    void showError(const QString &text, const QString &) override;
    void showInformation(const QString &text, const QString &) override;
    void showPlainMessage(const QString &text, const QString &) override;
    int execModal(QWidget *window) override;
    QStringList shown;
    int modals = 0; // windows shown modally (and closed at once)

private:
    DialogService *m_previous = nullptr;
};

// The demo's latest bill of the document's kind, made open again as an un-audit leaves it, so
// its lines (with their materials) take figures. False when the demo has no bill with lines.
bool openStoredBill(TVazozodarir_OperationDocuFrm &doc);

// The commands the clerk is offered as he sees them: the tool buttons, and the items of the
// function menu as its button shows it (the simple edition: the command buttons).
QStringList commandsShown(TVazozodarir_OperationDocuFrm &doc);

// The windows a sweep over the registry reached and those it left, each with its reason. The
// sweep prints how many it reached of how many the registry holds, and fails on a registered
// window neither reached nor left, and on one left for a reason not on the sweep's own list.
class Reach
{
public:
    void reached(const QString &window) { m_reached.insert(window); m_left.remove(window); }
    void left(const QString &window, const QString &reason)
    {
        if (!m_reached.contains(window))
            m_left.insert(window, reason);
    }
    int reachedCount() const { return int(m_reached.size()); }
    // The windows left, each with its reason ("name: reason").
    QStringList leftWithReasons() const
    {
        QStringList out;
        for (auto i = m_left.cbegin(); i != m_left.cend(); ++i)
            out << i.key() + QStringLiteral(": ") + i.value();
        return out;
    }
    // The report line; `faults` gets what fails the sweep.
    QString report(const QString &sweep, const QStringList &listedReasons, QStringList &faults) const;

private:
    QSet<QString> m_reached;
    QMap<QString, QString> m_left;
};

// Clicks the cell of `row` in grid column `c` (not the first column of its field: a grid may show
// a field twice) where it shows, in the frozen pane or the scrolling one; true when the click made
// it the current cell.
bool clickGridColumn(widgets::DataGrid *g, int row, int c);

// The reasons a sweep over the registry leaves a window with.
extern const QString kLeftPanel;        // a navigation panel of the main window
extern const QString kLeftClosesItself; // a dialog of another window that closes itself opened alone

// Every window the program registers, as a clerk opens it from the demo company: a document on
// its latest stored bill (made open again) and then on a new bill, any other window as it opens.
// `sweep` is given each window shown and active; the window is closed afterwards (a document's
// bill being written cancelled). Each window is marked in `reach`, reached or left with its reason.
void SweepRegisteredWindows(Reach &reach, const std::function<void(const QString &name, QWidget *w)> &sweep);

} // namespace road
