#include "platform/data/FilterExpr.h"
#include "platform/data/DbError.h"
#include <QRegularExpression>
#include <array>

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

// The cell a field reads: the filtered row's, taken in place while the dataset filters its rows.
inline const RowValues::Cell *cellOf(const DataSet &d, const Field &f)
{
    if (const RowValues *row = d.filterRow())
        return row->cellAt(f.index());
    return f.cell();
}

// How a like pattern reads: a fixed beginning, end, middle or whole text, else an expression.
enum class LikeShape { StartsWith, EndsWith, Contains, Whole, Expression };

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

bool isPlainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Whether the letters of a pattern fold alike in the program and on both servers: letters
// without case, and the Latin letters of ASCII (what SQLite's like folds).
bool caseFoldsAlike(const QString &pattern)
{
    for (const QChar c : pattern)
        if (c.unicode() >= 128 && (c.toLower() != c || c.toUpper() != c))
            return false;
    return true;
}

// A part of the filter: the predicate, and the condition the server reads the same way (empty
// when there is none, or when only the predicate is asked for).
struct Part
{
    Pred pred;
    QString sql;
};

class Parser
{
public:
    // sql: also build the server's condition (toServer).
    Parser(const QList<Token> &t, const DataSet &ds, const QString &text, bool sql = false, Dialect d = Dialect::SQLite,
           const QString &paramPrefix = {})
        : m_t(t), m_ds(ds), m_text(text), m_wantSql(sql), m_dialect(d), m_prefix(paramPrefix)
    {
    }

    Part parse()
    {
        Part p = orExpr();
        if (peek().kind != Token::End)
            fail();
        return p;
    }

    // Whether every part of the filter had its condition.
    bool sqlComplete() const { return m_wantSql && m_sqlOk; }
    const QVariantMap &params() const { return m_params; }
    const QStringList &columns() const { return m_columns; }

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

    // The condition of a part could not be built: the filter stays the program's.
    QString noSql()
    {
        m_sqlOk = false;
        return {};
    }
    QString bind(const QVariant &v)
    {
        const QString name = m_prefix + QString::number(m_params.size());
        m_params.insert(name, v);
        return u':' + name;
    }
    bool pg() const { return m_dialect == Dialect::PostgreSQL; }

