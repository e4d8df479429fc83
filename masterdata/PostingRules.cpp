/*
 * Keeps the rules of customer and supplier rows: defaults, required fields, generated codes,
 * rights, and the contacts, addresses and visibility rows that hang on a partner's code.
 * InstallCustomerRules and InstallSupplierRules hook these rules onto a dataset's events, so they
 * run inside its insert, edit, post and delete. PostPartner is the entry for saving: it parks the
 * child datasets in g_children, and PostWithCodeRetry posts the row in a transaction, where the
 * BeforePost rule checks it, draws the final code and then writes whatever depends on that code. A
 * code collision comes back through g_minSerial, which raises the lowest serial for a second
 * attempt.
 */
#include "masterdata/PostingRules.h"

#include "core/ColumnControl.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"

#include <QDateTime>
#include <memory>

namespace partners {

namespace {

// Lets one set of functions serve both kinds. These names are pasted into SQL text with arg(),
// since identifiers cannot be bound, so they must stay constants of the program; values go in as
// bound parameters.
struct KindInfo
{
    QString table, codeField, categoryTable, categoryKey, categoryPrefix, categoryName, presetPrefix;
};

// Both records are built on first use and live until the program ends, so callers may hold the
// returned reference.
const KindInfo &info(PartnerKind kind)
{
    static const KindInfo customer{QStringLiteral("Customer"),       QStringLiteral("fstrCustomerID"),
                                   QStringLiteral("customersort"),   QStringLiteral("customersortid"),
                                   QStringLiteral("customersortdh"), QStringLiteral("customersortname"),
                                   QStringLiteral("CS")};
    static const KindInfo supplier{QStringLiteral("Supply"),       QStringLiteral("fstrSupplyID"),
                                   QStringLiteral("supplysort"),   QStringLiteral("supplysortid"),
                                   QStringLiteral("supplysortdh"), QStringLiteral("supplysortname"),
                                   QStringLiteral("GS")};
    return kind == PartnerKind::Customer ? customer : supplier;
}

// Called by renumber after a code has been drawn and before the row is stored; an empty function
// switches it off.
std::function<void(const QString &)> g_codeDrawnHook;
// The children of the post running in PostPartner; written by the rules once the code is final.
const PartnerChildren *g_children = nullptr;
// Raised by PostPartner for its one retry after a collision: the serial must pass the taken one.
int g_minSerial = 1;

// A missing column and a null value both read as an empty string, so a required-field check on a
// column the dataset does not select fails just like a blank one.
QString text(const db::DataSet &ds, const QString &name)
{
    const auto *f = ds.findField(name);
    return f ? f->value().toString() : QString();
}

QString trimmed(const db::DataSet &ds, const QString &name)
{
    return text(ds, name).trimmed();
}

// Skips columns the dataset does not have, so the same defaults can be applied to datasets that
// select different columns.
void setIfPresent(db::DataSet &ds, const QString &name, const QVariant &v)
{
    if (auto *f = ds.findField(name))
        f->setValue(v);
}

// Reads the last four characters as the serial: "CS0012" gives 12. Anything not numeric gives 0,
// which makes the retry's minimum 0 + 1 = 1, the same as having no minimum.
int serialOf(const QString &code)
{
    bool ok = false;
    const int n = code.right(4).toInt(&ok);
    return ok ? n : 0;
}

// Shows the reason, then leaves by exception, so nothing after the call runs in the event rule
// that refused. Callers rely on it not returning.
[[noreturn]] void refuse(const QString &message)
{
    ShowMsg(message);
    throw db::Abort{};
}

// The preset of a new row in the simple edition: the fixed prefix and the next serial; empty
// when the highest code does not end in a number.
QString presetCode(db::Connection &con, PartnerKind kind)
{
    const auto &k = info(kind);
    const QString prefix = k.presetPrefix;
    // The highest code is the last one in text order, not the largest number. Unlike
    // NextPartnerCode, codes of any length count here, and only the final four characters are
    // read.
    auto r = con.exec(QStringLiteral("select %1 from %2 where substr(%1, 1, 2) = :p order by %1 desc limit 1")
                          .arg(k.codeField, k.table),
                      {{QStringLiteral("p"), prefix}});
    // No code with this prefix yet, so the series starts at 0001.
    if (!r.next() || r.isNull(0))
        return prefix + QStringLiteral("0001");
    const QString last = r.value(0).toString().trimmed().right(4);
    bool ok = false;
    const int n = last.toInt(&ok);
    // Zero is treated like a non-number: the field is left empty for the user to fill instead of
    // guessing a series.
    if (!ok || n == 0)
        return {};
    // The serial has four digits, so after 9999 there is no next preset. Nothing is thrown here,
    // because this runs while a new row is being opened and not while it is saved.
    if (n >= 9999)
        return {};
    return prefix + QString::number(n + 1).rightJustified(4, u'0');
}

// Gives a new row the next code of its category's prefix. A code with another prefix stays.
void renumber(db::DataSet &ds, PartnerKind kind, const QString &categoryId)
{
    // Runs at post time, so the code shown while the user was typing may change: a row preset as
    // CS0012 becomes CS0013 if CS0012 was stored in the meantime and the category's prefix is CS.
    const auto &k = info(kind);
    auto &con = CON();
    const QString code = text(ds, k.codeField);
    QString next;
    // A look-up that fails keeps the row's code and the save goes on (the key still refuses a
    // taken code); its own savepoint leaves the save's transaction usable.
    try {
        db::Transaction lookups(con);
        const QString prefix = CategoryPrefix(con, kind, categoryId);
        // An empty prefix has to be tested on its own, because every string starts with the empty
        // string. Returning here leaves the code as typed and does not call the hook.
        if (prefix.isEmpty() || !code.startsWith(prefix))
            return;
        // g_minSerial is 1 on a first attempt and has no effect then; on the retry it is one above
        // the serial that collided. A full range leaves as CodeRangeFull, which the BeforePost
        // rules turn into a refusal.
        next = NextPartnerCode(con, kind, prefix, g_minSerial);
        lookups.commit();
    } catch (const db::DbError &) {
        return;
    }
    // The row is written only when the code differs, but the hook is called in both cases.
    if (code != next)
        ds.setValue(k.codeField, next);
    if (g_codeDrawnHook)
        g_codeDrawnHook(text(ds, k.codeField));
}

} // namespace

QString CodeRangeFullMessage(const QString &prefix)
{
    return QStringLiteral("编号%1的流水号已用完(最大9999),请新建分类后再保存").arg(prefix);
}

QString NextPartnerCode(db::Connection &con, PartnerKind kind, const QString &prefix, int minSerial)
{
    // The prefix is compared with the first two characters of the code, so it has to be two
    // characters long to match anything.
    const auto &k = info(kind);
    // Only codes of exactly prefix + four digits count; a longer or hand-made code does not move
    // the serial.
    auto r = con.exec(QStringLiteral("select %1 from %2 where substr(%1, 1, 2) = :p and length(%1) = 6 "
                                     "order by %1 desc")
                          .arg(k.codeField, k.table),
                      {{QStringLiteral("p"), prefix}});
    // With the length fixed at six, descending text order is also descending serial order, so the
    // first code whose tail is a number holds the highest serial. With CSAB12, CS0012 and CS0007
    // stored, CSAB12 is passed over, CS0012 gives 12, and the result is CS0013.
    int highest = 0;
    while (r.next()) {
        bool ok = false;
        const int n = r.value(0).toString().mid(2).toInt(&ok);
        if (ok) {
            highest = n;
            break;
        }
    }
    // minSerial only raises the result: with 12 as the highest, a minimum of 14 gives 0014, while
    // a minimum of 5 still gives 0013. With no usable code and the minimum 1, the series starts at
    // 0001.
    const int next = std::max(highest + 1, minSerial);
    // A fifth digit would make a code of seven characters, which the query above no longer counts,
    // so the range ends with an exception.
    if (next > 9999)
        throw CodeRangeFull{CodeRangeFullMessage(prefix)};
    return prefix + QString::number(next).rightJustified(4, u'0');
}

QString CategoryPrefix(db::Connection &con, PartnerKind kind, const QString &categoryId)
{
    const auto &k = info(kind);
    auto r = con.exec(QStringLiteral("select %1 from %2 where %3 = :id").arg(k.categoryPrefix, k.categoryTable, k.categoryKey),
                      {{QStringLiteral("id"), categoryId.trimmed()}});
    // An unknown category and one with a blank prefix both give an empty string, which renumber
    // takes as a reason to leave the code alone.
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QString CategoryName(db::Connection &con, PartnerKind kind, const QString &categoryId)
{
    const auto &k = info(kind);
    auto r = con.exec(QStringLiteral("select %1 from %2 where %3 = :id").arg(k.categoryName, k.categoryTable, k.categoryKey),
                      {{QStringLiteral("id"), categoryId.trimmed()}});
    return r.next() ? r.value(0).toString() : QString();
}

// Meant for a row that was just inserted: the values are set without looking at what the fields
// hold, so calling it on a filled row would overwrite it.
void ApplyCustomerDefaults(db::DataSet &ds, const QString &categoryId)
{
    setIfPresent(ds, QStringLiteral("fstrCustomerFreeze"), -1);
    for (const char *f : {"fbitIsUsed", "FbitDongJie", "fbitProperty1", "fintDate", "fintPaymentMonth", "fdblwarningMoney",
                          "fdbl4", "fdbl5"})
        setIfPresent(ds, QLatin1String(f), 0);
    setIfPresent(ds, QStringLiteral("fstrBbtype"), QStringLiteral("人民币"));
    setIfPresent(ds, QStringLiteral("fstrPaymentCondition"), QStringLiteral("现结"));
    // Only a starting value with the fixed prefix. On post, renumber draws the code afresh if the
    // chosen category has that same prefix, and otherwise keeps this one.
    if (IsSimpleEdition())
        setIfPresent(ds, QStringLiteral("fstrCustomerID"), presetCode(CON(), PartnerKind::Customer));
    if (!categoryId.isEmpty())
        setIfPresent(ds, QStringLiteral("fstrCustomerParentID"), categoryId);
    // The same option makes the BeforePost rule announce the new customer for review.
    setIfPresent(ds, QStringLiteral("fstr7"),
                 OptionOn(QStringLiteral("YbszCbm26")) ? QStringLiteral("潜在客户") : QStringLiteral("客户"));
}

void ApplySupplierDefaults(db::DataSet &ds, const QString &categoryId, const QString &categoryName)
{
    for (const char *f : {"fbitIsUsed", "fbitCWUnite", "fbitEffectDay", "FbitDongJie", "FbitPayDong", "FbitOnePay", "fdbl4",
                          "fdbl5", "fintPaymentMonth"})
        setIfPresent(ds, QLatin1String(f), 0);
    setIfPresent(ds, QStringLiteral("fstrHb"), QStringLiteral("人民币"));
    setIfPresent(ds, QStringLiteral("fstrCWTaxGroup"), QStringLiteral("J1"));
    setIfPresent(ds, QStringLiteral("fstrCWsl"), 17);
    setIfPresent(ds, QStringLiteral("fstrPaymentCondition"), QStringLiteral("现结"));
    setIfPresent(ds, QStringLiteral("fstrPayDate"), QStringLiteral("按单据付款"));
    if (IsSimpleEdition())
        setIfPresent(ds, QStringLiteral("fstrSupplyID"), presetCode(CON(), PartnerKind::Supplier));
    // A supplier row stores the category's name beside its id, so both are set together or not at
    // all.
    if (!categoryId.isEmpty()) {
        setIfPresent(ds, QStringLiteral("fstrSupplyParentID"), categoryId);
        setIfPresent(ds, QStringLiteral("fstrSupplyParentName"), categoryName);
    }
}

// The checks run in a fixed order and the first failure decides the message. Not a pure test: it
// can write to the row, so the dataset must be in insert or edit state, as it is when BeforePost
// calls it.
QString CustomerCheckMessage(db::DataSet &ds)
{
    if (trimmed(ds, QStringLiteral("fstrCustomerParentID")).isEmpty())
        return GetRequiredMsg(QStringLiteral("客户分类"));
    if (trimmed(ds, QStringLiteral("fstrCustomerID")).isEmpty())
        return GetRequiredMsg(QStringLiteral("客户编号"));
    if (trimmed(ds, QStringLiteral("fstrCustomerName")).isEmpty())
        return GetRequiredMsg(QStringLiteral("客户名称"));
    // A blank fstrenglish is completed from the customer name instead of being refused. The filled
    // value stays in the row even when one of the later checks fails.
    if (trimmed(ds, QStringLiteral("fstrenglish")).isEmpty())
        setIfPresent(ds, QStringLiteral("fstrenglish"), text(ds, QStringLiteral("fstrCustomerName")));
    if (trimmed(ds, QStringLiteral("fstrBbtype")).isEmpty())
        return GetRequiredMsg(QStringLiteral("货币种类"));
    if (trimmed(ds, QStringLiteral("Fstrobligate2")).isEmpty())
        return GetRequiredMsg(QStringLiteral("销售人员"));
    if (trimmed(ds, QStringLiteral("fstrPaymentCondition")).isEmpty())
        return GetRequiredMsg(QStringLiteral("付款条件"));
    return {};
}

// Only reads the row; the first blank field in this order gives the message, and an empty result
// lets the post go on.
QString SupplierCheckMessage(db::DataSet &ds)
{
    if (trimmed(ds, QStringLiteral("fstrSupplyParentID")).isEmpty())
        return GetRequiredMsg(QStringLiteral("供应商分类"));
    if (trimmed(ds, QStringLiteral("fstrSupplyName")).isEmpty())
        return GetRequiredMsg(QStringLiteral("供应商名称"));
    if (trimmed(ds, QStringLiteral("fstrHb")).isEmpty())
        return GetRequiredMsg(QStringLiteral("货币"));
    if (trimmed(ds, QStringLiteral("fstrCgName")).isEmpty())
        return GetRequiredMsg(QStringLiteral("采购员"));
    if (trimmed(ds, QStringLiteral("fstrPaymentCondition")).isEmpty())
        return GetRequiredMsg(QStringLiteral("付款条款"));
    if (trimmed(ds, QStringLiteral("fstrCwTaxGroup")).isEmpty())
        return GetRequiredMsg(QStringLiteral("税收代码"));
    return {};
}

QString ContactTable(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("LinkManInfo") : QStringLiteral("SupplyLMInfo");
}

QString AddressTable(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("CustomerAddressInfo") : QStringLiteral("SupplyAddressInfo");
}

QString ChildOwnerField(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID");
}

// Decides whether writeChildRows keeps or deletes a row, so a column that the program fills by
// itself must be added to the ignored names, or empty rows will be stored.
bool IsBlankChildRow(const db::DataSet &ds)
{
    // The owner, the position and the generated key are filled by the card, not typed.
    static const QStringList ignored{QStringLiteral("fintid"), QStringLiteral("fintorder"),
                                     QStringLiteral("fstrcustomerid"), QStringLiteral("fstrsupplyid")};
    for (const QString &name : ds.fieldNames()) {
        // The ignored names are written in lower case, so the field name has to be lowered before
        // the comparison.
        if (ignored.contains(name.toLower()))
            continue;
        const QVariant v = ds.value(name);
        if (v.isNull() || !v.isValid())
            continue;
        // Text counts as typed when something is left after trimming, and a number when it is not
        // zero. A row holding only spaces and a default 0 is therefore still blank.
        if (v.typeId() == QMetaType::QString ? !v.toString().trimmed().isEmpty() : v.toDouble() != 0)
            return false;
    }
    return true;
}

namespace {
// Drops blank rows and gives the others the owner's code and positions 1, 2, 3 without gaps. Rows
// A, blank, B end up as A with 1 and B with 2.
void writeChildRows(db::DataSet &rows, const QString &ownerField, const QString &code)
{
    if (!rows.isActive())
        return;
    rows.checkBrowseMode();
    rows.disableControls();
    // Re-enables the controls on every way out, also when a post or delete below throws.
    struct Enable
    {
        db::DataSet &d;
        ~Enable() { d.enableControls(); }
    } enable{rows};
    int order = 0;
    // The index advances only when a row is kept. After a deletion the next row has moved into
    // position i, and stepping on would skip it.
    for (int i = 0; i < rows.recordCount();) {
        rows.moveTo(i);
        if (IsBlankChildRow(rows)) {
            rows.deleteRecord(); // the rows after it move up
            continue;
        }
        ++order;
        // Rows that already carry the right owner and position are not touched, so an unchanged
        // list causes no edits.
        if (rows.value(ownerField).toString() != code || rows.value(QStringLiteral("fintOrder")).toInt() != order) {
            rows.edit();
            rows.setValue(ownerField, code);
            rows.setValue(QStringLiteral("fintOrder"), order);
            rows.post();
        }
        ++i;
    }
    rows.applyUpdates();
}
} // namespace

// Expects the final code of the partner. An empty oldCode means a new partner, with no stored
// children to move.
void WritePartnerChildren(PartnerKind kind, const QString &code, const QString &oldCode, const PartnerChildren &children)
{
    const QString owner = ChildOwnerField(kind);
    // A changed code is first carried over in the tables themselves, which also covers children
    // whose dataset the caller did not pass. The open datasets still hold the old code and are
    // brought in line by writeChildRows.
    if (!oldCode.isEmpty() && oldCode != code) {
        auto &con = CON();
        const QVariantMap p{{QStringLiteral("o"), oldCode}, {QStringLiteral("n"), code}};
        for (const QString &table : {ContactTable(kind), AddressTable(kind)})
            con.execute(QStringLiteral("update %1 set %2 = :n where %2 = :o").arg(table, owner), p);
    }
    // A null pointer means the caller has no such list open; its stored rows are then left as they
    // are, apart from the change of owner above.
    if (children.contacts)
        writeChildRows(*children.contacts, owner, code);
    if (children.addresses)
        writeChildRows(*children.addresses, owner, code);
}

namespace {

QString nowStamp()
{
    // Fixed width from year down to second, with hours from 00 to 23, so stamps sort by time as
    // plain text.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

// A new customer waiting for review is announced: in the full edition as a customer notice in
// the inbox of the users who review customers (the server's procedure), in the simple edition,
// which has no message windows, in the operation log.
void announceNewCustomer(const db::DataSet &d)
{
    auto &con = CON();
    const QString name = text(d, QStringLiteral("fstrCustomerName"));
    // The database dialect picks the branch: PostgreSQL has the procedure, any other database gets
    // the log row written directly.
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select * from SP_SYSTEM_ManualAddCusMsg(UserName => :u, Machine => :m, CNAME => :n, "
                                "CID => :c, CONTACT => :k, PHONE => :p)"),
                 {{QStringLiteral("u"), LoginUserName},
                  {QStringLiteral("m"), WorkstationName},
                  {QStringLiteral("n"), name},
                  {QStringLiteral("c"), text(d, QStringLiteral("fstrCustomerID"))},
                  {QStringLiteral("k"), text(d, QStringLiteral("fstrCustomerContactName"))},
                  {QStringLiteral("p"), text(d, QStringLiteral("fstOfficePhotoNumber"))}});
        return;
    }
    // The row is written on the same connection as the post, so it disappears again if the
    // surrounding transaction is rolled back.
    con.execute(QStringLiteral("insert into UCLog (IdUser, ComputerName, MSG, Data, Level) "
                               "values (:id, :m, '新客户待审核：' || :n || '(' || :u || ')', :d, 0)"),
                {{QStringLiteral("u"), LoginUserName},
                 {QStringLiteral("m"), WorkstationName},
                 {QStringLiteral("n"), name},
                 {QStringLiteral("d"), nowStamp()},
                 {QStringLiteral("id"), LoginUserId.toInt()}});
}

// The salesman and the user who entered the customer may see it.
void grantNewCustomer(const QString &id, const QString &name, const QString &salesman)
{
    auto &con = CON();
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select * from SP_SYSTEM_AddSaleManQx(:c, :n, :s, :u)"),
                 {{QStringLiteral("c"), id},
                  {QStringLiteral("n"), name},
                  {QStringLiteral("s"), salesman},
                  {QStringLiteral("u"), LoginUserId}});
    } else {
        const QVariantMap p{{QStringLiteral("c"), id},
                            {QStringLiteral("n"), name},
                            {QStringLiteral("s"), salesman},
                            {QStringLiteral("u"), LoginUserId}};
        // The salesman is stored on the customer by name, so the user id is looked up through
        // UserTable; a name that matches no user adds nothing. The "not exists" part keeps a user
        // from getting the same customer twice.
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) "
                                   "select cast(u.IdUser as text), :c, :n from UserTable u where u.UserName = :s "
                                   "and not exists (select 1 from CustomerPower p "
                                   "where p.fstrUserid = cast(u.IdUser as text) and p.fstrCPID = :c)"),
                    p);
        // When the salesman is also the logged-in user, the insert above has already added the row
        // and this one finds it and adds nothing.
        if (!LoginUserId.isEmpty())
            con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) select :u, :c, :n "
                                       "where not exists (select 1 from CustomerPower "
                                       "where fstrUserid = :u and fstrCPID = :c)"),
                        p);
    }
    BuildCustomerFilter();
}

