/*
 * Tests the data helpers of the simple edition: rewriting SQL literals for Access, giving out the
 * next bill number, writing the operation log and reading a number with 1 as the fallback. The
 * bill number and log helpers work on a common connection, so those tests point it at a scratch
 * database before the call, and cleanup() takes it away again. Login data such as the user id and
 * the workstation name is global too and is reset before each run. Cases that depend on the engine
 * are run on both SQLite and PostgreSQL through addEngineCase() or addEngineRows().
 */
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "login/SimpleData.h"
#include "platform/data/DbError.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QPoint>
#include <QTest>

using testsupport::ScratchDb;

namespace {

// The code serves twice: it is the argument that asks for a number and the name of the column that
// holds it.
struct BillTable
{
    const char *code;
    const char *table;
};
// The master tables of the simple edition's numbered bills, keyed by their number column.
constexpr BillTable kBillTables[] = {
    {"CKD", "OWarehouseMaster"}, {"WXD", "Scgl_WaixieMaster"}, {"RKD", "IWarehouseMaster"},
    {"LLD", "DrawMatMaster"},    {"PKD", "ProductIWMaster"},   {"SOD", "StockOrderMaster"},
    {"GZD", "WorkBillMaster"},
};

// Ignores case because one test asks with "ckd". A code without a table gives an empty name, which
// does no harm here as those cases store no numbers.
QString tableOf(const QString &code)
{
    for (const BillTable &b : kBillTables)
        if (code.compare(QLatin1String(b.code), Qt::CaseInsensitive) == 0)
            return QLatin1String(b.table);
    return {};
}

// The column is wider than a generated number, which has 15 characters for CKD, because one case
// stores a hand-typed number of 16.
void createBillTables(db::Connection &con)
{
    for (const BillTable &b : kBillTables)
        con.execute(QStringLiteral("create table %1 (%2 varchar(20) primary key, fstrMakePerson varchar(20))")
                        .arg(QLatin1String(b.table), QLatin1String(b.code)));
}

// Table and column names cannot be bound as values and go into the text; the number itself is
// bound. A lower-case code still finds its column, since both engines ignore case in unquoted
// names.
void storeNumbers(db::Connection &con, const QString &code, const QStringList &numbers)
{
    for (const QString &no : numbers)
        con.execute(QStringLiteral("insert into %1 (%2) values (:no)").arg(tableOf(code), code), {{QStringLiteral("no"), no}});
}

// Adds one row per engine for a case: "<name>/sqlite" and "<name>/postgres".
template<class Stream>
void addEngineCase(const char *name, Stream stream)
{
    // The row arrives in the stream function with the dialect already filled in. Dialect must
    // therefore be the first column a test declares, and the function adds the remaining values in
    // order.
    stream(QTest::addRow("%s/sqlite", name) << int(db::Dialect::SQLite));
    stream(QTest::addRow("%s/postgres", name) << int(db::Dialect::PostgreSQL));
}

} // namespace

class SimpleDataTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row, so a login date or user id set by an earlier test cannot reach
    // the next one.
    void init()
    {
        ResetLoginContext();
        SetEdition(Edition::Simple);
    }
    // Runs after a failed check too. The connection belongs to a test's scratch database, so the
    // global pointer must not be left behind for the next test.
    void cleanup()
    {
        SetCommonConnection(nullptr);
        SetOperationLogWriter(nullptr);
    }

    void convertToAccessSql_data()
    {
        // Text literals get double quotes, and literals that read as a date get hash marks. A
        // statement with fewer than two quote characters comes back unchanged, and any rewritten
        // one ends with an additional blank, which the expected texts include.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text literal") << "select * from T where a='x'" << "select * from T where a=\"x\" ";
        QTest::newRow("date literals") << "select * from T where d between '2026-01-01' and '2026-01-31'"
                                       << "select * from T where d between #2026-01-01# and #2026-01-31# ";
        QTest::newRow("empty literal before another") << "select * from T where a='' and b='y'"
                                                      << "select * from T where a=\"\" and b=\"y\" ";
        // The doubled quote stands for an apostrophe of the value, which a Jet text keeps as is.
        QTest::newRow("escaped quote and short date") << "update T set a='x''y' where d='2026-1-5'"
                                                      << "update T set a=\"x'y\" where d=#2026-1-5# ";
        QTest::newRow("no quotes") << "select * from usertable" << "select * from usertable";
        QTest::newRow("one quote character") << "select * from T where a like 'O" << "select * from T where a like 'O";
        // Two numbers are enough for a date, so "12-01" gets hash marks without a year.
        QTest::newRow("month and day") << "where d='12-01'" << "where d=#12-01# ";
        QTest::newRow("blanks around the numbers") << "where d=' 2026 -1- 5 '" << "where d=# 2026 -1- 5 # ";
        // The form alone does not decide, the calendar does: month 13 and 30 February stay text
        // although they look like dates.
        QTest::newRow("month 13 is text") << "where d='2026-13-01'" << "where d=\"2026-13-01\" ";
        QTest::newRow("day 30 of February is text") << "where d='2026-2-30'" << "where d=\"2026-2-30\" ";
        QTest::newRow("other separator is text") << "where d='2026/01/05'" << "where d=\"2026/01/05\" ";
        QTest::newRow("word") << "where a='abc'" << "where a=\"abc\" ";
        QTest::newRow("only literal empty") << "select * from T where a=''" << "select * from T where a=\"\" ";
        QTest::newRow("hash at the edges") << "where a='#1' or a='2#'" << "where a=\"#1\" or a=\"2#\" ";
        // A double quote inside the value would end the new literal, so it is doubled: say "hi"
        // becomes say ""hi"".
        QTest::newRow("double quote inside") << "where a='say \"hi\"'" << "where a=\"say \"\"hi\"\"\" ";
        QTest::newRow("double-quoted literal") << "where a=\"x\" and d=\"2026-12-01\""
                                               << "where a=\"x\" and d=#2026-12-01# ";
        QTest::newRow("line breaks kept") << "select *\nfrom T\nwhere a='x'" << "select *\nfrom T\nwhere a=\"x\" ";
        QTest::newRow("line break inside a literal") << "where a='x\ny'" << "where a=\"x\ny\" ";
        // With three quote characters the statement is rewritten, and the open literal gets its
        // new opening quote but no closing one.
        QTest::newRow("unterminated literal") << "where a='x' and b='y" << "where a=\"x\" and b=\"y ";
    }
    void convertToAccessSql()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(ConvertToAccessSQL(sql), expected);
    }

    void dialectStepLeavesStatementsAlone()
    {
        // The simple edition's SQLite file takes the common SQL with bound values as it is.
        const QString sql = QStringLiteral("select CKD from OWarehouseMaster where CKD = :no and d = '2026-01-01'");
        // The statement holds a bound name and a date literal, and the date would get hash marks
        // from ConvertToAccessSQL. Here both must come through untouched.
        QCOMPARE(SimpleDialectStep(sql), sql);
    }

    // A number is a lead, a period and a serial. CKD uses its code, year and month and six digits,
    // as in CKD202612000001; SOD uses "2", the full date and three digits, as in 220261201001; GZD
    // has the form of SOD with "4" in front.
    void nextBillNo_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        // The first of December directly follows a stored number from 30 November, which shows
        // that a daily serial starts again at 001.
        const QDate dec5(2026, 12, 5), dec1(2026, 12, 1);
        struct Case
        {
            const char *name;
            QString code;
            QDate today;
            QStringList stored;
            QString expected;
        };
        // The next serial is the highest one of the same period plus one: 000002 in December gives
        // 000003, whatever November and January hold. After 999999 it goes on with 000000. Numbers
        // with a letter in the serial or of another length are not counted, so 000007 leads to
        // 000008. CTD and TJD are not numbered and give an empty text.
        const Case cases[] = {
            {"first of the month", "CKD", dec5, {"CKD202611000123"}, "CKD202612000001"},
            {"continues the month", "CKD", dec5,
             {"CKD202612000001", "CKD202612000002", "CKD202611000999", "CKD202701000050"}, "CKD202612000003"},
            {"outsourcing order", "WXD", dec5, {"WXD202612000041"}, "WXD202612000042"},
            {"purchase receipt", "RKD", dec5, {"RKD202612000009"}, "RKD202612000010"},
            {"requisition", "LLD", dec5, {"LLD202612000099"}, "LLD202612000100"},
            {"product receipt, empty table", "PKD", dec5, {}, "PKD202612000001"},
            {"first purchase order of a day", "SOD", dec1, {"220261130007"}, "220261201001"},
            {"second purchase order of a day", "SOD", dec1, {"220261201001"}, "220261201002"},
            {"job ticket", "GZD", dec1, {"420261201009", "420261130999"}, "420261201010"},
            {"six-digit serial wraps", "CKD", dec5, {"CKD202612999998", "CKD202612999999"}, "CKD202612000000"},
            {"three-digit serial wraps", "GZD", dec1, {"420261201999"}, "420261201000"},
            {"hand-typed numbers passed over", "CKD", dec5,
             {"CKD202612000007", "CKD20261200000A", "CKD202612ZZ", "CKD2026129", "CKD2026120000099"},
             "CKD202612000008"},
            {"only hand-typed numbers", "SOD", dec1, {"22026120100A"}, "220261201001"},
            {"code in lower case", "ckd", dec5, {"CKD202612000004"}, "CKD202612000005"},
            {"account transfer has none", "CTD", dec5, {}, ""},
            {"adjustment has none", "TJD", dec5, {}, ""},
        };
        for (const Case &c : cases)
            addEngineCase(c.name, [&](QTestData &row) { row << c.code << c.today << c.stored << c.expected; });
    }
    void nextBillNo()
    {
        QFETCH(QString, code);
        QFETCH(QDate, today);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        // Starts from an empty schema, so the bill tables created next are the only ones the
        // numbering can find.
        TAVREL_CLASS_SCRATCH_DB(db, ScratchDb::Schema::Empty);
        createBillTables(db.con());
        storeNumbers(db.con(), code, stored);
        SetCommonConnection(&db.con());
        QCOMPARE(GetNextBillNo(code, today), expected);
    }

    void numberUsesComputerDateNotLoginDate()
    {
        ScratchDb db(db::Dialect::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        createBillTables(db.con());
        SetCommonConnection(&db.con());
        // A login date far in the past: if it were used, the number would start with CKD200103.
        LoginDate = QDate(2001, 3, 15);
        const QDate before = QDate::currentDate();
        const QString no = GetNextBillNo(QStringLiteral("CKD"));
        const QDate after = QDate::currentDate();
        // The test may run across midnight: either day's number is right.
        const auto numbered = [&](const QString &lead, const QString &format, const QString &serial) {
            return QStringList{lead + before.toString(format) + serial, lead + after.toString(format) + serial};
        };
        QVERIFY2(numbered(QStringLiteral("CKD"), QStringLiteral("yyyyMM"), QStringLiteral("000001")).contains(no),
                 qPrintable(no));
        const QString sod = GetNextBillNo(QStringLiteral("SOD"));
        QVERIFY2(numbered(QStringLiteral("2"), QStringLiteral("yyyyMMdd"), QStringLiteral("001")).contains(sod),
                 qPrintable(sod));
    }

    void wrappedNumberInUseIsRefused_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("taken");
        // The highest serial is 999999, so the next would be 000000, but that one is stored
        // already. An error has to come instead of a duplicate.
        addEngineCase("six digits", [](QTestData &row) {
            row << QStringLiteral("CKD") << QStringList{"CKD202612999999", "CKD202612000000"}
                << QStringLiteral("CKD202612000000");
        });
        addEngineCase("three digits", [](QTestData &row) {
            row << QStringLiteral("SOD") << QStringList{"220261205999", "220261205000"} << QStringLiteral("220261205000");
        });
    }
    void wrappedNumberInUseIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, stored);
        QFETCH(QString, taken);
        TAVREL_CLASS_SCRATCH_DB(db, ScratchDb::Schema::Empty);
        createBillTables(db.con());
        storeNumbers(db.con(), code, stored);
        SetCommonConnection(&db.con());
        try {
            const QString no = GetNextBillNo(code, QDate(2026, 12, 5));
            // QFAIL leaves the test by a return and throws nothing, so a number given by mistake
            // is reported here and does not reach the catch block.
            QFAIL(qPrintable(QStringLiteral("gave %1").arg(no)));
        } catch (const db::DbError &e) {
            // The message has to name the number that is taken, so the user can find the bill in
            // question.
            QVERIFY2(e.message().contains(taken) && e.message().contains(QStringLiteral("已存在")), qPrintable(e.message()));
        }
    }

    void missingMasterTableIsReported()
    {
        ScratchDb db(db::Dialect::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SetCommonConnection(&db.con());
        const QDate day(2026, 12, 5);
        try {
            GetNextBillNo(QStringLiteral("CKD"), day);
            QFAIL("a number without its table");
        } catch (const db::DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("OWarehouseMaster")), qPrintable(e.message()));
        }
        // The table now exists, but without a GZD column. This is the second way to fail, and its
        // message has to name the column.
        db.con().execute(QStringLiteral("create table WorkBillMaster (fstrBill varchar(12) primary key)"));
        try {
            GetNextBillNo(QStringLiteral("GZD"), day);
            QFAIL("a number without its column");
        } catch (const db::DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("GZD")), qPrintable(e.message()));
        }
        // Once the table is there the numbering starts.
        db.con().execute(QStringLiteral("create table OWarehouseMaster (CKD varchar(15) primary key)"));
        // The same call failed at the start of this test, so an earlier failure must not be
        // remembered.
        QCOMPARE(GetNextBillNo(QStringLiteral("CKD"), day), QStringLiteral("CKD202612000001"));
    }

    void logRow_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedUser");
        QTest::addColumn<QString>("expectedText");
        // The text holds apostrophes, semicolons and a comment mark, and has to come back from the
        // table character for character.
        const QString quoted = QStringLiteral("删除单据'CKD202612000001'; drop table UCLog; --");
        addEngineCase("quote in text", [&](QTestData &row) { row << QStringLiteral("7") << quoted << 7 << quoted; });
        // The limit counts characters and not bytes: this one takes three bytes in UTF-8, and 250
        // of them must still fit.
        const QString long250 = QString(250, QChar(0x5370));
        addEngineCase("cut to 250", [&](QTestData &row) {
            row << QStringLiteral("12") << (long250 + QStringLiteral("多出的字")) << 12 << long250;
        });
        addEngineCase("exactly 250", [&](QTestData &row) { row << QStringLiteral("12") << long250 << 12 << long250; });
        // Before anyone is logged in (a failed login) the row belongs to no user: id 0, never a
        // refusal that would stop the login.
        for (const QString &id : {QString(), QStringLiteral("abc"), QStringLiteral("12a"), QStringLiteral(" ")})
            addEngineCase(qPrintable(QStringLiteral("no user '%1'").arg(id)),
                          [&](QTestData &row) { row << id << QStringLiteral("登录失败：wang") << 0 << QStringLiteral("登录失败：wang"); });
        // A character outside the basic plane counts once and is never split.
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
        // The input has 251 characters but 253 UTF-16 units, because each clef takes two. The
        // first clef fills units 250 and 251, so a cut after 250 units would split it; the right
        // result keeps it whole and drops the second.
        addEngineCase("cut at a wide character", [&](QTestData &row) {
            row << QStringLiteral("3") << (QString(249, u'a') + clef + clef) << 3 << (QString(249, u'a') + clef);
        });
    }

    void logRow()
    {
        QFETCH(QString, userId);
        QFETCH(QString, text);
        QFETCH(int, expectedUser);
        QFETCH(QString, expectedText);
        testsupport::ownScratchDbForNextRow(); // the row is written outside any transaction
        TAVREL_CLASS_SCRATCH_DB(db, ScratchDb::Schema::Migrated);
        SetCommonConnection(&db.con());
        LoginUserId = userId;
        WorkstationName = QStringLiteral("PC-01");
        InstallSimpleOperationLog();
        // The stamp has a fixed width with the largest unit first, so comparing the strings
        // compares the times. Reading the clock before and after the call gives the range in which
        // the stored value must lie.
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
        WriteOperationLog(text);
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));

        auto q = db.con().exec(QStringLiteral("select IdUser, MSG, Data, ComputerName, Level from UCLog"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), expectedUser);
        QCOMPARE(q.value(1).toString(), expectedText);
        const QString data = q.value(2).toString();
        QVERIFY2(data.size() == 14 && data >= before && data <= after, qPrintable(data));
        QCOMPARE(q.value(3).toString(), QStringLiteral("PC-01"));
        // No level is given for such a line, so the column stays null.
        QVERIFY(q.value(4).isNull());
        // One call must leave exactly one row.
        QVERIFY(!q.next());
    }

    // A line about a change in a transaction is written when the change commits, never for one
    // rolled back.
    void logWaitsForTheCommit_data() { testsupport::addEngineRows(); }
    void logWaitsForTheCommit()
    {
        testsupport::ownScratchDbForNextRow(); // commits
        TAVREL_CLASS_SCRATCH_DB(db, ScratchDb::Schema::Migrated);
        SetCommonConnection(&db.con());
        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        // Reads through the same connection, which sees its own uncommitted rows. An empty list
        // inside the transaction therefore means that the line has not been written yet, not that
        // it is merely invisible.
        const auto lines = [&] {
            QStringList out;
            auto q = db.con().exec(QStringLiteral("select MSG from UCLog order by fintID"));
            while (q.next())
                out << q.value(0).toString();
            return out;
        };
        {
            db::Transaction tx(db.con());
            WriteOperationLog(QStringLiteral("删除员工：E1"));
            QCOMPARE(lines(), QStringList());
            tx.commit();
        }
        QCOMPARE(lines(), QStringList{QStringLiteral("删除员工：E1")});
        {
            // The block ends without a commit, so the destructor rolls the transaction back, and
            // the waiting line has to be dropped with it.
            db::Transaction tx(db.con());
            WriteOperationLog(QStringLiteral("删除员工：E2"));
        } // rolled back
        QCOMPARE(lines(), QStringList{QStringLiteral("删除员工：E1")});
        // With no transaction open the line is written at once. The list then holds two entries,
        // so the dropped line did not come back with this write.
        WriteOperationLog(QStringLiteral("打印员工"));
        QCOMPARE(lines(), (QStringList{QStringLiteral("删除员工：E1"), QStringLiteral("打印员工")}));
    }

    // Null, empty text, a word and zero, as a number or as text, all give 1. Blanks around a
    // number are ignored, and negative values pass unchanged.
    void getFloatOrOne_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("complains");
        QTest::newRow("null") << QVariant() << 1.0 << false;
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << 1.0 << false;
        QTest::newRow("zero") << QVariant(0) << 1.0 << false;
        QTest::newRow("zero float") << QVariant(0.0) << 1.0 << false;
        QTest::newRow("empty text") << QVariant(QString()) << 1.0 << false;
        QTest::newRow("word") << QVariant(QStringLiteral("abc")) << 1.0 << false;
        QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << 1.0 << false;
        QTest::newRow("text 2.5") << QVariant(QStringLiteral("2.5")) << 2.5 << false;
        QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 2.5 ")) << 2.5 << false;
        QTest::newRow("negative integer") << QVariant(-3) << -3.0 << false;
        QTest::newRow("float") << QVariant(1.25) << 1.25 << false;
        // Larger than a 32-bit integer can hold, so the value must not pass through one on its way
        // to double.
        QTest::newRow("large integer") << QVariant(qlonglong(40000000000)) << 40000000000.0 << false;
        // A boolean false becomes 0 and is not replaced by 1, unlike a numeric zero.
        QTest::newRow("false is converted") << QVariant(false) << 0.0 << false;
        // A point has no number in it, which is a different case from unreadable text: the result
        // is 1 as well, but the user also gets a message.
        QTest::newRow("not convertible") << QVariant(QPoint(1, 2)) << 1.0 << true;
    }
    void getFloatOrOne()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QFETCH(bool, complains);
        ScriptedDialogService dialogs;
        QCOMPARE(GetFloatOrOne(value), expected);
        // Checks the silent cases too: the list of messages must be empty unless the row says that
        // the value is complained about.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 complains ? QStringList{QStringLiteral("请检查输入是否正确")} : QStringList());
    }
};

TAVREL_TEST(SimpleDataTest);
#include "SimpleDataTest.moc"
