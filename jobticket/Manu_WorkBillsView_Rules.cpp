/*
 * Supplies the data behind the job ticket preview and reads and writes the sample cards of printed
 * items. The preview half gives the statements keyed by dataset name, the card picture and the
 * file paths relative to the program folder. The card half loads a Card with its picture and saves
 * it back, turning empty texts and invalid dates into database nulls. Both halves use
 * Base_CpNameDetail1 and look an item up by its trimmed number.
 */
#include "jobticket/Manu_WorkBillsView_Rules.h"
#include "platform/data/Connection.h"

namespace ticketpreview {

const QList<Source> &Sources()
{
    // Built once, at the first call, and shared by later callers through the reference. The names
    // must match both the template's data sources and the names tested in the preview window's
    // constructor. Where fintID follows fintOrder it keeps rows of equal order in a stable
    // sequence.
    static const QList<Source> sources{
        {QStringLiteral("Yqrdb"), QStringLiteral("select * from WorkBillDMGx where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("ysrdb"), QStringLiteral("select * from WorkBillPGx where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("yhrdb"), QStringLiteral("select * from WorkbillGx where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("matrdb"), QStringLiteral("select * from WorkBillDetail where GZD = :gzd order by fintOrder, fintID")},
        {QStringLiteral("Mrdb"), QStringLiteral("select * from WorkBillMaster where GZD = :gzd")},
        {QStringLiteral("detailRdb"), QStringLiteral("select * from WorkbillProduct where GZD = :gzd order by fintOrder")}};
    return sources;
}

// An item without a card and a card with a null picture both give an empty array, so callers test
// just for emptiness.
QByteArray CardPicture(db::Connection &con, const QString &productId)
{
    auto r = con.exec(QStringLiteral("select fimg from Base_CpNameDetail1 where fstrCpid = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    return r.next() ? r.value(0).toByteArray() : QByteArray();
}

QString TemplateFile()
{
    return QStringLiteral("ReportFile/GZDVIEW.RMF");
}

QString PlaceholderFile()
{
    return QStringLiteral("ConfigFile/FillImg.jpg");
}

} // namespace ticketpreview

namespace samplecard {

namespace {
// Gives a null that still carries the string type, so the parameter keeps its type when bound.
// Texts are not trimmed here: a single space counts as a value and is stored.
QVariant textOrNull(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
} // namespace

// When the item has no card, card and picture are left as the caller passed them.
bool Load(db::Connection &con, const QString &productId, Card *card, QByteArray *picture)
{
    auto r = con.exec(QStringLiteral("select fstrCpid, fstrCpName, fstrCpStyle, fstrCustomerid, fstrCustomerName, fstr1, "
                                     "fstr2, fstr3, fdbl2, fstrGx, fstrMatid, fstrMatName, fdatSydate, fdatMakedate, "
                                     "fstrMakePerson, fimg from Base_CpNameDetail1 where fstrCpid = :id"),
                      {{QStringLiteral("id"), productId.trimmed()}});
    if (!r.next())
        return false;
    // Values are read by position, and the braces below fill Card in its declaration order. A
    // column added to the select or a member added to Card shifts what follows, so the select, the
    // indexes and the struct have to change together.
    const auto s = [&r](int i) { return r.value(i).toString().trimmed(); };
    *card = {s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), r.value(8).toDouble(), s(9), s(10), s(11),
             r.value(12).toDateTime(), r.value(13).toDateTime(), s(14)};
    *picture = r.value(15).toByteArray();
    return true;
}

void Save(db::Connection &con, const Card &c, bool isNew, const QByteArray &picture)
{
    // One map serves both statements below, so their placeholders must keep the same names. Pieces
    // is bound as it is, so 0 is stored as 0 and not as null.
    QVariantMap p{{QStringLiteral("id"), c.productId.trimmed()},
                  {QStringLiteral("name"), textOrNull(c.productName)},
                  {QStringLiteral("style"), textOrNull(c.productStyle)},
                  {QStringLiteral("cid"), textOrNull(c.customerId)},
                  {QStringLiteral("cname"), textOrNull(c.customerName)},
                  {QStringLiteral("acc"), textOrNull(c.accessory)},
                  {QStringLiteral("memo"), textOrNull(c.memo)},
                  {QStringLiteral("cut"), textOrNull(c.cutSize)},
                  {QStringLiteral("pieces"), c.pieces},
                  {QStringLiteral("gx"), textOrNull(c.processes)},
                  {QStringLiteral("matid"), textOrNull(c.materialId)},
                  {QStringLiteral("matname"), textOrNull(c.materialName)},
                  {QStringLiteral("sent"), c.sampleSent.isValid() ? QVariant(c.sampleSent) : QVariant(QMetaType(QMetaType::QDateTime))},
                  {QStringLiteral("made"), c.madeAt.isValid() ? QVariant(c.madeAt) : QVariant(QMetaType(QMetaType::QDateTime))},
                  {QStringLiteral("by"), textOrNull(c.madeBy)}};
    // isNew is the caller's word and is not checked against the table. An update for an item
    // without a card matches no row and so writes nothing.
    if (isNew)
        con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fstrCpid, fstrCpName, fstrCpStyle, fstrCustomerid, "
                                   "fstrCustomerName, fstr1, fstr2, fstr3, fdbl2, fstrGx, fstrMatid, fstrMatName, fdatSydate, "
                                   "fdatMakedate, fstrMakePerson) values (:id, :name, :style, :cid, :cname, :acc, :memo, :cut, "
                                   ":pieces, :gx, :matid, :matname, :sent, :made, :by)"),
                    p);
    else
        con.execute(QStringLiteral("update Base_CpNameDetail1 set fstrCpName = :name, fstrCpStyle = :style, "
                                   "fstrCustomerid = :cid, fstrCustomerName = :cname, fstr1 = :acc, fstr2 = :memo, "
                                   "fstr3 = :cut, fdbl2 = :pieces, fstrGx = :gx, fstrMatid = :matid, fstrMatName = :matname, "
                                   "fdatSydate = :sent, fdatMakedate = :made, fstrMakePerson = :by where fstrCpid = :id"),
                    p);
    // Runs after the row statement, because the picture of a new card needs the inserted row to
    // match on. An empty array skips the step, so a stored picture can't be removed this way.
    if (!picture.isEmpty())
        con.execute(QStringLiteral("update Base_CpNameDetail1 set fimg = :img where fstrCpid = :id"),
                    {{QStringLiteral("id"), c.productId.trimmed()}, {QStringLiteral("img"), picture}});
}

QString JoinProcesses(const QStringList &names)
{
    // The comma also follows the last name: "糊盒 " and "啤" give "糊盒,啤,". An empty list gives an
    // empty text, and a blank name leaves a lone comma.
    QString out;
    for (const QString &n : names)
        out += n.trimmed() + QLatin1Char(',');
    return out;
}

} // namespace samplecard
