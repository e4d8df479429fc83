// PostgreSQL through libpq: values travel apart from the text, statements stay prepared by their
// text for the life of the connection, results are read in text form and parsed without copies.
#include "platform/data/DbError.h"
#include "platform/data/Driver.h"
#include <QHash>
#include <QTimeZone>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <poll.h>
#include "platform/data/PqLibrary.h"

namespace db::detail {

namespace {

// The client library's functions as plain pointers, copied from the loaded library by the first
// open(); everything else runs on a connection or a result, so they are there. Reading a cell
// calls three of them, so they are read from here rather than through the loader's guarded table.
pq::Api s_lib;

inline const pq::Api &lib()
{
    return s_lib;
}

enum Oid_ : unsigned {
    BoolOid = 16, ByteaOid = 17, CharOid = 18, NameOid = 19, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23,
    TextOid = 25, OidOid = 26, Float4Oid = 700, Float8Oid = 701, MoneyOid = 790, BpcharOid = 1042,
    VarcharOid = 1043, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114, TimestamptzOid = 1184,
    NumericOid = 1700
};

QMetaType::Type typeOfOid(unsigned oid)
{
    switch (oid) {
    case BoolOid:
        return QMetaType::Bool;
    case Int2Oid:
    case Int4Oid:
    case OidOid:
        return QMetaType::Int;
    case Int8Oid:
        return QMetaType::LongLong;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
    case MoneyOid:
        return QMetaType::Double;
    case DateOid:
        return QMetaType::QDate;
    case TimeOid:
        return QMetaType::QTime;
    case TimestampOid:
    case TimestamptzOid:
        return QMetaType::QDateTime;
    case ByteaOid:
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

DbError errorOf(PGconn *conn, const PGresult *res, const QByteArray &sql)
{
    QString text;
    QString code;
    if (res) {
        text = QString::fromUtf8(lib().PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
        code = QString::fromLatin1(lib().PQresultErrorField(res, PG_DIAG_SQLSTATE));
    }
    if (text.isEmpty()) {
        text = QString::fromUtf8(res ? lib().PQresultErrorMessage(res) : lib().PQerrorMessage(conn)).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(lib().PQerrorMessage(conn)).trimmed();
        for (const char *prefix : {"ERROR:", "FATAL:"})
            if (text.startsWith(QLatin1String(prefix)))
                text = text.mid(int(qstrlen(prefix))).trimmed();
    }
    if (text.isEmpty())
        text = QStringLiteral("数据库连接已断开");
    return DbError(text, QString::fromUtf8(sql), code);
}

// Numbers as PostgreSQL writes them in text ("-12.5000", "125000"), read from a value's text up
// to the zero byte that ends it (libpq ends every value of a text result so), with no length
// asked first. Each gives what from_chars gives for the whole text, or false (nothing written)
// where from_chars must read it: anything but an optional minus and digits (a NULL's empty
// text included), and numbers past the plain cases below.
//
// A decimal of up to 19 significant digits and 22 decimals whose digits make a whole number up
// to 2^53: that number and the power of ten are both exact as doubles, so one division gives
// the correctly rounded value from_chars gives, without its general path (most of a numeric
// cell's cost).
inline bool plainDecimal(const char *p, double *out)
{
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    const char *start = p;
    quint64 m = 0;
    for (unsigned d; (d = unsigned(*p - '0')) < 10; ++p)
        m = m * 10 + d;
    ptrdiff_t digits = p - start, decimals = 0;
    if (*p == '.') {
        const char *point = ++p;
        for (unsigned d; (d = unsigned(*p - '0')) < 10; ++p)
            m = m * 10 + d;
        decimals = p - point;
        digits += decimals;
    }
    if (*p != '\0' || digits == 0 || digits > 19 || decimals > 22 || m > (quint64(1) << 53))
        return false;
    const double v = double(m) / tens[decimals];
    *out = negative ? -v : v;
    return true;
}

// A whole number of up to 18 digits (every such number fits a qint64; T's range is checked).
template <typename T>
inline bool plainInteger(const char *p, T *out)
{
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    const char *start = p;
    quint64 u = 0;
    for (unsigned d; (d = unsigned(*p - '0')) < 10; ++p)
        u = u * 10 + d;
    if (*p != '\0' || p == start || p - start > 18)
        return false;
    const qint64 v = negative ? -qint64(u) : qint64(u);
    if (v < qint64(std::numeric_limits<T>::min()) || v > qint64(std::numeric_limits<T>::max()))
        return false;
    *out = T(v);
    return true;
}

// The rows a statement changed, as its command tag tells.
int affectedOf(PGresult *r)
{
    const char *t = lib().PQcmdTuples(r);
    return t && *t ? atoi(t) : 0;
}

class PgResult : public ResultImpl
{
public:
    explicit PgResult(PGresult *r) : m_res(r), m_rows(lib().PQntuples(r)), m_cols(lib().PQnfields(r))
    {
        m_oids.reserve(size_t(m_cols));
        m_kinds.reserve(size_t(m_cols));
        for (int c = 0; c < m_cols; ++c) {
            m_oids.push_back(lib().PQftype(r, c));
            m_kinds.push_back(kindOf(m_oids.back()));
        }
    }
    ~PgResult() override { lib().PQclear(m_res); }

    bool next() override { return ++m_row < m_rows; }
    int columnCount() const override { return m_cols; }
    QString name(int c) const override { return QString::fromUtf8(lib().PQfname(m_res, c)); }
    QMetaType::Type type(int c) const override { return typeOfOid(m_oids[size_t(c)]); }
    bool isNull(int c) const override { return c < 0 || c >= m_cols || lib().PQgetisnull(m_res, m_row, c); }
    int size() const override { return m_rows; }
    int affected() const override { return affectedOf(m_res); }

    bool fillCell(int c, RowValues::Cell &cell, TextArena &arena) const override
    {
        return fill(lib(), m_kinds[size_t(c)], c, cell, arena);
    }
    void fillRow(const int *colToField, int nc, RowValues::Cell *out, TextArena &arena, std::vector<int> *failed) const override
    {
        // One call a row, the library's table looked up once: the cells of a row in one loop,
        // each column's way of reading worked out when the result came.
        const pq::Api &pq = lib();
        const Kind *kinds = m_kinds.data();
        for (int c = 0; c < nc; ++c)
            if (const int fi = colToField[c]; fi >= 0 && !fill(pq, kinds[c], c, out[fi], arena))
                failed->push_back(c);
    }

private:
    // How a column's text becomes a cell; Variant: through value() (a QVariant).
    enum class Kind : quint8 { Int32, Int64, Double, Date, DateTime, Text, Variant };
    static Kind kindOf(unsigned oid)
    {
        switch (oid) {
        case Int2Oid:
        case Int4Oid:
        case OidOid:
            return Kind::Int32;
        case Int8Oid:
            return Kind::Int64;
        case Float4Oid:
        case Float8Oid:
        case NumericOid:
            return Kind::Double;
        case DateOid:
            return Kind::Date;
        case TimestampOid:
            return Kind::DateTime;
        case TextOid:
        case VarcharOid:
        case BpcharOid:
        case NameOid:
        case CharOid:
            return Kind::Text;
        default:
            return Kind::Variant;
        }
    }

    Q_ALWAYS_INLINE bool fill(const pq::Api &pq, Kind kind, int c, RowValues::Cell &cell, TextArena &arena) const
    {
        const char *p = pq.PQgetvalue(m_res, m_row, c);
        // A value read from its text alone; else its length is asked, and whether it is NULL
        // where it has no bytes.
        const auto null = [&](int n) { return n == 0 && pq.PQgetisnull(m_res, m_row, c); };
        switch (kind) {
        case Kind::Int32: {
            int v = 0;
            if (!plainInteger(p, &v)) {
                const int n = pq.PQgetlength(m_res, m_row, c);
                if (null(n))
                    break;
                std::from_chars(p, p + n, v);
            }
            cell.type = RowValues::Int32;
            cell.len = 0;
            cell.i = v;
            return true;
        }
        case Kind::Int64: {
            qint64 v = 0;
            if (!plainInteger(p, &v)) {
                const int n = pq.PQgetlength(m_res, m_row, c);
                if (null(n))
                    break;
                std::from_chars(p, p + n, v);
            }
            cell.type = RowValues::Int64;
            cell.len = 0;
            cell.i = v;
            return true;
        }
        case Kind::Double: {
            double v = 0;
            if (!plainDecimal(p, &v)) {
                const int n = pq.PQgetlength(m_res, m_row, c);
                if (null(n))
                    break;
                if (std::from_chars(p, p + n, v).ec != std::errc())
                    return false;
            }
            cell.type = RowValues::Double;
            cell.len = 0;
            cell.d = v;
            return true;
        }
        case Kind::Date:
        case Kind::DateTime: {
            const int n = pq.PQgetlength(m_res, m_row, c);
            if (null(n))
                break;
            bool hasTime = false;
            if (!parseDateWall(p, n, &cell.i, &hasTime))
                return false;
            cell.type = kind == Kind::Date ? RowValues::Date : RowValues::DateTime;
            cell.len = 0;
            return true;
        }
        case Kind::Text: {
            const int n = pq.PQgetlength(m_res, m_row, c);
            if (null(n))
                break;
            cell.type = RowValues::Text;
            cell.text = arena.addUtf8(p, n, &cell.len);
            return true;
        }
        case Kind::Variant:
            if (null(pq.PQgetlength(m_res, m_row, c)))
                break;
            return false;
        }
        cell = RowValues::Cell();
        return true;
    }

public:
    QVariant value(int c) const override
    {
        if (c < 0 || c >= m_cols || m_row < 0 || m_row >= m_rows || lib().PQgetisnull(m_res, m_row, c))
            return {};
        const char *p = lib().PQgetvalue(m_res, m_row, c);
        const int n = lib().PQgetlength(m_res, m_row, c);
        switch (m_oids[size_t(c)]) {
        case BoolOid:
            return QVariant(*p == 't');
        case Int2Oid:
        case Int4Oid:
        case OidOid: {
            int v = 0;
            std::from_chars(p, p + n, v);
            return QVariant(v);
        }
        case Int8Oid: {
            qlonglong v = 0;
            std::from_chars(p, p + n, v);
            return QVariant(v);
        }
        case Float4Oid:
        case Float8Oid:
        case NumericOid: {
            double v = 0;
            if (std::from_chars(p, p + n, v).ec != std::errc())
                v = QByteArray(p, n).toDouble(); // NaN, Infinity
            return QVariant(v);
        }
        case MoneyOid: {
            // "$1,234.50" or "-$1,234.50": keep the sign, the digits and the point.
            QByteArray digits;
            digits.reserve(n);
            for (int i = 0; i < n; ++i)
                if ((p[i] >= '0' && p[i] <= '9') || p[i] == '.' || p[i] == '-')
                    digits.append(p[i]);
            return QVariant(digits.toDouble());
        }
        case DateOid: {
            QDate d;
            QTime t;
            bool hasTime = false;
            if (parseDateText(p, n, &d, &t, &hasTime))
                return QVariant(d);
            return QVariant(QString::fromUtf8(p, n)); // infinity and the like
        }
        case TimestampOid: {
            QDate d;
            QTime t;
            bool hasTime = false;
            if (parseDateText(p, n, &d, &t, &hasTime))
                return QVariant(localDateTime(d, hasTime ? t : QTime(0, 0)));
            return QVariant(QString::fromUtf8(p, n));
        }
        case TimestamptzOid: {
            QDateTime dt = QDateTime::fromString(QString::fromLatin1(p, n).replace(u' ', u'T'), Qt::ISODateWithMs);
            return QVariant(dt.isValid() ? dt.toLocalTime() : dt);
        }
        case TimeOid:
            return QVariant(QTime::fromString(QString::fromLatin1(p, n).left(12), Qt::ISODateWithMs));
        case ByteaOid: {
            size_t len = 0;
            unsigned char *raw = lib().PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &len);
            QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(len));
            lib().PQfreemem(raw);
            return QVariant(out);
        }
        default:
            return QVariant(QString::fromUtf8(p, n));
        }
    }

private:
    PGresult *m_res;
    int m_row = -1;
    int m_rows;
    int m_cols;
    std::vector<unsigned> m_oids;
    std::vector<Kind> m_kinds;
};

// Parameter arrays in the form libpq takes them.
struct Wire
{
    std::vector<unsigned> types; // Oid
    std::vector<QByteArray> text;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    // Whole numbers written in place, each ended by a zero byte (libpq reads a text value so).
    static constexpr size_t DigitsRoom = 24;
    std::vector<char> digits;

    Wire() = default;
    explicit Wire(std::span<const Param> params) { set(params); }
    Wire(const Wire &) = delete;
    Wire &operator=(const Wire &) = delete;

    // The arrays for params, in the room the ones before left (a pipeline sends a statement's
    // values before it makes the next one's).
    void set(std::span<const Param> params)
    {
        const size_t n = params.size();
        types.resize(n);
        text.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.assign(n, 0);
        digits.resize(n * DigitsRoom);
        for (size_t i = 0; i < n; ++i) {
            const Param &p = params[i];
            types[i] = p.pgType;
            switch (p.kind) {
            case Param::Null:
                values[i] = nullptr;
                lengths[i] = 0;
                continue;
            case Param::Int: {
                // As QByteArray::number writes it, without a block of its own.
                char *at = digits.data() + i * DigitsRoom;
                char *end = std::to_chars(at, at + DigitsRoom - 1, p.i).ptr;
                *end = '\0';
                values[i] = at;
                lengths[i] = int(end - at);
                continue;
            }
            case Param::Double:
                text[i] = QByteArray::number(p.d, 'g', QLocale::FloatingPointShortest);
                break;
            case Param::Text:
                text[i] = p.bytes;
                break;
            case Param::Blob:
                text[i] = p.bytes;
                formats[i] = 1; // bytea travels as raw bytes
                break;
            }
            values[i] = text[i].constData();
            lengths[i] = int(text[i].size());
        }
    }
    // Parameters whose type the server could not infer are sent as text on a second try.
    void untypedAsText()
    {
        for (unsigned &t : types)
            if (t == 0)
                t = TextOid;
    }
};

bool isStale(const PGresult *r)
{
    // A kept statement whose result columns changed under it (a table altered since it was prepared).
    const char *code = lib().PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char *msg = lib().PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return code && qstrcmp(code, "0A000") == 0 && msg && strstr(msg, "cached plan");
}

bool isIndeterminate(const PGresult *r)
{
    const char *code = lib().PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return code && qstrcmp(code, "42P18") == 0;
}

bool ok(const PGresult *r)
{
    if (!r)
        return false;
    const ExecStatusType s = lib().PQresultStatus(r);
    return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK || s == PGRES_EMPTY_QUERY;
}

// The session's settings, sent with the start-up packet: the server sets them while it starts the
// session, so connecting costs no statement (each a parse and a round trip, at every login and
// every second session a list streams on). PQreset sends them again, so a reconnected session
// has them too. Values are escaped as libpq's options word wants (a backslash before a space or
// a backslash).
QByteArray sessionOptions(const ConnectionSettings &s)
{
    auto word = [](const QByteArray &v) {
        QByteArray out;
        for (char c : v) {
            if (c == ' ' || c == '\\')
                out += '\\';
            out += c;
        }
        return out;
    };
    QByteArray o = "-c statement_timeout=" + QByteArray::number(qint64(s.statementTimeout) * 1000);
    // Dates travel as local date-times: the session must read them in the client's zone. Read once,
    // on the program's first connection: a session opened while the program shuts down (a worker
    // finishing its last statement) must not reach for the zone data being torn down.
    static const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty())
        o += " -c TimeZone=" + word(zone);
    o += " -c client_min_messages=warning -c " + word("datestyle=ISO, YMD");
    // No JIT compiling: the lists and reports are planned on estimates that can be far off (flags,
    // functions), and a plan costed past the server's threshold then spends seconds compiling a
    // statement that runs in milliseconds, worst on a list's first page through a cursor.
    o += " -c jit=off";
    return o;
}

class PgDriver : public Driver
{
public:
    ~PgDriver() override { close(); }