// CustomerPower keeps its own copy of the customer's name, which would go stale if only the
// customer row were changed.
void renameCustomer(const QString &id, const QString &name)
{
    auto &con = CON();
    const QVariantMap p{{QStringLiteral("c"), id}, {QStringLiteral("n"), name}};
    if (con.dialect() == db::Dialect::PostgreSQL)
        con.exec(QStringLiteral("select * from SP_CUSTOMER_Edit(:c, :n)"), p);
    else
        con.execute(QStringLiteral("update CustomerPower set fstrCPName = :n where fstrCPID = :c"), p);
}

// The children of the running PostPartner, written for the row's final code.
void writeChildren(db::DataSet &d, PartnerKind kind, const QString &oldCode)
{
    // Read from the row and not passed in, because renumber may have replaced the code earlier in
    // the same BeforePost.
    const QString code = text(d, info(kind).codeField);
    // Without g_children the row is being posted directly and not through PostPartner. There are
    // no lists to write then, but children already stored must still follow a changed code.
    if (g_children)
        WritePartnerChildren(kind, code, oldCode, *g_children);
    else if (!oldCode.isEmpty() && oldCode != code)
        WritePartnerChildren(kind, code, oldCode, {});
}

// A customer whose code changed stays visible to the users who saw it.
void moveVisibility(const QString &oldCode, const QString &code)
{
    if (oldCode.isEmpty() || oldCode == code)
        return;
    CON().execute(QStringLiteral("update CustomerPower set fstrCPID = :n where fstrCPID = :o"),
                  {{QStringLiteral("o"), oldCode}, {QStringLiteral("n"), code}});
}

