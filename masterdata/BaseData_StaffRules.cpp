#include "masterdata/BaseData_StaffRules.h"
#include <algorithm>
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

namespace {
// Where a staff member is named: by code where the row keeps one, by name where it keeps only the
// name (a name counts only while no other staff member bears it). The first use found is the
// reason; the server's delete guard of clerkinfo holds the same uses for every caller.
struct ClerkUse
{
    const char *sql;     // :id the code, :name the name; first column the number shown
    const char *caption; // what names him
};
const ClerkUse kClerkUses[] = {
    {"select fstrCustomerID from Customer where trim(Fstrobligate1) = :id order by 1 limit 1", "客户 "},
    {"select YWD from OperationMaster where trim(fstr4) = :id order by 1 limit 1", "销售订单 单号"},
    {"select CKD from OWarehouseMaster where trim(fstr6) = :id order by 1 limit 1", "送货单 单号"},
    {"select GZD from WorkBillMaster where :name <> '' and trim(fstrPrintName) = :name order by 1 limit 1", "工单 单号"},
    {"select PKD from ProductIWMaster where trim(Fstr1) = :id order by 1 limit 1", "成品入库单 单号"},
    {"select fstrManCode from Sale_SaleMan where trim(fstrManCode) = :id order by 1 limit 1", "销售人员 "},
};
} // namespace

QString ClerkDeleteRefusal(db::Connection &con, const QString &clerkId)
{
    const QString id = clerkId.trimmed();
    auto r = con.exec(QStringLiteral("select 1 from WorkerWage where trim(fstrWorkerID) = :id limit 1"), {{QStringLiteral("id"), id}});
    if (r.next())
        return QStringLiteral("员工已经计件，不好删除");
    r.finish();
    // The name is his alone, or rows naming it may be another's.
    QString name;
    auto n = con.exec(QStringLiteral("select trim(fstrClerkName) from clerkinfo c where trim(c.fstrClerkID) = :id "
                                     "and not exists (select 1 from clerkinfo o where trim(o.fstrClerkName) = trim(c.fstrClerkName) "
                                     "and trim(o.fstrClerkID) <> :id)"),
                      {{QStringLiteral("id"), id}});
    if (n.next())
        name = n.value(0).toString();
    n.finish();
    for (const ClerkUse &u : kClerkUses) {
        auto q = con.exec(QString::fromLatin1(u.sql), {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
        if (q.next())
            return QStringLiteral("员工已被系统调用,详情:") + QString::fromUtf8(u.caption) + q.value(0).toString().trimmed();
    }
    return {};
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

QByteArray ReadPhoto(const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("无法读取文件：") + path;
        return {};
    }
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
