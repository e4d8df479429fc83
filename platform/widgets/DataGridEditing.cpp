// Keys, the in-place editor, edit buttons and drop-downs of DataGrid.
#include "platform/data/DataSet.h"
#include "platform/data/Decimal.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridEditors.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/SelectOption.h"
#include "platform/widgets/UiErrors.h"
#include <QItemSelectionModel>
#include <algorithm>
#include <QKeyEvent>
#include <QScrollBar>

namespace widgets {

namespace {
bool truthy(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    double d = 0;
    if (db::ReadNumber(v.toString(), &d))
        return d != 0.0;
    return v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

// ---------------------------------------------------------------- editor

bool DataGrid::isEditorOpen() const
{
    return m_editor != nullptr;
}

QLineEdit *DataGrid::editor() const
{
    return m_editor.data();
}

QString DataGrid::editorText() const
{
    return m_editor ? m_editor->text() : QString();
}

void DataGrid::setEditorText(const QString &text)
{
    if (!m_editor)
        return;
    m_editor->setText(text);
    m_editor->setCursorPosition(int(text.size()));
}

void DataGrid::openEditor()
{
    syncIfPending();
    const QModelIndex cur = m_selection->currentIndex();
    if (cur.isValid())
        viewFor(cur.column())->openEditorAt(cur);
}

void DataGrid::closeEditor()
{
    for (GridView *v : {m_view, m_frozenView}) {
        v->commitOpenEditor();
        v->closeOpenEditor();
    }
}

void DataGrid::editorCreated(QLineEdit *editor, int row, int column)
{
    m_editor = editor;
    m_editorRow = row;
    m_editorColumn = column;
    m_editorOriginal = m_model->editText(row, column);
    m_editorLine.clear();
    m_editorTyped = false;
    if (GridColumn *c = this->column(column); c && !c->canInput())
        editor->setContextMenuPolicy(Qt::NoContextMenu);
}

void DataGrid::editorTextEdited(const QString &text)
{
    auto *e = qobject_cast<GridCellEditor *>(m_editor.data());
    if (!e)
        return;
    db::DataSet *ds = dataSet();
    const int row = m_editorRow, col = m_editorColumn;
    // The first keystroke puts the row into edit state; a refusal undoes the typing.
    if (!ds || ((!ds->isEditing() || ds->currentRow() != row) && !m_model->beginEdit(row))) {
        e->setText(m_editorOriginal);
        e->typed = false;
        return;
    }
    // The line as it stood before the first key typed here: Escape puts it back so.
    if (!e->typed) {
        m_editorLine.clear();
        for (int i = 0; i < ds->fieldCount(); ++i)
            m_editorLine.append(ds->valueAt(row, i));
    }
    e->typed = true;
    m_editorTyped = true;
    if (m_model->writeCell(row, col, text, true)) {
        e->written = text;
        e->hasWritten = true;
    }
    emit editTextChanged(col, text);
}

bool DataGrid::revertEditor()
{
    auto *e = qobject_cast<GridCellEditor *>(m_editor.data());
    if (!e || !e->typed)
        return false;
    e->setText(m_editorOriginal);
    e->selectAll();
    e->typed = false;
    e->hasWritten = false;
    m_model->writeCell(m_editorRow, m_editorColumn, m_editorOriginal, false);
    // The figures the window worked out from the typing go back with the cell, so the line
    // stands as it stood (a price taken back with its amount and tax, not beside them).
    db::DataSet *ds = dataSet();
    if (ds && ds->isEditing() && ds->currentRow() == m_editorRow && m_editorLine.size() == ds->fieldCount()) {
        // A field's own change rules may work another out again from the rest half put back: a
        // second pass sets what they moved.
        guarded([&] {
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < ds->fieldCount(); ++i) {
                    db::Field *f = ds->field(i);
                    if (f->kind() == db::Field::Kind::Data && !f->readOnly() && f->value() != m_editorLine.at(i))
                        f->setValue(m_editorLine.at(i));
                }
        });
    }
    emit linePutBack(m_editorRow);
    return true;
}

// ---------------------------------------------------------------- keys

namespace {
// Tab, Shift+Tab, Enter and Escape move to another cell or leave the editor.
bool isCellMoveKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
           || key == Qt::Key_Escape;
}
} // namespace

// Tells the clerk how a cell that takes only a pick is filled, once while he stays in it (the
// grid forgets the cell when another one becomes current).
void DataGrid::sayPickOnly(int col)
{
    const GridColumn *c = column(col);
    const QPoint cell(col, currentRow());
    if (!c || m_pickOnlySaid == cell)
        return;
    m_pickOnlySaid = cell;
    const QList<EditButton> buttons = c->editButtons();
    const bool button = std::any_of(buttons.begin(), buttons.end(), [](const EditButton &b) { return b.visible; });
    const QString title = c->lowerTitle().trimmed().isEmpty() ? c->fieldName() : c->lowerTitle().trimmed();
    notify(this, button ? QStringLiteral("“%1”只能选择，不能直接输入：请按F2或点击格中的按钮选择").arg(title)
                        : QStringLiteral("“%1”只能选择，不能直接输入：请按Alt+↓从列表中选择").arg(title));
}

namespace {
QString columnTitle(const GridColumn *c)
{
    return c->lowerTitle().trimmed().isEmpty() ? c->fieldName() : c->lowerTitle().trimmed();
}

// Whether any shown column of the grid takes typing as it stands (a grid of lines, not a
// register): a column set read-only, a field the program fills and a cell a window closes by the
// line take none.
bool takesTyping(const DataGrid *grid)
{
    for (int k = 0; k < grid->columnCount(); ++k) {
        const GridColumn *c = grid->column(k);
        if (c->isVisible() && c->kind() == ColumnKind::Data && grid->model()->isCellEditable(k))
            return true;
    }
    return false;
}

// A figure the program works out itself: a calculated field, or an amount shown read-only.
bool computedColumn(const DataGrid *grid, int col)
{
    const GridColumn *c = grid->column(col);
    const db::Field *f = grid->model()->fieldOf(col);
    if (!c || !f)
        return false;
    if (f->kind() == db::Field::Kind::Calculated)
        return true;
    const FormatMarker m = c->formatMarker();
    return f->isNumeric() && (m == FormatMarker::Money || m == FormatMarker::MoneyWithCurrency);
}
} // namespace

// Tells the clerk, once while he stays in it, that a read-only cell of a grid he types into
// takes no typing, and where the line's pick is made when a cell beside it has the picker (a
// code filled by the pick on its name): a code typed there and silently lost reads as taken.
void DataGrid::sayReadOnly(int col)
{
    const QPoint cell(col, currentRow());
    if (m_pickOnlySaid == cell)
        return;
    m_pickOnlySaid = cell;
    const GridColumn *picker = nullptr;
    // The cell's own picker, else one right beside it: a picker further off fills other things.
    for (int d = 0; !picker && d <= 2; ++d) {
        for (const int k : {col + d, col - d}) {
            const GridColumn *c = k >= 0 && k < columnCount() ? column(k) : nullptr;
            if (!c || picker || !c->isVisible() || c->kind() != ColumnKind::Data)
                continue;
            const QList<EditButton> buttons = c->editButtons();
            if (std::any_of(buttons.begin(), buttons.end(),
                            [](const EditButton &b) { return b.visible && b.style != EditButtonStyle::DropDown; }))
                picker = c;
        }
    }
    const GridColumn *own = column(col);
    const QString title = columnTitle(own);
    notify(this, picker == own          ? QStringLiteral("“%1”只能选择，不能直接输入：请按F2或点击格中的按钮选择").arg(title)
                 : computedColumn(this, col) ? QStringLiteral("“%1”由系统计算得出，不能直接输入").arg(title)
                 : picker != nullptr    ? QStringLiteral("“%1”不能直接输入：请在“%2”中按F2或点击格中的按钮选择").arg(title, columnTitle(picker))
                                        : QStringLiteral("“%1”不能直接输入").arg(title));
}

bool DataGrid::handleKey(QKeyEvent *e, bool inEditor)
{
    const bool shown = isVisible();
    emit keyPressed(e);
    // A key its window took to close the grid (a drop-down list taking its row with Return, or
    // closing with Escape) goes no further: left to the window, Return would move the focus on
    // from the edit the list gave it back to.
    if (shown && !isVisible())
        return true;
    const int col = currentColumn();
    GridColumn *c = column(col);
    const int key = e->key();
    // A character typed into a cell that takes only a pick (a code chosen in its picker, a unit
    // from its list) is dropped, and the clerk is told once how the cell is filled: a code typed
    // and silently lost reads as taken.
    const Qt::KeyboardModifiers held = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool printable = held == Qt::NoModifier && !e->text().isEmpty() && e->text().at(0).isPrint();
    const bool pickOnly = c && !c->canInput() && !m_readOnly && printable && m_model->isCellEditable(col);
    // A character typed into a cell that takes no typing, of a grid that takes it in other cells,
    // however the cell came to take none: its column set read-only, its field filled by the
    // program, the window closing it for the line, an editor opened only for its button. Space
    // ticks a row where the grid ticks rows.
    const bool readOnlyTyped = c && !c->checkBoxes() && !m_readOnly && printable && !m_model->isCellEditable(col)
                               && !(key == Qt::Key_Space && m_multiSelect) && dataSet() && dataSet()->isActive()
                               && !dataSet()->isReadOnly() && takesTyping(this);
    // Moving between cells and leaving the editor are the grid's own keys: a window's filter
    // judges what is typed into a cell (digits only, say) and never holds the clerk in it.
    if (!isCellMoveKey(key)) {
        // A window's filter that answers the key by pressing the cell's button (its picker opens
        // on the typed character) has told the clerk enough.
        // A filter that drops a character typed into a cell that takes none (letters kept out of
        // a figure the line works out) leaves the telling to the grid.
        const int pressed = m_buttonPresses;
        if ((m_baseKeyFilter && m_baseKeyFilter(col, e)) || (m_keyFilter && m_keyFilter(col, e))) {
            if (pickOnly && m_buttonPresses == pressed)
                sayPickOnly(col);
            else if (readOnlyTyped && m_buttonPresses == pressed)
                sayReadOnly(col);
            else if (printable && m_buttonPresses == pressed && !e->text().at(0).isDigit() && c && !c->checkBoxes()
                     && m_model->isCellEditable(col) && m_model->fieldOf(col) && m_model->fieldOf(col)->isNumeric())
                notify(this, QStringLiteral("“%1”只能输入数字").arg(columnTitle(c))); // said, not silently lost
            return true;
        }
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (c) {
        const QKeySequence pressed(e->keyCombination());
        const QList<EditButton> buttons = c->editButtons();
        for (int i = 0; i < buttons.size(); ++i) {
            if (!buttons[i].shortcut.isEmpty() && buttons[i].shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                clickEditButton(col, i);
                return true;
            }
        }
        // Alt+Down and F2 open what a click on the cell's button opens (the grid's own list for
        // its drop-down button, the window's list or picker for another); a cell without a
        // shown button opens its own list by Alt+Down.
        if (const int opened = keyOpenedButton(buttons, e->keyCombination()); opened >= 0) {
            clickEditButton(col, opened);
            return true;
        }
        if (key == Qt::Key_Down && mods == Qt::AltModifier && c->hasDropDown()) {
            openDropDown();
            return true;
        }
    }
    switch (key) {
    case Qt::Key_Tab:
        if (mods & Qt::ControlModifier)
            return false;
        moveToNextCell();
        return true;
    case Qt::Key_Backtab:
        moveToPriorCell();
        return true;
    case Qt::Key_Escape:
        // Escape takes back the cell being typed, never the rest of the line: figures typed or
        // picked into its other cells stay. Only a line nothing was written into (one just
        // appended, or an edit that changed nothing) is let go as a whole.
        if (inEditor && revertEditor())
            return true;
        if (dataSet() && dataSet()->isEditing()) {
            db::DataSet *ds = dataSet();
            if (!ds->isModified())
                guarded([&] { ds->cancel(); });
            return true;
        }
        return false;
    default:
        break;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter moves on as Tab does, from a column that takes no typing too (a drop-down-only cell).
    if (enter && m_enterMoves && !m_readOnly) {
        moveToNextCell();
        return true;
    }
    // A column that takes no typing keeps every other key out, navigation included; F1 (help)
    // still goes on to the window.
    if (c && !c->canInput()) {
        if (pickOnly)
            sayPickOnly(col);
        else if (readOnlyTyped)
            sayReadOnly(col);
        return key != Qt::Key_F1;
    }
    // Told, and kept from the view's own search for a row starting with the character.
    if (readOnlyTyped) {
        sayReadOnly(col);
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inEditor) {
            viewFor(col)->commitOpenEditor();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods != Qt::NoModifier)
            return false;
        moveVertically(key == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (mods != Qt::NoModifier)
            return false;
        const int page = std::max(1, m_view->viewport()->height() / std::max(1, rowHeight()) - 1);
        moveVertically(key == Qt::Key_PageDown ? page : -page);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (mods != Qt::NoModifier)
            return false;
        if (inEditor && m_editor) {
            // The caret moves inside the text; at its ends the next cell is taken.
            const bool atEdge = !m_editor->hasSelectedText()
                                && (key == Qt::Key_Left ? m_editor->cursorPosition() == 0
                                                        : m_editor->cursorPosition() == m_editor->text().size());
            if (!atEdge)
                return false;
        }
        moveHorizontally(key == Qt::Key_Right ? 1 : -1);
        return true;
    }
    case Qt::Key_Delete:
        if (mods == Qt::ControlModifier) {
            deleteCurrentRow();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier && m_allowInsert && !m_readOnly && dataSet() && dataSet()->isActive()
            && !dataSet()->isReadOnly()) {
            closeEditor();
            db::DataSet *ds = dataSet();
            guarded([&] { ds->insert(); });
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (mods != Qt::NoModifier)
            return false;
        if (c && c->checkBoxes() && m_model->isCellEditable(col)) {
            m_model->writeValue(currentRow(), col, !truthy(m_model->valueAt(currentRow(), col)));
            return true;
        }
        if (m_multiSelect && !inEditor && (m_readOnly || !m_model->isCellEditable(col))) {
            toggleTick(currentRow());
            return true;
        }
        return false;
    default:
        return false;
    }
}

void DataGrid::handleKeyRelease(QKeyEvent *e)
{
    emit keyReleased(e);
}

// ---------------------------------------------------------------- moving

bool DataGrid::canAppend() const
{
    const db::DataSet *ds = dataSet();
    if (!m_allowAppend || m_readOnly || !ds || !ds->isActive() || ds->isReadOnly())
        return false;
    // An untouched new row does not make another.
    return !(ds->state() == db::DataSet::State::Insert && !ds->isModified());
}

void DataGrid::moveVertically(int delta)
{
    syncIfPending();
    const int rows = m_model->rowCount();
    const int row = currentRow();
    int col = currentColumn();
    if (col < 0)
        col = firstVisibleColumn();
    if (row + delta >= rows) {
        if (delta == 1 && canAppend()) {
            viewFor(col)->commitOpenEditor();
            db::DataSet *ds = dataSet();
            if (guarded([&] { ds->append(); }))
                setCurrentCell(ds->currentRow(), col);
            return;
        }
    }
    const int target = std::clamp(row + delta, 0, std::max(0, rows - 1));
    if (rows > 0 && target != row)
        setCurrentCell(target, col);
}

bool DataGrid::moveHorizontally(int delta)
{
    const int col = currentColumn();
    for (int i = col + delta; i >= 0 && i < columnCount(); i += delta) {
        if (column(i)->isVisible()) {
            setCurrentCell(currentRow(), i);
            return true;
        }
    }
    return false;
}

int DataGrid::nextTabColumn(int from, int delta) const
{
    for (int i = from; i >= 0 && i < columnCount(); i += delta)
        if (column(i)->isVisible() && m_model->isCellEditable(i))
            return i;
    return -1;
}

void DataGrid::moveToNextCell()
{
    syncIfPending();
    const int from = currentColumn();
    int first = firstVisibleColumn();
    if (m_tabEditable && nextTabColumn(0, 1) >= 0) {
        if (const int next = nextTabColumn(currentColumn() + 1, 1); next >= 0) {
            setCurrentCell(currentRow(), next);
            return;
        }
        first = nextTabColumn(0, 1);
    } else if (moveHorizontally(1)) {
        return;
    }
    const int row = currentRow();
    if (row + 1 < m_model->rowCount()) {
        setCurrentCell(row + 1, first);
        // A window may let a line's cells take typing by the line (an account already set keeps
        // its figure): past lines that take none, to the next that does; where no later line
        // does, back to the cell Tab left.
        if (m_tabEditable && first >= 0 && !m_model->isCellEditable(currentColumn())) {
            for (int r = currentRow(); r < m_model->rowCount(); ++r) {
                if (r != currentRow())
                    setCurrentCell(r, first);
                if (const int at = nextTabColumn(0, 1); at >= 0) {
                    setCurrentCell(r, at);
                    return;
                }
            }
            setCurrentCell(row, from);
        }
    } else if (canAppend()) {
        viewFor(currentColumn())->commitOpenEditor();
        db::DataSet *ds = dataSet();
        if (guarded([&] { ds->append(); }))
            setCurrentCell(ds->currentRow(), first);
    } else {
        // Past the last cell of a grid that adds no line: what was typed is written (or refused
        // in words) all the same, not left in an editor Escape then takes back unsaid.
        viewFor(currentColumn())->commitOpenEditor();
    }
}

void DataGrid::moveToPriorCell()
{
    syncIfPending();
    if (m_tabEditable && nextTabColumn(0, 1) >= 0) {
        if (const int prior = nextTabColumn(currentColumn() - 1, -1); prior >= 0) {
            setCurrentCell(currentRow(), prior);
            return;
        }
        if (currentRow() > 0)
            setCurrentCell(currentRow() - 1, nextTabColumn(columnCount() - 1, -1));
        return;
    }
    if (moveHorizontally(-1))
        return;
    const int row = currentRow();
    if (row <= 0)
        return;
    for (int i = columnCount() - 1; i >= 0; --i) {
        if (column(i)->isVisible()) {
            setCurrentCell(row - 1, i);
            return;
        }
    }
}

bool DataGrid::deleteCurrentRow()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || m_readOnly || !m_allowDelete || ds->isReadOnly())
        return false;
    if (m_confirmDelete && !confirm(this, m_deleteQuestion))
        return false;
    for (GridView *v : {m_view, m_frozenView})
        v->closeOpenEditor();
    return guarded([&] {
        if (!ds->deleteRecord())
            throw db::Abort();
    });
}

void DataGrid::pressCell(int row, int column, const QPoint &viewportPos, GridView *view)
{
    emit cellPressed(row, column, view->viewport()->mapTo(this, viewportPos));
    GridColumn *c = this->column(column);
    if (c && c->checkBoxes() && m_model->isCellEditable(column) && row == currentRow())
        m_model->writeValue(row, column, !truthy(m_model->valueAt(row, column)));
}

QRect DataGrid::cellRectInGrid(int row, int column) const
{
    GridView *v = viewFor(column);
    const QRect r = v->visualRect(m_model->index(row, column));
    return QRect(v->viewport()->mapTo(this, r.topLeft()), r.size());
}

// ---------------------------------------------------------------- edit buttons and drop-downs

void DataGrid::clickEditButton(int col, int button)
{
    GridColumn *c = column(col);
    if (!c || button < 0 || button >= c->editButtons().size())
        return;
    ++m_buttonPresses;
    const bool dropDown = c->editButtons().at(button).style == EditButtonStyle::DropDown && c->hasDropDown();
    if (dropDown)
        openDropDown();
    else
        emit editButtonClicked(col, button);
}

void DataGrid::openDropDown()
{
    syncIfPending();
    const int col = currentColumn();
    const int row = currentRow();
    GridColumn *c = column(col);
    if (!c || row < 0 || !m_model->isCellEditable(col))
        return;
    emit dropDownOpening(col);
    const QRect cell = cellRectInGrid(row, col);
    const QRect anchor(mapToGlobal(cell.topLeft()), cell.size());
    const int width = std::max({cell.width(), c->dropDownWidth(), c->selectOption().width});
    if (c->selectOption().effectiveType() == WexType::ytSql) {
        openQueryDropDown(col, anchor, width);
    } else if (!c->pickList().isEmpty()) {
        QStringList items;
        if (c->pickListFirstEmpty())
            items << QString();
        items << c->pickList();
        if (c->pickListNewRecord())
            items << m_style.newRecordText;
        if (!m_dropList) {
            m_dropList = new DropDownList(this);
            m_dropList->setObjectName(QStringLiteral("dropDownList"));
            connect(m_dropList, &DropDownList::accepted, this,
                    [this](int index, const QString &text) { acceptPickList(m_dropList->property("column").toInt(), index, text); });
            // A list sized with its grip opens at that size from now on.
            connect(m_dropList, &DropDownList::resized, this, [this](int rows, int width) {
                const int at = m_dropList->property("column").toInt();
                if (GridColumn *sized = column(at)) {
                    sized->setUserDropDownSize(rows, width);
                    emit dropDownResized(at);
                }
            });
        }
        m_dropList->setProperty("column", col);
        const QString current = m_editor ? m_editor->text() : m_model->displayText(row, col);
        m_dropList->setItems(items, current);
        m_dropList->popup(anchor, width, c->dropDownRows());
    } else if (db::DataSet *src = c->dropDownDataSet()) {
        if (!src->isActive())
            return;
        ensureDropGrid();
        m_dropGrid->setProperty("column", col);
        m_dropGrid->setSelectColor(GridStyle::shared().dropDownSelectColor);
        m_dropGrid->setDataSet(src, c->dropDownVisibleColumns(), width);
        // Start on the row whose first column holds the cell's text.
        if (src->fieldCount() > 0) {
            const QString text = m_editor ? m_editor->text() : m_model->displayText(row, col);
            guarded([&] { src->locate(src->field(0)->name(), text); });
        }
        m_dropGrid->popup(anchor, width, c->dropDownRows());
    }
}

void DataGrid::openQueryDropDown(int col, const QRect &anchor, int width)
{
    GridColumn *c = column(col);
    db::DataSet *ds = dataSet();
    if (m_dropGrid && m_dropGrid->isVisible())
        return;
    // The rows of the last opening go now: each opening reads the statement afresh.
    if (m_dropGrid)
        m_dropGrid->grid()->setDataSet(nullptr);
    delete m_optionRows;
    db::DataSet *rows = nullptr;
    const WexSelectOption option = c->selectOption();
    if (!guarded([&] { rows = OpenOptionQuery(option, ds ? ds->connection() : nullptr, false, m_style.newRecordKey, this); })
        || !rows)
        return;
    m_optionRows = rows;
    ensureDropGrid();
    m_dropGrid->setProperty("column", col);
    m_dropGrid->setSelectColor(option.selectColor);
    m_dropGrid->setDataSet(rows, option.visCount, width);
    const QString text = m_editor ? m_editor->text() : m_model->displayText(currentRow(), col);
    if (rows->fieldCount() > 0)
        guarded([&] { rows->locate(rows->field(0)->name(), text); });
    m_dropGrid->popupFitted(anchor, width, c->dropDownRows());
}

void DataGrid::ensureDropGrid()
{
    if (m_dropGrid)
        return;
    m_dropGrid = new DropDownGrid(this);
    m_dropGrid->setObjectName(QStringLiteral("dropDownGrid"));
    connect(m_dropGrid, &DropDownGrid::accepted, this,
            [this](int) { acceptDropDownGrid(m_dropGrid->property("column").toInt()); });
}

void DataGrid::acceptPickList(int col, int index, const QString &text)
{
    GridColumn *c = column(col);
    if (!c)
        return;
    const int offset = c->pickListFirstEmpty() ? 1 : 0;
    if (c->pickListNewRecord() && index == c->pickList().size() + offset) {
        emit newEntryRequested(col);
        return;
    }
    const int pick = index - offset; // -1: the empty first line
    const int row = currentRow();
    const QVariant value = c->pickListStoresIndex() ? QVariant(pick) : QVariant(text);
    if (!m_model->writeValue(row, col, value))
        return;
    if (auto *e = qobject_cast<GridCellEditor *>(m_editor.data())) {
        e->typed = false;
        setEditorText(text);
        e->setFocus();
    }
    emit dropDownAccepted(col, pick);
}

void DataGrid::acceptDropDownGrid(int col)
{
    GridColumn *c = column(col);
    db::DataSet *ds = dataSet();
    if (c && ds && c->selectOption().effectiveType() == WexType::ytSql) {
        acceptQueryDropDown(col);
        return;
    }
    if (!c || !ds || !c->dropDownDataSet())
        return;
    db::DataSet *src = c->dropDownDataSet();
    const int r = src->currentRow();
    if (r < 0)
        return;
    if (src->fieldCount() > 0 && src->valueAt(r, 0).toString() == m_style.newRecordKey) {
        emit newEntryRequested(col);
        return;
    }
    const int row = currentRow();
    if (!m_model->beginEdit(row))
        return;
    const bool ok = guarded([&] {
        const QStringList targets = c->writeFields();
        if (targets.isEmpty()) {
            if (db::Field *f = m_model->fieldOf(col))
                f->setValue(src->valueAt(r, 0));
            return;
        }
        for (int i = 0; i < targets.size() && i < src->fieldCount(); ++i) {
            const QString name = targets[i].trimmed();
            if (name.isEmpty())
                continue;
            if (db::Field *f = ds->findField(name))
                f->setValue(src->valueAt(r, i));
        }
    });
    if (!ok)
        return;
    if (auto *e = qobject_cast<GridCellEditor *>(m_editor.data())) {
        e->typed = false;
        setEditorText(m_model->editText(row, col));
        e->setFocus();
    }
    emit dropDownAccepted(col, r);
}

void DataGrid::acceptQueryDropDown(int col)
{
    GridColumn *c = column(col);
    db::DataSet *ds = dataSet();
    db::DataSet *rows = m_optionRows;
    if (!rows)
        return;
    const int r = rows->currentRow();
    if (r < 0 || rows->fieldCount() == 0)
        return;
    if (IsNewRecordMarker(rows->valueAt(r, 0), m_style.newRecordKey)) {
        emit newEntryRequested(col);
        return;
    }
    // The empty first row writes nothing and leaves the record as it was.
    if (IsBlankOptionRow(*rows, r))
        return;
    const int row = currentRow();
    if (!m_model->beginEdit(row))
        return;
    const bool ok = guarded([&] {
        WriteOptionRow(c->selectOption(), *rows, r, *ds, m_model->fieldOf(col), m_style.newRecordKey);
    });
    if (!ok)
        return;
    if (auto *e = qobject_cast<GridCellEditor *>(m_editor.data())) {
        e->typed = false;
        setEditorText(m_model->editText(row, col));
        e->setFocus();
    }
    emit dropDownAccepted(col, r);
}

} // namespace widgets
