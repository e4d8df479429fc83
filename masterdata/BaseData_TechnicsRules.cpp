/*
 * Holds the rules for writing, checking and deleting processes, priced items and their steps, and
 * fills the rows that a process picker reads. Each function works on the connection its caller
 * passes in; what is kept between calls is a fixed name text and a session key made once per run.
 * Items hang on their process by its code, while steps hang on their item by name alone, so a
 * renamed item needs a separate call to take its steps along. A simple flag selects the edition,
 * which changes how flags are stored and which deletions are refused.
 */
#include "masterdata/BaseData_TechnicsRules.h"
#include "core/BillRules.h"
#include "platform/data/Connection.h"
#include <QDateTime>
#include <QUuid>

namespace technics {

namespace {
// The bytes are read as UTF-8, so literals must reach here in that encoding; otherwise comparisons
// with stored stage and mode texts would fail.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}
QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *s : items)
        out << QString::fromUtf8(s);
    return out;
}
} // namespace

bool IsSystemProcess(const QString &name)
{
    // The system's own processes are named in one text: a process whose name is any part of it
    // ("印刷", "版材", "菲林", and the printing panel's "S印刷") stays.
    static const QString systemNames = text("S印刷,版材,菲林");
    const QString n = name.trimmed();
    // contains() is true for an empty string, so without the first test a blank name would count
    // as a system process.
    return !n.isEmpty() && systemNames.contains(n);
}

// The stage is compared exactly, without trimming, so a caller passes it as ReadProcessFields
// returns it. The listed texts are also data: IsGradedMethod looks for a mark inside them, so
// rewording an entry can change how it is treated.
QStringList PricingMethods(const QString &stage)
{
    if (stage == text("印刷"))
        return list({"按固定价格", "按起印价+千印*(色数+专色*2)", "按色令", "按印版", "按起印价+千印*(色数+专色*2)(分级)",
                     "指定数量", "按指定面积*指定数量", "按印张面积*印张数*指定数量", "按印张面积*2*印张数*指定数量"});
    if (stage == text("印前"))
        return list({"按固定价格", "按色数", "按印张面积", "按P数*色数", "按P数", "按色数*付数", "按色数*印张面积",
                     "按色数*印张面积*2", "按P数*产品数", "按指定数量", "按指定面积", "按印张面积*印张数",
                     "按印张面积*2*印张数", "按印张数量", "按印张数量*色数", "按指定面积*指定数量"});
    if (stage == text("印后"))
        return list({"按固定价格", "按印张数量", "按印张数量(分级)", "按印张面积", "按印张面积*2", "按色数*付数", "按指定数量",
                     "按指定面积", "按产品数量", "按产品数量(分级)", "按P面积*P/2数*产品数", "按P面积*P数*产品数",
                     "按P数*产品数", "按印张面积*印张数", "按印张面积*2*印张数", "按指定数量*印张数", "按指定数量*产品数",
                     "按指定面积*印张数", "按指定面积*产品数", "按指定面积*指定数量", "按印张面积*印张数*指定数量",
                     "按印张面积*2*印张数*指定数量"});
    return {};
}

// The mark "分级" inside the text decides: "按产品数量(分级)" is graded and "按产品数量" is not. No prepress
// method carries it, while the printing and post-press lists do.
bool IsGradedMethod(const QString &method)
{
    return method.contains(text("分级"));
}

QStringList PricingUnits()
{
    return list({"千印", "m2", "cm2", "mm2", "元", "次", "块", "张", "个", "本", "P"});
}

QStringList ReportingModes()
{
    return list({"按印张数", "按产品数", "按千印(<3000)", "按千印", "按长度", "按每付(5000)分摊", "按印次", "其它情况"});
}

QStringList SimpleReportingModes()
{
    return list({"按印张数", "按产品数", "按印版张数", "按印版付数", "按贴数"});
}

QStringList DispatchModes()
{
    return list({"发外加工", "内部加工"});
}

QStringList ReportingUnits()
{
    return list({"千印", "张", "m", "个", "本", "只"});
}

QStringList StepMethods()
{
    return list({"固定值", "按递增变化"});
}

// Just the sheet mode and the two thousand-print modes imply a unit. "按产品数", for example, returns
// an empty text, which the caller must take as "leave the unit alone" and not as a unit to store.
QString ReportingUnitForMode(const QString &mode)
{
    if (mode == text("按印张数"))
        return text("张");
    if (mode == text("按千印(<3000)") || mode == text("按千印"))
        return text("千印");
    return {};
}

