/*
 * Decides which approval models a bill must pass, sends requests to the approvers phase by phase,
 * records their answers and runs the bill's audit after the last approval. On PostgreSQL the
 * public functions hand the work to server functions; otherwise the same steps run here on the
 * local tables. ApplicableModels leaves a CheckBillRequest row per model asked for, SendRequests
 * sets it running and sends its first phase, and SendAnswer moves it to the next phase, to refusal
 * or to approval. A digest of the bill, stored at hand-off, ties a request to the bill's content,
 * so a changed bill has to be handed off again. WithdrawApprovals, BillChanged and BillDeleted end
 * requests that no longer apply.
 */
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace approval {

namespace {

// The thirteen bill-type flags of a model; a kind row naming anything else is ignored.
const QStringList &KindFlags()
{
    // These names double as column names of CheckMBMaster: a kind's flag is checked against this
    // list before it is used to read the model row, so a new bill type needs both the column and
    // an entry here.
    static const QStringList f{"FbitSellBaoJia", "FbitSellOrder", "FbitSellJiaoHuo", "FbitSellTuiHuo", "FbitSellFaPiao",
                               "FbitCgOrder",    "FbitSHCgOrder", "FbitCgTuiHuo",    "FbitCgYFFaPiao", "FbitSellDaiPing",
                               "FbitCgDaiPing",  "fbitGzd",       "fbitLl"};
    return f;
}

// Registry of the figure functions that other code adds per bill type. The keys are upper-case
// bill codes, because SetApprovalFigures and ApprovalFigures both convert the code before they
// touch it.
QHash<QString, FigureFunction> &figureFunctions()
{
    // Created on first use, so a registration made during start-up does not depend on the order in
    // which static objects are built.
    static QHash<QString, FigureFunction> h;
    return h;
}

// Chooses between the two engines: true sends a public function to the server's procedures, false
// to the local code in this namespace.
bool isPg(db::Connection &con)
{
    return con.dialect() == db::Dialect::PostgreSQL;
}

std::optional<double> number(const QString &text)
{
    // Static, so the pattern is compiled once although number runs for each condition of each
    // model.
    static const QRegularExpression re(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

// Null counts as off and a nonzero number as on, so both 1 and the -1 that TemporaryPass writes
// are read as set.
bool flagOn(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

// Current local time cut to whole seconds, for example 14:03:27.845 becomes 14:03:27, so the times
// written to the tables carry no milliseconds.
QDateTime nowSeconds()
{
    const QDateTime n = QDateTime::currentDateTime();
    return QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second()));
}

// Turns a null into an empty string and strips padding, so a single isEmpty test covers null,
// empty and blank columns.
QString text(const QVariant &v)
{
    return v.toString().trimmed();
}

// The columns of table that others write on a bill (ApprovalWrittenBack), in lower case.
QStringList writtenBack(db::Connection &con, const QString &table)
{
    // Lower case on purpose: rowText in localDigest compares these names with field names it has
    // lowered, and a mixed-case entry would not match there.
    QStringList out;
    auto r = con.exec(QStringLiteral("select fstrColumn from ApprovalWrittenBack where lower(fstrTable) = lower(:t)"),
                      {{QStringLiteral("t"), table}});
    // The columns come from a table rather than from code, so a column that starts being written
    // back is kept out of the digest by adding a row for it.
    while (r.next())
        out << r.value(0).toString().trimmed().toLower();
    return out;
}

// What an approval is about (the server's approval_bill_digest): a digest of what a person
// entered on the bill's header row and its lines, without the marks an audit, a print or a lock
// writes, without the lines' generated ids, which a save renews, and without what others write on
// the bill (ApprovalWrittenBack). The bill is found by the header table's one-column primary key
// (a request made without an audit names no audit code), else by key. Empty when the bill is not
// there or no header table is named.
QString localDigest(db::Connection &con, const QString &master, const QString &auditKey, const QString &billNo,
                    const QString &state)
{
    // Table and column names cannot be bound as parameters and are put into the SQL text below, so
    // a name that is not a plain identifier stops here with an empty digest.
    if (!IsPlainIdentifier(master))
        return {};
    QString key = auditKey;
    {
        // Collects the primary key columns of the header table. With exactly one, that column
        // replaces auditKey; with none or several, the caller's key stays.
        QStringList pk;
        auto p = con.exec(QStringLiteral("select name from pragma_table_info(:t) where pk > 0"), {{QStringLiteral("t"), master}});
        while (p.next())
            pk << p.value(0).toString();
        if (pk.size() == 1)
            key = pk.first();
    }
    // Checked again because key may come from the caller or from the table definition, and it is
    // spliced into the statements either way.
    if (!IsPlainIdentifier(key))
        return {};
    // Columns that change although nobody edited the bill. Without this list, auditing or printing
    // an approved bill would alter the digest and void its own approval. The names are in lower
    // case to match rowText.
    QStringList skip{QStringLiteral("fbitischeck"), QStringLiteral("fstrcheckperson"), QStringLiteral("fdatcheckdate"),
                     QStringLiteral("fintversion"), QStringLiteral("fbitprint"),       QStringLiteral("fbitbillzf"),
                     state.trimmed().toLower()};
    skip << writtenBack(con, master);
    // Writes one row as name=value parts. A null becomes \N, so null and an empty text give
    // different digests. A row with B = "x" and A null gives "a=\N" and "b=x", joined by the unit
    // separator.
    const auto rowText = [](const db::Result &r, const QStringList &leave) {
        QStringList parts;
        for (int i = 0; i < r.columnCount(); ++i) {
            const QString name = r.fieldName(i).toLower();
            if (leave.contains(name))
                continue;
            const QVariant v = r.value(i);
            parts << name + u'=' + (v.isNull() ? QStringLiteral("\\N") : v.toString());
        }
        // Sorting by name makes the result independent of the column order that select * returns.
        parts.sort();
        return parts.join(QChar(0x1f));
    };
    // Gathers the header's text and then the lines' text; the digest is taken over both together.
    QByteArray all;
    {
        auto r = con.exec(QStringLiteral("select * from %1 where %2 = :n").arg(master, key), {{QStringLiteral("n"), billNo}});
        // A missing bill yields an empty digest. SendRequests relies on this to find out which
        // header table holds the bill number.
        if (!r.next())
            return {};
        all = rowText(r, skip).toUtf8();
    }
    // Finds the line table by naming convention: StockOrderMaster gives StockOrderDetail. A table
    // name without the suffix stays as it is, and the comparison below then leaves the digest with
    // the header alone.
    static const QRegularExpression masterSuffix(QStringLiteral("master$"), QRegularExpression::CaseInsensitiveOption);
    QString detail = master;
    detail.replace(masterSuffix, QStringLiteral("Detail"));
    // The line table must also carry the header's key column, since the lines are selected by it
    // under the same name.
    if (detail.compare(master, Qt::CaseInsensitive) != 0
        && con.tableColumns(detail).contains(key, Qt::CaseInsensitive)) {
        // A lone integer key is the row id SQLite renews on every insert.
        QStringList generated;
        auto t = con.exec(QStringLiteral("select name, type, pk from pragma_table_info(:t)"), {{QStringLiteral("t"), detail}});
        // Primary key columns of the line table. keyType ends up holding the type of the last one,
        // so it means something just when there is a single key, which is the case tested below.
        QStringList keys;
        QString keyType;
        while (t.next())
            if (t.value(2).toInt() > 0) {
                keys << t.value(0).toString().toLower();
                keyType = t.value(1).toString();
            }
        // A composite key such as bill number plus line order is entered data and stays in the
        // digest; a single integer key is left out.
        if (keys.size() == 1 && keyType.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
            generated = keys;
        // From here the list is the complete set of columns to leave out of the lines, as skip is
        // for the header.
        generated << writtenBack(con, detail);
        QStringList lines;
        auto r = con.exec(QStringLiteral("select * from %1 where %2 = :n").arg(detail, key), {{QStringLiteral("n"), billNo}});
        while (r.next())
            lines << rowText(r, generated);
        // Sorted by content, so the order in which the database returns the lines does not matter.
        // Two identical lines remain two entries, so removing one of them changes the digest.
        lines.sort();
        // The record separator between lines and the bar after the header keep the parts apart, so
        // text moving from one line to the next cannot yield the same input.
        all += '|' + lines.join(QChar(0x1e)).toUtf8();
    }
    // The digest serves as a fingerprint for equality: 32 hexadecimal characters that are compared
    // and stored, with nothing read back from them.
    return QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Md5).toHex());
}

// ---- the simple edition's engine (the same rules as database/postgres/0011_approvals.sql) ----

bool initiatorMayStart(db::Connection &con, const QString &mbd, const QString &person)
{
    // Whether person may start model mbd. A row with a name admits that person, a row with just a
    // department admits its clerks, and a model without usable rows admits everybody. any records
    // whether a usable row was seen, which separates "no restriction" from "restricted, but not to
    // this person".
    bool any = false;
    QStringList departments;
    auto r = con.exec(QStringLiteral("select FstrUserName, FstrDepartMent from CheckMBUserDetail where MBD = :m"),
                      {{QStringLiteral("m"), mbd}});
    while (r.next()) {
        const QString name = text(r.value(0));
        const QString dept = text(r.value(1));
        // A blank row restricts nothing. If it counted, a model holding just a blank row would
        // shut everybody out.
        if (name.isEmpty() && dept.isEmpty())
            continue;
        any = true;
        if (!name.isEmpty() && name == person.trimmed())
            return true;
        // The department of a row that also names a person is not used: such a row admits the
        // named person, not that person's colleagues.
        if (name.isEmpty())
            departments << dept;
    }
    if (!any)
        return true;
    // The department comes from the clerk record with the same name. A person without a record, or
    // with a blank department, is not admitted through a department row.
    auto c = con.exec(QStringLiteral("select fstrDepart from clerkinfo where trim(fstrClerkName) = :n limit 1"),
                      {{QStringLiteral("n"), person.trimmed()}});
    const QString dept = c.next() ? text(c.value(0)) : QString();
    return !dept.isEmpty() && departments.contains(dept);
}

// Works out the models this bill still has to pass and records a request for each. The result has
// the form "[M1]First|[M2]Second|" and is empty when nothing is to be approved. It both reads and
// writes, so ApplicableModels runs it inside a transaction.
QString localModels(db::Connection &con, const Bill &bill, const QVariantMap &figures)
{
    auto k = con.exec(QStringLiteral("select fstrKindFlag, fstrKindName from CheckBillKind where upper(fstrBillCode) = :c"),
                      {{QStringLiteral("c"), bill.code.trimmed().toUpper()}});
    // A bill type without a kind row is not subject to approval here, so the answer is empty
    // rather than an error.
    if (!k.next())
        return {};
    const QString flag = text(k.value(0));
    const QString kindName = text(k.value(1));
    // The flag is used below as a column name of the model row, so a flag outside the known list
    // ends the search with no models.
    if (!KindFlags().contains(flag, Qt::CaseInsensitive))
        return {};
    // A model copied out of the result set, so that the checks below can run their own queries
    // after the reading is done.
    struct Model
    {
        QString mbd, name;
        // The three texts are kept as stored. Whether the comparison and the value can be read is
        // checked later, when the condition is evaluated and the error can name the model.
        QList<std::array<QString, 3>> conditions; // figure, comparison, value
    };
    QList<Model> models;
    // Active models in MBD order, which is also the order of the models in the answer.
    auto r = con.exec(QStringLiteral("select * from CheckMBMaster where coalesce(FbitJiHuo, 0) <> 0 order by MBD"));
    while (r.next()) {
        // The column named by the kind's flag says whether the model covers this bill type.
        if (!flagOn(r.value(flag)))
            continue;
        Model m{text(r.value(QStringLiteral("MBD"))), r.value(QStringLiteral("fstrMBName")).toString(), {}};
        // A model row has six numbered condition slots (FstrItem1, FstrCode1, FstrValue1 and so
        // on). A slot counts when its FbitChoose flag is set, whatever text is left in an unset
        // one.
        for (int i = 1; i <= 6; ++i) {
            if (flagOn(r.value(QStringLiteral("FbitChoose%1").arg(i))))
                m.conditions.append({text(r.value(QStringLiteral("FstrItem%1").arg(i))),
                                     r.value(QStringLiteral("FstrCode%1").arg(i)).toString(),
                                     r.value(QStringLiteral("FstrValue%1").arg(i)).toString()});
        }
        models << m;
    }
    QString answer;
    for (const Model &m : models) {
        // Two kinds of request can release a model: an approved one, and a running one with a
        // temporary pass. Both still have to match the bill's current digest below.
        auto done = con.exec(QStringLiteral("select fintID, fstrBillDigest, fstrMasterTable, fstrStateField "
                                            "from CheckBillRequest where fstrBillNumber = :b and MBD = :m "
                                            "and (fstrState = '已批准' or (fstrState = '审批中' and coalesce(fbitTempPass, 0) <> 0))"),
                             {{QStringLiteral("b"), bill.billNo}, {QStringLiteral("m"), m.mbd}});
        bool granted = false;
        while (done.next() && !granted) {
            const QString digest = text(done.value(1)), master = text(done.value(2));
            // The digest is recomputed with the table and state field stored in the request, so it
            // covers the same columns as at hand-off. An empty stored digest grants nothing, even
            // if the bill cannot be found now and the new digest is empty too.
            granted = !master.isEmpty() && !digest.isEmpty()
                      && digest == localDigest(con, master, bill.code.trimmed(), bill.billNo, text(done.value(3)));
        }
        // Ends the read of CheckBillRequest before the same table is updated further down.
        done.finish();
        // An approval holds only for the bill as it was handed off: a bill changed since asks again.
        // A request that records no bill approved nothing that can still be shown to stand.
        if (granted)
            continue;
        // A model this person may not start is passed over; it neither blocks the bill nor appears
        // in the answer.
        if (!initiatorMayStart(con, m.mbd, bill.person))
            continue;
        // The conditions are joined by "and". The first one that fails ends the loop, so later
        // ones are not evaluated, and a model without conditions applies to each bill of its type.
        bool holds = true;
        for (const auto &c : m.conditions) {
            const QVariant figure = figures.value(c[0]);
            // A figure that is absent or not numeric stops the whole operation. Treating the
            // condition as false would let the bill past the model without approval.
            if (!figure.isValid() || figure.isNull() || !number(figure.toString()))
                throw db::DbError(QStringLiteral("[APPROVAL_CONDITION] 审核模板\"%1\"的条件\"%2\"无法计算,单据未审核")
                                      .arg(m.name, c[0]));
            // ConditionHolds answers false for an unknown comparison or an unreadable value, which
            // would look like a condition that is not met. Testing both beforehand turns a badly
            // filled model into an error that names it.
            if (!Comparisons().contains(c[1].trimmed()) || !ConditionValueReads(c[1], c[2]))
                throw db::DbError(QStringLiteral("[APPROVAL_CONDITION] 审核模板\"%1\"的条件\"%2\"无法计算(比较\"%3\",值\"%4\"),单据未审核")
                                      .arg(m.name, c[0], c[1], c[2]));
            if (!ConditionHolds(figure, c[1], c[2])) {
                holds = false;
                break;
            }
        }
        if (!holds)
            continue;
        // One parameter map serves both the update and the insert below, so the two write the same
        // values.
        const QVariantMap p{{QStringLiteral("b"), bill.billNo},
                            {QStringLiteral("m"), m.mbd},
                            {QStringLiteral("n"), m.name},
                            {QStringLiteral("c"), bill.code.trimmed().toUpper()},
                            {QStringLiteral("k"), kindName},
                            {QStringLiteral("t"), bill.masterTable},
                            {QStringLiteral("s"), bill.stateField},
                            {QStringLiteral("q"), bill.periodId},
                            {QStringLiteral("p"), bill.person}};
        // Update first and insert when no row was touched, which keeps one row per bill and model.
        // A request that is running stays in 审批中 so its approvers can still answer; from another
        // state it goes back to 待送审, waiting to be sent.
        if (con.execute(QStringLiteral("update CheckBillRequest set fstrMBName = :n, fstrBillCode = :c, fstrKindName = :k, "
                                       "fstrMasterTable = :t, fstrStateField = :s, fstrPeriodID = :q, fstrRequester = :p, "
                                       "fstrState = case when fstrState = '审批中' then '审批中' else '待送审' end "
                                       "where fstrBillNumber = :b and MBD = :m"),
                        p)
            == 0)
            con.execute(QStringLiteral("insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrKindName, "
                                       "fstrMasterTable, fstrStateField, fstrPeriodID, fstrRequester, fstrState) "
                                       "values (:b, :m, :n, :c, :k, :t, :s, :q, :p, '待送审')"),
                        p);
        // runAudit takes an answer of this shape apart at the bar and the closing bracket, so the
        // format has to change in both places together.
        answer += u'[' + m.mbd + u']' + m.name + u'|';
    }
    return answer;
}

// A CheckBillRequest row in memory, handed between the steps so that they need not read it again.
// It is a copy: changes to it reach the table only through an explicit update.
struct Request
{
    // fintID of the row. The reply rows point back to it through fintRequestID.
    int id = 0;
    // requesterId is the user id as text and is empty for a row that localModels inserted and
    // nobody has sent yet. digest is the bill's fingerprint from the hand-off, empty when none was
    // stored.
    QString billNo, mbd, modelName, code, kindName, masterTable, stateField, periodId, requester, memo, state, requesterId,
        digest;
    bool tempPass = false;
};

// Reads the first request that matches, lowest fintID first, or nullopt when there is none. where
// is SQL text and has to come from the code; values belong in params.
std::optional<Request> readRequest(db::Connection &con, const QString &where, const QVariantMap &params)
{
    auto r = con.exec(QStringLiteral("select fintID, fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrKindName, fstrMasterTable, "
                                     "fstrStateField, fstrPeriodID, fstrRequester, fstrMemo, fstrState, fbitTempPass, fstrRequesterID, fstrBillDigest "
                                     "from CheckBillRequest where ")
                          + where + QStringLiteral(" order by fintID"),
                      params);
    if (!r.next())
        return std::nullopt;
    Request q;
    // Read by position, so the select list above and these indexes must be changed together.
    q.id = r.value(0).toInt();
    q.billNo = text(r.value(1));
    q.mbd = text(r.value(2));
    q.modelName = r.value(3).toString();
    q.code = text(r.value(4));
    q.kindName = r.value(5).toString();
    q.masterTable = text(r.value(6));
    q.stateField = text(r.value(7));
    q.periodId = text(r.value(8));
    q.requester = r.value(9).toString();
    q.memo = r.value(10).toString();
    q.state = text(r.value(11));
    // flagOn also accepts the -1 written by TemporaryPass and reads a null as no pass.
    q.tempPass = flagOn(r.value(12));
    q.requesterId = text(r.value(13));
    q.digest = text(r.value(14));
    return q;
}

// An approval workflow message (kind "2" request, "3" result) from one user (fromId) to users by
// id; every copy is owned by its user's id.
QString sendMessage(db::Connection &con, const QString &kind, const QString &from, const QString &fromId,
                    const QList<int> &to,
                    const QString &title, const QString &body, const Request &q, const QString &state)
{
    // Writes one message and answers its number. The same number goes into the sender's copy, the
    // recipients' copies and the detail row, and sendPhase puts it on the reply rows as well,
    // where SendAnswer looks it up. With an empty recipient list just the sender's copy and the
    // detail row are written.
    const QDateTime when = nowSeconds();
    // The number is drawn for the date of the same timestamp that is stored as sending time, so
    // the two agree even when midnight passes during the call.
    const QString smd = DrawBillNumber(con, QStringLiteral("SMD"), when.date());
    const QString insert = QStringLiteral(
        "insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5, "
        "fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID) "
        "values (:smd, :title, '普通级', :body, :kindName, :bill, :owner, :state, :kind, 0, 1, '', :from, :when, :sent, "
        ":ownerId)");
    // This map is reused for each copy: the shared values stay, while sent, owner and ownerId are
    // overwritten before the following inserts. An empty sender id is stored as null.
    QVariantMap p{{QStringLiteral("smd"), smd},   {QStringLiteral("title"), title},        {QStringLiteral("body"), body},
                  {QStringLiteral("kindName"), q.kindName}, {QStringLiteral("bill"), q.billNo}, {QStringLiteral("owner"), from},
                  {QStringLiteral("state"), state}, {QStringLiteral("kind"), kind},       {QStringLiteral("from"), from},
                  {QStringLiteral("when"), when},  {QStringLiteral("sent"), 1},
                  {QStringLiteral("ownerId"), fromId.trimmed().isEmpty() ? QVariant() : QVariant(fromId.trimmed())}};
    // First the sender's own copy, marked with fbitSentCopy = 1; the copies after it carry 0.
    con.execute(insert, p);
    p[QStringLiteral("sent")] = 0;
    for (int id : to) {
        // The name is looked up per id, and an id without a user is skipped, so one vanished
        // recipient does not stop the others from getting the message.
        auto u = con.exec(QStringLiteral("select UserName from UserTable where IdUser = :id"), {{QStringLiteral("id"), id}});
        if (!u.next())
            continue;
        p[QStringLiteral("owner")] = u.value(0).toString();
        p[QStringLiteral("ownerId")] = QString::number(id);
        con.execute(insert, p);
    }
    // The bill row names the requester and the bill's date and customer or supplier.
    QVariant billDate, party;
    // The header row is a source of extras. Without usable table and key names, or without the
    // row, date and party stay null and the message is still written.
    if (IsPlainIdentifier(q.masterTable) && IsPlainIdentifier(q.code)) {
        auto h = con.exec(QStringLiteral("select * from %1 where %2 = :n").arg(q.masterTable, q.code),
                          {{QStringLiteral("n"), q.billNo}});
        if (h.next()) {
            // The header tables differ in their columns, so the code selects * and asks for the
            // column before reading it.
            if (h.indexOf(QStringLiteral("fdatMakeDate")) >= 0)
                billDate = h.value(QStringLiteral("fdatMakeDate"));
            // The customer name is tried first and the supplier second; the first one that is not
            // null wins and is cut to 50 characters.
            for (const char *name : {"fstrCustomerName", "fstrSupplyName"})
                if (party.isNull() && h.indexOf(QLatin1String(name)) >= 0 && !h.isNull(QLatin1String(name)))
                    party = h.value(QLatin1String(name)).toString().left(50);
        }
    }
    // The detail row holds the first 200 characters of the body, while the message copies above
    // hold it whole.
    con.execute(QStringLiteral("insert into Base_SendDataDetail (SMD, fintOrder, fstrSendUserID, fstrSendUser, fstrBillNumber, "
                               "FDatBillDate, fstrToName, fstrMingXi, fstr2, fstr4) "
                               "values (:smd, 1, :uid, :requester, :bill, :date, :party, :memo, :kindName, :model)"),
                {{QStringLiteral("smd"), smd},
                 {QStringLiteral("uid"), q.requesterId.isEmpty() ? QVariant() : QVariant(q.requesterId)},
                 {QStringLiteral("requester"), q.requester.left(50)},
                 {QStringLiteral("date"), billDate},
                 {QStringLiteral("party"), party},
                 {QStringLiteral("bill"), q.billNo},
                 {QStringLiteral("memo"), body.left(200)},
                 {QStringLiteral("kindName"), q.kindName},
                 {QStringLiteral("model"), q.modelName}});
    return smd;
}

// The smallest level of the model above `after`, or its first level when `after` is empty. Levels
// may have gaps: with 1, 3 and 5, after 1 comes 3 and after 5 nothing. A level whose process no
// longer exists is passed over.
std::optional<int> nextLevel(db::Connection &con, const QString &mbd, std::optional<int> after)
{
    auto r = con.exec(QStringLiteral("select min(l.FintLevelOrder) from CheckMBLevelDetail l where l.MBD = :m "
                                     "and l.FintLevelOrder > :a and exists (select 1 from CheckProcessMaster p where p.CPD = l.fstr1)"),
                      {{QStringLiteral("m"), mbd}, {QStringLiteral("a"), after.value_or(-2147483647)}});
    // min over no rows still returns one row holding null, so the null test is what detects the
    // end of the levels.
    if (!r.next() || r.isNull(0))
        return std::nullopt;
    return r.value(0).toInt();
}

// Sends one phase of a request: collects its approvers, writes the message and a reply row per
// approver, and stores the level on the request. Returns warnings, one per line, for approvers or
// departments it could not reach, and throws when nobody is left to ask.
QString sendPhase(db::Connection &con, const Request &q, int level)
{
    QString cpd, phaseName;
    // How many approvals the phase requires. One is the default when the process has no number
    // set.
    double need = 1;
    {
        // The level row supplies the phase through fstr1. Where the process has no name of its
        // own, the level's text is used as the name shown to people.
        auto r = con.exec(QStringLiteral("select l.fstr1, coalesce(p.fstrProcessName, l.FstrLevel), p.FdblNeedPeople "
                                         "from CheckMBLevelDetail l join CheckProcessMaster p on p.CPD = l.fstr1 "
                                         "where l.MBD = :m and l.FintLevelOrder = :l"),
                          {{QStringLiteral("m"), q.mbd}, {QStringLiteral("l"), level}});
        if (r.next()) {
            cpd = text(r.value(0));
            phaseName = r.value(1).toString();
            need = r.isNull(2) ? 1 : r.value(2).toDouble();
        }
    }
    // Ids of the approvers in order of first appearance. The contains tests below keep a person
    // listed directly and again through a department from being asked twice, which matters because
    // the needed number is capped by this list's size.
    QList<int> ids;
    QString warnings;
    struct Row
    {
        QString userId, userName, department;
    };
    // The definition rows are copied first, so the result set is closed before the loop below runs
    // a query for each row.
    QList<Row> rows;
    {
        auto r = con.exec(QStringLiteral("select fstr1, fstrUserName, FstrDepartment from CheckProcessDetail where CPD = :c "
                                         "order by fintOrder"),
                          {{QStringLiteral("c"), cpd}});
        while (r.next())
            rows << Row{text(r.value(0)), text(r.value(1)), text(r.value(2))};
    }
    for (const Row &row : rows) {
        // A user id takes precedence; the department is looked at just for rows without one. A row
        // with neither adds nobody and gives no warning.
        if (!row.userId.isEmpty()) {
            bool isNumber = false;
            const int id = row.userId.toInt(&isNumber);
            auto u = con.exec(QStringLiteral("select count(*) from UserTable where IdUser = :id"), {{QStringLiteral("id"), id}});
            // An id that is not a number or has no user gives a warning and the phase goes on with
            // the others. The warning shows the stored name, or the id when no name was stored.
            if (!isNumber || !u.next() || u.value(0).toInt() == 0)
                warnings += QStringLiteral("审批人\"%1\"已不存在,阶段\"%2\"未发给此人\n")
                                .arg(row.userName.isEmpty() ? row.userId : row.userName, phaseName);
            else if (!ids.contains(id))
                ids << id;
        } else if (!row.department.isEmpty()) {
            // Counts the users the department yields, including those already on the list.
            // Counting new ones alone would wrongly report a department whose users were all
            // listed before.
            int found = 0;
            // A department's people are found through the clerk records: a user belongs to it when
            // a clerk of the same name does. Rows marked 'P' in RoleOrUser are excluded, and a
            // null mark is read as 'U'.
            auto u = con.exec(QStringLiteral("select u.IdUser from UserTable u where coalesce(u.RoleOrUser, 'U') <> 'P' "
                                             "and exists (select 1 from clerkinfo c where trim(c.fstrClerkName) = trim(u.UserName) "
                                             "and trim(c.fstrDepart) = :d) order by u.IdUser"),
                              {{QStringLiteral("d"), row.department}});
            while (u.next()) {
                ++found;
                if (!ids.contains(u.value(0).toInt()))
                    ids << u.value(0).toInt();
            }
            if (found == 0)
                warnings += QStringLiteral("部门\"%1\"没有用户,阶段\"%2\"未发给此部门\n").arg(row.department, phaseName);
        }
    }
    // Without approvers the request could not be completed, so the error stops the step before a
    // message or reply row is written.
    if (ids.isEmpty())
        throw db::DbError(QStringLiteral("[APPROVAL_NO_APPROVER] 审核阶段\"%1\"没有审批人,未送审").arg(phaseName));
    // Rounds the stored number and keeps it between 1 and the number of approvers. With two
    // approvers, 3 becomes 2, 0 becomes 1 and 1.5 becomes 2. A higher number than there are
    // approvers could not be reached. The test above guarantees an upper bound of at least 1.
    const int needed = std::clamp(int(std::lround(need)), 1, int(ids.size()));
    // The message goes out before the reply rows because these carry its number.
    const QString smd = sendMessage(con, QStringLiteral("2"), q.requester, q.requesterId, ids,
                                    QStringLiteral("请求审批:") + q.kindName + u' ' + q.billNo, q.memo, q, QStringLiteral("审批中"));
    // Line number of the reply rows. It advances with rows really written, so a skipped user
    // leaves no gap.
    int order = 0;
    for (int id : ids) {
        auto u = con.exec(QStringLiteral("select UserName from UserTable where IdUser = :id"), {{QStringLiteral("id"), id}});
        if (!u.next())
            continue;
        // The required number and the phase name are copied into the reply row, and SendAnswer
        // reads them from there. A later change to the process definition therefore does not alter
        // a phase that is already out.
        con.execute(QStringLiteral("insert into Base_SendReplyDetail (SMD, fintOrder, fstrBillNumber, fstrbillType, fstrToName, "
                                   "fstrToUserID, fstr2, fstrmbid, fstrJdid, fstrJdName, fintRequestID, fintLevel, fintNeed, fbitClosed) "
                                   "values (:smd, :o, :bill, :kind, :name, :uid, :model, :mbd, :cpd, :phase, :req, :level, :need, 0)"),
                    {{QStringLiteral("smd"), smd},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("bill"), q.billNo},
                     {QStringLiteral("kind"), q.kindName},
                     {QStringLiteral("name"), u.value(0).toString()},
                     {QStringLiteral("uid"), QString::number(id)},
                     {QStringLiteral("model"), q.modelName},
                     {QStringLiteral("mbd"), q.mbd},
                     {QStringLiteral("cpd"), cpd},
                     {QStringLiteral("phase"), phaseName},
                     {QStringLiteral("req"), q.id},
                     {QStringLiteral("level"), level},
                     {QStringLiteral("need"), needed}});
    }
    // Records the level now being asked on the request itself.
    con.execute(QStringLiteral("update CheckBillRequest set fintLevel = :l where fintID = :id"),
                {{QStringLiteral("l"), level}, {QStringLiteral("id"), q.id}});
    return warnings;
}

// Whether the bill of request q stands audited.
bool billAudited(db::Connection &con, const Request &q)
{
    // A request that names no bill table or code cannot be looked up and counts as not audited.
    // The names are tested because they are spliced into the query.
    if (!IsPlainIdentifier(q.masterTable) || !IsPlainIdentifier(q.code))
        return false;
    auto r = con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :n").arg(q.masterTable, q.code),
                      {{QStringLiteral("n"), q.billNo}});
    return r.next() && r.value(0).toInt() != 0;
}

