#pragma once
#include "platform/data/Field.h"
#include "platform/data/RowValues.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Result;
struct BatchStatement;
struct ColumnLimit;

// A set of rows held in memory after open, with a current row and the classic edit states.
// The base class works in memory only (fields added by addField, rows appended); Query fills it
// from SQL and writes posts back through bound statements by the update table's primary key.
class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Event {
        BeforeOpen, AfterOpen, BeforeClose, AfterClose,
        BeforeInsert, NewRecord, AfterInsert,
        BeforeEdit, AfterEdit, BeforePost, AfterPost,
        BeforeCancel, AfterCancel, BeforeDelete, AfterDelete,
        BeforeScroll, AfterScroll, CalcFields,
        BeforeRefresh, AfterRefresh,
        Count_
    };
    enum LocateOption { NoOptions = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    using Handler = std::function<void(DataSet &)>;
    using Bookmark = qint64; // -1 is no bookmark
    using Predicate = std::function<bool(const DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // The connection is held weakly: a dataset that outlives it (a window kept for the program's
    // life) finds none, never a freed one.
    void setConnection(Connection *con);
    Connection *connection() const;

    // ---- events ----
    void on(Event e, Handler h);
    void clearHandlers(Event e);

    // ---- lifecycle ----
    bool open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    void setActive(bool a) { a ? void(open()) : close(); }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Re-reads the rows and returns to the row with the same key (or the same position).
    bool refresh();

    // ---- fields ----
    // In-memory datasets and calculated fields: call before open.
    Field *addField(const QString &name, QMetaType::Type type, Field::Kind kind = Field::Kind::Data);
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int i) const { return m_fields.at(size_t(i)).get(); }
    Field *findField(const QString &name) const;
    Field *fieldByName(const QString &name) const; // throws DbError when missing
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;
    QVariant value(const QString &name) const { return fieldByName(name)->value(); }
    void setValue(const QString &name, const QVariant &v) { fieldByName(name)->setValue(v); }

    // ---- navigation (positions are 0-based rows of the visible, filtered and sorted view) ----
    bool first();
    bool last();
    bool next();
    bool prior();
    int moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_view.empty(); }
    int recordCount() const { return int(m_view.size()); }
    int recNo() const { return m_view.empty() ? 0 : m_cur + 1; } // 1-based
    void setRecNo(int recNo) { moveTo(recNo - 1); }
    int currentRow() const { return m_view.empty() ? -1 : m_cur; }
    bool moveTo(int row);

    // ---- editing ----
    // Edits the current row, read whole first where the dataset read only some of its columns.
    bool edit();
    bool insert();
    bool append();
    bool post();
    void cancel();
    bool deleteRecord();
    // Posts a pending edit; used before scrolls, closes of masters and saves.
    bool checkBrowseMode();
    bool isModified() const { return m_modified; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool isReadOnly() const { return m_readOnly; }
    // Appends a row with the given values in one step (in-memory datasets, fixtures).
    bool appendRecord(const QVariantList &values);

    // ---- writing back ----
    void setUpdateTable(const QString &t) { m_updateTable = t; }
    QString updateTable() const { return m_updateTable; }
    void setKeyFields(const QStringList &k) { m_keyFields = k; }
    QStringList keyFields() const;

    // ---- cached updates ----
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cached; }
    bool updatesPending() const;
    // Writes every cached change in one transaction; on failure rolls back, keeps the cache and throws.
    void applyUpdates();
    void cancelUpdates();

    // ---- master-detail: parameters named like the master's fields follow its current row ----
    void setMasterSource(DataSet *master, const QStringList &masterFields);
    DataSet *masterSource() const { return m_master; }

    // ---- filter, sort, locate ----
    // A text filter: comparisons (= <> < > <= >= like) of a field with a literal, "is null",
    // joined by and/or/not with parentheses. Field names are checked against the dataset.
    void setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFilterFunction(Predicate p);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    // "field [ASC|DESC], ..." over known fields only.
    void setSort(const QString &sort);
    // True while rowsReset is sent for a new order of the very rows shown before (a sort).
    bool resetIsReorder() const { return m_reorderOnly; }
    QString sort() const { return m_sortText; }
    bool locate(const QString &field, const QVariant &value, LocateOptions opts = NoOptions);
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions opts = NoOptions);
    QVariant lookup(const QStringList &keyFields, const QVariantList &keyValues, const QString &resultField) const;

    // ---- sort and filter by the server (lists over years of bills) ----
    // A filter on one field that the server can apply as the dataset does: Equals a number (a
    // number field; a null value matches nothing), Contains a text (a text field, letter case
    // ignored). It takes the place of the filter function.
    struct FieldMatch
    {
        enum Op { Equals, Contains };
        QString field;
        Op op = Equals;
        QVariant value;
    };
    void setFilterMatch(const FieldMatch &match);
    // With a positive count, a sort, or a filter set by setFilterMatch or by a filter text the
    // server reads alike (see FilterExpr::toServer), on a dataset still reading its rows has the
    // server read the rows again in that order and filtered, streaming as at open (the rows held
    // must be as read: no edit, cached change or row taken out). Rows all held are sorted and
    // filtered where they are, however many (the server is asked again only for a filter on rows
    // it already filtered: the others are not held). With 0 (the default) the dataset reads every
    // row and sorts or filters them itself, in the same order. The count also tells the
    // exports past which size a list goes out as the server reads it (see viewIsAsRead).
    void setServerShapeRows(int rows) { m_serverShapeRows = rows; }
    int serverShapeRows() const { return m_serverShapeRows; }
    // Whether the rows held were ordered or filtered by the server.
    bool shapedByServer() const { return m_serverSorted || m_serverFiltered; }
    // A view that names rows by their places (a grid's ticks) says so while it does: the server
    // then does not read the rows again in another order or filter.
    void setRowsHeldByPlace(bool on) { m_rowsHeldByPlace = on; }
    // True while rowsReset tells of rows the server read again in another shape: the places
    // hold other rows now.
    bool resetIsReread() const { return m_rereading; }
    // Whether the view shows the rows of the statement they were read by, in its order: the
    // dataset neither sorts nor filters them itself (the server gave the order and the match),
    // and no row is being edited or inserted, or was changed or taken out here.
    bool viewIsAsRead() const;

    // ---- bookmarks ----
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    bool gotoBookmark(Bookmark b);

    // ---- clone: a second cursor over the same rows ----
    void cloneCursor(DataSet *source);

    // ---- rows read narrowed ----
    // Whether some fields are columns a narrowed read left out (Field::isUnread).
    bool hasUnreadFields() const { return m_hasUnread; }
    // Reads the left-out columns of a view row (the current one by default) by its key, so a
    // card editing it shows and keeps every column; true when the row is whole (or no column was
    // left out). Anything reading an unread field of the current row (Field::value) or of any
    // row (valueAt) reads its row whole first.
    bool completeRow(int row = -1);

    // ---- views ----
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    // Value of a field at a view row without moving (for grids and sums).
    QVariant valueAt(int row, int fieldIndex) const;
    // The value at a view row as a number, as valueAt(row, fieldIndex).toDouble() reads it, but
    // without a QVariant for numbers as read (sums over every row). *null: whether it is NULL.
    double numberAt(int row, int fieldIndex, bool *null = nullptr) const;
    // numberAt of every view row at once into *out (NULL as 0) when out is given; returns the sum
    // of the values that are not NULL, added in row order (footer sums over every row).
    double numbersAt(int fieldIndex, std::vector<double> *out) const;
    // The cell of a field at a view row as the dataset holds it (the edit buffer's for the row
    // being edited), for readers that take typed values without a QVariant; null when out of range.
    const RowValues::Cell *cellAt(int row, int fieldIndex) const
    {
        // Read for every cell a grid paints or a walk over the rows reads: kept here, inline,
        // the row being edited and the fields left unread taken aside.
        if (size_t(row) >= m_view.size() || size_t(fieldIndex) >= m_fields.size())
            return nullptr;
        if ((row == m_cur && isEditing()) || m_hasUnread) [[unlikely]]
            return cellAside(row, fieldIndex);
        // A row holds a cell for every field (calculated ones too), or fewer when fields were
        // added later: cellAt of the row says which.
        return m_store->rows[size_t(m_view[size_t(row)])].values.cellAt(fieldIndex);
    }
    // The row the fields read in place of the current one while the dataset filters its rows or
    // works out calculated fields (null otherwise): a predicate over many rows reads its cells
    // here, in place, as its fields would read them.
    const RowValues *filterRow() const { return m_ctxRow; }
    // Every cell of a view row at once, as cellAt gives them one by one (cellAt(i) of the result is
    // cellAt(row, i)): a reader of many fields of a row looks the row up once. Null out of range.
    const RowValues *rowAt(int row) const;
    // The rows of long lists read again are freed on a thread of their own; this waits until
    // every such list's old rows are gone.
    static void waitForReleasedRows();
    // The field's display text (get-text hook and format) at a view row, without moving.
    QString displayTextAt(int row, int fieldIndex) const;
    // Positions where a row's store index is; grids keep their own row order through this.
    Bookmark bookmarkAt(int row) const;

    // ---- rows brought in while the user already works (lists over years of bills) ----
    // With a positive count a Query opens with that many rows read and brings the rest in slices
    // on the event loop, telling views by rowsAppended. Whatever needs every row (sort, filter,
    // locate, lookup, last, a step past the last row read, edits) first waits for the rest.
    // 0, the default: every row is read at open.
    void setFirstRows(int rows) { m_firstRows = rows; }
    int firstRows() const { return m_firstRows; }
    bool isFetching() const { return m_stream != nullptr; }
    // Reads every row still to come now, sending fetchProgress as it goes.
    void fetchAll();
    // Takes rows (by bookmark) out of the dataset without writing anything: rows the server has
    // already taken out of the statement's answer, so the rows in hand agree with it without
    // reading it again. Browse state only; a row with a cached change is kept; the other rows keep
    // their order and the current row.
    void forgetRows(const QList<Bookmark> &rows);
    // Lets go of the rows still to come, keeping those read (a picker closed with its choice).
    void stopFetching();

