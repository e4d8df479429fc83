#pragma once
#include "platform/data/DataSet.h"
#include <QHash>

namespace db {

// A dataset opened from SQL text with ":name" parameters. Posts write to the update table
// (by default the single table of a "select ... from Table" statement) by its primary key.
class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    Query(Connection *con, const QString &sql, QObject *parent = nullptr);

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QVariantMap params() const { return m_params; }
    void clearParams() { m_params.clear(); }
    // Runs the SQL as a statement without a result set; returns the affected rows.
    int execSql();

    // The columns the rows are to hold (any letter case): with some, each statement opened reads
    // only those of its result columns (and what its order needs), not every one. Empty: every
    // column. A name the statement does not give is left out; the rows then lack it.
    void setReadColumns(const QStringList &columns) { m_readColumns = columns; }
    QStringList readColumns() const { return m_readColumns; }
    // With read columns: whether the statement's other columns keep their fields (NULL in the
    // rows read, each row read whole by its key when one of them is read: Field::isUnread,
    // DataSet::completeRow), for a list whose card edits its rows. Off: the rows lack them.
    void setWholeRowOnDemand(bool on) { m_wholeOnDemand = on; }

    // The statement the rows held were read by and its parameters: sql() (narrowed to the read
    // columns) and params(), or that statement wrapped to the order and filter the server gave them in.
    QString readSql() const { return !m_shapedSql.isEmpty() ? m_shapedSql : m_openedSql.isEmpty() ? m_sql : m_openedSql; }
    QVariantMap readParams() const;

    // The first table after FROM in a plain single-table select; empty otherwise.
    static QString tableOfSelect(const QString &sql);

protected:
    void doOpen() override;
    void doInsertRow(Row &row) override { writeInsert(row); }
    void doUpdateRow(Row &row) override { writeUpdate(row); }
    void doDeleteRow(const Row &row) override { writeDelete(row); }
    void masterChanged() override;
    bool writesSql() const override { return true; }
    bool doOpenShaped(const ServerShape &shape) override;
    bool statementOrder(std::vector<std::pair<int, bool>> *keys) const override;
    bool readUnreadCells(const RowValues &row, const std::vector<int> &fields, QVariantList *values) override;

private:
    QVariantMap boundParams() const;
    // sql() reading only the read columns (asking the server once per statement for its result
    // columns), or sql() itself.
    QString narrowedSql();
    QStringList m_readColumns;
    struct StatementColumns
    {
        QStringList names;
        QList<QMetaType::Type> types;
    };
    QHash<QString, StatementColumns> m_statementColumns; // statement -> its result columns
    QString m_openedSql; // the statement of the last open, narrowed
    QStringList m_picked; // the columns it reads
    bool m_wholeOnDemand = false;
    QString m_sql;
    QVariantMap m_params; // lower-case names
    QString m_shapedSql;  // the statement of the rows held when the server shaped them
    QVariantMap m_shapedParams; // the values that statement binds besides the list's own
};

} // namespace db
