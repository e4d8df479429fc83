/*
 * Holds the rules for materials, their opening stock rows, copies, optional suppliers and category
 * rights. InstallMaterialRules hooks a dataset so that an insert fills defaults, a post runs
 * MaterialCheckMessage and renumbers a new row, and a delete checks use and asks first; a handler
 * stops the operation by throwing db::Abort. PostMaterial shares g_minSerial with renumber, so a
 * save that collided can be repeated with a higher serial. InstallStockRowRules does the like for
 * opening rows, where ReadSize turns the typed size into a stored size and unit.
 */
#include "masterdata/MaterialRules.h"
#include "masterdata/PriceStockLookups.h"

#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"

#include <cmath>

namespace materials {

namespace {

const QString kPresetPrefix = QStringLiteral("PR");
// Raised by PostMaterial for its one retry after a collision: the serial must pass the taken one.
int g_minSerial = 1;
// When set, it replaces the warehouse stock look-up in StockQuantity, and with it the figures that
// StockRowText and DeleteStockRow work from.
StockQuantitySource g_stockSource;

// A missing field reads as an empty string, so the checks built on this treat a column the query
// does not deliver like one left blank.
QString text(const db::DataSet &ds, const QString &name)
{
    const auto *f = ds.findField(name);
    return f ? f->value().toString() : QString();
}

QString trimmed(const db::DataSet &ds, const QString &name)
{
    return text(ds, name).trimmed();
}

double number(const db::DataSet &ds, const QString &name)
{
    const auto *f = ds.findField(name);
    return f ? f->value().toDouble() : 0.0;
}

bool flag(const db::DataSet &ds, const QString &name)
{
    return number(ds, name) != 0;
}

// Skips fields the dataset lacks, which lets the defaults run on datasets with fewer columns.
void setIfPresent(db::DataSet &ds, const QString &name, const QVariant &v)
{
    if (auto *f = ds.findField(name))
        f->setValue(v);
}

// The simple edition stores true as -1, the others as 1. Read such fields with flag(), which tests
// for non-zero; a comparison with 1 would miss the -1.
QVariant trueFlag()
{
    return IsSimpleEdition() ? -1 : 1;
}

// Shows the message, then throws db::Abort so that the post or delete whose handler called it does
// not go on. Code after a call to it is not reached.
[[noreturn]] void refuse(const QString &message)
{
    ShowMsg(message);
    throw db::Abort{};
}

// The preset of a new row in the simple edition: "PR" and the next serial; empty when the
// highest such code does not end in a number.
QString presetCode(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select fstrProductID from Product where substr(fstrProductID, 1, 2) = :p "
                                     "order by fstrProductID desc limit 1"),
                      {{QStringLiteral("p"), kPresetPrefix}});
    if (!r.next() || r.isNull(0))
        return kPresetPrefix + QStringLiteral("0001");
    bool ok = false;
    const int n = r.value(0).toString().trimmed().right(4).toInt(&ok);
    // The last four characters carry the serial: "PR0041" leads to "PR0042". After 9999 there is
    // no four-digit successor, so the preset stays empty and the user has to enter a code.
    if (!ok || n == 0 || n >= 9999)
        return {};
    return kPresetPrefix + QString::number(n + 1).rightJustified(4, u'0');
}

// A new row gets the next code of its category's prefix; a code with another prefix stays.
void renumber(db::DataSet &ds)
{
    auto &con = CON();
    const QString code = text(ds, QStringLiteral("fstrProductID"));
    QString next;
    // A look-up that fails keeps the row's code and the save goes on (the key still refuses a
    // taken code); its own savepoint leaves the save's transaction usable.
    try {
        db::Transaction lookups(con);
        const QString prefix = CategoryPrefix(con, text(ds, QStringLiteral("fstrParentProduct")));
        // This also leaves the row alone when its category is unknown or has no prefix. Returning
        // before commit is harmless, since only look-ups have run.
        if (prefix.isEmpty() || !code.startsWith(prefix))
            return;
        // g_minSerial is normally 1 and has no effect then; on the retry it lifts the serial above
        // the code that was just refused.
        next = NextMaterialCode(con, prefix, g_minSerial);
        lookups.commit();
    } catch (const db::DbError &) {
        return;
    }
    if (code != next)
        ds.setValue(QStringLiteral("fstrProductID"), next);
}

