/*
 * Checks the output report's rules without a database: text to four-decimal figures, wages,
 * ten-digit row numbers, part labels, the refusals of a report and the escaping of LIKE patterns.
 * Most slots come in pairs: the _data slot fills a table, and QtTest calls its partner once per
 * row. Figures are compared as text from FormatDec4, so rounding and the four decimals are tested
 * together. The refusal rows start from filled(), a report that passes, and spoil it by keyword.
 */
#include "production/Manu_QualityReport2_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace production;

namespace {
// Ends the whole run through qFatal on text that does not parse, so a typo in a table cannot pass
// for a figure.
Dec4 d(const char *text)
{
    Dec4 v;
    if (!ParseDec4(QString::fromUtf8(text), &v))
        qFatal("not a number: %s", text);
    return v;
}

OutputReport filled()
{
    OutputReport r;
    r.ticket = QStringLiteral("T0001");
    r.process = QString::fromUtf8("覆膜");
    r.totalText = QStringLiteral("1000");
    r.lines[0] = {QStringLiteral("001"), QString::fromUtf8("王一"), QString(), QStringLiteral("500"), QStringLiteral("0.05")};
    r.lines[2] = {QStringLiteral("003"), QString::fromUtf8("赵三"), QString(), QStringLiteral("200"), QStringLiteral("0")};
    return r;
}
} // namespace

