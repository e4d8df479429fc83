/*
 * Fills a database with known rows and reads results back as plain strings and numbers, so that
 * tests can compare whole lists. UseConnection makes a connection the common one for as long as
 * the guard lives. The functions seed, column and count take their connection directly and do not
 * depend on the guard.
 */
#pragma once
// A small process catalogue for the process tests: two prepress processes (one protected), the
// printing process, two post-press processes (one without items), a field item under printing,
// and priced items with graded steps.
#include "core/CommonSql.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include <QVariantMap>

namespace technicstest {

// Declare it after the database and before a picker on the stack. Destruction runs in reverse, so
// the picker goes first, then this guard, then the connection.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection()
    {
        // The registry is emptied while the common connection is still set, so nothing it lets go
        // of meets a null one.
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
    }
};

// The argument on is the value stored for a true flag. The four items of 覆膜 differ on purpose: 光膜
// has every flag, 哑膜 has fbitYb 0, 覆膜版 names 光膜 in fstr2, and 覆膜报废 has fbitBj 0.
inline void seed(db::Connection &con, int on = 1)
{
    const QVariantMap t{{QStringLiteral("t"), on}};
    for (const char *s : {
             "insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) values ('01', '菲林', '印前', '01', :t, :t, '0')",
             "insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) values ('02', '设计', '印前', '02', 0, :t, '0')",
             "insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) values ('04', '印刷', '印刷', '04', :t, :t, '-1')",
             "insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) values ('05', '覆膜', '印后', '05', :t, :t, '-1')",
             "insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) values ('08', '模切', '印后', '08', :t, :t, '-1')",
             "insert into gxb (fstrGxId, fstrGxName) values ('0401', '机台')",
             "insert into gxb (fstrGxId, fstrGxName) values ('99', '保留')",
             "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1, fbitYb, fbitNYb, fbitBj, fdbl3, fstrUnit) values ('01', '菲林', '菲林输出', '按印张面积', :t, :t, :t, 0.012, 'cm2')",
             "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1, fbitYb, fbitNYb, fbitBj, fdbl3, fstrUnit) values ('05', '覆膜', '光膜', '按印张数量(分级)', :t, :t, :t, 0.25, 'm2')",
             "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1, fbitYb, fbitNYb, fbitBj, fdbl3, fstrUnit) values ('05', '覆膜', '哑膜', '按印张面积', 0, :t, :t, 0.3, 'm2')",
             "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1, fstr2, fbitYb, fbitNYb, fbitBj) values ('05', '覆膜', '覆膜版', '按固定价格', '光膜', :t, :t, :t)",
             "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstr1, fbitYb, fbitNYb, fbitBj) values ('05', '覆膜', '覆膜报废', '按固定价格', :t, :t, 0)",
             "update gxprice set fdblPrice = 0.5, fdblPrice1 = 0.45, fdblPrice2 = 0.4",
             "insert into gxprice1 (fstrGxName2, fdbl3, fdblstart, fdblend, fstr1, fdbl1, fdbl2) values ('光膜', 1, 0, 1000, '固定值', 0, 100)",
             "insert into gxprice1 (fstrGxName2, fdbl3, fdblstart, fdblend, fstr1, fdbl1, fdbl2) values ('光膜', 2, 1001, 9999, '按递增变化', 1000, 60)",
         }) {
        const QString sql = QString::fromUtf8(s);
        // The price update and the graded steps, for example, hold no :t, so they run without
        // parameters.
        con.execute(sql, sql.contains(QLatin1String(":t")) ? t : QVariantMap{});
    }
}

// Reads the first column only. A NULL becomes an empty string and padding is trimmed. The order is
// whatever the query gives.
inline QStringList column(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    QStringList out;
    auto r = con.exec(sql, params);
    while (r.next())
        out << r.value(0).toString().trimmed();
    return out;
}

// A result of -1 means the query gave no row, which keeps it apart from a real count of 0.
inline int count(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0).toInt() : -1;
}

} // namespace technicstest