bool isTons(const QString &unit)
{
    return unit.trimmed() == QStringLiteral("吨");
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3". Trailing
// zeros are dropped too.
QString plainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

// ---------------------------------------------------------------- codes

QString NextMaterialCode(db::Connection &con, const QString &prefix, int minSerial)
{
    // Only codes of exactly prefix + four digits count; a longer or hand-made code does not move
    // the serial.
    auto r = con.exec(QStringLiteral("select fstrProductID from Product where substr(fstrProductID, 1, 2) = :p "
                                     "and length(fstrProductID) = 6 order by fstrProductID desc"),
                      {{QStringLiteral("p"), prefix}});
    // The prefix has to be two characters long, because the query compares the first two and the
    // serial is read from the third on. Codes arrive in descending order, so the first one with a
    // numeric tail holds the highest serial; "AB00X1" is passed over and "AB0007" counts as 7.
    int highest = 0;
    while (r.next()) {
        bool ok = false;
        const QString tail = r.value(0).toString().mid(2);
        const int n = tail.toInt(&ok);
        // toInt alone would also take a signed tail such as "-012", so the text is tested as well.
        if (ok && IsNumberText(tail, true)) {
            highest = n;
            break;
        }
    }
    // With 7 as the highest serial the next is 8, or 10 if minSerial is 10. Gaps below the highest
    // serial are not filled.
    const int next = std::max(highest + 1, minSerial);
    // 10000 would make the code seven characters long, and the query above, which wants exactly
    // six, would no longer see it.
    if (next > 9999)
        throw partners::CodeRangeFull{partners::CodeRangeFullMessage(prefix)};
    return prefix + QString::number(next).rightJustified(4, u'0');
}

// Gives an empty string for an unknown category as well as for one without a prefix; renumber and
// CopyMaterial treat the two cases alike.
QString CategoryPrefix(db::Connection &con, const QString &categoryId)
{
    auto r = con.exec(QStringLiteral("select SortDefault from productsort where ProductSortID = :id"),
                      {{QStringLiteral("id"), categoryId.trimmed()}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QString CategoryName(db::Connection &con, const QString &categoryId)
{
    auto r = con.exec(QStringLiteral("select ProductSortName from productsort where ProductSortID = :id"),
                      {{QStringLiteral("id"), categoryId.trimmed()}});
    return r.next() ? r.value(0).toString() : QString();
}

// ---------------------------------------------------------------- posting rules

void ApplyMaterialDefaults(db::DataSet &ds, const QString &categoryId, const QString &categoryName)
{
    setIfPresent(ds, QStringLiteral("fbitCg"), trueFlag());
    for (const char *f : {"fbitSc", "fbitXs", "fbitFwjg", "fbitGdzc", "fbitIsFreeze"})
        setIfPresent(ds, QLatin1String(f), 0);
    // The conversion factors among these start at 1 because MaterialCheckMessage refuses a zero
    // factor for a material that is bought or sold.
    for (const char *f : {"fdblcgbz", "fdblXsbz", "fdbl6", "fdbl7", "fdblmcgsl"})
        setIfPresent(ds, QLatin1String(f), 1);
    if (IsSimpleEdition())
        setIfPresent(ds, QStringLiteral("fstrProductID"), presetCode(CON()));
    // Without a category both fields stay as they are, and the check before posting then demands
    // one from the user.
    if (!categoryId.isEmpty()) {
        setIfPresent(ds, QStringLiteral("fstrParentProduct"), categoryId);
        setIfPresent(ds, QStringLiteral("fstrparentproductname"), categoryName);
    }
}

QString TonsWithoutGrammageQuestion()
{
    return QStringLiteral("克重为空时,张数不能自动换算成吨数,确定保存吗?");
}

// Returns the first problem found, or an empty string if the row may be saved. It also writes to
// the row as it goes, so the second name, a factor or the price may already be filled in when a
// later check fails. The dataset must therefore be editable when this is called.
QString MaterialCheckMessage(db::DataSet &ds)
{
    if (trimmed(ds, QStringLiteral("fstrProductName")).isEmpty())
        return GetRequiredMsg(QStringLiteral("名称"));
    if (trimmed(ds, QStringLiteral("fstrParentProduct")).isEmpty())
        return GetRequiredMsg(QStringLiteral("物料组"));
    if (trimmed(ds, QStringLiteral("fstrProductID")).isEmpty())
        return GetRequiredMsg(QStringLiteral("物料代码"));
    const QString unit = trimmed(ds, QStringLiteral("fstrProductUnit"));
    if (unit.isEmpty())
        return GetRequiredMsg(QStringLiteral("基本单位"));
    if (trimmed(ds, QStringLiteral("fstrProductName2")).isEmpty())
        ds.setValue(QStringLiteral("fstrProductName2"), text(ds, QStringLiteral("fstrProductName")));
    // A material counted in sheets keeps its grammage: the sheet's weight is what turns its
    // sheets into tonnes.
    if (flag(ds, QStringLiteral("fbitCg"))) {
        if (trimmed(ds, QStringLiteral("FstrCgSupplyId")).isEmpty())
            return GetRequiredMsg(QStringLiteral("主要供应商"));
        const QString purchaseUnit = trimmed(ds, QStringLiteral("fstrProductUnit2"));
        if (purchaseUnit.isEmpty())
            return GetRequiredMsg(QStringLiteral("采购单位"));
        // With equal units the factor can only be 1. Setting it before the zero test means the
        // user is not asked for a factor that is already known.
        if (purchaseUnit == unit)
            ds.setValue(QStringLiteral("fdblmcgsl"), 1);
        if (number(ds, QStringLiteral("fdblmcgsl")) == 0)
            return GetRequiredMsg(QStringLiteral("换算系数"));
    }
    // A zero price here is taken as not entered and replaced by the purchase price; any other
    // value is kept.
    if (number(ds, QStringLiteral("fdblzjcgjg")) == 0)
        ds.setValue(QStringLiteral("fdblzjcgjg"), number(ds, QStringLiteral("fstrProductInPrice")));
    if (flag(ds, QStringLiteral("fbitXs"))) {
        const QString salesUnit = trimmed(ds, QStringLiteral("fstr8"));
        if (salesUnit.isEmpty())
            return GetRequiredMsg(QStringLiteral("销售单位"));
        // The same rule as for purchasing: if both units are equal, a missing or different factor
        // becomes 1 before it is tested.
        if (salesUnit == unit)
            ds.setValue(QStringLiteral("fdbl7"), 1);
        if (number(ds, QStringLiteral("fdbl7")) == 0)
            return GetRequiredMsg(QStringLiteral("换算系数"));
    }
    return {};
}

bool MaterialInUse(const QString &id)
{
    return IsRecordInUse(id, 3);
}

void InstallMaterialRules(db::DataSet &ds, partners::CategorySource categoryOfNewRow)
{
    ds.on(db::DataSet::Event::AfterInsert, [categoryOfNewRow](db::DataSet &d) {
        // Asked anew for each inserted row. Without a source the pair is empty and the category
        // fields are left alone.
        const auto cat = categoryOfNewRow ? categoryOfNewRow() : std::pair<QString, QString>{};
        ApplyMaterialDefaults(d, cat.first, cat.second);
    });
    ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QString msg = MaterialCheckMessage(d);
        if (!msg.isEmpty())
            refuse(msg);
        // Only a question, unlike the checks before it: on yes the material is saved in tonnes
        // without a grammage, on no the post is aborted and the row stays unsaved.
        if (isTons(text(d, QStringLiteral("fstrProductUnit"))) && number(d, QStringLiteral("fdblXs")) == 0
            && !AskYesNo(TonsWithoutGrammageQuestion()))
            throw db::Abort{};
        // Only a new row is renumbered; an edited material keeps its code. Doing it at this late
        // point picks up codes that were saved while the form was open.
        if (d.state() == db::DataSet::State::Insert) {
            try {
                renumber(d);
            } catch (const partners::CodeRangeFull &full) {
                refuse(full.message);
            }
        }
    });
    ds.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) {
        const QString id = text(d, QStringLiteral("fstrProductID"));
        // With option YbszCbm36 on, the usage check is skipped and only the question below stands
        // between the user and the delete.
        if (!OptionOn(QStringLiteral("YbszCbm36")) && MaterialInUse(id))
            refuse(UsageMessage);
        if (!AskYesNo(QStringLiteral("你确定删除吗")))
            throw db::Abort{};
        // Removes the material's opening stock rows ahead of the material itself. It comes after
        // the refusal and the question, so a cancelled delete leaves these rows in place.
        CON().execute(QStringLiteral("delete from StockInit where FSTRPRODUCTID = :id"), {{QStringLiteral("id"), id}});
        WriteOperationLog(QStringLiteral("删除物料 代码：") + id + QStringLiteral("名称:")
                          + text(d, QStringLiteral("fstrProductName")));
    });
}