// Figures, row numbers and the checks of the output report.
class OutputRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "500" << true << "500.0000";
        QTest::newRow("full-width stop") << "12。5" << true << "12.5000";
        QTest::newRow("blanks around") << " 0.05 " << true << "0.0500";
        QTest::newRow("leading point") << ".5" << true << "0.5000";
        // 0.00005 lies halfway between 0.0000 and 0.0001, and the even last digit wins. 0.00015
        // therefore goes up to 0.0002.
        QTest::newRow("tie to even down") << "0.00005" << true << "0.0000";
        QTest::newRow("tie to even up") << "0.00015" << true << "0.0002";
        // Digits far behind the fifth decimal still count: cutting the text to five decimals first
        // would make this a tie and give 0.0000.
        QTest::newRow("above the tie") << "0.000050001" << true << "0.0001";
        QTest::newRow("negative tie") << "-2.00025" << true << "-2.0002";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("stop only") << "。" << false << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        Dec4 v;
        QCOMPARE(ParseDec4(text, &v), ok);
        // Rejected rows compare only the return value; what v holds after a failure is not tested.
        if (ok)
            QTEST(FormatDec4(v), "stored");
    }

    void wage_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("wage");
        QTest::newRow("500 at 0.05") << "500" << "0.05" << "25.0000";
        QTest::newRow("300 at 0.05") << "300" << "0.05" << "15.0000";
        QTest::newRow("200 at 0.05") << "200" << "0.05" << "10.0000";
        // 0.0005 × 0.1 = 0.00005: a tie, the even digit 0 stays.
        QTest::newRow("tie stays even") << "0.0005" << "0.1" << "0.0000";
        // 0.0015 × 0.1 = 0.00015: a tie, up to the even 2.
        QTest::newRow("tie goes up to even") << "0.0015" << "0.1" << "0.0002";
        // 1.00005 is stored as 1.0000 before the multiplication, giving 3.0000. The unrounded
        // product 3.00015 would have become 3.0002.
        QTest::newRow("stored figures multiply") << "1.00005" << "3" << "3.0000";
        QTest::newRow("rate 0") << "12。5" << "0" << "0.0000";
        QTest::newRow("binary-unfriendly") << "0.1" << "0.3" << "0.0300";
        // Scaled by 10000, the two factors multiply to about 1e20, which does not fit in 64 bits,
        // so a plain qint64 product would overflow here.
        QTest::newRow("large") << "999999999.9999" << "999.9999" << "999999899999.9000";
    }
    void wage()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QTEST(FormatDec4(WageOf(d(qty.toUtf8().constData()), d(rate.toUtf8().constData()))), "wage");
    }

    void fromDatabase()
    {
        QCOMPARE(FormatDec4(Dec4FromDouble(0.05)), QStringLiteral("0.0500"));
        // As a decimal this is a tie between 1234.5678 and 1234.5679; the even 8 stays.
        QCOMPARE(FormatDec4(Dec4FromDouble(1234.56785)), QStringLiteral("1234.5678"));
        QCOMPARE(FormatDec4(Dec4FromDouble(-3)), QStringLiteral("-3.0000"));
    }

    void wwd_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << qint64(1) << "0000000001";
        QTest::newRow("after 9") << qint64(10) << "0000000010";
        QTest::newRow("after 99") << qint64(100) << "0000000100";
        QTest::newRow("last") << qint64(9999999999) << "9999999999";
    }
    void wwd()
    {
        QFETCH(qint64, n);
        QTEST(FormatWwd(n), "text");
    }

    void basePart_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("part");
        QTest::newRow("plain") << "盒身" << "盒身";
        QTest::newRow("suffix") << "盒身-1" << "盒身";
        // The label is cut at the first dash, not the last.
        QTest::newRow("two dashes") << "盒-身-2" << "盒";
        QTest::newRow("empty") << "" << "";
    }
    void basePart()
    {
        QFETCH(QString, label);
        QTEST(BasePart(label), "part");
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::newRow("complete") << "" << "" << -1;
        QTest::newRow("no ticket") << "ticket" << "'工艺单号'不能为空" << -1;
        QTest::newRow("no process") << "process" << "'工序'不能为空" << -1;
        QTest::newRow("no total") << "total" << "'总量'不能为空" << -1;
        QTest::newRow("total zero") << "total0" << "'总量'不能为空" << -1;
        QTest::newRow("third quantity empty") << "qty3" << "'数量'不能为空" << 2;
        QTest::newRow("quantity before rate") << "qty3rate1" << "'数量'不能为空" << 2;
        QTest::newRow("first rate empty") << "rate1" << "'工价'不能为空" << 0;
        QTest::newRow("rate no number") << "rateX" << "'工价'不能为空" << 0;
        QTest::newRow("inactive line not checked") << "line2" << "" << -1;
        // 5000 + 200 = 5200 against a total of 1000 is still accepted.
        QTest::newRow("sum above the total accepted") << "over" << "" << -1;
    }
    void refusals()
    {
        QFETCH(QString, change);
        OutputReport r = filled();
        if (change == QLatin1String("ticket"))
            r.ticket = QStringLiteral(" ");
        if (change == QLatin1String("process"))
            r.process.clear();
        if (change == QLatin1String("total"))
            r.totalText.clear();
        if (change == QLatin1String("total0"))
            r.totalText = QStringLiteral("0.00");
        // Prefix and suffix tests let "qty3rate1" trigger both this change and the next one, while
        // "rate1" triggers only the next.
        if (change.startsWith(QLatin1String("qty3")))
            r.lines[2].quantityText.clear();
        if (change.endsWith(QLatin1String("rate1")))
            r.lines[0].rateText.clear();
        if (change == QLatin1String("rateX"))
            r.lines[0].rateText = QStringLiteral("x");
        if (change == QLatin1String("line2"))
            r.lines[1] = {QString(), QString(), QStringLiteral("机"), QString(), QString()};
        if (change == QLatin1String("over"))
            r.lines[0].quantityText = QStringLiteral("5000");
        const auto refusal = CheckOutputReport(r);
        QFETCH(QString, message);
        QCOMPARE(refusal ? refusal->message : QString(), message);
        // The line is compared only when there is a refusal, so the -1 in accepted rows is never
        // read.
        if (refusal)
            QTEST(refusal->line, "line");
    }

    void escapeLike()
    {
        QCOMPARE(EscapeLike(QStringLiteral("a%b_c\\")), QStringLiteral("a\\%b\\_c\\\\"));
        // The outer % signs are the search's own wildcards; only the typed one is escaped, so
        // "50%" becomes %50\%%.
        QCOMPARE(OutputListParams(QStringLiteral("T"), QStringLiteral("50%"), QStringLiteral("p_1"))
                     .value(QStringLiteral("gx")).toString(),
                 QStringLiteral("%50\\%%"));
    }
};

TAVREL_TEST(OutputRulesTest);
#include "OutputRulesTest.moc"
