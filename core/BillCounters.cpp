/*
 * Finds the tables keyed by a bill number and lifts the stored counters to the highest serial in
 * use. BillNumberTables reads the database's own catalogue, so a new bill table is picked up
 * without being listed here. RaiseBillCountersToStored splits each matching number into period and
 * serial, gathers the highest serial of each type and period in memory, and then writes the
 * counters. A counter is raised or left as it is, so a second run over the same data changes
 * nothing.
 */
#include "core/BillCounters.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include <QHash>
#include <QPair>

QList<BillNumberTable> BillNumberTables(db::Connection &con)
{
    QList<BillNumberTable> out;
    // Tests the shape of the name and not a list of codes: RKD passes in any letter case, while a
    // name of another length or with a digit does not.
    auto isCode = [](const QString &key) {
        if (key.size() != 3)
            return false;
        for (QChar c : key)
            if (!c.isLetter())
                return false;
        return true;
    };
    if (con.dialect() == db::Dialect::PostgreSQL) {
        // The tables of the program's schema keyed by one column.
        auto r = con.exec(QStringLiteral("select k.table_name::text, min(k.column_name)::text from information_schema.key_column_usage k "
                                         "join information_schema.table_constraints c on c.constraint_schema = k.constraint_schema "
                                         "and c.constraint_name = k.constraint_name and c.table_name = k.table_name "
                                         "where c.constraint_type = 'PRIMARY KEY' and k.table_schema = current_schema() "
                                         "group by k.table_name having count(*) = 1 order by 1"));
        // The having clause leaves tables with a single key column, so min() in the query simply
        // yields that column's name.
        while (r.next())
            if (isCode(r.value(1).toString()))
                out.append({r.value(0).toString(), r.value(1).toString().toUpper()});
        return out;
    }
    QStringList tables;
    for (auto r = con.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
                                          "order by name"));
         r.next();)
        tables << r.value(0).toString();
    for (const QString &t : tables) {
        if (!IsPlainIdentifier(t))
            continue;
        QStringList keys;
        // A pk above 0 marks a column of the primary key; a table with two such columns is dropped
        // by the size test below.
        for (auto c = con.exec(QStringLiteral("select name, pk from pragma_table_info('%1')").arg(t)); c.next();)
            if (c.value(1).toInt() > 0)
                keys << c.value(0).toString();
        if (keys.size() == 1 && isCode(keys.first()))
            out.append({t, keys.first().toUpper()});
    }
    return out;
}

int RaiseBillCountersToStored(db::Connection &con)
{
    const QDate today = QDate::currentDate();
    // Keyed by type and period, so two tables with the same key column share one maximum.
    QHash<QPair<QString, QString>, qlonglong> highest;
    for (const BillNumberTable &b : BillNumberTables(con)) {
        // The day decides the form and its widths; the period itself is cut from each stored
        // number, so earlier periods are raised too. Type YWD by month has a prefix like 3202405
        // and 6 serial digits: 3202405000012 has 13 characters and splits into period 3202405 and
        // serial 12.
        const BillNumberForm f = BillNumberFormOn(con, b.key, today);
        const QString lead = BillNumberLead(b.key);
        const int length = int(f.prefix.size()) + f.serialWidth;
        auto r = con.exec(QStringLiteral("select %1 from %2 where length(cast(%1 as text)) = :n "
                                         "and substr(cast(%1 as text), 1, :l) = :lead")
                              .arg(b.key, b.table),
                          {{QStringLiteral("n"), length}, {QStringLiteral("l"), int(lead.size())}, {QStringLiteral("lead"), lead}});
        while (r.next()) {
            const QString no = r.value(0).toString();
            const QString period = no.left(f.prefix.size());
            const QString serial = no.mid(f.prefix.size());
            // Everything after the lead has to be digits; a number with letters in its period or
            // serial was not built by this form and is skipped.
            bool digits = true;
            for (QChar c : period.mid(lead.size()) + serial)
                digits = digits && c.isDigit();
            if (!digits)
                continue;
            // A pair met for the first time starts at 0 in the hash.
            qlonglong &top = highest[{b.key, period}];
            top = qMax(top, serial.toLongLong());
        }
    }
    int raised = 0;
    for (auto it = highest.cbegin(); it != highest.cend(); ++it) {
        const QVariantMap p{{QStringLiteral("t"), it.key().first}, {QStringLiteral("p"), it.key().second},
                            {QStringLiteral("s"), it.value()}};
        // Makes sure the row exists, with serial 0, so that the update below has something to
        // raise; an existing row keeps its serial.
        con.execute(QStringLiteral("insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values (:t, :p, 0) "
                                   "on conflict (fstrBillType, fstrPeriod) do nothing"),
                    p);
        // The last condition keeps a counter that is already higher from being lowered, and such a
        // row adds nothing to the count returned.
        raised += con.execute(QStringLiteral("update Base_BillCounter set fintSerial = :s where fstrBillType = :t "
                                             "and fstrPeriod = :p and fintSerial < :s"),
                              p);
    }
    return raised;
}