// New materials should be saved through here: a direct post runs the same rules but lacks the
// retry when the code has been taken in the meantime.
bool PostMaterial(db::DataSet &ds)
{
    return partners::PostWithCodeRetry(ds, QStringLiteral("fstrProductID"), g_minSerial);
}

bool DeleteMaterial(db::DataSet &ds)
{
    return DeleteRecordInTransaction(ds);
}

// ---------------------------------------------------------------- sizes

double RollLengthThreshold()
{
    // The lower limit from which a length counts as a roll. It depends on the unit sizes are kept
    // in: 4000 for millimetres, 400 otherwise.
    return AdhesiveMaterialUnit.trimmed().compare(QStringLiteral("mm"), Qt::CaseInsensitive) == 0 ? 4000.0 : 400.0;
}

QString InvalidSizeMessage()
{
    return QStringLiteral("无效规格");
}

// Reads a size such as "78.7*109.2" and derives the unit of the stock row. With final false it can
// be called on each keystroke and may leave the text undecided; with final true it takes the text
// as complete. editorText is what the input box should show, size is what gets stored.
SizeReading ReadSize(const QString &typed, const QString &baseUnit, double grammage, bool final)
{
    SizeReading out;
    QString t = typed;
    // A Chinese input method produces this full stop where a decimal point is meant.
    t.replace(QStringLiteral("。"), QStringLiteral("."));
    out.editorText = t;
    if (!final) {
        // Only the number being typed (after the last "*") can still grow: "1." and "1.0" wait
        // for "1.05", while "78.7*400" is complete.
        const QString last = t.mid(t.lastIndexOf(u'*') + 1);
        // Returns with the kind it was created with and only editorText filled, so the caller must
        // look at kind before using size or unit.
        if (t.endsWith(u'.') || (last.contains(u'.') && last.endsWith(u'0')))
            return out;
    }
    const QString typedSize = t.trimmed();
    const bool hasStar = typedSize.contains(u'*');
    out.kind = SizeReading::Apply;
    out.size = typedSize;
    // Only a size with a star on a material counted in M2 is judged by its length. For other
    // units, a starred size with a grammage becomes sheets if it passes IsNumberText and a roll if
    // not; everything else keeps the base unit.
    if (!hasStar || baseUnit.trimmed().compare(QStringLiteral("M2"), Qt::CaseInsensitive) != 0) {
        if (hasStar && grammage != 0)
            out.unit = IsNumberText(typedSize, false) ? QStringLiteral("张") : QStringLiteral("卷");
        else
            out.unit = baseUnit.trimmed();
        return out;
    }
    const int star = typedSize.indexOf(u'*');
    const QString width = typedSize.left(star);
    QString length = typedSize.mid(star + 1);
    // "78.7*.5" becomes "78.7*0.5", in the input box as well.
    if (length.startsWith(u'.')) {
        length.prepend(u'0');
        out.editorText = width + u'*' + length;
    }
    if (!IsNumberText(width + u'*' + length, false)) {
        out.kind = SizeReading::Invalid;
        return out;
    }
    // For "78.7*" the unit stays empty, which the post rule of the stock rows takes as leave the
    // unit alone.
    if (length.isEmpty()) {
        // The length is still to come: nothing is decided yet.
        out.unit.clear();
        out.size = width + u'*';
        return out;
    }
    bool okW = false, okL = false;
    const double w = width.toDouble(&okW);
    const double l = length.toDouble(&okL);
    // Catches what the text test may let through: a missing width as in "*400", or a second star
    // as in "80*90*100", whose length part "90*100" is no number.
    if (!okW || !okL) {
        out.kind = SizeReading::Invalid;
        return out;
    }
    // Rewriting both numbers gives one spelling per size: "78.70*0400" is stored as "78.7*400".
    // This matters because stock is looked up by the size text.
    out.size = plainNumber(w) + u'*' + plainNumber(l);
    // At a threshold of 400, "78.7*400" is a roll and "78.7*399" a sheet.
    out.unit = l >= RollLengthThreshold() ? QStringLiteral("卷") : QStringLiteral("张");
    return out;
}