    Part orExpr()
    {
        Part left = andExpr();
        while (keyword("or")) {
            Part right = andExpr();
            left.pred = [l = left.pred, r = right.pred](const DataSet &d) { return l(d) || r(d); };
            left.sql = QStringLiteral("(%1 or %2)").arg(left.sql, right.sql);
        }
        return left;
    }
    Part andExpr()
    {
        Part left = notExpr();
        while (keyword("and")) {
            Part right = notExpr();
            left.pred = [l = left.pred, r = right.pred](const DataSet &d) { return l(d) && r(d); };
            left.sql = QStringLiteral("(%1 and %2)").arg(left.sql, right.sql);
        }
        return left;
    }
    Part notExpr()
    {
        // Every condition built below is true or false, never NULL, so "not" turns exactly the
        // rows it keeps over, as the predicate does.
        if (keyword("not")) {
            Part inner = notExpr();
            return {[p = inner.pred](const DataSet &d) { return !p(d); }, QStringLiteral("(not %1)").arg(inner.sql)};
        }
        if (peek().kind == Token::LParen) {
            take();
            Part inner = orExpr();
            if (take().kind != Token::RParen)
                fail();
            return inner;
        }
        return comparison();
    }
    Part comparison()
    {
        const Token id = take();
        if (id.kind != Token::Ident)
            fail();
        const Field *f = m_ds.findField(id.text);
        if (!f)
            throw DbError(QStringLiteral("过滤字段'%1'不存在").arg(id.text));
        const int idx = f->index();
        // The server reads the statement's own columns only, by names the program knows.
        const bool column = m_wantSql && f->kind() == Field::Kind::Data && isPlainName(f->name());
        const QString col = QStringLiteral("tavrel_list.") + f->name();
        if (column && !m_columns.contains(f->name()))
            m_columns << f->name();
        const bool text = f->type() == QMetaType::QString;
        if (keyword("is")) {
            const bool negate = keyword("not");
            if (!keyword("null"))
                fail();
            return {[idx, negate](const DataSet &d) { return d.field(idx)->isNull() != negate; },
                    column ? QStringLiteral("(%1 is %2null)").arg(col, negate ? QStringLiteral("not ") : QString()) : noSql()};
        }
        if (keyword("like")) {
            const Token lit = take();
            if (lit.kind != Token::String)
                fail();
            // Wildcards first, the rest taken literally: escaping the whole text first would turn
            // "%" into "\%", a literal percent sign, before it could become ".*".
            QString rx, run;
            for (const QChar c : lit.text) {
                if (c != u'%' && c != u'_') {
                    run += c;
                    continue;
                }
                rx += QRegularExpression::escape(run) + (c == u'%' ? QStringLiteral(".*") : QStringLiteral("."));
                run.clear();
            }
            rx += QRegularExpression::escape(run);
            // The whole value, as like compares it (a "$" alone would also end before a last line break).
            const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
            QString sql;
            if (column && text && caseFoldsAlike(lit.text)) {
                // No escape character: the program takes a backslash as itself. A NULL reads as
                // an empty text.
                const QString like = pg() ? QStringLiteral("%1 ilike %2 escape ''") : QStringLiteral("%1 like %2");
                const bool emptyMatches = re.match(QString()).hasMatch();
                sql = QStringLiteral("(%1 is %2null %3 %4)")
                          .arg(col, emptyMatches ? QString() : QStringLiteral("not "),
                               emptyMatches ? QStringLiteral("or") : QStringLiteral("and"), like.arg(col, bind(lit.text)));
            } else {
                sql = noSql();
            }
            // A pattern that only fixes the beginning, the end, the middle or the whole of the
            // text (no "_", "%" only at its ends) is compared in place, letter case folded as
            // the expression folds it; other values and patterns go through the expression.
            const QString inner = lit.text.mid(lit.text.startsWith(u'%') ? 1 : 0);
            const QString middle = inner.endsWith(u'%') ? inner.chopped(1) : inner;
            const bool plain = !middle.contains(u'%') && !middle.contains(u'_');
            const LikeShape shape = !plain ? LikeShape::Expression
                                  : lit.text.startsWith(u'%') && lit.text.size() > 1 && inner.endsWith(u'%') ? LikeShape::Contains
                                  : lit.text.startsWith(u'%') ? LikeShape::EndsWith
                                  : inner.endsWith(u'%')      ? LikeShape::StartsWith
                                                              : LikeShape::Whole;
            const bool data = f->kind() == Field::Kind::Data;
            return {[idx, re, shape, middle, data](const DataSet &d) {
                        const Field *fld = d.field(idx);
                        if (const RowValues::Cell *c = data && shape != LikeShape::Expression ? cellOf(d, *fld) : nullptr;
                            c && (c->type == RowValues::Text || c->type == RowValues::Null)) {
                            // A NULL reads as an empty text (not a null one, which begins with nothing).
                            const QStringView v = c->type == RowValues::Null ? QStringView(u"") : QStringView(c->text, qsizetype(c->len));
                            switch (shape) {
                            case LikeShape::StartsWith: return v.startsWith(middle, Qt::CaseInsensitive);
                            case LikeShape::EndsWith: return v.endsWith(middle, Qt::CaseInsensitive);
                            case LikeShape::Contains: return v.contains(middle, Qt::CaseInsensitive);
                            case LikeShape::Whole: return v.compare(middle, Qt::CaseInsensitive) == 0;
                            case LikeShape::Expression: break;
                            }
                        }
                        return re.match(fld->asString()).hasMatch();
                    },
                    sql};
        }
        const Token op = take();
        if (op.kind != Token::Op)
            fail();
        const Token lit = take();
        if (lit.kind != Token::String && lit.kind != Token::Number)
            fail();
        if (op.text == QLatin1String("=") && lit.kind == Token::String && lit.text.endsWith(u'*')) {
            const QString prefix = lit.text.chopped(1);
            QString sql;
            if (!column || !text)
                sql = noSql();
            else if (prefix.isEmpty())
                sql = QStringLiteral("(1 = 1)");
            else
                sql = QStringLiteral("(%1 is not null and substr(%1, 1, %2) = %3)")
                          .arg(col, bind(qsizetype(prefix.toUcs4().size())), bind(prefix));
            return {[idx, prefix](const DataSet &d) { return d.field(idx)->asString().startsWith(prefix); }, sql};
        }
        const QString o = op.text;
        // Numbers as read and texts as read are compared in place, as compareTo compares them;
        // anything else goes the QVariant way.
        const bool byNumber = lit.kind == Token::Number || f->isNumeric();
        const bool byText = !byNumber && !f->isDate();
        const double number = lit.text.toDouble();
        const bool data = f->kind() == Field::Kind::Data;
        auto holds = [o](int c) {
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
        // The outcome of each comparison, worked out once: below, equal, above, NULL.
        const std::array<bool, 4> outcome{holds(-1), holds(0), holds(1), o == QLatin1String("<>")};
        return {[idx, lit, o, byNumber, byText, number, data, outcome](const DataSet &d) {
                    const Field *fld = d.field(idx);
                    if (const RowValues::Cell *c = data ? cellOf(d, *fld) : nullptr) {
                        switch (c->type) {
                        case RowValues::Null:
                            return outcome[3];
                        case RowValues::Double:
                        case RowValues::Int32:
                        case RowValues::Int64:
                        case RowValues::Bool:
                            if (byNumber) {
                                const double a = c->type == RowValues::Double ? c->d : double(c->i);
                                return outcome[a < number ? 0 : (a > number ? 2 : 1)];
                            }
                            break;
                        case RowValues::Text:
                            if (byText) {
                                const QStringView v(c->text, qsizetype(c->len));
                                // Equal or not needs no order: texts of another length differ at once.
                                if (o.size() == 1 && o.front() == u'=')
                                    return v == lit.text;
                                if (o.size() == 2 && o.front() == u'<' && o.back() == u'>')
                                    return v != lit.text;
                                const int r = v.compare(lit.text);
                                return outcome[r < 0 ? 0 : (r > 0 ? 2 : 1)];
                            }
                            break;
                        default:
                            break;
                        }
                    }
                    const QVariant v = fld->value();
                    if (!v.isValid() || v.isNull())
                        return outcome[3];
                    const int c = compareTo(v, lit, *fld);
                    return outcome[c < 0 ? 0 : (c > 0 ? 2 : 1)];
                },
                column ? compareSql(*f, col, o, lit) : noSql()};
    }

    // The comparison as compareTo reads it: numbers as doubles, dates as points in time, texts
    // by code unit; a NULL differs from every value and compares with none.
    QString compareSql(const Field &f, const QString &col, const QString &o, const Token &lit)
    {
        QString left, right;
        QString ifUnread; // SQLite: what a date the server cannot read compares as
        if (f.isNumeric()) {
            left = pg() ? QStringLiteral("cast(%1 as double precision)").arg(col) : col;
            right = bind(lit.text.toDouble());
        } else if (f.isDate() && lit.kind == Token::String) {
            const QDateTime at = Field::parseDateTime(lit.text);
            if (!at.isValid())
                return noSql();
            if (pg()) {
                left = col;
                right = QStringLiteral("cast(%1 as timestamp)").arg(bind(at));
            } else {
                // Dates are texts there, written with or without a time: compared as days. A
                // text that is no date reads as the earliest of all, as in the program.
                left = QStringLiteral("julianday(%1)").arg(col);
                right = QStringLiteral("julianday(%1)").arg(bind(at));
                const bool below = o == QLatin1String("<") || o == QLatin1String("<=") || o == QLatin1String("<>");
                ifUnread = below ? QStringLiteral("1") : QStringLiteral("0");
            }
        } else if (f.type() == QMetaType::QString && lit.kind == Token::String) {
            left = pg() ? col + QStringLiteral(" collate \"C\"") : col;
            right = bind(lit.text);
        } else {
            return noSql();
        }
        QString cmp = QStringLiteral("%1 %2 %3").arg(left, o, right);
        if (!ifUnread.isEmpty())
            cmp = QStringLiteral("coalesce(%1, %2)").arg(cmp, ifUnread);
        if (o == QLatin1String("<>"))
            return QStringLiteral("(%1 is null or %2)").arg(col, cmp);
        return QStringLiteral("(%1 is not null and %2)").arg(col, cmp);
    }

    const QList<Token> &m_t;
    const DataSet &m_ds;
    QString m_text;
    int m_pos = 0;
    bool m_wantSql = false;
    bool m_sqlOk = true;
    Dialect m_dialect;
    QString m_prefix;
    QVariantMap m_params;
    QStringList m_columns;
};

} // namespace

DataSet::Predicate compile(const QString &text, const DataSet &ds)
{
    const QList<Token> tokens = tokenize(text);
    Parser p(tokens, ds, text);
    return p.parse().pred;
}

ServerCondition toServer(const QString &text, const DataSet &ds, Dialect dialect, const QString &paramPrefix)
{
    if (text.trimmed().isEmpty())
        return {};
    const QList<Token> tokens = tokenize(text);
    Parser p(tokens, ds, text, true, dialect, paramPrefix);
    const Part part = p.parse();
    if (!p.sqlComplete())
        return {};
    return {part.sql, p.params(), p.columns()};
}

} // namespace db::FilterExpr
