/*
 * Holds the database side of the opening balances: which table and fields belong to customers or
 * suppliers, and the statements that fill, read and fix them. Prepare and PrepareCash bring the
 * tables up to date before a list is opened; SetOpenings and SetCash then make the typed amounts
 * final. The functions keep no state between calls and work on the connection they are given.
 */
#include "finance/Syst_Openings_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

namespace openings {

namespace {
// Shared by IsFixedCashAccount and PrepareCash: a name added here is both created automatically
// and protected from deletion. IsBillAccount has its own list.
const QString kFixedAccounts[] = {QStringLiteral("现金"), QStringLiteral("应收票据"), QStringLiteral("应付票据")};
}

QString TableName(Side side)
{
    return side == Side::Customer ? QStringLiteral("CustomerINIT") : QStringLiteral("SupplyINIT");
}

QString KeyField(Side side)
{
    return side == Side::Customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID");
}

QString NameField(Side side)
{
    return side == Side::Customer ? QStringLiteral("fstrCustomerName") : QStringLiteral("fstrSupplyName");
}

QString ListSql(Side side)
{
    return side == Side::Customer ? QStringLiteral("select * from CustomerINIT order by fstrCustomerID")
                                  : QStringLiteral("select * from SupplyINIT order by fstrSupplyID");
}

void Prepare(db::Connection &con, Side side)
{
    db::Transaction tx(con);
    if (side == Side::Customer) {
        // Rows with two zero amounts are dropped and then inserted again below, which refreshes
        // their names. A renamed customer without amounts shows the new name, while one with 500
        // entered keeps its row and stored name. The inserts therefore have to come last.
        con.execute(QStringLiteral("delete from CustomerINIT where coalesce(fdblQmsl, 0) = 0 and coalesce(fdblQmykp, 0) = 0"));
        con.execute(QStringLiteral("delete from CustomerINIT where fstrCustomerID not in (select fstrCustomerID from Customer)"));
        con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp) "
                                   "select fstrCustomerID, fstrCustomerName, 0, 0 from Customer "
                                   "where fstrCustomerID not in (select fstrCustomerID from CustomerINIT)"));
    } else {
        // Supplier rows at zero are kept, so an existing row retains its stored name; only missing
        // suppliers are added and those no longer in Supply removed.
        con.execute(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp) "
                                   "select fstrSupplyID, fstrSupplyName, 0, 0 from Supply "
                                   "where fstrSupplyID not in (select fstrSupplyID from SupplyINIT)"));
        con.execute(QStringLiteral("delete from SupplyINIT where fstrSupplyID not in (select fstrSupplyID from Supply)"));
    }
    tx.commit();
}

// An invalid date means not set. Otherwise the result is the first marked period by date, each
// side having its own mark and date column in AccountPeriod.
QDate SetDate(db::Connection &con, Side side)
{
    auto r = con.exec(side == Side::Customer
                          ? QStringLiteral("select fdatYSK from AccountPeriod where coalesce(fbitIsYSK, 0) <> 0 order by fdatYSK limit 1")
                          : QStringLiteral("select fdatYFK from AccountPeriod where coalesce(fbitIsYFK, 0) <> 0 order by fdatYFK limit 1"));
    if (!r.next())
        return {};
    const QDate d = r.value(0).toDate();
    // A mark without a date still means set: the window must not offer a second setting.
    return d.isValid() ? d : QDate(1900, 1, 1);
}

void SetOpenings(db::Connection &con, Side side, const QDate &day, const QString &period)
{
    // The work is done by a database function called through select; its result is not read. The
    // caller treats a normal return as success and an exception as failure.
    con.exec(side == Side::Customer ? QStringLiteral("select SP_CUSTOMER_INIT(:d, :p)")
                                    : QStringLiteral("select SP_supply_INIT(:d, :p)"),
             {{QStringLiteral("d"), day}, {QStringLiteral("p"), period}});
}

QString CashListSql()
{
    // Fstr1 is text, but in the form yyyy-MM-dd text order equals date order.
    return QStringLiteral("select * from CwBalance order by Fstr1 desc");
}

bool IsFixedCashAccount(const QString &name)
{
    const QString n = name.trimmed();
    for (const QString &f : kFixedAccounts)
        if (n == f)
            return true;
    return false;
}

bool IsBillAccount(const QString &name)
{
    const QString n = name.trimmed();
    return n == QStringLiteral("应收票据") || n == QStringLiteral("应付票据");
}

void PrepareCash(db::Connection &con)
{
    db::Transaction tx(con);
    QStringList names;
    auto banks = con.exec(QStringLiteral("select BankName from Bank order by Banks"));
    while (banks.next()) {
        const QString n = banks.value(0).toString().trimmed();
        if (!n.isEmpty())
            names << n;
    }
    for (const QString &f : kFixedAccounts)
        names << f;
    for (const QString &n : names) {
        // Asked anew for each name inside the transaction, so a bank named like a fixed account
        // finds the row just inserted and is not added twice.
        auto has = con.exec(QStringLiteral("select 1 from CwBalance where trim(CwName) = :n"), {{QStringLiteral("n"), n}});
        // Fstr1 is left out, so the new account counts as not set.
        if (!has.next())
            con.execute(QStringLiteral("insert into CwBalance (CwName, Fdbl1, CwMoney) values (:n, 0, 0)"), {{QStringLiteral("n"), n}});
    }
    tx.commit();
}

QString SetCash(db::Connection &con, const QDate &loginDate)
{
    db::Transaction tx(con);
    QString day;
    // An earlier setting date wins over the login date, so accounts added later start on the same
    // day as the others: set on the 1st, a new account fixed on the 15th is also dated the 1st.
    // With no date stored, max gives null, which reads as empty text, and the login date is used.
    auto r = con.exec(QStringLiteral("select max(trim(Fstr1)) from CwBalance where trim(coalesce(Fstr1, '')) <> ''"));
    if (r.next())
        day = r.value(0).toString().trimmed();
    if (day.isEmpty())
        day = loginDate.toString(QStringLiteral("yyyy-MM-dd"));
    // The condition limits the copy to undated accounts; CwMoney of an account set earlier is not
    // overwritten.
    con.execute(QStringLiteral("update CwBalance set CwMoney = coalesce(Fdbl1, 0), Fstr1 = :d "
                               "where trim(coalesce(Fstr1, '')) = ''"),
                {{QStringLiteral("d"), day}});
    tx.commit();
    return day;
}

} // namespace openings