    QString open(const ConnectionSettings &s) override
    {
        close();
        QString missing;
        const pq::Api *api = pq::shared(&missing);
        if (!api)
            return missing;
        // Once for the process; the guard orders the copy before any use on another thread.
        static const bool copied = (s_lib = *api, true);
        Q_UNUSED(copied);
        const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), db = s.database.toUtf8(),
                         user = s.user.toUtf8(), pass = s.password.toUtf8(),
                         timeout = QByteArray::number(s.connectTimeout);
        std::vector<const char *> keys, vals;
        auto add = [&](const char *k, const QByteArray &v) {
            if (!v.isEmpty()) {
                keys.push_back(k);
                vals.push_back(v.constData());
            }
        };
        add("host", host);
        add("port", port);
        add("dbname", db);
        add("user", user);
        add("password", pass);
        add("connect_timeout", timeout);
        const QByteArray enc("UTF8"), app("tavrel"), options = sessionOptions(s);
        add("client_encoding", enc);
        add("application_name", app);
        add("options", options);
        keys.push_back(nullptr);
        vals.push_back(nullptr);
        m_conn = lib().PQconnectdbParams(keys.data(), vals.data(), 0);
        if (!m_conn || lib().PQstatus(m_conn) != CONNECTION_OK) {
            // libpq's message names the server and the reason, never the password.
            const QString err = m_conn ? QString::fromUtf8(lib().PQerrorMessage(m_conn)).trimmed()
                                       : QStringLiteral("out of memory");
            close();
            return err.isEmpty() ? QStringLiteral("不能连接数据库") : err;
        }
        return {};
    }

