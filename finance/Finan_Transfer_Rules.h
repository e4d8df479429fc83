#pragma once
// Cash and bank transfers (CTD) and receivable/payable adjustments (TJD) without a window: the
// rules of their shared datasets (new number, defaults, checks before a save, maker checks),
// every statement their cards and lists run, and the audit through the server function.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace finance {

// ---- shared ----

// A bill number as the lists and cards show it: the last six characters read as a number when
// they are digits ("CTD202512000012" shows 12); empty stays empty; any other number as stored.
QString ShortBillNumber(const QString &number);

// The outcome of an audit or un-audit run from a card. refusal: the message to show and stop;
// otherwise notice (possibly empty) is shown after the audit.
struct SingleBillAuditOutcome
{
    bool done = false;
    QString refusal;
    QString notice;
};

// The window-side checks before an audit, in order: the period of LoginDate closed; for an
// un-audit, a check date outside the current period (unless allowLaterUncheck); LoginDate before
// the make date. Empty when none refuses.
QString SingleBillAuditRefusal(bool audited, const QDate &checkDate, const QDate &makeDate, bool allowLaterUncheck);

// Runs SP_CALC_<billType> for the bill (flag "0" when audited, else "1") and says what to show.
SingleBillAuditOutcome RunSingleBillAudit(const QString &billType, const QString &billNo, bool audited);

// ---- transfers ----

QStringList TransferKinds();
// Which account edits a kind uses: in (入帐银行), out (付款银行), and whether it moves a bill
// held (the number then comes from the bills held).
struct TransferKindShape
{
    bool inBank = true;
    bool outBank = true;
    bool billNumber = false;
    QString heldAccount; // "应收票据" / "应付票据" for the kinds that move a bill held
    bool amountCaptionYuan = true;
};
TransferKindShape TransferShape(const QString &kind);

// Defaults of a new transfer, the checks before a save (first refusal, empty when none), and
// the refusal of an edit by another user. Install puts all three on the dataset, with the short
// number display.
void SetNewTransferDefaults(db::DataSet &ds);
QString TransferPostRefusal(const db::DataSet &ds);
void InstallTransferRules(db::DataSet &ds);

// The transfers list: unaudited ones, or the audited ones made from the start of last month to
// the end of the period.
void OpenTransferList(db::DataSet &ds, bool unaudited);
// All transfers (the card's reload after an audit).
void OpenAllTransfers(db::DataSet &ds);
// The account balances at LoginDate (CwName, CwMoney).
void OpenAccountBalances(db::DataSet &ds, const QDate &day);
// The accounts the bank edits offer, with their balance.
QString BankListSql();
QVariantMap BankListParams(const QDate &day);
// The bills held in an account ("应收票据" / "应付票据") no transfer (nor, for a bill receivable,
// payment) has used yet, by due date.
void OpenAvailableBills(db::DataSet &ds, const QString &heldAccount);

// ---- adjustments ----

QStringList AdjustmentKinds();
// True for the kinds about a supplier ("应付款", "采购欠票").
bool AdjustmentIsSupplier(const QString &kind);
void SetNewAdjustmentDefaults(db::DataSet &ds);
QString AdjustmentPostRefusal(const db::DataSet &ds);
// The maker check of a delete ("你不是此单据的制单人，无权删除"), then the audited check.
QString AdjustmentDeleteRefusal(db::Connection &con, const db::DataSet &ds);
void InstallAdjustmentRules(db::DataSet &ds);
void OpenAdjustmentList(db::DataSet &ds, bool unaudited);
void OpenAllAdjustments(db::DataSet &ds);

} // namespace finance
