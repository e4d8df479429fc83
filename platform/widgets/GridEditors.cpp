/*
 * Draws the cells of one grid view and runs their in-place editor. For each cell, paint gathers
 * colours, font and text into a CellPaint and passes it to the grid's draw hook, or to the default
 * drawing when no hook is set. An edit begins in createEditor, which reports the new editor to the
 * grid; setEditorData loads the text until the user types, eventFilter hands keys to the grid and
 * decides which loss of focus ends the edit, and setModelData writes the text back. The editor's
 * own flags (typed, loaded, hasWritten) carry the state of the edit between these steps.
 */
#include "platform/widgets/GridEditors.h"
#include "platform/data/DataSet.h"
#include "platform/data/Decimal.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace widgets {

namespace {
// Decides whether a tick box shows its tick: a boolean as it stands, the text "true" in any letter
// case, or text that reads as a number other than zero. So "1" is ticked, while "0", null and text
// that is no number are not.
bool truthy(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    double d = 0;
    return db::ReadNumber(s, &d) && d != 0.0;
}

// The skin is asked on each call, so its picture is used as soon as there is one. The triangle is
// drawn once, on the first call that finds no skin picture, and kept for the later ones.
QImage rowArrow()
{
    const QImage &skin = sys::SkinImages::shared().GridArrowGraphic;
    if (!skin.isNull())
        return skin;
    static QImage drawn = [] {
        QImage img(12, 12, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x33, 0x33));
        p.drawPolygon(QPolygonF({QPointF(3.5, 2), QPointF(9, 6), QPointF(3.5, 10)}));
        return img;
    }();
    return drawn;
}
} // namespace

GridCellEditor::GridCellEditor(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
}

void GridCellEditor::showButtons(DataGrid *grid, int column)
{
    // The triggered signal of one of these actions may still be running when the buttons are
    // replaced. Each action therefore leaves the editor at once but is deleted only when control
    // is back in the event loop.
    for (QAction *a : std::as_const(m_buttonActions)) {
        removeAction(a);
        a->deleteLater();
    }
    m_buttonActions.clear();
    const GridColumn *col = grid->column(column);
    if (!col)
        return;
    const QList<EditButton> buttons = col->editButtons();
    // The number given to clickEditButton is the place in the column's full list, hidden buttons
    // included: with the first of three hidden, the first one shown still reports 1.
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].visible)
            continue;
        QAction *a = addAction(editButtonIcon(buttons[i]), QLineEdit::TrailingPosition);
        a->setToolTip(buttons[i].hint);
        // The grid is the context of the connection, so the connection ends with the grid and the
        // captured pointer is not used after it.
        QObject::connect(a, &QAction::triggered, grid, [grid, column, i] { grid->clickEditButton(column, i); });
        m_buttonActions << a;
    }
}

void GridCellEditor::keyPressEvent(QKeyEvent *event)
{
    // Alt with a key belongs to the window (a button's underlined letter), never to the text; the
    // key goes on to the window. Ctrl+Alt (AltGr on some keyboards) still types what it makes.
    const Qt::KeyboardModifiers mods = event->modifiers();
    // A key that makes no text, such as Alt with an arrow, still reaches the line edit.
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCellEditor::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // The view opens the editor with its text selected and the caret at the end. Selected whole
    // with the caret at the start instead, a figure longer than its cell shows from its first
    // digit, and typing still replaces it.
    const int n = int(text().size());
    // A negative length selects backwards and leaves the caret at the far end: for "1234" the call
    // is setSelection(4, -4) and the caret stands at 0. Once the user has typed, the caret stays
    // where the typing left it.
    if (!typed && n > 0 && selectedText() == text())
        setSelection(n, -n);
}

