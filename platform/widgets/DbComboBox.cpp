/*
 * Ties an editable combo box to a data set field and replaces the standard popup when a select
 * option asks for it. Values come in through reload, which finds the item for the field's value,
 * and go out through onActivated for a chosen item and onTextEdited for typed text. showPopup
 * picks the drop-down by the option's type; the text list and the query grid each have an open
 * method and an accept method, and the accept method writes the choice and then emits closeUp. The
 * items and m_keys run in parallel, so a position in one is the position in the other.
 */
#include "platform/widgets/DbComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/UiErrors.h"
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace widgets {

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    // The line edit exists only once the box is editable, so this comes before the filter and the
    // connection that use it.
    setEditable(true);
    // Enter would otherwise add the typed text as a new item, one without a key in m_keys.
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
        // While m_loading is set, onActivated and onTextEdited return early, so refilling the list
        // writes nothing to the field.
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

// An integer text option answers with the position in its own lines, not in the box's items, so a
// leading empty item does not shift it. With keys, a text that is no item, or an item past the
// last key, gives an invalid value.
QVariant DbComboBox::value() const
{
    if (m_option.isInteger && m_option.effectiveType() == WexType::ytText)
        return PositionOfText(m_option.sqlytText, currentText());
    if (m_keys.isEmpty())
        return currentText();
    const int i = findText(currentText());
    return i >= 0 && i < m_keys.size() ? QVariant(m_keys.at(i)) : QVariant();
}

void DbComboBox::setValue(const QVariant &v)
{
    QVariant stored = v;
    if (m_option.isInteger && m_option.effectiveType() == WexType::ytText)
        stored = PositionOfText(m_option.sqlytText, v.toString());
    // With a field the value goes through the data set, and the reload shows what the field then
    // holds, also after a refused write.
    if (m_link.field()) {
        m_link.write(stored);
        reload();
        return;
    }
    // The lookup without a field goes by key when there are keys: with keys "-1", "0", "1" the
    // value "1" selects item 2. An unknown value leaves its text in a box without keys and a blank
    // in a box with them.
    const int i = m_keys.isEmpty() ? findText(stored.toString()) : int(m_keys.indexOf(stored.toString()));
    setCurrentIndex(i);
    if (i < 0)
        setEditText(m_keys.isEmpty() ? stored.toString() : QString());
}

void DbComboBox::setSelectOption(const WexSelectOption &option)
{
    m_option = option;
    // The other option types bring no lines, so the items and keys already set stay as they are.
    if (option.effectiveType() != WexType::ytText) {
        reload();
        return;
    }
    QStringList items;
    QStringList keys;
    // Lines A and B with isFistEmpty give the items "", A, B and the keys "-1", "0", "1"; without
    // it the keys are "0", "1".
    if (option.isFistEmpty) {
        items << QString();
        keys << QStringLiteral("-1");
    }
    items << option.sqlytText;
    for (int i = 0; i < option.sqlytText.size(); ++i)
        keys << QString::number(i);
    // The keys are replaced before setItems, because setItems ends in reload, which already looks
    // the field's value up in them.
    m_keys = option.isInteger ? keys : QStringList();
    setItems(items);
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
        // There may be more keys than items; a key without an item counts as not found.
        if (index >= count())
            index = -1;
    } else {
        index = findText(s);
    }
    setCurrentIndex(index);
    // A value outside the list is shown as it is when texts are stored. With keys the box goes
    // blank, since a bare key would look like an item's text.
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
        // Typing "Red" letter by letter leaves the field's old key in place at "R" and "Re",
        // unless those are items too, and writes the key at "Red".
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
    switch (m_option.effectiveType()) {
    case WexType::ytPop:
        emit buttonClicked();
        return;
    case WexType::ytSql:
        openQueryDropDown();
        return;
    case WexType::ytText:
        openTextDropDown();
        return;
    default:
        break;
    }
    view()->setMinimumWidth(popupWidth());
    QComboBox::showPopup();
    // A text that is none of the lines highlights the first one.
    if (currentIndex() < 0 && count() > 0)
        view()->setCurrentIndex(model()->index(0, modelColumn()));
}

DropDownGrid *DbComboBox::queryDropDown() const
{
    return m_dropGrid.data();
}

DropDownList *DbComboBox::textDropDown() const
{
    return m_textList.data();
}

// A box 120 wide opens at 200 for a drop width of 200 and at 120 for 0. For -1, with a longest
// text of 150, it opens at 174.
int DbComboBox::popupWidth() const
{
    int w = width();
    if (m_dropWidth > 0) {
        w = std::max(w, m_dropWidth);
    } else if (m_dropWidth < 0) {
        const QFontMetrics fm(view()->font());
        for (int i = 0; i < count(); ++i)
            w = std::max(w, fm.horizontalAdvance(itemText(i)) + 24);
    }
    return w;
}