    void close() override
    {
        dropSent();
        m_stmts.clear();
        if (m_conn)
            lib().PQfinish(m_conn);
        m_conn = nullptr;
    }

    bool isOpen() const override { return m_conn != nullptr; }
    void *handle() const override { return m_conn; }
    bool lost() const override { return m_conn && lib().PQstatus(m_conn) == CONNECTION_BAD; }

    bool transactionFailed() const override { return m_conn && lib().PQtransactionStatus(m_conn) == PQTRANS_INERROR; }
    bool stillThere() override
    {
        if (!m_conn || lib().PQstatus(m_conn) != CONNECTION_OK)
            return false;
        pollfd p{lib().PQsocket(m_conn), POLLIN, 0};
        if (p.fd < 0)
            return false;
        // Nothing came while the session waited: it is there as it was left.
        if (::poll(&p, 1, 0) == 0)
            return true;
        // Something came: most likely the server's notice that it ended the session, the closed
        // socket following it. One empty statement tells.
        if (!lib().PQconsumeInput(m_conn))
            return false;
        lib().PQclear(lib().PQexec(m_conn, ""));
        return lib().PQstatus(m_conn) == CONNECTION_OK;
    }

    bool inTransaction() const override
    {
        if (!m_conn)
            return false;
        const PGTransactionStatusType t = lib().PQtransactionStatus(m_conn);
        return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
    }

