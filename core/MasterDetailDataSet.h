#pragma once
// The master-detail component of every document window: it owns the bill's master and detail
// datasets, keeps the lines of the bill being edited, and saves lines and master row together.
//
// While a bill is inserted or edited its lines are kept in memory by the detail dataset (its
// changes are cached, nothing is written while the user types). Saving writes, in one
// transaction, the replacement of the bill's stored lines (one delete and batched multi-row
// inserts) and then the master row; a failure anywhere rolls both back and leaves the window in
// its edit state with the lines as typed. Deleting a bill deletes master and lines in one
// transaction, and an audited bill is refused again inside it.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "platform/data/DataSet.h"

namespace db {
class Connection;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

// A data source: the link between a dataset and the controls that show it.
class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr) : QObject(parent) {}
    db::DataSet *dataSet() const { return m_ds; }
    void setDataSet(db::DataSet *ds);

signals:
    // The dataset's edit state changed (and when another dataset is attached).
    void stateChange();
    void dataSetChanged();

private:
    QPointer<db::DataSet> m_ds;
    QMetaObject::Connection m_conn;
};

// Audit-lock settings of the component; a plain value, copied whole.
struct TCheckField
{
    bool CheckFieldActive = false;
    QString CheckField;
    bool isEdit = false; // also refuse edits of audited bills (full edition only)
};

class TMasterDetailDataSet : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(db::DataSet &)>;

    explicit TMasterDetailDataSet(QObject *parent = nullptr);
    ~TMasterDetailDataSet() override;

    // ---- settings, given before Loaded() ----
    TDataSource *MDataSource = nullptr;
    TDataSource *DDataSource = nullptr;
    db::Connection *Connection = nullptr;
    QString KeyField;
    QString MasterTableName;
    QString DTTableName;       // derived from TableStructor's table name when empty
    QStringList TableStructor; // the declaration of the lines' working table (its name gives DTTableName)
    TCheckField CheckField;
    widgets::DataGrid *DBGridEh = nullptr;

    // The window's handlers of the master's and the detail's events.
    Handler MasterAfterCancel, MasterAfterInsert, MasterBeforePost, MasterAfterPost, MasterBeforeEdit, MasterAfterEdit,
        MasterBeforeDelete, MasterAfterDelete, MasterBeforeScroll, MasterAfterScroll, MasterBeforeCancel;
    Handler DetailBeforeInsert, DetailAfterInsert, DetailBeforeEdit, DetailAfterEdit, DetailBeforePost, DetailAfterPost,
        DetailBeforeDelete, DetailAfterDelete, DetailBeforeScroll, DetailAfterScroll;

    // Checks the settings, binds the events, gives the data sources their datasets and opens the
    // (empty) master. Throws db::DbError with the setting's message when one is missing.
    void Loaded();
    bool isLoaded() const { return m_loaded; }

    db::Query *masterQuery() const { return m_master; }
    db::Query *detailQuery() const { return m_detail; }
    QString workTableName() const { return m_workTable; }

    // Opens the master on one bill ("select * from master where key = :no") and its lines.
    void OpenBill(const QString &billNo);
    // Opens the master on a statement of the caller (values bound) and the current bill's lines.
    // readColumns: the bills are read with only these columns (and the key), each read whole
    // when shown or edited (a window stepping through many bills); empty: read whole at once.
    void OpenMaster(const QString &sql, const QVariantMap &params = {}, const QStringList &readColumns = {});

    // Lines for which this returns false (view row of the detail) are not stored by a save.
    void setLineStoreFilter(std::function<bool(int row)> filter) { m_lineFilter = std::move(filter); }
    // Runs for a new bill inside the save transaction, before anything is written: gives the
    // bill the number it keeps (the key value the lines and the master row are then written
    // under), so an undone save gives its number back and no other save can draw it.
    void setInSaveNumbering(Handler numbering) { m_inSaveNumbering = std::move(numbering); }
    // Runs between the lines' write and the master row's write inside the save transaction (tests).
    void setBetweenLinesAndMasterHook(std::function<void()> hook) { m_betweenHook = std::move(hook); }
    // Runs after the master row's write, still inside the save transaction (figures the database
    // draws for the stored row, such as running numbers); an exception undoes the whole save.
    void setAfterMasterWrittenHook(std::function<void()> hook) { m_afterMasterHook = std::move(hook); }
    // Runs inside a bill's delete transaction after its master and lines are gone (rows kept
    // under the bill's number elsewhere); an exception undoes the whole delete.
    void setInDeleteHook(std::function<void(const QString &billNo)> hook) { m_deleteHook = std::move(hook); }
    // Statements of the last save (lines and master), for benchmarks.
    int lastSaveStatements() const { return m_lastSaveStatements; }

protected:
    // The edition's differences, set by TMasterDetailDataSetV1.
    bool m_simple = false;

    virtual void HandleMasterAfterInsert(db::DataSet &ds);
    virtual void HandleMasterBeforePost(db::DataSet &ds);
    virtual void HandleMasterAfterPost(db::DataSet &ds);
    virtual void HandleMasterAfterCancel(db::DataSet &ds);
    virtual void HandleMasterAfterDelete(db::DataSet &ds);
    virtual void HandleMasterAfterEdit(db::DataSet &ds);
    virtual void HandleMasterAfterScroll(db::DataSet &ds);
    virtual void HandleMasterBeforeDelete(db::DataSet &ds);
    virtual void HandleMasterBeforeEdit(db::DataSet &ds);

private:
    friend class MasterBillQuery;
    void checkSettings() const;
    void PrepareWorkTable();
    void OpenMasterAndDetail();
    void openLines(bool empty);
    void hideKeyColumn();
    void recomputeSums();
    QString billNo() const;
    bool storedAudited(const QString &no, bool lock);
    void refuse(const QString &no, const QString &what);
    void writeLines(const QString &no, bool replace);
    void rollbackSave();
    // Runs the master row's write inside the open save transaction and commits it.
    // stored: the master row is an update of a stored bill.
    void finishSave(const std::function<void()> &writeMaster, bool stored = false);
    void deleteBill(const QString &no);

    db::Query *m_master = nullptr;
    db::Query *m_detail = nullptr;
    QString m_workTable;
    QString m_masterSelect;
    QString m_deletingNo;
    QString m_linesNo;      // the bill whose stored lines the detail shows
    bool m_linesStored = false;
    bool m_loaded = false;
    bool m_saveOpen = false;
    quint64 m_saveStart = 0;
    int m_lastSaveStatements = 0;
    std::function<bool(int)> m_lineFilter;
    std::function<void()> m_betweenHook;
    Handler m_inSaveNumbering;
    std::function<void()> m_afterMasterHook;
    std::function<void(const QString &)> m_deleteHook;
};

// The simple edition's component: no declaration of a working table, the detail table named
// explicitly, audited bills neither edited nor deleted when the lock is on, and a failed write
// of the lines reported as "更新失败" and the save stopped.
class TMasterDetailDataSetV1 : public TMasterDetailDataSet
{
    Q_OBJECT
public:
    explicit TMasterDetailDataSetV1(QObject *parent = nullptr);
};
