#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {

// The arithmetic of a standard desk calculator, without widgets: operators apply from left to
// right as they are entered ("2 + 3 × 4 =" gives 20), "=" repeated repeats the last operation,
// percent takes a share of the first operand for + and − and divides by 100 otherwise. Results
// show 15 significant digits; sums drop the binary noise below them, so 0.1 + 0.2 − 0.3 is 0.
class CalculatorEngine
{
public:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    void inputDigit(int digit);
    void inputPoint();
    void setOperator(Op op);
    void equals();
    void percent();
    void negate();
    void backspace();
    void clear();
    // Puts a number (pasted text) in as the current entry; false when the text is no number.
    bool enterText(const QString &text);

    QString display() const { return m_error.isEmpty() ? m_text : m_error; }
    // The pending part above the entry, "12 +"; empty without an operator.
    QString expression() const;
    double value() const;
    bool hasError() const { return !m_error.isEmpty(); }

    static QString format(double v);
    static QString symbol(Op op);

private:
    double apply(double a, Op op, double b);
    void show(double v);

    QString m_text = QStringLiteral("0"); // the entry or the last result
    double m_value = 0;                   // the last result at full precision
    QString m_error;
    bool m_typing = false;   // digits append to m_text
    bool m_operand = false;  // a new operand has been entered since the last operator
    double m_acc = 0;
    Op m_pending = Op::None;
    Op m_lastOp = Op::None;  // for a repeated "="
    double m_lastOperand = 0;
};

// The main window's calculator: a small dialog with digits, + − × ÷, =, C, backspace, percent
// and sign. Keys: digits, "." or ",", + - * /, Enter or "=", Backspace, Delete (clear), "%",
// F9 (sign), Ctrl+C copies the result, Ctrl+V enters a number, Escape closes.
class Calculator : public QDialog
{
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    CalculatorEngine &engine() { return m_engine; }
    // Shows the engine's state again after it was driven directly.
    void refresh();
    QString displayText() const;
    double value() const { return m_engine.value(); }
    // Copies the shown result to the clipboard (nothing while an error is shown).
    void copyResult();

    QLabel *ExprLbl = nullptr;
    QLineEdit *Display = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *addButton(const QString &name, const QString &text, int row, int col,
                           const std::function<void()> &action);

    CalculatorEngine m_engine;
    QGridLayout *m_grid = nullptr;
};

} // namespace widgets
