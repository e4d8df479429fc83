#pragma once
// The office's road as a person walks it: the program started from its folder on a database with
// the demo company, Admin logged in through the login window, and the document windows driven
// by clicks and keys. Modal windows (pickers, pushed documents, the print chooser and preview)
// come to the handlers queued on the scripted dialog service.
#include "core/OperationDocuFrm.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/ScriptedDialogs.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

class QAbstractButton;
class QToolButton;
namespace db {
class Connection;
}
namespace widgets {
class DataGrid;
}
namespace rpt {
struct PreparedReport;
}

namespace road {

// A program folder as the run command leaves it: skin pictures, the shipped report templates
// and the settings file (the database section only for the full edition).
class ProgramFolder
{
public:
    ProgramFolder();
    QString path() const { return m_dir.path(); }
    void writeDatabase(const QString &server, int port, const QString &database, const QString &user);

private:
    QTemporaryDir m_dir;
};

// Queues the login window's handler: "Admin" typed with an empty password, the login button
// clicked, and the change-password offer that follows declined.
void answerLogin(ScriptedDialogService &dlg);

// Clicks a tool button that pops a menu, then the item in the popped menu. False when the item
// is not shown and enabled there.
bool clickMenuItem(QToolButton *button, QAction *item);
// The save button and the yes to its question: the save audits the bill as well.
bool saveBill(TVazozodarir_OperationDocuFrm &w, ScriptedDialogService &dlg);
// The new-bill button; false when it is not there to click.
bool newBill(TVazozodarir_OperationDocuFrm &w);
// Opens the first demo bill of the window with lines, unaudited first (an audited one's audit
// taken back, as its 消审 does); typing into it opens it for change. `preferred` is tried first.
// False when there is none.
bool openDemoBillWithLines(TVazozodarir_OperationDocuFrm &w, const QString &preferred = {});
// Clicks into a line edit (or the edit of an editable combo) and types the text over what it held.
void typeInto(QWidget *edit, const QString &text);
// Picks in a picker shown modally: the find text typed, Enter into the grid, OK clicked.
int pickFirst(QWidget *picker, const QString &find);
// Prints the window's bill through its function menu (the simple edition: its print button; where the
// print item has a menu of ways, the one named `way` or its first): the chooser's default layout
// double-clicked and the preview's pages returned as text (empty when nothing was previewed);
// the pages as prepared and the layout's file name (the chooser's) where asked for. A `layout`
// named (its file's name without ".rmf") is the chooser's row double-clicked instead.
QString printPreview(TVazozodarir_OperationDocuFrm &w, ScriptedDialogService &dlg, rpt::PreparedReport *prepared = nullptr,
                     QString *file = nullptr, const QString &way = {}, const QString &layout = {});
// Clicks the grid's cell of `row` and `field`, then the edit button the click showed at its right
// edge (read-only cells too); false when no button showed.
bool clickCellButton(widgets::DataGrid *grid, int row, const QString &field);
// Types into the grid's cell of `row` and `field` and leaves it with Tab.
bool typeCell(widgets::DataGrid *grid, int row, const QString &field, const QString &keys);

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {});
double number(db::Connection &con, const QString &sql, const QVariantMap &params = {});
QString billNo(const TVazozodarir_OperationDocuFrm &w);
// The header figures of a document window that differ from its lines' sums (合计, 税额 and the
// bill's total from them), as text; empty when they agree or the document has no header total.
// A line being written is posted first. *checked counts the figures compared.
QStringList HeaderTotalsDisagreements(TVazozodarir_OperationDocuFrm *doc, bool simple, int *checked);
// The messages shown since the last call, for a step's failure text.
QString shownSince(const ScriptedDialogService &dlg, qsizetype &seen);

} // namespace road

namespace road {
// Clicks the `index`-th button at the right edge of a line edit (its list or picker button).
bool clickEditButton(QWidget *edit, int index = 0);
} // namespace road

namespace road {
// Clicks the row of a drop-down list grid (shown under an edit).
bool clickListRow(widgets::DataGrid *grid, int row);
// In the printed-item picker: the first leaf category clicked, a new item typed and saved,
// then OK. Returns the modal result.
int newPrintedItem(QWidget *picker, const QString &name, const QString &unit);
// In the printed-item picker: the item of that name clicked, then OK. Returns the modal result.
int pickPrintedItem(QWidget *picker, const QString &name);
} // namespace road

class QComboBox;
namespace road {
// The books' invariants (tests/support/LedgerInvariants.h) on the road's database. The demo
// company brings findings of its own; what the road is judged on is what its steps add.
class Books
{
public:
    // Takes the findings the database holds before the road.
    explicit Books(db::Connection &con);
    // The findings the steps since the last call added (a disagreement the demo held whose figures
    // a step moved alike on both sides is not one), one a line; empty when the step's bills kept
    // every invariant.
    QString added();

private:
    db::Connection &m_con;
    testsupport::LedgerFindings m_findings;
};
} // namespace road

namespace road {
// Opens the combo's list with a click and chooses its `row` with the keys; false when the row is not there.
bool chooseComboItem(QComboBox *combo, int row);
} // namespace road
