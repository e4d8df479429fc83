#pragma once
// Small helpers of the windows that pop something up: a registered dialog under a caption of the
// caller's, and drop-downs that close on a click elsewhere on their form.
#include <QList>
#include <QString>

class QWidget;

// Opens a registered dialog modally under the caption given (its "caption" property where it has
// one, so its texts follow, else its title). Returns the modal result, -1 when not registered.
int OpenRegisteredWindowAs(const QString &className, const QString &caption);

// A mouse-down anywhere on form outside the drop-downs (on its labels, pages, boxes or the form
// itself) hides every one of them, as the show of the form does. Children made later are not
// watched, so call it once the form is built.
void HideDropDownsOnClickElsewhere(QWidget *form, const QList<QWidget *> &dropDowns);