    bool reconnect() override
    {
        if (!m_conn)
            return false;
        m_stmts.clear();
        lib().PQreset(m_conn);
        return lib().PQstatus(m_conn) == CONNECTION_OK;
    }

    void clearStatements() override
    {
        if (!m_stmts.isEmpty() && m_conn && lib().PQstatus(m_conn) == CONNECTION_OK
            && lib().PQtransactionStatus(m_conn) == PQTRANS_IDLE)
            lib().PQclear(lib().PQexec(m_conn, "deallocate all"));
        m_stmts.clear();
    }

    std::unique_ptr<ResultImpl> exec(const Statement &st, const std::vector<Param> &params) override
    {
        return execValues(st, params);
    }

    std::unique_ptr<ResultImpl> execValues(const Statement &st, std::span<const Param> params)
    {
        Wire w(params);
        if (!st.cacheable)
            return run(st, w);
        const QByteArray key = cacheKey(st, w);
        auto it = m_stmts.constFind(key);
        if (it == m_stmts.cend())
            it = prepare(st, w, key);
        PGresult *r = lib().PQexecPrepared(m_conn, it->constData(), int(w.values.size()), w.values.data(),
                                     w.lengths.data(), w.formats.data(), 0);
        if (!ok(r) && r && isStale(r) && lib().PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            // Inside a transaction the failed statement has aborted it; only the caller can retry.
            m_stmts.erase(it);
        } else if (!ok(r) && r && isStale(r)) {
            lib().PQclear(r);
            lib().PQclear(lib().PQexec(m_conn, ("deallocate " + *it).constData()));
            m_stmts.erase(it);
            it = prepare(st, w, key);
            r = lib().PQexecPrepared(m_conn, it->constData(), int(w.values.size()), w.values.data(), w.lengths.data(),
                               w.formats.data(), 0);
        }
        return take(r, st.text);
    }

