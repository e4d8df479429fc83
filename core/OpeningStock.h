#pragma once
// The simple edition's stock adjustment: it keeps its stock as opening rows (StockInit for
// materials, CpStockInit for finished products) plus the audited movements, so setting a stock
// figure means writing the opening row of its key so that opening row and movements together
// give the typed figure. Each step runs in one transaction with every value bound.
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace openingstock {

enum class Operation { Add = 0, Change = 1, Delete = 2 };

// Sheets of a paper material into its stock unit: gram weight × sheets × width × length (mm)
// ÷ 10^12 for tons ("吨"), ÷ 10^9 otherwise. A size without "*" gives the sheets themselves; no
// result when the gram weight is not above 0 or the size is not "width*length" in numbers.
std::optional<double> SheetsToQuantity(double gramWeight, double sheets, const QString &size, const QString &unit);

// The material's gram weight (fdblxs) and unit.
struct MaterialUnit
{
    double gramWeight = 0;
    QString unit;
};
MaterialUnit MaterialUnitOf(db::Connection &con, const QString &material);

struct MaterialRow
{
    QString material;
    QString name;
    QString style;
    QString warehouse; // warehouse name; its code is looked up
    double sheets = 0; // auxiliary quantity (fdbljs)
    double quantity = 0; // fdblqcsl
    QString sheetUnit;   // fstrBatch
    QString unit;        // fstrProductunit
};

struct ProductRow
{
    QString customerId;
    QString customerName;
    QString product;
    QString name;
    QString style;
    double quantity = 0;
    QString unit;
};

// Add: replaces every opening row of the key by one; Change: sets the key's figures (one row
// carries them, others of the key are set to 0; a key without a row gets one); Delete: removes
// the key's opening rows. The stored opening figures are the typed ones less what the key's
// audited movements add up to, so the stock queries show the typed figures. The key's worth becomes
// the typed quantity at the key's average cost (its opening's price where nothing is held), the
// opening money carrying the difference, and an opening keeps its day (a new one stands no later
// than the key's first movement). The operation log
// gets its line. A refused key (empty material, warehouse, product or customer) throws.
void WriteMaterial(db::Connection &con, Operation op, const MaterialRow &row, const QDateTime &now);
void WriteProduct(db::Connection &con, Operation op, const ProductRow &row, const QDateTime &now);

// The stock figures of a key as the stock queries show them (opening rows plus movements).
double MaterialStock(db::Connection &con, const QString &material, const QString &style, const QString &warehouse,
                     double *sheets = nullptr);
double ProductStock(db::Connection &con, const QString &customerId, const QString &product, const QString &style);

} // namespace openingstock
