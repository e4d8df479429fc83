/*
 * Turns filter criteria into SQL and checks both the text and the rows it selects. A criterion
 * goes through BuildFilterCriteria, which checks it against a list of known fields and gives a
 * condition with separate parameters; BuildFilterStatement puts that condition into a select, and
 * countRows binds the parameters and runs it. The tests that need rows create the table in a
 * scratch database first; the others look only at text or messages. Bad criteria and bad names are
 * expected to throw FilterError, while the check of a single row returns its message.
 */
#include "core/FilterBuilder.h"
#include "platform/data/Query.h"
#include "tests/core/FilterFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
// The fields a criterion may name. BuildFilterCriteria gets this list beside the criteria and
// refuses a field outside it, so a column used by a new case has to be added here and, unless it
// is text, in typeOf.
const QStringList Known{QStringLiteral("fstrName"), QStringLiteral("fdblQty"), QStringLiteral("fdatDate"),
                        QStringLiteral("fbitFlag"), QStringLiteral("fintNum")};

// Any name not listed here counts as text. The tests with odd or hostile field names depend on
// that: their value is then acceptable, and only the name is left to be judged.
FilterType typeOf(const QString &field)
{
    if (field == QLatin1String("fdblQty"))
        return FilterType::Float;
    if (field == QLatin1String("fdatDate"))
        return FilterType::DateTime;
    if (field == QLatin1String("fbitFlag"))
        return FilterType::Boolean;
    if (field == QLatin1String("fintNum"))
        return FilterType::Integer;
    return FilterType::String;
}

// The result is filled by position, so the order here must follow the members of FilterCriterion.
// The caption is the field name with a prefix, which keeps the two distinguishable in a message.
FilterCriterion criterion(const QString &field, const QString &op, const QString &from, const QString &to)
{
    return {QStringLiteral("列") + field, field, typeOf(field), op, from, to};
}

// Counts by wrapping the statement as a derived table, so the same SQL is run whatever columns it
// selects; the alias is there because an engine may insist on one. The statement must therefore
// not end in a semicolon. No result row gives -1, which no expected count can equal.
int countRows(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    db::Query q(&con, QStringLiteral("select count(*) as n from (") + sql + QStringLiteral(") t"));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.isEmpty() ? -1 : q.value(QStringLiteral("n")).toInt();
}
} // namespace

