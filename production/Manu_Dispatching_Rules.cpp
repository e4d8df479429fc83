#include "production/Manu_Dispatching_Rules.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace production {

const ColumnMap &DispatchLineColumns()
{
    static const ColumnMap map{
        {QStringLiteral("fstrBianHao"), QStringLiteral("GZD")},
        {QStringLiteral("fstrEquipment"), QStringLiteral("fstrMachineName")},
        {QStringLiteral("fdblPlanQuantity"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdbl3"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdatPlanStart"), QStringLiteral("fdatStart")},
        {QStringLiteral("fdatPlanComplete"), QStringLiteral("fdatEnd")},
        {QStringLiteral("fstrMemo"), QStringLiteral("Fstr2")},
        {QStringLiteral("fstr1"), QStringLiteral("fstrProductNames")},
        {QStringLiteral("fstr2"), QStringLiteral("fstrBjName")},
        {QStringLiteral("fstr3"), QStringLiteral("Fstr1")},
        {QStringLiteral("fstr4"), QStringLiteral("fstrGxName")},
        {QStringLiteral("fstr5"), QStringLiteral("fstrUnit")},
        {QStringLiteral("fstr7"), QStringLiteral("fstrMat")},
        {QStringLiteral("fstr8"), QStringLiteral("fstrWlinfo")},
        {QStringLiteral("fstr9"), QStringLiteral("fstrProductGG")},
        {QStringLiteral("fstrBanCi"), QStringLiteral("fstr3")},
        {QStringLiteral("fstr6"), QStringLiteral("fstrCustomerName")},
        {QStringLiteral("fdatCheckDate"), QStringLiteral("fdatFinishDate")},
        {QStringLiteral("fstrSrcKey"), QStringLiteral("fstrSrcKey")},
    };
    return map;
}

const ColumnMap &OutsourcingLineColumns()
{
    static const ColumnMap map{
        {QStringLiteral("fstrSrcId"), QStringLiteral("GZD")},
        {QStringLiteral("fstr5"), QStringLiteral("fstr3")},
        {QStringLiteral("fstrSrcType"), QStringLiteral("fstrCustomerName")},
        {QStringLiteral("fstrProductID"), QStringLiteral("GZD")},
        {QStringLiteral("fstr2"), QStringLiteral("fstrGxName")},
        {QStringLiteral("fdblProductQuantity"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdblJiaoHuoQuantity"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdblProductMoney"), QStringLiteral("fdbl2")},
        {QStringLiteral("fdbl4"), QStringLiteral("fdbl2")},
        {QStringLiteral("fstrMemo"), QStringLiteral("Fstr2")},
        {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductNames")},
        {QStringLiteral("fstr1"), QStringLiteral("fstrBjName")},
        {QStringLiteral("fstr3"), QStringLiteral("Fstr1")},
        {QStringLiteral("fstrProductUnit"), QStringLiteral("fstrUnit")},
        {QStringLiteral("fdblJiaoHuoTime"), QStringLiteral("fdatFinishDate")},
        {QStringLiteral("fstrSrcKey"), QStringLiteral("fstrSrcKey")},
    };
    return map;
}

void FillLine(const ColumnMap &map, const db::DataSet &rows, db::DataSet &lines)
{
    for (const auto &[to, from] : map) {
        db::Field *target = lines.findField(to);
        const db::Field *source = rows.findField(from);
        if (target && source)
            target->setValue(source->value());
    }
}

QStringList DispatchLineTable()
{
    return {QStringLiteral("CREATE TABLE [#Scgl_SendWorkerDetail] (SWK varchar(15), fintOrder int)")};
}

QDateTime NoteStamp(const QDate &loginDate, const QTime &now)
{
    return QDateTime(loginDate, QTime(now.hour(), now.minute()));
}

QString PgInfoSql(const db::Connection &con)
{
    if (con.dialect() != db::Dialect::PostgreSQL)
        return {};
    return QStringLiteral("select * from SP_SCGL_Rpt_GetPgInfo(GxName => :gx, IsFw => :fw)");
}

QVariantMap PgInfoParams(const QString &gxName, bool outsourced)
{
    return {{QStringLiteral("gx"), gxName.trimmed()},
            {QStringLiteral("fw"), outsourced ? QStringLiteral("1") : QStringLiteral("0")}};
}

void OpenPgInfo(db::Query &query, const QString &gxName, bool outsourced)
{
    db::Connection *con = query.connection() ? query.connection() : &CON();
    const QString sql = PgInfoSql(*con);
    query.setFiltered(false);
    if (sql.isEmpty()) {
        query.close();
        return;
    }
    if (!query.connection())
        query.setConnection(con);
    OpenSQL(query, sql, PgInfoParams(gxName, outsourced));
}

QStringList KeysTakenByAuditedNote(db::Connection &con, const QString &noteNo)
{
    QStringList keys;
    auto r = con.exec(QStringLiteral("select d.fstrSrcKey from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster m on m.SWK = d.SWK"
                                     " where m.SWK = :no and coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(d.fstrSrcKey, '') <> ''"),
                      {{QStringLiteral("no"), noteNo}});
    while (r.next())
        keys << r.value(0).toString().trimmed();
    return keys;
}

QString TicketDisplayText(const QString &ticket)
{
    const QString t = ticket.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const qlonglong n = t.right(6).toLongLong(&ok);
    return QStringLiteral("   ") + (ok ? QString::number(n) : t);
}

} // namespace production