// Runs before the partner's own row is deleted. A new table that refers to a partner by code as
// its child has to be added here, or its rows stay behind.
void deleteChildren(PartnerKind kind, const QString &id)
{
    auto &con = CON();
    const QVariantMap p{{QStringLiteral("id"), id}};
    if (kind == PartnerKind::Customer) {
        con.execute(QStringLiteral("delete from CustomerAddressInfo where fstrCustomerID = :id"), p);
        con.execute(QStringLiteral("delete from LinkManInfo where fstrCustomerID = :id"), p);
        // Who may see the customer goes with it too.
        con.execute(QStringLiteral("delete from CustomerPower where fstrCPID = :id"), p);
    } else {
        con.execute(QStringLiteral("delete from ProductSupply where fstrSupplyID = :id"), p);
        con.execute(QStringLiteral("delete from SupplyLMInfo where fstrSupplyID = :id"), p);
        con.execute(QStringLiteral("delete from SupplyAddressInfo where fstrSupplyID = :id"), p);
    }
}

// The buttons follow the rights; a user who reaches the command another way is refused too.
void beforeInsert(PartnerKind kind)
{
    if (!MayAddPartner(kind))
        refuse(kind == PartnerKind::Customer ? QStringLiteral("您没有增加客户的权限") : QStringLiteral("您没有增加供应商的权限"));
}

