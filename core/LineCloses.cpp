#include "core/LineCloses.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include <QDateTime>

namespace wq {

namespace {
// The kinds of closes. Adding a kind is one row here.
const char *const kKinds[] = {
    "CKD", // delivery line not invoiced (OWarehouseDetail CKD, fintOrder)
    "WSH", // finished-goods receipt line not delivered (ProductIWDetail PKD, fintOrder)
    "GZD", // job-ticket line not delivered (WorkbillProduct GZD, fintOrder)
    "PKD", // job-ticket line not received into the finished-goods store (WorkbillProduct GZD, fintOrder)
    "WXD", // outsourcing order line not received (Scgl_WaixieDetail WXD, fintOrder)
    "YWD", // sales order line not delivered (OperationDetail YWD, fintOrder)
    "YWD1", // sales order line not produced (OperationDetail YWD, fintOrder)
    "BGJ", // quotation line not taken into orders (BGJDetail BGJ, fintOrder; the server raises its Fdbl1)
    "SOD", // purchase-order line not arrived (StockOrderDetail SOD, fintOrder)
    "RKD", // purchase receipt line not invoiced (IWarehouseDetail RKD, fintOrder)
};

void requireKind(const QString &kind)
{
    if (!IsKind(kind))
        throw db::DbError(QStringLiteral("无效的调整类型: %1").arg(kind));
}
} // namespace

QStringList Kinds()
{
    QStringList out;
    for (const char *k : kKinds)
        out << QLatin1String(k);
    return out;
}

bool IsKind(const QString &kind)
{
    return Kinds().contains(kind);
}

QString NotClosed(const QString &kind, const QString &billExpr, const QString &lineExpr)
{
    requireKind(kind);
    return QStringLiteral(" and not exists (select 1 from Base_WqClose wqc where wqc.fstrKind = '%1' "
                          "and wqc.fstrBill = %2 and wqc.fintLine = %3)")
        .arg(kind, billExpr, lineExpr);
}

QString Closed(const QString &kind, const QString &billExpr, const QString &lineExpr)
{
    requireKind(kind);
    return QStringLiteral("exists (select 1 from Base_WqClose wqc where wqc.fstrKind = '%1' "
                          "and wqc.fstrBill = %2 and wqc.fintLine = %3)")
        .arg(kind, billExpr, lineExpr);
}

void CloseLine(db::Connection &con, const QString &kind, const QString &bill, int line, const QString &user)
{
    requireKind(kind);
    if (bill.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("单据号不能为空"));
    const QVariantMap p{{QStringLiteral("djh"), bill.trimmed()},
                        {QStringLiteral("xh"), QString::number(line)},
                        {QStringLiteral("stype"), kind},
                        {QStringLiteral("person"), user}};
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select SP_SYSTEM_ALTERWQ(:djh, :xh, :stype, :person)"), p);
        return;
    }
    con.execute(QStringLiteral("insert into Base_WqClose (fstrKind, fstrBill, fintLine, fstrUser, fdatTime) "
                               "select :stype, :djh, :line, :person, :at where not exists (select 1 from Base_WqClose "
                               "where fstrKind = :stype and fstrBill = :djh and fintLine = :line)"),
                {{QStringLiteral("stype"), kind},
                 {QStringLiteral("djh"), bill.trimmed()},
                 {QStringLiteral("line"), line},
                 {QStringLiteral("person"), user},
                 {QStringLiteral("at"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
}

bool IsClosed(db::Connection &con, const QString &kind, const QString &bill, int line)
{
    auto r = con.exec(QStringLiteral("select 1 from Base_WqClose where fstrKind = :k and fstrBill = :b and fintLine = :l"),
                      {{QStringLiteral("k"), kind}, {QStringLiteral("b"), bill.trimmed()}, {QStringLiteral("l"), line}});
    return r.next();
}

bool CloseAllowed(const CloseCommand &command)
{
    return command.right.isEmpty() || MainActionEnabled(command.right);
}

bool RunClose(const CloseCommand &command, db::DataSet &rows, const std::function<void()> &reload)
{
    if (!rows.isActive() || rows.isEmpty() || !CloseAllowed(command))
        return false;
    if (!command.question.isEmpty() && !AskYesNo(command.question))
        return false;
    const QString bill = rows.value(command.billColumn).toString();
    const int line = rows.value(command.lineColumn).toInt();
    // The log text is taken from the row before a reload replaces it.
    const QString log = command.logText ? command.logText(rows) : QString();
    CloseLine(CON(), command.kind, bill, line, LoginUserName);
    if (!log.isEmpty())
        WriteOperationLog(log);
    if (command.reload && reload)
        reload();
    return true;
}

} // namespace wq
