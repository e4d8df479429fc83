#include "platform/widgets/DbDateEdit.h"
#include "platform/data/Field.h"
#include "platform/widgets/DropDowns.h"
#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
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

QString DbDateEdit::fieldText(bool) const
{
    const db::Field *f = field();
    if (!f)
        return {};
    const QDate d = db::Field::parseDateTime(link()->value()).date();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool DbDateEdit::parseText(const QString &text, QVariant *out) const
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    *out = QDateTime(d, QTime(0, 0));
    return t.size() == 10 && d.isValid();
}

QDate DbDateEdit::date() const
{
    return QDate::fromString(text().trimmed(), QStringLiteral("yyyy-MM-dd"));
}

void DbDateEdit::setDate(const QDate &d)
{
    const QString t = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (field()) {
        link()->write(d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant());
        reload();
    } else {
        setText(t);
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
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != u'-')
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
    connect(cal, &QCalendarWidget::clicked, this, [this, popup](const QDate &d) {
        popup->close();
        setDate(d);
    });
    popup->adjustSize();
    popup->move(dropDownPosition(QRect(mapToGlobal(QPoint(0, 0)), size()), popup->size()));
    popup->show();
    cal->setFocus();
}

} // namespace widgets