// ---------------------------------------------------------------- stock rows

void SetStockQuantitySource(StockQuantitySource source)
{
    g_stockSource = std::move(source);
}

// The stock of one key: material, size, define and warehouse. A blank material gives 0 without any
// look-up. An installed source receives the date as it is, while the ordinary look-up gets today's
// date in place of an invalid one.
double StockQuantity(const QString &materialId, const QString &style, const QString &define, const QString &warehouseId,
                     const QDate &date)
{
    if (materialId.trimmed().isEmpty())
        return 0;
    if (g_stockSource)
        return g_stockSource(materialId, style, define, warehouseId, date);
    return GetMaterialStockInWarehouse(materialId, style, define, warehouseId,
                                       date.isValid() ? date : QDate::currentDate());
}

QString StockRowText(const db::DataSet &stock)
{
    // Also called while rows are computed on open, before the dataset counts as active.
    if (!stock.findField(QStringLiteral("fstrOhID")) || trimmed(stock, QStringLiteral("fstrOhID")).isEmpty())
        return {};
    const double q = StockQuantity(text(stock, QStringLiteral("FSTRPRODUCTID")), text(stock, QStringLiteral("fstrproductstyle")),
                                   text(stock, QStringLiteral("fstr1")), trimmed(stock, QStringLiteral("fstrOhID")), LoginDate);
    // A negative stock is displayed as 0, so this text must not be used to decide whether a row is
    // empty; DeleteStockRow asks for the quantity itself.
    return plainNumber(q < 0 ? 0 : RoundQty(q));
}