// Updates by code, so the row must already exist; with an unknown code the statement matches
// nothing. The stage is written as given, without a check that it is one of the three.
void WriteNewProcessFields(db::Connection &con, const QString &code, const ProcessFields &f, bool simple)
{
    // A set flag is stored as 1 in the full edition and -1 in the simple one. ReadProcessFields
    // tests for non-zero and so reads both.
    const int on = simple ? -1 : 1;
    const bool printing = !simple && f.stage == text("印刷");
    // The input's name is derived from the code: code "05" gives "S05". Dispatch is kept as the
    // text "-1" or "0", unlike the numeric flags, and the caption flag is -1 in both editions.
    QVariantMap p{{QStringLiteral("stage"), f.stage},
                  {QStringLiteral("code"), code},
                  {QStringLiteral("sc"), f.production ? on : 0},
                  {QStringLiteral("bj"), f.quotation ? on : 0},
                  {QStringLiteral("dispatch"), f.dispatch ? QStringLiteral("-1") : QStringLiteral("0")},
                  {QStringLiteral("hide"), f.hideCaption ? -1 : 0},
                  {QStringLiteral("edt"), QStringLiteral("S") + code},
                  // The process's own input on the job ticket's panel: the printing panel is laid
                  // out tighter than the other two (the simple edition has the printing layout only).
                  {QStringLiteral("left"), printing || simple ? 30 : 33},
                  {QStringLiteral("top"), printing || simple ? 8 : 15},
                  {QStringLiteral("lblleft"), printing || simple ? 5 : 2}};
    QString sql = QStringLiteral("update gxb set fstr1 = :stage, fbitSc = :sc, fbitBj = :bj, fstr3 = :dispatch,"
                                 " captionIsShow = :hide, EdtName = :edt, Edtleft = :left, Edttop = :top,"
                                 " EdtHeight = 20, EdtWidth = 89, Lblwidth = 30, Lblleft = :lblleft");
    // gxOrder is left untouched in the simple edition; InitSelGxRows then falls back to the code
    // wherever it is null.
    if (!simple)
        sql += QStringLiteral(", gxOrder = :code");
    sql += QStringLiteral(" where fstrGxId = :code");
    con.execute(sql, p);
}

// An unknown code is no error here: the result keeps its defaults, an empty stage and all flags
// false.
ProcessFields ReadProcessFields(db::Connection &con, const QString &code)
{
    ProcessFields f;
    // Values are fetched by position below, so the order of this select list and the indexes must
    // change together: fstr3 is 0, fstr1 is 1, up to captionIsShow at 4.
    auto r = con.exec(QStringLiteral("select fstr3, fstr1, fbitBj, fbitSc, captionIsShow from gxb where fstrGxId = :code"),
                      {{QStringLiteral("code"), code}});
    if (r.next()) {
        f.stage = r.value(1).toString().trimmed();
        f.quotation = r.value(2).toInt() != 0;
        f.production = r.value(3).toInt() != 0;
        f.hideCaption = !r.isNull(4) && r.value(4).toInt() != 0;
        f.dispatch = r.value(0).toString().trimmed() == QLatin1String("-1");
    }
    return f;
}

// Both updates find their rows by the code, which stays the same, so the old name is not needed to
// reach the items. The trimmed name is used for both, which keeps the two copies equal.
void ModifyProcess(db::Connection &con, const QString &code, const QString &name, const ProcessFields &f, bool simple)
{
    const int on = simple ? -1 : 1;
    const QString trimmed = name.trimmed();
    db::Transaction tx(con);
    con.execute(QStringLiteral("update gxb set fstrGxName = :name, fstr1 = :stage, fbitSc = :sc, fbitBj = :bj,"
                               " fstr3 = :dispatch, captionIsShow = :hide where fstrGxId = :code"),
                {{QStringLiteral("name"), trimmed},
                 {QStringLiteral("stage"), f.stage},
                 {QStringLiteral("sc"), f.production ? on : 0},
                 {QStringLiteral("bj"), f.quotation ? on : 0},
                 {QStringLiteral("dispatch"), f.dispatch ? QStringLiteral("-1") : QStringLiteral("0")},
                 {QStringLiteral("hide"), f.hideCaption ? -1 : 0},
                 {QStringLiteral("code"), code}});
    // Items are joined to their process by name in the costing: they follow the rename.
    con.execute(QStringLiteral("update gxprice set fstrGxName = :name where fstrGxId = :code"),
                {{QStringLiteral("name"), trimmed}, {QStringLiteral("code"), code}});
    // Committed only after both updates, so that a process and its items do not end up under
    // different names.
    tx.commit();
}

