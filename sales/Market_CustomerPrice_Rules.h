#pragma once
// What the customer price history reads: the newest audited prices of one customer and item
// from one source's view, and the names shown beside the codes.
#include <QString>

namespace db {
class Connection;
}

namespace customerprice {

// The sources, one check box each.
enum class Source { None, Quotations, Orders, Invoices, Deliveries };

// The newest lines of a source for :customer and :product, at most :n; customerCondition is the
// customer-rights condition (" and ...", bound values) or empty. None: an empty text.
QString SourceSql(Source source, const QString &customerCondition = {});
// The view a source reads (a source whose view is not installed lists nothing).
QString viewOf(Source s);
QString CustomerName(db::Connection &con, const QString &customerId);
QString ItemName(db::Connection &con, const QString &productId);

} // namespace customerprice
