#pragma once
// The quotation content editor's rules that need no window: the part records (BJDControlGx) and
// process rows (BJDYqGx) of one quotation line read, saved, renamed, deleted and copied, each
// write in one transaction that first checks the quotation is still open, and the summary and
// totals the line takes back on OK.
#include "core/costing/Imposition.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace sales {

// The line whose content is edited.
struct ContentKey
{
    QString bill; // BGJ
    QString line; // fstrBjdXh: the line's fintOrder as text
};

// A write refused: the quotation is no longer open, or the part name cannot be used. what() is
// the message shown.
class ContentRefused : public std::runtime_error
{
public:
    explicit ContentRefused(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

inline const QString ClosedQuotationText = QStringLiteral("不能修改，请先消审单据");
inline const QString OutsourcedProcess = QStringLiteral("发外加工");

// The part-record columns the editor writes, in the order of the part panel.
const QStringList &PartRecordColumns();

// The part names of the line in the order read.
QStringList ContentPartNames(db::Connection &con, const ContentKey &k);
// The part record of that name (columns by lower-case name); empty when none is stored.
QVariantMap ContentPartRecord(db::Connection &con, const ContentKey &k, const QString &part);

// The outsourced part's one process row.
struct OutsourcedRow
{
    QString rowKey; // the process part key a new row gets
    QString costText, quantityText; // the boxes' texts, for the pricing text
    double cost = 0, quantity = 0;
};

// Writes the part record (columns of PartRecordColumns; absent columns are left as they are on
// an existing record), and for an outsourced part its "发外加工" row, in one transaction.
// Throws ContentRefused when the quotation is not open; a database error rolls all back and
// propagates.
void SaveContentPart(db::Connection &con, const ContentKey &k, const QString &part, const QVariantMap &values,
                     const std::optional<OutsourcedRow> &outsourced);
// Renames a part and its process rows ("old" and "old-<suffix>" keys). Throws ContentRefused
// for a closed quotation or a refused name (empty, holding "-", already on the line).
void RenameContentPart(db::Connection &con, const ContentKey &k, const QString &oldName, const QString &newName);
// Deletes a part's record and its process rows.
void DeleteContentPart(db::Connection &con, const ContentKey &k, const QString &part);
// Copies a part under a new name: its record and, with sameContent, its process rows. Throws
// ContentRefused as RenameContentPart, and when the source part has no stored record.
void CopyContentPart(db::Connection &con, const ContentKey &k, const QString &source, const QString &newName,
                     bool sameContent);
// Throws ContentRefused when the quotation is not open; call inside the writing transaction.
void RequireOpenQuotation(db::Connection &con, const QString &bill);
// The same check on its own, for commands that write nothing to the quotation.
void CheckOpenQuotation(db::Connection &con, const QString &bill);
// The printing machines offered by the automatic layout's machine box.
QString ContentMachinesSql();
// The purchase sizes the material width's button offers: name, width, length.
QString ContentPurchaseSizesSql();

// What the line takes back on OK.
struct ContentSummary
{
    QString text;            // Fstr2
    double materialTotal = 0; // sum of the parts' fdbl5
    double processTotal = 0;  // sum of the rows' fdblMoney
    double compareTotal = 0;  // sum of the rows' fdbl2
};
// The summary over the part names in list order. commercial: the business type is "商务印刷"
// (the page count goes into each part's heading).
ContentSummary BuildContentSummary(db::Connection &con, const ContentKey &k, const QStringList &partNames,
                                   bool commercial);

// The line's figures after OK, from the totals and the line quantity.
struct ContentLineResult
{
    double money = 0;    // fdblProductMonney, a whole number
    double compare = 0;  // Fdbl2, a whole number
    double standard = 0; // Fdbl3
    double price = 0;    // fdblProductPrice
};
ContentLineResult ContentLineFigures(const ContentSummary &s, double lineQuantity);

// The category name of a printed item (the part-name box's first text).
QString PrintedItemCategoryName(db::Connection &con, const QString &productId);
// ---- process rows ----

// The line's process rows, in row order (":bgj", ":xh"); the editor's grid posts to BJDYqGx.
QString ContentRowsSql();
// The highest row number of the line (0 without rows).
int MaxContentRowOrder(db::Connection &con, const ContentKey &k);

// A price item of the process catalogue (a gxprice row without parent) as the editor reads it
// beyond the pricing: its cost basis, whether it is added to every part and for which cuts,
// whether booklet or other parts are offered it, and its code in the line summary.
struct CatalogueItem
{
    QString process, item, mode, costBasis, code;
    bool automatic = false;
    double cuts = 0;
    bool booklet = false, nonBooklet = false;
};
struct ProcessCatalogue
{
    QVector<CatalogueItem> items;   // in list order (fstrgxid, fstrGxName, fintorder)
    QHash<QString, QString> groups; // gxb.fstr1 by process name
    const CatalogueItem *find(const QString &process, const QString &item) const;
    // The items of a process offered for a booklet part, or for any other part.
    QVector<const CatalogueItem *> offered(const QString &process, bool booklet) const;
};
ProcessCatalogue LoadProcessCatalogue(db::Connection &con);

// The figures a row's cost basis reads from the part panel.
struct CostBasisFigures
{
    double pressSheets = 0, partQuantity = 0, materialSheets = 0;
};
// The cost-basis quantity fdbl4 of a row: its quantity for a prepress ("印前") process, else by
// the item's cost basis; none (the stored value stays) when the catalogue has no such item.
std::optional<double> RowCostBasis(const ProcessCatalogue &c, const QString &process, const QString &item,
                                   double quantity, const CostBasisFigures &f);

// A process added to every in-house part on save.
struct DefaultProcess
{
    QString process, item, mode, group;
    bool clearItem = false; // added without a price item (its first item's price kept)
};
// The automatic processes for a part with these cuts: an item carrying cuts only when they
// match, an item without cuts always, one item per process.
QVector<DefaultProcess> DefaultProcesses(const ProcessCatalogue &c, double cuts);
// The names of the automatic processes (their rows of the part are replaced on save).
QStringList AutomaticProcessNames(const ProcessCatalogue &c);

// What OK refuses: the message of the first row lacking its figure, empty when all pass.
struct RowCheck
{
    QString process, mode;
    double manual = 0, quantity = 0;
};
QString ContentRowsRefusal(const QVector<RowCheck> &rows);

// What the material cost reads of a material: its cost price, batch price, unit and factor.
costing::MaterialData ContentMaterialData(db::Connection &con, const QString &productId);
// The size template of that name (Base_Style); none when unknown or the name is empty.
std::optional<costing::SizeTemplate> ContentSizeTemplate(db::Connection &con, const QString &name);
// customer.fstr1 of the customer.
QString CustomerClassOf(db::Connection &con, const QString &customerId);

} // namespace sales
