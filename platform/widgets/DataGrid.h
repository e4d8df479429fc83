#pragma once
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridStyle.h"
#include <QBasicTimer>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollBar;
class QItemSelectionModel;
class QPainter;
class QKeyEvent;
class QModelIndex;

namespace db {
class DataSet;
}

namespace widgets {

class DataGridModel;
class GridView;
class GridFooter;
class GridDelegate;
class DropDownList;
class DropDownGrid;

// The data grid of every window: a view over a dataset with footers, sums, edit buttons, pick
// lists, drop-down grids, tick boxes and sorting titles. It is built of a model (DataGridModel),
// one or two table views (the second holds the frozen columns), a footer bar (GridFooter), a
// separate horizontal scroll bar, and the in-place editor (GridDelegate).
//
// The dataset is the single source of the current row: the grid moves it when the user moves,
// and follows it when code moves it. Following is applied at the next turn of the event loop,
// so code that walks all rows pays almost nothing for a grid showing them; syncCurrentRow()
// applies it at once.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // ---- data ----
    void setDataSet(db::DataSet *ds);
    db::DataSet *dataSet() const;
    DataGridModel *model() const { return m_model; }

    // ---- columns ----
    GridColumn *addColumn(const QString &fieldName, const QString &title = {}, int width = 64);
    GridColumn *insertColumn(int pos, const QString &fieldName, const QString &title = {}, int width = 64);
    // One column per visible field of the dataset, titled by the field's label.
    void addFieldColumns();
    void removeColumn(int index);
    void clearColumns();
    void moveColumn(int from, int to);
    int columnCount() const;
    GridColumn *column(int index) const;
    GridColumn *columnByField(const QString &fieldName) const; // first match, any letter case
    GridColumn *columnByName(const QString &name) const;
    // Widens the columns (never narrows them) so that their titles show whole, and the figures,
    // dates and codes (bill and ticket numbers) of the first rows the dataset holds show whole,
    // within a sensible maximum; names and other texts keep the width they were given. A column
    // with a width the user chose is left alone. The grid does this itself when rows come, a row
    // changes or a column is added; a window calls it after changing the look of its cells.
    void fitColumnsToContent();
    // The widest text of a column the fitting reads its rows for (bounded to its first rows).
    static constexpr int FitRows = 200;
    int columnIndex(const GridColumn *column) const;
    // Left edge of a column's title cell and the column under x, in the grid's coordinates
    // (-1 when hidden or outside); click zones of the windows use them.
    int columnLeft(int index) const;
    int columnAt(int x) const;
    int firstVisibleColumn(int from = 0) const;

    // ---- behaviour ----
    void setReadOnly(bool r);
    bool isReadOnly() const { return m_readOnly; }
    void setRowSelect(bool on);                 // the whole row is highlighted and selected
    bool rowSelect() const { return m_rowSelect; }
    void setAlwaysShowEditor(bool on);          // the current editable cell always has its editor open
    bool alwaysShowEditor() const { return m_alwaysShowEditor; }
    void setEnterMovesToNextCell(bool on);      // Enter moves like Tab
    bool enterMovesToNextCell() const { return m_enterMoves; }
    // Tab and Shift+Tab (and Enter where it moves like Tab) pass over cells that take no editing,
    // so the next figure typed lands in a cell that keeps it. A grid with no editable cell moves
    // as without it.
    void setTabToEditableCells(bool on) { m_tabEditable = on; }
    bool tabToEditableCells() const { return m_tabEditable; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    bool confirmDelete() const { return m_confirmDelete; }
    void setDeleteQuestion(const QString &text) { m_deleteQuestion = text; }
    void setCancelOnExit(bool on) { m_cancelOnExit = on; } // an untouched new row is dropped when the focus leaves
    bool cancelOnExit() const { return m_cancelOnExit; }
    void setAllowAppend(bool on) { m_allowAppend = on; }   // moving past the last row appends one
    void setAllowInsert(bool on) { m_allowInsert = on; }   // Insert key
    void setAllowDelete(bool on) { m_allowDelete = on; }   // Ctrl+Delete
    void setTitleSort(bool on) { m_titleSort = on; }       // a title click sorts by the column
    bool titleSort() const { return m_titleSort; }
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozen; }
    void setIndicatorVisible(bool on);
    bool indicatorVisible() const { return m_indicator; }
    void setTitlesVisible(bool on);
    void setFooterVisible(bool on);
    bool footerVisible() const;
    // The separate horizontal scroll bar under the footer; shown by default, disabled while
    // there is nothing to scroll.
    void setHorizontalScrollBarVisible(bool on);
    void setGridLinesVisible(bool on);
    bool gridLinesVisible() const { return m_gridLines; }