class FilterBuilderTest : public QObject
{
    Q_OBJECT
private slots:
    // Each criterion run against the fixture rows on both engines.
    void criteriaSelectTheRightRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("rows");
        struct Case
        {
            const char *name, *field, *op, *from, *to;
            int rows;
        };
        // The dates show why a bare day needs care. After 2024-01-31 there is one row, but from
        // 12:00 on that day there are two, so one row lies on the 31st at noon or later. Comparing
        // with midnight would drop it from the range, from "equal" and from "at most". In range
        // (2) and out of range (1) make three of the four rows, so one row satisfies neither.
        const Case cases[] = {
            {"contains a quote", "fstrName", "包含", "'", "", 1},
            {"contains a percent sign", "fstrName", "包含", "%", "", 1},
            {"contains an underscore", "fstrName", "包含", "_", "", 1},
            {"equal with a quote", "fstrName", "等于", "O'Brien", "", 1},
            {"does not contain", "fstrName", "不包含", "纸", "", 2},
            {"starts at is a comparison", "fstrName", "开始于", "a", "", 2},
            {"number greater", "fdblQty", "大于", "2", "", 2},
            {"number in range", "fdblQty", "在范围内", "0", "2.5", 2},
            {"number out of range", "fdblQty", "不在范围内", "0", "2.5", 2},
            {"number contains", "fdblQty", "包含", "2.5", "", 1},
            {"date range takes the whole last day", "fdatDate", "在范围内", "2024-01-01", "2024-01-31", 2},
            {"date out of range", "fdatDate", "不在范围内", "2024-01-01", "2024-01-31", 1},
            {"date equal is the day", "fdatDate", "等于", "2024-01-31", "", 1},
            {"date at most", "fdatDate", "小于或等于", "2024-01-31", "", 2},
            {"date greater is after the day", "fdatDate", "大于", "2024-01-31", "", 1},
            {"date ends at", "fdatDate", "结束于", "2024-01-01", "", 1},
            {"date with a time", "fdatDate", "大于或等于", "2024-01-31 12:00", "", 2},
            {"flag set", "fbitFlag", "等于", "1", "", 2},
            {"flag clear", "fbitFlag", "等于", "0", "", 2},
            {"whole number greater", "fintNum", "大于", "6", "", 2},
            {"whole number equal", "fintNum", "等于", "5", "", 1},
            {"no operator", "fstrName", "", "x", "", 4},
        };
        // Each of the 22 cases is added once per engine, giving 44 rows. The engine's name in the
        // tag keeps the tags distinct and tells which one failed. The operators are Chinese text
        // in char arrays, hence fromUtf8.
        for (auto [dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const Case &c : cases)
                QTest::addRow("%s %s", engine, c.name)
                    << int(dialect) << QString::fromUtf8(c.field) << QString::fromUtf8(c.op) << QString::fromUtf8(c.from)
                    << QString::fromUtf8(c.to) << c.rows;
    }
    void criteriaSelectTheRightRows()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, rows);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        CreateFilterTable(sdb.con());
        const FilterSql where = BuildFilterCriteria({criterion(field, op, from, to)}, Known);
        // Typed values never reach the text: the only quotes are those of the LIKE escape.
        QString text = where.condition;
        // In the SQL this clause reads escape '\', with a single backslash. It has to go before
        // the check, since its own two quotes would fail it.
        text.remove(QStringLiteral("escape '\\'"));
        QVERIFY2(!text.contains(u'\'') && !text.contains(u'%'), qPrintable(where.condition));
        // The condition carries only placeholders, so where.params must travel with the statement
        // to countRows.
        const QString sql = BuildFilterStatement(QStringLiteral("flt_list"), where);
        QCOMPARE(countRows(sdb.con(), sql, where.params), rows);
    }

    // The message column holds a fragment, as the test looks for it inside the full text. A
    // missing value and a malformed one are told apart: a date of one space asks for a date, while
    // month 13 or day 32 is a wrong format. A range needs both ends, and each end is checked, as
    // the row with a good start and a bad end shows.
    void badCriteriaGetAMessage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("text for a number") << "fdblQty" << "等于" << "abc" << "" << "请输入数字";
        QTest::newRow("text for a whole number") << "fintNum" << "大于" << "x1" << "" << "请输入数字";
        QTest::newRow("no number") << "fdblQty" << "大于" << "" << "" << "请输入数字";
        QTest::newRow("no date") << "fdatDate" << "等于" << " " << "" << "请输入日期";
        QTest::newRow("bad date") << "fdatDate" << "等于" << "2024-13-01" << "" << "日期格式不正确";
        QTest::newRow("range without end") << "fdatDate" << "在范围内" << "2024-01-01" << "" << "请输入日期";
        QTest::newRow("range with a bad end") << "fdatDate" << "不在范围内" << "2024-01-01" << "2024-01-32" << "日期格式不正确";
        QTest::newRow("number range without end") << "fdblQty" << "在范围内" << "1" << "" << "请输入数字";
        QTest::newRow("flag not 0 or 1") << "fbitFlag" << "等于" << "2" << "" << "请输入0或1，0表是否，1表示是";
        QTest::newRow("flag compared by size") << "fbitFlag" << "大于" << "0" << "" << "只能用'等于'或'不等于'";
        QTest::newRow("no text") << "fstrName" << "等于" << "" << "" << "请输入值";
        QTest::newRow("contains on a date") << "fdatDate" << "包含" << "2024-01-01" << "" << "不能用'包含'";
        QTest::newRow("unknown operator") << "fstrName" << "like" << "a" << "" << "条件'like'无效";
        // The value and operator are fine here, so the refusal can only come from the field name.
        QTest::newRow("field not in the list") << "fstrName; drop table flt_list" << "等于" << "a" << "" << "不能用于筛选";
    }
    // Needs no database, because the criteria are refused while the SQL is being built. Only
    // FilterError is caught, so an exception of another type still fails the test.
    void badCriteriaGetAMessage()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        try {
            BuildFilterCriteria({criterion(field, op, from, to)}, Known);
            QFAIL("no error");
        } catch (const FilterError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // A listed column whose name is no plain identifier is quoted, its own quotes doubled.
    void otherColumnNamesAreQuoted_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lhs");
        QTest::newRow("chinese") << "客户编号" << "\"客户编号\"";
        // The name a"b becomes "a""b": the inner quote is doubled and the whole is wrapped in
        // quotes.
        QTest::newRow("a quote inside") << "a\"b" << "\"a\"\"b\"";
    }
    void otherColumnNamesAreQuoted()
    {
        QFETCH(QString, field);
        QFETCH(QString, lhs);
        // The field is passed as its own list of known fields, so the membership check lets it
        // through and the quoting alone is tested.
        const FilterSql sql = BuildFilterCriteria({criterion(field, QStringLiteral("等于"), QStringLiteral("x"), QString())}, {field});
        QVERIFY2(sql.condition.startsWith(lhs + QStringLiteral(" = ")), qPrintable(sql.condition));
        // One parameter means the value x was bound rather than written into the condition.
        QCOMPARE(sql.params.size(), 1);
    }

    // An empty message means the row may be posted. Without an operator a row is fine even with no
    // value, which agrees with the criterion that filters nothing; once an operator is chosen, the
    // value becomes required, and for a range the end as well.
    void rowCheckBeforePost_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("no operator, no value") << "fdblQty" << "" << "" << "" << "";
        QTest::newRow("number") << "fdblQty" << "等于" << "" << "" << "请输入数字";
        QTest::newRow("flag") << "fbitFlag" << "等于" << "" << "" << "请输入0或1，0表是否，1表示是";
        QTest::newRow("date range end") << "fdatDate" << "在范围内" << "2024-01-01" << "" << "请输入日期";
        QTest::newRow("fine") << "fdatDate" << "在范围内" << "2024-01-01" << "2024-01-02" << "";
    }
    void rowCheckBeforePost()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QCOMPARE(ValidateFilterRow(criterion(field, op, from, to)), message);
    }

    void outOfRangeKeepsTheExtraCondition_data() { testsupport::addEngineRows(); }
    // Out of range means below 0 or above 2.5, and in SQL "and" binds tighter than "or", so the
    // extra condition must apply to both halves. Two rows are out of range and two have the flag
    // set, but only one is both. The second criterion has no operator and must neither fail nor
    // change the result.
    void outOfRangeKeepsTheExtraCondition()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        CreateFilterTable(sdb.con());
        const FilterSql where = BuildFilterCriteria(
            {criterion(QStringLiteral("fdblQty"), QStringLiteral("不在范围内"), QStringLiteral("0"), QStringLiteral("2.5")),
             criterion(QStringLiteral("fstrName"), QString(), QString(), QString())},
            Known);
        const QString sql = BuildFilterStatement(QStringLiteral("flt_list"), where, QStringLiteral("fbitFlag <> 0"));
        QCOMPARE(countRows(sdb.con(), sql, where.params), 1);
        // No criterion: the whole source under the extra condition.
        const FilterSql none = BuildFilterCriteria({}, Known);
        QVERIFY(none.isEmpty());
        // The 1=1 keeps the where clause valid when there is nothing to filter by.
        QCOMPARE(BuildFilterStatement(QStringLiteral("flt_list"), none), QStringLiteral("select * from flt_list where 1=1"));
        // A source name cannot be bound as a parameter and goes into the text itself, so it has to
        // be refused when it is more than a name.
        QVERIFY_THROWS_EXCEPTION(FilterError, BuildFilterStatement(QStringLiteral("flt_list x; --"), none));
        // A list that reads some columns has its filter read those only; a column is a plain name.
        const QString some = BuildFilterStatement(QStringLiteral("flt_list"), where, QStringLiteral("fbitFlag <> 0"),
                                                  {QStringLiteral("fstrName"), QStringLiteral("fdblQty")});
        QVERIFY(some.startsWith(QStringLiteral("select fstrName, fdblQty from flt_list where ")));
        // fbitFlag is not among the selected columns, yet the condition may use it, because where
        // works on the source's columns. The count stays 1.
        QCOMPARE(countRows(sdb.con(), some, where.params), 1);
        // Column names go into the text as well, so an expression in their place is refused.
        QVERIFY_THROWS_EXCEPTION(FilterError, BuildFilterStatement(QStringLiteral("flt_list"), none, {},
                                                                   {QStringLiteral("fstrName, (select 1)")}));
    }

    // A view of a schema may be named with its name quoted; nothing else passes as a source.
    void sources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("taken");
        QTest::newRow("plain") << "flt_list" << true;
        QTest::newRow("schema and quoted name") << "rpt.\"客户 汇总\"" << true;
        QTest::newRow("schema and plain name") << "rpt.customer_list" << true;
        // A doubled quote is legal inside a quoted SQL name but is still refused in a source,
        // unlike in a column name, where the builder does the doubling itself.
        QTest::newRow("quote inside") << "rpt.\"a\"\" b\"" << false;
        QTest::newRow("three parts") << "a.b.c" << false;
        QTest::newRow("quoted schema") << "\"rpt\".x" << false;
        QTest::newRow("trailing statement") << "rpt.\"x\"; drop table t" << false;
    }
    void sources()
    {
        QFETCH(QString, source);
        QFETCH(bool, taken);
        // A default-constructed FilterSql stands for no criterion, so just the source name decides
        // the outcome.
        const FilterSql none;
        // An accepted source must appear in the statement exactly as given, quotes included.
        if (taken)
            QCOMPARE(BuildFilterStatement(source, none), QStringLiteral("select * from ") + source + QStringLiteral(" where 1=1"));
        else
            QVERIFY_THROWS_EXCEPTION(FilterError, BuildFilterStatement(source, none));
    }

    // Pins the words and the operator list. Integer gives ftstring rather than a word of its own,
    // so the word alone does not tell that the field is a whole number. The list is held to twelve
    // entries with its first and last fixed, so adding an operator or moving either end shows up
    // here.
    void typeWords()
    {
        QCOMPARE(FilterTypeWord(FilterType::Float), QStringLiteral("ftfloat"));
        QCOMPARE(FilterTypeWord(FilterType::DateTime), QStringLiteral("ftdatetime"));
        QCOMPARE(FilterTypeWord(FilterType::Boolean), QStringLiteral("ftboolean"));
        QCOMPARE(FilterTypeWord(FilterType::Integer), QStringLiteral("ftstring"));
        QCOMPARE(FilterOperators().size(), 12);
        QCOMPARE(FilterOperators().first(), QStringLiteral("包含"));
        QCOMPARE(FilterOperators().last(), QStringLiteral("不在范围内"));
    }
};

TAVREL_TEST(FilterBuilderTest);
#include "FilterBuilderTest.moc"