    std::vector<BatchResult> batch(const std::vector<const Statement *> &sts,
                                   const std::vector<std::span<const Param>> &params) override
    {
        std::vector<BatchResult> out;
        out.reserve(sts.size());
        // A pipeline of at most this many statements is sent before its results are read, so
        // that neither side's socket buffer fills while the other waits.
        constexpr size_t Chunk = 2000;
        for (size_t from = 0; from < sts.size(); from += Chunk) {
            const size_t to = std::min(sts.size(), from + Chunk);
            if (to - from == 1) {
                out.push_back({execValues(*sts[from], params[from]), 0});
                continue;
            }
            pipeline(sts, params, from, to, out);
        }
        return out;
    }

    void execScript(const QByteArray &sql) override
    {
        PGresult *r = lib().PQexec(m_conn, sql.constData());
        take(r, sql);
    }

    std::vector<unsigned> parameterTypes(const Statement &st, const std::vector<Param> &params) override
    {
        // Parsed as the statement itself will be (the unnamed statement, the same types sent),
        // so a statement the server cannot read fails here with its own error.
        Wire w(params);
        PGresult *r = lib().PQprepare(m_conn, "", st.text.constData(), int(w.types.size()), w.types.data());
        if (!ok(r) && r && isIndeterminate(r) && lib().PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            lib().PQclear(r);
            w.untypedAsText();
            r = lib().PQprepare(m_conn, "", st.text.constData(), int(w.types.size()), w.types.data());
        }
        take(r, st.text);
        r = lib().PQdescribePrepared(m_conn, "");
        if (!ok(r)) {
            const DbError e = errorOf(m_conn, r, st.text);
            lib().PQclear(r);
            throw e;
        }
        std::vector<unsigned> types(size_t(std::max(0, lib().PQnparams(r))));
        for (size_t i = 0; i < types.size(); ++i)
            types[i] = lib().PQparamtype(r, int(i));
        lib().PQclear(r);
        return types;
    }

