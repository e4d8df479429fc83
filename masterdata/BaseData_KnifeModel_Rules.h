#pragma once
// The rules of dies (table Dminfo) that need no window: per-customer numbering, the list's
// statements (never the drawing bytes), reading a drawing file within its size limit, and adding
// or changing a die with its drawing in one transaction.
#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace dies {

inline const QString DieKind = QStringLiteral("刀版");
inline const QString DieUnit = QStringLiteral("副");
inline const QString DieNumberCaption = QStringLiteral("刀模编号");

// The columns a list shows: every column but the drawing bytes.
QString DieColumns();
// Every row of the table, without drawings (the list's first content; its filters keep dies).
// The view Dminfo_List gives the same columns to the list's refresh and filter commands.
QString DieListSql();
// A LIKE pattern matching the text anywhere: trimmed, its '!', '%' and '_' taken as they are
// (the statements say "escape '!'").
QString LikePattern(const QString &text);
// The list's filters: by size; by category and die number. Bind :size / :ga and :dmid with
// LikePattern.
QString DieSizeFilterSql();
QString DieClassFilterSql();
// The categories in use.
QString DieClassesSql();

// The base of a die number: the text up to the first "-" at or after its 8th character (a copy
// suffix such as "-2" dropped), or the whole number when there is none.
QString DieNumberBase(const QString &dmid);

// The next per-customer die number: customerId + "-" + the greatest four-digit serial among the
// dies numbered customerId + "-" (any suffix after the serial ignored, serials of other
// characters ignored) + 1, zero-padded to four digits; customerId + "-0001" for the first.
// Empty with a refusal when the customer has no id or the serials are used up (after 9999).
QString NextDieNumber(db::Connection &con, const QString &customerId, QString *refusal);

// The largest drawing in megabytes: [Dies] DrawingMaxMB of the settings file, 16 when missing or
// not above 0.
int DrawingMaxMB(const QString &settingsFolder = {});
// A drawing read whole: empty refusal when it was read (bytes may be empty for an empty file).
struct Drawing
{
    QString fileName; // the name after the last "\" or "/"
    QByteArray bytes;
    QString refusal;
};
Drawing ReadDrawing(const QString &path, int maxMB);
// The stored name of a path: the text after its last "\" or "/".
QString DrawingFileName(const QString &path);

// Whether another die (not the row of id exceptId) already carries the trimmed number.
bool DieNumberTaken(db::Connection &con, const QString &dmid, qint64 exceptId = 0);

// Why a die may not be deleted: a job ticket's die row names its number ("刀模已被系统调用,详情:工单
// 单号…"); empty when it may. The use is the view MasterDataUse's, which the server's delete guard
// of Dminfo reads too.
QString DieDeleteRefusal(db::Connection &con, const QString &dmid);

// Inserts a die row (columns from the program, values bound) and returns its id; refuses a
// number already taken with GetDuplicateMsg("刀模编号"). Runs inside the caller's transaction
// when there is one.
qint64 InsertDie(db::Connection &con, const QVariantMap &values, QString *refusal);

// Stores a drawing on a die: its name, and its bytes (an empty file clears the stored bytes).
void StoreDrawing(db::Connection &con, qint64 dieId, const Drawing &drawing);
// The stored drawing of a die.
QByteArray LoadDrawing(db::Connection &con, qint64 dieId);

} // namespace dies
