#pragma once
// The parts of a job ticket without a window: the part record and the material rows a part save
// writes from the panel's boxes, the narrowed detail sets of a selected part, renaming, deleting
// and copying a part with its rows, the next row number of a ticket's material and process rows,
// and the die search of the die panel. Every command that writes re-checks in its transaction
// that the ticket is still open, so a ticket finished in another window meanwhile is never
// changed.
#include "core/costing/Imposition.h"
#include "jobticket/Manu_Printing_Rules.h"
#include <QList>
#include <QString>
#include <QVariantMap>
#include <stdexcept>

namespace db {
class Connection;
}

namespace jobticket {

inline const QString TicketClosedText = QStringLiteral("不能修改，请先消审单据");
inline const QString TicketOpenStatus = QStringLiteral("未定");

// A part command refused with a message for the user; nothing was written.
class PartRefused : public std::runtime_error
{
public:
    explicit PartRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// ---- row numbers ----

// The tables whose rows a part or process command appends under a ticket.
enum class TicketRowTable { Materials, Prepress, Printing, PostPress };
QString TicketRowTableName(TicketRowTable table);

// Appends one row under the ticket with fintOrder = the ticket's highest number in that table + 1;
// when another writer took the number meanwhile (the table is unique on GZD and fintOrder) the
// insert is retried with the next one. values: column -> value (GZD and fintOrder are set here);
// a column the table does not have is refused. Runs in the caller's transaction when there is one
// (each attempt in its own savepoint). Answers the number given.
int AppendTicketRow(db::Connection &con, TicketRowTable table, const QString &ticket, const QVariantMap &values);

// Refuses with TicketClosedText unless the ticket is open: its header reads "未定", or it has no
// header yet (a new ticket whose rows are written before its first save). Locks the header row
// for the rest of the caller's transaction.
void RequireOpenTicket(db::Connection &con, const QString &ticket);

// ---- the selected part ----

// The set of a ticket (:gzd) narrowed to one part (:bj): the part record of that name, the
// process and material rows whose part value is the name or the name, "-" and a suffix.
QString PartSetSql(TicketSet set);

// The part record of a name, empty when the part has none.
QVariantMap ReadPartRecord(db::Connection &con, const QString &ticket, const QString &name);

// The figures of the part panel as texts, as the boxes hold them.
struct PartBoxes
{
    QString name;
    QString sides, quantity, pagesPerCopy = QStringLiteral("1"), pCount, note, area, sizeText;
    bool booklet = false, offset = true;
    QString paperId, paperName, paperUnit, paperPrice; // held from the picker
    double paperFactor = 0;                            // the paper's weight factor (fdblXs)
    bool customerSupplied = false, outsourced = false;
    QString corrId, corrName, corrWidth, corrLength, corrQty;
    QString pressWidth, pressLength, pressSheets, ups;
    bool sheetwise = false;
    QString sheetwiseColours, sheetwiseSets;
    bool spot = false;
    QString spotColours, spotName;
    QString cutWidth, cutLength, cutSheets, cuts, cutSheetUnit = QStringLiteral("张");
    bool workAndTurn = false;
    QString turnMethod, wtColours, wtSets;
    QString spoilage;

