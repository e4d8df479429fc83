// The lines of an audited bill stay as its audit booked them, on both engines: every line table of
// the registry (database/tables/bill_lines.txt) refuses an insert, a change (of a line under the
// audited header, or one moved under it) and a delete while its header stands audited, naming the
// bill by its document name and number, and lets them through under an open header and on the
// audit road. The registry is whole: every bill header of the catalogue (a table with an audit
// flag and a one-column key) is there with its lines or why it has none, and every table with a
// column named like a header's key is a line table of that header or placed with a reason; the
// guard files are what the registry makes (scripts/bill_line_guards.py --check). A line table may
// hold the lines of several headers (the money lines of receipts, payments and transfers): it is
// driven under each, and a row naming no audited header (no number, or one of no header) stays
// free.
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Refusal.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>

using testsupport::ScratchDb;

namespace {

struct Line
{
    QString header, key, table, column;
};

struct Registry
{
    QList<Line> lines;
    QMap<QString, QString> none; // header (lower case) -> why it has no lines
    QMap<QString, QString> other; // table.column (lower case) -> what the column names instead
    QStringList errors;
};

Registry readRegistry()
{
    Registry reg;
    QFile f(qEnvironmentVariable("TAVREL_SOURCE_DIR", QStringLiteral(TAVREL_SOURCE_DIR)) + QStringLiteral("/database/tables/bill_lines.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        reg.errors << QStringLiteral("no registry: ") + f.fileName();
        return reg;
    }
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList w = raw.simplified().split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty() || w.first().startsWith(u'#'))
            continue;
        if (w.first() == QLatin1String("lines") && w.size() == 3 && w[1].count(u'.') == 1 && w[2].count(u'.') == 1)
            reg.lines << Line{w[1].section(u'.', 0, 0), w[1].section(u'.', 1), w[2].section(u'.', 0, 0), w[2].section(u'.', 1)};
        else if (w.first() == QLatin1String("none") && w.size() > 2)
            reg.none.insert(w[1].toLower(), w.mid(2).join(u' '));
        else if (w.first() == QLatin1String("not") && w.size() > 2 && w[1].count(u'.') == 1)
            reg.other.insert(w[1].toLower(), w.mid(2).join(u' '));
        else
            reg.errors << QStringLiteral("registry line not understood: ") + raw;
    }
    return reg;
}

// The refusal of a statement ("KEY text"), empty when it went through (taken back either way).
QString refusal(db::Connection &con, const std::function<void()> &statement)
{
    try {
        db::Transaction tx(con);
        statement();
        return {};
    } catch (const db::DbError &e) {
        return e.key() + u' ' + db::RefusalText(e.message()).trimmed();
    }
}

// What a statement on the audit road answered: empty when it went through (kept).
QString onRoad(db::Connection &con, const std::function<void()> &statement)
{
    try {
        db::AuditRoad road(con);
        statement();
        road.finish();
        return {};
    } catch (const db::DbError &e) {
        return e.message();
    }
}

int countUnder(db::Connection &con, const Line &l, const QString &bill)
{
    auto r = con.exec(QStringLiteral("select count(*) from %1 where %2 = :b").arg(l.table, l.column), {{QStringLiteral("b"), bill}});
    return r.next() ? r.value(0).toInt() : -1;
}

// Values a few line tables ask of a row beyond their header's number.
QVariantMap lineValues(const Line &l, const QString &bill)
{
    QVariantMap v{{l.column, bill}};
    if (l.table.compare(QLatin1String("Logistics_DispatchCarDetail"), Qt::CaseInsensitive) == 0)
        v.insert(QStringLiteral("fstrSrcType"), QStringLiteral("其他"));
    return v;
}

} // namespace

class BillLineGuardsTest : public QObject
{
    Q_OBJECT
private slots:
    void guardFilesAreTheRegistrys()
    {
        QProcess p;
        const QString root = qEnvironmentVariable("TAVREL_SOURCE_DIR", QStringLiteral(TAVREL_SOURCE_DIR));
        p.start(QStringLiteral("python3"), {root + QStringLiteral("/scripts/bill_line_guards.py"), QStringLiteral("--check")});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    }

