#include "platform/widgets/DbMemo.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QScopedValueRollback>

namespace widgets {

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab moves on to the next field as in every other box: a tab character in a memo is
    // nothing a clerk means to type and nothing a print shows.
    setTabChangesFocus(true);
    connect(&m_link, &FieldLink::changed, this, &DbMemo::reload);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
    updateColor();
}

void DbMemo::setColor(const QColor &c)
{
    m_color = c;
    updateColor();
}

void DbMemo::updateColor()
{
    applyEditColor(this, m_color, isEnabled() && !isReadOnly());
}

void DbMemo::changeEvent(QEvent *e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange)
        updateColor();
}

void DbMemo::reload()
{
    if (!m_link.dataSet())
        return;
    const QVariant v = m_link.value();
    const QString t = v.isValid() && !v.isNull() ? v.toString() : QString();
    if (toPlainText() == t)
        return;
    QScopedValueRollback guard(m_loading, true);
    setPlainText(t);
}

void DbMemo::onTextChanged()
{
    if (m_loading || !m_link.field())
        return;
    if (!m_link.write(toPlainText()))
        reload();
}

} // namespace widgets
