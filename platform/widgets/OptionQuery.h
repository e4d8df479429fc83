#pragma once
// The query component of the query drop-downs: the program sets the query that each opening reads
// its statement with and hears whether the statement opened. Without one a plain query is used.
#include <QString>
#include <functional>

class QObject;

namespace db {
class Connection;
class Query;
} // namespace db

namespace widgets {

struct OptionQueryComponent
{
    // A new query on con, parented to parent.
    std::function<db::Query *(db::Connection *con, QObject *parent)> make;
    // Told after each opening: the statement and whether it opened.
    std::function<void(db::Query &query, const QString &statement, bool opened)> log;
};

void SetOptionQueryComponent(OptionQueryComponent component);

} // namespace widgets