QString StockRowHoldsStockMessage()
{
    return QStringLiteral("该规格在此仓库还有库存,不能删除");
}

QString StockRowDateMovedMessage()
{
    return QStringLiteral("该规格在此仓库已有出入库单据,期初日期不能修改");
}

QString StockRowHasMovementsMessage()
{
    return QStringLiteral("该规格在此仓库已有出入库单据,期初库存不能删除");
}

// Tells whether a movement exists for exactly this key. Null, blank and padded values are treated
// as equal on both sides, so a blank warehouse matches only movements without one.
bool KeyHasMovements(const QString &materialId, const QString &style, const QString &define, const QString &warehouseId)
{
    auto r = CON().exec(QStringLiteral("select 1 from Kcgl_CalcKc where fstrProductID = :p and coalesce(trim(fstrProductStyle), '') = :s "
                                       "and coalesce(trim(fstrDefine), '') = :d and coalesce(trim(fstrOhID), '') = :w limit 1"),
                        {{QStringLiteral("p"), materialId.trimmed()},
                         {QStringLiteral("s"), style.trimmed()},
                         {QStringLiteral("d"), define.trimmed()},
                         {QStringLiteral("w"), warehouseId.trimmed()}});
    return r.next();
}

QString StockRowQuestion()
{
    return QStringLiteral("此操作会影响库存计算，确定操作吗");
}

// The material is passed as a function and asked at each insert and post, so the rows follow what
// the card holds at that moment.
void InstallStockRowRules(db::DataSet &stock, std::function<MaterialOfRows()> material)
{
    stock.on(db::DataSet::Event::AfterInsert, [material](db::DataSet &d) {
        const MaterialOfRows m = material();
        d.setValue(QStringLiteral("FSTRPRODUCTID"), m.id);
        // Name and unit are cut to 50 and 10 characters before they go into the row.
        d.setValue(QStringLiteral("FSTRPRODUCTNAME"), m.name.left(50));
        d.setValue(QStringLiteral("fstrproductunit"), m.baseUnit.left(10));
        // A new opening is dated the day before login, so with a login on the 10th it stands at
        // midnight of the 9th.
        d.setValue(QStringLiteral("fdatPdDate"), QDateTime(LoginDate.addDays(-1), QTime(0, 0)));
    });
    stock.on(db::DataSet::Event::BeforePost, [material](db::DataSet &d) {
        const MaterialOfRows m = material();
        // Sizes are read again only for new rows; an existing row keeps its size as stored, even
        // if ReadSize would spell it differently.
        if (d.state() == db::DataSet::State::Insert && !trimmed(d, QStringLiteral("fstrproductstyle")).isEmpty()) {
            // A size pasted or typed without the key-by-key reading is read once more as it stands.
            const SizeReading r = ReadSize(text(d, QStringLiteral("fstrproductstyle")), m.baseUnit, m.grammage, true);
            if (r.kind == SizeReading::Invalid)
                refuse(InvalidSizeMessage());
            d.setValue(QStringLiteral("fstrproductstyle"), r.size);
            if (!r.unit.isEmpty())
                d.setValue(QStringLiteral("fstrBatch"), r.unit);
        }
        // Runs after the size was read, so the unit derived from the size wins and the base unit
        // only fills a gap.
        if (trimmed(d, QStringLiteral("fstrBatch")).isEmpty())
            d.setValue(QStringLiteral("fstrBatch"), m.baseUnit);
        if (trimmed(d, QStringLiteral("fstrOhID")).isEmpty())
            refuse(GetRequiredMsg(QStringLiteral("仓库")));
        // The opening stands before the bills that moved its key: a new day would take it out of
        // (or put it into) every stock figure between the two days, closed months included.
        if (d.state() == db::DataSet::State::Edit && d.findField(QStringLiteral("fintID"))) {
            auto r = CON().exec(QStringLiteral("select fdatPdDate from StockInit where fintID = :id"),
                                {{QStringLiteral("id"), d.value(QStringLiteral("fintID"))}});
            // Compares with the date in the table, not with the one loaded into the dataset. If
            // the row or its date is missing, the stored date is invalid and differs from any
            // valid one, so the movements are checked.
            const QDateTime stored = r.next() ? r.value(0).toDateTime() : QDateTime();
            r.finish();
            const QDateTime typed = d.value(QStringLiteral("fdatPdDate")).toDateTime();
            // Only the day counts; a changed time of day passes. The movement query runs only if
            // the day differs.
            if (stored.date() != typed.date()
                && KeyHasMovements(text(d, QStringLiteral("FSTRPRODUCTID")), text(d, QStringLiteral("fstrproductstyle")),
                                   text(d, QStringLiteral("fstr1")), trimmed(d, QStringLiteral("fstrOhID"))))
                refuse(StockRowDateMovedMessage());
        }
    });
}

