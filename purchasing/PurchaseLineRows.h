#pragma once
// The purchase line model on a document's datasets: a line read from and written back to the
// detail row, the totals to and from the master row, and the lines carried from purchase orders
// into receipts (push and pull).
#include "purchasing/PurchaseLineModel.h"

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace purchase {

// The line columns that carry other names in the simple edition.
struct LineFieldNames
{
    QString count = QStringLiteral("fdbl5");
    QString countUnit = QStringLiteral("fstr5");
    QString amount = QStringLiteral("fdblWBMoney");
    QString remark = QStringLiteral("fstr2");
    static LineFieldNames forEdition(bool simple);
};

PurchaseLine ReadLine(const db::DataSet &lines, int row, const LineFieldNames &names);
// Writes the line into the current row (put into edit state when browsing).
void WriteLine(db::DataSet &lines, const PurchaseLine &line, const LineFieldNames &names);
QList<PurchaseLine> ReadLines(const db::DataSet &lines, const LineFieldNames &names);
DocumentTotals ReadTotals(const db::DataSet &master);
void WriteTotals(db::DataSet &master, const DocumentTotals &totals);
// The header's totals as the bill's lines give them (lines with a material only), and the bill's
// amount at its rate (a rate of 0 counting as 1).
void SumLineTotals(db::DataSet &master, const db::DataSet &lines, const LineFieldNames &names);

// Completes the current row of a document's lines as it is posted: the stock quantity by the
// material's purchase factor and the discount against the reference price (a simple edition's
// order line: the material's group name instead).
void CompleteLineRow(db::Connection &con, db::DataSet &lines, const PurchaseLineModel &model, const LineFieldNames &names,
                     bool simple);

// The column a grid field stands for.
LineColumn ColumnOfField(const QString &field, const LineFieldNames &names);

// An order line carried into a receipt.
struct CarriedLine
{
    PurchaseLine line;
    QString name, customItem, productUnit, taxCode, memo, warehouseId, warehouseName, sourceNo;
    int sourceLine = 0;
    double sourcePrice = 0;
};

// The lines of an order (those numbered in lines; all when empty), in line order, as receipt
// lines: a line with arrivals carries its remaining count and the quantity that count gives by
// the line's size, unit and gram weight; the money follows from the receipt model at rate. The
// default warehouse is the material's first stock row.
QList<CarriedLine> CarryOrderLines(db::Connection &con, const QString &orderNo, const QList<int> &lines,
                                   const PurchaseLineModel &receiptModel, double rate, bool simple);

// True while some line of the order has something left to receive (the lines CarryOrderLines
// would carry): an order received in full has nothing to push into a receipt.
bool OrderLeftToReceive(db::Connection &con, const QString &orderNo, bool simple);

// Appends the carried lines to a receipt's lines (each posted).
void AppendCarriedLines(db::DataSet &lines, const QList<CarriedLine> &carried, const LineFieldNames &names);

// The pull's open orders of a supplier: audited, not closed for copying, with a line whose
// count rounded to two decimals times OpenItemTolerance exceeds its rounded arrivals. Values
// :supplier and :tolerance. A line closed by hand (kind "SOD") is not open.
QString OpenOrdersSql(bool simple);
// The lines of an order as the pull shows them (all lines but those closed by hand, with what
// arrived). Value :no.
QString OrderLinesSql(bool simple);

} // namespace purchase
