#pragma once
// The sales statistics without a window: the 27 statistics as one table of their differences,
// which of them the sales-analysis dialog opens, and the statements of the lists, the detail
// drill and its monthly bars. Every value is bound; the procedure names come from the table.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace xsfx {

struct Statement
{
    QString sql;
    QVariantMap params;
};

enum class Page { Customer, Item };
enum class Drill { None, SellDetail, DeliveryLines };

struct StatWindow
{
    const char *className;
    const char *caption;
    const char *procedure;
    Page page;
    const char *sType;      // the item page's split: "" none, "0" by customer, "1" by salesman
    const char *groups;     // grouping columns "field:title;field:title"
    const char *titles;     // amount titles: je1/je2/je3 (customer page) or sl/je (item page)
    const char *chartLabel; // the column naming a slice; nullptr: no chart
    Drill drill;
    bool settings;          // "设置" stays in the function menu
};

const QList<StatWindow> &StatWindows();
const StatWindow *FindStatWindow(const QString &className);

// The amount columns of a page in order.
QStringList AmountFields(Page page);
// The column whose values the pie shows.
QString ChartValueField(Page page);

// The list: the window's procedure over the conditions for the logged-in user.
Statement ListStatement(const StatWindow &w, const QString &id, const QString &sType, const QDate &start,
                        const QDate &end);
// "name 日期从 yyyy-MM-dd 到yyyy-MM-dd".
QString Heading(const QString &name, const QDate &start, const QDate &end);

// The dialog's dispatch. kind: 0 "销售发票", 1 "销售订单", 2 "送货单".
// Customer page grouping: 0 "按客户统计", 1 "按分类统计", 2 "按销售人员统计".
QString CustomerPageWindow(int kind, int grouping);
// Item page grouping: 0 "按物料统计", 1 "按分类统计"; sub the split code.
QString ItemPageWindow(int kind, int grouping, const QString &sub);
// The split code of the item page's boxes: "1" wins when both are ticked, empty when neither.
QString SubGrouping(bool byCustomer, bool bySalesman);

// The detail window: the customer's audited bills of the kinds, made in [start, end + 1 day).
Statement DetailStatement(const QString &customerId, const QDate &start, const QDate &end);
// Its bars: the twelve periods ending at period, the customer's audited bills of kind sType.
Statement BarsStatement(const QString &period, const QString &customerId, const QString &sType);

} // namespace xsfx
