/*
 * Keeps a tick and a data set field in step: the link's changed signal runs reload, which turns
 * the value into a tick, and a user's click runs onClicked, which turns the tick into a value and
 * writes it.
 */
#include "platform/widgets/DbCheckBox.h"
#include "platform/data/Field.h"

namespace widgets {

DbCheckBox::DbCheckBox(QWidget *parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    connect(&m_link, &FieldLink::changed, this, &DbCheckBox::reload);
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::onClicked);
}

void DbCheckBox::setValues(const QVariant &checked, const QVariant &unchecked)
{
    m_checkedValue = checked;
    m_uncheckedValue = unchecked;
    reload();
}

void DbCheckBox::reload()
{
    const db::Field *f = m_link.field();
    if (!f) {
        // Without a data set the box is a plain one and keeps its tick.
        if (m_link.dataSet())
            setChecked(false);
        return;
    }
    const QVariant v = m_link.value();
    bool on;
    if (m_checkedValue.isValid())
        on = v.isValid() && !v.isNull() && v.toString() == m_checkedValue.toString();
    else
        on = f->asBoolean() && v.isValid() && !v.isNull();
    setChecked(on);
}

void DbCheckBox::onClicked(bool checked)
{
    if (!m_link.field())
        return;
    const QVariant v = checked ? (m_checkedValue.isValid() ? m_checkedValue : QVariant(true))
                               : (m_uncheckedValue.isValid() ? m_uncheckedValue : QVariant(false));
    // The click has already flipped the box, so a refused write reads the field again to put the
    // tick back.
    if (!m_link.write(v))
        reload();
}

} // namespace widgets
