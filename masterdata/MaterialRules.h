#pragma once
// The rules of the shared material dataset and of a material's stock rows, optional suppliers
// and category rights: defaults of a new row, the checks before a post, the generated codes, the
// in-use test and the cascade delete, the roll-or-sheet reading of a typed size, the copy, and
// the statements of both editions. The windows call these; tests call them headless.
#include "masterdata/PostingRules.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace materials {

// The code of a new material: the category prefix and the serial above the highest one in use
// (at least minSerial), "0001" first. Past "9999" it throws partners::CodeRangeFull.
QString NextMaterialCode(db::Connection &con, const QString &prefix, int minSerial = 1);
// The category's own two-letter prefix (productsort.SortDefault), trimmed; empty when none.
QString CategoryPrefix(db::Connection &con, const QString &categoryId);
QString CategoryName(db::Connection &con, const QString &categoryId);

// Defaults of a freshly inserted material; the category comes from the open list's tree.
void ApplyMaterialDefaults(db::DataSet &ds, const QString &categoryId, const QString &categoryName);
// The first failed check's message, empty when the row may be posted. Completes what the checks
// fill in (short name, grammage of sheets, factors of equal units, the recent purchase price).
QString MaterialCheckMessage(db::DataSet &ds);
// The question asked before a material in tons without grammage is saved.
QString TonsWithoutGrammageQuestion();

void InstallMaterialRules(db::DataSet &ds, partners::CategorySource categoryOfNewRow = {});
// Posts the current material in one transaction. A new row whose drawn code was taken meanwhile
// by another workstation is renumbered once and posted again. False when a rule refused it.
bool PostMaterial(db::DataSet &ds);
// Deletes the current material with its stock rows in one transaction, after the in-use test
// and the user's confirmation. False when refused.
bool DeleteMaterial(db::DataSet &ds);

// Whether the material is used (stock ledger, opening stock, the purchase, stores and job ticket
// documents naming it: IsRecordInUse kind 3); the reason is left in UsageMessage.
bool MaterialInUse(const QString &id);

// ---- sizes of stock rows ----

// The length from which a typed paper size is a roll: 4000 when AdhesiveMaterialUnit is "mm",
// 400 for any other unit.
double RollLengthThreshold();
struct SizeReading
{
    enum Kind { Wait, Apply, Invalid } kind = Wait;
    QString size;       // the size to store (Apply)
    QString unit;       // the row unit it gives (Apply)
    QString editorText; // the text the editor should show (a length ".5" becomes "0.5")
};
// Reads a size typed into a stock row of a material with that base unit and grammage. While
// typing (final false) a text that ends in a point, or in a zero after a decimal point of the
// number being typed, waits for more input; final reads it as it stands.
SizeReading ReadSize(const QString &typed, const QString &baseUnit, double grammage, bool final = false);
QString InvalidSizeMessage();

// ---- stock of a stock row ----

// The stock of one material, size, custom item and warehouse at a date. Until the stock
// look-ups: the stock ledger (a test may install its own source).
using StockQuantitySource = std::function<double(const QString &materialId, const QString &style, const QString &define,
                                                 const QString &warehouseId, const QDate &date)>;
void SetStockQuantitySource(StockQuantitySource source);
double StockQuantity(const QString &materialId, const QString &style, const QString &define, const QString &warehouseId,
                     const QDate &date);
// The stock column's text of the current stock row: empty without a warehouse, negative as 0.
QString StockRowText(const db::DataSet &stock);
QString StockRowHoldsStockMessage();
// What a row whose opening the key's bills were booked against says to 删除.
QString StockRowMovedMessage();
QString StockRowQuestion();

// Rules of the stock-row dataset of one material: defaults of a new row and the checks before a
// post. material gives the card's material (code, base unit, name, grammage).
struct MaterialOfRows
{
    QString id, baseUnit, name;
    double grammage = 0;
};
void InstallStockRowRules(db::DataSet &stock, std::function<MaterialOfRows()> material);
// The popup "删除": drops a pending insert; otherwise asks and deletes the current row only when
// it holds no stock and, holding an opening, its key has no movements (saying why it stays). True
// when a row went.
bool DeleteStockRow(db::DataSet &stock);

// ---- copy ----

// Copies the material into a new one of the category; the new code, or empty on failure.
QString CopyMaterial(const QString &id, const QString &categoryId);
QString CopyFailedMessage();

// ---- optional suppliers ----

// The optional suppliers of the material (the rows of ProductSupply, by level).
void OpenOptionalSuppliers(db::DataSet &ds, const QString &materialId);
// Adds the supplier to the material, or changes its price when it is there already.
void AddOptionalSupplier(const QString &materialId, const QString &supplierId, const QString &supplierName, double price);
void RemoveOptionalSupplier(const QString &materialId, const QString &supplierId);

// ---- category rights ----

// Grants the categories (id, name) to the user; a category granted already stays as it is.
void GrantCategories(const QString &userId, const QList<std::pair<QString, QString>> &categories);
void RevokeCategories(const QString &userId, const QStringList &categoryIds);
void RevokeAllCategories(const QString &userId);

// ---- the material card's lists and statements ----

// Every material (the card's and the lists' shared set); the stock rows of one material (:id).
QString MaterialsSql();
QString StockRowsSql();

// The material groups, by code.
struct MaterialCategory
{
    QString id, name, defaultText;
};
QList<MaterialCategory> MaterialCategories(db::Connection &con);

// The price lists (name and number, trimmed), by number.
QList<std::pair<QString, QString>> PriceLists(db::Connection &con);

// The tax codes of a kind ("进项税", "销项税"), by code.
struct TaxCodeRow
{
    QVariant code, rate, id;
};
QList<TaxCodeRow> TaxCodes(db::Connection &con, const QString &kind);

} // namespace materials