void DbComboBox::openTextDropDown()
{
    if (m_textList && m_textList->isVisible())
        return;
    emit dropDown();
    if (!m_textList) {
        m_textList = new DropDownList(this);
        m_textList->setObjectName(QStringLiteral("wexTextList"));
        connect(m_textList, &DropDownList::accepted, this, [this](int index, const QString &) { acceptTextDropDown(index); });
        // Sized with its grip, the list opens at that size from now on.
        connect(m_textList, &DropDownList::resized, this, [this](int rows, int w) {
            setDropDownRows(rows);
            m_dropWidth = w;
        });
        // Closed without a choice (Escape, a click outside): told once the close is over, as a
        // choice is told after it is written.
        connect(m_textList, &DropDownList::closed, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // acceptTextDropDown sets m_textChosen and sends its own closeUp, so this
                    // queued call stays silent after a choice and only clears the flag.
                    if (!m_textChosen)
                        emit closeUp(false);
                    m_textChosen = false;
                },
                Qt::QueuedConnection);
        });
    }
    m_textChosen = false;
    m_textList->setItems(items(), currentText());
    // The list is refilled at each opening, so items changed since the last one show up. The
    // option's width acts as another lower limit beside popupWidth.
    m_textList->popup(QRect(mapToGlobal(QPoint(0, 0)), size()), std::max(popupWidth(), m_option.width), maxVisibleItems());
}

// Puts the list's choice into the box and the field, then reports through closeUp. Nothing changes
// when the edit is read-only, when the field cannot be modified, or when a data set is given but
// the field is not found.
void DbComboBox::acceptTextDropDown(int index)
{
    m_textChosen = true;
    lineEdit()->setFocus();
    bool written = false;
    if (index >= 0 && index < count() && !lineEdit()->isReadOnly()) {
        if (m_link.field()) {
            if (m_link.canModify()) {
                setCurrentIndex(index);
                // Selecting an item from code does not emit activated, so the write is called here
                // directly.
                onActivated(index);
                written = true;
            }
        } else if (!m_link.dataSet()) {
            setCurrentIndex(index);
            written = true;
        }
    }
    lineEdit()->selectAll();
    emit closeUp(written);
}

void DbComboBox::openQueryDropDown()
{
    if (m_dropGrid && m_dropGrid->isVisible())
        return;
    emit dropDown();
    // The grid outlives its rows, so it lets go of the old data set before that is deleted.
    if (m_dropGrid)
        m_dropGrid->grid()->setDataSet(nullptr);
    // The QPointer turns null with the delete, so when the new query fails acceptQueryDropDown
    // finds no rows and returns.
    delete m_optionRows;
    db::DataSet *rows = nullptr;
    db::DataSet *ds = m_link.dataSet();
    if (!guarded([&] { rows = OpenOptionQuery(m_option, ds ? ds->connection() : nullptr, true, GridStyle::shared().newRecordKey, this); })
        || !rows)
        return; // no connection anywhere: nothing opens
    m_optionRows = rows;
    if (!m_dropGrid) {
        m_dropGrid = new DropDownGrid(this);
        m_dropGrid->setObjectName(QStringLiteral("wexListGrd"));
        connect(m_dropGrid, &DropDownGrid::accepted, this, [this](int) { acceptQueryDropDown(); });
        connect(m_dropGrid, &DropDownGrid::closed, this, [this] { emit closeUp(false); });
    }
    int w = width();
    if (m_dropWidth > 0)
        w = std::max(w, m_dropWidth);
    w = std::max(w, m_option.width);
    m_dropGrid->setSelectColor(m_option.selectColor);
    m_dropGrid->setDataSet(rows, m_option.visCount, w);
    // The grid opens on the row whose first column holds the shown text.
    if (rows->fieldCount() > 0)
        rows->locate(rows->field(0)->name(), currentText());
    m_dropGrid->popupFitted(QRect(mapToGlobal(QPoint(0, 0)), size()), w, maxVisibleItems());
}

void DbComboBox::acceptQueryDropDown()
{
    db::DataSet *rows = m_optionRows;
    lineEdit()->setFocus();
    if (!rows)
        return;
    const int r = rows->currentRow();
    const QString newKey = GridStyle::shared().newRecordKey;
    bool written = false;
    // The new-record row and a blank row are not choices: picking one leaves the field alone and
    // sends closeUp(false).
    if (r >= 0 && rows->fieldCount() > 0 && !IsNewRecordMarker(rows->valueAt(r, 0), newKey) && !IsBlankOptionRow(*rows, r)
        && !lineEdit()->isReadOnly()) {
        db::DataSet *ds = m_link.dataSet();
        if (ds && m_link.field()) {
            if (m_link.canModify()) {
                guarded([&] {
                    // The row's columns can be written only while the data set is editing; if
                    // edit() fails, written stays false.
                    if (!ds->isEditing() && !ds->edit())
                        return;
                    written = WriteOptionRow(m_option, *rows, r, *ds, m_link.field(), newKey);
                });
                // The field may hold a new value or still the old one, so the box is read from it
                // either way.
                reload();
            }
        } else if (!ds) {
            setEditText(rows->valueAt(r, 0).toString());
            written = true;
        }
    }
    lineEdit()->selectAll();
    emit closeUp(written);
}

bool DbComboBox::eventFilter(QObject *o, QEvent *e)
{
    // With typing off, the edit's key presses stop here, except those that open the drop-down or
    // move on. Other events, such as the mouse's, pass through.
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

// Applies the same rule to keys that reach the box itself, where Up and Down would otherwise step
// through the items. Alt+Down and F4 go on to QComboBox, which calls showPopup for them.
void DbComboBox::keyPressEvent(QKeyEvent *e)
{
    if (!m_canInput) {
        const int k = e->key();
        const bool opens = (k == Qt::Key_Down && e->modifiers() == Qt::AltModifier) || k == Qt::Key_F4;
        // Moving on (Tab, Enter) and help (F1) still reach the window.
        if (!opens && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && k != Qt::Key_Return
            && k != Qt::Key_Enter && k != Qt::Key_F1) {
            // Accepting the event keeps a swallowed key from travelling on to the parent widget.
            e->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(e);
}

} // namespace widgets
