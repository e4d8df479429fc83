#include "platform/widgets/DbEdit.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/PickOnlyBox.h"
#include "platform/widgets/FigureBox.h"
#include "platform/data/Decimal.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QAction>
#include <QKeyEvent>
#include <algorithm>

namespace widgets {

DbEditBase::DbEditBase(QWidget *parent) : QLineEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DbEditBase::onLinkChanged);
    connect(this, &QLineEdit::textEdited, this, &DbEditBase::onTextEdited);
    updateColor();
}

void DbEditBase::setDataSet(db::DataSet *ds)
{
    m_link.setDataSet(ds);
}

void DbEditBase::setDataField(const QString &name)
{
    m_link.setFieldName(name);
}

void DbEditBase::setColor(const QColor &c)
{
    m_color = c;
    updateColor();
}

void DbEditBase::updateColor()
{
    applyEditColor(this, m_color, isEnabled() && !isReadOnly());
}

void DbEditBase::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange)
        updateColor();
}

int DbEditBase::addEditButton(const EditButton &button)
{
    m_buttons.append(button);
    const int index = int(m_buttons.size()) - 1;
    if (button.visible) {
        QAction *a = addAction(editButtonIcon(button), QLineEdit::TrailingPosition);
        a->setToolTip(button.hint);
        connect(a, &QAction::triggered, this, [this, index] { emit editButtonClicked(index); });
    }
    return index;
}

QString DbEditBase::fieldText(bool editing) const
{
    const db::Field *f = field();
    const QVariant v = m_link.value();
    if (!f || !v.isValid() || v.isNull())
        return {};
    return editing ? f->asString() : f->displayText();
}

bool DbEditBase::parseText(const QString &text, QVariant *out) const
{
    const db::Field *f = field();
    const QString t = text.trimmed();
    if (f && f->isNumeric()) {
        if (t.isEmpty()) {
            *out = QVariant();
            return true;
        }
        double d = 0;
        if (!db::ReadNumber(t, &d))
            return false;
        *out = d;
        return true;
    }
    if (f && f->isDate()) {
        if (t.isEmpty()) {
            *out = QVariant();
            return true;
        }
        // The whole day, written out or as its eight digits; a part typed so far is not a day.
        const QDateTime dt = db::Field::parseDateTime(t);
        *out = dt;
        return (t.size() >= 10 || t.size() == 8) && dt.isValid();
    }
    *out = text;
    return true;
}

void DbEditBase::reload()
{
    m_typed = false;
    const QString t = fieldText(hasFocus());
    if (text() != t)
        setText(t);
}

void DbEditBase::onLinkChanged()
{
    // What the user is typing on this row stays; another row, a post or a cancel shows the field.
    const db::DataSet *ds = dataSet();
    if (m_typed && hasFocus() && ds && ds->isEditing() && ds->currentRow() == m_typedRow)
        return;
    if (!field() && dataField().isEmpty() && !dataSet())
        return; // unbound: a plain edit keeps its text
    reload();
}

void DbEditBase::onTextEdited(const QString &text)
{
    if (!dataSet() || dataField().isEmpty())
        return;
    if (!m_link.canModify()) {
        reload();
        return;
    }
    QVariant v;
    if (!parseText(text, &v))
        return;
    m_typed = true;
    m_typedRow = dataSet()->currentRow();
    if (!m_link.write(v))
        reload();
    else
        m_typedRow = dataSet()->currentRow();
}

void DbEditBase::keyPressEvent(QKeyEvent *e)
{
    const QKeySequence pressed(e->keyCombination());
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (!m_buttons[i].shortcut.isEmpty() && m_buttons[i].shortcut.matches(pressed) == QKeySequence::ExactMatch) {
            emit editButtonClicked(i);
            return;
        }
    }
    if (const int opened = keyOpenedButton(m_buttons, e->keyCombination()); opened >= 0) {
        emit editButtonClicked(opened);
        return;
    }
    if (!m_canInput) {
        const int k = e->key();
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && k != Qt::Key_Return && k != Qt::Key_Enter) {
            e->accept();
            // A box that shows the bill as it stands (an audited one) is read-only and keeps quiet.
            if (!isReadOnly()) {
                const bool list = std::any_of(m_buttons.begin(), m_buttons.end(), [](const EditButton &b) {
                    return b.visible && b.style == EditButtonStyle::DropDown;
                });
                sayPickOnlyBox(this, e, list ? PickOnlyWay::List : PickOnlyWay::Picker);
            }
            return;
        }
    }
    // A box over a figure takes no letter: the clerk is told which box takes only figures.
    if (const db::Field *f = field(); f && f->isNumeric() && !isReadOnly() && refuseNoFigureKey(this, e)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DbEditBase::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (field() && !m_typed) {
        const QString t = fieldText(true);
        if (text() != t)
            setText(t);
    }
}

void DbEditBase::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // A refusal's message box takes the focus while this edit's own write still runs: that write
    // tells the refusal, and the focus leaving writes nothing more.
    if (m_typed && field() && !m_link.isWriting()) {
        QVariant v;
        // The final text goes to the field even when it does not read: the field reports it.
        m_link.write(parseText(text(), &v) ? v : QVariant(text()));
    }
    if (field())
        reload();
}

} // namespace widgets
