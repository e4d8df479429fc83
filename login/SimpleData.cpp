#include "login/SimpleData.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

// ---- Jet dialect ----

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

// Whether a literal reads as a date in the "yyyy-MM-dd" short date format: year, month and day,
// or month and day of the current year, separated by "-", blanks allowed around the numbers.
bool readsAsShortDate(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^ *([0-9]{1,4}) *- *([0-9]{1,4})(?: *- *([0-9]{1,4}))? *$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    const int a = m.captured(1).toInt();
    const int b = m.captured(2).toInt();
    if (m.captured(3).isEmpty())
        return QDate(QDate::currentDate().year(), a, b).isValid();
    return QDate(a, b, m.captured(3).toInt()).isValid();
}

// ---- bill numbering ----

struct BillNumbering
{
    const char *code;
    const char *masterTable;
    const char *lead; // first characters of the number; the code itself when null
    bool daily;       // period of a day (yyyyMMdd), else of a month (yyyyMM)
    int serialWidth;
};

constexpr BillNumbering kBillTypes[] = {
    {"CKD", "OWarehouseMaster", nullptr, false, 6},  {"WXD", "Scgl_WaixieMaster", nullptr, false, 6},
    {"RKD", "IWarehouseMaster", nullptr, false, 6},  {"LLD", "DrawMatMaster", nullptr, false, 6},
    {"PKD", "ProductIWMaster", nullptr, false, 6},   {"SOD", "StockOrderMaster", "2", true, 3},
    {"GZD", "WorkBillMaster", "4", true, 3},
};

// The period key (code and month, or digit and day) is the first nine characters of a number.
constexpr int kPeriodKeyLength = 9;

const BillNumbering *billType(const QString &code)
{
    for (const BillNumbering &b : kBillTypes)
        if (code.compare(QLatin1String(b.code), Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The table and its number column must be there; a missing one is a schema fault that the
// user should see named, not an engine message about a statement.
void requireBillTable(db::Connection &con, const QString &table, const QString &column)
{
    // Unquoted names are folded to lower case by PostgreSQL; SQLite ignores case.
    const QString name = table.toLower();
    QStringList cols = con.tableColumns(name);
    if (cols.isEmpty()) {
        // The column cache may remember the table from before it was created.
        con.clearSchemaCache();
        cols = con.tableColumns(name);
    }
    if (cols.isEmpty())
        throw db::DbError(QStringLiteral("数据表'%1'不存在，不能取得单据号").arg(table));
    if (!cols.contains(column, Qt::CaseInsensitive))
        throw db::DbError(QStringLiteral("数据表'%1'没有单据号字段'%2'，不能取得单据号").arg(table, column));
}

// ---- operation log ----

// Widths of the UCLog columns written here.
constexpr int kLogTextWidth = 250;
constexpr int kLogComputerNameWidth = 50;

// Cuts to at most width characters as the database counts them (code points), never inside a
// surrogate pair.
QString cutToWidth(const QString &text, int width)
{
    if (text.size() <= width)
        return text;
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() <= width)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), width);
}

} // namespace

QString ConvertToAccessSQL(const QString &sql)
{
    int quotes = 0;
    for (QChar c : sql)
        if (isQuote(c))
            ++quotes;
    if (quotes < 2)
        return sql;

    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (!isQuote(c)) {
            out += c;
            ++i;
            continue;
        }
        // A literal runs to the next lone quote of the kind that opened it; a doubled one inside
        // stands for one quote character of the value.
        QString value;
        qsizetype j = i + 1;
        bool closed = false;
        while (j < n) {
            const QChar d = sql.at(j);
            if (d == c) {
                if (j + 1 < n && sql.at(j + 1) == c) {
                    value += c;
                    j += 2;
                    continue;
                }
                closed = true;
                ++j;
                break;
            }
            value += d;
            ++j;
        }
        if (!closed) {
            // An unterminated literal stays unterminated; the database reports it.
            out += u'"';
            out += QStringView(sql).mid(i + 1);
            break;
        }
        if (readsAsShortDate(value)) {
            out += u'#';
            out += value;
            out += u'#';
        } else {
            // Jet text literal: a double quote inside is doubled, a single quote needs nothing.
            out += u'"';
            out += QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\""));
            out += u'"';
        }
        i = j;
    }
    out += u' ';
    return out;
}