// Returns true only if a stored row was deleted. A row not yet posted is simply cancelled, which
// returns false without a question.
bool DeleteStockRow(db::DataSet &stock)
{
    if (!stock.isActive())
        return false;
    if (stock.state() == db::DataSet::State::Insert) {
        stock.cancel();
        return false;
    }
    if (stock.isEmpty())
        return false;
    if (!AskYesNo(StockRowQuestion()))
        return false;
    // Drops unsaved edits, so that the checks below use the row's own key and not one half changed
    // by the user.
    if (stock.isEditing())
        stock.cancel();
    // Stock shown as 0 may still be negative: deleting that row would change the ledger too.
    const QString wh = trimmed(stock, QStringLiteral("fstrOhID"));
    if (!wh.isEmpty()) {
        const double q = StockQuantity(text(stock, QStringLiteral("FSTRPRODUCTID")),
                                       text(stock, QStringLiteral("fstrproductstyle")), text(stock, QStringLiteral("fstr1")), wh,
                                       LoginDate);
        // Blocks on a negative quantity as well as a positive one; only what rounds to zero lets
        // the row go.
        if (RoundQty(q) != 0) {
            ShowMsg(StockRowHoldsStockMessage());
            return false;
        }
    }
    // An opening the key's bills were booked against stays while they do, whatever they add up
    // to: without it an issue that took the opening would take from nothing, the stock and its
    // value would fall below nothing, in closed months as well.
    // The row's figures as stored: the page may have been open since before they were set.
    auto figures = CON().exec(QStringLiteral("select coalesce(fdblQcsl, 0), coalesce(Fdbljs, 0), coalesce(fdblQcje, 0) from StockInit "
                                             "where fintID = :id"),
                              {{QStringLiteral("id"), stock.value(QStringLiteral("fintID"))}});
    // Amounts below half a unit in the sixth decimal, or the fourth for the third figure, count as
    // zero: 0.0000004 in the first figure is no opening. A row no longer in the table has no
    // opening either.
    const bool opening = figures.next()
                         && (std::abs(figures.value(0).toDouble()) >= 0.0000005 || std::abs(figures.value(1).toDouble()) >= 0.0000005
                             || std::abs(figures.value(2).toDouble()) >= 0.00005);
    figures.finish();
    if (opening) {
        // Movements are matched by warehouse id if the row has one, otherwise by warehouse name.
        auto moved = CON().exec(QStringLiteral("select 1 from Kcgl_CalcKc where fstrProductID = :p and coalesce(fstrProductStyle, '') = :s "
                                               "and coalesce(fstrDefine, '') = :f and ((:oh <> '' and coalesce(fstrOhID, '') = :oh) "
                                               "or (:oh = '' and fstrOhName = :w)) limit 1"),
                                {{QStringLiteral("p"), trimmed(stock, QStringLiteral("FSTRPRODUCTID"))},
                                 {QStringLiteral("s"), trimmed(stock, QStringLiteral("fstrproductstyle"))},
                                 {QStringLiteral("f"), trimmed(stock, QStringLiteral("fstr1"))},
                                 {QStringLiteral("oh"), wh},
                                 {QStringLiteral("w"), text(stock, QStringLiteral("fstrohname"))}});
        if (moved.next()) {
            ShowMsg(StockRowHasMovementsMessage());
            return false;
        }
    }
    return stock.deleteRecord();
}

// ---------------------------------------------------------------- copy

QString CopyFailedMessage()
{
    return QStringLiteral("====复制操作失败========");
}