// The order matters: the right first, then the in-use test, then the question, so the user is
// asked to confirm only a deletion that can go ahead. Nothing is changed in the database before
// the answer.
void beforeDelete(db::DataSet &ds, PartnerKind kind)
{
    if (!MayDeletePartner(kind))
        refuse(kind == PartnerKind::Customer ? QStringLiteral("您没有删除客户的权限") : QStringLiteral("您没有删除供应商的权限"));
    const auto &k = info(kind);
    const QString id = text(ds, k.codeField);
    // The second argument names the kind of record for the in-use test, 1 for customers and 2 for
    // suppliers. UsageMessage holds the reason of the latest test, so it is read straight away.
    if (IsRecordInUse(id, kind == PartnerKind::Customer ? 1 : 2))
        refuse(UsageMessage);
    // Answering no ends the deletion by the same exception as a refusal, but without a message.
    if (!AskYesNo(QStringLiteral("你确定删除吗")))
        throw db::Abort{};
    deleteChildren(kind, id);
    // Written while the row is still current, since its name is read from the dataset.
    WriteOperationLog((kind == PartnerKind::Customer ? QStringLiteral("删除客户：") : QStringLiteral("删除供应商："))
                      + text(ds, kind == PartnerKind::Customer ? QStringLiteral("fstrCustomerName")
                                                               : QStringLiteral("fstrSupplyName")));
}

} // namespace