// The audit the last approval completes, run for the requester; the bill's checker is then
// `checker`, the approver, when given. Answers the audit's return value and, in refusal, why the
// bill is not audited when the audit refused it (empty when it is audited or nothing ran), as
// the server's approval_run_audit does.
int runAudit(db::Connection &con, const Request &q, const QString &checker, QString &refusal)
{
    // Cleared first, so an empty text on return reliably means that there is nothing to report.
    refusal.clear();
    // A request without a bill code, header table or state field has nothing to audit. The result
    // 1 with an empty refusal tells this apart from an audit that refused.
    if (q.code.isEmpty() || q.masterTable.isEmpty() || q.stateField.isEmpty())
        return 1;
    // The audit is requested in the name of the requester. The approver is entered afterwards, and
    // only if the audit went through.
    BillAuditRequest req;
    req.billType = q.code;
    req.billNo = q.billNo;
    req.flag = QStringLiteral("1");
    req.periodId = q.periodId;
    req.checkPerson = q.requester;
    req.checkDate = QDate::currentDate();
    req.masterTable = q.masterTable;
    req.stateField = q.stateField;
    // A refused audit must not lose the answer that led to it: the request stays approved, the
    // reason goes back to whoever answered and to the requester, who audits the bill again. Only
    // the refusals the audit gives are answered so; any other error fails the answer itself.
    BillAuditResult r;
    try {
        r = LocalBillAudit(con, req);
    } catch (const db::DbError &e) {
        // A key marks a rule's refusal. An error without one is thrown on, so the caller does not
        // reach its commit.
        if (e.key().isEmpty())
            throw;
        refusal = db::RefusalText(e.message());
        // The refusal must not be empty, because callers read an empty text as "no refusal"; a
        // general message stands in when the error has no text of its own.
        if (refusal.isEmpty())
            refusal = QStringLiteral("=====操作失败,请检查数据输入是否正确=====");
        return 1;
    }
    const QString answer = r.answer.trimmed();
    // Success takes both a zero return value and an empty answer, since a zero can come with a
    // text that says why the bill was not audited.
    if (r.returnValue == 0 && answer.isEmpty()) {
        // An empty checker, as TemporaryPass gives, leaves the checker that the audit itself
        // entered.
        if (!checker.trimmed().isEmpty() && IsPlainIdentifier(q.code)) {
            // The approver completes the audit: the checker is written on the audit road.
            db::AuditRoad road(con);
            // The condition on fbitIsCheck limits the change to a bill that really stands audited.
            con.execute(QStringLiteral("update %1 set fstrCheckPerson = :p where %2 = :n and coalesce(fbitIsCheck, 0) <> 0")
                            .arg(q.masterTable, q.code),
                        {{QStringLiteral("p"), checker.trimmed()}, {QStringLiteral("n"), q.billNo}});
            road.finish();
        }
        return 0;
    }
    // A bill audited already (a temporary pass audited it) has nothing to be told.
    if (billAudited(con, q))
        return r.returnValue;
    // A bar in the answer marks a list of models rather than a message.
    if (answer.contains(u'|')) {
        // Models the audit asks for now: the requester hands the bill off again.
        QStringList names;
        // Cuts the leading "[id]" from each entry: "[M1]First|[M2]Second|" yields First and
        // Second. An entry without a bracket is kept whole, as indexOf then gives -1 and the cut
        // starts at 0.
        for (const QString &item : answer.split(u'|', Qt::SkipEmptyParts))
            names << item.mid(item.indexOf(u']') + 1);
        refusal = QStringLiteral("还需审批:") + names.join(QStringLiteral("、"));
    } else {
        refusal = answer.isEmpty() ? QStringLiteral("=====操作失败,请检查数据输入是否正确=====") : answer;
    }
    // A zero that came with an answer is turned into 1, so the caller does not take a refused
    // audit for a success.
    return r.returnValue == 0 ? 1 : r.returnValue;
}