    bool send(const Statement &st, const std::vector<Param> &params, QString *error) override
    {
        Wire w(params);
        m_sentText = st.text;
        m_sentFailure.reset();
        m_sentResult = nullptr;
        if (!lib().PQsendQueryParams(m_conn, st.text.constData(), int(w.values.size()), w.types.data(), w.values.data(),
                               w.lengths.data(), w.formats.data(), 0)) {
            *error = errorOf(m_conn, nullptr, st.text).message();
            return false;
        }
        return true;
    }

    int socket() const override { return m_conn ? lib().PQsocket(m_conn) : -1; }

    bool collect(std::unique_ptr<ResultImpl> &out, QString *error) override
    {
        if (!lib().PQconsumeInput(m_conn)) {
            *error = errorOf(m_conn, nullptr, m_sentText).message();
            dropSent();
            return true;
        }
        while (!lib().PQisBusy(m_conn)) {
            PGresult *r = lib().PQgetResult(m_conn);
            if (!r) {
                // The statement has ended: its first result is the answer.
                if (m_sentFailure) {
                    *error = *m_sentFailure;
                } else if (m_sentResult) {
                    out = std::make_unique<PgResult>(m_sentResult);
                    m_sentResult = nullptr;
                } else {
                    *error = errorOf(m_conn, nullptr, m_sentText).message();
                }
                dropSent();
                return true;
            }
            if (m_sentResult || m_sentFailure) {
                lib().PQclear(r);
            } else if (!ok(r)) {
                m_sentFailure = errorOf(m_conn, r, m_sentText).message();
                lib().PQclear(r);
            } else {
                m_sentResult = r;
            }
        }
        return false;
    }

