#pragma once
#include "platform/widgets/DbEdit.h"

namespace widgets {

// A data-aware number edit: only digits, one decimal point and a leading minus can be typed (a
// full-width "。" becomes "."); out of focus it shows the display format.
class DbNumberEdit : public DbEditBase
{
    Q_OBJECT
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
public:
    explicit DbNumberEdit(QWidget *parent = nullptr);

    // "0.00"-style; empty: the field's display format.
    void setDisplayFormat(const QString &f);
    QString displayFormat() const { return m_format; }
    // The value typed or shown; 0 when empty.
    double value() const;
    bool isNull() const;
    // Sets the value (into the field when bound).
    void setValue(double v);
    void clearValue();

protected:
    QString fieldText(bool editing) const override;
    bool parseText(const QString &text, QVariant *out) const override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString m_format;
};

} // namespace widgets
