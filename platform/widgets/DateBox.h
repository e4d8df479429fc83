#pragma once
// The plain date box of the condition dialogs and list bars.
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

// A date box that Tab and Shift+Tab leave, as they leave every other box of a window: a plain
// date edit walks its year, month and day first, so a clerk tabbing through a dialog typed the
// next figure into the month. A typed separator ("-") still moves on to the next part, Left and
// Right move between the parts, Up and Down change the part the cursor is in.
//
// A clerk who clicks into the box and types a day types the whole of it: the first digit after
// a click starts at the date's first part, as after Tab, and the parts follow as they fill. A
// plain date edit kept the part the click fell on, so the year's digits went into the month or
// the day and were refused, and the date stayed as it was. The same holds for digits typed over
// the whole date selected (Ctrl+A).
class DateBox : public QDateEdit
{
public:
    explicit DateBox(QWidget *parent = nullptr) : QDateEdit(parent) { watchClicks(); }
    explicit DateBox(QDate date, QWidget *parent = nullptr) : QDateEdit(date, parent) { watchClicks(); }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const bool clicked = m_clicked;
            m_clicked = false;
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                k->accept();
                QWidget::focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
                return true;
            }
            const bool plain = k->text().size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const bool digit = plain && k->text().at(0).isDigit();
            // A part filled by its last digit moves on by itself: the separator typed after it
            // (as in "2026-12-01") is not a second move.
            const bool advanced = m_advanced;
            m_advanced = false;
            if (advanced && plain && !digit && !k->text().at(0).isLetter() && !k->text().at(0).isSpace()) {
                k->accept();
                return true;
            }
            // Ctrl+A selects the whole date: digits typed over it fill it from its first part too.
            const bool whole = lineEdit() && lineEdit()->hasSelectedText()
                               && lineEdit()->selectedText() == lineEdit()->text();
            if ((clicked || whole) && digit)
                setSelectedSection(sectionAt(0));
            if (digit) {
                const Section before = currentSection();
                const bool handled = QDateEdit::event(e);
                m_advanced = currentSection() != before;
                return handled;
            }
        } else if (e->type() == QEvent::FocusOut) {
            m_clicked = false;
            m_advanced = false;
        }
        return QDateEdit::event(e);
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress)
            m_clicked = true;
        return QDateEdit::eventFilter(watched, e);
    }

private:
    void watchClicks()
    {
        if (QLineEdit *line = lineEdit())
            line->installEventFilter(this);
    }
    bool m_clicked = false;
    bool m_advanced = false; // the last digit filled its part and moved on to the next
};

} // namespace widgets