signals:
    void stateChanged();
    void currentChanged(int row);    // after a scroll, when controls are enabled
    void rowsReset();                // open, close, refresh, filter, sort, enableControls
    void rowChanged(int row);        // values of a row changed (field edit, post, cancel)
    void rowInserted(int row);
    void rowRemoved(int row);
    void fieldChanged(db::Field *field);
    // The current row moved or its values were posted; details of a master-detail link follow
    // it. Held back while controls are disabled and sent once when they are enabled again.
    void masterRowChanged();
    // Rows read in the background were added at the end of the view.
    void rowsAppended(int firstRow, int count);
    // Rows read so far while rows still come.
    void fetchProgress(int rowsRead);
    // The last row came in, or the reading stopped (closed, refreshed, failed).
    void fetchFinished();
    // Reading the rest failed; the rows read so far stay.
    void fetchFailed(const QString &message);

protected:
    struct Row
    {
        // The status sits in the tail padding of the values: 24 bytes a row, not 32.
        [[no_unique_address]] RowValues values;
        // Pending: being inserted, not yet posted. Discarded: gone for good (kept so indices stay stable).
        enum Status : quint8 { Unchanged, Modified, Inserted, Deleted, Pending, Discarded } status = Unchanged;
        // Read whole: the unread fields hold the row's own values (DataSet::completeRow).
        bool whole = false;
        KeptValues original; // values as last read from the database, kept only once a cached edit changed them
    };
    static_assert(sizeof(Row) <= 24);
    // Each asked column's sum of numbers over the store's rows in store order (NULLs left out),
    // added up as rows come in at the end once a footer asked for it, so a footer over rows shown
    // as stored needs no pass of its own after the first. In step with the store while version
    // equals the store's and rows its row count; any other change to the rows leaves them behind.
    // A column holding anything but numbers and NULLs has no sum here.
    struct RunningSums
    {
        int version = 0;
        size_t rows = 0;
        std::vector<double> sum;  // by field index
        std::vector<int> summed;  // the fields summed (asked for and numbers so far)
        std::vector<bool> lost;   // by field index: a value that is no number came in
    };
    struct Store
    {
        CellArena cells; // the values of the rows as read (before rows: they go after them)
        std::vector<Row> rows;
        TextArena texts; // the texts of the rows as read
        int version = 0;
        RunningSums sums;
    };

    // Subclasses fill the fields and rows of a fresh store. The base class keeps its fields.
    virtual void doOpen();
    virtual void doClose() {}
    virtual void doInsertRow(Row &row);
    virtual void doUpdateRow(Row &row);
    virtual void doDeleteRow(const Row &row);
    virtual void masterChanged();

    void clearFields();
    Field *defineField(const QString &name, QMetaType::Type type, Field::Kind kind = Field::Kind::Data);
    Store &store() { return *m_store; }
    void resetStore();
    QVariantMap masterParams() const;
    // For Query: builds and runs INSERT/UPDATE/DELETE on the update table.
    void writeInsert(Row &row);
    void writeUpdate(Row &row);
    void writeDelete(const Row &row);
    // Replaces the rows by a query's result; fields of the same name are kept with their settings.
    void loadFrom(Result &q);
    // As loadFrom, reading only the dataset's first rows; the rest stays in q to come later.
    void loadFirstFrom(Result &q);
    // For readers of a statement a block at a time that never hold every row (a long list's
    // export): replaces the rows by up to maxRows more rows of q, all in the view as read (the
    // first call, with firstBlock, takes q's columns as the fields); false when q had none left.
    bool readBlock(Result &q, bool firstBlock, qint64 maxRows);
    // Whether posts go through writeInsert/writeUpdate/writeDelete (saves can then be batched).
    virtual bool writesSql() const { return false; }
    // The statement's own order as the dataset's fields (field index, descending), for rows held
    // in another order (the server sorted them while they came) sorted here again: false when
    // that order is not one of result columns (it cannot be worked out from the rows).
    virtual bool statementOrder(std::vector<std::pair<int, bool>> *) const { return false; }
    // What the server is asked for: result columns in order, directions, the match.
    struct ServerShape
    {
        std::vector<std::pair<const Field *, bool>> order; // field, descending
        const Field *matchField = nullptr;
        FieldMatch match;
        // The filter text as a condition on the result columns read as "tavrel_list.<column>"
        // (empty: none), its bound values and the columns it reads.
        QString condition;
        QVariantMap conditionParams;
        QStringList conditionColumns;
    };
    // Fills a fresh store with the statement's rows in that shape as doOpen does (the first rows,
    // the rest to come). False, with nothing changed, when the dataset cannot ask for it.
    virtual bool doOpenShaped(const ServerShape &) { return false; }
    // The statement's columns a narrowed read leaves out (name, type): the next open gives the
    // dataset a field for each (Field::isUnread), NULL until its row is read whole. Empty: none.
    void setUnreadColumns(std::vector<std::pair<QString, QMetaType::Type>> columns) { m_unreadColumns = std::move(columns); }
    // The values of the unread fields of a row (fields by index), read by its key; false when the
    // row cannot be found so.
    virtual bool readUnreadCells(const RowValues &, const std::vector<int> &, QVariantList *) { return false; }
    // A result's value as a read of rows types it (dates and numbers by the column's declared type).
    static QVariant typedValue(Result &r, int column);

