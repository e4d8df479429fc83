#pragma once
// The query of the option-list drop-downs: a query with an option object that names its key
// column, and a refresh that reopens it and returns to the row with the same key. The data
// source beside it forwards the same operations to its dataset. Nothing here raises: each
// operation reports success or failure.
#include "platform/data/Query.h"
#include <QObject>
#include <QPointer>
#include <functional>

// Result codes of the refresh operations.
enum class WexResult { Ok = 0, Failed = 1 };

struct TWexSQLOption
{
    QString TableName;
    QString ColumnID;     // the key column that RefreshAtKey returns to
    QString ModifyColumn;
};

class IWexRefresh
{
public:
    virtual ~IWexRefresh() = default;
    // Prepares the object for a refresh; the query has nothing to prepare.
    virtual WexResult WexPrepare() = 0;
    // Statement logging of the drop-downs; no log file is written.
    virtual WexResult LogSQL(const QString &fileName, const QString &text, const QString &status) = 0;
    virtual WexResult RefreshAtKey(bool &found) = 0;
};

class TWexADOQuery : public db::Query, public IWexRefresh
{
    Q_OBJECT
public:
    explicit TWexADOQuery(QObject *parent = nullptr);

    TWexSQLOption WexSQLOption() const { return m_option; }
    void setWexSQLOption(const TWexSQLOption &option) { m_option = option; }

    using Notify = std::function<void(db::DataSet &)>;
    Notify BeforePreserve;
    Notify AfterPreserve;
    // Raise the two events (nothing calls them yet).
    virtual void DoBeforePreserve();
    virtual void DoAfterPreserve();

    WexResult WexPrepare() override { return WexResult::Ok; }
    WexResult LogSQL(const QString &fileName, const QString &text, const QString &status) override;
    // With ColumnID naming a field: remembers the current row's key, reopens and moves to the
    // row with that key (found tells whether it is still there; otherwise the row the reopen
    // left current stays). Without: reopens and leaves found as it was. A failure is logged
    // and swallowed.
    WexResult RefreshAtKey(bool &found) override;

    // The status passed to LogSQL last (tests and diagnostics).
    QString lastLogStatus() const { return m_lastStatus; }

private:
    TWexSQLOption m_option;
    QString m_lastStatus;
};

// A data source offering the same operations, forwarded to its dataset when that implements
// them (else Failed).
class TWexDataSource : public QObject, public IWexRefresh
{
    Q_OBJECT
public:
    explicit TWexDataSource(QObject *parent = nullptr) : QObject(parent) {}

    void setDataSet(db::DataSet *ds) { m_ds = ds; }
    db::DataSet *dataSet() const { return m_ds; }

    WexResult WexPrepare() override;
    WexResult LogSQL(const QString &fileName, const QString &text, const QString &status) override;
    WexResult RefreshAtKey(bool &found) override;

private:
    IWexRefresh *target() const;
    QPointer<db::DataSet> m_ds;
};

inline const QString WexLogFile = QStringLiteral("WexLog.log");

// Makes the query drop-downs of combo boxes and grid columns open their statement with a
// TWexADOQuery and a data source on it, logging each opening as "Sucess" or "Error".
void InstallWexQueryForDropDowns();
