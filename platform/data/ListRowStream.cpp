#include "platform/data/ListRowStream.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/ListStatement.h"
#include "platform/data/Query.h"
#include <QRegularExpression>

namespace db {

namespace {

// The list's statement without its closing order, for a count or the values of a column: the
// order costs the server a sort and changes neither.
QString unordered(const Query &list)
{
    QString sql = list.readSql().trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    return liststatement::withoutClosingOrder(sql);
}

bool isPlainColumn(const Query &list, const QString &column)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const Field *f = list.findField(column);
    return f && f->kind() == Field::Kind::Data && plain.match(f->name()).hasMatch();
}

} // namespace

// The rows of one block in a dataset of their own, as the list would hold them.
struct ListRowStream::Block : DataSet
{
    Result result;
    bool read(bool first, int maxRows) { return readBlock(result, first, maxRows); }
};

ListRowStream::ListRowStream(const Query &list) : m_block(std::make_unique<Block>())
{
    Connection *con = list.connection();
    if (!con)
        throw DbError(QStringLiteral("%1没有数据库连接").arg(list.objectName()));
    // A cursor read in chunks on PostgreSQL (on a session of its own), the statement stepped as
    // rows are read on SQLite: the server never hands over every row at once.
    m_block->result = con->stream(list.readSql(), list.readParams(), 1024);
}

ListRowStream::~ListRowStream() = default;

bool ListRowStream::next(int maxRows)
{
    if (m_done)
        return false;
    const bool got = m_block->read(!m_started, qMax(1, maxRows));
    m_started = true;
    if (!got) {
        m_done = true;
        // The reader gives its session back at once, not when the stream goes.
        m_block->result = Result();
        return false;
    }
    m_rowsRead += m_block->recordCount();
    return true;
}

const DataSet &ListRowStream::block() const
{
    return *m_block;
}

qint64 ListRowStream::countRows(const Query &list)
{
    Connection *con = list.connection();
    const QString inner = unordered(list);
    if (!con || inner.isEmpty())
        return -1;
    try {
        Result r = con->exec(QStringLiteral("select count(*) from (%1) tavrel_list").arg(inner), list.readParams());
        return r.next() ? r.value(0).toLongLong() : -1;
    } catch (const DbError &) {
        // A statement the server cannot wrap (a column name given twice).
        return -1;
    }
}

bool ListRowStream::distinctValues(const Query &list, const QString &column, QVariantList *values)
{
    Connection *con = list.connection();
    const QString inner = unordered(list);
    if (!con || inner.isEmpty() || !isPlainColumn(list, column))
        return false;
    values->clear();
    try {
        Result r = con->exec(QStringLiteral("select distinct tavrel_list.%1 from (%2) tavrel_list")
                                 .arg(list.findField(column)->name(), inner),
                             list.readParams());
        while (r.next())
            values->append(r.value(0));
    } catch (const DbError &) {
        return false;
    }
    return true;
}

} // namespace db
