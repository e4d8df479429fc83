#pragma once
// User-defined reports: the statements of the report editor, its name picker and parameter
// dialog, and of the report window. A report names a view or a set-returning function of the
// reporting schema rpt; the name is looked up in the catalogue before it is stored and again
// before it is run, so only such objects are ever reached, and every value travels bound.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace userreports {

inline const QString Schema = QStringLiteral("rpt");

// Messages of the editor and the parameter dialog.
inline const QString NoCaptionMsg = QStringLiteral("报表名不能为空！");
inline const QString NoSqlNameMsg = QStringLiteral("SQL脚本名不能为空！");
inline const QString BadSqlNameMsg = QStringLiteral("SQL脚本名字可能不正确，不能执行创建报表！");
inline const QString BooleanMsg = QStringLiteral("请输入0或1，0表是否，1表示是");
inline const QString NumberMsg = QStringLiteral("请输入数字");
inline const QString DateMsg = QStringLiteral("日期格式不正确");

// The default rules offered for a parameter.
QStringList RuleWords();

struct Definition
{
    int id = 0;
    QString caption;
    QString sqlName;
    bool isView = true;
    QString mask;       // "1"/"0" per column, empty: none
    QStringList widths; // one per column, empty: none
};
bool LoadDefinition(db::Connection &con, int id, Definition &out);

// The reports for the main window's menu: id and name, in id order.
QList<QPair<int, QString>> ReportMenu(db::Connection &con);

// Views (or set-returning functions) of the reporting schema, by name.
QStringList ReportObjects(db::Connection &con, bool views);
// The catalogue's spelling of a view or function of the reporting schema named so (letter case
// aside); empty when there is none, or the name cannot be quoted safely.
QString CatalogueName(db::Connection &con, const QString &typed, bool isView);
// Why a report row cannot be stored (the editor's checks), or empty.
QString RowRefusal(db::Connection &con, const QString &caption, const QString &sqlName, bool isView);

// A name written as the server reads it: in double quotes.
QString QuoteIdent(const QString &name);
// The view as the list filter selects from it: rpt."name".
QString QualifiedName(const QString &name);

struct Parameter
{
    QString name;
    QString sqlType; // the catalogue's spelling, used for the cast
    QString typeWord;
};
// The input parameters of the function, in order.
QList<Parameter> FunctionParameters(db::Connection &con, const QString &function);
QString TypeWord(const QString &sqlType);

struct ParamRow
{
    int rowId = 0;
    QString name, typeWord, caption, rule, value;
};
QList<ParamRow> ParameterRows(db::Connection &con, int reportId);
// Matches the report's parameter rows to the function: new parameters are appended, vanished
// ones removed; captions, rules and last values stay. Returns the rows after.
QList<ParamRow> ReconcileParameters(db::Connection &con, int reportId, const QString &function);

struct Call
{
    QString sql;
    QVariantMap params;
};
// Opening: values from the rules (dates from the login context), others empty.
// Filtering: the values last entered. Empty values: numbers and flags 0, texts '', date-times left
// out, so the function's default applies.
enum class ValueSource { Rules, LastValues };
Call FunctionCall(db::Connection &con, const QString &function, const QList<ParamRow> &rows, ValueSource source);
Call ViewCall(const QString &view);
// The value a rule gives at opening (empty for the picker words and no rule).
QString RuleValue(const QString &rule);

// Why a value typed in the parameter dialog is refused for its type word, or empty (an empty
// value is never refused).
QString ValueRefusal(const QString &typeWord, const QString &value);
// The value of one parameter row, stored at once.
void StoreValue(db::Connection &con, int rowId, const QString &value);
void StoreCaptionAndRule(db::Connection &con, int rowId, const QString &caption, const QString &rule);

void StoreMask(db::Connection &con, int reportId, const QString &mask);
void StoreWidths(db::Connection &con, int reportId, const QString &widths);
// Deletes the report and its parameter rows in one transaction.
void DeleteReport(db::Connection &con, int reportId);

// A report whose result names a customer (a column of the customer's code, else of its name) shows
// a user who sees only some customers the rows of those only (rows naming no customer are left
// out with them). The condition on such a row, the column qualified by rowAlias when it is not
// empty, with its values bound into params; empty when the user sees every customer or no
// column names one.
QString VisibleCustomersCondition(const QStringList &columns, const QString &rowAlias, QVariantMap &params);
// The call narrowed so; the call itself when nothing narrows it.
Call VisibleCustomersCall(const Call &call, const QStringList &columns);
// The report's statement read for its columns only (no rows), for a user who sees only some
// customers; empty for a user who sees them all.
Call ColumnsProbe(const Call &call);

} // namespace userreports
