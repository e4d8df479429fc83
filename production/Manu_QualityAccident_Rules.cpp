/*
 * Holds the accident report's database statements and posting rules without touching a window. The
 * list and card statements are returned as text with named parameters, while the number draw and
 * the print mark work on a connection. InstallRules ties them to a dataset: a new row is filled at
 * once, and a post is first checked and then, for an inserted row, given its number.
 */
#include "production/Manu_QualityAccident_Rules.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include <QDateTime>

namespace frn {

namespace {
// Runs a query that yields one value and returns it trimmed; no row gives an empty string, so
// callers cannot tell that from an empty value.
QString firstText(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toString().trimmed() : QString();
}
} // namespace

Statement AllReports()
{
    return {QStringLiteral("select * from Scgl_FaultReport order by FRN"), {}};
}

Statement OneReport(const QString &no)
{
    return {QStringLiteral("select * from Scgl_FaultReport where FRN = :no"), {{QStringLiteral("no"), no.trimmed()}}};
}

QString TicketsSql()
{
    return QStringLiteral("select * from View_Scgl_Gzd order by GZD desc");
}

QString DepartmentsSql()
{
    return QStringLiteral("select DeptName, DeptCode from Department order by DeptCode");
}

QString PeekNumber(db::Connection &con)
{
    return firstText(con, QStringLiteral("select SP_Scgl_PeekFRN() as ID"));
}

QString NextNumber(db::Connection &con)
{
    return firstText(con, QStringLiteral("select SP_Scgl_NextFRN() as ID"));
}

QString CheckMessage(const db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrTechnicBillNo")).toString().trimmed().isEmpty())
        return QStringLiteral("工单号不能为空!");
    return {};
}

void InstallRules(db::DataSet &ds, const std::function<void()> &onRefused)
{
    ds.on(db::DataSet::Event::NewRecord, [](db::DataSet &d) {
        d.setValue(QStringLiteral("FRN"), PeekNumber(*d.connection()));
        d.setValue(QStringLiteral("fstrMakePerson"), LoginUserName);
        d.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime(0, 0)));
        d.setValue(QStringLiteral("fbitIsCheck"), 0);
        d.setValue(QStringLiteral("fbitPrint"), 0);
    });
    ds.on(db::DataSet::Event::BeforePost, [onRefused](db::DataSet &d) {
        // The check comes before the number is drawn, so a refused post uses up no number.
        const QString message = CheckMessage(d);
        if (!message.isEmpty()) {
            ShowMsg(message);
            if (onRefused)
                onRefused();
            // Leaves the handler here, so a refused row does not reach the number draw below.
            db::abort();
        }
        // The number shown at insert may have been taken meanwhile: the save draws its own.
        if (d.state() == db::DataSet::State::Insert)
            d.setValue(QStringLiteral("FRN"), NextNumber(*d.connection()));
    });
}

void MarkPrinted(db::Connection &con, const QString &no)
{
    con.execute(QStringLiteral("update Scgl_FaultReport set fbitPrint = 1 where FRN = :no"), {{QStringLiteral("no"), no.trimmed()}});
}

} // namespace frn