// How far a bill's prices deviate from reference prices, in percent of the reference: the
// largest deviation of any line either way, 0 when no line has one (the server's
// approval_recent_deviation). The reference of a line is the price of the same item on the
// newest other audited bill of the reference tables, of the same customer when sameCustomer.
double recentDeviation(db::Connection &con, const QString &billNo, const char *detail, const char *master,
                       const char *key, const char *product, const char *price, const char *refDetail,
                       const char *refMaster, const char *refKey, const char *refProduct, const char *refPrice,
                       bool sameCustomer)
{
    // The inner select finds the reference price per line and the outer one takes the largest gap:
    // a price of 110 or of 90 against a reference of 100 gives 10. Lines without an item, without
    // a reference or with a reference of 0 drop out, the last also avoiding a division by zero.
    // The first arg call fills %1 to %9, the second the remaining %10 and %11.
    const QString sql =
        QStringLiteral("select max(abs(r.price - r.ref) / abs(r.ref) * 100) from ("
                       " select d.%4 as price,"
                       "  (select p.%10 from %6 p join %7 pm on pm.%8 = p.%8"
                       "    where p.%9 = d.%5 and pm.%8 <> d.%3 and coalesce(pm.fbitIsCheck, 0) <> 0%11"
                       "    order by pm.fdatMakeDate desc, pm.%8 desc limit 1) as ref"
                       " from %1 d join %2 m on m.%3 = d.%3"
                       " where d.%3 = :n and trim(coalesce(d.%5, '')) <> '') r"
                       " where r.ref is not null and r.ref <> 0")
            .arg(QLatin1String(detail), QLatin1String(master), QLatin1String(key), QLatin1String(price),
                 QLatin1String(product), QLatin1String(refDetail), QLatin1String(refMaster), QLatin1String(refKey),
                 QLatin1String(refProduct))
            .arg(QLatin1String(refPrice),
                 sameCustomer ? QStringLiteral(" and pm.fstrCustomerID = m.fstrCustomerID") : QString());
    auto r = con.exec(sql, {{QStringLiteral("n"), billNo}});
    // max gives null when no line is left, which becomes 0. The result is rounded to four
    // decimals.
    return r.next() && !r.isNull(0) ? std::round(r.value(0).toDouble() * 10000) / 10000 : 0.0;
}