QString SimpleDialectStep(const QString &sql)
{
    return sql;
}

QString GetNextBillNo(const QString &code, const QDate &today)
{
    const BillNumbering *type = billType(code);
    if (!type)
        return {};
    const QDate date = today.isValid() ? today : QDate::currentDate();
    const QString column = QLatin1String(type->code);
    const QString table = QLatin1String(type->masterTable);
    const QString prefix = (type->lead ? QLatin1String(type->lead) : column)
                           + date.toString(type->daily ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMM"));
    Q_ASSERT(prefix.size() == kPeriodKeyLength);
    const int width = type->serialWidth;

    db::Connection &con = CON();
    requireBillTable(con, table, column);

    // The period's numbers of full length, highest first; the first one with a numeric serial
    // is the highest serial (equal-length digit strings order as their numbers). Numbers typed
    // by hand with letters or another length are passed over.
    const QString highestSql =
        QStringLiteral("select %1 from %2 where substr(%1, 1, %3) = :prefix and length(%1) = :len order by %1 desc")
            .arg(column, table)
            .arg(kPeriodKeyLength);
    auto q = con.exec(SimpleDialectStep(highestSql), {{QStringLiteral("prefix"), prefix},
                                                           {QStringLiteral("len"), kPeriodKeyLength + width}});
    qlonglong serial = 0;
    while (q.next()) {
        const QString number = q.value(0).toString();
        const QStringView tail = QStringView(number).right(width);
        if (number.size() == kPeriodKeyLength + width && allDigits(tail)) {
            serial = tail.toLongLong();
            break;
        }
    }
    q.finish();

    qlonglong modulus = 1;
    for (int k = 0; k < width; ++k)
        modulus *= 10;
    const qlonglong next = (serial + 1) % modulus;
    const QString number = prefix + QStringLiteral("%1").arg(next, width, 10, QLatin1Char('0'));

    // After the serial has wrapped the number may be taken; refuse it rather than let a save
    // overwrite or collide with a stored bill.
    const QString existsSql = QStringLiteral("select 1 from %2 where %1 = :no").arg(column, table);
    if (SQLHasRows(SimpleDialectStep(existsSql), {{QStringLiteral("no"), number}}))
        throw db::DbError(
            QStringLiteral("单据号'%1'已存在，本期此类单据的编号已用完，不能取得新单据号").arg(number));
    return number;
}

void WriteSimpleOperationLog(const QString &text)
{
    bool ok = false;
    qlonglong userId = LoginUserId.trimmed().toLongLong(&ok);
    // What happens before anyone is logged in (a failed login) belongs to no user: it is written
    // under id 0, which no user has, so the log viewer shows it without a user name.
    if (!ok)
        userId = 0;
    const QString sql = SimpleDialectStep(QStringLiteral("insert into UCLog (IdUser, MSG, Data, ComputerName) "
                                                         "values (:user, :msg, :data, :computer)"));
    const QVariantMap row{{QStringLiteral("user"), userId},
                          {QStringLiteral("msg"), cutToWidth(text, kLogTextWidth)},
                          {QStringLiteral("data"), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))},
                          {QStringLiteral("computer"), cutToWidth(WorkstationName, kLogComputerNameWidth)}};
    db::Connection &con = CON();
    if (!con.inTransaction()) {
        ExecCommand(sql, row);
        return;
    }
    // A line about a change made in a transaction tells of it once it is committed, and not at
    // all when it is rolled back: the log never records what did not happen.
    con.whenSettled([&con, sql, row](bool committed) {
        if (!committed)
            return;
        try {
            con.execute(sql, row);
        } catch (const db::DbError &e) {
            // The change itself is committed: its caller must not take it for failed.
            qWarning("operation log not written: %s", qPrintable(e.message()));
        }
    });
}

void InstallSimpleOperationLog()
{
    SetOperationLogWriter(&WriteSimpleOperationLog);
}

double GetFloatOrOne(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 1.0;
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar) {
        bool ok = false;
        const double d = value.toString().toDouble(&ok);
        return ok && std::isfinite(d) && d != 0.0 ? d : 1.0;
    }
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return d == 0.0 || !std::isfinite(d) ? 1.0 : d;
    }
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        ShowMsg(QStringLiteral("请检查输入是否正确"));
        return 1.0;
    }
    return d;
}