bool ProcessHasItems(db::Connection &con, const QString &code)
{
    auto r = con.exec(QStringLiteral("select 1 from gxprice where fstrGxId = :code"), {{QStringLiteral("code"), code}});
    return r.next();
}

// The system-name test comes first and needs no query; it applies to the full edition only. In the
// simple edition a process named "印刷" can be refused solely for having items. This only reports:
// the caller has to ask before it deletes.
DeleteRefusal ProcessDeleteRefusal(db::Connection &con, const QString &code, const QString &name, bool simple)
{
    if (!simple && IsSystemProcess(name))
        return DeleteRefusal::SystemProcess;
    if (ProcessHasItems(con, code))
        return DeleteRefusal::HasItems;
    return DeleteRefusal::None;
}

QString DeleteRefusalText(DeleteRefusal r)
{
    switch (r) {
    case DeleteRefusal::SystemProcess:
        return text("系统定义变量，不能删除");
    case DeleteRefusal::HasItems:
        return text("此工序有详细内容存在,不能删除");
    // No refusal gives an empty text, so callers can test the text as well as the enum value.
    case DeleteRefusal::None:
        break;
    }
    return {};
}

// The search covers the items of all processes, because steps are found by item name alone. Pass
// an item's own fintorder to leave it out: item 12 keeping its name is then not reported as a
// clash with itself. The name is compared as given, without trimming.
bool ItemNameTaken(db::Connection &con, const QString &name, qint64 exceptOrder)
{
    auto r = con.exec(QStringLiteral("select 1 from gxprice where fstrGxName2 = :name and fintorder <> :ord"),
                      {{QStringLiteral("name"), name}, {QStringLiteral("ord"), exceptOrder}});
    return r.next();
}

QString ItemDeleteRefusal(db::Connection &con, const QString &name)
{
    return MasterDataUseRefusal(con, QStringLiteral("PROCESS"), name);
}

// The item's row goes by its key, its steps by name. If another item carries the same name the
// steps are kept, since that item reads them too.
void DeleteItem(db::Connection &con, qint64 order, const QString &name)
{
    db::Transaction tx(con);
    // Steps are keyed by the item's name only: they go with the item, so that a later item of
    // the same name starts without them.
    if (!ItemNameTaken(con, name, order))
        con.execute(QStringLiteral("delete from gxprice1 where fstrGxName2 = :name"), {{QStringLiteral("name"), name}});
    con.execute(QStringLiteral("delete from gxprice where fintorder = :ord"), {{QStringLiteral("ord"), order}});
    tx.commit();
}

