#pragma once
// The audit road: a bill's audit flag, checker and check date change only while it is open (each
// bill header's AuditRoad trigger refuses a change off it). The audits open it around what they
// write; so does the copy of a bill, which clears the audit of its new row. On PostgreSQL the mark
// is a setting of the transaction (the server's audit_road_open and audit_road_close); on SQLite
// a mark of the connection, kept by functions of the same names registered on every connection.
//
// An AuditRoad holds a transaction (a savepoint inside the caller's): finish() closes the road
// and commits; leaving without finish() closes it and takes back what was written on it.
#include "platform/data/Connection.h"
#include <QString>

namespace db {

class AuditRoad
{
public:
    explicit AuditRoad(Connection &con);
    ~AuditRoad();
    void finish();
    AuditRoad(const AuditRoad &) = delete;
    AuditRoad &operator=(const AuditRoad &) = delete;

private:
    void close();

    Connection &m_con;
    Transaction m_tx;
    QString m_found;
    bool m_open = false;
};

} // namespace db
