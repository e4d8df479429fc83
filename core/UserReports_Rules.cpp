/*
 * Turns report definitions kept in Custom_Query and Custom_Query_Detail into parameterised select
 * statements over a view or a set-returning function. A typed object name is checked against the
 * database catalogue, the parameter rows are brought in line with the function's signature, and
 * ViewCall or FunctionCall then builds the statement with its bound values. Where customer
 * visibility is restricted, ColumnsProbe yields a statement that shows the result's columns, and
 * VisibleCustomersCall uses those columns to wrap the call in a filter. Catalogue lookups work on
 * PostgreSQL only and give empty results elsewhere.
 */
#include "core/UserReports_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace userreports {

namespace {
// One form serves both the dates the rules produce and the check of typed dates.
const QString DateForm = QStringLiteral("yyyy-MM-dd");

bool isPg(db::Connection &con)
{
    return con.dialect() == db::Dialect::PostgreSQL;
}

// The one set-returning function of that name (the oldest when it is overloaded).
QVariant functionOid(db::Connection &con, const QString &function)
{
    // The name is compared exactly, so it has to be in the catalogue's spelling, as CatalogueName
    // returns it.
    db::Result r = con.exec(QStringLiteral("select p.oid from pg_proc p where p.pronamespace = cast(:schema as regnamespace) "
                                           "and p.proname = :name and p.proretset "
                                           "order by p.oid limit 1"),
                            {{QStringLiteral("schema"), Schema}, {QStringLiteral("name"), function}});
    // An invalid value means no such function; FunctionParameters tests for that.
    return r.next() ? r.value(0) : QVariant();
}
} // namespace

QStringList RuleWords()
{
    // RuleValue computes only the first three words; the other five give an empty text there.
    return {QStringLiteral("开始日期"), QStringLiteral("结束日期"), QStringLiteral("当天日期"), QStringLiteral("选择客户"),
            QStringLiteral("选择供应商"), QStringLiteral("选择职员"), QStringLiteral("选择驾驶员"), QStringLiteral("选择设备")};
}

bool LoadDefinition(db::Connection &con, int id, Definition &out)
{
    db::Result r = con.exec(QStringLiteral("select ID, fstrWindows_Caption, fstrSQL_NAME, fbitIS_VIEW, fstr1, fstr2 "
                                           "from Custom_Query where ID = :id"),
                            {{QStringLiteral("id"), id}});
    // When the report does not exist, out is left as the caller passed it.
    if (!r.next())
        return false;
    out.id = r.value(0).toInt();
    out.caption = r.value(1).toString();
    out.sqlName = r.value(2).toString().trimmed();
    // Any non-zero number marks a view, so -1 counts as well as 1.
    out.isView = r.value(3).toInt() != 0;
    out.mask = r.value(4).toString().trimmed();
    // Empty pieces are dropped: "80,120," gives two widths.
    out.widths = r.value(5).toString().split(u',', Qt::SkipEmptyParts);
    return true;
}

QList<QPair<int, QString>> ReportMenu(db::Connection &con)
{
    QList<QPair<int, QString>> out;
    db::Result r = con.exec(QStringLiteral("select ID, fstrWindows_Caption from Custom_Query order by ID"));
    while (r.next())
        out.append({r.value(0).toInt(), r.value(1).toString()});
    return out;
}

QStringList ReportObjects(db::Connection &con, bool views)
{
    QStringList out;
    // On another database the list is empty, so CatalogueName finds nothing and RowRefusal refuses
    // every name.
    if (!isPg(con))
        return out;
    // Only functions that return sets are listed, and distinct shows an overloaded name once.
    db::Result r = con.exec(views ? QStringLiteral("select table_name from information_schema.views where table_schema = :schema order by 1")
                                  : QStringLiteral("select distinct p.proname from pg_proc p where p.pronamespace = cast(:schema as regnamespace) "
                                                   "and p.proretset order by 1"),
                            {{QStringLiteral("schema"), Schema}});
    while (r.next()) {
        const QString name = r.value(0).toString();
        // Names that contain a double quote are left out, so CatalogueName does not return one
        // either.
        if (!name.contains(u'"'))
            out << name;
    }
    return out;
}