    // ---- look ----
    const GridStyle &gridStyle() const { return m_style; }
    void setGridStyle(const GridStyle &style); // a copy of GridStyle::shared() at construction
    void setColor(const QColor &c);            // background of cells whose column has no colour
    QColor color() const { return m_style.gridColor; }
    // Rows with an odd record number keep the cell colour, even ones take this (invalid: off).
    void setAlternateRowColor(const QColor &c);
    QColor alternateRowColor() const { return m_alternateColor; }
    void setSelectedCellColor(const QColor &c);
    void setRowHeight(int h);
    int rowHeight() const;
    // Rows that grow to fit their text: long texts wrap inside their cells instead of being cut
    // off, and each row is as high as its tallest cell (never lower than the row height). For
    // reports of a few hundred rows: every row is measured.
    void setRowsFitText(bool on);
    bool rowsFitText() const { return m_rowsFitText; }
    void setTitleFont(const QFont &f);
    QFont titleFont() const;
    void setTitleHeight(int h);
    bool hasTwoLevelTitles() const;

    // ---- current position ----
    int currentRow() const; // the dataset's
    int currentColumn() const;
    void setCurrentColumn(int column);
    // Applies the dataset's current row to the views now instead of at the next event loop turn.
    void syncCurrentRow();

    // ---- in-place editor ----
    bool isEditorOpen() const;
    QLineEdit *editor() const;
    QString editorText() const;
    // Replaces the editor's text (the caret goes to its end) without writing the field.
    void setEditorText(const QString &text);
    void openEditor();
    void closeEditor();
    // Called for every key typed into the grid or its editor before the grid handles it; true
    // drops the key.
    using KeyFilter = std::function<bool(int column, QKeyEvent *event)>;
    void setKeyFilter(KeyFilter filter) { m_keyFilter = std::move(filter); }
    // A filter that runs before the one of setKeyFilter: the frame a window is built on installs
    // it, and the window keeps setKeyFilter for its own.
    void setBaseKeyFilter(KeyFilter filter) { m_baseKeyFilter = std::move(filter); }
    void moveToNextCell();
    void moveToPriorCell();
    // Deletes the current row after the confirmation (when on); false when refused.
    bool deleteCurrentRow();
    // Opens the drop-down of the current column (pick list or drop-down grid).
    void openDropDown();
    void clickEditButton(int column, int button);
    // A window's key filter that answers a character typed into a cell taking only a pick (its
    // picker opens searching for it) says so here: counted as a press of the cell's button, the
    // grid then says nothing about the pick.
    void noteTypingAnswered() { ++m_buttonPresses; }

    // ---- ticks (pickers: several rows chosen) ----
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    // Where a grid draws its ticks in a column of its own, the row indicator draws none: one
    // tick box a row.
    void setIndicatorTicks(bool on);
    bool indicatorTicks() const { return m_multiSelect && m_indicatorTicks; }
    // Bookmarks of the ticked rows in the order the rows are shown.
    QList<qint64> tickedBookmarks() const;
    int tickedCount() const { return int(m_ticks.size()); }
    bool isTicked(int row) const;
    void setTicked(int row, bool on);
    void toggleTick(int row);
    void tickAll();
    void clearTicks();

    // ---- footer ----
    // A sum (double), a count (int) or the footer text of a column, computed from the data.
    QVariant footerValue(int column) const;
    double footerSum(const QString &fieldName) const;
    QString footerDisplayText(int column) const;
    void invalidateFooters();
    // While the dataset still reads its rows: the row count and the sums by field name of all its
    // rows, worked out by the server. Count and sum footers show them until the last row is in
    // (then they are computed from the rows again); a sum not given shows nothing meanwhile.
    void setFooterTotals(int rows, const QHash<QString, double> &sumsByField);

