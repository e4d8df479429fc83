// Administration tool: creates or upgrades a database's schema and loads the demo company.
//   tavrel-db --engine pg --host H --port P --database D --user U migrate [--demo]
//   tavrel-db --engine sqlite --file F migrate [--demo]
//   tavrel-db ... generate [--scale 1] [--seed 1] [--end 2026-11-30]: migrates, loads the demo company
//     when the database has none, then adds a mid-size plant's ten years (PlantGenerator.h)
// The PostgreSQL password comes from libpq's password file or PGPASSWORD, never the command line.
#include "database/Schema.h"
#include "programs/DemoCompany.h"
#include "programs/DbCommandLine.h"
#include "programs/PlantGenerator.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {
// A count read and its statement finished: on SQLite a statement left open keeps its tables
// busy, and the demo load that follows drops a table of its own.
int countOf(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    // A query that gives no row counts as 0, so callers treat it like an empty table.
    const int n = r.next() ? r.value(0).toInt() : 0;
    r.finish();
    return n;
}
} // namespace

// The exit code tells a calling script what happened: 2 for a command line that cannot be used, 1
// when the file, the connection, the database work or the ledger check fails, 0 when everything
// went through.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Creates or upgrades the database schema."));
    p.addHelpOption();
    AddConnectionOptions(p, QStringLiteral("pg"));
    p.addOption({QStringLiteral("demo"), QStringLiteral("load the demo company when the database has none")});
    p.addOption({QStringLiteral("scale"), QStringLiteral("generate: share of a mid-size plant (1: 200,000 bills)"), QStringLiteral("scale"), QStringLiteral("1")});
    p.addOption({QStringLiteral("seed"), QStringLiteral("generate: the seed the plant follows"), QStringLiteral("seed"), QStringLiteral("1")});
    p.addOption({QStringLiteral("end"), QStringLiteral("generate: the last day of the ten years"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("2026-11-30")});
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("migrate or generate"));
    // On --help or an unknown option process() ends the program itself, so the code below sees
    // only options declared above.
    p.process(app);
    const QStringList command = p.positionalArguments();
    // The whole list is compared, so exactly one command word is accepted: none at all, or
    // "migrate generate" together, ends in the usage text.
    const bool generate = command == QStringList{QStringLiteral("generate")};
    if (command != QStringList{QStringLiteral("migrate")} && !generate) {
        std::fprintf(stderr, "usage: tavrel-db [options] migrate [--demo] | generate [--scale S] [--seed N] [--end D]\n");
        return 2;
    }
    plant::Options plantOptions;
    // The plant options are read and checked only for generate; migrate ignores them even when
    // they are given.
    if (generate) {
        bool okScale = false, okSeed = false;
        plantOptions.scale = p.value(QStringLiteral("scale")).toDouble(&okScale);
        plantOptions.seed = p.value(QStringLiteral("seed")).toInt(&okSeed);
        plantOptions.end = QDate::fromString(p.value(QStringLiteral("end")), Qt::ISODate);
        // Scale 0 is refused and 10 is still accepted, which by the figures in Options means about
        // 2,000,000 bills. Text that is not a date leaves end invalid and is caught here too.
        if (!okScale || plantOptions.scale <= 0 || plantOptions.scale > 10 || !okSeed || plantOptions.seed < 0
            || !plantOptions.end.isValid()) {
            std::fprintf(stderr, "tavrel-db: --scale (0 to 10), --seed (0 or more) or --end (yyyy-MM-dd) not valid\n");
            return 2;
        }
    }
    db::ConnectionSettings s = ConnectionFromOptions(p);
    if (s.dialect == db::Dialect::SQLite) {
        if (s.database.isEmpty()) {
            std::fprintf(stderr, "tavrel-db: --file is required for sqlite\n");
            return 2;
        }
        // A new database file is made empty before the connection opens it, so that it is already
        // limited to its owner when the first data goes in. SQLite takes an empty file as a new
        // database. A file that exists keeps its permissions.
        if (!QFile::exists(s.database)) {
            QFile f(s.database);
            if (!f.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "tavrel-db: cannot create %s\n", qPrintable(s.database));
                return 1;
            }
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    db::Connection con;
    if (!con.open(s)) {
        std::fprintf(stderr, "tavrel-db: cannot connect: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    try {
        // Migration comes first because the counts below read tables of the schema.
        const int applied = schema::migrate(con);
        // Periods are created only when there are none, so a repeated run leaves existing ones
        // alone. They start from today's date, not from --end.
        if (countOf(con, QStringLiteral("select count(*) from AccountPeriod")) == 0)
            schema::ensureAccountPeriods(con, QDate::currentDate());
        std::printf("schema at version %d (%d applied)\n", schema::newestVersion(con), applied);
        // Generate implies the demo company, because the generator needs its warehouses and the
        // Admin user. With a customer already present nothing is loaded, and generate goes on with
        // the data it finds.
        if (p.isSet(QStringLiteral("demo")) || generate) {
            if (countOf(con, QStringLiteral("select count(*) from Customer")) == 0) {
                plant::LoadDemo(con);
                std::printf("demo company loaded\n");
            } else {
                std::printf("database already has customers; demo not loaded\n");
            }
        }
        if (generate) {
            // A single customer whose id starts with PC marks the plant as already generated and
            // stops a second run. By then the migration and any demo load have been done.
            auto existing = con.exec(QStringLiteral("select count(*) from Customer where fstrCustomerID like 'PC%'"));
            if (existing.next() && existing.value(0).toInt() > 0) {
                std::fprintf(stderr, "tavrel-db: the database already holds a generated plant\n");
                return 1;
            }
            // Finished for the same reason as in countOf, before the generator starts to write.
            existing.finish();
            QElapsedTimer t;
            t.start();
            const plant::Summary sum = plant::Generate(con, plantOptions, [&](const QString &step) {
                // Nanoseconds divided by 1e9 give seconds: 12,345,000,000 ns prints as 12.3 s. The
                // flush shows each step at once even when the output goes to a pipe or a file.
                std::printf("%7.1f s  %s\n", t.nsecsElapsed() / 1e9, qPrintable(step));
                std::fflush(stdout);
            });
            std::printf("plant: %d customers, %d suppliers, %d materials, %d bills, %lld lines, %d audited, %d refused "
                        "in %.1f s\n",
                        sum.customers, sum.suppliers, sum.materials, sum.bills, sum.lines, sum.audited, sum.refused,
                        t.nsecsElapsed() / 1e9);
            // Refused audits do not fail the run; they are counted, and the first one's text is
            // printed as a lead.
            if (!sum.firstRefusal.isEmpty())
                std::printf("first refusal: %s\n", qPrintable(sum.firstRefusal));
            const QStringList differences = plant::CheckLedgers(con);
            for (const QString &d : differences)
                std::fprintf(stderr, "ledger difference: %s\n", qPrintable(d));
            // Every difference is printed before the run ends with 1.
            if (!differences.isEmpty())
                return 1;
            std::printf("ledgers agree with the bills\n");
        }
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "tavrel-db: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
