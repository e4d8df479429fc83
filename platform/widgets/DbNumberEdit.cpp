/*
 * Gives the base edit its number rules: fieldText turns the field's value into text, parseText
 * turns text into a value, and keyPressEvent filters characters before the base handles them.
 * Reading through value and isNull goes by the text in the box, while setValue and clearValue go
 * through the field when there is one and set the text directly when there is none.
 */
#include "platform/widgets/DbNumberEdit.h"
#include "platform/data/Decimal.h"
#include "platform/data/PlainNumber.h"
#include "platform/data/Field.h"
#include "platform/widgets/FigureBox.h"
#include <QKeyEvent>

namespace widgets {

DbNumberEdit::DbNumberEdit(QWidget *parent) : DbEditBase(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DbNumberEdit::setDisplayFormat(const QString &f)
{
    m_format = f;
    // With the focus the box holds the editing text, which uses no format, and a reload would drop
    // what was typed.
    if (!hasFocus())
        reload();
}

QString DbNumberEdit::fieldText(bool editing) const
{
    const db::Field *f = field();
    if (!f)
        return {};
    const QVariant v = link()->value();
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    if (!ok)
        return v.toString();
    if (editing)
        return db::PlainNumberText(d);
    const QString fmt = m_format.isEmpty() ? f->displayFormat() : m_format;
    return fmt.isEmpty() ? db::PlainNumberText(d) : db::Field::formatNumber(d, fmt);
}

bool DbNumberEdit::parseText(const QString &text, QVariant *out) const
{
    QString t = text.trimmed();
    t.replace(QChar(0x3002), u'.');
    // Empty and unfinished texts count as read, with an invalid QVariant as the value; returning
    // false would mean that nothing is written while typing.
    if (t.isEmpty() || db::IsUnfinishedNumber(t)) {
        *out = QVariant();
        return true;
    }
    double d = 0;
    if (!db::ReadNumber(t, &d))
        return false;
    *out = d;
    return true;
}

void DbNumberEdit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    // Control characters such as Backspace, and Ctrl or Alt combinations, skip the filter and
    // reach the base.
    if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar ch = t.at(0);
        if (ch == QChar(0x3002))
            ch = u'.';
        // isDigit also accepts digits of other scripts, such as the full-width ones; the limit of
        // 128 leaves 0 to 9.
        const bool digit = ch.isDigit() && ch.unicode() < 128;
        const bool point = ch == u'.' && !text().contains(u'.');
        const bool minus = ch == u'-' && cursorPosition() == 0 && !text().contains(u'-');
        if (!digit && !point && !minus) {
            // A character no figure has is told, naming the box; a second point or a sign
            // inside the figure is only not taken.
            refuseNoFigureKey(this, e);
            return;
        }
        if (ch != t.at(0)) { // full-width stop typed: insert the plain one
            insert(QString(ch));
            // QLineEdit's insert does not emit textEdited as a typed key does, so it is emitted
            // here.
            emit textEdited(text());
            return;
        }
    }
    DbEditBase::keyPressEvent(e);
}

double DbNumberEdit::value() const
{
    QVariant v;
    return parseText(text(), &v) && v.isValid() ? v.toDouble() : 0.0;
}

bool DbNumberEdit::isNull() const
{
    // Goes by the text alone: an unfinished figure is not null here, though value gives 0 for it.
    return text().trimmed().isEmpty();
}

void DbNumberEdit::setValue(double v)
{
    if (field()) {
        link()->write(v);
        // Shows what the field holds after the write, whether or not it took the value.
        reload();
    } else {
        setText(m_format.isEmpty() ? db::PlainNumberText(v) : db::Field::formatNumber(v, m_format));
    }
}

void DbNumberEdit::clearValue()
{
    if (field()) {
        link()->write(QVariant());
        reload();
    } else {
        clear();
    }
}

} // namespace widgets
