#pragma once
// Rules that tie documents together and need no window: bill numbers, account periods, whether
// a bill is open, follow-up documents, documents that block an un-audit, records in use and
// overdue items. Every value is bound; table and column names come from the tables in
// BillRules.cpp, never from a user.
//
// A rule reads the views and tables of the document it asks about. A document subsystem that
// is not installed yet has no such view: the rule then raises db::DbError with the key
// "MISSING_VIEW" naming the view, instead of answering as if nothing were there.
#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
class DataSet;
} // namespace db

// ---- makers ----

// Whether the user (userId, userName) made a bill whose maker is makerId / makerName. Users are
// matched by id, since two users may share a display name; a bill without a maker id (written
// before ids were kept) counts by its name only while exactly one user bears that name.
bool IsBillMaker(db::Connection &con, const QString &makerId, const QString &makerName, const QString &userId,
                 const QString &userName);

// ---- bill numbers ----

// The leading characters with the period part of a bill type's number on a day, and the width
// of the serial that follows. The period form of five types follows the option rows YbszCbm46
// (BGJ), YbszCbm47 (YWD), YbszCbm48 (GZD), YbszCbm49 (CKD) and YbszCbm50 (SOD) in CodeRuls:
// "年+月+日+流水号" by day, "年+流水号" by year, anything else by month. The server function
// bill_number_form gives the same answers.
struct BillNumberForm
{
    QString prefix;
    int serialWidth = 6;
};
enum class BillPeriodForm { Month, Day, Year };
BillNumberForm BillNumberFormFor(const QString &billType, const QDate &day, BillPeriodForm form);
BillPeriodForm BillPeriodFormOf(const QString &optionValue);
// The option key that chooses the period form of a bill type; empty for the others.
QString BillNumberOptionKey(const QString &billType);

// Draws the next number of a bill type from its counter row of the number's prefix
// (Base_BillCounter), which is updated in place: on PostgreSQL through the server function
// Getmaxdjh, on SQLite by the same rule here inside one transaction. day: the date the number
// is for (when invalid: the server's date on PostgreSQL, the computer's on SQLite).
// Throws db::DbError when the type is not a code of 1 to 3 characters or the period's serials
// are used up.
QString DrawBillNumber(db::Connection &con, const QString &billType, const QDate &day = {});

// The next bill number of a type on the common connection. The full edition asks the server
// (Getmaxdjh). The simple edition uses its installed numbering by SQL when there is one and it
// knows the type, else the counter rows as DrawBillNumber does.
QString GetNextBillNo(const QString &billType);
// The same on the given connection (a save's transaction draws there, so an undone save gives
// its number back).
QString GetNextBillNo(db::Connection &con, const QString &billType);

// The number the next draw of a bill type would give, read without drawing it: what a new bill
// shows until its save draws the number it keeps. Another workstation may draw it meanwhile;
// the save then takes the next one. Throws as DrawBillNumber does.
QString PeekBillNumber(db::Connection &con, const QString &billType, const QDate &day = {});
// GetNextBillNo's peek on the common connection, by the same date.
QString PeekNextBillNo(const QString &billType);
void SetSimpleBillNumbering(std::function<QString(const QString &billType)> numbering);

// ---- bill state and periods ----

// The named field of the dataset's current row, trimmed, is "未定".
bool IsBillOpen(const db::DataSet &ds, const QString &stateField);
// The account period holding LoginDate is closed; false when no period holds it.
bool IsPeriodClosed();
// The account period holding day on con is closed; false when no period holds it. The audits
// of both editions refuse to book into such a period.
bool IsDayInClosedPeriod(db::Connection &con, const QDate &day);
// The period holding date is CurrentPeriodId.
bool IsInCurrentPeriod(const QDate &date);
// The id of the account period holding day on con; empty when no period holds it.
QString PeriodOfDay(db::Connection &con, const QDate &day);
// Whether a bill audited on checkDate may be un-audited on day (the login date): its period
// exists and is open, and it is day's period unless option YbszCbm29 (cross-month changes, as
// stored in CodeRuls) is "-1". A check date in no period is no open month. The audits of both
// editions apply it whoever calls.
bool MayUnauditCheckedOn(db::Connection &con, const QDate &checkDate, const QDate &day);
// Why a bill audited on checkDate may not be un-audited on day: a day that no period holds is
// named as such (its month is not closed, the periods leave it out), else "已经结帐,不能消审单据".
QString UnauditPeriodRefusal(db::Connection &con, const QDate &checkDate, const QDate &day);