// Suppliers have no rights of their own to add, delete or change; their card asks no right
// either, whichever window opens it (their list is reached through Base_GysAct).
QString AddRight(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("Customer_3Act") : QString();
}

QString DeleteRight(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("Customer_2Act") : QString();
}

bool MayAddPartner(PartnerKind kind)
{
    const QString right = AddRight(kind);
    // Allowed when the kind has no right, and also when there is no main window to ask, as when
    // the rules run headless. The order of the tests keeps MainActionEnabled from being called in
    // either case.
    return right.isEmpty() || !MainWindow() || MainActionEnabled(right);
}

QString ViewRight(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("Base_KhAct") : QString();
}

bool MayViewPartners(PartnerKind kind)
{
    const QString right = ViewRight(kind);
    // Viewing asks whether the right is granted, while adding and deleting ask whether the action
    // is enabled; MayModifyPartner goes by the grant as well.
    return right.isEmpty() || !MainWindow() || MainActionGranted(right);
}

bool MayDeletePartner(PartnerKind kind)
{
    const QString right = DeleteRight(kind);
    return right.isEmpty() || !MainWindow() || MainActionEnabled(right);
}

QString ModifyRight(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? QStringLiteral("Customer_5Act") : QString();
}

bool MayModifyPartner(PartnerKind kind)
{
    const QString right = ModifyRight(kind);
    return right.isEmpty() || !MainWindow() || MainActionGranted(right);
}