// The static is initialised on the first call and returned unchanged afterwards, so rows written
// and rows read in one run carry the same key.
QString SelGxSessionKey()
{
    static const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

// Clears this user's rows for the session first and then inserts afresh, all in one transaction,
// so repeated calls do not pile up duplicates. The phase is compared exactly; an unknown or empty
// one falls through to all three stages.
void InitSelGxRows(db::Connection &con, const QString &userId, const QString &session, const QString &phase)
{
    const double uid = userId.trimmed().toDouble();
    const QDateTime now = QDateTime::currentDateTime();
    // These values are shared by each inserted row, including one timestamp for the whole call,
    // which a later call compares with its one-day limit.
    const QVariantMap owner{{QStringLiteral("uid"), uid}, {QStringLiteral("s"), session}, {QStringLiteral("now"), now}};
    db::Transaction tx(con);
    // A selection is read right after its showing: rows older than a day are of ended sessions.
    con.execute(QStringLiteral("delete from SelGx where Fdbl1 = :uid and (fstrSession = :s or fdatCreated is null or fdatCreated < :old)"),
                {{QStringLiteral("uid"), uid}, {QStringLiteral("s"), session}, {QStringLiteral("old"), now.addDays(-1)}});
    // Copies the top-level processes of one stage into the selection. The names are collected in a
    // list first, so the inserts start only after the query has been read to its end.
    auto insertStage = [&](const QString &stage) {
        auto r = con.exec(QStringLiteral("select fstrGxName, coalesce(gxOrder, fstrGxId) from gxb"
                                         " where length(fstrGxId) = 2 and fstrGxId <> '99' and fstr1 = :stage"
                                         " order by coalesce(gxOrder, fstrGxId), fstrGxId"),
                          {{QStringLiteral("stage"), stage}});
        QList<std::pair<QString, QVariant>> rows;
        while (r.next()) {
            bool numeric = false;
            // The sort key is a text in the catalogue but a number in Fdbl4: "05" becomes 5. A key
            // that does not parse, such as "A1", is stored without a value instead of as 0, which
            // would look like a real position.
            const double order = r.value(1).toString().toDouble(&numeric);
            rows.append({r.value(0).toString(), numeric ? QVariant(order) : QVariant()});
        }
        for (const auto &[name, order] : rows) {
            QVariantMap p = owner;
            p.insert(QStringLiteral("name"), name);
            p.insert(QStringLiteral("stage"), stage);
            p.insert(QStringLiteral("ord"), order);
            con.execute(QStringLiteral("insert into SelGx (fstrSession, fstrGxName, Fstrtype, Fbit1, Fdbl1, Fdbl4, fdatCreated)"
                                       " values (:s, :name, :stage, 0, :uid, :ord, :now)"),
                        p);
        }
    };
    // Printing is a single fixed row that is not looked up in gxb, so it appears whatever the
    // catalogue holds. Its name serves as its type too, and its sort value is always 5.
    auto insertPrinting = [&] {
        QVariantMap p = owner;
        p.insert(QStringLiteral("name"), text("印刷"));
        con.execute(QStringLiteral("insert into SelGx (fstrSession, fstrGxName, Fstrtype, Fbit1, Fdbl1, Fdbl4, fdatCreated)"
                                   " values (:s, :name, :name, 0, :uid, 5, :now)"),
                    p);
    };
    if (phase == text("印前")) {
        insertStage(phase);
    } else if (phase == text("印刷")) {
        insertPrinting();
    } else if (phase == text("印后")) {
        insertStage(phase);
    } else {
        insertStage(text("印前"));
        insertPrinting();
        insertStage(text("印后"));
    }
    tx.commit();
}

QString ItemStepsSql()
{
    return QStringLiteral("select * from gxprice1 where fstrGxName2 = :n order by fdbl3");
}

// The condition is never true, so the result has the table's columns but no rows, which lets a
// grid for a new item be laid out like that of an existing one.
QString NoStepsSql()
{
    return QStringLiteral("select * from gxprice1 where 1 = 0");
}

QString ProcessItemSql()
{
    return QStringLiteral("select * from gxprice where fstrGxId = :id and fstrGxName2 = :name");
}

// A null and an empty fstr2 both count as "no parent". An item that already has a parent is not
// offered, which keeps the nesting to one level, and leaving out exceptName stops an item from
// becoming its own parent.
QStringList ParentItemNames(db::Connection &con, const QString &processId, const QString &exceptName)
{
    QStringList names;
    auto r = con.exec(QStringLiteral("select fstrGxName2 from gxprice where fstrGxId = :id and coalesce(fstr2, '') = ''"
                                     " and fstrGxName2 <> :self order by fintorder"),
                      {{QStringLiteral("id"), processId}, {QStringLiteral("self"), exceptName}});
    while (r.next())
        names << r.value(0).toString();
    return names;
}

// Deletes by name without looking for other items of that name, so the caller must settle
// ItemNameTaken first; otherwise the steps of an existing item would be lost.
void NewItemSteps(db::Connection &con, const QString &name)
{
    con.execute(QStringLiteral("delete from gxprice1 where fstrGxName2 = :n"), {{QStringLiteral("n"), name}});
}

// Moves each step row found under the old name, so it needs the name as it was before the save.
void RenameItemSteps(db::Connection &con, const QString &oldName, const QString &newName)
{
    con.execute(QStringLiteral("update gxprice1 set fstrGxName2 = :n where fstrGxName2 = :old"),
                {{QStringLiteral("n"), newName}, {QStringLiteral("old"), oldName}});
}

} // namespace technics