// The largest deviation, as above, of the lines that `lines` selects (columns price and ref,
// the bill bound as :n) from their reference; a line without a reference counts 0.
double largestDeviation(db::Connection &con, const QString &billNo, const QString &lines)
{
    // `lines` is a complete select placed in the from clause. Unlike recentDeviation, a null price
    // counts as 0 here, so a line without a price against a reference of 5 deviates by 100
    // percent.
    auto r = con.exec(QStringLiteral("select max(case when r.ref is null or r.ref = 0 then null "
                                     "else abs(coalesce(r.price, 0) - r.ref) / abs(r.ref) * 100 end) from (%1) r")
                          .arg(lines),
                      {{QStringLiteral("n"), billNo}});
    return r.next() && !r.isNull(0) ? std::round(r.value(0).toDouble() * 10000) / 10000 : 0.0;
}

// One number a statement gives for the bill (bound :n), 0 for none.
double largestValue(db::Connection &con, const QString &sql, const QString &billNo)
{
    // The statement must yield one value in its first column. No row and a null both become 0, and
    // rounding is left to the caller.
    auto r = con.exec(sql, {{QStringLiteral("n"), billNo}});
    return r.next() && !r.isNull(0) ? r.value(0).toDouble() : 0.0;
}

// Order lines from the quotation lines they name (fstr3, the same item).
double orderQuotationDeviation(db::Connection &con, const QString &billNo)
{
    // fstr3 of an order line holds the quotation number. When the quotation lists the item several
    // times, its first line by fintOrder gives the reference; order lines without a quotation
    // number are left out.
    return largestDeviation(con, billNo,
                            QStringLiteral("select d.fdblPrintPrice as price, (select q.fdblProductPrice from BGJDetail q "
                                           "where q.BGJ = trim(d.fstr3) and q.fstrProductID = d.FstrproductId "
                                           "order by q.fintOrder limit 1) as ref from OperationDetail d "
                                           "where d.YWD = :n and trim(coalesce(d.fstr3, '')) <> ''"));
}

// Receipt lines from the order lines they name.
double receiptOrderDeviation(db::Connection &con, const QString &billNo)
{
    return largestDeviation(con, billNo,
                            QStringLiteral("select d.fdblProductPrice as price, (select o.fdblProductPrice from StockOrderDetail o "
                                           "where o.SOD = trim(d.FstrSrcId) and cast(o.fintOrder as varchar(20)) = "
                                           "trim(d.FstrSrcOrder)) as ref from IWarehouseDetail d "
                                           "where d.RKD = :n and trim(coalesce(d.FstrSrcId, '')) <> ''"));
}

// Purchase lines (detail table, key) from the set purchase price of their material card; a
// material without one deviates from nothing (the server's approval_set_price_deviation).
double setPriceDeviation(db::Connection &con, const QString &billNo, const char *detail, const char *key)
{
    // detail and key are spliced into the SQL, so they must be fixed names from the code, as they
    // are in purchaseFigures.
    return largestDeviation(con, billNo,
                            QStringLiteral("select d.fdblProductPrice as price, (select p.fstrProductInPrice from Product p "
                                           "where p.fstrProductID = trim(d.fstrProductID)) as ref from %1 d where d.%2 = :n")
                                .arg(QLatin1String(detail), QLatin1String(key)));
}

