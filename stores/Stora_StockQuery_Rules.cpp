/*
 * Builds the SQL text and the named parameters of the stock, journal, balance, warning, note and
 * overdue-order lists. The functions returning a Statement run nothing; the caller opens the
 * result, so text and parameters have to stay a matching pair. Where stock can come from a server
 * function or from a view, onServer picks the text, and the parameters follow that choice. Date
 * arguments pass through day, typed search text through containsPattern.
 */
#include "stores/Stora_StockQuery_Rules.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/LineCloses.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace stockquery {

namespace {
// Asked afresh at every call, so a statement has to be built while the connection it will run on
// is the current one.
bool onServer()
{
    return CON().dialect() == db::Dialect::PostgreSQL;
}

// An invalid date, such as one never set, becomes today. The time is midnight, so the 31st is
// bound as the 31st at 00:00, the start of that day and not its end.
QDateTime day(const QDate &d)
{
    return QDateTime(d.isValid() ? d : QDate::currentDate(), QTime(0, 0));
}

// A LIKE pattern that finds text anywhere, its own % _ and the escape character taken literally.
QString containsPattern(const QString &text)
{
    // "5%_a!" becomes "%5!%!_a!!%", and an empty text becomes "%%", which matches any memo that is
    // not null. The "!" must stay the same character as in the escape clause of HeldNotes.
    QString out;
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            out += u'!';
        out += c;
    }
    return u'%' + out + u'%';
}
} // namespace

Statement ProductStock(const QString &customerId, const QString &productIdOrName, const QDate &date)
{
    Statement s;
    s.params = {{QStringLiteral("cids"), customerId.trimmed()}, {QStringLiteral("cpid"), productIdOrName.trimmed()}};
    if (onServer()) {
        // Bound in this branch alone, because the view query has no :enddate placeholder.
        s.params.insert(QStringLiteral("enddate"), day(date));
        s.sql = QStringLiteral("select * from SP_Kcgl_Rpt_CPKcfintList(ENDDATE => :enddate, CIDS => :cids, CPID => :cpid)");
    } else {
        // Each value is used twice: an empty one makes its first test true for every row and so
        // switches the condition off. The item is compared with the whole product name, not a part
        // of it.
        s.sql = QStringLiteral("select * from Stor_Product_View where (:cids = '' or fstrCustomerID = :cids)"
                               " and (:cpid = '' or fstrproductNAME = :cpid) order by fstrCustomerName, fstrproductid");
    }
    // Only the stock of the customers the user may see; stock of no customer's stays.
    s.sql = VisibleRowsSql(s.sql, QStringLiteral("fstrCustomerID"), s.params);
    return s;
}

Statement MaterialStock(const QString &materialId, const QString &sortId, const QString &warehouse, const QDate &date)
{
    Statement s;
    if (onServer()) {
        s.params = {{QStringLiteral("ipid"), materialId.trimmed()},
                    {QStringLiteral("ipsortid"), sortId.trimmed()},
                    {QStringLiteral("ickid"), warehouse.trimmed()},
                    {QStringLiteral("enddate"), day(date)}};
        s.sql = QStringLiteral("select * from SP_Stor_Rpt_MatStorList(ipid => :ipid, ipsortid => :ipsortid,"
                               " ickid => :ickid, ENDDATE => :enddate)");
        return s;
    }
    s.sql = QStringLiteral("select * from Stor_Mat_View");
    // At most one branch runs, and it adds both the :v placeholder and its value. With material
    // "M1" and a warehouse given, only the material narrows the list. A condition of blanks counts
    // as not given, and with none the whole view is listed.
    if (!materialId.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" where fstrProductID = :v");
        s.params.insert(QStringLiteral("v"), materialId.trimmed());
    } else if (!sortId.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" where fstrPPid = :v");
        s.params.insert(QStringLiteral("v"), sortId.trimmed());
    } else if (!warehouse.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" where fstrOhName = :v");
        s.params.insert(QStringLiteral("v"), warehouse.trimmed());
    }
    s.sql += QStringLiteral(" order by fstrProductID, fstrproductstyle, fstrdefine, fstrOhid");
    return s;
}

