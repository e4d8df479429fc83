/*
 * Works out sums as they are keyed in and shows them in a small dialog. Buttons and keys both end
 * in a call on the engine followed by refresh(), because the engine sends no signals. Inside the
 * engine the current number is either typed text (m_typing) or a finished double with its
 * formatted text, and value() picks the right one. An operator moves that number to m_acc and
 * waits in m_pending until the next operator or equals() applies it. While an error text is set,
 * operators, equals, percent and sign do nothing; a new entry, backspace or clear() removes it.
 */
#include "platform/widgets/Calculator.h"
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace widgets {

namespace {
constexpr int MaxDigits = 15;

// A sum keeps the 15 significant digits of its larger operand and nothing below them, so the
// binary remainder of decimal fractions (0.1 + 0.2 - 0.3) does not show up as a tiny number.
// Products and quotients keep full precision: 1 / 3 * 3 is 1.
double dropNoise(double sum, double scale)
{
    // Zero has no logarithm and an infinite sum must stay infinite, so that show() can report the
    // overflow.
    if (sum == 0.0 || scale == 0.0 || !std::isfinite(sum))
        return sum;
    // Decimals left after the whole digits of the larger operand. For 0.1 + 0.2 the scale is 0.2,
    // its logarithm rounds down to -1, and 15 decimals turn 0.30000000000000004 into 0.3; a scale
    // of 123.45 leaves 12.
    const int decimals = MaxDigits - 1 - int(std::floor(std::log10(scale)));
    // From 1e15 upwards the 15 digits end left of the decimal point, so there are no decimals to
    // round.
    if (decimals < 0 || decimals > 300)
        return sum;
    return QString::number(sum, 'f', decimals).toDouble();
}

// Sign and decimal point do not count towards the entry limit, but a leading zero does: "-0.25"
// has three digits.
int digitCount(const QString &text)
{
    int n = 0;
    for (QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}
} // namespace

// ---- CalculatorEngine ----

QString CalculatorEngine::format(double v)
{
    // Negative zero also equals 0.0, so it is shown without a sign.
    if (v == 0.0)
        return QStringLiteral("0");
    return QString::number(v, 'g', MaxDigits);
}

QString CalculatorEngine::symbol(Op op)
{
    switch (op) {
    case Op::Add:
        return QStringLiteral("+");
    case Op::Subtract:
        return QStringLiteral("−");
    case Op::Multiply:
        return QStringLiteral("×");
    case Op::Divide:
        return QStringLiteral("÷");
    case Op::None:
        break;
    }
    return QString();
}

double CalculatorEngine::value() const
{
    if (hasError())
        return 0.0;
    // A finished result is read from m_value, not from its text, which has been rounded to 15
    // digits; 1 / 3 * 3 relies on this.
    return m_typing ? m_text.toDouble() : m_value;
}

QString CalculatorEngine::expression() const
{
    if (m_pending == Op::None || hasError())
        return QString();
    return format(m_acc) + u' ' + symbol(m_pending);
}

// Makes a number the finished current value and ends typing. On overflow it sets the error and
// leaves value and text as they were, so callers that go on must allow for hasError().
void CalculatorEngine::show(double v)
{
    if (!std::isfinite(v)) {
        m_error = QStringLiteral("溢出");
        return;
    }
    // Replaces negative zero by plain zero.
    m_value = v == 0.0 ? 0.0 : v;
    m_text = format(v);
    m_typing = false; // a result is no entry: digits start a new one
}

// Division by zero sets the error and returns 0, which is no result: callers check hasError()
// before they show or store what comes back.
double CalculatorEngine::apply(double a, Op op, double b)
{
    switch (op) {
    case Op::Add:
        return dropNoise(a + b, std::max(std::fabs(a), std::fabs(b)));
    case Op::Subtract:
        return dropNoise(a - b, std::max(std::fabs(a), std::fabs(b)));
    case Op::Multiply:
        return a * b;
    case Op::Divide:
        if (b == 0.0) {
            m_error = QStringLiteral("除数不能为零");
            return 0.0;
        }
        return a / b;
    case Op::None:
        break;
    }
    return b;
}

void CalculatorEngine::inputDigit(int digit)
{
    if (hasError())
        clear();
    if (!m_typing) {
        if (m_pending == Op::None)
            m_lastOp = Op::None; // a number typed after "=" starts a new calculation
        // The entry starts as "0" so that the replacement below swaps it for the first digit;
        // typing 0 and then 5 gives "5", not "05".
        m_text = QStringLiteral("0");
        m_typing = true;
    }
    // Further digits are dropped silently once the entry has 15.
    if (digitCount(m_text) >= MaxDigits)
        return;
    if (m_text == u"0")
        m_text = QString::number(digit);
    else if (m_text == u"-0")
        m_text = u'-' + QString::number(digit);
    else
        m_text += QString::number(digit);
    // Tells setOperator() that the pending operator now has its second number.
    m_operand = true;
}

void CalculatorEngine::inputPoint()
{
    if (hasError())
        clear();
    if (!m_typing) {
        if (m_pending == Op::None)
            m_lastOp = Op::None;
        // A point typed first gives "0.", and a second point in the same entry is ignored.
        m_text = QStringLiteral("0");
        m_typing = true;
    }
    if (!m_text.contains(u'.'))
        m_text += u'.';
    m_operand = true;
}

void CalculatorEngine::setOperator(Op op)
{
    if (hasError())
        return;
    // Ends the entry first, so that "5." becomes 5 and the next digit starts a new number.
    show(value());
    // "2 + 3 ×" works out 5 here and keeps it as the first operand. In "2 + ×" no number came
    // between, so the new operator just replaces the old one.
    if (m_pending != Op::None && m_operand) {
        const double r = apply(m_acc, m_pending, value());
        if (hasError())
            return;
        show(r);
    }
    m_acc = value();
    m_pending = op;
    m_lastOp = Op::None;
    m_operand = false;
}

// Finishes the pending operation, or repeats the last one. "5 + 3 =" gives 8 and remembers "+ 3",
// so the next "=" gives 11; with nothing to repeat the value stays as it is.
void CalculatorEngine::equals()
{
    if (hasError())
        return;
    show(value());
    double r;
    if (m_pending != Op::None) {
        // "5 + =" takes the shown value as the second operand, like any desk calculator.
        m_lastOperand = value();
        m_lastOp = m_pending;
        r = apply(m_acc, m_pending, m_lastOperand);
        // With nothing pending, the next "=" takes the repeat branch and an operator takes the
        // result as its first operand.
        m_pending = Op::None;
    } else if (m_lastOp != Op::None) {
        r = apply(value(), m_lastOp, m_lastOperand);
    } else {
        r = value();
    }
    m_operand = false;
    if (!hasError())
        show(r);
    // After an error value() is 0, so m_acc holds no leftover operand.
    m_acc = value();
}

void CalculatorEngine::percent()
{
    if (hasError())
        return;
    const double v = value();
    // "200 + 10 %" turns the entry into 20, so "=" gives 220. With × or ÷, or without an operator,
    // 10 % becomes 0.1.
    show(m_pending == Op::Add || m_pending == Op::Subtract ? m_acc * v / 100.0 : v / 100.0);
    m_operand = true;
}

void CalculatorEngine::negate()
{
    if (hasError())
        return;
    if (m_typing) {
        // Works on the text, so typing can go on: "-0" followed by 5 becomes "-5", and a trailing
        // point is kept.
        m_text = m_text.startsWith(u'-') ? m_text.mid(1) : u'-' + m_text;
    } else {
        show(-value());
        // A negated result counts as an entered operand, so "5 + ±" followed by another operator
        // works out 5 + (-5) first.
        m_operand = true;
    }
}

void CalculatorEngine::backspace()
{
    if (hasError()) {
        clear();
        return;
    }
    // A result cannot be shortened; only digits being typed can.
    if (!m_typing)
        return;
    m_text.chop(1);
    // An entry is never left empty or as a bare minus sign: "-5" goes back to "0".
    if (m_text.isEmpty() || m_text == u"-")
        m_text = QStringLiteral("0");
}

// Assigning a fresh engine resets everything at once, the error and the operation kept for a
// repeated "=" included. A field added later needs a default value in the class to be covered.
void CalculatorEngine::clear()
{
    *this = CalculatorEngine();
}

bool CalculatorEngine::enterText(const QString &text)
{
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (hasError())
        clear();
    if (m_pending == Op::None)
        m_lastOp = Op::None;
    show(v);
    m_operand = true;
    return true;
}

// ---- Calculator ----

Calculator::Calculator(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("计算器"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    ExprLbl = new QLabel(this);
    ExprLbl->setObjectName(QStringLiteral("ExprLbl"));
    ExprLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps the line's height while no operator is pending and the label is empty.
    ExprLbl->setMinimumHeight(ExprLbl->fontMetrics().height());
    layout->addWidget(ExprLbl);

    Display = new QLineEdit(this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setReadOnly(true);
    Display->setAlignment(Qt::AlignRight);
    Display->setFocusPolicy(Qt::NoFocus); // keys go to the calculator; the mouse can still select
    Display->setToolTip(QStringLiteral("Ctrl+C 复制结果"));
    QFont big = Display->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    Display->setFont(big);
    Display->setMinimumHeight(QFontMetrics(big).height() + 10);
    layout->addWidget(Display);

    // The grid must exist before the first addButton() call, which places its button in it.
    m_grid = new QGridLayout;
    m_grid->setSpacing(4);
    layout->addLayout(m_grid);

    using Op = CalculatorEngine::Op;
    addButton(QStringLiteral("ClearBtn"), QStringLiteral("C"), 0, 0, [this] { m_engine.clear(); });
    addButton(QStringLiteral("BackBtn"), QStringLiteral("←"), 0, 1, [this] { m_engine.backspace(); });
    addButton(QStringLiteral("PercentBtn"), QStringLiteral("%"), 0, 2, [this] { m_engine.percent(); });
    addButton(QStringLiteral("DivideBtn"), QStringLiteral("÷"), 0, 3, [this] { m_engine.setOperator(Op::Divide); });
    // Grid places indexed by digit: 7, 8 and 9 lie in row 1 under the top row, and 0 lies in row
    // 4, column 1.
    const int digitRow[10] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    const int digitCol[10] = {1, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int d = 0; d <= 9; ++d)
        addButton(QStringLiteral("Digit%1Btn").arg(d), QString::number(d), digitRow[d], digitCol[d],
                  [this, d] { m_engine.inputDigit(d); });
    addButton(QStringLiteral("MultiplyBtn"), QStringLiteral("×"), 1, 3, [this] { m_engine.setOperator(Op::Multiply); });
    addButton(QStringLiteral("SubtractBtn"), QStringLiteral("−"), 2, 3, [this] { m_engine.setOperator(Op::Subtract); });
    addButton(QStringLiteral("AddBtn"), QStringLiteral("+"), 3, 3, [this] { m_engine.setOperator(Op::Add); });
    addButton(QStringLiteral("NegateBtn"), QStringLiteral("±"), 4, 0, [this] { m_engine.negate(); });
    addButton(QStringLiteral("PointBtn"), QStringLiteral("."), 4, 2, [this] { m_engine.inputPoint(); });
    addButton(QStringLiteral("EqualsBtn"), QStringLiteral("="), 4, 3, [this] { m_engine.equals(); });

    refresh();
    // Taken last, when all buttons are in the layout and count in the size hint.
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));
}

// Creates a button whose click runs the action and then redraws. The action is copied into the
// connection, so a temporary lambda may be passed.
QPushButton *Calculator::addButton(const QString &name, const QString &text, int row, int col,
                                   const std::function<void()> &action)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    // Clicking a button must not take the keyboard focus away from the dialog's key handling.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(52, 34);
    connect(b, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    m_grid->addWidget(b, row, col);
    return b;
}

QString Calculator::displayText() const
{
    return m_engine.display();
}

void Calculator::refresh()
{
    Display->setText(m_engine.display());
    ExprLbl->setText(m_engine.expression());
}

void Calculator::copyResult()
{
    if (!m_engine.hasError())
        QApplication::clipboard()->setText(m_engine.display());
}

void Calculator::keyPressEvent(QKeyEvent *event)
{
    using Op = CalculatorEngine::Op;
    // Copy and paste are matched before the single keys and return early.
    if (event->matches(QKeySequence::Copy)) {
        copyResult();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The result can be ignored, since text that is no number changes nothing.
        m_engine.enterText(QApplication::clipboard()->text());
        refresh();
        return;
    }
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_engine.equals();
        break;
    case Qt::Key_Backspace:
        m_engine.backspace();
        break;
    case Qt::Key_Delete:
        m_engine.clear();
        break;
    case Qt::Key_F9:
        m_engine.negate();
        break;
    default: {
        const QString t = event->text();
        // Anything but exactly one character becomes a null character, which matches no branch
        // below and leaves the key to the dialog. Going by text rather than key code treats the
        // main keys and the number pad alike.
        const QChar c = t.size() == 1 ? t.at(0) : QChar();
        if (c >= u'0' && c <= u'9')
            m_engine.inputDigit(c.digitValue());
        else if (c == u'.' || c == u',')
            m_engine.inputPoint();
        else if (c == u'+')
            m_engine.setOperator(Op::Add);
        else if (c == u'-')
            m_engine.setOperator(Op::Subtract);
        else if (c == u'*' || c == u'x' || c == u'X')
            m_engine.setOperator(Op::Multiply);
        else if (c == u'/')
            m_engine.setOperator(Op::Divide);
        else if (c == u'=')
            m_engine.equals();
        else if (c == u'%')
            m_engine.percent();
        else if (c == u'c' || c == u'C')
            m_engine.clear();
        else
            handled = false;
    }
    }
    if (handled) {
        refresh();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Escape closes
}

} // namespace widgets
