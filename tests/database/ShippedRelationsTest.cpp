// Every table, view and server function that the program's SQL names exists once the shipped
// migrations have run, on both engines. The names come from the sources themselves: the string
// literals of every program folder, read for "from X", "join X", "update X", "insert into X",
// "delete from X", "select * from f(" and the names given to db::StoredProc.
#include "platform/data/Connection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using testsupport::ScratchDb;

namespace {

struct Use
{
    QString name; // lower case
    bool function = false;
    QString file; // the first file that names it
};

// The string literals of a C++ source in order, comments left out.
QStringList literals(const QString &src)
{
    QStringList out;
    const int n = int(src.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = src[i];
        if (c == u'/' && i + 1 < n && src[i + 1] == u'/') {
            while (i < n && src[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && src[i + 1] == u'*') {
            const qsizetype end = src.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : int(end) + 1;
        } else if (c == u'\'') {
            // a character literal such as '"' or '\''
            ++i;
            while (i < n && src[i] != u'\'') {
                if (src[i] == u'\\')
                    ++i;
                ++i;
            }
        } else if (c == u'"') {
            QString text;
            ++i;
            while (i < n && src[i] != u'"') {
                if (src[i] == u'\\' && i + 1 < n) {
                    text += src[i + 1];
                    i += 2;
                    continue;
                }
                text += src[i++];
            }
            out << text;
        }
    }
    return out;
}

// Words that follow the keywords in SQL without naming a relation, and the catalogues the
// program asks about the schema itself.
const QSet<QString> &notRelations()
{
    static const QSet<QString> words{
        QStringLiteral("select"),       QStringLiteral("where"),      QStringLiteral("when"),
        QStringLiteral("union"),        QStringLiteral("update"),     QStringLiteral("delete"),
        QStringLiteral("set"),          QStringLiteral("the"),        QStringLiteral("no"),
        QStringLiteral("w"),            QStringLiteral("information_schema"), QStringLiteral("pg_attribute"),
        QStringLiteral("pg_index"),     QStringLiteral("pg_proc"),    QStringLiteral("sqlite_master"),
        QStringLiteral("pragma_table_info"), QStringLiteral("generate_series"), QStringLiteral("unnest"),
        // the audit functions are named by prefix and bill type (SP_CALC_YWD, ...)
        QStringLiteral("sp_calc_"),
    };
    return words;
}

QList<Use> namedInSources()
{
    static const QSet<QString> skipped{QStringLiteral("tests"),   QStringLiteral("build"),   QStringLiteral("bench"),
                                       QStringLiteral("database"), QStringLiteral("cmake"),   QStringLiteral("scripts"),
                                       QStringLiteral("resources")};
    // ("for update" locks rows: the word after it starts the next literal, not a relation.)
    static const QRegularExpression relation(
        QStringLiteral("\\b(from|join|(?<!\\bfor\\s)update|into)\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s*\\()?"),
        QRegularExpression::CaseInsensitiveOption);
    // "fetch n from c" reads a cursor the same file declares, not a relation.
    static const QRegularExpression cursor(QStringLiteral("\\bdeclare\\s+([A-Za-z_][A-Za-z0-9_]*)\\s[^;]*?\\bcursor\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "with s(i) as (...) select ... from s" reads a common table expression the statement names.
    static const QRegularExpression cte(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\([A-Za-z0-9_,\\s]*\\))?\\s+as\\s*\\("),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression proc(
        QStringLiteral("StoredProc\\b[^;]*?\\(\\s*[^,;]+,\\s*QStringLiteral\\(\"([A-Za-z_][A-Za-z0-9_]*)\"\\)"));
    QMap<QString, Use> uses;
    const QDir root(QStringLiteral(TAVREL_SOURCE_DIR));
    for (const QString &dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Build folders (build/, build-asan/, any other holding a CMake cache) hold generated
        // code, not the program's statements.
        if (skipped.contains(dir) || dir.startsWith(QLatin1String("build"))
            || QFile::exists(root.filePath(dir + QStringLiteral("/CMakeCache.txt"))))
            continue;
        QDirIterator it(root.filePath(dir), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString src = QString::fromUtf8(f.readAll());
            const QString file = root.relativeFilePath(path);
            auto add = [&](const QString &name, bool function) {
                const QString key = name.toLower() + (function ? QStringLiteral("()") : QString());
                if (!notRelations().contains(name.toLower()) && !uses.contains(key))
                    uses.insert(key, Use{name.toLower(), function, file});
            };
            const QString sql = literals(src).join(u' ');
            QSet<QString> cursors;
            for (auto m = cursor.globalMatch(sql); m.hasNext();)
                cursors.insert(m.next().captured(1).toLower());
            for (auto m = cte.globalMatch(sql); m.hasNext();)
                cursors.insert(m.next().captured(1).toLower());
            for (auto m = relation.globalMatch(sql); m.hasNext();) {
                const auto hit = m.next();
                if (cursors.contains(hit.captured(2).toLower()))
                    continue;
                add(hit.captured(2), hit.captured(1).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0
                                         && !hit.captured(3).isEmpty());
            }
            for (auto m = proc.globalMatch(src); m.hasNext();)
                add(m.next().captured(1), true);
        }
    }
    return uses.values();
}

// Relations that only the full edition reads: the simple edition has no window that opens them.
const QMap<QString, QString> &fullEditionOnly()
{
    static const QMap<QString, QString> list{
        {QStringLiteral("cwgl_skd_view"), QStringLiteral("receipts have no simple-edition window; the delivery and "
                                                         "invoice windows ask it only in the full edition")},
        {QStringLiteral("cwgl_ssd_view"), QStringLiteral("invoices have no simple-edition window; the delivery note drills "
                                                         "down to them only in the full edition")},
        {QStringLiteral("sale_ywd_view"), QStringLiteral("the sales order window and its overdue check are full edition only")},
        {QStringLiteral("view_scgl_pgd"), QStringLiteral("dispatch notes and their list have no simple-edition window")},
        {QStringLiteral("cwgl_fkd_view"), QStringLiteral("payments have no simple-edition window; the purchase receipt and "
                                                         "invoice look for them only in the full edition")},
    };
    return list;
}

QSet<QString> present(db::Connection &con, bool functions)
{
    QString sql;
    if (con.dialect() == db::Dialect::PostgreSQL)
        sql = functions ? QStringLiteral("select lower(p.proname) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                                         "where n.nspname = any (current_schemas(false))")
                        : QStringLiteral("select lower(table_name) from information_schema.tables "
                                         "where table_schema = any (current_schemas(false))");
    else
        sql = functions ? QString() : QStringLiteral("select lower(name) from sqlite_master where type in ('table', 'view')");
    QSet<QString> out;
    if (sql.isEmpty())
        return out;
    auto r = con.exec(sql);
    while (r.next())
        out.insert(r.value(0).toString());
    return out;
}

} // namespace

class ShippedRelationsTest : public QObject
{
    Q_OBJECT
private slots:
    // The scan itself finds what it must: a sample of statements of each form.
    void scanFindsEachForm()
    {
        QSet<QString> names;
        for (const Use &u : namedInSources())
            names.insert(u.name + (u.function ? QStringLiteral("()") : QString()));
        for (const char *n : {"customer", "linkmaninfo", "operationdetail", "workbillproduct", "cwgl_calcysk",
                              "getmaxdjh()", "sp_scgl_opr_copygzdfromorder()", "sp_cwgl_yskzlfxdetail()"})
            QVERIFY2(names.contains(QLatin1String(n)), n);
        QVERIFY(!names.contains(QStringLiteral("where")));
    }

    void everyNamedRelationExists_data() { testsupport::addEngineRows(); }
    void everyNamedRelationExists()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        const QSet<QString> relations = present(con, false), functions = present(con, true);
        QStringList missing;
        const QList<Use> uses = namedInSources();
        QSet<QString> checked;
        int functionsLeft = 0, fullOnlyLeft = 0;
        for (const Use &u : uses) {
            if (u.function) {
                // The simple edition has no server functions: it runs the same statements in the
                // program, so its windows never call one.
                if (!pg) {
                    ++functionsLeft;
                    continue;
                }
                checked.insert(u.name + QStringLiteral("()"));
                if (!functions.contains(u.name))
                    missing << u.name + QStringLiteral("() in ") + u.file;
                continue;
            }
            if (!pg && fullEditionOnly().contains(u.name)) {
                ++fullOnlyLeft;
                continue;
            }
            checked.insert(u.name);
            if (!relations.contains(u.name) && !(pg && functions.contains(u.name)))
                missing << u.name + QStringLiteral(" in ") + u.file;
        }
        const int reachedUses = int(uses.size()) - functionsLeft - fullOnlyLeft;
        qInfo("ShippedRelationsTest %s: %d of %lld uses in the sources reached (%lld relations and functions named); left: %d "
              "server function calls (the simple edition runs them in the program), %d uses of relations of the full edition only",
              pg ? "full" : "simple", reachedUses, qlonglong(uses.size()), qlonglong(checked.size()), functionsLeft, fullOnlyLeft);
        QCOMPARE(reachedUses + functionsLeft + fullOnlyLeft, int(uses.size()));
        QVERIFY(reachedUses > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // A relation kept out of the simple edition is really absent there, so the list stays true.
    void fullEditionOnlyListIsTrue()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        const QSet<QString> relations = present(sdb.con(), false);
        for (auto it = fullEditionOnly().cbegin(); it != fullEditionOnly().cend(); ++it)
            QVERIFY2(!relations.contains(it.key()), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
    }
};

TAVREL_TEST(ShippedRelationsTest);
#include "ShippedRelationsTest.moc"
