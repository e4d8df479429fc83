#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>

namespace {
db::Connection *s_con = nullptr;
std::function<void(const QString &)> s_logWriter;
bool s_busy = false; // whether the busy cursor is ours on the override stack

db::Result firstRow(const QString &sql, const QVariantMap &params, bool *found)
{
    auto q = CON().exec(sql, params);
    *found = q.next();
    return q;
}

QVariant fieldOfFirstRow(const QString &sql, const QString &fieldName, const QVariantMap &params)
{
    bool found = false;
    auto q = firstRow(sql, params, &found);
    if (!found)
        return {};
    const auto rec = q.record();
    int idx = rec.indexOf(fieldName);
    if (idx < 0) {
        for (int i = 0; i < rec.count() && idx < 0; ++i)
            if (rec.fieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0)
                idx = i;
    }
    if (idx < 0)
        throw db::DbError(QStringLiteral("找不到字段'%1'").arg(fieldName), sql);
    return q.value(idx);
}
} // namespace

void SetCommonConnection(db::Connection *con)
{
    s_con = con;
}

db::Connection *CommonConnection()
{
    return s_con;
}

db::Connection &CON()
{
    if (!s_con)
        throw db::DbError(QStringLiteral("数据库未连接"));
    return *s_con;
}

bool DeleteRecordInTransaction(db::DataSet &ds)
{
    if (!s_con)
        return ds.deleteRecord();
    db::Transaction tx(*s_con);
    if (!ds.deleteRecord())
        return false;
    tx.commit();
    return true;
}

namespace {
// The program's connection a query was last put on here, kept on the query as an address (it is
// only compared, never followed).
constexpr char ProgramConnectionProperty[] = "tavrelProgramConnection";

// A query without a connection, or on the program's connection, runs on the program's connection
// of now: a window that outlives a connection (the program connected anew, and the old one was
// closed or deleted; a deleted one the dataset no longer holds) reloads on the new one instead of
// reading through the old. A query a window put on a connection of its own keeps it.
void followProgramConnection(db::Query &q)
{
    db::Connection *now = s_con;
    db::Connection *on = q.connection();
    if (!now)
        return;
    const quintptr putOn = q.property(ProgramConnectionProperty).value<quintptr>();
    if (on && on != now && quintptr(on) != putOn)
        return;
    if (on != now)
        q.setConnection(now);
    q.setProperty(ProgramConnectionProperty, QVariant::fromValue(quintptr(now)));
}
} // namespace

void SetDataSetSQL(db::DataSet &ds, const QString &sql, const QVariantMap &params)
{
    auto *q = qobject_cast<db::Query *>(&ds);
    if (!q)
        return;
    q->close();
    followProgramConnection(*q);
    q->setSql(sql);
    q->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        q->setParam(it.key(), it.value());
}

void OpenSQL(db::DataSet &ds, const QString &sql, const QVariantMap &params)
{
    if (!qobject_cast<db::Query *>(&ds))
        return;
    SetDataSetSQL(ds, sql, params);
    ds.open();
}

void Reopen(db::DataSet &ds)
{
    ds.close();
    ds.open();
}

void ExecQuerySQL(db::Query &q, const QString &sql, const QVariantMap &params)
{
    SetDataSetSQL(q, sql, params);
    q.execSql();
}

void ExecCommand(const QString &sql, const QVariantMap &params)
{
    if (sql.trimmed().isEmpty())
        return;
    CON().execute(sql, params);
}

QString QueryString(const QString &sql, const QString &fieldName, const QVariantMap &params)
{
    const QVariant v = fieldOfFirstRow(sql, fieldName, params);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}

double QueryFloat(const QString &sql, const QString &fieldName, const QVariantMap &params)
{
    const QVariant v = fieldOfFirstRow(sql, fieldName, params);
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw db::DbError(QStringLiteral("'%1'不是有效的数值").arg(v.toString()), sql);
    return d;
}

bool IsPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool RecordExists(const QString &table, const QString &field, const QVariant &value)
{
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(field))
        throw db::DbError(QStringLiteral("无效的表名或字段名: %1.%2").arg(table, field));
    return SQLHasRows(QStringLiteral("select 1 from %1 where %2 = :v limit 1").arg(table, field),
                      {{QStringLiteral("v"), value}});
}

bool SQLHasRows(const QString &sql, const QVariantMap &params)
{
    bool found = false;
    firstRow(sql, params, &found);
    return found;
}

void SetBusyCursor(bool busy)
{
    // Only a widgets program shows the hourglass; the check by class name keeps this file, the
    // statement helpers, free of the widgets module.
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("QApplication"))
        return;
    // A switch, not a counter: one "off" ends the hourglass however often it was turned on.
    if (busy && !s_busy) {
        s_busy = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (!busy && s_busy) {
        s_busy = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void WriteOperationLog(const QString &text)
{
    if (s_logWriter)
        s_logWriter(text);
}

void SetOperationLogWriter(std::function<void(const QString &)> writer)
{
    s_logWriter = std::move(writer);
}