// ---- follow-up and blockers ----

// A question for AskYesNo when the source bill already has a document of the target kind,
// else an empty text. Types are compared without regard to case.
QString GetFollowUpWarning(const QString &sourceType, const QString &sourceNo, const QString &targetType);

// Whether a later audited document blocks the un-audit of a bill; message then names it. A
// relation of a blocker that the database lacks raises db::DbError ("MISSING_VIEW").
// message starts as "单据已被调用,不能消审". The simple edition never finds a blocker. A purchase
// receipt whose open amounts were lowered below the bill is blocked as "单据已付款,不能消审".
bool GetUncheckBlocker(QString &message, const QString &billType, const QString &billNo);

// A blocker test of a bill type, run after the built-in ones of that type: the first row of
// "select numberColumn from relation where sourceColumn = :no and fbitIsCheck <> 0" blocks with
// messagePrefix + its number. Document types that come later add theirs here.
void AddUncheckBlocker(const QString &billType, const QString &relation, const QString &numberColumn,
                       const QString &sourceColumn, const QString &messagePrefix);
void ClearAddedUncheckBlockers();

// ---- records in use ----

// Whether master record id of kind may not be changed or deleted: kinds 1 customers, 2 suppliers,
// 3 materials, 4 staff, 5 customer, 6 material and 7 supplier categories, 8 warehouses, 9
// departments and 10 positions (by name), 11 salesmen, 12 bank accounts (by name), 13 printed
// items. The reason is left in UsageMessage: the first use MasterDataUseRefusal finds, on both
// editions. Any other kind: false.
bool IsRecordInUse(const QString &id, int kind);

// Why master record code of kind may not be deleted: the window's text of the first row (the lowest ord,
// then message) of the view MasterDataUse that names it ("员工已被系统调用,详情:客户 KH0002"), empty when none does. kind
// is the view's ("CUSTOMER", "SUPPLIER", "MATERIAL", "PRODUCT", "CLERK", "PROCESS", "MACHINE",
// "DIE", "CUSTOMERSORT", "SUPPLYSORT", "PRODUCTSORT", "WAREHOUSE", "DEPARTMENT", "POSITION",
// "SALESMAN", "BANK"); code the record's key (the name of a process item or machine). The delete guards of
// both engines refuse the same uses.
QString MasterDataUseRefusal(db::Connection &con, const QString &kind, const QString &code);

// ---- follow-ups of a job ticket ----

// Why a job ticket may not be deleted beside a delivery note or output naming it: the first
// finished-goods receipt, requisition or return, outsourcing order, dispatch note, quality
// accident report, staff payment or inside-cooperation bill that names the ticket, as
// "单据已被成品入库单调用,不好删除,成品入库单号：…"; empty when none does. The server's ticket delete
// refuses the same with the key GZD_FOLLOW_UP.
QString TicketFollowUpRefusal(db::Connection &con, const QString &ticket);

// ---- overdue items (OpenItemTolerance applies) ----
bool HasOverdueOrders(const QString &customerId, const QString &days);
bool HasOverdueDeliveries(const QString &customerId, const QString &days);
bool HasOverdueOutsourcing();
bool HasOverduePurchases();

// Whether a table or view exists on the connection (any letter case).
bool RelationExists(db::Connection &con, const QString &name);
