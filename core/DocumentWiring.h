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
class DbEdit;
} // namespace widgets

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

// A party's code typed into the box of a picker (a bill's customer, supplier or payer) and left
// with Tab, Return or a click elsewhere is taken as the picker's choice would be. The box writes
// what is typed into its field at once, so the bill names the party it named before until `take`
// has taken the typed one; an unknown code is said ("客户不存在,请重新选择客户") and the box goes
// back to that party, the focus in it for the correction, as it does when `take` refuses. A
// customer the user may not see (客户查看权限) is refused as an unknown one: the picker hides it.
struct TypedCode
{
    std::function<QString()> who;                  // "客户", "供应商", "员工": named in the message
    std::function<bool(const QString &)> known;    // whether the code names a party of that kind
    std::function<bool(const QString &)> take;     // the picker's path with that code
    QString kind = {};                             // "客户", "供应商", "员工" where fixed; empty
                                                   // where the bill's own field says it (a payer)
};
void TakeTypedCode(widgets::DbEdit *box, TypedCode how);
// The customer (table Customer), supplier (table Supply) or member of staff (table ClerkInfo) by
// its code, taken by `take`.
TypedCode CustomerCode(std::function<bool(const QString &)> take);
TypedCode SupplierCode(std::function<bool(const QString &)> take);
TypedCode StaffCode(std::function<bool(const QString &)> take);

// The same for a code typed into a line cell whose pick is a list of codes (a line's tax code):
// typed, not picked, it is taken once the clerk leaves the cell (another column, Tab, Return) or
// the line is posted, before the line's own rules at the post. An emptied cell leaves the line
// without a code; a code that names nothing (`known` false) is said with a beep
// (who + "不存在,请重新选择" + who) and the line keeps the code it held before; a known one goes to
// `take`, the list's own path (the figures its pick fills and the rules after them). The code held
// before is the line's as it goes into edit, and again whenever a pick or a rule writes it.
void TakeTypedCellCode(widgets::DataGrid *grid, db::DataSet *lines, const QString &field, TypedCode how);

} // namespace docform
