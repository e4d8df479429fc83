#pragma once
#include "platform/widgets/EditButtons.h"
#include <QKeyCombination>
#include <QList>

class QAbstractButton;
class QWidget;

namespace widgets {

// Alt+Down and F2: the keys a clerk opens a list or a picker with, in an edit or a cell.
bool isOpenKey(QKeyCombination key);

// The button a key opens where no button takes that key as its shortcut: Alt+Down and F2, the
// keys a clerk opens a list or a picker with, press the first shown list button (else the first
// shown button). -1 for any other key, or where no button is shown.
int keyOpenedButton(const QList<EditButton> &buttons, QKeyCombination key);

// A list or picker button placed beside an edit (not inside it): Alt+Down and F2 in the edit
// press it, as they press a button inside an edit. An edit with list buttons of its own opens
// its own list with them. A window filtering the edit's keys (a box filled by its list only,
// say) lets these two through, as PickerBoxPassesKey does.
void openWithKeys(QWidget *edit, QAbstractButton *button);

} // namespace widgets
