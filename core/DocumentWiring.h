#pragma once
// Wiring the document windows share: the window's drop-down list grid, the entry into the lines
// area, the current line made ready for a pick, and the value a picker window returns.
#include <QString>
#include <functional>

class QLineEdit;
class QObject;
class QTabWidget;
class QWidget;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
}

namespace docform {

// The window's shared drop-down grid (hidden until a list is shown); a click on a row hands the
// number of the list it shows to `apply`.
widgets::DataGrid *MakeDropDownGrid(QWidget *window, const char *name, std::function<void(int listNo)> apply);
// Calls `entered` whenever the focus moves into `area` (or a child of it) from outside it.
void OnFocusEntering(QWidget *area, QObject *context, std::function<void()> entered);
// The current line, ready to be written: a first line appended to empty lines, the line put into
// edit state.
db::DataSet &EditableCurrentLine(db::DataSet &lines);
// Shows the picker modally; on OK with a row chosen in the selection it holds (asked for once
// the picker has closed), that row's `field` (trimmed), else an empty text.
QString AcceptedPick(QWidget *picker, const std::function<const db::DataSet *()> &selection, const char *field);

// The add action's request that the window show a new bill (its "openInInsertState"), taken
// once: the master is put into insert state.
void InsertIfAsked(QObject *window, db::DataSet *master);
// Calls `fill` whenever `page` of the tabs is shown while `box` is still empty (figures computed
// on demand, such as the customer's receivables).
void FillWhenPageShown(QTabWidget *tabs, int page, QLineEdit *box, std::function<void()> fill);

} // namespace docform
