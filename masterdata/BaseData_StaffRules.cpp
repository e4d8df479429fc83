/*
 * Decides whether a staff row or the company row may be written, and supplies the staff card's
 * choice lists and photo bytes. ClerkDataSet builds one shared query on clerkinfo and passes it to
 * InstallClerkRules, whose handlers call the message functions, show the text and abort the
 * action. The message functions show nothing themselves: an empty string means go ahead. Since the
 * query is shared, a pointer to it must not be kept across ReleaseClerkDataSet or a change of the
 * common connection.
 */
#include "masterdata/BaseData_StaffRules.h"
#include <algorithm>
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>

namespace staff {

namespace {
QPointer<db::Query> g_clerks;

QStringList column(db::Connection &con, const QString &sql)
{
    QStringList out;
    auto r = con.exec(sql);
    while (r.next())
        out << r.value(0).toString().trimmed();
    return out;
}

QString trimmed(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}
} // namespace

// The first failure wins, so a taken code is reported before a missing name. The duplicate test is
// limited to new rows because an edited row would find itself in the table.
QString ClerkCheckMessage(db::Connection &con, db::DataSet &ds)
{
    const QString id = trimmed(ds, "fstrClerkID");
    if (ds.state() == db::DataSet::State::Insert) {
        auto r = con.exec(QStringLiteral("select 1 from clerkinfo where trim(fstrClerkID) = :id"), {{QStringLiteral("id"), id}});
        if (r.next())
            return QStringLiteral("员工序号已存在");
    }
    if (trimmed(ds, "fstrClerkName").isEmpty())
        return QStringLiteral("员工名称不能为空");
    if (id.isEmpty())
        return QStringLiteral("员工号不能为空");
    if (trimmed(ds, "fstrDepart").isEmpty())
        return QStringLiteral("部门不为空");
    if (id.size() != 3)
        return QStringLiteral("员工序号为三位数");
    return {};
}

QString ClerkDeleteRefusal(db::Connection &con, const QString &clerkId)
{
    return MasterDataUseRefusal(con, QStringLiteral("CLERK"), clerkId);
}

void InstallClerkRules(db::DataSet &ds)
{
    ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QString m = ClerkCheckMessage(*d.connection(), d);
        if (!m.isEmpty()) {
            ShowMsg(m);
            throw db::Abort();
        }
    });
    ds.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) {
        // The refusal comes before the question, so the user is not asked to confirm a delete that
        // cannot go through.
        const QString m = ClerkDeleteRefusal(*d.connection(), d.value(QStringLiteral("fstrClerkID")).toString());
        if (!m.isEmpty()) {
            ShowMsg(m);
            throw db::Abort();
        }
        if (!AskYesNo(QStringLiteral("确定删除吗？")))
            throw db::Abort();
        WriteOperationLog(QStringLiteral("删除员工：") + d.value(QStringLiteral("fstrClerkID")).toString().trimmed() + u' '
                          + d.value(QStringLiteral("fstrClerkName")).toString().trimmed());
    });
}

QStringList Departments(db::Connection &con)
{
    return column(con, QStringLiteral("select DeptName from Department order by DeptCode"));
}

QStringList Positions(db::Connection &con)
{
    return column(con, QStringLiteral("select ZwName from Zwb order by ZwCode"));
}

QStringList WorkAssignments(db::Connection &con)
{
    return column(con, QStringLiteral("select fstrMachinName from SaleType where trim(coalesce(fstrMachinName, '')) <> '' "
                                      "order by fstrMachinNo"));
}

// The entries stand in the order of the SimpleList enum and must stay so. An index outside it is
// clamped: -1 gives the department list, 7 the work assignments.
const CodeList &SimpleCodeList(int list)
{
    static const CodeList lists[SimpleListCount] = {
        {"fstrDepart", "select DeptName, DeptCode from Department order by DeptCode", "Department", "部门", "DeptName",
         "DeptCode"},
        {"FstrZw", "select ZwName, ZwCode from Zwb order by ZwCode", "Zwb", "职位", "ZwName", "ZwCode"},
        // A work assignment without a name is nothing to pick.
        {"fstrGX",
         "select fstrMachinName, fstrMachinNo from SaleType where trim(coalesce(fstrMachinName, '')) <> '' "
         "order by fstrMachinNo",
         "SaleType", "工作分配", "fstrMachinName", "fstrMachinNo"},
    };
    return lists[std::clamp(list, 0, SimpleListCount - 1)];
}

// On failure the result is empty and *why is set, so why must not be null; on success *why is left
// untouched.
QByteArray ReadPhoto(const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("无法读取文件：") + path;
        return {};
    }
    // The size is tested before reading so that a huge file is not loaded into memory. Exactly
    // 2097152 bytes still passes; the message shows the limit as 2048KB.
    if (f.size() > MaxPhotoBytes) {
        *why = QStringLiteral("照片太大，不能超过%1KB").arg(MaxPhotoBytes / 1024);
        return {};
    }
    QByteArray bytes = f.readAll();
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        *why = QStringLiteral("不是可以读取的图片文件");
        return {};
    }
    return bytes;
}

db::Query *ClerkDataSet()
{
    // A query bound to an earlier common connection is replaced, which invalidates pointers handed
    // out before.
    if (!g_clerks || g_clerks->connection() != CommonConnection()) {
        delete g_clerks.data();
        g_clerks = new db::Query(CommonConnection(), QStringLiteral("select * from clerkinfo order by fstrzw"));
        g_clerks->setObjectName(QStringLiteral("ClerkQry"));
        g_clerks->setUpdateTable(QStringLiteral("clerkinfo"));
        g_clerks->setKeyFields({QStringLiteral("fstrClerkID")});
        InstallClerkRules(*g_clerks);
    }
    return g_clerks;
}

// The QPointer becomes null with the delete, so a second call does nothing and the next
// ClerkDataSet builds a new query.
void ReleaseClerkDataSet()
{
    delete g_clerks.data();
}

} // namespace staff

namespace corpinfo {

QString ListSql()
{
    return QStringLiteral("select * from Base_CompanyInfo order by fstrBCD");
}

QString CheckMessage(db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrGCompanyName")).toString().trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("公司名称"));
    if (ds.value(QStringLiteral("fstrGCompanyAddress")).toString().trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("公司地址"));
    return {};
}

// Takes the highest all-digit code plus one, padded to five places: 00001, 00005 and A7 give
// 00006, so gaps are not filled and A7 is ignored. An empty table gives 00001, and 99998 still
// gives 99999 before the codes run out.
QString NextCode(db::Connection &con)
{
    qlonglong top = 0;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    auto r = con.exec(QStringLiteral("select fstrBCD from Base_CompanyInfo"));
    while (r.next()) {
        const QString c = r.value(0).toString().trimmed();
        if (digits.match(c).hasMatch())
            top = std::max(top, c.toLongLong());
    }
    if (top >= 99999)
        throw db::DbError(QStringLiteral("公司代码已用完"));
    return QStringLiteral("%1").arg(top + 1, 5, 10, QLatin1Char('0'));
}

} // namespace corpinfo