    // ---- sorting ----
    void sortByColumn(int column, SortMarker order);

    // ---- owner drawing ----
    struct CellPaint
    {
        QPainter *painter = nullptr;
        QRect rect;
        int row = -1;
        int column = -1;
        GridColumn *gridColumn = nullptr;
        bool current = false;   // drawn in the selected colour
        QColor background;
        QColor foreground;
        QString text;
        QFont font;
        std::function<void()> drawDefault; // fills the background and writes text (as set above)
    };
    using CellDrawHook = std::function<void(CellPaint &)>;
    // The hook draws the cell; it calls drawDefault() for the grid's own drawing (after changing
    // colours or text) and may draw more afterwards.
    void setCellDrawHook(CellDrawHook hook);
    struct FooterPaint
    {
        QPainter *painter = nullptr;
        QRect rect;
        int column = -1;
        GridColumn *gridColumn = nullptr;
        QVariant value;
        QString text;
        QColor background;
        QColor foreground;
        std::function<void()> drawDefault;
    };
    using FooterDrawHook = std::function<void(FooterPaint &)>;
    void setFooterDrawHook(FooterDrawHook hook);
    const CellDrawHook &cellDrawHook() const { return m_cellHook; }
    const FooterDrawHook &footerDrawHook() const { return m_footerHook; }

    // ---- parts ----
    GridView *view() const { return m_view; }
    GridView *frozenView() const { return m_frozenView; }
    GridFooter *footer() const { return m_footer; }
    QScrollBar *horizontalScrollBar() const { return m_hbar; }

signals:
    void titleClicked(int column);
    void editButtonClicked(int column, int button);
    // The user chose a line of a pick list (its index) or a row of a drop-down grid.
    void dropDownAccepted(int column, int row);
    // A drop-down is about to open (the window may fill or reopen its dataset now).
    void dropDownOpening(int column);
    // The user sized a column's text drop-down with its grip (the column keeps the size).
    void dropDownResized(int column);
    // The user chose the new-entry line of a drop-down: nothing was written.
    void newEntryRequested(int column);
    // Every keystroke in the editor. The grid has already written the text into the record when
    // it could (a numeric field refuses "12。5" or "1x", and keeps its last value): a document
    // works its line's figures out from `text`, never by comparing it with the record, which
    // holds the typed value already.
    void editTextChanged(int column, const QString &text);
    // Escape took back what was typed into a cell of `row` and put the line back as it stood
    // before the first key: what a window works out from its lines as the clerk types (the
    // header's totals) is to be worked out again from the lines as they now stand.
    void linePutBack(int row);
    void currentColumnChanged(int column);
    void cellPressed(int row, int column, const QPoint &pos); // pos in the grid's coordinates
    void cellDoubleClicked(int row, int column);
    void keyPressed(QKeyEvent *event);
    void keyReleased(QKeyEvent *event);
    void ticksChanged();

protected:
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    friend class GridColumn;
    friend class GridView;
    friend class GridDelegate;
    friend class GridIndicator;
    friend class GridHeader;
    friend class GridFooter;

    void columnChanged(GridColumn *c, GridColumn::Change what);
    void applyColumnLayout();
    void applyColumnLayout(int col);
    void updateFrozenGeometry();
    // Gives the frozen pane the model and the shared selection (on) or takes them away.
    void attachFrozenPane(bool on);
    void updateRowHeights();
    void updateTitleHeight();

    // following the dataset
    void onDataSetCurrentChanged();
    void watchCurrentRow();
    void onDataSetRowsReset();
    void onDataSetStateChanged();
    void onViewCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void onViewCurrentColumnChanged(const QModelIndex &current, const QModelIndex &previous);
    // Arms the catch-up with the dataset's current row: at the next turn of the event loop, or
    // (afterLayout) when the views lay out rows the dataset put in a new order.
    void requestSync(bool afterLayout = false);
    void syncIfPending();
    void postOpenEditor();
    void setCurrentCell(int row, int column);
    GridView *viewFor(int column) const;
    bool moveDataSetTo(int row);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool ownsWidget(QWidget *w) const;
    bool ownsPopup(QWidget *w) const;
    bool canAppend() const;
    void onTitleClicked(int column);
    // GridColumnFit.cpp: widens one column for its title and the rows [first, end).
    void fitColumn(int column, int first, int end);
    void fitRow(int row);
    void onSectionResized(int column, int newSize);