// The lines of a bill from the bill lines they were drawn from (the server's
// approval_drawn_deviation, one kind each).
double drawnDeviation(db::Connection &con, const QString &billNo, const QString &kind)
{
    // Maps a kind to the select that pairs a line's price with the price it was drawn from. The
    // key is the bill code, extended by the source where a delivery note can come from two. Each
    // select has to deliver the columns price and ref and bind the bill as :n, as largestDeviation
    // expects. For WXD, an amount of 500 over a quantity of 100 gives a reference of 5, so a price
    // of 6 deviates by 20 percent; a quantity of 0 gives no reference.
    static const QHash<QString, QString> lines{
        // delivery-note lines from their order line
        {QStringLiteral("CKD/YWD"),
         QStringLiteral("select d.fdblProductPrice as price, (select o.fdblPrintPrice from OperationDetail o "
                        "where o.YWD = trim(d.FstrSrcId) and cast(o.fintOrder as varchar(20)) = trim(d.FstrSrcOrder)) as ref "
                        "from OWarehouseDetail d where d.CKD = :n and trim(coalesce(d.FstrSrcId, '')) <> ''")},
        // delivery-note lines from the job-ticket line of the same item and size
        {QStringLiteral("CKD/GZD"),
         QStringLiteral("select d.fdblProductPrice as price, (select w.fdblProductPrice from WorkbillProduct w "
                        "where w.GZD = trim(d.FstrSrcId) and trim(w.fstrProductID) = trim(d.fstrProductID) "
                        "and coalesce(trim(w.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '') "
                        "order by w.fintOrder limit 1) as ref "
                        "from OWarehouseDetail d where d.CKD = :n and trim(coalesce(d.FstrSrcId, '')) <> ''")},
        // invoice lines from their delivery-note line
        {QStringLiteral("SSD"),
         QStringLiteral("select d.fdblProductPrice as price, (select o.fdblProductPrice from OWarehouseDetail o "
                        "where o.CKD = trim(d.fstrSrcId) and cast(o.fintOrder as varchar(20)) = trim(d.fstrSrcOrder)) as ref "
                        "from SaleBillDetail d where d.SSD = :n and trim(coalesce(d.fstrSrcId, '')) <> ''")},
        // purchase-return lines from their receipt line (without its number, the first of the material)
        {QStringLiteral("RIW"),
         QStringLiteral("select d.fdblProductPrice as price, (select i.fdblProductPrice from IWarehouseDetail i "
                        "where i.RKD = trim(d.fstrSrcId) and (cast(i.fintOrder as varchar(20)) = trim(d.fstrSrcIdOrder) "
                        "or (trim(coalesce(d.fstrSrcIdOrder, '')) = '' and trim(i.fstrProductID) = trim(d.fstrProductID))) "
                        "order by i.fintOrder limit 1) as ref "
                        "from REIWarehouseDetail d where d.RIW = :n and trim(coalesce(d.fstrSrcId, '')) <> ''")},
        // purchase-invoice lines from the first receipt line of the same material and size
        {QStringLiteral("CFD"),
         QStringLiteral("select d.fdblProductPrice as price, (select i.fdblProductPrice from IWarehouseDetail i "
                        "where i.RKD = trim(d.fstrSrcId) and trim(i.fstrProductID) = trim(d.fstrProductID) "
                        "and coalesce(trim(i.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '') "
                        "order by i.fintOrder limit 1) as ref "
                        "from Cggl_CgglFareDetail d where d.CFD = :n and trim(coalesce(d.fstrSrcId, '')) <> ''")},
        // outsourcing line prices from the job ticket's process amount over its quantity
        {QStringLiteral("WXD"),
         QStringLiteral("select d.fdblProductPrice as price, case when coalesce(d.fdblJiaoHuoQuantity, 0) <> 0 "
                        "then d.fdbl4 / d.fdblJiaoHuoQuantity end as ref from Scgl_WaixieDetail d where d.WXD = :n")},
    };
    // kind has to be a key of the table above: an unlisted one would put an empty select into the
    // statement.
    return largestDeviation(con, billNo, lines.value(kind));
}

// How far a purchase order orders a job ticket's material away from what the ticket needs, the
// largest difference either way in the material's unit (approval_ticket_quantity_deviation).
double ticketQuantityDeviation(db::Connection &con, const QString &billNo)
{
    // Order lines are added up per ticket, material and size before the comparison, so lines of 60
    // and 50 against a need of 100 differ by 10. A material the ticket does not list has a null
    // sum and is left out by max.
    auto r = con.exec(QStringLiteral(
                          "select max(abs(g.qty - (select sum(coalesce(w.fdblProductQuantity, 0)) from WorkBillDetail w "
                          "where w.GZD = g.gzd and trim(w.fstrProductID) = g.pid "
                          "and coalesce(trim(w.fstrProductStyle), '') = g.style))) "
                          "from (select trim(d.FstrsrcID) as gzd, trim(d.fstrProductID) as pid, "
                          "coalesce(trim(d.fstrProductStyle), '') as style, sum(coalesce(d.fdblProductQuantity, 0)) as qty "
                          "from StockOrderDetail d where d.SOD = :n and trim(coalesce(d.FstrsrcID, '')) <> '' "
                          "and trim(coalesce(d.fstrProductID, '')) <> '' "
                          "group by trim(d.FstrsrcID), trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), '')) g"),
                      {{QStringLiteral("n"), billNo}});
    return r.next() && !r.isNull(0) ? std::round(r.value(0).toDouble() * 10000) / 10000 : 0.0;
}

// The purchase bills: total and discount from the header, prices against the newest audited
// receipt, the set price and the bill they were drawn from.
QVariantMap purchaseFigures(db::Connection &con, const QString &code, const QString &billNo)
{
    // The table and column names that vary between the four purchase bills; what they share is
    // worked out once below.
    struct Kind
    {
        const char *master, *detail, *key;
    };
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("SOD"), {"StockOrderMaster", "StockOrderDetail", "SOD"}},
        {QStringLiteral("RKD"), {"IWarehouseMaster", "IWarehouseDetail", "RKD"}},
        {QStringLiteral("RIW"), {"REIWarehouseMaster", "REIWarehouseDetail", "RIW"}},
        {QStringLiteral("CFD"), {"Cggl_CgglFareMaster", "Cggl_CgglFareDetail", "CFD"}},
    };
    QVariantMap f;
    // The caller passes one of the four codes listed above. Another code would give a Kind with
    // null names, so a new purchase bill needs its entry here first.
    const Kind k = kinds.value(code);
    auto r = con.exec(QStringLiteral("select fdblBillMoney, fdbl3 from %1 where %2 = :n").arg(QLatin1String(k.master), QLatin1String(k.key)),
                      {{QStringLiteral("n"), billNo}});
    // Without the bill the map stays empty, and a model condition on one of these figures then
    // stops in localModels with an error instead of being treated as met or not met.
    if (!r.next())
        return f;
    f.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
    f.insert(QStringLiteral("单据折扣(%)"), r.value(1).toDouble());
    // The reference is taken from receipts for all four kinds, and the last argument is false, so
    // a receipt from another supplier counts as well.
    f.insert(QStringLiteral("偏离最近采购价(%)"),
             recentDeviation(con, billNo, k.detail, k.master, k.key, "fstrProductID", "fdblProductPrice", "IWarehouseDetail",
                             "IWarehouseMaster", "RKD", "fstrProductID", "fdblProductPrice", false));
    f.insert(QStringLiteral("偏离设定采购价(%)"), setPriceDeviation(con, billNo, k.detail, k.key));
    // The bill a line was drawn from differs by kind: an order is compared with the job ticket's
    // quantity, a receipt with its order, and a return or invoice with its receipt.
    if (code == QLatin1String("SOD"))
        f.insert(QStringLiteral("偏离工单数量"), ticketQuantityDeviation(con, billNo));
    else if (code == QLatin1String("RKD"))
        f.insert(QStringLiteral("偏离采购订单价格(%)"), receiptOrderDeviation(con, billNo));
    else
        f.insert(QStringLiteral("偏离采购入库价格(%)"), drawnDeviation(con, billNo, code));
    return f;
}

// The figures the bill's own tables give (the same as the server's approval_bill_figures),
// except the credit-limit deviation: the simple edition keeps no receivables to work it out.
QVariantMap builtInFigures(db::Connection &con, const QString &code, const QString &billNo)
{
    // The texts used as keys in this function are what a model's FstrItem columns name.
    // localModels looks them up exactly, so rewording one here breaks the models that use it.
    const QString c = code.trimmed().toUpper();
    QVariantMap f;
    const QVariantMap p{{QStringLiteral("n"), billNo}};
    QString customerSql;
    // Whether the special-customer figure is given; the quotation switches it off.
    bool special = true;
    if (c == QLatin1String("YWD")) {
        // The three sales selects and the quotation's return customer, total and discount in this
        // order, because one common block below reads them by position.
        customerSql = QStringLiteral("select fstrCustomerID, fdblBillMoney, fdbl3 from OperationMaster where YWD = :n");
    } else if (c == QLatin1String("CKD")) {
        customerSql = QStringLiteral("select fstrCustomerID, fdblBillMoney, fdbl3 from OWarehouseMaster where CKD = :n");
    } else if (c == QLatin1String("SSD")) {
        customerSql = QStringLiteral("select fstrCustomerID, fdblBillMoney, fdbl3 from SaleBillMaster where SSD = :n");
    } else if (c == QLatin1String("BGJ")) {
        // The null keeps the column positions equal to the other selects; the discount figure is
        // left out for quotations further down.
        customerSql = QStringLiteral("select fstrCustomerID, fdblBillMoney, null from BGJMaster where BGJ = :n");
        special = false;
    } else if (c == QLatin1String("GZD")) {
        auto r = con.exec(QStringLiteral("select fdblBillMoney, fdbl1 from WorkBillMaster where GZD = :n"), p);
        if (r.next()) {
            const double money = r.value(0).toDouble(), cost = r.value(1).toDouble();
            f.insert(QStringLiteral("单据总额(元)"), money);
            // The sign is kept here, unlike in the price deviations: money 200 and cost 150 give
            // -25, cost 250 gives 25. With an amount of 0 the figure is left out, and a condition
            // that names it ends in the error of localModels.
            if (money != 0)
                f.insert(QStringLiteral("偏离成本金额(%)"), std::round((cost - money) / money * 100 * 10000) / 10000);
        }
        return f;
    } else if (c == QLatin1String("SOD") || c == QLatin1String("RKD") || c == QLatin1String("RIW")
               || c == QLatin1String("CFD")) {
        // The purchase bills have no customer and take their figures from a separate function.
        return purchaseFigures(con, c, billNo);
    } else if (c == QLatin1String("WXD")) {
        auto r = con.exec(QStringLiteral("select fdblBillMoney, fdbl3 from Scgl_WaixieMaster where WXD = :n"), p);
        if (r.next()) {
            f.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
            f.insert(QStringLiteral("单据折扣(%)"), r.value(1).toDouble());
            f.insert(QStringLiteral("偏离报价时价格(%)"), drawnDeviation(con, billNo, c));
        }
        return f;
    } else if (c == QLatin1String("LLD")) {
        // Adds the quantities without their sign, so lines of -3 and 5 give 8.
        auto r = con.exec(QStringLiteral("select m.fstrManualID, (select sum(abs(coalesce(d.fdblProductQuantity, 0))) "
                                         "from DrawMatDetail d where d.LLD = m.LLD) from DrawMatMaster m where m.LLD = :n"),
                          p);
        // Other requisitions get 0 rather than no figure, so that a condition on it can be
        // evaluated and simply compares against zero.
        if (r.next())
            f.insert(QStringLiteral("补料数大于(张)"),
                     text(r.value(0)) == QStringLiteral("生产补料") ? r.value(1).toDouble() : 0.0);
        return f;
    } else {
        // Other bill types have no built-in figures; what they offer comes from a function
        // registered with SetApprovalFigures.
        return f;
    }
    // From here on just the bills with a customer remain: the order, the delivery note, the
    // invoice and the quotation.
    auto r = con.exec(customerSql, p);
    if (!r.next())
        return f;
    const QString customer = text(r.value(0));
    f.insert(QStringLiteral("单据总额(元)"), r.value(1).toDouble());
    if (c != QLatin1String("BGJ"))
        f.insert(QStringLiteral("单据折扣(%)"), r.value(2).toDouble());
    auto u = con.exec(QStringLiteral("select coalesce(fbitProperty1, 0) from Customer where fstrCustomerID = :c"),
                      {{QStringLiteral("c"), customer}});
    // special is tested first, so the customer row is fetched only where it is used. Without a
    // customer record the figure is missing rather than 0.
    if (special && u.next())
        f.insert(QStringLiteral("特种客户,需要审核"), u.value(0).toInt() != 0 ? 1 : 0);
    if (c == QLatin1String("YWD")) {
        // Compares with the same customer's newest other audited order. Orders are compared by
        // fdblPrintPrice, the delivery notes and invoices below by fdblProductPrice.
        f.insert(QStringLiteral("偏离最近销售价(%)"),
                 recentDeviation(con, billNo, "OperationDetail", "OperationMaster", "YWD", "FstrproductId", "fdblPrintPrice",
                                 "OperationDetail", "OperationMaster", "YWD", "FstrproductId", "fdblPrintPrice", true));
        f.insert(QStringLiteral("偏离报价(%)"), orderQuotationDeviation(con, billNo));
    }
    if (c == QLatin1String("SSD")) {
        f.insert(QStringLiteral("偏离最近销售价(%)"),
                 recentDeviation(con, billNo, "SaleBillDetail", "SaleBillMaster", "SSD", "fstrProductID", "fdblProductPrice",
                                 "SaleBillDetail", "SaleBillMaster", "SSD", "fstrProductID", "fdblProductPrice", true));
        f.insert(QStringLiteral("偏离送货单价格(%)"), drawnDeviation(con, billNo, c));
    }
    if (c == QLatin1String("CKD")) {
        f.insert(QStringLiteral("偏离最近销售价(%)"),
                 recentDeviation(con, billNo, "OWarehouseDetail", "OWarehouseMaster", "CKD", "fstrProductID", "fdblProductPrice",
                                 "OWarehouseDetail", "OWarehouseMaster", "CKD", "fstrProductID", "fdblProductPrice", true));
        // The model names the order or the ticket by the delivery setting; both are given.
        f.insert(QStringLiteral("偏离销售订单价格(%)"), drawnDeviation(con, billNo, QStringLiteral("CKD/YWD")));
        f.insert(QStringLiteral("偏离工艺单价格(%)"), drawnDeviation(con, billNo, QStringLiteral("CKD/GZD")));
    }
    // Rounded here because largestValue returns the number as stored.
    if (c == QLatin1String("BGJ"))
        f.insert(QStringLiteral("单价折扣(%)"),
                 std::round(largestValue(con, QStringLiteral("select max(Fdbl4) from BGJDetail where BGJ = :n"), billNo) * 10000)
                     / 10000);
    return f;
}

