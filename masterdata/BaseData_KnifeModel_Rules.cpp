/*
 * Builds the statements that list and filter dies and does the database and file work on table
 * Dminfo: proposing numbers, inserting rows, and moving drawings between files and the table. The
 * list statements share one column list without fImgAttach, so drawing bytes travel only through
 * ReadDrawing, StoreDrawing and LoadDrawing. No state is kept between calls. Expected refusals
 * come back as text for the caller to show, and a new die needs its row from InsertDie before
 * StoreDrawing can use the id.
 */
#include "masterdata/BaseData_KnifeModel_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/system/AppSettings.h"
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace dies {

QString DieColumns()
{
    return QStringLiteral("fintID, Dmid, fstrType, fstrGA, fstr1, fstrSupplyid, fstrSupplyName, fstrlength, fstrwidth, "
                          "fstrMemo, fstrGzd, fstr2, fdbltopbottom, fdbltb, fdblleftright, fdbllr, fdblJd, fdblMoney, "
                          "fdbl1, fdbl2, fdatcheckdate");
}

QString DieListSql()
{
    return QStringLiteral("select ") + DieColumns() + QStringLiteral(" from Dminfo order by fintID");
}

QString LikePattern(const QString &text)
{
    // The "!" is doubled first; doubled last, it would also double the escapes just put before "%"
    // and "_". " 50%_a! " becomes "%50!%!_a!!%", and blank text becomes "%%", which matches any
    // value that is not null.
    QString t = text.trimmed();
    t.replace(QLatin1Char('!'), QStringLiteral("!!"));
    t.replace(QLatin1Char('%'), QStringLiteral("!%"));
    t.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return u'%' + t + u'%';
}

QString DieSizeFilterSql()
{
    return QStringLiteral("select ") + DieColumns() +
           QStringLiteral(" from Dminfo where fstrlength like :size escape '!' and fstrType = '刀版' order by fintID");
}

QString DieClassFilterSql()
{
    return QStringLiteral("select ") + DieColumns() +
           QStringLiteral(" from Dminfo where fstrGA like :ga escape '!' and Dmid like :dmid escape '!' "
                          "and fstrType = '刀版' order by fintID");
}

QString DieClassesSql()
{
    return QStringLiteral("select distinct fstrGA from Dminfo where coalesce(fstrGA, '') <> '' order by fstrGA");
}

QString DieNumberBase(const QString &dmid)
{
    // The search starts at index 7, so an earlier dash stays in the base: in "C001-0012-2" the
    // dash at 4 is passed over, the one at 9 is found, and "C001-0012" is returned.
    const int dash = dmid.indexOf(QLatin1Char('-'), 7);
    return dash < 0 ? dmid : dmid.left(dash);
}

// The number is proposed, not reserved: a second call before the die is inserted gives the same
// one, and InsertDie checks it again.
QString NextDieNumber(db::Connection &con, const QString &customerId, QString *refusal)
{
    const QString id = customerId.trimmed();
    if (id.isEmpty()) {
        if (refusal)
            *refusal = QStringLiteral("请选择客户");
        return {};
    }
    const QString prefix = id + u'-';
    // Only the prefix is escaped, so a "_" in a customer's id matches itself alone; the "%" added
    // when binding stays a wildcard.
    QString pattern = prefix;
    pattern.replace(QLatin1Char('!'), QStringLiteral("!!"));
    pattern.replace(QLatin1Char('%'), QStringLiteral("!%"));
    pattern.replace(QLatin1Char('_'), QStringLiteral("!_"));
    auto r = con.exec(QStringLiteral("select Dmid from Dminfo where Dmid like :p escape '!'"),
                      {{QStringLiteral("p"), pattern + u'%'}});
    int greatest = 0;
    while (r.next()) {
        const QString serial = r.value(0).toString().trimmed().mid(prefix.size()).section(QLatin1Char('-'), 0, 0);
        // At most four characters count, which also keeps toInt far from overflowing. "C1-0012-2"
        // yields "0012" and counts as 12.
        if (serial.isEmpty() || serial.size() > 4)
            continue;
        bool digits = true;
        for (QChar c : serial)
            digits = digits && c >= u'0' && c <= u'9';
        if (digits)
            greatest = std::max(greatest, serial.toInt());
    }
    // A fifth digit would be skipped by the length test above, so 10000 would be proposed over and
    // over.
    if (greatest >= 9999) {
        if (refusal)
            *refusal = QStringLiteral("客户%1的刀模编号已用到9999").arg(id);
        return {};
    }
    return prefix + ZeroPad(QString::number(greatest + 1), 4);
}

int DrawingMaxMB(const QString &settingsFolder)
{
    const sys::AppSettings settings(settingsFolder);
    const int mb = settings.ini().readInteger(QStringLiteral("Dies"), QStringLiteral("DrawingMaxMB"), 16);
    // Zero must not get through, because ReadDrawing takes a limit of 0 or less as no limit.
    return mb > 0 ? mb : 16;
}

QString DrawingFileName(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.section(QLatin1Char('/'), -1);
}

Drawing ReadDrawing(const QString &path, int maxMB)
{
    Drawing d;
    d.fileName = DrawingFileName(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        d.refusal = QStringLiteral("刀模文件“%1”不能读取").arg(d.fileName);
        return d;
    }
    // The size is tested before reading, so an oversized file never fills memory. The qint64
    // factor keeps the product from overflowing int from 2048 MB upwards.
    if (maxMB > 0 && f.size() > qint64(maxMB) * 1024 * 1024) {
        d.refusal = QStringLiteral("刀模文件“%1”太大，不能超过%2MB").arg(d.fileName).arg(maxMB);
        return d;
    }
    d.bytes = f.readAll();
    // readAll has no failure result of its own, so the file's error state is asked, and a partly
    // read drawing is dropped.
    if (f.error() != QFileDevice::NoError) {
        d.bytes.clear();
        d.refusal = QStringLiteral("刀模文件“%1”不能读取").arg(d.fileName);
    }
    return d;
}

bool DieNumberTaken(db::Connection &con, const QString &dmid, qint64 exceptId)
{
    auto r = con.exec(QStringLiteral("select 1 from Dminfo where Dmid = :d and fintID <> :id"),
                      {{QStringLiteral("d"), dmid.trimmed()}, {QStringLiteral("id"), exceptId}});
    return r.next();
}

QString DieDeleteRefusal(db::Connection &con, const QString &dmid)
{
    return MasterDataUseRefusal(con, QStringLiteral("DIE"), dmid);
}

qint64 InsertDie(db::Connection &con, const QVariantMap &values, QString *refusal)
{
    QStringList cols, marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Column names are joined into the statement and cannot be bound like values, so a name
        // that is not plain stops the insert with an exception, not a refusal.
        if (!IsPlainIdentifier(it.key()))
            throw std::invalid_argument("die column is not a plain name");
        cols << it.key();
        marks << u':' + it.key();
    }
    const QString dmid = values.value(QStringLiteral("Dmid")).toString().trimmed();
    // A blank number is not checked, so several dies may wait without one.
    if (!dmid.isEmpty() && DieNumberTaken(con, dmid)) {
        if (refusal)
            *refusal = GetDuplicateMsg(DieNumberCaption);
        return 0;
    }
    auto r = con.exec(QStringLiteral("insert into Dminfo (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                          marks.join(QStringLiteral(", ")) + QStringLiteral(") returning fintID"),
                      values);
    return r.next() ? r.value(0).toLongLong() : 0;
}

// Name and bytes change in one statement. The refusal is not looked at here, so callers test it
// first: a refused drawing has no bytes and would clear the stored ones.
void StoreDrawing(db::Connection &con, qint64 dieId, const Drawing &drawing)
{
    // An empty file leaves its name and no bytes.
    con.execute(QStringLiteral("update Dminfo set fstrwidth = :n, fImgAttach = :b where fintID = :id"),
                {{QStringLiteral("n"), drawing.fileName},
                 {QStringLiteral("b"), drawing.bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(drawing.bytes)},
                 {QStringLiteral("id"), dieId}});
}

// A missing row, a null column and an empty value all come back as an empty array.
QByteArray LoadDrawing(db::Connection &con, qint64 dieId)
{
    auto r = con.exec(QStringLiteral("select fImgAttach from Dminfo where fintID = :id"), {{QStringLiteral("id"), dieId}});
    return r.next() && !r.isNull(0) ? r.value(0).toByteArray() : QByteArray();
}

} // namespace dies
