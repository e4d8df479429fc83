/*
 * Keeps the rules for rows of Base_Style and the shared query that edits them. StyleDataSet builds
 * that query on demand and hooks CheckMessage into its BeforePost event. The type text in fstr1
 * picks both the extra checks and the card layout, so the literals in TypeItems, CheckMessage,
 * LayoutFor and the SQL must change together.
 */
#include "masterdata/Syst_DailyStyle_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include <QPointer>

namespace dailystyle {

namespace {
QPointer<db::Query> g_styles;

// A null or non-numeric value converts to 0, so a test against 0 catches an empty field as well as
// a zero.
double number(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}
} // namespace

QString CheckMessage(db::Connection &con, db::DataSet &ds)
{
    // Looked up for a new row only, since a stored row would find itself.
    if (ds.state() == db::DataSet::State::Insert) {
        auto r = con.exec(QStringLiteral("select 1 from Base_Style where fstrStyleName = :n"),
                          {{QStringLiteral("n"), ds.value(QStringLiteral("fstrStyleName")).toString()}});
        if (r.next())
            return QStringLiteral("名称已存在");
    }
    if (number(ds, "fdblwidth") == 0)
        return QStringLiteral("对应宽幅不为空");
    if (number(ds, "fdbllength") == 0)
        return QStringLiteral("对应长度不为空");
    const QString type = ds.value(QStringLiteral("fstr1")).toString().trimmed();
    if (type == QStringLiteral("生产")) {
        if (number(ds, "fdblKlwidth") == 0)
            return QStringLiteral("开料宽幅不为空");
        if (number(ds, "fdblKllength") == 0)
            return QStringLiteral("开料长度不为空");
        if (number(ds, "fdblKs") == 0)
            return QStringLiteral("开数不为空");
    } else if (type == QStringLiteral("销售")) {
        const std::pair<const char *, const char *> checks[] = {
            {"fdbl2", "上机宽度不为空"}, {"fdbl1", "上机长度不为空"},  {"fdblPs", "拼数不为空"},
            {"fdblKs", "开数不为空"},    {"fdblKlwidth", "开料宽幅不为空"}, {"fdblKllength", "开料长度不为空"},
        };
        // List order decides the message: with fdbl2 filled and both fdbl1 and fdblKs at 0, the
        // answer is 上机长度不为空.
        for (const auto &[field, message] : checks)
            if (number(ds, field) == 0)
                return QString::fromUtf8(message);
    }
    return {};
}

void InstallStyleRules(db::DataSet &ds)
{
    ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QString m = CheckMessage(*d.connection(), d);
        if (!m.isEmpty()) {
            ShowMsg(m);
            // The exception stops the post; returning after the message would let it go on.
            throw db::Abort{};
        }
    });
}

Layout LayoutFor(const QString &type)
{
    const QString t = type.trimmed();
    if (t == QStringLiteral("销售"))
        return {false, QStringLiteral("对应宽度"), QStringLiteral("长度"), true, true, true, true};
    // The last four flags are pieces, cutting, sheets and press, in the member order of Layout.
    if (t == QStringLiteral("生产"))
        return {false, QStringLiteral("对应宽度"), QStringLiteral("长度"), false, true, true, false};
    if (t == QStringLiteral("采购"))
        return {false, QStringLiteral("宽幅(mm)"), QStringLiteral("长度(mm)"), false, false, false, false};
    return {true, {}, {}, false, false, false, false};
}

QString TypeItems()
{
    return QStringLiteral("销售,生产,采购");
}

QString CategorySql()
{
    return QStringLiteral("select PsortName from Psort");
}

QString PurchasedSizesSql()
{
    return QStringLiteral("select fstrStyleName, fdblWidth, fdblLength from Base_Style where fstr1 = '采购'");
}

QString ProductionSizesSql()
{
    return QStringLiteral("select fstrStyleName, fdblWidth, fdblLength, fdblKs, fdblKlwidth, fdblKlLength "
                          "from Base_Style where fstr1 = '生产'");
}

db::Query *StyleDataSet()
{
    // A changed common connection also forces a rebuild that deletes the old query, so callers
    // must not keep its pointer across the change.
    if (!g_styles || g_styles->connection() != CommonConnection()) {
        delete g_styles.data();
        g_styles = new db::Query(CommonConnection(), QStringLiteral("select * from Base_Style"));
        g_styles->setObjectName(QStringLiteral("StyleQry"));
        g_styles->setUpdateTable(QStringLiteral("Base_Style"));
        g_styles->setKeyFields({QStringLiteral("fintID")});
        InstallStyleRules(*g_styles);
    }
    return g_styles;
}

void ReleaseStyleDataSet()
{
    // QPointer turns null on the delete, so the next StyleDataSet call builds a new query and a
    // repeated release does nothing.
    delete g_styles.data();
}

} // namespace dailystyle
