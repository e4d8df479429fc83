// SQLite through its C library: statements stay prepared by their text, values are bound by
// position and read in their stored form (UTF-8 text goes straight into QString).
#include "platform/data/DbError.h"
#include "platform/data/Driver.h"
#include "platform/data/ReadableKey.h"
#include "platform/data/SqliteSetup.h"
#include <QFile>
#include <QHash>
#include <sqlite3.h>
#include <string_view>

namespace db::detail {

namespace {

void readableKeyFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray key = ReadableKey(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// raise_refusal(text): fails the statement with text as its message, as RAISE(ABORT, ...) does,
// but with a text the trigger composes (RAISE takes only a fixed one), so a guard names the record
// and the bill that hold it. A trigger calls it only where it refuses.
void raiseRefusalFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_error(ctx, "refused", -1);
    } else {
        sqlite3_result_error(ctx, text, sqlite3_value_bytes(argv[0]));
    }
    sqlite3_result_error_code(ctx, SQLITE_CONSTRAINT_TRIGGER);
}

// The audit road of one connection (the server's audit_road_open, audit_road_close and
// audit_road, of the same names): the audit opens it while it writes a bill's audit flag, checker
// and check date, and the headers' AuditRoad triggers let such a change through only while it is
// open. A mark of the connection, not of its transaction: whoever opens it closes it again.
struct AuditRoadMark
{
    bool open = false;
};

void auditRoadFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, static_cast<AuditRoadMark *>(sqlite3_user_data(ctx))->open ? 1 : 0);
}

void auditRoadOpenFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *mark = static_cast<AuditRoadMark *>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, mark->open ? "on" : "", -1, SQLITE_STATIC);
    mark->open = true;
}

void auditRoadCloseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *found = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    static_cast<AuditRoadMark *>(sqlite3_user_data(ctx))->open = found && std::string_view(found) == "on";
    sqlite3_result_null(ctx);
}

} // namespace

