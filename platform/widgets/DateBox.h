#pragma once
// The plain date box of the condition dialogs and list bars.
#include <QDateEdit>
#include <QKeyEvent>

namespace widgets {

// A date box that Tab and Shift+Tab leave, as they leave every other box of a window: a plain
// date edit walks its year, month and day first, so a clerk tabbing through a dialog typed the
// next figure into the month. A typed separator ("-") still moves on to the next part, Left and
// Right move between the parts, Up and Down change the part the cursor is in.
class DateBox : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                k->accept();
                QWidget::focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QDateEdit::event(e);
    }
};

} // namespace widgets