    void registryIsWhole_data() { testsupport::addEngineRows(); }
    void registryIsWhole()
    {
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const Registry reg = readRegistry();
        QStringList errors = reg.errors;
        QMap<QString, QStringList> keys;
        QMap<QString, QStringList> columnsOf; // lower-case column name -> lower-case tables
        QSet<QString> flagged, columns;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(con)) {
            const QString t = c.table.toLower(), n = c.name.toLower();
            if (c.key)
                keys[t] << n;
            if (n == QLatin1String("fbitischeck"))
                flagged.insert(t);
            columnsOf[n] << t;
            columns.insert(t + u'.' + n);
        }
        QMap<QString, QString> headerKeys; // header -> its key, as the catalogue gives them
        for (const QString &t : flagged)
            if (keys.value(t).size() == 1)
                headerKeys.insert(t, keys.value(t).first());
        QSet<QString> withLines, lineColumns;
        for (const Line &l : reg.lines) {
            const QString h = l.header.toLower();
            if (headerKeys.value(h) != l.key.toLower())
                errors << QStringLiteral("%1.%2: no bill header of the catalogue with that key").arg(l.header, l.key);
            if (!columns.contains(l.table.toLower() + u'.' + l.column.toLower()))
                errors << QStringLiteral("%1.%2: no such column").arg(l.table, l.column);
            withLines.insert(h);
            lineColumns.insert(l.table.toLower() + u'.' + l.column.toLower());
        }
        for (auto it = reg.other.begin(); it != reg.other.end(); ++it)
            if (!columns.contains(it.key()))
                errors << QStringLiteral("%1: placed as no line, but no such column").arg(it.key());
        for (auto it = headerKeys.begin(); it != headerKeys.end(); ++it) {
            if (withLines.contains(it.key()) == reg.none.contains(it.key()))
                errors << QStringLiteral("%1: bill header %2").arg(it.key(), withLines.contains(it.key()) ? QStringLiteral("both with lines and without")
                                                                                                  : QStringLiteral("placed nowhere in the registry"));
            // Every other table naming this header's number by its key's name.
            for (const QString &t : columnsOf.value(it.value())) {
                const QString col = t + u'.' + it.value();
                if (t != it.key() && !headerKeys.contains(t) && !lineColumns.contains(col) && !reg.other.contains(col))
                    errors << QStringLiteral("%1 names a %2 number: neither a line table of the registry nor placed with a reason").arg(col, it.key());
            }
        }
        for (auto it = reg.none.begin(); it != reg.none.end(); ++it)
            if (!headerKeys.contains(it.key()))
                errors << QStringLiteral("%1: placed as a header without lines, no bill header of the catalogue").arg(it.key());
        qInfo("bill headers: %lld (with lines %lld, without %lld); line tables %lld; columns placed as no line %lld",
              qlonglong(headerKeys.size()), qlonglong(withLines.size()), qlonglong(reg.none.size()), qlonglong(reg.lines.size()),
              qlonglong(reg.other.size()));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(headerKeys.size(), withLines.size() + reg.none.size());
    }

    void auditedLinesOnlyOnTheRoad_data() { testsupport::addEngineRows(); }
    void auditedLinesOnlyOnTheRoad()
    {
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const Registry reg = readRegistry();
        QStringList errors = reg.errors;
        const QVariant audited = db::dialect::trueFlag(con.dialect());
        const QString open = QStringLiteral("LG1"), other = QStringLiteral("LG2"), nobody = QStringLiteral("LG3");
        static const QRegularExpression named(QStringLiteral(R"(^BILL_LINES_AUDITED (\S+):LG1已审核,不能(增加|修改|删除)明细$)"));
        const QDate day = QDate::currentDate();
        schema::ensureAccountPeriods(con, day);
        int reached = 0;
        QMap<QString, int> headersOf, reachedOf; // line table -> headers the registry names, reached
        for (const Line &l : reg.lines)
            ++headersOf[l.table];
        for (const Line &l : reg.lines) {
            const QString where = l.table + u'.' + l.column;
            db::Transaction scope(con); // taken back when the table is done
            const auto expect = [&](const QString &what, const QString &answer, bool refused) {
                if (!refused) {
                    if (!answer.isEmpty())
                        errors << QStringLiteral("%1 %2: refused: %3").arg(where, what, answer);
                    return;
                }
                const auto m = named.match(answer);
                if (!m.hasMatch() || m.captured(1).compare(l.key, Qt::CaseInsensitive) == 0)
                    errors << QStringLiteral("%1 %2: %3").arg(where, what, answer.isEmpty() ? QStringLiteral("went through") : answer);
            };
            const auto insertLine = [&](const QString &bill) { return [&con, &l, bill] { testsupport::insertRow(con, l.table, lineValues(l, bill)); }; };
            const auto update = [&](const QString &set, const QString &bill) {
                return [&con, &l, set, bill] {
                    con.execute(QStringLiteral("update %1 set %2 = :to where %2 = :b").arg(l.table, l.column),
                                {{QStringLiteral("to"), set}, {QStringLiteral("b"), bill}});
                };
            };
            const auto remove = [&](const QString &bill) {
                return [&con, &l, bill] {
                    con.execute(QStringLiteral("delete from %1 where %2 = :b").arg(l.table, l.column), {{QStringLiteral("b"), bill}});
                };
            };
            try {
                for (const QString &bill : {open, other})
                    testsupport::insertRow(con, l.header, {{l.key, bill}, {QStringLiteral("fbitIsCheck"), 0}});
                // Under an open header every write goes through.
                insertLine(open)();
                update(open, open)();
                insertLine(other)();
                testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fbitIsCheck = :t, fstrCheckPerson = '审核员', fdatCheckDate = :d "
                                                               "where %2 = :b").arg(l.header, l.key),
                                                {{QStringLiteral("t"), audited}, {QStringLiteral("d"), QDateTime(day, QTime(0, 0))},
                                                 {QStringLiteral("b"), open}});
            } catch (const db::DbError &e) {
                errors << QStringLiteral("%1: lines under an open header refused: %2").arg(where, e.message());
                continue;
            }
            // Under the audited one nothing, off the road.
            expect(QStringLiteral("insert under the audited header"), refusal(con, insertLine(open)), true);
            expect(QStringLiteral("change under the audited header"), refusal(con, update(open, open)), true);
            expect(QStringLiteral("line moved under the audited header"), refusal(con, update(open, other)), true);
            expect(QStringLiteral("line moved away from the audited header"), refusal(con, update(other, open)), true);
            expect(QStringLiteral("delete under the audited header"), refusal(con, remove(open)), true);
            if (countUnder(con, l, open) != 1 || countUnder(con, l, other) != 1)
                errors << QStringLiteral("%1: a refused statement changed the lines").arg(where);
            // The open header's lines still change beside it.
            expect(QStringLiteral("delete under an open header"), refusal(con, remove(other)), false);
            // On the audit road the audits and write-backs go through.
            expect(QStringLiteral("change on the road"), onRoad(con, update(open, open)), false);
            expect(QStringLiteral("delete on the road"), onRoad(con, remove(open)), false);
            expect(QStringLiteral("insert on the road"), onRoad(con, insertLine(open)), false);
            if (countUnder(con, l, open) != 1)
                errors << QStringLiteral("%1: the road's writes were not kept").arg(where);
            // A row under no header is no bill's line: written freely beside the audited one.
            for (const QString &bill : {QStringLiteral(""), nobody}) {
                const QString what = bill.isEmpty() ? QStringLiteral("row without a number") : QStringLiteral("row of no header");
                const QString was = bill.isEmpty() ? QStringLiteral("LG4") : nobody;
                expect(what + QStringLiteral(" written"), refusal(con, [&] {
                           insertLine(was)();
                           update(bill, was)();
                           remove(bill)();
                       }), false);
            }
            ++reached;
            ++reachedOf[l.table];
        }
        qInfo("line tables guarded: %d of %lld", reached, qlonglong(reg.lines.size()));
        for (auto it = headersOf.begin(); it != headersOf.end(); ++it) {
            if (it.value() > 1)
                qInfo("%s: lines of %d headers, reached under %d", qPrintable(it.key()), it.value(), reachedOf.value(it.key()));
            if (reachedOf.value(it.key()) != it.value())
                errors << QStringLiteral("%1: reached under %2 of its %3 headers").arg(it.key()).arg(reachedOf.value(it.key())).arg(it.value());
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(reached, int(reg.lines.size()));
        QVERIFY(reached > 0);
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(BillLineGuardsTest);
#include "BillLineGuardsTest.moc"
