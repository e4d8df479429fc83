#pragma once
// A condition dialog hands its report window values, never statement text: the window's text
// fields (partner code, date texts) are set as properties and its labels get their captions; the
// window runs its own bound statement from them when it is shown.
#include <QMap>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace reportinputs {

// The report window of that class, made when none exists; nullptr while no such window is part
// of the program (the dialog then confirms without opening anything).
QWidget *ReportWindow(const QString &className);
// Sets each value as a property of the window and each caption on its QLabel of that name.
void Hand(QWidget *window, const QVariantMap &values, const QMap<QString, QString> &labels);
// The date as the program writes dates in texts (its short date form).
QString DateText(const class QDate &d);

} // namespace reportinputs