int registerSqliteFunctions(sqlite3 *h, const char **, const sqlite3_api_routines *)
{
    int rc = sqlite3_create_function_v2(h, "readable_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                        &readableKeyFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // The mark lives as long as the connection: the reader owns it and deletes it with the
    // connection. Opening and closing are for statements the program sends, never a trigger's or
    // a view's (SQLITE_DIRECTONLY).
    auto *mark = new AuditRoadMark;
    rc = sqlite3_create_function_v2(h, "audit_road", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, mark, &auditRoadFunction, nullptr,
                                    nullptr, [](void *p) { delete static_cast<AuditRoadMark *>(p); });
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(h, "audit_road_open", 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, mark, &auditRoadOpenFunction,
                                    nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_create_function_v2(h, "audit_road_close", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, mark, &auditRoadCloseFunction,
                                    nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(h, "raise_refusal", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, &raiseRefusalFunction, nullptr,
                                      nullptr, nullptr);
}

namespace {

DbError errorOf(sqlite3 *h, int rc, const QByteArray &sql)
{
    const char *msg = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
    return DbError(QString::fromUtf8(msg), QString::fromUtf8(sql), QString::number(h ? sqlite3_extended_errcode(h) : rc));
}

struct Stmt
{
    sqlite3_stmt *st = nullptr;
    bool inUse = false;
    std::vector<QMetaType::Type> types;
    ~Stmt() { sqlite3_finalize(st); }
};

QVariant cell(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(st, c);
        return QVariant(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(st, c)));
    }
    default:
        return {};
    }
}

// Dates are kept as "yyyy-MM-dd hh:mm:ss" text. A plain date (midnight) becomes a QDate, a
// date with a time of day a local QDateTime.
QVariant dateCell(sqlite3_stmt *st, int c)
{
    if (sqlite3_column_type(st, c) != SQLITE_TEXT)
        return cell(st, c);
    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    const int n = sqlite3_column_bytes(st, c);
    QDate d;
    QTime t;
    bool hasTime = false;
    if (!parseDateText(p, n, &d, &t, &hasTime))
        return QVariant(QString::fromUtf8(p, n));
    if (!hasTime || t == QTime(0, 0))
        return QVariant(d);
    return QVariant(localDateTime(d, t));
}

// A statement read forward while it runs.
class LiveResult : public ResultImpl
{
public:
    LiveResult(std::shared_ptr<Stmt> s, sqlite3 *h, bool hasRow)
        : m_s(std::move(s)), m_types(m_s->types), m_h(h), m_pending(hasRow)
    {
        m_done = !hasRow;
        if (m_done)
            release();
    }
    ~LiveResult() override { release(); }

    bool next() override
    {
        if (m_done)
            return false;
        if (m_pending) {
            m_pending = false;
            return true;
        }
        const int rc = sqlite3_step(m_s->st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            const DbError e = errorOf(m_h, rc, sqlite3_sql(m_s->st));
            release();
            throw e;
        }
        release();
        return false;
    }
    int columnCount() const override { return int(m_types.size()); }
    QString name(int c) const override { return m_names.value(c); }
    QMetaType::Type type(int c) const override { return m_types[size_t(c)]; }
    bool isNull(int c) const override
    {
        return m_done || c < 0 || c >= columnCount() || sqlite3_column_type(m_s->st, c) == SQLITE_NULL;
    }
    QVariant value(int c) const override
    {
        if (m_done || c < 0 || c >= columnCount())
            return {};
        return cell(m_s->st, c);
    }
    QVariant typedValue(int c) const override
    {
        if (m_done || c < 0 || c >= columnCount())
            return {};
        const QMetaType::Type t = m_types[size_t(c)];
        return t == QMetaType::QDateTime ? dateCell(m_s->st, c) : cell(m_s->st, c);
    }
    bool fillCell(int c, RowValues::Cell &cell, TextArena &arena) const override { return fill(c, cell, arena); }
    void fillRow(const int *colToField, int nc, RowValues::Cell *out, TextArena &arena, std::vector<int> *failed) const override
    {
        for (int c = 0; c < nc; ++c)
            if (const int fi = colToField[c]; fi >= 0 && !fill(c, out[fi], arena))
                failed->push_back(c);
    }

    bool fill(int c, RowValues::Cell &cell, TextArena &arena) const
    {
        // The column's value once, then read through it: each sqlite3_column_* call looks the
        // column up again and checks the connection's state on the way out, which is most of a
        // cell's cost here. The statement is this thread's alone, so the value may be read so.
        sqlite3_value *v = sqlite3_column_value(m_s->st, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            cell = RowValues::Cell();
            return true;
        case SQLITE_INTEGER:
            cell.type = RowValues::Int64;
            cell.i = sqlite3_value_int64(v);
            return true;
        case SQLITE_FLOAT:
            cell.type = RowValues::Double;
            cell.d = sqlite3_value_double(v);
            return true;
        case SQLITE_TEXT: {
            const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            if (m_types[size_t(c)] == QMetaType::QDateTime) {
                bool hasTime = false;
                qint64 wall = 0;
                if (parseDateWall(p, n, &wall, &hasTime)) {
                    const bool midnight = wall % 86400000LL == 0;
                    cell.type = midnight ? RowValues::Date : RowValues::DateTime;
                    cell.i = wall;
                    return true;
                }
            }
            cell.type = RowValues::Text;
            cell.text = arena.addUtf8(p, n, &cell.len);
            return true;
        }
        default:
            return false;
        }
    }
    int affected() const override { return 0; }

    QStringList m_names;

private:
    void release()
    {
        m_done = true;
        if (m_s) {
            sqlite3_reset(m_s->st);
            m_s->inUse = false;
            m_s.reset();
        }
    }
    std::shared_ptr<Stmt> m_s;
    std::vector<QMetaType::Type> m_types;
    sqlite3 *m_h;
    bool m_pending;
    bool m_done = false;
};

// A statement that changed data: run to its end at once, its rows (RETURNING) kept.
class DoneResult : public ResultImpl
{
public:
    bool next() override { return ++m_row < int(m_rows.size()); }
    int columnCount() const override { return int(m_names.size()); }
    QString name(int c) const override { return m_names.value(c); }
    QMetaType::Type type(int c) const override { return m_types[size_t(c)]; }
    bool isNull(int c) const override
    {
        const QVariant v = value(c);
        return !v.isValid() || v.isNull();
    }
    QVariant value(int c) const override
    {
        if (m_row < 0 || m_row >= int(m_rows.size()) || c < 0 || c >= columnCount())
            return {};
        return m_rows[size_t(m_row)][size_t(c)];
    }
    int size() const override { return int(m_rows.size()); }
    int affected() const override { return m_affected; }

    QStringList m_names;
    std::vector<QMetaType::Type> m_types;
    std::vector<std::vector<QVariant>> m_rows;
    int m_row = -1;
    int m_affected = 0;
};

class SqliteDriver : public Driver
{
public:
    ~SqliteDriver() override { close(); }

    QString open(const ConnectionSettings &s) override
    {
        close();
        setUpSqlite();
        const int rc = sqlite3_open_v2(QFile::encodeName(s.database).constData(), &m_h,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString err = m_h ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QString::fromUtf8(sqlite3_errstr(rc));
            close();
            return err;
        }
        sqlite3_extended_result_codes(m_h, 1);
        sqlite3_busy_timeout(m_h, s.connectTimeout * 1000);
        return {};
    }

    void close() override
    {
        m_stmts.clear();
        if (m_h)
            sqlite3_close_v2(m_h); // waits for statements still held by results
        m_h = nullptr;
    }

    bool isOpen() const override { return m_h != nullptr; }
    void *handle() const override { return m_h; }
    void clearStatements() override { m_stmts.clear(); }

    std::unique_ptr<ResultImpl> exec(const Statement &st, const std::vector<Param> &params) override
    {
        BatchResult r = run(statementFor(st), st, params);
        if (r.rows)
            return std::move(r.rows);
        auto done = std::make_unique<DoneResult>();
        done->m_affected = r.affected;
        return done;
    }

    std::vector<BatchResult> batch(const std::vector<const Statement *> &sts,
                                   const std::vector<std::span<const Param>> &params) override
    {
        std::vector<BatchResult> out;
        out.reserve(sts.size());
        // A save sends one statement for many rows: it is looked up once while it repeats.
        std::shared_ptr<Stmt> s;
        const Statement *last = nullptr;
        for (size_t i = 0; i < sts.size(); ++i) {
            const Statement &st = *sts[i];
            if (&st != last || !st.cacheable || !s || s->inUse)
                s = statementFor(st);
            last = &st;
            out.push_back(run(s, st, params[i]));
        }
        return out;
    }

    void execScript(const QByteArray &sql) override
    {
        Statement st;
        st.text = sql;
        exec(st, {});
    }

private:
    // The statement kept for the text, or a new one (kept when the text may be).
    std::shared_ptr<Stmt> statementFor(const Statement &st)
    {
        std::shared_ptr<Stmt> s;
        if (st.cacheable) {
            auto it = m_stmts.find(st.text);
            if (it != m_stmts.end() && !(*it)->inUse)
                s = *it;
        }
        if (!s) {
            s = prepare(st.text);
            if (st.cacheable) {
                if (m_stmts.size() >= 500)
                    clearStatements();
                if (!m_stmts.contains(st.text))
                    m_stmts.insert(st.text, s);
            }
        }
        return s;
    }

    // The statement's rows, or for a statement that changed data without a result (rows null)
    // the number of rows it changed.
    BatchResult run(const std::shared_ptr<Stmt> &s, const Statement &st, std::span<const Param> params)
    {
        bind(s->st, params, st.text);
        s->inUse = true;
        int rc = sqlite3_step(s->st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            const DbError e = errorOf(m_h, rc, st.text);
            sqlite3_reset(s->st);
            s->inUse = false;
            throw e;
        }
        const int nc = sqlite3_column_count(s->st);
        if (int(s->types.size()) != nc) // new, or re-prepared by SQLite after a schema change
            readTypes(*s);
        if (sqlite3_stmt_readonly(s->st)) {
            auto r = std::make_unique<LiveResult>(s, m_h, rc == SQLITE_ROW);
            r->m_names = names(s->st);
            return {std::move(r), 0};
        }
        if (nc == 0 && rc == SQLITE_DONE) {
            const int affected = sqlite3_changes(m_h);
            sqlite3_reset(s->st);
            s->inUse = false;
            return {nullptr, affected};
        }
        auto r = std::make_unique<DoneResult>();
        r->m_names = names(s->st);
        r->m_types = s->types;
        while (rc == SQLITE_ROW) {
            std::vector<QVariant> row(static_cast<size_t>(nc));
            for (int c = 0; c < nc; ++c)
                row[size_t(c)] = cell(s->st, c);
            r->m_rows.push_back(std::move(row));
            rc = sqlite3_step(s->st);
        }
        if (rc != SQLITE_DONE) {
            const DbError e = errorOf(m_h, rc, st.text);
            sqlite3_reset(s->st);
            s->inUse = false;
            throw e;
        }
        r->m_affected = sqlite3_changes(m_h);
        sqlite3_reset(s->st);
        s->inUse = false;
        return {std::move(r), 0};
    }

    std::shared_ptr<Stmt> prepare(const QByteArray &text)
    {
        auto s = std::make_shared<Stmt>();
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_h, text.constData(), int(text.size()) + 1,
                                          SQLITE_PREPARE_PERSISTENT, &s->st, &tail);
        ++prepares;
        if (rc != SQLITE_OK)
            throw errorOf(m_h, rc, text);
        if (!s->st)
            throw DbError(QStringLiteral("空语句"), QString::fromUtf8(text));
        for (; tail && *tail; ++tail) {
            if (*tail == ';' || isspace(uchar(*tail)))
                continue;
            throw DbError(QStringLiteral("一次只能执行一个语句"), QString::fromUtf8(text));
        }
        readTypes(*s);
        return s;
    }

    static void readTypes(Stmt &s)
    {
        const int nc = sqlite3_column_count(s.st);
        s.types.resize(size_t(nc));
        for (int c = 0; c < nc; ++c)
            s.types[size_t(c)] = sqliteDeclType(sqlite3_column_decltype(s.st, c));
    }

    static QStringList names(sqlite3_stmt *st)
    {
        QStringList out;
        const int nc = sqlite3_column_count(st);
        out.reserve(nc);
        for (int c = 0; c < nc; ++c)
            out << QString::fromUtf8(sqlite3_column_name(st, c));
        return out;
    }

    void bind(sqlite3_stmt *st, std::span<const Param> params, const QByteArray &sql)
    {
        const int n = sqlite3_bind_parameter_count(st);
        for (int i = 0; i < n && i < int(params.size()); ++i) {
            const Param &p = params[size_t(i)];
            int rc = SQLITE_OK;
            switch (p.kind) {
            case Param::Null:
                rc = sqlite3_bind_null(st, i + 1);
                break;
            case Param::Int:
                rc = sqlite3_bind_int64(st, i + 1, p.i);
                break;
            case Param::Double:
                rc = sqlite3_bind_double(st, i + 1, p.d);
                break;
            case Param::Text:
                rc = sqlite3_bind_text(st, i + 1, p.bytes.constData(), int(p.bytes.size()), SQLITE_TRANSIENT);
                break;
            case Param::Blob:
                rc = sqlite3_bind_blob(st, i + 1, p.bytes.constData(), int(p.bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            if (rc != SQLITE_OK)
                throw errorOf(m_h, rc, sql);
        }
    }

    sqlite3 *m_h = nullptr;
    QHash<QByteArray, std::shared_ptr<Stmt>> m_stmts;
};

} // namespace

std::unique_ptr<Driver> makeSqliteDriver()
{
    return std::make_unique<SqliteDriver>();
}

QMetaType::Type sqliteDeclType(const char *decl)
{
    if (!decl)
        return QMetaType::UnknownType;
    const QByteArray t = QByteArray(decl).toLower();
    // Dates are declared "timestamp text" (text affinity), so the date test comes first.
    if (t.contains("date") || t.contains("time"))
        return QMetaType::QDateTime;
    if (t.contains("char") || t.contains("text") || t.contains("clob"))
        return QMetaType::QString;
    if (t == "smallint" || t == "int" || t == "integer" || t == "tinyint" || t == "bool" || t == "boolean")
        return t == "integer" ? QMetaType::LongLong : QMetaType::Int;
    if (t.contains("int"))
        return QMetaType::LongLong;
    if (t.contains("real") || t.contains("floa") || t.contains("doub") || t.contains("numeric") || t.contains("decimal")
        || t.contains("money"))
        return QMetaType::Double;
    if (t.contains("blob"))
        return QMetaType::QByteArray;
    return QMetaType::QString;
}

} // namespace db::detail
