#include "platform/data/FilterExpr.h"
#include "platform/data/DbError.h"
#include <QRegularExpression>

namespace db::FilterExpr {

namespace {

struct Token
{
    enum Kind { Ident, String, Number, Op, LParen, RParen, End } kind = End;
    QString text;
};

QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            QString v;
            ++i;
            while (true) {
                if (i >= n)
                    throw DbError(QStringLiteral("过滤条件的引号不配对: %1").arg(s));
                if (s.at(i) == u'\'') {
                    if (i + 1 < n && s.at(i + 1) == u'\'') {
                        v += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s.at(i++);
            }
            out << Token{Token::String, v};
        } else if (c.isDigit() || (c == u'-' && i + 1 < n && s.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < n && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            out << Token{Token::Number, s.mid(i, j - i)};
            i = j;
        } else if (c.isLetter() || c == u'_' || c == u'[') {
            int j = i;
            if (c == u'[') {
                j = int(s.indexOf(u']', i));
                if (j < 0)
                    throw DbError(QStringLiteral("过滤条件无效: %1").arg(s));
                out << Token{Token::Ident, s.mid(i + 1, j - i - 1)};
                i = j + 1;
                continue;
            }
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            out << Token{Token::Ident, s.mid(i, j - i)};
            i = j;
        } else if (c == u'(') {
            out << Token{Token::LParen, QStringLiteral("(")};
            ++i;
        } else if (c == u')') {
            out << Token{Token::RParen, QStringLiteral(")")};
            ++i;
        } else {
            static const QStringList ops{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                         QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<"),
                                         QStringLiteral(">")};
            bool matched = false;
            for (const QString &op : ops) {
                if (s.mid(i, op.size()) == op) {
                    out << Token{Token::Op, op == QLatin1String("!=") ? QStringLiteral("<>") : op};
                    i += int(op.size());
                    matched = true;
                    break;
                }
            }
            if (!matched)
                throw DbError(QStringLiteral("过滤条件无效: %1").arg(s));
        }
    }
    out << Token{Token::End, {}};
    return out;
}

using Pred = DataSet::Predicate;

int compareTo(const QVariant &v, const Token &lit, const Field &f)
{
    if (lit.kind == Token::Number || f.isNumeric()) {
        const double a = v.toDouble(), b = lit.text.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (f.isDate()) {
        const QDateTime a = Field::parseDateTime(v), b = Field::parseDateTime(lit.text);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return QString::compare(v.toString(), lit.text);
}

class Parser
{
public:
    Parser(const QList<Token> &t, const DataSet &ds, const QString &text) : m_t(t), m_ds(ds), m_text(text) {}

    Pred parse()
    {
        Pred p = orExpr();
        if (peek().kind != Token::End)
            fail();
        return p;
    }

private:
    const Token &peek() const { return m_t.at(m_pos); }
    Token take() { return m_t.at(m_pos++); }
    bool keyword(const char *kw)
    {
        if (peek().kind == Token::Ident && peek().text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }
    [[noreturn]] void fail() const { throw DbError(QStringLiteral("过滤条件无效: %1").arg(m_text)); }

    Pred orExpr()
    {
        Pred left = andExpr();
        while (keyword("or")) {
            Pred right = andExpr();
            left = [left, right](const DataSet &d) { return left(d) || right(d); };
        }
        return left;
    }
    Pred andExpr()
    {
        Pred left = notExpr();
        while (keyword("and")) {
            Pred right = notExpr();
            left = [left, right](const DataSet &d) { return left(d) && right(d); };
        }
        return left;
    }
    Pred notExpr()
    {
        if (keyword("not")) {
            Pred inner = notExpr();
            return [inner](const DataSet &d) { return !inner(d); };
        }
        if (peek().kind == Token::LParen) {
            take();
            Pred inner = orExpr();
            if (take().kind != Token::RParen)
                fail();
            return inner;
        }
        return comparison();
    }
    Pred comparison()
    {
        const Token id = take();
        if (id.kind != Token::Ident)
            fail();
        const Field *f = m_ds.findField(id.text);
        if (!f)
            throw DbError(QStringLiteral("过滤字段'%1'不存在").arg(id.text));
        const int idx = f->index();
        if (keyword("is")) {
            const bool negate = keyword("not");
            if (!keyword("null"))
                fail();
            return [idx, negate](const DataSet &d) { return d.field(idx)->isNull() != negate; };
        }
        if (keyword("like")) {
            const Token lit = take();
            if (lit.kind != Token::String)
                fail();
            QString rx = QRegularExpression::escape(lit.text);
            rx.replace(QLatin1String("%"), QLatin1String(".*")).replace(QLatin1String("_"), QLatin1String("."));
            const QRegularExpression re(u'^' + rx + u'$', QRegularExpression::CaseInsensitiveOption
                                                                 | QRegularExpression::DotMatchesEverythingOption);
            return [idx, re](const DataSet &d) { return re.match(d.field(idx)->asString()).hasMatch(); };
        }
        const Token op = take();
        if (op.kind != Token::Op)
            fail();
        const Token lit = take();
        if (lit.kind != Token::String && lit.kind != Token::Number)
            fail();
        if (op.text == QLatin1String("=") && lit.kind == Token::String && lit.text.endsWith(u'*')) {
            const QString prefix = lit.text.chopped(1);
            return [idx, prefix](const DataSet &d) { return d.field(idx)->asString().startsWith(prefix); };
        }
        const QString o = op.text;
        return [idx, lit, o](const DataSet &d) {
            const Field *fld = d.field(idx);
            const QVariant v = fld->value();
            if (!v.isValid() || v.isNull())
                return o == QLatin1String("<>");
            const int c = compareTo(v, lit, *fld);
            if (o == QLatin1String("="))
                return c == 0;
            if (o == QLatin1String("<>"))
                return c != 0;
            if (o == QLatin1String("<"))
                return c < 0;
            if (o == QLatin1String(">"))
                return c > 0;
            if (o == QLatin1String("<="))
                return c <= 0;
            return c >= 0;
        };
    }

    const QList<Token> &m_t;
    const DataSet &m_ds;
    QString m_text;
    int m_pos = 0;
};

} // namespace

DataSet::Predicate compile(const QString &text, const DataSet &ds)
{
    const QList<Token> tokens = tokenize(text);
    Parser p(tokens, ds, text);
    return p.parse();
}

} // namespace db::FilterExpr
