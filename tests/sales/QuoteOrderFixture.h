#pragma once
// Quotations for the quotation-to-order tests on the demo company: an audited quotation of a
// customer with given lines, and a line's parts and process rows as the content editor stores them.
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace quotefixture {

struct Line
{
    double quantity;
    double price;
    double money;
};

// An audited quotation (copying open) of `customer` at exchange rate `rate` with these lines,
// numbered 1 …; line n's product is "Q<n>", its size template "模板<n>", its remark "备注<n>".
void insertQuotation(db::Connection &con, const QString &no, const QString &customer, const QList<Line> &lines,
                     double rate = 1);
// Two parts ("封面", material cost 120.5 and "内页", 80.25) and three process rows of quotation
// line `line`.
void insertContent(db::Connection &con, const QString &no, int line);

} // namespace quotefixture
