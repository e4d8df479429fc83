/*
 * Creates flt_list with column types suited to the connection's engine and fills it with four
 * fixed rows through one parameterised insert. The filter tests count on these exact rows, so
 * changing a value here shifts their expected record counts.
 */
#include "tests/core/FilterFixture.h"
#include <QDateTime>

void CreateFilterTable(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(pg ? QStringLiteral("create table flt_list (fintID integer primary key, fstrName varchar(50), "
                                    "fdblQty numeric(18,4), fdatDate timestamp(0), fbitFlag smallint, fintNum integer)")
                   : QStringLiteral("create table flt_list (fintID integer primary key, fstrName varchar(50), "
                                    "fdblQty real, fdatDate timestamp, fbitFlag smallint, fintNum integer)"));
    // The stored value for true is asked from the dialect, while false is 0 in the rows below.
    const int yes = db::dialect::trueFlag(con.dialect());
    struct Row
    {
        int id;
        const char *name;
        QVariant qty, date, flag, num;
    };
    // An empty QVariant is stored as NULL: the flag of row 3, and the date and whole number of row
    // 4.
    const Row rows[] = {
        {1, "O'Brien", 10.0, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), yes, 5},
        {2, "100% 纸", 2.5, QDateTime(QDate(2024, 1, 31), QTime(15, 30)), 0, 12},
        {3, "abc_d", -1.0, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QVariant(), 7},
        {4, "纸张", 0.0, QVariant(), yes, QVariant()},
    };
    // Binding the values lets the quote in O'Brien and the percent sign go in as they are.
    for (const Row &r : rows)
        con.execute(QStringLiteral("insert into flt_list (fintID, fstrName, fdblQty, fdatDate, fbitFlag, fintNum) "
                                   "values (:id, :n, :q, :d, :f, :i)"),
                    {{QStringLiteral("id"), r.id},
                     {QStringLiteral("n"), QString::fromUtf8(r.name)},
                     {QStringLiteral("q"), r.qty},
                     {QStringLiteral("d"), r.date},
                     {QStringLiteral("f"), r.flag},
                     {QStringLiteral("i"), r.num}});
}
