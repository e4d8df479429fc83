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

    // The first table after FROM in a plain single-table select; empty otherwise.
    static QString tableOfSelect(const QString &sql);

protected:
    void doOpen() override;
    void doInsertRow(Row &row) override { writeInsert(row); }
    void doUpdateRow(Row &row) override { writeUpdate(row); }
    void doDeleteRow(const Row &row) override { writeDelete(row); }
    void masterChanged() override;
    bool writesSql() const override { return true; }

private:
    QVariantMap boundParams() const;
    QString m_sql;
    QVariantMap m_params; // lower-case names
};

} // namespace db
