#include "platform/data/AuditRoad.h"

namespace db {

AuditRoad::AuditRoad(Connection &con) : m_con(con), m_tx(con)
{
    Result r = m_con.exec(QStringLiteral("select audit_road_open()"));
    m_found = r.next() ? r.value(0).toString() : QString();
    r.finish();
    m_open = true;
}

AuditRoad::~AuditRoad()
{
    // On PostgreSQL the rollback of the transaction below takes the mark back with the writes
    // (a statement sent into a failed transaction would only fail again); SQLite's mark belongs
    // to the connection and is put back here.
    if (m_open && m_con.dialect() == Dialect::SQLite) {
        try {
            close();
        } catch (...) {
        }
    }
}

void AuditRoad::close()
{
    m_open = false;
    Result r = m_con.exec(QStringLiteral("select audit_road_close(:found)"), {{QStringLiteral("found"), m_found}});
    r.finish();
}

void AuditRoad::finish()
{
    close();
    m_tx.commit();
}

} // namespace db
