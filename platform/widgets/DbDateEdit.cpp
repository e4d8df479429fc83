/*
 * Reads and writes a date, optionally with its hour, as text in a line edit bound to a field. The
 * base class calls fieldText to show the field and parseText to turn typed text into a value;
 * parseText and date() both rely on readText, so typing and the calendar follow the same formats.
 * showCalendar hands the picked day to setDate, which writes the field or, without one, just sets
 * the text.
 */
#include "platform/widgets/DbDateEdit.h"
#include "platform/data/Field.h"
#include "platform/widgets/DropDowns.h"
#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace widgets {

namespace {
QIcon calendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.drawRect(2, 3, 11, 10);
    p.fillRect(2, 3, 12, 3, QColor(0x44, 0x44, 0x44));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.fillRect(4 + c * 3, 8 + r * 3, 2, 2, QColor(0x44, 0x44, 0x44));
    return QIcon(pm);
}
} // namespace

DbDateEdit::DbDateEdit(QWidget *parent) : DbEditBase(parent)
{
    setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    QAction *a = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    a->setObjectName(QStringLiteral("calendarButton"));
    connect(a, &QAction::triggered, this, &DbDateEdit::showCalendar);
}

namespace {
const QString DayFormat = QStringLiteral("yyyy-MM-dd");
const QString HourFormat = QStringLiteral("yyyy-MM-dd HH");
} // namespace

void DbDateEdit::setWithHour(bool on)
{
    m_withHour = on;
    setPlaceholderText(on ? QStringLiteral("YYYY-MM-DD HH") : QStringLiteral("YYYY-MM-DD"));
    // The field's text depends on m_withHour, so it is built again after the switch.
    reload();
}

QDateTime DbDateEdit::readText(const QString &text) const
{
    const QString t = text.trimmed();
    // The day typed as its digits alone ("20261231"), with the hour after it when the box keeps
    // one ("2026123114" or "20261231 14"), as a clerk types it on the number keys.
    static const QRegularExpression digits(QStringLiteral("^(\\d{8})(?:(\\d{2})| +(\\d{1,2}))?$"));
    // The bare digits are tried first because "2026123114" also has ten characters and would
    // otherwise be read as "yyyy-MM-dd" and fail.
    if (const QRegularExpressionMatch m = digits.match(t); m.hasMatch()) {
        const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
        const QString hourText = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        if (hourText.isEmpty())
            return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
        const int hour = hourText.toInt();
        // An hour in a box that keeps none makes the text invalid instead of being dropped;
        // "2026123124" fails as well, since hours end at 23.
        if (!m_withHour || !day.isValid() || hour > 23)
            return {};
        return QDateTime(day, QTime(hour, 0));
    }
    // The length check turns away a day typed only in part. "2026-02-30" passes it but gives an
    // invalid date, and so an invalid result.
    if (t.size() == 10)
        return QDateTime(QDate::fromString(t, DayFormat), QTime(0, 0));
    if (m_withHour && t.size() == 13)
        return QDateTime::fromString(t, HourFormat);
    return {};
}

// The editing flag is ignored: the text is the same with and without the focus.
QString DbDateEdit::fieldText(bool) const
{
    const db::Field *f = field();
    if (!f)
        return {};
    const QDateTime at = db::Field::parseDateTime(link()->value());
    if (!at.date().isValid())
        return {};
    return m_withHour ? at.toString(HourFormat) : at.date().toString(DayFormat);
}

bool DbDateEdit::parseText(const QString &text, QVariant *out) const
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    // False for a half-typed date keeps the base class from writing it at each keystroke; when the
    // focus leaves, the base class writes the raw text instead.
    const QDateTime at = readText(t);
    *out = at;
    return at.isValid();
}

QDate DbDateEdit::date() const
{
    return readText(text()).date();
}

void DbDateEdit::setDate(const QDate &d)
{
    // The hour the box held stays with the new day.
    const QTime hour = m_withHour && readText(text()).isValid() ? readText(text()).time() : QTime(0, 0);
    // With "2026-12-31 14" in the box, picking the 30th gives "2026-12-30 14".
    const QDateTime at(d, hour);
    if (field()) {
        link()->write(d.isValid() ? QVariant(at) : QVariant());
        reload();
    } else {
        setText(d.isValid() ? at.toString(m_withHour ? HourFormat : DayFormat) : QString());
    }
}

void DbDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier) {
        showCalendar();
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar ch = t.at(0);
        // isDigit also accepts the digits of other scripts, so the range check limits typing to
        // 0-9. Pasted text does not pass here and is judged by parseText.
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != u'-' && !(m_withHour && ch == u' '))
            return;
    }
    DbEditBase::keyPressEvent(e);
}

void DbDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled() || (field() && !link()->canModify()))
        return;
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto *cal = new QCalendarWidget(popup);
    cal->setGridVisible(true);
    if (date().isValid())
        cal->setSelectedDate(date());
    auto *lay = new QVBoxLayout(popup);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(cal);
    connect(cal, &QCalendarWidget::activated, this, [this, popup](const QDate &d) {
        popup->close();
        setDate(d);
    });
    // A single click picks the day at once, while Enter on the keyboard arrives through activated
    // above.
    connect(cal, &QCalendarWidget::clicked, this, [this, popup](const QDate &d) {
        popup->close();
        setDate(d);
    });
    // The position is worked out from the popup's size, so the size has to be settled first.
    popup->adjustSize();
    popup->move(dropDownPosition(QRect(mapToGlobal(QPoint(0, 0)), size()), popup->size()));
    popup->show();
    cal->setFocus();
}

} // namespace widgets
