#pragma once
// The business dashboard's statements and tables: the four chart pages (the server function that
// fills a page's two session tables, the tables and their value column), today's lists, the
// favourites, and the main-window action behind a row of today's lists.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace dashboard {

struct Statement
{
    QString sql;
    QVariantMap params;
};

struct Page
{
    const char *tab;       // the tab strip's label
    const char *title;     // the chart's title
    const char *fill;      // the server function filling the page's tables for a period
    const char *thisYear;  // the session table of the period's year
    const char *lastYear;  // ... of the year before
    const char *value;     // the value column of both
};
const QList<Page> &Pages();

// Fills page's two tables for the period ("yyyyMM").
Statement FillPage(int page, const QString &period);
// Reads one of page's tables by month.
Statement ReadPageTable(int page, bool lastYear);

Statement TodayBills();
Statement TodayFinance();
Statement CashAndBank();
// The favourite reports (true) or data windows (false) of reportLib.
Statement Favourites(bool reports);

// The main-window action a double click on today's bills runs for the row's kind (any other kind
// opens the process sheets).
QString BillAction(const QString &kind);
// ... on today's finance; empty for a figure without a window.
QString FinanceAction(const QString &figure);

} // namespace dashboard
