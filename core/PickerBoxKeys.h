#pragma once
// Boxes that a picker fills and the user never types into: which keys still reach them.
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/PickOnlyBox.h"
#include <QKeyEvent>
#include <QLineEdit>

// Keys such a box lets through: moving on (Tab, Enter), closing (Escape), help (F1), Backspace,
// which empties it character by character, and Alt+Down and F2, which open its list or picker
// (the button beside it); everything else is dropped. Given the box, a character dropped is
// answered with how the box is filled.
inline bool PickerBoxPassesKey(const QKeyEvent *e, QObject *box = nullptr)
{
    const int key = e->key();
    const bool passes = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape
                        || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F1
                        || widgets::isOpenKey(e->keyCombination());
    if (!passes && box && box->isWidgetType())
        widgets::sayPickOnlyBox(static_cast<QWidget *>(box), e);
    return passes;
}

// A key press in a box holding a picked code or name: Backspace empties the box at once, Enter
// and Tab move on, Alt+Down and F2 open its list or picker, every other key is dropped. True
// when the event is eaten.
inline bool PickedBoxKeyPress(QLineEdit *box, const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Backspace) {
        box->clear();
        return true;
    }
    const bool eaten = !(key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
                         || key->key() == Qt::Key_Backtab || widgets::isOpenKey(key->keyCombination()));
    if (eaten)
        widgets::sayPickOnlyBox(box, key);
    return eaten;
}