// Copies a material with its optional suppliers into a category and returns the new code. An empty
// result means no copy was made; database errors are not caught here.
QString CopyMaterial(const QString &id, const QString &categoryId)
{
    auto &con = CON();
    const QString pid = id.trimmed();
    const QString sortId = categoryId.trimmed();
    if (con.dialect() == db::Dialect::PostgreSQL) {
        db::StoredProc proc(&con, QStringLiteral("SP_System_CopyProduct;1"));
        using Dir = db::StoredProc::Direction;
        proc.addParam(QStringLiteral("@pid"), Dir::Input, QMetaType::QString, 30);
        proc.addParam(QStringLiteral("@sortid"), Dir::Input, QMetaType::QString, 30);
        proc.addParam(QStringLiteral("@returnstr"), Dir::InputOutput, QMetaType::QString, 10);
        proc.addParam(QStringLiteral("@RETURN_VALUE"), Dir::ReturnValue, QMetaType::Int);
        proc.setParam(QStringLiteral("@pid"), pid);
        proc.setParam(QStringLiteral("@sortid"), sortId);
        proc.setParam(QStringLiteral("@returnstr"), QVariant());
        proc.execProc();
        // A non-zero return value marks failure, so the output parameter is read only after this
        // test.
        if (proc.returnValue() != 0)
            return {};
        return proc.param(QStringLiteral("@returnstr")).toString().trimmed();
    }
    // The simple edition does on its own file what the server function does.
    const QString prefix = CategoryPrefix(con, sortId);
    {
        // The inner block ends the result's life before the transaction starts.
        auto r = con.exec(QStringLiteral("select 1 from Product where fstrProductID = :id"), {{QStringLiteral("id"), pid}});
        if (!r.next() || prefix.isEmpty())
            return {};
    }
    // The new code is determined inside the same transaction as the inserts; leaving early without
    // commit keeps nothing.
    db::Transaction tx(con);
    QString newId;
    try {
        newId = NextMaterialCode(con, prefix);
    } catch (const partners::CodeRangeFull &) {
        return {};
    }
    QStringList columns;
    {
        // The condition matches no row: only the field names are wanted. Taking them from the
        // table means a column added later is copied without a change here.
        db::Query shape(&con, QStringLiteral("select * from Product where 1 = 0"));
        shape.open();
        for (int i = 0; i < shape.fieldCount(); ++i)
            columns << shape.field(i)->name();
    }
    // Has to stay in step with columns, position by position, since the insert pairs the two
    // lists. Code and category are replaced, and the category name is looked up anew so that it
    // fits the target.
    QStringList selected;
    for (const QString &c : columns) {
        if (c.compare(QStringLiteral("fstrProductID"), Qt::CaseInsensitive) == 0)
            selected << QStringLiteral(":newid");
        else if (c.compare(QStringLiteral("fstrParentProduct"), Qt::CaseInsensitive) == 0)
            selected << QStringLiteral(":sortid");
        else if (c.compare(QStringLiteral("fstrparentproductname"), Qt::CaseInsensitive) == 0)
            selected << QStringLiteral("(select ProductSortName from productsort where ProductSortID = :sortid)");
        else
            selected << c;
    }
    const QVariantMap p{{QStringLiteral("id"), pid}, {QStringLiteral("newid"), newId}, {QStringLiteral("sortid"), sortId}};
    con.execute(QStringLiteral("insert into Product (%1) select %2 from Product where fstrProductID = :id")
                    .arg(columns.join(u','), selected.join(u',')),
                p);
    // The columns are listed without fintID, so the copies do not carry over the ids of the source
    // rows.
    con.execute(QStringLiteral("insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, "
                               "fstrStyle, fstr1, fstrLevel) select :newid, fstrSupplyid, fstrSupplyName, fdblProductPrice, "
                               "fstrStyle, fstr1, fstrLevel from ProductSupply where fstrproductid = :id"),
                p);
    tx.commit();
    return newId;
}

// ---------------------------------------------------------------- optional suppliers

void OpenOptionalSuppliers(db::DataSet &ds, const QString &materialId)
{
    // fintID settles the order of suppliers that share a level.
    OpenSQL(ds, QStringLiteral("select * from ProductSupply where fstrproductid = :id order by fstrLevel, fintID"),
            {{QStringLiteral("id"), materialId}});
}