    void cancelSent() override
    {
        if (!m_conn)
            return;
        if (lib().PQtransactionStatus(m_conn) == PQTRANS_ACTIVE) {
            if (PGcancel *c = lib().PQgetCancel(m_conn)) {
                char buf[256];
                lib().PQcancel(c, buf, int(sizeof buf));
                lib().PQfreeCancel(c);
            }
        }
        while (PGresult *r = lib().PQgetResult(m_conn))
            lib().PQclear(r);
        dropSent();
    }

private:
    struct Sent
    {
        enum { Prepare, Query } kind;
        QByteArray name; // prepared name, for Prepare
        QByteArray key;
        size_t index = 0; // statement index, for Query
    };

    void pipeline(const std::vector<const Statement *> &sts, const std::vector<std::span<const Param>> &params,
                  size_t from, size_t to, std::vector<BatchResult> &out)
    {
        if (!lib().PQenterPipelineMode(m_conn))
            throw errorOf(m_conn, nullptr, "pipeline");
        std::vector<Sent> sent;
        sent.reserve(to - from + 1);
        // libpq copies a statement's values into its buffer as it is sent: one set of arrays
        // serves them all.
        Wire w;
        QHash<QByteArray, QByteArray> fresh; // prepared within this pipeline
        // The statement before and its prepared name: a save sends one statement for many rows.
        const Statement *lastSt = nullptr;
        std::vector<unsigned> lastTypes;
        QByteArray lastName;
        bool sendFailed = false;
        for (size_t i = from; i < to && !sendFailed; ++i) {
            const Statement &st = *sts[i];
            w.set(params[i]);
            if (st.cacheable && &st == lastSt && w.types == lastTypes) {
                sendFailed = !lib().PQsendQueryPrepared(m_conn, lastName.constData(), int(w.values.size()),
                                                        w.values.data(), w.lengths.data(), w.formats.data(), 0);
            } else if (st.cacheable) {
                const QByteArray key = cacheKey(st, w);
                QByteArray name = m_stmts.value(key);
                if (name.isEmpty())
                    name = fresh.value(key);
                if (name.isEmpty()) {
                    name = "tv" + QByteArray::number(++m_seq);
                    sendFailed = !lib().PQsendPrepare(m_conn, name.constData(), st.text.constData(), int(w.types.size()),
                                                w.types.data());
                    sent.push_back({Sent::Prepare, name, key, 0});
                    fresh.insert(key, name);
                    ++prepares;
                }
                sendFailed = sendFailed
                             || !lib().PQsendQueryPrepared(m_conn, name.constData(), int(w.values.size()), w.values.data(),
                                                     w.lengths.data(), w.formats.data(), 0);
                lastSt = &st;
                lastTypes = w.types;
                lastName = name;
            } else {
                sendFailed = !lib().PQsendQueryParams(m_conn, st.text.constData(), int(w.values.size()), w.types.data(),
                                                w.values.data(), w.lengths.data(), w.formats.data(), 0);
            }
            sent.push_back({Sent::Query, {}, {}, i});
        }
        if (sendFailed || !lib().PQpipelineSync(m_conn)) {
            const DbError e = errorOf(m_conn, nullptr, "pipeline");
            lib().PQexitPipelineMode(m_conn);
            throw e;
        }
        std::optional<DbError> failure;
        for (const Sent &s : sent) {
            PGresult *r = lib().PQgetResult(m_conn);
            if (!r) {
                if (!failure)
                    failure = errorOf(m_conn, nullptr, sts[s.index]->text);
                break;
            }
            // Each command's results end with a null result.
            while (PGresult *extra = lib().PQgetResult(m_conn))
                lib().PQclear(extra);
            if (lib().PQresultStatus(r) == PGRES_PIPELINE_ABORTED) {
                lib().PQclear(r);
                continue;
            }
            if (!ok(r)) {
                if (!failure)
                    failure = errorOf(m_conn, r, s.kind == Sent::Query ? sts[s.index]->text : QByteArray("prepare"));
                lib().PQclear(r);
                continue;
            }
            if (s.kind == Sent::Prepare) {
                m_stmts.insert(s.key, s.name);
                lib().PQclear(r);
            } else if (lib().PQresultStatus(r) == PGRES_COMMAND_OK) {
                out.push_back({nullptr, affectedOf(r)}); // no rows: the count is all there is to keep
                lib().PQclear(r);
            } else {
                out.push_back({std::make_unique<PgResult>(r), 0});
            }
        }
        // Read up to the synchronisation point.
        while (PGresult *r = lib().PQgetResult(m_conn)) {
            const bool sync = lib().PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            lib().PQclear(r);
            if (sync)
                break;
        }
        lib().PQexitPipelineMode(m_conn);
        if (failure)
            throw *failure;
    }

