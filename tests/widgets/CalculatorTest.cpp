/*
 * Drives a calculator widget with simulated keys and clicks and compares the text it shows with
 * the text expected. Qt Test runs typing() once for each row of typing_data(), and every run
 * builds a new Calculator, so no operand, operator or error carries over between cases. The other
 * slots cover what a table of characters can't: special keys, the pending operation, named
 * buttons, the clipboard and closing the window.
 */
#include "platform/widgets/Calculator.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using widgets::Calculator;

class CalculatorTest : public QObject
{
    Q_OBJECT
private slots:
    // Keys typed on the calculator ("\b" is Backspace) and the text shown afterwards.
    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // No operator precedence: 2+3 gives 5 as soon as * arrives, then 5*4 gives 20, not 14.
        QTest::newRow("left to right") << "2+3*4=" << "20";
        QTest::newRow("no binary noise") << "0.1+0.2=" << "0.3";
        // In doubles 0.1+0.2-0.3 leaves about 5.5e-17, which must not reach the display.
        QTest::newRow("noise does not build up") << "0.1+0.2-0.3=" << "0";
        QTest::newRow("thirds") << "1/3*3=" << "1";
        QTest::newRow("division") << "7/2=" << "3.5";
        QTest::newRow("negative result") << "9-12=" << "-3";
        // The second = repeats the last operation: 10-4 is 6, then 6-4 is 2.
        QTest::newRow("repeated equals") << "10-4==" << "2";
        QTest::newRow("shown value as operand") << "5+=" << "10";
        QTest::newRow("operator replaced") << "6+*2=" << "12";
        // After + the percent is taken of the first operand: 10% of 200 is 20, so 220. After * it
        // is a plain factor of 0.1.
        QTest::newRow("percent of first operand") << "200+10%=" << "220";
        QTest::newRow("percent with times") << "50*10%=" << "5";
        QTest::newRow("second point ignored") << "12.5.3" << "12.53";
        QTest::newRow("leading point") << ".5*4=" << "2";
        QTest::newRow("backspace") << "123\b\b" << "1";
        QTest::newRow("backspace to zero") << "7\b\b" << "0";
        QTest::newRow("backspace keeps a result") << "2*3=\b" << "6";
        QTest::newRow("new number after equals") << "2*3=4" << "4";
        QTest::newRow("chain from result") << "2*3=+1=" << "7";
        QTest::newRow("division by zero") << "1/0=" << "除数不能为零";
        QTest::newRow("digit after error") << "1/0=5" << "5";
        QTest::newRow("clear") << "3+4C" << "0";
        QTest::newRow("clear forgets the operator") << "3+4C5=" << "5";
        QTest::newRow("comma as point") << "1,5*2=" << "3";
        // The exact product, 9999999800000001, has 16 digits, so the display changes to exponent
        // form.
        QTest::newRow("big numbers") << "99999999*99999999=" << "9.9999998e+15";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Calculator calc;
        QTest::keyClicks(&calc, keys);
        QCOMPARE(calc.displayText(), shown);
        // The line edit must agree with displayText(), or the user would see something other than
        // what the code reports.
        QCOMPARE(calc.Display->text(), shown);
    }

    void keysWithoutText()
    {
        Calculator calc;
        QTest::keyClicks(&calc, QStringLiteral("6*7"));
        QTest::keyClick(&calc, Qt::Key_Return);
        QCOMPARE(calc.displayText(), QStringLiteral("42"));
        QCOMPARE(calc.value(), 42.0);
        QTest::keyClick(&calc, Qt::Key_F9);
        QCOMPARE(calc.displayText(), QStringLiteral("-42"));
        QTest::keyClick(&calc, Qt::Key_Delete);
        QCOMPARE(calc.displayText(), QStringLiteral("0"));
    }

    void pendingOperationShown()
    {
        Calculator calc;
        QTest::keyClicks(&calc, QStringLiteral("12+"));
        QCOMPARE(calc.engine().expression(), QStringLiteral("12 +"));
        QTest::keyClicks(&calc, QStringLiteral("3="));
        QCOMPARE(calc.engine().expression(), QString());
    }

    void buttons()
    {
        Calculator calc;
        for (const char *name : {"Digit7Btn", "MultiplyBtn", "Digit6Btn", "EqualsBtn", "NegateBtn"}) {
            // Buttons are found by object name, so renaming one in the widget breaks this lookup.
            auto *b = calc.findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(b, name);
            b->click();
        }
        QCOMPARE(calc.displayText(), QStringLiteral("-42"));
    }

    void copyAndPaste()
    {
        Calculator calc;
        QTest::keyClicks(&calc, QStringLiteral("6*7="));
        QTest::keyClick(&calc, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42"));
        // Pasting drops the outer spaces and reads the comma as a thousands separator, whereas a
        // typed comma is a decimal point.
        QApplication::clipboard()->setText(QStringLiteral(" 1,234.5 "));
        QTest::keyClick(&calc, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(calc.displayText(), QStringLiteral("1234.5"));
        QTest::keyClicks(&calc, QStringLiteral("*2="));
        QCOMPARE(calc.displayText(), QStringLiteral("2469"));
    }

    void enterComputesEscapeCloses()
    {
        Calculator calc;
        calc.show();
        QTest::keyClicks(&calc, QStringLiteral("1+1"));
        QTest::keyClick(&calc, Qt::Key_Enter);
        QVERIFY(calc.isVisible()); // Enter is "=", not the dialog's default button
        QCOMPARE(calc.displayText(), QStringLiteral("2"));
        QTest::keyClick(&calc, Qt::Key_Escape);
        QVERIFY(!calc.isVisible());
    }
};

TAVREL_TEST(CalculatorTest);
#include "CalculatorTest.moc"