// The user acting in the workflow, by id: display names are not unique. An unknown user stops
// the step.
struct User
{
    // The server functions identify the user by login, while the local tables record the name and
    // the id, so the three are fetched together.
    int id = 0;
    QString login, name;
};

// Resolves the id at the start of a step, so that an unknown user causes an error before something
// is written.
User userById(db::Connection &con, const QString &userId)
{
    auto r = con.exec(QStringLiteral("select IdUser, LoginName, UserName from UserTable where IdUser = :id"),
                      {{QStringLiteral("id"), userId.trimmed().toInt()}});
    // A text that is not a number becomes id 0 in the query, so an empty id is refused explicitly
    // instead of depending on whether a row 0 exists.
    if (userId.trimmed().isEmpty() || !r.next())
        throw db::DbError(QStringLiteral("[APPROVAL_USER] 用户\"%1\"不存在").arg(userId));
    return User{r.value(0).toInt(), text(r.value(1)), r.value(2).toString()};
}

} // namespace

// The texts a model's condition may use as its comparison. isRangeComparison and ConditionHolds
// test for the same literals, so a new comparison has to be added there too; otherwise it passes
// the check in localModels and then never holds.
QStringList Comparisons()
{
    return {QStringLiteral("大于"),     QStringLiteral("大于等于"), QStringLiteral("小于"),     QStringLiteral("小于等于"),
            QStringLiteral("等于"),     QStringLiteral("不等于"),   QStringLiteral("在范围内"), QStringLiteral("不在范围内")};
}

namespace {
// Tells the two comparisons that take a pair of numbers from those that take a single one.
bool isRangeComparison(const QString &comparison)
{
    const QString c = comparison.trimmed();
    return c == QStringLiteral("在范围内") || c == QStringLiteral("不在范围内");
}
// Reads two numbers with a separator between them: "10~20", "10-20" and "10,20" all give 10 and
// 20. The sign belongs to the number, so "-5--1" gives -5 and -1. A comma separates the bounds and
// is no thousands mark.
const QRegularExpression &rangeValue()
{
    static const QRegularExpression range(QStringLiteral(
        "^([-+]?[0-9]+(?:\\.[0-9]+)?)\\s*(?:~|～|,|，|至|-)\\s*([-+]?[0-9]+(?:\\.[0-9]+)?)$"));
    return range;
}
} // namespace

// Whether a model's value fits its comparison: a pair for the range comparisons, one number for
// the rest. An unknown comparison is treated like a single-number one, so localModels checks the
// comparison itself against Comparisons first.
bool ConditionValueReads(const QString &comparison, const QString &value)
{
    const QString v = value.trimmed();
    return isRangeComparison(comparison) ? rangeValue().match(v).hasMatch() : number(v).has_value();
}

// Evaluates one condition. Input it cannot read gives false, the same as a condition that is not
// met, so a caller that has to tell them apart must check the figure, the comparison and the value
// beforehand, as localModels does.
bool ConditionHolds(const QVariant &figure, const QString &comparison, const QString &value)
{
    if (!figure.isValid() || figure.isNull())
        return false;
    const std::optional<double> fx = number(figure.toString());
    if (!fx)
        return false;
    const double x = *fx;
    const QString c = comparison.trimmed();
    const QString v = value.trimmed();
    if (isRangeComparison(c)) {
        const auto m = rangeValue().match(v);
        if (!m.hasMatch())
            return false;
        const double a = m.captured(1).toDouble(), b = m.captured(2).toDouble();
        // The bounds may be written in either order and both belong to the range: with "20~10",
        // the figures 10 and 20 are inside and 9.99 is outside.
        const double lo = std::min(a, b), hi = std::max(a, b);
        const bool in = x >= lo && x <= hi;
        // The negated comparison is the exact opposite once the range could be read; an unreadable
        // range has already returned false for both.
        return c == QStringLiteral("在范围内") ? in : !in;
    }
    const std::optional<double> n = number(v);
    if (!n)
        return false;
    if (c == QStringLiteral("大于"))
        return x > *n;
    if (c == QStringLiteral("大于等于"))
        return x >= *n;
    if (c == QStringLiteral("小于"))
        return x < *n;
    if (c == QStringLiteral("小于等于"))
        return x <= *n;
    // Exact comparison of doubles. Both sides are parsed from decimal text, so 12.5 equals
    // "12.50", but no tolerance is applied.
    if (c == QStringLiteral("等于"))
        return x == *n;
    if (c == QStringLiteral("不等于"))
        return x != *n;
    return false;
}

// Names the models that still have to approve the bill, in the "[id]name|" form of localModels, or
// an empty string when none does. The call also records requests for them, so it is more than a
// query.
QString ApplicableModels(db::Connection &con, const Bill &bill, const QVariantMap &figures)
{
    if (isPg(con)) {
        // The figures travel to the server as one JSON object whose values are texts.
        QJsonObject o;
        for (auto it = figures.begin(); it != figures.end(); ++it)
            o.insert(it.key(), it.value().toString());
        auto r = con.exec(QStringLiteral("select approval_models(:c, :b, :p, :k, cast(:f as jsonb), :t, :s)"),
                          {{QStringLiteral("c"), bill.code},
                           {QStringLiteral("b"), bill.billNo},
                           {QStringLiteral("p"), bill.person},
                           {QStringLiteral("k"), bill.periodId},
                           {QStringLiteral("f"), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))},
                           {QStringLiteral("t"), bill.masterTable},
                           {QStringLiteral("s"), bill.stateField}});
        return r.next() ? r.value(0).toString() : QString();
    }
    // The requests of several models are committed together. When a condition cannot be evaluated,
    // the exception leaves before the commit.
    db::Transaction tx(con);
    const QString answer = localModels(con, bill, figures);
    tx.commit();
    return answer;
}

// Registers the figure function of a bill type. A second registration replaces the first, and an
// empty function removes the entry.
void SetApprovalFigures(const QString &code, FigureFunction figures)
{
    if (figures)
        figureFunctions().insert(code.toUpper(), std::move(figures));
    else
        figureFunctions().remove(code.toUpper());
}

// Collects a bill's figures for ApplicableModels: first the registered function's, then, on the
// local engine, the built-in ones.
QVariantMap ApprovalFigures(db::Connection &con, const QString &code, const QString &billNo)
{
    const auto f = figureFunctions().value(code.toUpper());
    QVariantMap out = f ? f(con, billNo) : QVariantMap();
    // Inserted last, so a built-in figure replaces a registered one of the same name.
    if (!isPg(con))
        out.insert(builtInFigures(con, code, billNo));
    return out;
}

