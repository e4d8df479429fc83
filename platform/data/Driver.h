#pragma once
// The engines behind db::Connection: libpq and sqlite3. Private to platform/data.
#include "platform/data/Connection.h"
#include "platform/data/RowValues.h"
#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <memory>
#include <span>
#include <vector>

namespace db::detail {

// A value ready for the engine: numbers as numbers, everything else as UTF-8 or raw bytes.
struct Param
{
    enum Kind : quint8 { Null, Int, Double, Text, Blob } kind = Null;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes;
    unsigned pgType = 0; // 0: the server infers it from the statement
};

class ResultImpl
{
public:
    virtual ~ResultImpl() = default;
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QString name(int c) const = 0;
    virtual QMetaType::Type type(int c) const = 0;
    virtual bool isNull(int c) const = 0;
    // The value as exec() hands it out.
    virtual QVariant value(int c) const = 0;
    // The value as a dataset keeps it (SQLite: dates of date columns parsed from their text).
    virtual QVariant typedValue(int c) const { return value(c); }
    // Writes the value as typedValue would give it straight into a compact cell, texts into the
    // arena; false when the value needs the QVariant way.
    virtual bool fillCell(int c, RowValues::Cell &cell, TextArena &arena) const { return false; }
    // The current row's values into a row's cells, as fillCell writes them, in one call:
    // out[colToField[c]] for every column c with a field (>= 0), each such cell written whole
    // (its memory may hold anything before). Columns whose value needs the QVariant way are added
    // to *failed, their cells left unwritten.
    virtual void fillRow(const int *colToField, int nc, RowValues::Cell *out, TextArena &arena, std::vector<int> *failed) const
    {
        for (int c = 0; c < nc; ++c)
            if (const int fi = colToField[c]; fi >= 0 && !fillCell(c, out[fi], arena))
                failed->push_back(c);
    }
    virtual int size() const { return -1; }
    virtual int affected() const = 0;
};

// What a statement of a batch gave: its rows, or for a statement that gives none (rows null)
// the number of rows it changed alone, so that a save of many rows makes no object for each.
struct BatchResult
{
    std::unique_ptr<ResultImpl> rows;
    int affected = 0;
};

struct Statement
{
    QByteArray text;        // with the engine's positional markers
    QStringList names;      // placeholder names in marker order
    bool cacheable = false; // kept prepared by its text
    bool several = false;   // more than one statement (PostgreSQL runs them as a script)
    // An INSERT or UPDATE: the table it writes and, by placeholder, the column a placeholder's
    // value is written to as it stands (writeColumns) or as a number inside an expression
    // (numberColumns: "a + :p", a CASE's result); empty where it is neither.
    QString writeTable;
    QStringList writeColumns;
    QStringList numberColumns;
    // PostgreSQL: the type the server reads each parameter as, asked once a text that is no
    // number is bound (empty until then).
    std::vector<unsigned> serverTypes;
    bool described = false;
};

class Driver
{
public:
    virtual ~Driver() = default;
    // Returns the reason when the connection cannot be made.
    virtual QString open(const ConnectionSettings &s) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void *handle() const = 0;
    virtual std::unique_ptr<ResultImpl> exec(const Statement &st, const std::vector<Param> &params) = 0;
    // Runs the statements in order, each with its values (params[i] for sts[i]).
    virtual std::vector<BatchResult> batch(const std::vector<const Statement *> &sts,
                                           const std::vector<std::span<const Param>> &params)
    {
        std::vector<BatchResult> out;
        out.reserve(sts.size());
        for (size_t i = 0; i < sts.size(); ++i)
            out.push_back({exec(*sts[i], std::vector<Param>(params[i].begin(), params[i].end())), 0});
        return out;
    }
    // A statement without parameters; PostgreSQL accepts several separated by ';'.
    virtual void execScript(const QByteArray &sql) = 0;
    // The type the server reads each parameter of the statement as (PostgreSQL type ids); empty
    // where the engine does not type parameters. Throws the statement's own error when it
    // cannot be parsed.
    virtual std::vector<unsigned> parameterTypes(const Statement &, const std::vector<Param> &) { return {}; }
    // The server went away under the connection.
    virtual bool lost() const { return false; }
    virtual bool reconnect() { return false; }
    // An earlier statement failed inside the open transaction (PostgreSQL then refuses the rest).
    virtual bool transactionFailed() const { return false; }
    // Whether an idle session is still there, as far as is known without a round trip (what the
    // server sent while it waited is read).
    virtual bool stillThere() { return isOpen() && !lost(); }
    // A transaction is open on the session, begun by a statement or left failed (PostgreSQL).
    virtual bool inTransaction() const { return false; }
    virtual void clearStatements() = 0;

    // A statement sent without waiting for its result (PostgreSQL): send, then whenever the
    // socket can be read, collect until it answers done. False from send when the engine has no
    // such way or the statement could not be sent (the reason in error).
    virtual bool send(const Statement &, const std::vector<Param> &, QString *error)
    {
        *error = QStringLiteral("not supported");
        return false;
    }
    virtual int socket() const { return -1; }
    // Reads what the server sent; true once the statement has ended, its rows in out or its
    // failure in error.
    virtual bool collect(std::unique_ptr<ResultImpl> &, QString *) { return true; }
    // Asks the server to stop the statement sent and waits until the session is idle again.
    virtual void cancelSent() {}
    quint64 prepares = 0;
};

std::unique_ptr<Driver> makePostgresDriver();
std::unique_ptr<Driver> makeSqliteDriver();

// Local date-times without asking the time-zone database for every value: the offset from UTC
// is looked up once per calendar day (and exactly on days the offset changes).
QDateTime localDateTime(const QDate &d, const QTime &t);
// Whether the day keeps one offset from UTC (no clock change): its wall-clock times then read
// back unchanged from localDateTime.
bool steadyDay(const QDate &d);
// How many days' offsets were looked up in this process.
int zoneLookups();
// Parses "yyyy-MM-dd[ |T]hh:mm[:ss[.fff]]" from UTF-8; false when the text is not such a date.
bool parseDateText(const char *p, int n, QDate *date, QTime *time, bool *hasTime);
// The same, as the wall-clock milliseconds since day 0 a row's cell keeps (RowValues::wallMsecs).
bool parseDateWall(const char *p, int n, qint64 *wall, bool *hasTime);
QMetaType::Type sqliteDeclType(const char *decl);
// Why v cannot be written to a column of this limit, named `label` in the message; empty when
// it fits. Shared by a dataset's save and the connection's own check of a plain write.
QString columnRefusal(const ColumnLimit &limit, const QString &label, const QVariant &v);
// Why a text v cannot be read as a number (it reads as no finite one), named `label`; empty
// for a text that reads as a finite number and for any value that is not a text.
QString numberTextRefusal(const QString &label, const QVariant &v);
// "yyyy-MM-dd[ hh:mm:ss]" of a date of the years 1 to 9999.
QString isoDateText(const QDate &d, int hour, int minute, int second, bool withTime);
// The dataset's order of two values: NULL first, numbers as numbers, dates as dates, else text.
int compareVariants(const QVariant &a, const QVariant &b);

} // namespace db::detail