GridDelegate::GridDelegate(DataGrid *grid, GridView *view) : QStyledItemDelegate(view), m_grid(grid), m_view(view) {}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    DataGridModel *model = m_grid->model();
    GridColumn *col = m_grid->column(index.column());
    if (!col)
        return;
    const GridStyle &s = m_grid->gridStyle();
    const int row = index.row();
    // Without a selection model the index is invalid and its row is -1, so no cell counts as
    // current.
    const QModelIndex cur = m_view->selectionModel() ? m_view->selectionModel()->currentIndex() : QModelIndex();
    DataGrid::CellPaint cell;
    cell.painter = painter;
    cell.rect = option.rect;
    cell.row = row;
    cell.column = index.column();
    cell.gridColumn = col;
    // With row selection every cell of the current row takes the selected colour, otherwise just
    // the current cell.
    cell.current = m_grid->rowSelect() ? row == cur.row() : index == cur;
    QColor bg = col->color().isValid() ? col->color() : s.gridColor;
    // The stripe also replaces a column's own colour; the colour of the current cell, chosen
    // below, goes over both.
    if (m_grid->alternateRowColor().isValid() && row % 2 == 1)
        bg = m_grid->alternateRowColor(); // even record numbers
    cell.background = cell.current ? s.selectedCellColor : bg;
    cell.foreground = cell.current || !col->fontColor().isValid() ? s.textColor : col->fontColor();
    cell.text = model->displayText(row, index.column());
    cell.font = option.font;
    const bool lines = m_grid->gridLinesVisible();
    const bool fit = m_grid->rowsFitText();
    // The default drawing reads the cell when it runs, not when it is made, so changes made to
    // this cell beforehand show. It refers to local variables of this paint call and must not be
    // kept for later.
    cell.drawDefault = [&cell, col, model, lines, fit, &s] {
        QPainter *p = cell.painter;
        const QRect r = cell.rect;
        p->save();
        p->fillRect(r, cell.background);
        if (col->kind() == ColumnKind::RowArrow) {
            p->drawImage(QPoint(r.left() + 1, r.top() + 1), rowArrow());
        } else if (col->checkBoxes()) {
            // An 11 pixel square about the cell's centre. A rectangle drawn with a one-pixel pen
            // covers one pixel more than its size, so the outline is drawn from a rectangle one
            // smaller to stay on the white.
            const QRect box(r.center().x() - 5, r.center().y() - 5, 11, 11);
            p->fillRect(box, Qt::white);
            p->setPen(QColor(0x70, 0x70, 0x70));
            p->drawRect(box.adjusted(0, 0, -1, -1));
            // The tick follows the cell's value, not its display text, which is not drawn in such
            // a column.
            if (truthy(model->valueAt(cell.row, cell.column))) {
                p->setRenderHint(QPainter::Antialiasing);
                p->setPen(QPen(cell.foreground, 1.6));
                p->drawPolyline(QPolygonF({QPointF(box.left() + 2.5, box.top() + 5.5),
                                           QPointF(box.left() + 4.5, box.top() + 8),
                                           QPointF(box.left() + 8.5, box.top() + 2.5)}));
            }
        } else if (!cell.text.isEmpty()) {
            p->setFont(cell.font);
            p->setPen(cell.foreground);
            // These margins of 2 and 3 pixels are also counted in sizeHint (column width less 5)
            // and in the CellRoom of the column fitting. Changing them here alone would wrap or
            // cut text that was measured to fit.
            const QRect tr = r.adjusted(2 + col->textIndent(), 0, -3, 0);
            const Qt::Alignment a = col->effectiveAlignment(model->fieldOf(cell.column));
            if (fit)
                p->drawText(tr, int(a | Qt::AlignVCenter) | Qt::TextWrapAnywhere, cell.text);
            else
                p->drawText(tr, int(a), p->fontMetrics().elidedText(cell.text, Qt::ElideRight, tr.width()));
        }
        // The lines come last, so that the background does not cover them. Each cell draws its
        // right and bottom edge; the other two belong to its neighbours.
        if (lines) {
            p->setPen(s.lineColor);
            p->drawLine(r.topRight(), r.bottomRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
        }
        p->restore();
    };
    if (m_grid->cellDrawHook())
        m_grid->cellDrawHook()(cell);
    else
        cell.drawDefault();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int base = m_grid->rowHeight();
    if (!m_grid->rowsFitText())
        return QSize(m_view->columnWidth(index.column()), base);
    const QString text = m_grid->model()->displayText(index.row(), index.column());
    // A very narrow column still gets a width of 1, so the text is measured in a box that is not
    // empty or negative.
    const int width = std::max(1, m_view->columnWidth(index.column()) - 5);
    // One line keeps the row height; each further wrapped line adds a line's spacing.
    const QFontMetrics fm(option.font);
    const QRect need = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, text);
    // Half a line is added before dividing, so the height rounds to the nearest whole line. With a
    // spacing of 14 and a text 42 high, (42 + 7) / 14 gives 3 lines; a row height of 20 then
    // becomes 20 - 1 + 2 * 14 = 47 with the grid shown. Empty text counts as one line.
    const int lines = std::max(1, (need.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
    // The table adds its grid line to the hint: take it off so a one-line row keeps its height.
    const int gridLine = m_view->showGrid() ? 1 : 0;
    return QSize(m_view->columnWidth(index.column()), base - gridLine + (lines - 1) * fm.lineSpacing());
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *e = new GridCellEditor(parent);
    e->setFont(option.font);
    const int colIndex = index.column();
    GridColumn *col = m_grid->column(colIndex);
    const GridStyle &s = m_grid->gridStyle();
    QPalette pal = e->palette();
    const bool typing = m_grid->model()->isCellEditable(colIndex);
    // A column's own colour wins over the colours that tell a cell open for typing from a
    // read-only one.
    pal.setColor(QPalette::Base, col && col->color().isValid() ? col->color()
                                 : typing                       ? s.editableColumnColor
                                                                : s.readOnlyColumnColor);
    pal.setColor(QPalette::Text, s.textColor);
    e->setPalette(pal);
    // A read-only cell opened for its edit button shows its text but takes no typing.
    e->setReadOnly(!typing);
    if (col) {
        e->setAlignment(col->effectiveAlignment(m_grid->model()->fieldOf(colIndex)) & Qt::AlignHorizontal_Mask);
        e->showButtons(m_grid, colIndex);
    }
    DataGrid *grid = m_grid;
    // The signal textEdited comes from the user's editing and not from setText, so loading a value
    // in setEditorData is not taken for typing.
    connect(e, &QLineEdit::textEdited, grid, [grid](const QString &t) { grid->editorTextEdited(t); });
    m_grid->editorCreated(e, index.row(), colIndex);
    return e;
}

// The view calls this when the editor opens and again when the cell's data changes under it.
void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *e = qobject_cast<GridCellEditor *>(editor);
    if (!e || e->typed)
        return; // never overwrite what the user is typing
    const QString t = m_grid->model()->editText(index.row(), index.column());
    // Setting the same text again would still move the caret and drop the selection and the undo
    // steps.
    if (e->text() != t)
        e->setText(t);
    // The whole text is selected on the first load only; a later refresh must not select it again
    // under the user.
    if (!e->loaded) {
        e->loaded = true;
        e->selectAll();
    }
}