// Hands a bill off for approval by user userId. Takes the models and memos from Base_CheckTemp, so
// those rows must have been written before the call. Returns warnings about approvers not reached,
// empty when there are none.
QString SendRequests(db::Connection &con, const QString &userId, const QString &billNo)
{
    // Resolved for both engines, because the server function takes the login name and not the id.
    const User user = userById(con, userId);
    const QString loginName = user.name;
    if (isPg(con)) {
        auto r = con.exec(QStringLiteral("select * from SP_SYSTEM_AutoSendCheckMsg(:l, :d)"),
                          {{QStringLiteral("l"), user.login}, {QStringLiteral("d"), billNo}});
        return r.next() ? r.value(QStringLiteral("returnstr")).toString().trimmed() : QString();
    }
    // One transaction covers the models of the bill: if one has no phase or no approver, the
    // exception prevents the commit for the others too.
    db::Transaction tx(con);
    QString warnings;
    // The rows of the hand-off, read completely before the loop starts its own queries and
    // updates.
    struct Temp
    {
        QString mbd, name, memo;
    };
    QList<Temp> temps;
    {
        auto r = con.exec(QStringLiteral("select fstrCheckMbid, fstrCheckMbName, fstrmemo from Base_CheckTemp "
                                         "where fstrBillNumber = :b and trim(coalesce(fstrCheckMbid, '')) <> '' order by fintID"),
                          {{QStringLiteral("b"), billNo}});
        while (r.next())
            temps << Temp{text(r.value(0)), r.value(1).toString(), r.value(2).toString()};
    }
    for (const Temp &t : temps) {
        auto m = con.exec(QStringLiteral("select * from CheckMBMaster where MBD = :m"), {{QStringLiteral("m"), t.mbd}});
        // A model deleted since the hand-off was prepared gives a warning and the others go on,
        // whereas a model without phases throws below.
        if (!m.next()) {
            warnings += QStringLiteral("审核模板\"%1\"不存在\n").arg(t.name);
            continue;
        }
        const QString modelName = m.value(QStringLiteral("fstrMBName")).toString();
        // Filled independently by the loop: kindName comes from the first kind the model covers,
        // table and state field from the first such kind whose header table holds the bill. These
        // can be two different kinds.
        QString kindName, billTable, billState;
        auto k = con.exec(QStringLiteral("select fstrKindFlag, fstrKindName, fstrMasterTable, fstrStateField, fstrBillCode "
                                         "from CheckBillKind order by fstrBillCode"));
        while (k.next()) {
            const QString flag = text(k.value(0));
            if (!KindFlags().contains(flag, Qt::CaseInsensitive) || !flagOn(m.value(flag)))
                continue;
            if (kindName.isEmpty())
                kindName = k.value(1).toString();
            // The request records the bill it asks for: the model's kind whose header table holds it.
            if (billTable.isEmpty() && !localDigest(con, text(k.value(2)), text(k.value(4)), billNo, text(k.value(3))).isEmpty()) {
                billTable = text(k.value(2));
                billState = text(k.value(3));
            }
        }
        // The kind rows are done with before the requests are written.
        k.finish();
        // Looked up before the request is touched, so that a model with no phase to send to is
        // reported at once.
        const std::optional<int> first = nextLevel(con, t.mbd, std::nullopt);
        if (!first)
            throw db::DbError(QStringLiteral("[APPROVAL_NO_PHASE] 审核模板\"%1\"没有审核阶段,未送审").arg(modelName));
        const QVariantMap key{{QStringLiteral("b"), billNo}, {QStringLiteral("m"), t.mbd}};
        // An approval granted meanwhile for the bill as it stands (the last yes came while the
        // hand-off was being typed) holds: it is not asked again.
        if (const std::optional<Request> held = readRequest(con, QStringLiteral("fstrBillNumber = :b and MBD = :m"), key);
            held && held->state == QLatin1String("已批准") && !held->masterTable.isEmpty()
            && held->digest == localDigest(con, held->masterTable, held->code, held->billNo, held->stateField))
            continue;
        // ApplicableModels normally left this row. When it did not, a row is made without a bill
        // code; the table found above is filled in next.
        if (!readRequest(con, QStringLiteral("fstrBillNumber = :b and MBD = :m"), key))
            con.execute(QStringLiteral("insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrKindName, fstrRequester, "
                                       "fstrState) values (:b, :m, :n, :k, :l, '待送审')"),
                        {{QStringLiteral("b"), billNo},
                         {QStringLiteral("m"), t.mbd},
                         {QStringLiteral("n"), modelName},
                         {QStringLiteral("k"), kindName},
                         {QStringLiteral("l"), loginName}});
        // Fills the table only where none is recorded, so the one ApplicableModels stored keeps
        // precedence over the one found by searching.
        if (!billTable.isEmpty())
            con.execute(QStringLiteral("update CheckBillRequest set fstrMasterTable = :t, fstrStateField = :s "
                                       "where fstrBillNumber = :b and MBD = :m and fstrMasterTable is null"),
                        {{QStringLiteral("t"), billTable}, {QStringLiteral("s"), billState}, {QStringLiteral("b"), billNo},
                         {QStringLiteral("m"), t.mbd}});
        // Starts a fresh round: besides the state, the temporary pass and the completion time of
        // an earlier round are cleared, so neither carries over to this hand-off.
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = '审批中', fstrRequester = :l, fstrRequesterID = :uid, "
                                   "fstrMemo = :memo, "
                                   "fbitTempPass = 0, fstrTempPerson = null, fdatTempPass = null, fdatRequest = :now, fdatDone = null "
                                   "where fstrBillNumber = :b and MBD = :m"),
                    {{QStringLiteral("l"), loginName},
                     {QStringLiteral("uid"), QString::number(user.id)},
                     {QStringLiteral("memo"), t.memo},
                     {QStringLiteral("now"), nowSeconds()},
                     {QStringLiteral("b"), billNo},
                     {QStringLiteral("m"), t.mbd}});
        // Read again because the row now combines values from several statements. It exists at
        // this point, since it was found or inserted above, so the optional can be dereferenced.
        Request q = *readRequest(con, QStringLiteral("fstrBillNumber = :b and MBD = :m"), key);
        // The request is for the bill as it stands now.
        q.digest = localDigest(con, q.masterTable, q.code, q.billNo, q.stateField);
        // An empty digest is stored as null. BillChanged and the answer check treat that as a
        // changed bill, not as a match.
        con.execute(QStringLiteral("update CheckBillRequest set fstrBillDigest = :d where fintID = :id"),
                    {{QStringLiteral("d"), q.digest.isEmpty() ? QVariant() : QVariant(q.digest)}, {QStringLiteral("id"), q.id}});
        // Closes the unanswered replies of an earlier round, so an old message can no longer be
        // answered. This has to come before sendPhase, or it would close the new phase's replies
        // as well.
        con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID = :id "
                                   "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                    {{QStringLiteral("id"), q.id}});
        warnings += sendPhase(con, q, *first);
    }
    tx.commit();
    return warnings.trimmed();
}

// Lets a bill through while its requests are still running and tries the audit at once. Returns 0
// when the local audit succeeded; otherwise *refusal, if given, may hold the reason.
int TemporaryPass(db::Connection &con, const QString &userId, const QString &billNo, QString *refusal)
{
    const User user = userById(con, userId);
    const QString loginName = user.name;
    // refusal may be null, so each write to it is guarded. It is emptied first so that no older
    // text is left on an early return.
    if (refusal)
        refusal->clear();
    if (isPg(con)) {
        auto r = con.exec(QStringLiteral("select * from SP_SYSTEM_AutoTempCheckMsg(:l, :d)"),
                          {{QStringLiteral("l"), user.login}, {QStringLiteral("d"), billNo}});
        if (!r.next())
            return 1;
        if (refusal)
            *refusal = r.value(QStringLiteral("returnstr")).toString().trimmed();
        return r.value(QStringLiteral("return_value")).toInt();
    }
    // The feature is a setting that has to be present and equal to -1; a missing row counts as
    // switched off.
    auto o = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = 'YbszCbm16'"));
    if (!o.next() || text(o.value(0)) != QLatin1String("-1"))
        throw db::DbError(QStringLiteral("[APPROVAL_TEMP_OFF] 未启用临时审核功能"));
    db::Transaction tx(con);
    // Marks all running requests of the bill. This comes before the audit because localModels
    // accepts a running request just when the mark is set. The state stays 审批中, so the approvers
    // can still answer.
    const int n = con.execute(QStringLiteral("update CheckBillRequest set fbitTempPass = -1, fstrTempPerson = :l, fdatTempPass = :now "
                                             "where fstrBillNumber = :b and fstrState = '审批中'"),
                              {{QStringLiteral("l"), loginName}, {QStringLiteral("now"), nowSeconds()}, {QStringLiteral("b"), billNo}});
    // Nothing is running, so there is nothing to pass. The result is 1 with an empty refusal.
    if (n == 0)
        return 1;
    // The count above shows that at least one row matches. Of several, the one with the lowest id
    // supplies the bill's table and the requester for the single audit.
    const auto q = readRequest(con, QStringLiteral("fstrBillNumber = :b and fstrState = '审批中'"), {{QStringLiteral("b"), billNo}});
    QString why;
    // No checker is given, as no approver has completed the request.
    const int result = runAudit(con, *q, {}, why);
    // Committed even when the audit refused, so the passes stay in place and the bill can be
    // audited again.
    tx.commit();
    if (refusal)
        *refusal = why;
    return result;
}

// Ends the approvals of a bill, approved ones included. The rows are kept with the state 已消审.
// Locally it opens no transaction of its own, so the two updates belong together only if the
// caller holds one.
void WithdrawApprovals(db::Connection &con, const QString &billNo)
{
    if (isPg(con)) {
        con.exec(QStringLiteral("select approval_withdraw(:b)"), {{QStringLiteral("b"), billNo}}).next();
        return;
    }
    // Closes just the unanswered replies; those already answered keep their record.
    con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID in "
                               "(select fintID from CheckBillRequest where fstrBillNumber = :b) "
                               "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                {{QStringLiteral("b"), billNo}});
    // Requests withdrawn earlier are left out, so their completion time is not overwritten.
    con.execute(QStringLiteral("update CheckBillRequest set fstrState = '已消审', fbitTempPass = 0, fdatDone = :now "
                               "where fstrBillNumber = :b and fstrState <> '已消审'"),
                {{QStringLiteral("b"), billNo}, {QStringLiteral("now"), nowSeconds()}});
}

// To be called after a bill was saved: withdraws the requests whose digest no longer fits the bill
// and returns their model names, one per line, or an empty string when the approvals still stand.
QString BillChanged(db::Connection &con, const QString &billNo)
{
    if (isPg(con)) {
        auto r = con.exec(QStringLiteral("select approval_bill_changed(:b)"), {{QStringLiteral("b"), billNo}});
        return r.next() ? r.value(0).toString().trimmed() : QString();
    }
    QList<Request> running;
    {
        // Just running and approved requests can be voided. One without a header table is left
        // alone, as there is no bill to compare it with.
        auto r = con.exec(QStringLiteral("select fintID from CheckBillRequest where fstrBillNumber = :b "
                                         "and fstrState in ('审批中', '已批准') and fstrMasterTable is not null "
                                         "order by fintID"),
                          {{QStringLiteral("b"), billNo}});
        // The ids are read to the end first, then each request is loaded by its own query.
        QList<int> ids;
        while (r.next())
            ids << r.value(0).toInt();
        r.finish();
        for (int id : ids)
            if (auto q = readRequest(con, QStringLiteral("fintID = :id"), {{QStringLiteral("id"), id}}))
                running << *q;
    }
    QStringList withdrawn;
    for (const Request &q : running) {
        // Equality is judged on content: a bill changed and then changed back matches again and
        // keeps its approval. A request without a digest counts as changed, since nothing shows
        // what was approved.
        if (!q.digest.isEmpty() && q.digest == localDigest(con, q.masterTable, q.code, q.billNo, q.stateField))
            continue;
        const QVariantMap byRequest{{QStringLiteral("id"), q.id}};
        con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID = :id "
                                   "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                    byRequest);
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = '已消审', fbitTempPass = 0, fdatDone = :now "
                                   "where fintID = :id"),
                    {{QStringLiteral("now"), nowSeconds()}, {QStringLiteral("id"), q.id}});
        // Falls back to the model's id, so the list has no blank entry.
        withdrawn << (q.modelName.isEmpty() ? q.mbd : q.modelName);
    }
    return withdrawn.join(u'\n');
}

