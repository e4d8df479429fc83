/*
 * Checks text, number and date helpers against tables of inputs and expected results. Most checks
 * are pairs: Qt Test calls the slot ending in _data first, then runs the slot of the same name
 * once per row, where QFETCH reads the columns. Column names and types must therefore agree
 * between the two slots. The rounding checks pass their format through shared settings, not
 * arguments, so a reset follows every test run. Some helpers must raise NumberTextError on bad
 * text, while others just return false or an empty result.
 */
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "tests/support/TestRegistry.h"
#include <QLineEdit>
#include <QTest>

class TextUtilsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every row, not just once per slot. rounding() overwrites the shared
    // format settings, so without a reset here one row's format could reach later tests.
    void cleanup() { ResetLoginContext(); }

    void moneyToChineseCapital_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // Zeros that end the whole part add no 零 before 元, and 整 closes the text even when 角 or 分
        // are present.
        QTest::newRow("thousand, jiao") << "1000.50" << "壹仟元伍角整";
        // Digits are read in groups of four: 10|5000. The zero that ends the 万 group must still be
        // spoken before 伍仟.
        QTest::newRow("zero wan digit") << "105000.3" << "壹拾万零伍仟元叁角整";
        // 1|0000|0000 has nothing in its middle group, so 万 must be dropped along with the digits.
        QTest::newRow("yi, empty wan group") << "100000000" << "壹亿元整";
        // A zero 角 is spoken as 零 when 元 stands before it, but 0.05 below starts directly with 伍分.
        QTest::newRow("fen without jiao") << "10.01" << "壹拾元零壹分整";
        QTest::newRow("all places") << "1234567.89" << "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分整";
        QTest::newRow("zero") << "0" << "零元整";
        QTest::newRow("fen only") << "0.05" << "伍分整";
        QTest::newRow("jiao and fen only") << "0.55" << "伍角伍分整";
        QTest::newRow("negative") << "-3" << "负叁元整";
        QTest::newRow("negative cents") << "-0.4" << "负肆角整";
        // The sign has to be decided after rounding: -0.004 becomes 0.00, and 负零元整 would be wrong.
        QTest::newRow("rounds to zero, no sign") << "-0.004" << "零元整";
        QTest::newRow("inner zeros collapse") << "1001" << "壹仟零壹元整";
        QTest::newRow("zero after wan") << "1000001" << "壹佰万零壹元整";
        QTest::newRow("yi then ones") << "100000001" << "壹亿零壹元整";
        QTest::newRow("yi then wan") << "100010000" << "壹亿零壹万元整";
        QTest::newRow("largest place") << "1000000000000" << "壹万亿元整";
        // The upper limit: thirteen whole digits plus two decimals, which also needs every digit
        // to survive conversion.
        QTest::newRow("largest amount") << "9999999999999.99"
                                        << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整";
        QTest::newRow("half cent rounds up") << "2.675" << "贰元陆角捌分整";
        QTest::newRow("blanks around") << " 12 " << "壹拾贰元整";
    }
    void moneyToChineseCapital()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(MoneyToChineseCapital(amount), expected);
    }

    void moneyToChineseCapitalRefuses_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("not a number") << "12元";
        QTest::newRow("empty") << "";
        QTest::newRow("ten trillion") << "10000000000000";
        // The text is below the limit, but rounding to two decimals gives 10000000000000.00. The
        // range check must therefore apply to the rounded amount.
        QTest::newRow("rounds up to ten trillion") << "9999999999999.996";
        QTest::newRow("negative ten trillion") << "-10000000000000";
        QTest::newRow("infinity") << "inf";
    }
    void moneyToChineseCapitalRefuses()
    {
        QFETCH(QString, amount);
        try {
            MoneyToChineseCapital(amount);
            // Reached only if the call above returned normally. An exception of another type is
            // not caught here and also fails the test.
            QFAIL("no error raised");
        } catch (const NumberTextError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("money up") << "money" << "0.00" << 2.346 << 2.35;
        QTest::newRow("money down") << "money" << "0.00" << 2.344 << 2.34;
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 2.67. The expected 2.68 needs rounding on the decimal digits as written.
        QTest::newRow("money half on decimal form") << "money" << "0.00" << 2.675 << 2.68;
        QTest::newRow("money 1.005") << "money" << "0.00" << 1.005 << 1.01;
        QTest::newRow("money negative half away from zero") << "money" << "0.00" << -2.675 << -2.68;
        QTest::newRow("money carry through nines") << "money" << "0.00" << 9.995 << 10.0;
        QTest::newRow("money grouped format") << "money" << "#,##0.000" << 1234.5675 << 1234.568;
        QTest::newRow("money whole") << "money" << "0" << 2.5 << 3.0;
        QTest::newRow("money tiny negative is zero") << "money" << "0.00" << -0.001 << 0.0;
        QTest::newRow("price default 3") << "price" << "0.000" << 0.0005 << 0.001;
        QTest::newRow("price 4 from option") << "price" << "0.0000" << 1.23455 << 1.2346;
        // 0.125 is exact in binary, so this is a true tie: half up gives 0.13, where rounding to
        // even would give 0.12.
        QTest::newRow("qty") << "qty" << "0.00" << 0.125 << 0.13;
        QTest::newRow("qty sum of floats") << "qty" << "0.00" << (0.1 + 0.2) << 0.3;
    }
    void rounding()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(double, expected);
        double r = 0;
        if (kind == u"money") {
            // The format must be set before the call, because RoundMoney receives only the value.
            MoneyFormat = format;
            r = RoundMoney(value);
        } else if (kind == u"price") {
            PriceFormat = format;
            // Each kind has its own setting, so setting the wrong one would leave the row's format
            // unused.
            r = RoundPrice(value);
        } else {
            // Any kind other than money or price lands here, so a misspelt kind in a row would
            // quietly test RoundQty.
            QtyFormat = format;
            r = RoundQty(value);
        }
        // For doubles QCOMPARE allows a tiny relative difference and treats -0.0 as equal to 0.0,
        // so the sign needs the separate check below.
        QCOMPARE(r, expected);
        QVERIFY(!std::signbit(r) || expected < 0); // never "-0"
    }

    void compareFloat6_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("expected");
        QTest::newRow("equal at six decimals") << 1.0000001 << 1.0000004 << 0;
        QTest::newRow("sixth decimal differs") << 1.000002 << 1.000001 << 1;
        QTest::newRow("smaller") << 2.5 << 3.0 << -1;
        // Each side is rounded to six decimals first: 1.0000005 becomes 1.000001 and equals the
        // other value.
        QTest::newRow("rounding crosses") << 1.0000005 << 1.000001 << 0;
        QTest::newRow("negative") << -1.5 << -1.4 << -1;
    }
    void compareFloat6()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, expected);
        QCOMPARE(CompareFloat6(x, y), expected);
    }

    void compareFloat6OfText()
    {
        QCOMPARE(CompareFloat6(QVariant(QStringLiteral("12.5")), QVariant(12.5)), 0);
        // Blanks around a number in text are ignored, but text that is no number raises an error
        // instead of counting as zero.
        QCOMPARE(CompareFloat6(QVariant(QStringLiteral(" 3 ")), QVariant(2)), 1);
        QVERIFY_THROWS_EXCEPTION(NumberTextError, CompareFloat6(QVariant(QStringLiteral("abc")), QVariant(1.0)));
    }

    void isNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<bool>("expected");
        QTest::newRow("size, any") << "3*4.5" << false << true;
        QTest::newRow("size, digits only") << "3*4.5" << true << false;
        // Empty text passes even with digitsOnly, so callers that need a value must test for
        // emptiness themselves.
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("digits") << "0123" << true << true;
        QTest::newRow("minus") << "-1" << false << false;
        QTest::newRow("blank") << "1 2" << false << false;
        // QChar::isDigit is true for this character, so the helper has to compare with 0 to 9
        // instead.
        QTest::newRow("full-width digit") << "１" << true << false;
        QTest::newRow("letter x as times") << "3x4" << false << false;
    }
    void isNumberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, digitsOnly);
        QFETCH(bool, expected);
        QCOMPARE(IsNumberText(text, digitsOnly), expected);
    }

    void isZeroOrEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "  " << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("zero decimals") << "0.000" << true;
        QTest::newRow("negative zero") << "-0" << true;
        QTest::newRow("small") << "0.001" << false;
        QTest::newRow("number") << "12" << false;
    }
    void isZeroOrEmpty()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsZeroOrEmpty(text), expected);
        // A QLineEdit is a widget, so a QApplication must exist before this slot runs.
        QLineEdit edit;
        edit.setText(text);
        QCOMPARE(IsZeroOrEmpty(&edit), expected);
    }

    void isZeroOrEmptyRefusesText()
    {
        QVERIFY_THROWS_EXCEPTION(NumberTextError, IsZeroOrEmpty(QStringLiteral("1,5")));
    }

    void isDateEmpty_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("invalid variant") << QVariant() << true;
        QTest::newRow("null of date type") << QVariant(QMetaType::fromType<QDate>()) << true;
        // In Qt 6 a variant holding a null QDate is not null itself, so the date inside must be
        // examined.
        QTest::newRow("null date") << QVariant(QDate()) << true;
        QTest::newRow("date") << QVariant(QDate(2026, 3, 1)) << false;
        QTest::newRow("date time") << QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0))) << false;
        QTest::newRow("empty text") << QVariant(QString()) << true;
        QTest::newRow("ISO text") << QVariant(QStringLiteral("2026-03-01 00:00:00")) << false;
    }
    void isDateEmpty()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        QCOMPARE(IsDateEmpty(value), expected);
    }

    void splitToList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("trailing separator") << "a,b," << "," << QStringList{"a", "b"};
        QTest::newRow("empty middle item kept") << "a,,b" << "," << QStringList{"a", "", "b"};
        // QString::split would return one empty item here, but the helper must return no items.
        QTest::newRow("empty text") << "" << "," << QStringList{};
        QTest::newRow("bills") << "[M01]审批一|[M02]审批二" << "|" << QStringList{"[M01]审批一", "[M02]审批二"};
        QTest::newRow("path") << "C:\\dies\\box.ai" << "\\" << QStringList{"C:", "dies", "box.ai"};
        // A line break separates items too, and \r\n counts as one break, leaving no empty item
        // between a and b.
        QTest::newRow("line break inside") << "a\r\nb,c" << "," << QStringList{"a", "b", "c"};
    }
    void splitToList()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, expected);
        // Only the first character is used, so every row needs a separator that is not empty.
        QCOMPARE(SplitToList(text, separator.at(0)), expected);
    }

    void zeroPad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pads") << "12" << 4 << "0012";
        QTest::newRow("keeps last digits") << "100" << 2 << "00";
        QTest::newRow("exact") << "12345" << 5 << "12345";
        // Results fit putting seven zeros in front and keeping the last n characters: "00000001"
        // has eight, so a width of 10 is not reached.
        QTest::newRow("wider than the zeros") << "1" << 10 << "00000001";
        QTest::newRow("empty text") << "" << 6 << "000000";
    }
    void zeroPad()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(ZeroPad(text, n), expected);
    }

    void brackets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("after");
        QTest::newRow("bill message") << "复制成功[BGJ0001]新单据" << "BGJ0001" << "新单据";
        QTest::newRow("first pair only") << "[a]b[c]d" << "a" << "b[c]d";
        QTest::newRow("no brackets") << "abc" << "" << "abc";
        // The text after is cut at the first closing bracket, even when no pair is found and the
        // inside is empty.
        QTest::newRow("close before open") << "x]y[z" << "" << "y[z";
        QTest::newRow("empty inside") << "[]rest" << "" << "rest";
    }
    void brackets()
    {
        QFETCH(QString, text);
        QFETCH(QString, inside);
        QFETCH(QString, after);
        QCOMPARE(GetBracketText(text), inside);
        QCOMPARE(GetTextAfterBracket(text), after);
    }

    void smallTextHelpers()
    {
        QCOMPARE(CountStars(QStringLiteral("3*4*5")), 2);
        QCOMPARE(CountStars(QString()), 0);
        // The closing # also becomes a line break, so the result ends with one.
        QCOMPARE(HashToLines(QStringLiteral("第一行#第二行#")), QStringLiteral("第一行\n第二行\n"));
        const QDate first = FirstDayOfMonth();
        QCOMPARE(first.day(), 1);
        QCOMPARE(first.month(), QDate::currentDate().month());
    }

    void formatDecimals_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("expected");
        QTest::newRow("money") << "0.00" << 2;
        QTest::newRow("grouped") << "#,##0.000" << 3;
        // Optional # places after the point count like zeros, giving 4, while characters before
        // the point and a closing % do not count.
        QTest::newRow("optional digits") << "0.00##" << 4;
        QTest::newRow("whole") << "0" << 0;
        QTest::newRow("percent") << "0.0%" << 1;
    }
    void formatDecimals()
    {
        QFETCH(QString, format);
        QFETCH(int, expected);
        QCOMPARE(FormatDecimals(format), expected);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included here, after the
// full class definition, or linking fails.
TAVREL_TEST(TextUtilsTest);
#include "TextUtilsTest.moc"
