#pragma once
// The finished-goods stock count ("成品盘点", bill type CCP) and the product scrap ("成品报废",
// bill type BFD) without a window: their line tables, the book stock a count loads and the line
// figures. Both bills book through their server functions (SP_CALC_CCP, SP_CALC_BFD).
#include "core/ColumnMap.h"
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace productstock {

// The full edition's working tables of the lines.
QStringList CountLineTable();
QStringList ScrapLineTable();

// The finished-goods stock at the end of a day that is not zero, one row per customer, product,
// size and custom item (summed over the warehouses), columns by lower-case name, in the order
// the count takes them; of the customers the user may see.
QList<QVariantMap> BookStock(db::Connection &con, const QDate &day);

// The book stock at the end of a day of one customer's product, size and custom item (summed
// over the warehouses; 0 when there is none): what a loaded line holds for the same item, and what
// the count's confirmation checks a line against.
double BookStockOf(db::Connection &con, const QDate &day, const QString &customerId, const QString &productId,
                   const QString &size, const QString &define);

// A book-stock row into a count line (stock row -> count line). The counted quantity starts
// empty: a line nobody counts books nothing.
inline const docform::ColumnMap BookStockToCountLine{
    {"fstrproductid", "fstrProductID"},
    {"fstrproductname", "fstrProductName"},
    {"fstrproductstyle", "fstrProductStyle"},
    {"fstrcustomerid", "fstr1"},
    {"fstrcustomername", "fstr2"},
    {"fstrproductunit", "fstrProductUnit"},
    {"qmsl", "FDBL1"},
    {"fstrdefine", "fstr5"},
};

// A product of the customer's catalogue picked into a line (catalogue row -> line).
inline const docform::ColumnMap CatalogueItemToLine{
    {"fstrcpid", "fstrProductID"},
    {"fstrcpname", "fstrProductName"},
    {"fstrcpstyle", "fstrProductStyle"},
    {"fstrcpunit", "fstrProductUnit"},
};

// The difference a count line shows and books: counted less book stock (no book stock counts
// as 0). A line never counted (NULL) has no difference (NULL) and books nothing.
QVariant CountDifference(const QVariant &counted, const QVariant &book);

// The counted quantity is typed: "12。5" reads 12.5; a text still being typed ("12.") or no
// number answers false.
bool ReadTypedQuantity(QString text, double *value);

} // namespace productstock