// Removes a deleted bill's requests so that a later bill with the same number does not inherit
// them. Unlike WithdrawApprovals it deletes the rows.
void BillDeleted(db::Connection &con, const QString &billNo, const QString &masterTable)
{
    if (isPg(con)) {
        con.exec(QStringLiteral("select approval_bill_deleted(:b, :t)"),
                 {{QStringLiteral("b"), billNo}, {QStringLiteral("t"), masterTable}})
            .next();
        return;
    }
    // The table name is lowered here because the statements compare it with a lowered column.
    const QVariantMap p{{QStringLiteral("b"), billNo}, {QStringLiteral("t"), masterTable.toLower()}};
    // Runs before the delete because it finds the replies through the request rows. Comparing the
    // table spares a bill of another type with the same number; a request that records no table is
    // taken to belong to this bill.
    con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID in "
                               "(select fintID from CheckBillRequest where fstrBillNumber = :b "
                               "and lower(coalesce(fstrMasterTable, :t)) = :t) "
                               "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                p);
    con.execute(QStringLiteral("delete from CheckBillRequest where fstrBillNumber = :b "
                               "and lower(coalesce(fstrMasterTable, :t)) = :t"),
                p);
    // The prepared hand-off is removed by bill number alone.
    con.execute(QStringLiteral("delete from Base_CheckTemp where fstrBillNumber = :b"), {{QStringLiteral("b"), billNo}});
}

// Records one approver's answer and moves the request on. Possible outcomes are waiting for
// further answers, the next phase, refusal, a return for a new hand-off, or approval with the
// audit. The returned text is empty unless the bill was approved and its audit refused.
QString SendAnswer(db::Connection &con, const Answer &a)
{
    const User user = userById(con, a.userId);
    if (isPg(con)) {
        auto r = con.exec(QStringLiteral("select * from SP_SYSTEM_RePlayCheckMsg(:l, :d, :s, :j, :m, :c, :memo)"),
                          {{QStringLiteral("l"), user.login},
                           {QStringLiteral("d"), a.billNo},
                           {QStringLiteral("s"), a.smd},
                           {QStringLiteral("j"), a.phaseId},
                           {QStringLiteral("m"), a.modelId},
                           {QStringLiteral("c"), a.check},
                           {QStringLiteral("memo"), a.memo}});
        return r.next() ? r.value(QStringLiteral("returnstr")).toString().trimmed() : QString();
    }
    // Locally "1" is yes and "0" is no; another value is refused before something is written.
    if (a.check != QLatin1String("0") && a.check != QLatin1String("1"))
        throw db::DbError(QStringLiteral("[APPROVAL_ANSWER] 请选择回答"));
    db::Transaction tx(con);
    const QList<int> ids{user.id};
    int replyId = 0, level = 0, need = 1, requestId = 0;
    QString phaseName;
    {
        // Looks for an open reply in this message that is addressed to the user. Answered and
        // closed replies are excluded, which also prevents answering twice.
        auto r = con.exec(QStringLiteral("select fintID, fstrToUserID, fintLevel, fintNeed, fintRequestID, fstrJdName "
                                         "from Base_SendReplyDetail where SMD = :s and fstrAnswer is null "
                                         "and coalesce(fbitClosed, 0) = 0 order by fintOrder"),
                          {{QStringLiteral("s"), a.smd}});
        while (r.next() && replyId == 0) {
            if (!ids.contains(text(r.value(1)).toInt()))
                continue;
            replyId = r.value(0).toInt();
            level = r.value(2).toInt();
            // The number of approvals stored when the phase was sent, with 1 for a row that has
            // none.
            need = r.isNull(3) ? 1 : r.value(3).toInt();
            requestId = r.value(4).toInt();
            phaseName = r.value(5).toString();
        }
    }
    // Covers a user who was not asked, one who has answered already and a phase closed in the
    // meantime.
    if (replyId == 0)
        throw db::DbError(QStringLiteral("[APPROVAL_NOT_HOLDER] 您没有此消息待回复的审批"));
    // The answer is stored before it is evaluated, so the count of approvals further down already
    // includes it.
    con.execute(QStringLiteral("update Base_SendReplyDetail set fstrAnswer = :c, fstrReplyUser = :l, fdatReply = :now, fstrMemo = :memo "
                               "where fintID = :id"),
                {{QStringLiteral("c"), a.check},
                 {QStringLiteral("l"), user.name},
                 {QStringLiteral("now"), nowSeconds()},
                 {QStringLiteral("memo"), a.memo.left(200)},
                 {QStringLiteral("id"), replyId}});
    const auto q = readRequest(con, QStringLiteral("fintID = :id"), {{QStringLiteral("id"), requestId}});
    // The request is gone or no longer running, for instance withdrawn. The answer stays on record
    // and has no further effect.
    if (!q || q->state != QStringLiteral("审批中")) {
        tx.commit();
        return {};
    }
    // Recipient list for the result messages. It stays empty when the request has no numeric
    // requester id, and sendMessage then writes the sender's copy without a recipient.
    QList<int> requester;
    if (bool ok = false; q->requesterId.toInt(&ok), ok)
        requester << q->requesterId.toInt();
    const QVariantMap byRequest{{QStringLiteral("id"), q->id}};
    // An answer about a bill changed since its hand-off is recorded, but the request waits for a
    // new hand-off and the requester is told.
    if (!q->masterTable.isEmpty()
        && (q->digest.isEmpty() || q->digest != localDigest(con, q->masterTable, q->code, q->billNo, q->stateField))) {
        // Back to waiting to be sent, with the temporary pass cleared, whether the answer was yes
        // or no.
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = '待送审', fbitTempPass = 0, fdatDone = :now "
                                   "where fintID = :id"),
                    {{QStringLiteral("now"), nowSeconds()}, {QStringLiteral("id"), q->id}});
        // The remaining approvers were asked about the old content, so their replies are closed
        // too.
        con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID = :id "
                                   "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                    byRequest);
        sendMessage(con, QStringLiteral("3"), user.name, QString::number(user.id), requester,
                    QStringLiteral("单据已修改,需重新送审:") + q->kindName + u' ' + q->billNo,
                    q->modelName + u' ' + user.name + QStringLiteral(": ") + a.memo, *q, QStringLiteral("待送审"));
        tx.commit();
        return {};
    }
    // A single no ends the request, no matter how many approvals the phase has or still needs.
    if (a.check == QLatin1String("0")) {
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = '未批准', fdatDone = :now where fintID = :id"),
                    {{QStringLiteral("now"), nowSeconds()}, {QStringLiteral("id"), q->id}});
        // Closes the open replies of the whole request, as nobody else's answer can change the
        // result.
        con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID = :id "
                                   "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                    byRequest);
        sendMessage(con, QStringLiteral("3"), user.name, QString::number(user.id), requester,
                    QStringLiteral("审批未通过:") + q->kindName + u' ' + q->billNo,
                    phaseName + u' ' + user.name + QStringLiteral(": ") + a.memo, *q, QStringLiteral("未批准"));
        tx.commit();
        return {};
    }
    // Counts different users with a yes in this message. A message belongs to one phase, so
    // approvals from an earlier phase or an earlier hand-off are not counted.
    auto c = con.exec(QStringLiteral("select count(distinct fstrToUserID) from Base_SendReplyDetail "
                                     "where fintRequestID = :id and SMD = :s and fstrAnswer = '1'"),
                      {{QStringLiteral("id"), q->id}, {QStringLiteral("s"), a.smd}});
    const int yes = c.next() ? c.value(0).toInt() : 0;
    // With two approvals needed and one given, the phase stays open and the other approvers can
    // still answer.
    if (yes < need) {
        tx.commit();
        return {};
    }
    // The phase has enough approvals, so the approvers who have not answered are released from it.
    con.execute(QStringLiteral("update Base_SendReplyDetail set fbitClosed = 1 where fintRequestID = :id and fintLevel = :l "
                               "and fstrAnswer is null and coalesce(fbitClosed, 0) = 0"),
                {{QStringLiteral("id"), q->id}, {QStringLiteral("l"), level}});
    // The stored digest is kept for the next phase, so the later approvers decide on the same
    // content. If that phase has no approver, sendPhase throws and this answer is not committed.
    if (const auto next = nextLevel(con, q->mbd, level)) {
        sendPhase(con, *q, *next);
        tx.commit();
        return {};
    }
    // Has to precede the count and the audit: the count would otherwise find this request still
    // running, and localModels would ask for its model again.
    con.execute(QStringLiteral("update CheckBillRequest set fstrState = '已批准', fdatDone = :now where fintID = :id"),
                {{QStringLiteral("now"), nowSeconds()}, {QStringLiteral("id"), q->id}});
    // A bill can have requests for several models. Others still running or refused hold back the
    // audit; the one approved last triggers it.
    auto open = con.exec(QStringLiteral("select count(*) from CheckBillRequest where fstrBillNumber = :b "
                                        "and fstrState in ('审批中', '未批准')"),
                         {{QStringLiteral("b"), q->billNo}});
    const bool last = open.next() && open.value(0).toInt() == 0;
    open.finish();
    QString notice;
    if (last) {
        QString refusal;
        // The return value is not needed here: a refusal text is what tells the requester and the
        // approver that the audit did not go through.
        runAudit(con, *q, user.name, refusal);
        if (!refusal.isEmpty())
            notice = QStringLiteral("已批准,但单据审核未通过: ") + refusal;
    }
    // Sent after the audit so that a refusal can be added to the approval message on a line of its
    // own.
    sendMessage(con, QStringLiteral("3"), user.name, QString::number(user.id), requester, QStringLiteral("审批通过:") + q->kindName + u' ' + q->billNo,
                q->modelName + u' ' + user.name + QStringLiteral(": ") + a.memo + (notice.isEmpty() ? QString() : u'\n' + notice), *q,
                QStringLiteral("已批准"));
    // Also reached when the audit refused, so the approval is kept and the bill can be audited
    // again without asking the approvers once more.
    tx.commit();
    return notice;
}

} // namespace approval