// To be called once for each dataset, since every call adds a further set of handlers.
// categoryOfNewRow may be empty; a new row then starts without a category and the user must choose
// one before the post passes.
void InstallCustomerRules(db::DataSet &ds, CategorySource categoryOfNewRow)
{
    ds.on(db::DataSet::Event::BeforeInsert, [](db::DataSet &) { beforeInsert(PartnerKind::Customer); });
    // Name and code as they were when the edit began. They are shared pointers because the
    // handlers that fill them and the one that reads them are separate closures that outlive this
    // function.
    auto rememberedName = std::make_shared<QString>();
    auto rememberedCode = std::make_shared<QString>();
    ds.on(db::DataSet::Event::AfterInsert, [categoryOfNewRow, rememberedCode](db::DataSet &d) {
        // Without this, the code remembered from an earlier edit would still be there during the
        // insert.
        rememberedCode->clear();
        ApplyCustomerDefaults(d, categoryOfNewRow ? categoryOfNewRow().first : QString());
    });
    ds.on(db::DataSet::Event::BeforeEdit, [rememberedName, rememberedCode](db::DataSet &d) {
        *rememberedName = trimmed(d, QStringLiteral("fstrCustomerName"));
        *rememberedCode = text(d, QStringLiteral("fstrCustomerID"));
    });
    // Runs within the post, so what it writes belongs to the same transaction as the row. After a
    // collision the whole handler runs again for the second attempt, with the first attempt's
    // database writes rolled back.
    ds.on(db::DataSet::Event::BeforePost, [rememberedName, rememberedCode](db::DataSet &d) {
        const QString msg = CustomerCheckMessage(d);
        if (!msg.isEmpty())
            refuse(msg);
        const QString name = trimmed(d, QStringLiteral("fstrCustomerName"));
        if (d.state() == db::DataSet::State::Insert) {
            // The code must be settled before anything else is written: the announcement, the
            // grants, the children and the log below all carry it. Only new rows are renumbered;
            // an edited row keeps the code it has.
            try {
                renumber(d, PartnerKind::Customer, text(d, QStringLiteral("fstrCustomerParentID")));
            } catch (const CodeRangeFull &full) {
                refuse(full.message);
            }
            if (OptionOn(QStringLiteral("YbszCbm26")))
                announceNewCustomer(d);
            if (CustomerFilterOn)
                grantNewCustomer(text(d, QStringLiteral("fstrCustomerID")), text(d, QStringLiteral("fstrCustomerName")),
                                 text(d, QStringLiteral("Fstrobligate2")));
        } else {
            // The remembered name stays until the next edit: a save that fails later in its
            // transaction renames again when it is retried.
            if (name != *rememberedName)
                renameCustomer(text(d, QStringLiteral("fstrCustomerID")), name);
            moveVisibility(*rememberedCode, text(d, QStringLiteral("fstrCustomerID")));
        }
        // A new row passes an empty old code, so no stored children are moved to it.
        writeChildren(d, PartnerKind::Customer,
                      d.state() == db::DataSet::State::Insert ? QString() : *rememberedCode);
        WriteOperationLog((d.state() == db::DataSet::State::Insert ? QStringLiteral("新增客户：") : QStringLiteral("修改客户："))
                          + text(d, QStringLiteral("fstrCustomerID")) + u' ' + name);
    });
    ds.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) { beforeDelete(d, PartnerKind::Customer); });
}

