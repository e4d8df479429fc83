/*
 * Builds the common parts of list windows: buttons, actions, coloured strips, and the look,
 * sorting, keys, printing and stored layout of their grids. A grid gets its columns first, then
 * StyleListGrid, which also names the flag columns; ApplyDateFormats has to wait for an open data
 * set, because it goes by field types. Rights, colours, sizes and the user's name come from state
 * shared by the program.
 */
#include "core/ListFormSupport.h"
#include "core/ListRowReader.h"
#include <algorithm>
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridLayoutStore.h"
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QPalette>

namespace listform {

using widgets::DataGrid;
using widgets::GridColumn;

QToolButton *ListButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(60, 24);
    return b;
}

QAction *ListAction(QWidget *window, QObject *list, const char *name, const QString &text, const QKeySequence &shortcut)
{
    auto *a = new QAction(text, list);
    a->setObjectName(QLatin1String(name));
    // The action belongs to the list, but a shortcut works only through a widget that holds the
    // action, so it is added to the window too. Without a shortcut the caller has to place the
    // action itself.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    return a;
}

QFrame *ListPanel(QWidget *parent, const char *name, const QColor &color, int height, QFrame **line, const char *lineName)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    // Without automatic filling a plain child frame would not paint the palette colour set below.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    panel->setFixedHeight(height);
    if (line) {
        auto *l = new QFrame(panel);
        l->setObjectName(QLatin1String(lineName));
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Plain);
        l->setFixedHeight(1);
        auto *box = new QVBoxLayout(panel);
        box->setContentsMargins(0, 0, 0, 0);
        // The stretch takes up the free height and so pushes the line down to the panel's bottom
        // edge.
        box->addStretch();
        box->addWidget(l);
        *line = l;
    }
    return panel;
}

void FitPanelHeight(QWidget *panel)
{
    if (!panel || !panel->layout())
        return;
    // One row keeps the strip's designed height (it was laid out for it); more rows need theirs.
    QLayout *box = panel->layout();
    // Only nested layouts count as rows: the stretch and the line of ListPanel do not, nor does a
    // row whose widgets are all hidden.
    int rows = 0;
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem *item = box->itemAt(i);
        if (item->layout() && !item->isEmpty())
            ++rows;
    }
    if (rows < 2)
        return;
    const int need = box->minimumSize().height();
    // A fixed height is also the minimum height, so this compares with the present one. A strip of
    // 30 needing 58 grows to 58; it does not shrink again when rows disappear.
    if (need > panel->minimumHeight())
        panel->setFixedHeight(need);
}

namespace {
bool isCheckerColumn(const GridColumn &c)
{
    return c.fieldName().compare(QLatin1String("fstrCheckPerson"), Qt::CaseInsensitive) == 0;
}
const QString kAuditFlag = QStringLiteral("fbitIsCheck");
} // namespace

// A checker column (fstrCheckPerson) shows nobody on a row whose audit flag (fbitIsCheck) says the
// bill is not audited: a bill's row holds its maker there from its save (and who took an audit
// back after an un-audit), and that is nobody's audit.
QString CheckerFlagField(const DataGrid &grid)
{
    for (int i = 0; i < grid.columnCount(); ++i)
        if (isCheckerColumn(*grid.column(i)))
            return kAuditFlag;
    return {};
}

// Gives flag and checker columns readable contents. Columns that already have a text hook are
// passed over, so a window's own hook wins when set first, and a second call does not replace
// anything.
void NameFlagColumns(DataGrid &grid)
{
    for (int i = 0; i < grid.columnCount(); ++i) {
        GridColumn *c = grid.column(i);
        if (!isCheckerColumn(*c) || c->hasTextHook())
            continue;
        // The grid's rows are read at painting: the flag is looked up on the row shown.
        c->setTextHook([g = &grid](int row, const QVariant &v) {
            // The data set is asked for at each call, so the hook follows the grid when it gets
            // another one. Rows without the flag field show the name as it stands; an empty flag
            // counts as not audited.
            const db::DataSet *ds = g->dataSet();
            const int f = ds ? ds->fieldIndex(kAuditFlag) : -1;
            if (f >= 0) {
                const QVariant flag = ds->valueAt(row, f);
                if (flag.isNull() || flag.toString().trimmed().isEmpty() || flag.toInt() == 0)
                    return QString();
            }
            return v.isNull() ? QString() : v.toString().trimmed();
        });
    }
    for (int i = 0; i < grid.columnCount(); ++i) {
        GridColumn *c = grid.column(i);
        const QString field = c->fieldName().toLower();
        if (!field.startsWith(QLatin1String("fbit")) || c->hasTextHook() || c->checkBoxes())
            continue;
        // An empty value shows nothing rather than the off word, so an unknown flag is not taken
        // for a no.
        auto words = [c](const QString &on, const QString &off) {
            c->setTextHook([on, off](int, const QVariant &v) {
                return v.isNull() || v.toString().trimmed().isEmpty() ? QString() : v.toInt() != 0 ? on : off;
            });
        };
        // Field names are tested before the title, so fbitbillzf keeps its copy wording even under
        // a title containing 作废. A flag that matches no case becomes a check box.
        if (field == QLatin1String("fbitprint") || field == QLatin1String("fbitisprint"))
            words(QStringLiteral("已打印"), QStringLiteral("未打印"));
        else if (field == QLatin1String("fbitbillzf"))
            words(QStringLiteral("禁止拷贝"), QStringLiteral("允许拷贝"));
        else if (field == QLatin1String("fbitischeck"))
            words(QStringLiteral("已审核"), QStringLiteral("未审核"));
        else if (c->title().contains(QStringLiteral("作废")))
            words(QStringLiteral("已作废"), QString());
        else
            c->setCheckBoxes(true);
    }
}

