#pragma once
#include "platform/data/DataSet.h"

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

    // The statement the rows held were read by and its parameters: sql() and params(), or the
    // statement wrapped to the order and filter the server gave them in.
    QString readSql() const { return m_shapedSql.isEmpty() ? m_sql : m_shapedSql; }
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

private:
    QVariantMap boundParams() const;
    QString m_sql;
    QVariantMap m_params; // lower-case names
    QString m_shapedSql;  // the statement of the rows held when the server shaped them
    QVariantMap m_shapedParams; // the values that statement binds besides the list's own
};

} // namespace db