// Runs when eventFilter emits commitData. A cell that was opened and left without typing writes
// nothing.
void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *e = qobject_cast<GridCellEditor *>(editor);
    if (!e || !e->typed)
        return;
    if (e->hasWritten && e->written == e->text())
        return;
    m_grid->model()->writeCell(index.row(), index.column(), e->text(), false);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // One pixel is left free at the right and the bottom, where paint draws the grid lines.
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // The grid forgets the editor only if it is still the one it holds; another may have taken its
    // place by now. While the grid is being destroyed its member is left alone.
    if (!m_grid->m_destroying && m_grid->m_editor == editor)
        m_grid->m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<GridCellEditor *>(object);
    // While the grid is being destroyed, the editor's events pass through without reaching the
    // grid.
    if (!editor || m_grid->m_destroying)
        return editor ? false : QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // True means the grid used the key and the editor never sees it. The base delegate is not
        // asked, so its own handling of Tab, Enter and Escape does not run: handleKey decides
        // about them.
        return m_grid->handleKey(static_cast<QKeyEvent *>(event), true);
    case QEvent::KeyRelease:
        m_grid->handleKeyRelease(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::FocusOut: {
        // Focus that stays inside the editor or goes into one of the grid's drop-downs keeps it open.
        QWidget *now = QApplication::focusWidget();
        if (now && (now == editor || editor->isAncestorOf(now) || m_grid->ownsPopup(now)))
            return false;
        if (QWidget *popup = QApplication::activePopupWidget(); popup && m_grid->ownsPopup(popup))
            return false;
        // The window losing activation keeps the editor (every keystroke is already written): the
        // window comes back with the cell open, not with its default button focused, where Enter
        // would press it.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        // The commit must come before the close, because setModelData reads the text from the
        // editor. The result is false so that the line edit still handles its own loss of focus.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return false;
    }
    default:
        return QStyledItemDelegate::eventFilter(object, event);
    }
}

// With the drawn arrow, 12 pixels wide, this gives 15.
int RowArrowRoom()
{
    // The picture one pixel in from the cell's edge, and a blank's room before the text.
    return RowArrowImage().width() + 3;
}

QImage RowArrowImage()
{
    return rowArrow();
}

} // namespace widgets
