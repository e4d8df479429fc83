#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QHash>
#include <QSet>
#include <QTest>
#include <algorithm>

using testsupport::ScratchDb;

namespace {

QString sourceRoot()
{
    return qEnvironmentVariable("TAVREL_SOURCE_DIR");
}

// The types a figure is kept in: amounts, quantities and prices, and days.
bool figureType(const QString &type)
{
    for (const char *t : {"numeric", "real", "double", "date", "timestamp", "decimal"})
        if (type.contains(QLatin1String(t)))
            return true;
    return false;
}

const testsupport::LedgerFigure *listed(const QString &table, const QString &column)
{
    const testsupport::LedgerFigure *whole = nullptr;
    for (const auto &f : testsupport::ledgerFigures()) {
        if (QString::fromLatin1(f.table).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (QString::fromLatin1(f.column).compare(column, Qt::CaseInsensitive) == 0)
            return &f;
        if (QLatin1String(f.column) == QLatin1String("*"))
            whole = &f;
    }
    return whole;
}

const testsupport::LedgerRule *ruleNamed(const QString &name)
{
    for (const auto &r : testsupport::ledgerRules())
        if (r.name == name)
            return &r;
    return nullptr;
}

} // namespace

// Every stored figure a save, an audit or a server function works out from others is in the
// table of derived figures with the rule that compares it, or with why it needs none; a change
// planted in any of them in a copy of the demo books is found by its rule.
class LedgerFiguresTest : public QObject
{
    Q_OBJECT
    testsupport::SharedScratchDb m_demo{ScratchDb::Schema::Demo};

private slots:
    // The figures the definitions and the programs' statements write, read from them: each of
    // the schema's figure columns among them is listed, each line of the table names a figure of
    // the schema, a rule the check has or a reason, and a figure some statement writes or a
    // window works out.
    void everyFigureWrittenIsListed_data() { testsupport::addEngineRows(); }
    void everyFigureWrittenIsListed()
    {
        TAVREL_SHARED_SCRATCH_ROW(db, m_demo);
        QVERIFY2(!sourceRoot().isEmpty(), "TAVREL_SOURCE_DIR names no source tree");
        QHash<QString, QString> types;
        QSet<QString> tables;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(db.con())) {
            types.insert(c.table.toLower() + u'.' + c.name.toLower(), c.type.toLower());
            tables.insert(c.table.toLower());
        }
        const QList<testsupport::WrittenFigure> written = testsupport::writtenFigures(sourceRoot());
        QSet<QString> windowKeys;
        for (const auto &w : testsupport::windowFigures(sourceRoot()))
            windowKeys.insert(w.table + u'.' + w.column);
        QVERIFY2(written.size() > 100, qPrintable(QStringLiteral("only %1 columns written found").arg(written.size())));
        QSet<QString> writtenKeys;
        QStringList unlisted;
        int figures = 0;
        for (const auto &w : written) {
            const QString key = w.table + u'.' + w.column;
            writtenKeys.insert(key);
            if (!figureType(types.value(key)))
                continue;
            ++figures;
            if (!listed(w.table, w.column))
                unlisted << QStringLiteral("%1 (written by %2)").arg(key, w.writers.join(QStringLiteral(", ")));
        }
        int ruled = 0, reasoned = 0;
        QStringList wrong;
        for (const auto &f : testsupport::ledgerFigures()) {
            const QString table = QString::fromLatin1(f.table).toLower(), column = QString::fromLatin1(f.column).toLower();
            const QString key = table + u'.' + column;
            const bool whole = column == QLatin1String("*");
            if (whole ? !tables.contains(table) : !types.contains(key))
                wrong << key + QStringLiteral(": not a column of the schema");
            else if (!whole && !figureType(types.value(key)))
                wrong << key + QStringLiteral(": not a figure (") + types.value(key) + u')';
            if (f.rule && *f.rule) {
                ++ruled;
                if (!ruleNamed(QString::fromLatin1(f.rule)))
                    wrong << key + QStringLiteral(": the check has no rule ") + QLatin1String(f.rule);
                if (whole || !f.rows)
                    wrong << key + QStringLiteral(": a rule needs a column and the rows it reads");
            } else {
                ++reasoned;
                if (!f.why || !*f.why)
                    wrong << key + QStringLiteral(": neither a rule nor why none is needed");
            }
            // a figure left unplanted in the simple edition for want of a bill: the demo holds none
            if (db.con().dialect() == db::Dialect::SQLite && f.simple && f.rows
                && QLatin1String(f.simple).startsWith(QLatin1String("the simple edition's demo books hold no"))) {
                auto r = db.con().exec(QStringLiteral("select count(*) from %1 where %2").arg(table, QString::fromUtf8(f.rows)));
                if (r.next() && r.value(0).toInt() != 0)
                    wrong << key + QStringLiteral(": the simple edition's demo books hold %1 rows of it").arg(r.value(0).toInt());
            }
            if (!whole && !writtenKeys.contains(key) && !windowKeys.contains(key))
                wrong << key + QStringLiteral(": no statement writes it, nor does a window work it out");
        }
        qInfo("%d figure columns among the %d columns the statements write; %zu lines listed: %d with a rule, %d with a reason",
              figures, int(written.size()), testsupport::ledgerFigures().size(), ruled, reasoned);
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("figures written but not listed:\n") + unlisted.join(u'\n')));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The figures a document window works out on its bill before the save (a line's money from its
    // quantity and price, its tax, the header's totals from the lines), read from the documents'
    // window and rules code: each document's sources are found, and every figure of its header or
    // lines they work out is listed with a rule or a reason.
    void everyFigureAWindowWorksOutIsListed_data() { testsupport::addEngineRows(); }
    void everyFigureAWindowWorksOutIsListed()
    {
        TAVREL_SHARED_SCRATCH_ROW(db, m_demo);
        QVERIFY2(!sourceRoot().isEmpty(), "TAVREL_SOURCE_DIR names no source tree");
        QHash<QString, QString> types;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(db.con()))
            types.insert(c.table.toLower() + u'.' + c.name.toLower(), c.type.toLower());
        QHash<QString, QStringList> sources;
        const QList<testsupport::WrittenFigure> found = testsupport::windowFigures(sourceRoot(), &sources);
        QStringList faults;
        int files = 0;
        for (const auto &doc : testsupport::figureDocuments()) {
            const QStringList read = sources.value(QLatin1String(doc.key));
            files += int(read.size());
            if (read.isEmpty())
                faults << QStringLiteral("%1: no source of its window or rules found").arg(QLatin1String(doc.key));
            for (const char *table : {doc.master, doc.detail})
                if (std::none_of(types.keyBegin(), types.keyEnd(),
                                 [&](const QString &k) { return k.startsWith(QString::fromLatin1(table).toLower() + u'.'); }))
                    faults << QStringLiteral("%1: %2 is no table of the schema").arg(QLatin1String(doc.key), QLatin1String(table));
        }
        int reached = 0, ruled = 0, reasoned = 0;
        for (const auto &w : found) {
            const QString key = w.table + u'.' + w.column;
            if (!figureType(types.value(key)))
                continue;
            ++reached;
            const testsupport::LedgerFigure *f = listed(w.table, w.column);
            if (!f)
                faults << QStringLiteral("%1 (worked out by %2): neither a rule nor a reason").arg(key, w.writers.join(QStringLiteral(", ")));
            else if (f->rule && *f->rule)
                ++ruled;
            else
                ++reasoned;
        }
        qInfo("%d figures the windows work out, in %zu documents read from %d source files: %d with a rule, %d with a reason",
              reached, testsupport::figureDocuments().size(), files, ruled, reasoned);
        // one line each: a long message is cut
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, named above").arg(faults.size())));
        // Reached: every figure found has its own line in the table (none only under a whole table's).
        QSet<QString> foundKeys, lineKeys;
        for (const auto &w : found)
            if (figureType(types.value(w.table + u'.' + w.column)))
                foundKeys.insert(w.table + u'.' + w.column);
        for (const auto &f : testsupport::ledgerFigures()) {
            const QString key = QString::fromLatin1(f.table).toLower() + u'.' + QString::fromLatin1(f.column).toLower();
            if (foundKeys.contains(key))
                lineKeys.insert(key);
        }
        QCOMPARE(int(lineKeys.size()), reached);
        QCOMPARE(ruled + reasoned, reached);
    }

    // Each listed figure with a rule, changed on one row its rule reads, on each engine whose
    // check has the rule (the simple edition keeps some figures not at all).
    void eachPlantedFigureIsFound_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("rows");
        int n[2] = {0, 0};
        for (const auto &f : testsupport::ledgerFigures()) {
            if (!f.rule || !*f.rule)
                continue;
            const testsupport::LedgerRule *r = ruleNamed(QString::fromLatin1(f.rule));
            for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
                const bool pg = d == db::Dialect::PostgreSQL;
                // a rule the check lacks fails everyFigureWrittenIsListed; planted on the server then
                if (r && (pg ? r->postgres : r->sqlite).isEmpty())
                    continue;
                if (!pg && f.simple) {
                    qInfo("%s.%s not planted in the simple edition: %s", f.table, f.column, f.simple);
                    continue;
                }
                ++n[pg ? 1 : 0];
                QTest::addRow("%s.%s-%s", f.table, f.column, pg ? "postgres" : "sqlite")
                    << int(d) << QString::fromLatin1(f.table) << QString::fromLatin1(f.column) << QString::fromLatin1(f.rule)
                    << QString::fromUtf8(f.rows ? f.rows : "1 = 1");
            }
        }
        qInfo("figures planted: %d on the simple edition, %d on the server", n[0], n[1]);
    }
    void eachPlantedFigureIsFound()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, rule);
        QFETCH(QString, rows);
        TAVREL_SHARED_SCRATCH_ROW(db, m_demo);
        const bool pg = db.con().dialect() == db::Dialect::PostgreSQL;
        const QStringList before = testsupport::checkLedgerInvariants(db.con(), {rule});
        // A date moves 45 days on; an amount or a quantity grows by 7.77.
        QString type;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(db.con()))
            if (c.table.compare(table, Qt::CaseInsensitive) == 0 && c.name.compare(column, Qt::CaseInsensitive) == 0)
                type = c.type.toLower();
        const bool day = type.contains(QLatin1String("date")) || type.contains(QLatin1String("timestamp"));
        const QString changed = day ? (pg ? QStringLiteral("coalesce(%1, timestamp '2020-01-01') + interval '45 days'")
                                          : QStringLiteral("datetime(coalesce(%1, '2020-01-01'), '+45 days')"))
                                    : QStringLiteral("coalesce(%1, 0) + 7.77");
        const QString row = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
        // Planted past the guards, as a fault would write it: on the audit road.
        const int n = testsupport::executeOnAuditRoad(db.con(), QStringLiteral("update %1 set %2 = %3 where %4 = (select %4 from %1 where %5 limit 1)")
                                           .arg(table, column, changed.arg(column), row, rows));
        QVERIFY2(n == 1, qPrintable(QStringLiteral("%1.%2: the demo books hold no row where %3").arg(table, column, rows)));
        QStringList added;
        for (const QString &f : testsupport::checkLedgerInvariants(db.con(), {rule}))
            if (!before.contains(f))
                added << f;
        QVERIFY2(!added.isEmpty(),
                 qPrintable(QStringLiteral("%1.%2 changed on a row where %3: rule [%4] found nothing").arg(table, column, rows, rule)));
    }
};

TAVREL_TEST(LedgerFiguresTest);
#include "LedgerFiguresTest.moc"
