/*
 * Each helper holds a db::AuditRoad on the connection while its SQL runs and calls finish() only
 * if the SQL did not throw.
 */
#include "platform/data/AuditRoad.h"
#include "tests/support/AuditRoadFixture.h"

namespace testsupport {

int executeOnAuditRoad(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    db::AuditRoad road(con);
    const int n = con.execute(sql, params);
    road.finish();
    return n;
}

void executeScriptOnAuditRoad(db::Connection &con, const QString &script)
{
    db::AuditRoad road(con);
    con.executeScript(script);
    road.finish();
}

} // namespace testsupport