// Adds the supplier or, if the material already has it, updates name and price, so a repeated call
// creates no second row. On PostgreSQL the server function is called instead.
void AddOptionalSupplier(const QString &materialId, const QString &supplierId, const QString &supplierName, double price)
{
    auto &con = CON();
    const QVariantMap p{{QStringLiteral("p"), materialId},
                        {QStringLiteral("s"), supplierId},
                        {QStringLiteral("n"), supplierName.left(50)},
                        {QStringLiteral("m"), price}};
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select * from SP_Product_AddSubSupply(:p, :s, :n, cast(:m as numeric))"), p);
        return;
    }
    db::Transaction tx(con);
    // Zero updated rows means the supplier is new. Its level is the row count plus one: with two
    // suppliers present the third gets "3". An update leaves the level unchanged.
    if (con.execute(QStringLiteral("update ProductSupply set fdblProductPrice = :m, fstrSupplyName = :n "
                                   "where fstrproductid = :p and fstrSupplyid = :s"),
                    p)
        == 0)
        con.execute(QStringLiteral("insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, "
                                   "fstrLevel) values (:p, :s, :n, :m, cast((select count(*) + 1 from ProductSupply "
                                   "where fstrproductid = :p) as text))"),
                    p);
    tx.commit();
}

// The levels of the remaining suppliers are not renumbered.
void RemoveOptionalSupplier(const QString &materialId, const QString &supplierId)
{
    CON().execute(QStringLiteral("delete from ProductSupply where fstrproductid = :p and fstrSupplyid = :s"),
                  {{QStringLiteral("p"), materialId}, {QStringLiteral("s"), supplierId}});
}

// ---------------------------------------------------------------- category rights

void GrantCategories(const QString &userId, const QList<std::pair<QString, QString>> &categories)
{
    // One transaction for the whole list: if one insert fails, none of the rights is granted.
    // Categories the user already has are skipped, and their stored name is not refreshed.
    auto &con = CON();
    db::Transaction tx(con);
    for (const auto &[id, name] : categories)
        con.execute(QStringLiteral("insert into ProductPowerTable (CustomerID, ProductSortID, ProductSortName) "
                                   "select cast(:u as varchar(30)), cast(:id as varchar(30)), cast(:n as varchar(50)) "
                                   "where not exists (select 1 from ProductPowerTable "
                                   "where CustomerID = cast(:u as varchar(30)) and ProductSortID = cast(:id as varchar(30)))"),
                    {{QStringLiteral("u"), userId}, {QStringLiteral("id"), id}, {QStringLiteral("n"), name}});
    tx.commit();
}

// An empty list removes nothing; to clear all rights of a user call RevokeAllCategories.
void RevokeCategories(const QString &userId, const QStringList &categoryIds)
{
    auto &con = CON();
    db::Transaction tx(con);
    for (const QString &id : categoryIds)
        con.execute(QStringLiteral("delete from ProductPowerTable where CustomerID = :u and ProductSortID = :id"),
                    {{QStringLiteral("u"), userId}, {QStringLiteral("id"), id}});
    tx.commit();
}

void RevokeAllCategories(const QString &userId)
{
    CON().execute(QStringLiteral("delete from ProductPowerTable where CustomerID = :u"), {{QStringLiteral("u"), userId}});
}

QString MaterialsSql()
{
    return QStringLiteral("select * from Product");
}

// The caller has to bind :id to the material's code before opening.
QString StockRowsSql()
{
    return QStringLiteral("select * from StockInit where FSTRPRODUCTID = :id order by fintID");
}

QList<MaterialCategory> MaterialCategories(db::Connection &con)
{
    QList<MaterialCategory> out;
    auto r = con.exec(QStringLiteral("select SortDefault, ProductSortName, ProductSortID from productsort order by ProductSortID"));
    // The query yields prefix, name and id, while the row is built as id, name and prefix, hence
    // the reversed indexes. Change both together.
    while (r.next())
        out.append({r.value(2).toString(), r.value(1).toString(), r.value(0).toString()});
    return out;
}

// Each pair holds the name first and the list number second, the number trimmed.
QList<std::pair<QString, QString>> PriceLists(db::Connection &con)
{
    QList<std::pair<QString, QString>> out;
    auto r = con.exec(QStringLiteral("select fstrpricelistname, fstrpriceno from ProductList order by fstrpriceno"));
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString().trimmed()});
    return out;
}

QList<TaxCodeRow> TaxCodes(db::Connection &con, const QString &kind)
{
    QList<TaxCodeRow> out;
    // Only the stored type is trimmed, so kind has to be passed without surrounding blanks. The
    // values go out as variants, which keeps a null rate apart from a rate of 0.
    auto t = con.exec(QStringLiteral("select fstr1, fdblRevenueRate, fstrRevenueID from RevenueCode "
                                     "where trim(fstrRevenueType) = :k order by fstrRevenueID"),
                      {{QStringLiteral("k"), kind}});
    while (t.next())
        out.append({t.value(0), t.value(1), t.value(2)});
    return out;
}

} // namespace materials
