#pragma once
// A list's rows read again from the server a block at a time, for a writer that never holds them
// all (the export or print of a list over years of bills): the statement the list's rows were
// read by, in the order and with the match the server gave them, its parameters bound.
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace db {

class DataSet;
class Query;

class ListRowStream
{
public:
    // Starts the list's statement; throws DbError when the server refuses it.
    explicit ListRowStream(const Query &list);
    ~ListRowStream();
    ListRowStream(const ListRowStream &) = delete;
    ListRowStream &operator=(const ListRowStream &) = delete;

    // Reads the next block of at most maxRows rows into block(), the rows of the one before
    // let go; false when no row was left.
    bool next(int maxRows);
    // The rows of the block read last, in the list's order, with the statement's columns as its
    // fields, typed and held as the list holds them (calculated fields are not there).
    const DataSet &block() const;
    // The rows of every block read so far.
    qint64 rowsRead() const { return m_rowsRead; }

    // The number of the list's rows on the server; -1 when the statement cannot be wrapped.
    static qint64 countRows(const Query &list);
    // The different values of one of the list's columns over its rows on the server (a column of
    // units: a few), in no order; false when the column is not a plain column of the statement.
    static bool distinctValues(const Query &list, const QString &column, QVariantList *values);

private:
    struct Block;
    std::unique_ptr<Block> m_block;
    bool m_started = false;
    bool m_done = false;
    qint64 m_rowsRead = 0;
};

} // namespace db
