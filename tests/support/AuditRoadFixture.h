#pragma once
// Fixtures that need a bill standing audited (or open again) without what its audit books: the
// statement that writes the audit flag, checker or check date straight into the header runs on
// the audit road, the only way the schema lets them change (db::AuditRoad). Where a test wants
// the audit's effects too it audits through the edition's audit instead.
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace testsupport {

// Runs one statement on the audit road, in its own transaction (a savepoint inside the caller's);
// answers the rows it changed. Throws db::DbError as the statement does.
int executeOnAuditRoad(db::Connection &con, const QString &sql, const QVariantMap &params = {});
// The same for a fixture's script of statements (db::Connection::executeScript).
void executeScriptOnAuditRoad(db::Connection &con, const QString &script);

} // namespace testsupport