// Returns the catalogue's own spelling, not the typed one, because QuoteIdent makes the name
// case-sensitive. If Sales and sales both exist, typing sales finds the second by the exact pass;
// the pass that ignores case would take whichever is listed first.
QString CatalogueName(db::Connection &con, const QString &typed, bool isView)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || !isPg(con))
        return {};
    // The exact spelling first, then one that differs only in letter case.
    for (const QString &want : {name}) {
        for (const QString &candidate : ReportObjects(con, isView))
            if (candidate == want)
                return candidate;
        for (const QString &candidate : ReportObjects(con, isView))
            if (candidate.compare(want, Qt::CaseInsensitive) == 0)
                return candidate;
    }
    return {};
}

QString RowRefusal(db::Connection &con, const QString &caption, const QString &sqlName, bool isView)
{
    // An empty result means the row is accepted. The two checks for missing text come first, as
    // the catalogue check queries the database.
    if (caption.trimmed().isEmpty())
        return NoCaptionMsg;
    if (sqlName.trimmed().isEmpty())
        return NoSqlNameMsg;
    if (CatalogueName(con, sqlName, isView).isEmpty())
        return BadSqlNameMsg;
    return {};
}

QString QuoteIdent(const QString &name)
{
    QString q = name;
    // An inner quote is doubled, so a"b becomes "a""b" and stays one identifier.
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString QualifiedName(const QString &name)
{
    // Only the object name is quoted; Schema goes in as it stands, so the server folds its letter
    // case.
    return Schema + u'.' + QuoteIdent(name);
}

QString TypeWord(const QString &sqlType)
{
    const QString t = sqlType.trimmed().toLower();
    static const QStringList numbers{QStringLiteral("numeric"), QStringLiteral("decimal"), QStringLiteral("real"),
                                     QStringLiteral("double"), QStringLiteral("money"), QStringLiteral("integer"),
                                     QStringLiteral("smallint"), QStringLiteral("bigint"), QStringLiteral("int")};
    // The start of the name is compared because types can carry more text, as "double precision"
    // and "numeric(12,2)" do.
    for (const QString &n : numbers)
        if (t.startsWith(n))
            return QStringLiteral("ftfloat");
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date"))
        return QStringLiteral("ftdatetime");
    if (t == QLatin1String("boolean"))
        return QStringLiteral("ftboolean");
    // Types that match none of the tests are handled as text, for example "character varying".
    return QStringLiteral("ftstring");
}

// A function with input parameters only has null in proallargtypes and proargmodes, so the query
// falls back to proargtypes and counts each parameter as input. The ordinality keeps the declared
// order.
QList<Parameter> FunctionParameters(db::Connection &con, const QString &function)
{
    QList<Parameter> out;
    if (!isPg(con))
        return out;
    const QVariant oid = functionOid(con, function);
    // An unknown function gives an empty list, the same as a function without parameters.
    if (!oid.isValid())
        return out;
    // Input parameters only (in, inout); the columns of "returns table" are not asked for.
    db::Result r = con.exec(QStringLiteral("select u.nm, format_type(u.ty, null) from pg_proc p, "
                                           "unnest(coalesce(p.proallargtypes, p.proargtypes::oid[]), "
                                           "p.proargnames, p.proargmodes) with ordinality as u(ty, nm, md, ord) "
                                           "where p.oid = :oid and coalesce(u.md, 'i') in ('i', 'b') order by u.ord"),
                            {{QStringLiteral("oid"), oid}});
    while (r.next()) {
        const QString name = r.value(0).toString();
        if (name.isEmpty())
            continue; // an unnamed parameter keeps its default
        const QString type = r.value(1).toString();
        out.append({name, type, TypeWord(type)});
    }
    return out;
}

QList<ParamRow> ParameterRows(db::Connection &con, int reportId)
{
    QList<ParamRow> out;
    // Sorting by ID puts the oldest row first; ReconcileParameters relies on this when it keeps
    // the first of two rows with one name.
    db::Result r = con.exec(QStringLiteral("select ID, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, fstrPROC_Value, fstr1 "
                                           "from Custom_Query_Detail where ID_1 = :id order by ID"),
                            {{QStringLiteral("id"), reportId}});
    while (r.next())
        out.append({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
                    r.value(3).toString(), r.value(4).toString().trimmed(), r.value(5).toString()});
    return out;
}

// Makes the stored rows match the function's named input parameters. With parameters a and b and
// stored rows a, a and c, the second a and c are deleted, the first a gets its type refreshed and
// b is inserted. When FunctionParameters returns nothing, all rows of the report are deleted.
QList<ParamRow> ReconcileParameters(db::Connection &con, int reportId, const QString &function)
{
    const QList<Parameter> params = FunctionParameters(con, function);
    const QList<ParamRow> rows = ParameterRows(con, reportId);
    // wanted holds the names the function has, present the names that already kept a row.
    QSet<QString> wanted, present;
    for (const Parameter &p : params)
        wanted.insert(p.name);
    // The deletes, updates and inserts belong together and are committed as one change.
    db::Transaction tx(con);
    for (const ParamRow &row : rows) {
        if (!wanted.contains(row.name) || present.contains(row.name))
            con.execute(QStringLiteral("delete from Custom_Query_Detail where ID = :id"), {{QStringLiteral("id"), row.rowId}});
        else
            present.insert(row.name);
    }
    for (const Parameter &p : params) {
        if (present.contains(p.name)) {
            // Only the type is rewritten, so the caption, the rule and the last value the user
            // stored survive a changed function.
            con.execute(QStringLiteral("update Custom_Query_Detail set fstrPROC_Type = :type where ID_1 = :report "
                                       "and fstrPROC_Parameter = :name"),
                        {{QStringLiteral("type"), p.typeWord}, {QStringLiteral("report"), reportId}, {QStringLiteral("name"), p.name}});
            continue;
        }
        // A new row takes the parameter name as its first caption and starts without a rule or a
        // last value.
        con.execute(QStringLiteral("insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, "
                                   "fstrPROC_Value, fstr1) values (:report, :name, :type, :name, '', '')"),
                    {{QStringLiteral("report"), reportId}, {QStringLiteral("name"), p.name}, {QStringLiteral("type"), p.typeWord}});
    }
    tx.commit();
    // The rows are read again so that the caller gets the IDs of the new ones.
    return ParameterRows(con, reportId);
}

QString RuleValue(const QString &rule)
{
    if (rule == QStringLiteral("开始日期"))
        return LastMonthStartDate.toString(DateForm);
    if (rule == QStringLiteral("结束日期"))
        return PeriodEndDate.toString(DateForm);
    if (rule == QStringLiteral("当天日期"))
        return LoginDate.toString(DateForm);
    // Other words give an empty text, which FunctionCall treats like any missing value.
    return {};
}

Call ViewCall(const QString &view)
{
    return {QStringLiteral("select * from %1").arg(QualifiedName(view)), {}};
}

// Builds the call with named arguments, which is what allows a parameter to be left out. The
// values are bound, while the parameter names and types become part of the statement, quoted or
// taken from the catalogue.
Call FunctionCall(db::Connection &con, const QString &function, const QList<ParamRow> &rows, ValueSource source)
{
    QHash<QString, QString> types;
    for (const Parameter &p : FunctionParameters(con, function))
        types.insert(p.name, p.sqlType);
    Call call;
    QStringList args;
    for (const ParamRow &row : rows) {
        // The value comes either from the row's rule or from the one last stored, trimmed here so
        // that blanks count as empty.
        QString value = source == ValueSource::Rules ? RuleValue(row.rule) : row.value.trimmed();
        if (source == ValueSource::LastValues && row.typeWord == QLatin1String("ftstring"))
            value = row.value; // texts as typed
        if (value.isEmpty()) {
            if (row.typeWord == QLatin1String("ftdatetime"))
                continue; // the function's own default
            // An empty text cannot be cast to a number or a boolean, so 0 stands in; an empty
            // string parameter is passed as it is.
            if (row.typeWord == QLatin1String("ftfloat") || row.typeWord == QLatin1String("ftboolean"))
                value = QStringLiteral("0");
        }
        // A parameter the function no longer has is passed as text and fails at the server.
        const QString type = types.value(row.name, QStringLiteral("text"));
        // The number counts the arguments written so far, so a skipped date leaves no gap: an
        // empty date followed by a numeric qty gives "qty" => cast(:p0 as numeric).
        const QString key = QStringLiteral("p%1").arg(args.size());
        args << QuoteIdent(row.name) + QStringLiteral(" => cast(:") + key + QStringLiteral(" as ") + type + u')';
        call.params.insert(key, value);
    }
    // Both places are filled in one arg call, so a percent sign in a function name is not taken
    // for a place. Without arguments the brackets stay empty.
    call.sql = QStringLiteral("select * from %1(%2)").arg(QualifiedName(function), args.join(QStringLiteral(", ")));
    return call;
}

// An empty result means the value is accepted; otherwise the message to show comes back. Type
// words without a check of their own accept any text.
QString ValueRefusal(const QString &typeWord, const QString &value)
{
    const QString v = value.trimmed();
    // An empty value is always taken: it passes as 0, '' or the function's default.
    if (v.isEmpty())
        return {};
    if (typeWord == QLatin1String("ftboolean"))
        return v == QLatin1String("0") || v == QLatin1String("1") ? QString() : BooleanMsg;
    if (typeWord == QLatin1String("ftfloat")) {
        // Digits and a point only: "*" would not reach the server as a number.
        bool ok = false;
        v.toDouble(&ok);
        return v.isEmpty() || (ok && IsNumberText(v, false) && !v.contains(u'*')) ? QString() : NumberMsg;
    }
    // The text must be a real calendar date: "2024-02-30" is refused.
    if (typeWord == QLatin1String("ftdatetime"))
        return v.isEmpty() || QDate::fromString(v, DateForm).isValid() ? QString() : DateMsg;
    return {};
}

void StoreValue(db::Connection &con, int rowId, const QString &value)
{
    // In Custom_Query_Detail the column fstr1 holds the last value; in Custom_Query the column of
    // the same name holds the mask.
    con.execute(QStringLiteral("update Custom_Query_Detail set fstr1 = :v where ID = :id"),
                {{QStringLiteral("v"), value}, {QStringLiteral("id"), rowId}});
}

void StoreCaptionAndRule(db::Connection &con, int rowId, const QString &caption, const QString &rule)
{
    // The rule word goes into fstrPROC_Value, the column ParameterRows reads back as the rule; the
    // last value in fstr1 is not touched.
    con.execute(QStringLiteral("update Custom_Query_Detail set fstrPROC_Caption = :c, fstrPROC_Value = :r where ID = :id"),
                {{QStringLiteral("c"), caption}, {QStringLiteral("r"), rule}, {QStringLiteral("id"), rowId}});
}

void StoreMask(db::Connection &con, int reportId, const QString &mask)
{
    con.execute(QStringLiteral("update Custom_Query set fstr1 = :m where ID = :id"),
                {{QStringLiteral("m"), mask}, {QStringLiteral("id"), reportId}});
}

void StoreWidths(db::Connection &con, int reportId, const QString &widths)
{
    // The text is the comma-separated list that LoadDefinition splits into widths.
    con.execute(QStringLiteral("update Custom_Query set fstr2 = :w where ID = :id"),
                {{QStringLiteral("w"), widths}, {QStringLiteral("id"), reportId}});
}

void DeleteReport(db::Connection &con, int reportId)
{
    db::Transaction tx(con);
    // The parameter rows go first and in the same transaction, so no committed state has rows
    // whose report is gone.
    con.execute(QStringLiteral("delete from Custom_Query_Detail where ID_1 = :id"), {{QStringLiteral("id"), reportId}});
    con.execute(QStringLiteral("delete from Custom_Query where ID = :id"), {{QStringLiteral("id"), reportId}});
    tx.commit();
}

// Finds the result column that identifies the customer and returns a condition keeping the rows
// whose customer is visible. It returns an empty text, and leaves params alone, when no column is
// recognised or no restriction applies. A row with null in that column matches no customer and
// drops out.
QString VisibleCustomersCondition(const QStringList &columns, const QString &rowAlias, QVariantMap &params)
{
    // The column is one of these spellings as the result gives it, so it is quoted as it stands.
    static const QStringList codeColumns{QStringLiteral("fstrCustomerID"), QStringLiteral("客户编号"),
                                         QStringLiteral("客户代码"), QStringLiteral("客户ID")};
    static const QStringList nameColumns{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"),
                                         QStringLiteral("客户")};
    auto named = [&columns](const QStringList &spellings) {
        // The first match in result order wins. Blanks and letter case are ignored in the
        // comparison, but the name is returned unchanged because it is quoted later.
        for (const QString &c : columns)
            if (spellings.contains(c.trimmed(), Qt::CaseInsensitive))
                return c;
        return QString();
    };
    // A code column is preferred; the name columns are tried only when there is none.
    QString column = named(codeColumns);
    const bool byCode = !column.isEmpty();
    if (!byCode)
        column = named(nameColumns);
    if (column.isEmpty() || column.contains(u'"'))
        return {};
    // The parameters are collected apart and handed over only once a condition is certain to be
    // returned.
    QVariantMap bound;
    const QString visible = CustomerVisibleCondition(QStringLiteral("vc.fstrCustomerID"), bound);
    if (visible.isEmpty())
        return {};
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        params.insert(it.key(), it.value());
    // With alias ur and a column 客户编号 this gives ur."客户编号", compared with vc.fstrCustomerID.
    const QString row = (rowAlias.isEmpty() ? QString() : rowAlias + u'.') + u'"' + column + u'"';
    return QStringLiteral("exists (select 1 from Customer vc where vc.%1 = %2 and %3)")
        .arg(byCode ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrCustomerName"), row, visible);
}

Call VisibleCustomersCall(const Call &call, const QStringList &columns)
{
    // The copy starts with the call's own parameters, and the condition adds its own beside them,
    // as both parts end up in one statement.
    Call out{QString(), call.params};
    const QString condition = VisibleCustomersCondition(columns, QStringLiteral("ur"), out.params);
    if (condition.isEmpty())
        return call;
    // The original statement becomes a subquery named ur, so the filter works the same for a view
    // and a function.
    out.sql = QStringLiteral("select ur.* from (%1) ur where %2").arg(call.sql, condition);
    return out;
}

// The false condition returns the column names without any rows; those names are what
// VisibleCustomersCall needs.
Call ColumnsProbe(const Call &call)
{
    QVariantMap bound;
    // Only whether a restriction exists matters here, so the bound values are discarded. The empty
    // statement tells the caller that no probe is needed.
    if (CustomerVisibleCondition(QStringLiteral("vc.fstrCustomerID"), bound).isEmpty())
        return {QString(), {}};
    return {QStringLiteral("select ur.* from (%1) ur where 1 = 0").arg(call.sql), call.params};
}

} // namespace userreports