private:
    friend class Field;
    // One statement of a save. Its placeholders are p0, p1, ... for the values written, then
    // k0, k1, ... for the key, each once and in that order, so the values go by position. The
    // values of a save's statements are kept one after the other in one array.
    struct Write
    {
        enum Kind { Insert, Update, Delete } kind;
        size_t row;
        QString sql;
        size_t from = 0, to = 0; // its values: p0, p1, ..., then k0, k1, ...
        int written = 0;         // how many of them are p's
        QList<int> returnIdx;    // fields filled from RETURNING
        // The values by their placeholders' names, for a statement sent alone.
        QVariantMap params(const std::vector<QVariant> &values) const;
    };
    // The update table's key and the column of each field, looked up once per save.
    struct WriteShape
    {
        QStringList keys;
        std::vector<int> keyFields; // the field of each key column, -1 where the dataset has none
        std::vector<QString> cols; // by field index; empty when the table has no such column
        std::vector<ColumnLimit> limits; // by field index: what the column can hold
        QHash<QByteArray, QString> updates; // statement text by the set of changed fields
        QByteArray lastChanged; // the set of changed fields of the update built last,
        QString lastUpdate;     // and its statement text
        struct Insert
        {
            QString sql;
            QList<int> returnIdx;
        };
        QHash<QByteArray, Insert> inserts; // by the set of fields given a value
        QString deleteSql;
    };
    WriteShape writeShape();
    // Each builds the row's statement (the text made once for the rows alike) and its values,
    // every value checked against its column.
    bool buildInsert(WriteShape &s, const Row &row, Write &w, std::vector<QVariant> &values);
    bool buildUpdate(WriteShape &s, const Row &row, Write &w, std::vector<QVariant> &values);
    void buildDelete(WriteShape &s, const Row &row, Write &w, std::vector<QVariant> &values);
    // Throws DbError naming the field when v does not fit its column (too long a text, a number
    // beyond the column's precision or integer range), before anything is sent.
    void checkFits(const Field &f, const ColumnLimit &limit, const QVariant &v) const;
    void finishWrite(const Write &w, Result &r, Row &row);
    void applyBatched(std::vector<std::pair<size_t, RowValues>> &written);
    void keepUntilSettled(const std::vector<size_t> &rowsTouched, std::vector<Row> before);
    // The field of each result column (-1: a repeated name), fields kept across re-opens.
    std::vector<int> takeColumns(Result &q);
    // Appends at most maxRows rows of q to the store; false when q has no more.
    bool appendRows(Result &q, const std::vector<int> &colToField, qint64 maxRows);
    void finishColumnTypes();
    // Whether the running sums cover every row of the store as it is now.
    bool sumsInStep() const;
    // Adds the store's row i, the next one after those summed, to the running sums.
    void addToSums(size_t i);
    // Starts the running sum of a field over the rows summed so far; false when a value is no
    // number (the field is then never summed so).
    bool startSum(int fieldIndex) const;
    // Bumps the store's version after rows were only added at its end, keeping the running sums
    // with it when they were in step.
    void noteRowsAdded();
    // The running sum of a field when it equals what a pass over the view would add up: the view
    // shows every stored row in store order, nothing is being edited.
    bool keptSum(int fieldIndex, double *sum) const;
    struct Stream;
    // Reads up to maxRows more rows (or until budgetMs passed) into the store and the view;
    // tells the views. Ends the stream when the last row is in.
    void fetchStep(qint64 maxRows, qint64 budgetMs);
    void scheduleFetch();
    // After open or refresh: a view that filters or sorts needs every row at once, unless the
    // server gives them in that shape.
    void settleStreamAtOpen();
    // Whether a sort (filterChange false) or filter now goes to the server (see setServerShapeRows).
    bool wantsServerShape(bool filterChange) const;
    // Whether the rows held are every row the view needs, in the statement's order or with the
    // keys to put them back in it: a sort (and, unless the server filtered them, a filter)
    // is then worked out here, without reading them again.
    bool shapesHeldRows(bool filterChange) const;
    // refresh() after the server gave the rows held in another shape, telling the views so.
    void rereadRows();
    // Reads the rows again from the server in the sort's order and the match's filter and tells
    // the views; false (nothing changed) when the shape is not the server's to give.
    bool shapeOnServer();
    // readShaped without the view: fills the store only.
    bool readShaped();
    // After a filter change: asks the server, reads the rows again or filters those held.
    void filterChanged();
    // The stream of the rows as read, ended: the dataset forgets the server gave their shape.
    void forgetServerShape()
    {
        m_serverSorted = m_serverFiltered = m_storeReordered = false;
        m_statementKeys.clear();
    }
    void endStream(bool tell);
    QVariant readField(int index) const;
    void completeQuietly(int row);
    // Reads the view row whole when the field is one a narrowed read left out.
    void completeUnread(int row, int fieldIndex) const;
    // cellAt for the row being edited: its edit buffer's cell.
    const RowValues::Cell *editedCellAt(int fieldIndex) const;
    // cellAt of the row being edited (its edit buffer's) or of a dataset with fields left unread
    // (the row read whole first when the field is one of them).
    const RowValues::Cell *cellAside(int row, int fieldIndex) const;
    // The cell readField would turn into a QVariant (null past the row's end or without a row).
    const RowValues::Cell *readCell(int index) const;
    void writeField(int index, const QVariant &v);
    bool fire(Event e);  // false when a handler threw Abort
    void fireAfter(Event e);
    void calcFields(Row &row);
    void calcFields(RowValues &values); // in place (the edit buffer)
    // everyRow: the caller knows the view shows every stored row, as rebuilt it would.
    void rebuildView(bool keepPosition, bool everyRow = false);
    void syncView();
    void setState(State s);
    void notifyScroll();
    bool insertAt(bool atEnd);
    void applyFilterAndSortTexts();
    // Rebuilds the visible rows after a filter or sort change and tells the views.
    void reshapeView(bool notifyDetails);
    // Rebuilds the view after a sort change (the same rows, ordered anew) and tells the views.
    void reorderView();
    std::vector<std::pair<int, bool>> parseSort(const QString &sort) const;
    // Orders m_view (rows in store order) by m_sortKeys; storeOrder: m_view holds every stored
    // row. Going up, rows with equal keys keep the store's order; going down (the first key
    // descending) the order going up is turned round whole, equal rows included.
    void sortView(bool storeOrder);
    // sortView with equal rows in the store's order whatever the direction (stable).
    void sortViewStable(bool storeOrder);
    // sortView for one column of texts; false when the column holds other values as well.
    bool sortTexts(int fieldIndex, bool descending);
    // Compares two rows by the sort keys from firstKey on, descending keys reversed.
    int compareRows(int a, int b, size_t firstKey) const;
    void dropPendingInsert(int pos);
    void notifyMaster();
    bool quiet() const { return m_disableCount > 0; }
    bool passesFilter(Row &row);
    QVariant coerce(int index, const QVariant &v) const;
    void checkRequired();
    void checkActive() const;
    void detachMaster();
    bool rowMatches(const Row &row, const QStringList &fields, const QVariantList &values, LocateOptions opts) const;
    const Row *currentRowPtr() const;
    int storeIndex() const;
    void setBof(bool b) { m_bof = b; }

    QPointer<Connection> m_con;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> index
    std::vector<std::vector<Handler>> m_handlers;
    std::shared_ptr<Store> m_store;
    int m_seenVersion = 0;
    bool m_reorderOnly = false;
    std::vector<int> m_view; // store indices of the visible rows, in order
    int m_cur = 0;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    RowValues m_buffer; // edit buffer of the current row, written in place
    int m_pendingInsert = -1;   // store index of a row being inserted
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_cached = false;
    QString m_updateTable;
    QStringList m_keyFields;
    DataSet *m_master = nullptr;
    QStringList m_masterFields;
    QMetaObject::Connection m_masterConn[2];
    QString m_filterText;
    Predicate m_filterFn;
    FieldMatch m_match;
    bool m_hasMatch = false;
    int m_serverShapeRows = 0;
    bool m_rowsHeldByPlace = false;
    bool m_rereading = false;
    bool m_serverSorted = false;   // the store's rows came in m_sortKeys' order
    bool m_serverFiltered = false; // the store holds only the rows of m_match
    // The store's rows came in an order of the server's, not the statement's; m_statementKeys
    // (when m_statementKnown) put them back in the statement's, breaking the ties of a sort here.
    bool m_storeReordered = false;
    bool m_statementKnown = false;
    std::vector<std::pair<int, bool>> m_statementKeys;
    Predicate m_filterExpr;
    bool m_filtered = false;
    QString m_sortText;
    std::vector<std::pair<int, bool>> m_sortKeys; // field index, descending
    int m_disableCount = 0;
    bool m_inCalc = false;
    mutable RowValues *m_ctxRow = nullptr; // row read by filters, calculated fields, display texts
    mutable bool m_posValid = false;               // m_pos matches m_view
    mutable std::vector<int> m_pos;                // store index -> view row
    int viewPosition(Bookmark b) const;
    bool m_masterDirty = false;
    std::unique_ptr<Stream> m_stream;
    std::vector<int> m_blockColumns; // readBlock: the field of each result column
    std::vector<std::pair<QString, QMetaType::Type>> m_unreadColumns;
    bool m_hasUnread = false;
    int m_firstRows = 0;
    quint64 m_streamGeneration = 0;
    bool m_inFetch = false;
    friend class Query;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)

} // namespace db
