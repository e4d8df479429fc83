#include "platform/widgets/DbComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace widgets {

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    connect(&m_link, &FieldLink::changed, this, &DbComboBox::reload);
    connect(this, &QComboBox::activated, this, &DbComboBox::onActivated);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DbComboBox::onTextEdited);
    updateColor();
}

void DbComboBox::setColor(const QColor &c)
{
    m_color = c;
    updateColor();
}

void DbComboBox::updateColor()
{
    applyEditColor(this, m_color, isEnabled());
    if (lineEdit())
        applyEditColor(lineEdit(), m_color, isEnabled() && !lineEdit()->isReadOnly());
}

void DbComboBox::changeEvent(QEvent *e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        updateColor();
}

void DbComboBox::setItems(const QStringList &items)
{
    {
        QScopedValueRollback guard(m_loading, true);
        clear();
        addItems(items);
    }
    reload();
}

QStringList DbComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void DbComboBox::setKeyItems(const QStringList &keys)
{
    m_keys = keys;
    reload();
}

QVariant DbComboBox::value() const
{
    if (m_keys.isEmpty())
        return currentText();
    const int i = findText(currentText());
    return i >= 0 && i < m_keys.size() ? QVariant(m_keys.at(i)) : QVariant();
}

void DbComboBox::reload()
{
    if (!m_link.dataSet())
        return;
    QScopedValueRollback guard(m_loading, true);
    const QVariant v = m_link.value();
    const QString s = v.isValid() && !v.isNull() ? v.toString() : QString();
    int index = -1;
    if (!m_keys.isEmpty()) {
        index = int(m_keys.indexOf(s));
        if (index >= count())
            index = -1;
    } else {
        index = findText(s);
    }
    setCurrentIndex(index);
    const QString shown = index >= 0 ? itemText(index) : (m_keys.isEmpty() ? s : QString());
    if (currentText() != shown)
        setEditText(shown);
}

void DbComboBox::onActivated(int index)
{
    if (m_loading || !m_link.field())
        return;
    const QVariant v = !m_keys.isEmpty() ? (index < m_keys.size() ? QVariant(m_keys.at(index)) : QVariant())
                                         : QVariant(itemText(index));
    if (!m_link.write(v))
        reload();
}

void DbComboBox::onTextEdited(const QString &text)
{
    if (m_loading || !m_link.field())
        return;
    QVariant v = text;
    if (!m_keys.isEmpty()) {
        const int i = findText(text);
        if (i < 0 || i >= m_keys.size())
            return; // a key is written only for a whole item
        v = m_keys.at(i);
    }
    if (!m_link.write(v))
        reload();
}

void DbComboBox::showPopup()
{
    int w = width();
    if (m_dropWidth > 0) {
        w = std::max(w, m_dropWidth);
    } else if (m_dropWidth < 0) {
        const QFontMetrics fm(view()->font());
        for (int i = 0; i < count(); ++i)
            w = std::max(w, fm.horizontalAdvance(itemText(i)) + 24);
    }
    view()->setMinimumWidth(w);
    QComboBox::showPopup();
}

bool DbComboBox::eventFilter(QObject *o, QEvent *e)
{
    if (o == lineEdit() && e->type() == QEvent::KeyPress && !m_canInput) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const int k = ke->key();
        const bool opens = (k == Qt::Key_Down && ke->modifiers() == Qt::AltModifier) || k == Qt::Key_F4;
        if (opens) {
            showPopup();
            return true;
        }
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && k != Qt::Key_Return && k != Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(o, e);
}

void DbComboBox::keyPressEvent(QKeyEvent *e)
{
    if (!m_canInput) {
        const int k = e->key();
        const bool opens = (k == Qt::Key_Down && e->modifiers() == Qt::AltModifier) || k == Qt::Key_F4;
        if (!opens && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape) {
            e->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(e);
}

} // namespace widgets
