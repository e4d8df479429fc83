#include "jobticket/Manu_WorkBillsView_Rules.h"
#include "platform/data/Connection.h"

namespace ticketpreview {

const QList<Source> &Sources()
{
    static const QList<Source> sources{
        {QStringLiteral("Yqrdb"), QStringLiteral("select * from WorkBillDMGx where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("ysrdb"), QStringLiteral("select * from WorkBillPGx where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("yhrdb"), QStringLiteral("select * from WorkbillGx where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("matrdb"), QStringLiteral("select * from WorkBillDetail where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("Mrdb"), QStringLiteral("select * from WorkBillMaster where GZD = :gzd")},
        {QStringLiteral("detailRdb"), QStringLiteral("select * from WorkbillProduct where GZD = :gzd order by fintOrder")}};
    return sources;
}

QByteArray CardPicture(db::Connection &con, const QString &productId)
{
    auto r = con.exec(QStringLiteral("select fimg from Base_CpNameDetail1 where fstrCpid = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    return r.next() ? r.value(0).toByteArray() : QByteArray();
}

QString TemplateFile()
{
    return QStringLiteral("ReportFile/GZDVIEW.RMF");
}

QString PlaceholderFile()
{
    return QStringLiteral("ConfigFile/FillImg.jpg");
}

} // namespace ticketpreview