    bool operator==(const PartBoxes &) const = default;
};

// The boxes over, with every box that typed holds differently from blank (the panel as it stood
// empty) taken from typed: figures typed before a part was named stay over its defaults.
PartBoxes KeepTypedBoxes(PartBoxes over, const PartBoxes &typed, const PartBoxes &blank);

// The value of a box: an empty box reads 0, a text that is no number is refused ("<caption>不是
// 有效的数字").
double BoxNumber(const QString &text, const QString &caption);
// A purchase price as held or stored: 0 when it does not read as a number.
double PriceOfText(const QString &text);

// The part record's before-post check on the boxes: offset and not outsourced, a press width or a
// cut length reading "0" is refused with its required-field message; box names the box.
QString BeforePostRefusal(const PartBoxes &b, QString *box = nullptr);
// The columns of the part record (GZD and fstrBj aside) the save writes. autoCalc: option YbszCbm6
// is not "-1" (then an offset part's cut sheets are (press sheets + spoilage) / cuts, rounded).
QVariantMap PartRecordValues(const PartBoxes &b, double paperCost, bool autoCalc);
// The material rows of the part (Fstr2 = the part name): the paper row when a paper is named, the
// corrugated-board row when a board is named. adhesiveMm: option XsCbm14 is "mm".
QList<QVariantMap> PartMaterialRows(const PartBoxes &b, bool adhesiveMm);
// The paper row's amount by the cut-sheet unit label and the paper's unit. Paper sheets priced by
// weight (a factor, not sold by the sheet) are counted by their weight, as the paper cost does.
double PaperRowMoney(const PartBoxes &b, double price, bool adhesiveMm);
// The boxes a stored part record fills (the held unit and price are left empty).
PartBoxes BoxesFromRecord(const QVariantMap &record);

struct PartSave
{
    QString ticket, name;
    QVariantMap record;           // PartRecordValues
    QList<QVariantMap> materials; // PartMaterialRows
    // Option YbszCbm8 is on and the part is neither customer-supplied nor outsourced.
    bool quotationCheck = false;
    double paperCost = 0;
};
inline const QString QuotationCostText =
    QStringLiteral("材料费用大于报价时的材料费用,请修改报价单,或重新选择价格低的材料");
// Saves the part: the quotation check first (the stored record's fdbl5 above 0 and the paper cost
// above it + 10 refuses with QuotationCostText, nothing written), then in one transaction the
// record (located by ticket and name, edited or appended) and the part's material rows rebuilt.
// Refuses with PartRefused; database errors propagate with nothing written.
void SavePart(db::Connection &con, const PartSave &save);

// Works the ticket's parts after part row afterPart out for the quantity the ticket makes, as the
// part panel does when that quantity is typed (its quantity trigger: press sheets, spoilage, cut
// sheets), and their paper rows with them (sheets, spoilage, press sheets, amount at the row's
// price). A part without a quantity of its own, or with this one, is left as it is.
void ReworkPartsForQuantity(db::Connection &con, const QString &ticket, int afterPart, double quantity,
                            const costing::SpoilageSettings &spoilage, bool autoCalc, bool adhesiveMm);

// Why a new name cannot be given to a renamed or copied part: partwords' refusals against the
// listed names and the stored part records.
QString PartNameRefusal(db::Connection &con, const QString &ticket, const QString &name, const QStringList &listed);
// Renames a part in one transaction: its record and every process and material row of it (the
// prepress part text fstr2 and the post-press fstr3 too), suffixes kept.
void RenamePart(db::Connection &con, const QString &ticket, const QString &oldName, const QString &newName,
                const QStringList &listed);
// Deletes a part's record with every process and material row of it, in one transaction.
void DeletePart(db::Connection &con, const QString &ticket, const QString &name);
// Copies a part with its rows under a new name (SP_GZD_CopyBjGx), in one transaction.
void CopyPart(db::Connection &con, const QString &ticket, const QString &oldName, const QString &newName,
              const QStringList &listed);

// ---- the panel's look-ups ----

// A size template's figures (Base_Style by name); found false when there is none.
struct SizeTemplateRow
{
    bool found = false;
    double cutWidth = 0, cutLength = 0, pressWidth = 0, pressLength = 0, ups = 0, cuts = 0;
};
SizeTemplateRow ReadSizeTemplate(db::Connection &con, const QString &name);
// The unit and purchase price of a material.
struct PaperInfo
{
    QString unit, inPrice;
    double factor = 0;
};
PaperInfo ReadPaperInfo(db::Connection &con, const QString &productId);
// What the paper cost reads of a material: its cost price (GetMaterialPrice) and its product row
// (batch price, unit, weight factor); a missing row gives zeros.
costing::MaterialData ReadMaterialData(db::Connection &con, const QString &productId);
// The drop-downs of the panel.
QString PurchaseSizesSql(); // fstrStyleName, fdblWidth, fdblLength of the purchase sizes
QString PrintingMachinesSql(); // fstrMachinName of the printing machines
QString PartWordsSql();

// The die search of the die panel: dies whose size contains the text (bound, % and _ taken as
// they are); :pattern from DieSearchPattern.
QString DieSearchSql();
QString DieSearchPattern(const QString &text);

} // namespace jobticket
