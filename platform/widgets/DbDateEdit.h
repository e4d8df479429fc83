#pragma once
#include "platform/widgets/DbEdit.h"
#include <QDate>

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

protected:
    QString fieldText(bool editing) const override;
    bool parseText(const QString &text, QVariant *out) const override;
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace widgets
