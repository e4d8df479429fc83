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
// picker reads it: a code that names no customer is refused with "客户不存在,请重新选择客户", one
// of a customer the user may not see (客户查看权限) with "您没有查看该客户单据的权限"; the code box
// and its name box are cleared, true then, and the dialog goes no further. False for an empty or
// visible code.
bool RefusedHiddenCustomer(QLineEdit *code, QLineEdit *name = nullptr);
// The customer code box of a condition dialog takes a typed code as the picker's choice would:
// left with Tab, Return or a click elsewhere after typing, a visible customer's code stands and
// its name fills `name`; another is refused as RefusedHiddenCustomer says, the focus back in the
// box. The box is marked ("typedCustomerCondition") so a sweep finds every such box.
void TakeTypedCustomer(QLineEdit *code, QLineEdit *name = nullptr);
// The date as the program writes dates in texts (its short date form).
QString DateText(const class QDate &d);

} // namespace reportinputs
