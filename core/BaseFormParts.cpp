/*
 * Gives windows and grids their shared look and decides what F1, F4 and Enter do in them. The
 * styling functions walk the widgets or columns present at the call, so they run after a window
 * has added its edits and grid columns. The date formats also need the dataset open, because the
 * field types come from it. The key functions return whether they used the key, so the caller can
 * pass an unused one on.
 */
#include "core/BaseFormParts.h"
#include <algorithm>
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QColor DataEditColor()
{
    // The literal is read blue first: 0xF3FDFD means blue 0xF3, green 0xFD and red 0xFD, a pale
    // yellow.
    return ColorFromBgr(0xF3FDFD);
}

namespace {
void paintBase(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}
} // namespace

void StyleDataEdits(QWidget *window, bool listArrowButtons)
{
    Q_UNUSED(listArrowButtons); // the edits' drop-down buttons already show the shared list arrow
    const bool simple = IsSimpleEdition();
    const QColor color = DataEditColor();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        bool edit = false;
        // The data-aware types are tested first, so one that also derives from a plain Qt edit
        // doesn't fall to the simple edition's branches below. A date edit in the full edition
        // ends here with edit false and stays untouched.
        if (auto *e = qobject_cast<widgets::DbEditBase *>(w)) {
            // Date edits are styled by the simple edition only.
            edit = simple || !qobject_cast<widgets::DbDateEdit *>(w);
            if (edit)
                e->setColor(color);
        } else if (auto *m = qobject_cast<widgets::DbMemo *>(w)) {
            m->setColor(color);
            edit = true;
        } else if (auto *c = qobject_cast<widgets::DbComboBox *>(w)) {
            c->setColor(color);
            edit = true;
        } else if (auto *l = qobject_cast<widgets::DbLookupCombo *>(w)) {
            l->setColor(color);
            edit = true;
        } else if (simple && qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) {
            edit = true; // plain edits: input method only
        } else if (simple && (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
                              || qobject_cast<widgets::DataGrid *>(w))) {
            paintBase(w, color);
            edit = true;
        }
        if (edit)
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
    }
}

