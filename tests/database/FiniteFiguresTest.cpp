// A figure column holds a number: no table keeps NaN or an infinity in a numeric or floating
// column, whoever writes the row, on either engine (the server: a check per column,
// "<column>_finite", postgres/0272; the simple edition's file: the triggers <table>_FiniteFigures
// and <table>_FiniteFiguresEdit). Whole class: every figure column of every table the catalogue
// lists is written each of the three values and must refuse each.
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QHash>
#include <QTest>

using testsupport::ScratchDb;

class FiniteFiguresTest : public QObject
{
    Q_OBJECT
private slots:
    void noFigureColumnTakesNaN_data() { testsupport::addEngineRows(); }
    void noFigureColumnTakesNaN()
    {
        QFETCH(int, dialect);
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect(dialect), ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        int figures = 0;
        {
            auto r = con.exec(pg ? QStringLiteral(
                                       "select count(*) from pg_attribute a join pg_class k on k.oid = a.attrelid "
                                       "join pg_namespace n on n.oid = k.relnamespace "
                                       "where n.nspname = current_schema() and k.relkind = 'r' and a.attnum > 0 and not a.attisdropped "
                                       "and a.attgenerated = '' and a.atttypid in ('numeric'::regtype, 'real'::regtype, 'double precision'::regtype)")
                                 : QStringLiteral("select count(*) from sqlite_master m, pragma_table_info(m.name) p "
                                                  "where m.type = 'table' and lower(p.type) in ('real', 'double', 'float', 'numeric')"));
            QVERIFY(r.next());
            figures = r.value(0).toInt();
        }
        QVERIFY(figures > 1000);
        // The server takes the words; the file takes a double's infinities and the words as text
        // (a NaN double is stored as empty by SQLite itself).
        // Written as a statement sent straight to the engine would write them (the program's own
        // binding refuses a value that is not a finite number before it is sent).
        const QStringList values = pg ? QStringList{QStringLiteral("'NaN'"), QStringLiteral("'Infinity'"), QStringLiteral("'-Infinity'")}
                                      : QStringList{QStringLiteral("9e999"), QStringLiteral("-9e999"), QStringLiteral("'NaN'"),
                                                    QStringLiteral("'Infinity'")};
        const QString lastRow = pg ? QStringLiteral("ctid = (select ctid from %1 order by ctid desc limit 1)")
                                   : QStringLiteral("rowid = last_insert_rowid()");
        int reached = 0;
        QStringList stored;
        const QList<testsupport::SchemaColumn> columns = testsupport::schemaColumns(con);
        QHash<QString, QStringList> columnsOf;
        for (const testsupport::SchemaColumn &c : columns)
            columnsOf[c.table] << c.name;
        for (const testsupport::SchemaColumn &c : columns) {
            const bool figure = pg ? (c.type == QLatin1String("numeric") || c.type.startsWith(QLatin1String("numeric("))
                                      || c.type == QLatin1String("real") || c.type == QLatin1String("double precision"))
                                   : (c.type == QLatin1String("real") || c.type == QLatin1String("double")
                                      || c.type == QLatin1String("float") || c.type == QLatin1String("numeric"));
            if (!figure)
                continue;
            ++reached;
            // The file guards a change and a new row apart (two triggers): each is written (a new
            // row with the first value).
            for (const QString &value : values) {
                for (const bool whole : pg || value != values.first() ? QList<bool>{false} : QList<bool>{false, true}) {
                    con.execute(QStringLiteral("savepoint figure"));
                    QString refusal;
                    try {
                        testsupport::insertRow(con, c.table, {});
                        if (!whole) {
                            con.execute(QStringLiteral("update %1 set %2 = %3 where ").arg(c.table, c.name, value) + (pg ? lastRow.arg(c.table) : lastRow));
                        } else {
                            // The row written again whole, with the figure in it (the old row
                            // replaced).
                            QStringList picked;
                            for (const QString &col : columnsOf.value(c.table))
                                picked << (col == c.name ? value : col);
                            con.execute(QStringLiteral("insert or replace into %1 (%2) select %3 from %1 where rowid = last_insert_rowid()")
                                            .arg(c.table, columnsOf.value(c.table).join(u','), picked.join(u',')));
                        }
                    } catch (const db::DbError &e) {
                        refusal = e.nativeCode() + u' ' + e.message();
                    }
                    con.execute(QStringLiteral("rollback to savepoint figure"));
                    // A numeric column of a given precision cannot hold an infinity at all (22003).
                    const bool refused = pg ? (refusal.startsWith(QLatin1String("23514")) && refusal.contains((c.name + QStringLiteral("_finite")).toLower()))
                                                  || (refusal.startsWith(QLatin1String("22003")) && value != QLatin1String("'NaN'"))
                                            : refusal.contains(QLatin1String("[FIGURE_NOT_FINITE]"));
                    if (!refused)
                        stored << QStringLiteral("%1.%2 = %3 (%4): %5").arg(c.table, c.name, value, whole ? QStringLiteral("new row") : QStringLiteral("change"),
                                                                            refusal.isEmpty() ? QStringLiteral("stored") : refusal);
                }
            }
        }
        qInfo().noquote() << QStringLiteral("%1 of %2 figure columns written NaN and the infinities").arg(reached).arg(figures);
        QCOMPARE(reached, figures);
        QVERIFY2(stored.isEmpty(), qPrintable(stored.mid(0, 30).join(u'\n') + QStringLiteral("\n(%1 in all)").arg(stored.size())));
    }
};

TAVREL_TEST(FiniteFiguresTest);
#include "FiniteFiguresTest.moc"