Statement Journal(const StockRow &row, const QDate &start, const QDate &end)
{
    // All four parts of the row identify it: the same material in another style or warehouse has a
    // journal of its own.
    return {QStringLiteral("select * from SP_KC_MatKcDetail(ProductID => :pid, Pstyle => :style, define => :define,"
                           " Ohid => :ohid, startdate => :startdate, enddate => :enddate)"),
            {{QStringLiteral("pid"), row.materialId.trimmed()},
             {QStringLiteral("style"), row.style.trimmed()},
             {QStringLiteral("define"), row.define.trimmed()},
             {QStringLiteral("ohid"), row.warehouseId.trimmed()},
             {QStringLiteral("startdate"), day(start)},
             {QStringLiteral("enddate"), day(end)}}};
}

Statement InOutBalance(const QDate &start, const QDate &end, const QString &materialId, const QString &sortId)
{
    // Empty codes are bound as empty strings rather than left out, so the call has the same four
    // arguments whatever the user chose.
    return {QStringLiteral("select * from SP_Kcgl_Rpt_CKZ(STARTDATE => :startdate, ENDDATE => :enddate,"
                           " IPID => :ipid, PType => :ptype)"),
            {{QStringLiteral("startdate"), day(start)},
             {QStringLiteral("enddate"), day(end)},
             {QStringLiteral("ipid"), materialId.trimmed()},
             {QStringLiteral("ptype"), sortId.trimmed()}}};
}

Statement StockWarnings(bool max, const QDate &date)
{
    return {max ? QStringLiteral("select * from SP_Stor_Rpt_WarningMax(ENDDATE => :enddate)")
                : QStringLiteral("select * from SP_Stor_Rpt_WarningMin(ENDDATE => :enddate)"),
            {{QStringLiteral("enddate"), day(date)}}};
}

Statement HeldNotes(const QString &text)
{
    // The coalesce around the bill number keeps lines without one: null <> 'C' would be null and
    // drop them. Lines with a null memo never match, even for an empty search. WasteID settles the
    // order of lines with the same make date.
    return {QStringLiteral("select * from WasteBook where coalesce(CwNo, '') <> '' and coalesce(substr(BillNo, 1, 1), '') <> 'C'"
                           " and fstrMemo like :memo escape '!' order by FdatMakeDate, WasteID"),
            {{QStringLiteral("memo"), containsPattern(text)}}};
}

Statement NoteMovements(const QString &noteNo)
{
    // The number is bound as given, without trimming, and an empty one finds nothing. Unlike
    // HeldNotes, this keeps the "C" bills.
    return {QStringLiteral("select * from WasteBook where coalesce(CwNo, '') <> '' and CwNo = :cwno order by FdatMakeDate, WasteID"),
            {{QStringLiteral("cwno"), noteNo}}};
}

Statement OverdueSalesOrders()
{
    // At 10:00 on the 12th, an order due on the 11th at 00:00 is listed. A line of 1000 counts as
    // short while 1000 * 0.9 = 900 exceeds what was delivered: 899 is short, 900 is not, and a
    // null delivery counts as 0. The subquery lists an order once, however many of its lines are
    // short.
    Statement s;
    s.sql = QStringLiteral("select * from OperationMaster where fbitIsCheck = 1 and fdatJhDate < localtimestamp - interval '1 day'"
                           " and YWD in (select d.YWD from OperationDetail d"
                           " where d.fstrPrintQuantity * 0.9 > coalesce(d.fdblSendsl, 0)")
          + wq::NotClosed(QStringLiteral("YWD"), QStringLiteral("d.YWD"), QStringLiteral("d.fintOrder")) + u')'
          + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), s.params) + QStringLiteral(" order by YWD");
    return s;
}

Statement OverduePurchaseOrders()
{
    // There is no day of grace and no tolerance here: an order due today at 00:00 is already
    // listed, and 99 arrived of 100 is still short.
    return {QStringLiteral("select * from StockOrderMaster where fbitIsCheck = 1 and fdatJHDate < localtimestamp"
                           " and SOD in (select d.SOD from StockOrderDetail d"
                           " where d.fdblProductQuantity > coalesce(d.fdblArriveQuantity, 0)")
                + wq::NotClosed(QStringLiteral("SOD"), QStringLiteral("d.SOD"), QStringLiteral("d.fintOrder"))
                + QStringLiteral(") order by SOD"),
            {}};
}

QString JournalHeading(const QString &start, const QString &end, const QString &name, const QString &style,
                       const QString &define, const QString &warehouseName, const QString &tail)
{
    // An empty part keeps its blank, so a row without a style shows two blanks in a row.
    return QStringLiteral("日期从") + start + QStringLiteral("到") + end + u' ' + name + u' ' + style + u' ' + define + u' ' + warehouseName
         + u' ' + tail;
}

} // namespace stockquery
