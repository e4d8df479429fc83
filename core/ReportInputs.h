#pragma once
// A condition dialog hands its report window values, never statement text: the window's text
// fields (partner code, date texts) are set as properties and its labels get their captions; the
// window runs its own bound statement from them when it is shown.
#include <QMap>
#include <QString>
#include <QVariantMap>

class QLineEdit;
class QWidget;

namespace reportinputs {

// The report window of that class, made when none exists; nullptr while no such window is part
// of the program (the dialog then confirms without opening anything).
QWidget *ReportWindow(const QString &className);
// Sets each value as a property of the window and each caption on its QLabel of that name.
void Hand(QWidget *window, const QVariantMap &values, const QMap<QString, QString> &labels);
// A customer code typed (not picked) as a report's or query's condition, read as the customer
// picker reads it: a code of a customer the user may not see (客户查看权限) is refused as unknown,
// with the typed-code look-up's words ("客户不存在,请重新选择客户"), the code box and its name box
// cleared; true then, and the dialog goes no further. False for an empty or visible code.
bool RefusedHiddenCustomer(QLineEdit *code, QLineEdit *name = nullptr);
// A code typed into a report condition's code box names its party as the picker's choice would:
// leaving the box (Tab, Enter, a click elsewhere) looks the code up and fills the name box with
// the party's name; typing into the code box empties the name box, so a name never stands beside
// another party's code. An unknown code, or a customer the user may not see, is said ("客户不存在,
// 请重新选择客户"), the code box emptied for the correction. `party` is 客户 (table Customer) or
// 供应商 (table Supply).
enum class Party { Customer, Supplier };
void FillNameOnTypedCode(QLineEdit *code, QLineEdit *name, Party party = Party::Customer);
// The date as the program writes dates in texts (its short date form).
QString DateText(const class QDate &d);

} // namespace reportinputs