void StyleListGrid(DataGrid &grid, bool alternateRows, const QString &currencyField)
{
    grid.setReadOnly(true);
    grid.setTitleSort(false); // the window sorts through ToggleGridSort, alternating per run
    grid.setFooterVisible(true);
    grid.setIndicatorVisible(false);
    grid.setColor(GridColor);
    // A height of 0 or less means none is configured, and the grid keeps its own.
    if (RowHeight > 0)
        grid.setRowHeight(RowHeight);
    if (TitleHeight > 0)
        grid.setTitleHeight(TitleHeight);
    grid.setSelectedCellColor(SelectedCellColor);
    if (alternateRows)
        grid.setAlternateRowColor(QApplication::palette().color(QPalette::Button));
    // Only columns present now are styled; one added later needs another call. Footer formats and
    // currency fields the window has set are kept.
    for (int i = 0; i < grid.columnCount(); ++i) {
        GridColumn *c = grid.column(i);
        c->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        c->setColor(c->isReadOnly() ? ReadOnlyColumnColor : EditableColumnColor);
        if (c->formatMarker() != widgets::FormatMarker::None)
            c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c->footerKind() == widgets::FooterKind::Sum && c->footerFormat().isEmpty())
            c->setFooterFormat(QStringLiteral("0.00"));
        if (c->formatMarker() == widgets::FormatMarker::MoneyWithCurrency && c->currencyField().isEmpty())
            c->setCurrencyField(currencyField);
    }
    NameFlagColumns(grid);
    // This follows the loop because the first column's colour has to replace the one given there.
    if (grid.columnCount() > 0) {
        GridColumn *first = grid.column(0);
        // A record-number column keeps the width its numbers need; the indicator width is for marks.
        if (first->kind() == widgets::ColumnKind::RecordNumber)
            first->setWidth(std::max(first->width(), IndicatorColumnWidth));
        else if (IndicatorColumnWidth > 0)
            first->setWidth(IndicatorColumnWidth);
        first->setColor(IndicatorColumnColor);
        first->setReadOnly(true);
    }
}

// Sets the format only where the column has none, so a window that wants the time shown sets its
// own beforehand. On a closed data set nothing happens.
void ApplyDateFormats(DataGrid &grid)
{
    const db::DataSet *ds = grid.dataSet();
    if (!ds || !ds->isActive())
        return;
    for (int i = 0; i < grid.columnCount(); ++i) {
        GridColumn *c = grid.column(i);
        const db::Field *f = c->fieldName().isEmpty() ? nullptr : ds->findField(c->fieldName());
        if (f && f->type() == QMetaType::QDateTime && c->displayFormat().isEmpty())
            c->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    }
}

void SelectFirstDataColumn(DataGrid &grid)
{
    // The first two columns are passed over even when visible. If no later column is visible, the
    // current column stays.
    for (int i = 2; i < grid.columnCount(); ++i) {
        if (grid.column(i)->isVisible()) {
            grid.setCurrentColumn(i);
            return;
        }
    }
}

void TitleClickSort(DataGrid &grid, int column)
{
    GridColumn *c = grid.column(column);
    db::DataSet *ds = grid.dataSet();
    if (!c || c->fieldName().isEmpty() || !ds || !ds->isActive())
        return;
    // A calculated field is refused, as is a column whose field the data set lacks; the click then
    // does nothing.
    const db::Field *f = ds->findField(c->fieldName());
    if (!f || f->kind() == db::Field::Kind::Calculated)
        return;
    ToggleGridSort(c, ds);
}

// Returns true when the key was used up, so the window knows not to pass it on.
bool HandleListKey(const QWidget &window, const QKeyEvent &event)
{
    if (event.key() == Qt::Key_F1) {
        ShowWindowHelp(window);
        return true;
    }
    if (event.key() == Qt::Key_F4) {
        ExecuteMainAction(QStringLiteral("Base_CalculatorAct"));
        return true;
    }
    return false;
}

// A list that names no right may be printed by everyone.
bool HasListPrintRight(const QString &printRightAction)
{
    return printRightAction.isEmpty() || MainActionEnabled(printRightAction);
}

gridexport::PrintSetup ListPrintSetup(const QString &caption, const QString &secondLine)
{
    // The caption is the first header line; an empty second line is left out so it takes no space.
    gridexport::PrintSetup setup;
    setup.headerLines = {caption};
    if (!secondLine.isEmpty())
        setup.headerLines << secondLine;
    setup.footerLeft = CompanyPrintFooter(CompanyName, QDate::currentDate(), LoginUserName);
    setup.fitToPageWidth = true;
    setup.marginMm = 2;
    return setup;
}

void RestoreListLayout(DataGrid &grid, const QString &file, const QString &section, bool fonts)
{
    // File, section and the fonts choice have to match those given to SaveListLayout, or the saved
    // layout is not found or only partly applied.
    widgets::GridLayoutStore(widgets::GridLayoutStore::configFile(file), section).restoreGrid(&grid, fonts);
}

void SaveListLayout(const DataGrid &grid, const QString &file, const QString &section, bool fonts)
{
    widgets::GridLayoutStore store(widgets::GridLayoutStore::configFile(file), section);
    // The layout goes into the store first and is written out by the save after it; without that
    // call it would be lost with the local store.
    store.saveGrid(&grid, fonts);
    store.save();
}

} // namespace listform