    static QByteArray cacheKey(const Statement &st, const Wire &w)
    {
        QByteArray key = st.text;
        key.append('\0');
        key.append(reinterpret_cast<const char *>(w.types.data()), qsizetype(w.types.size() * sizeof(unsigned)));
        return key;
    }

    QHash<QByteArray, QByteArray>::const_iterator prepare(const Statement &st, Wire &w, const QByteArray &key)
    {
        if (m_stmts.size() >= 500) // a program that builds texts endlessly does not fill the server
            clearStatements();
        const QByteArray name = "tv" + QByteArray::number(++m_seq);
        PGresult *r = lib().PQprepare(m_conn, name.constData(), st.text.constData(), int(w.types.size()), w.types.data());
        if (!ok(r) && r && isIndeterminate(r) && lib().PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            lib().PQclear(r);
            w.untypedAsText();
            r = lib().PQprepare(m_conn, name.constData(), st.text.constData(), int(w.types.size()), w.types.data());
        }
        ++prepares;
        if (!ok(r)) {
            const DbError e = errorOf(m_conn, r, st.text);
            lib().PQclear(r);
            throw e;
        }
        lib().PQclear(r);
        return m_stmts.insert(key, name);
    }

    std::unique_ptr<ResultImpl> run(const Statement &st, Wire &w)
    {
        PGresult *r = lib().PQexecParams(m_conn, st.text.constData(), int(w.values.size()), w.types.data(),
                                   w.values.data(), w.lengths.data(), w.formats.data(), 0);
        if (!ok(r) && r && isIndeterminate(r) && lib().PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            lib().PQclear(r);
            w.untypedAsText();
            r = lib().PQexecParams(m_conn, st.text.constData(), int(w.values.size()), w.types.data(), w.values.data(),
                             w.lengths.data(), w.formats.data(), 0);
        }
        return take(r, st.text);
    }

    std::unique_ptr<ResultImpl> take(PGresult *r, const QByteArray &sql)
    {
        if (!ok(r)) {
            const DbError e = errorOf(m_conn, r, sql);
            lib().PQclear(r);
            throw e;
        }
        return std::make_unique<PgResult>(r);
    }

    void dropSent()
    {
        if (m_sentResult)
            lib().PQclear(m_sentResult);
        m_sentResult = nullptr;
        m_sentFailure.reset();
        m_sentText.clear();
    }

    PGconn *m_conn = nullptr;
    // The statement sent without waiting: its text, its first result or failure so far.
    QByteArray m_sentText;
    PGresult *m_sentResult = nullptr;
    std::optional<QString> m_sentFailure;
    QHash<QByteArray, QByteArray> m_stmts; // text + parameter types -> prepared name
    quint64 m_seq = 0;
};

} // namespace

std::unique_ptr<Driver> makePostgresDriver()
{
    return std::make_unique<PgDriver>();
}

} // namespace db::detail
