#pragma once
// The registers and line lists of the purchasing and warehouse bills, one configured window for
// all of them: a description (columns, the list statement of the default window, the unaudited
// switch, the filter tree, the document a row opens, the add right, a hand close of open lines)
// on the document-list base, which brings the grid, filter, print, export, column settings and
// title sorting. The statements come from the rules files (Purc_Lists_Rules, the stores' list
// rules); every value in them is bound.
#include "core/LineCloses.h"
#include "core/OperationDocuListFrm.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QList>
#include <QMap>
#include <QVariantMap>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;

namespace billlists {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// What the statements depend on besides the rows: the login day, the start of the default window
// (the first day of the month before the login month), the period end, the open-item tolerance
// and the edition.
struct Context
{
    QDate loginDate;
    QDate lastMonthStart;
    QDate periodEnd;
    double tolerance = 1;
    bool simple = false;
};
// The context of the logged-in session.
Context SessionContext();

// How a column shows its value.
enum class Show {
    Plain,
    ShortNumber,  // a bill number ending in six digits as the number they make ("000012" shows 12)
    WithUnit,     // a quantity in QtyFormat, a blank and the row's unit (unitField); empty stays empty
    MonthDayTime, // a date and time as "MM-dd hh:mm"
    PrintState,   // "已打印" / "未打印"
    CopyState,    // "禁止拷贝" / "允许拷贝"
    Money         // "0.00"
};

struct Column
{
    QString field;
    QString title; // "upper|lower" gives a two-level title
    int width = 80;
    bool hidden = false;
    bool sum = false;
    Show show = Show::Plain;
    QString unitField = {}; // the row's unit: shown with the value (Show::WithUnit), and the sum footer's unit
    // A display format of the login context (money, price, quantity, percent, money and currency).
    widgets::FormatMarker format = widgets::FormatMarker::None;
};

// The bill number as a list shows it: the value of its last six characters when they are digits,
// otherwise the number as stored.
QString ShortBillNumber(const QString &number);

struct ListConfig
{
    QString className;     // the registered name
    QString objectName;    // the window's object name (layouts, help page)
    QString caption;
    QString documentClass; // the document window a row opens and a new bill is made in
    QString keyField;      // the rows' bill number
    QString filterSource;  // table or view of the filter builder
    QString currencyField;
    QString sortColumn;    // the tree's children walk the rows sorted by it; empty: as listed
    QList<Column> columns;
    // The list of the default window; unaudited: the switch is ticked.
    std::function<Statement(const Context &, bool unaudited)> list;
    // The list that clearing the switch loads; empty function: the default window again.
    std::function<Statement(const Context &)> switchOffList = {};
    // The filter builder's condition; empty function: none.
    std::function<QString(const Context &, bool unaudited, QVariantMap &params)> condition = {};
    // The roots of the filter tree; empty function: no tree.
    std::function<QList<production::FilterRoot>(const Context &)> roots = {};
    bool unauditedSwitch = false;   // the check box "未审核单据"
    bool doubleClickOpens = true;   // a double click on a row opens its bill (the picture column always does)
    bool newBill = true;            // the add button, enabled by the document's add right
    bool combineSwitch = false;     // the check box "组合筛选" and the label of the chosen values
    QMap<QString, QString> combineWords = {}; // a value root's column and its word in the label
    std::optional<wq::CloseCommand> close = {}; // "调整" in the grid's pop-up menu
    // Refresh reloads the starting rows (a line list: the default window, unaudited while the
    // switch is ticked) instead of running the current rows' statement again (a register).
    bool refreshStartsOver = false;
};

} // namespace billlists

class TStockBillListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TStockBillListFrm(const billlists::ListConfig &config, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr;  // "未审核单据"
    QCheckBox *CombineChk = nullptr; // "组合筛选"
    QLabel *FilterLbl = nullptr;     // the combined conditions
    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr;           // "调整"

    const billlists::ListConfig &config() const { return m_config; }
    // The switch: the unaudited bills, or the default list again.
    void CheckBox1Click();
    // Closes the current line ("调整") and reopens the list.
    bool CloseCurrentLine();

protected:
    void onBeforeOpen() override;
    void onFormShow() override;

private:
    void applyCondition();
    void showCombined();
    billlists::ListConfig m_config;
};

// Registers the list under its class name.
void RegisterStockBillList(const billlists::ListConfig &config);