    // keys and editing (DataGridEditing.cpp)
    bool handleKey(QKeyEvent *e, bool inEditor);
    void handleKeyRelease(QKeyEvent *e);
    void editorCreated(QLineEdit *editor, int row, int column);
    void editorTextEdited(const QString &text);
    bool revertEditor();
    void moveVertically(int delta);
    bool moveHorizontally(int delta);
    // The next visible editable column from `from` on in steps of delta; -1 when none.
    int nextTabColumn(int from, int delta) const;
    void pressCell(int row, int column, const QPoint &viewportPos, GridView *view);
    void acceptPickList(int column, int index, const QString &text);
    void acceptDropDownGrid(int column);
    void openQueryDropDown(int column, const QRect &anchor, int width);
    void acceptQueryDropDown(int column);
    void ensureDropGrid();
    void sayPickOnly(int column);
    void sayReadOnly(int column);
    QRect cellRectInGrid(int row, int column) const;

    db::DataSet *m_dsRaw = nullptr;
    DataGridModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    GridView *m_view = nullptr;
    GridView *m_frozenView = nullptr;
    GridFooter *m_footer = nullptr;
    QScrollBar *m_hbar = nullptr;
    GridStyle m_style;
    QColor m_alternateColor;
    std::vector<QMetaObject::Connection> m_dsConns;
    QMetaObject::Connection m_currentConn; // to the dataset's currentChanged, dropped while a catch-up is pending

    bool m_readOnly = false;
    bool m_rowsFitText = false;
    bool m_rowSelect = false;
    bool m_alwaysShowEditor = true;
    bool m_enterMoves = true;
    // Every grid's Tab passes over cells that take no typing from the start: a clerk typing along
    // a line never knows which cells only show, and a figure typed into one of them is lost.
    bool m_tabEditable = true;
    bool m_confirmDelete = true;
    QString m_deleteQuestion = QStringLiteral("删除记录吗？");
    bool m_cancelOnExit = true;
    bool m_allowAppend = true;
    bool m_allowInsert = true;
    bool m_allowDelete = true;
    bool m_titleSort = false;
    int m_frozen = 0;
    bool m_indicator = true;
    bool m_titles = true;
    bool m_hbarWanted = true;
    int m_rowHeight = 0;
    bool m_gridLines = true;
    bool m_applyingLayout = false;
    bool m_destroying = false;

    bool m_multiSelect = false;
    bool m_indicatorTicks = true;
    QSet<qint64> m_ticks;

    // current row following
    bool m_syncPending = false;
    bool m_syncPosted = false;
    QBasicTimer m_layoutSync; // the catch-up after a new order of the rows
    bool m_editorPosted = false;
    bool m_fromDataSet = false;  // the views are being moved to the dataset's row
    bool m_movingDataSet = false; // the dataset is being moved to the views' row
    int m_lastColumn = -1;

    // editor
    QPointer<QLineEdit> m_editor;
    int m_editorRow = -1;
    int m_editorColumn = -1;
    QString m_editorOriginal;
    // The line's values when the editor opened: Escape puts back every figure the typing moved
    // (the window works some out as the clerk types), not only the cell's own.
    QList<QVariant> m_editorLine;
    bool m_editorTyped = false;
    KeyFilter m_keyFilter;
    KeyFilter m_baseKeyFilter;
    QPointer<DropDownList> m_dropList;
    QPointer<DropDownGrid> m_dropGrid;
    QPointer<db::DataSet> m_optionRows; // the rows of the open query drop-down (one per opening)
    // The cell last told that it takes only a pick (column, row), told once while the clerk stays
    // in it: forgotten when another cell becomes current.
    std::optional<QPoint> m_pickOnlySaid;
    // How many times a cell's edit button has been pressed, by a click or a key, or a window
    // answered a typed key in its place (noteTypingAnswered).
    int m_buttonPresses = 0;

    CellDrawHook m_cellHook;
    FooterDrawHook m_footerHook;
};

} // namespace widgets