// Follows the customer rules with fewer steps: suppliers have no announcement and no visibility
// rows, so only the code and the children have to follow a change.
void InstallSupplierRules(db::DataSet &ds, CategorySource categoryOfNewRow)
{
    ds.on(db::DataSet::Event::BeforeInsert, [](db::DataSet &) { beforeInsert(PartnerKind::Supplier); });
    auto rememberedCode = std::make_shared<QString>();
    ds.on(db::DataSet::Event::AfterInsert, [categoryOfNewRow, rememberedCode](db::DataSet &d) {
        rememberedCode->clear();
        const auto cat = categoryOfNewRow ? categoryOfNewRow() : std::pair<QString, QString>{};
        ApplySupplierDefaults(d, cat.first, cat.second);
    });
    ds.on(db::DataSet::Event::BeforeEdit, [rememberedCode](db::DataSet &d) {
        *rememberedCode = text(d, QStringLiteral("fstrSupplyID"));
    });
    ds.on(db::DataSet::Event::BeforePost, [rememberedCode](db::DataSet &d) {
        const QString msg = SupplierCheckMessage(d);
        if (!msg.isEmpty())
            refuse(msg);
        // As for customers, the final code has to be drawn before the children and the log entry
        // use it.
        if (d.state() == db::DataSet::State::Insert) {
            try {
                renumber(d, PartnerKind::Supplier, text(d, QStringLiteral("fstrSupplyParentID")));
            } catch (const CodeRangeFull &full) {
                refuse(full.message);
            }
        }
        writeChildren(d, PartnerKind::Supplier,
                      d.state() == db::DataSet::State::Insert ? QString() : *rememberedCode);
        WriteOperationLog((d.state() == db::DataSet::State::Insert ? QStringLiteral("新增供应商：") : QStringLiteral("修改供应商："))
                          + text(d, QStringLiteral("fstrSupplyID")) + u' ' + trimmed(d, QStringLiteral("fstrSupplyName")));
    });
    ds.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) { beforeDelete(d, PartnerKind::Supplier); });
}

