#pragma once
#include "platform/widgets/DbEdit.h"
#include <QDate>
#include <QDateTime>

namespace widgets {

// A data-aware date edit: the date is written "YYYY-MM-DD"; an empty text is no date (null).
// A button opens a calendar.
class DbDateEdit : public DbEditBase
{
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);

    QDate date() const; // invalid when empty or not a date
    bool isNull() const { return !date().isValid(); }
    // Sets the date (into the field when bound); an invalid date empties it.
    void setDate(const QDate &d);
    void showCalendar();
    // A date with its hour ("yyyy-MM-dd HH"): typed with the hour or without it (hour 0); the
    // calendar changes the day and keeps the hour.
    void setWithHour(bool on);
    bool withHour() const { return m_withHour; }

protected:
    QString fieldText(bool editing) const override;
    bool parseText(const QString &text, QVariant *out) const override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The date and time the text reads as; invalid when it is not one.
    QDateTime readText(const QString &text) const;
    bool m_withHour = false;
};

} // namespace widgets