void StyleListGrid(widgets::DataGrid *grid, bool tagFormats)
{
    for (int i = 0; i < grid->columnCount(); ++i) {
        widgets::GridColumn *c = grid->column(i);
        c->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Title and colour come before the field-name test, so a column bound to no field gets
        // them as well.
        c->setColor(c->isReadOnly() ? ReadOnlyColumnColor : EditableColumnColor);
        if (c->fieldName().isEmpty())
            continue;
        if (c->footerKind() == widgets::FooterKind::Sum)
            c->setFooterFormat(QStringLiteral("0.00"));
        if (!tagFormats)
            continue;
        const QString *format = nullptr;
        // A tag sets both format and alignment: 1002 gives QtyFormat and right alignment, while a
        // column with another tag leaves format null and keeps its own.
        switch (c->tag()) {
        case 1000: format = &MoneyFormat; break;
        case 1001: format = &PriceFormat; break;
        case 1002: format = &QtyFormat; break;
        case 1003: format = &PercentFormat; break;
        default: break;
        }
        if (format) {
            c->setDisplayFormat(*format);
            c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // This follows the loop because the loop colours column 0 like the others; the indicator
    // colour must be set last to stay. A grid without columns has no column 0 to ask for.
    if (grid->columnCount() > 0) {
        widgets::GridColumn *first = grid->column(0);
        // A record-number column keeps the width its numbers need; the indicator width is for marks.
        if (first->kind() == widgets::ColumnKind::RecordNumber)
            first->setWidth(std::max(first->width(), IndicatorColumnWidth));
        else
            first->setWidth(IndicatorColumnWidth);
        first->setColor(IndicatorColumnColor);
        first->setReadOnly(true);
    }
    widgets::GridStyle style = grid->gridStyle();
    style.titleFontColor = TitleFontColor;
    style.fixedColor = GridFixedColor;
    grid->setGridStyle(style);
    grid->setColor(GridColor);
    grid->setTitleHeight(TitleHeight);
    grid->setRowHeight(RowHeight);
    InstallGridCellHighlight(grid, SelectedCellColor);
}

void ApplyListDateFormats(widgets::DataGrid *grid)
{
    db::DataSet *ds = grid->dataSet();
    if (!ds || !ds->isActive())
        return;
    for (int i = 0; i < grid->columnCount(); ++i) {
        widgets::GridColumn *c = grid->column(i);
        const db::Field *f = c->fieldName().isEmpty() ? nullptr : ds->findField(c->fieldName());
        if (f && f->isDate())
            c->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
}

void BuildBaseCaptionBar(QWidget *window, CaptionBarParts &parts, SavedBounds &saved)
{
    BuildFormCaptionBar(window, parts, saved);
    // The button exists only once BuildFormCaptionBar has filled the parts, hence the order; a bar
    // without one is left alone.
    if (parts.maxButton && !(window->windowFlags() & Qt::WindowMaximizeButtonHint))
        parts.maxButton->hide();
}

bool HandleFormHelpKeys(QWidget *window, QKeyEvent *event, bool calculator)
{
    if (event->key() == Qt::Key_F1) {
        ShowWindowHelp(*window);
        return true;
    }
    if (calculator && event->key() == Qt::Key_F4) {
        ExecuteMainAction(QStringLiteral("Base_CalculatorAct"));
        return true;
    }
    return false;
}

bool HandleEnterMovesOn(QWidget *window, QKeyEvent *event, QWidget *grid)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *focus = window->focusWidget();
    if (!focus)
        return false;
    const bool single = qobject_cast<QLineEdit *>(focus) || qobject_cast<QComboBox *>(focus);
    if (!single)
        return false;
    // In a document (a window with its lines' grid) Enter passes over buttons and read-only
    // boxes; a dialog's Enter still reaches its buttons.
    auto typeable = [window, grid](QWidget *w) {
        const auto *edit = qobject_cast<QLineEdit *>(w);
        if (grid && ((edit && edit->isReadOnly()) || qobject_cast<QAbstractButton *>(w)))
            return false;
        return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && window->isAncestorOf(w)
               && !w->focusProxy();
    };
    QWidget *next = nullptr;
    // The focus chain is a ring, so the walk ends on coming back to the focused control; next then
    // stays null.
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        if (typeable(w)) {
            next = w;
            break;
        }
    }
    // A control above the grid hands on to the grid unless another such control follows it.
    if (grid && grid->isVisible() && grid->isEnabled() && !grid->isAncestorOf(focus)) {
        const int gridTop = grid->mapTo(window, QPoint(0, 0)).y();
        // A control is above only when its bottom edge is at or over the grid's top: top 70 and
        // height 24 end at 94, above a grid starting at 100 but not one at 90.
        const auto above = [&](QWidget *w) { return w->mapTo(window, QPoint(0, w->height())).y() <= gridTop; };
        // Past the last one the chain goes on below the grid or back up to the header's first.
        const auto top = [window](QWidget *w) { return w->mapTo(window, QPoint(0, 0)).y(); };
        // Half the focused control's height is allowed as slack, so neighbours slightly out of
        // line in one row don't count as going up. With the focus at 100 and 24 high, a next
        // control at 96 gives 108 and is no jump back, while one at 40 gives 52 and is.
        const bool backUp = next && top(next) + focus->height() / 2 < top(focus);
        if (above(focus) && (!next || next == grid || grid->isAncestorOf(next) || !above(next) || backUp)) {
            next = grid;
            // On a cell the clerk can type into, not the line number's or a shown figure's.
            auto *g = qobject_cast<widgets::DataGrid *>(grid);
            // A current column that already accepts typing is kept. Otherwise the first visible
            // editable one is taken; if there is none, the current column stays and the grid still
            // gets the focus.
            if (g && !(g->currentColumn() >= 0 && g->model()->isCellEditable(g->currentColumn()))) {
                for (int c = 0; c < g->columnCount(); ++c) {
                    if (g->column(c)->isVisible() && g->model()->isCellEditable(c)) {
                        g->setCurrentColumn(c);
                        break;
                    }
                }
            }
        }
    }
    if (next)
        next->setFocus(Qt::TabFocusReason);
    // True even with no next control, so Enter pressed in a single-line box counts as used.
    return true;
}

void SelectFirstDataColumn(widgets::DataGrid *grid)
{
    // Columns 0 and 1 are passed over even when visible, column 0 being the indicator in
    // StyleListGrid. If no later column is visible, the current one stays.
    for (int i = 2; i < grid->columnCount(); ++i) {
        if (grid->column(i)->isVisible()) {
            grid->setCurrentColumn(i);
            return;
        }
    }
}