// 23505 is PostgreSQL's unique violation; 1555 and 2067 are SQLite's extended codes for a primary
// key and a unique constraint. They tell that some unique key was violated, not which one.
bool IsDuplicateKey(const db::DbError &e)
{
    const QString c = e.nativeCode();
    return c == QLatin1String("23505") || c == QLatin1String("1555") || c == QLatin1String("2067");
}

bool PostPartner(db::DataSet &ds, const PartnerChildren &children)
{
    // The kind is recognised by the code column, so a supplier dataset must not contain a column
    // named fstrCustomerID.
    const bool customer = ds.findField(QStringLiteral("fstrCustomerID")) != nullptr;
    const QString codeField = customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID");
    // g_children points at the caller's argument, so it has to be cleared on every exit,
    // exceptions included; a later direct post would otherwise use a dangling pointer.
    struct ResetMin
    {
        ~ResetMin() { g_children = nullptr; }
    } resetChildren;
    // A child row still being typed is posted into its dataset first, so that it is numbered and
    // written with the others during the main post.
    if (children.contacts && children.contacts->isEditing())
        children.contacts->post();
    if (children.addresses && children.addresses->isEditing())
        children.addresses->post();
    g_children = &children;
    return PostWithCodeRetry(ds, codeField, g_minSerial);
}

// The dataset's BeforePost rule must draw its code with the same minSerial variable that is passed
// here; that reference is the only way the second attempt learns which serial to pass.
bool PostWithCodeRetry(db::DataSet &ds, const QString &codeField, int &minSerial)
{
    auto &con = CON();
    // Remembered before the first post, because a collision can be cured by a new code only for a
    // new row; an edited row's error goes straight to the caller.
    const bool inserting = ds.state() == db::DataSet::State::Insert;
    struct ResetMin
    {
        int &serial;
        // Back to 1 on every exit, so that a raised minimum cannot leave a gap in the next row's
        // series.
        ~ResetMin() { serial = 1; }
    } resetMin{minSerial};
    // The outer transaction holds the whole save and the inner one is a savepoint for each
    // attempt. PostgreSQL rejects further statements after an error until it is rolled back, so
    // without the savepoint the second attempt could not run.
    db::Transaction tx(con);
    for (int attempt = 0;; ++attempt) {
        try {
            db::Transaction attemptTx(con);
            // A refused post leaves with neither transaction committed, so anything the rules had
            // already written is undone.
            if (!ds.post())
                return false;
            attemptTx.commit();
            break;
        } catch (const db::DbError &e) {
            if (!inserting || attempt > 0 || !IsDuplicateKey(e))
                throw;
            // If two workstations both drew CS0012, the later insert fails here, 12 is read from
            // the row, and the minimum becomes 13. The retry then draws at least CS0013, whatever
            // the look-up returns. A second collision is thrown to the caller.
            minSerial = serialOf(text(ds, codeField)) + 1;
        }
    }
    tx.commit();
    return true;
}

// The right, the in-use test, the question and the removal of the children come from the
// BeforeDelete rule, so the dataset needs its rules installed before this is called.
bool DeletePartner(db::DataSet &ds)
{
    return DeleteRecordInTransaction(ds);
}

// There is one hook for both kinds and it replaces the former one; pass an empty function to
// remove it. It runs between drawing a code and storing the row, and again on a retry.
void SetCodeDrawnHook(std::function<void(const QString &code)> hook)
{
    g_codeDrawnHook = std::move(hook);
}

} // namespace partners
