/*
 * Chooses the data-row columns the message list or its detail window shows for a kind of message,
 * shortens a bill number for display, and has the PostgreSQL server post a day's stock warning.
 * The functions share no state and need no order of calls. Only the stock warning touches the
 * database.
 */
#include "core/MessageNotices.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace msg {

QStringList DataRowColumns(const QString &kind, bool detail)
{
    // The customer's columns: number, name, contact and telephone.
    const QStringList head{QStringLiteral("fstrSendUserID"), QStringLiteral("fstrSendUser"), QStringLiteral("fstr1"),
                           QStringLiteral("fstrFaxNumber")};
    const QString order = QStringLiteral("fintOrder"), remark = QStringLiteral("fstrMingXi");
    const QStringList approval{QStringLiteral("fstr2"), QStringLiteral("fstr4")};
    const QString nextContact = QStringLiteral("fdatNextLx");
    // A user's bill rows as typed when composing: number, date, customer and value date.
    const QStringList bill{QStringLiteral("fstrBillNumber"), QStringLiteral("FDatBillDate"), QStringLiteral("fstrToName"),
                           QStringLiteral("fdatQixi")};
    if (kind == KindCustomerNotice)
        return QStringList{order} + head + QStringList{remark};
    // From here on the order column leads in the detail window alone, while the customer notice
    // above carries it in both views.
    if (kind == KindUserMessage)
        return (detail ? QStringList{order} : QStringList{}) + bill + QStringList{remark, nextContact};
    if (kind == KindApprovalRequest || kind == KindStockWarning)
        return (detail ? QStringList{order} : QStringList{}) + QStringList{remark};
    if (kind == KindApprovalResult)
        return (detail ? QStringList{order} : QStringList{}) + QStringList{remark} + approval;
    if (detail)
        return {};
    return QStringList{order} + head + bill + QStringList{remark} + approval + QStringList{nextContact};
}

QString DataRowBillNumber(const QString &billNumber)
{
    const QString no = billNumber.trimmed();
    const QString tail = no.right(4);
    // The length is tested because a shorter text such as "17" would pass the digit loop; it comes
    // back trimmed but otherwise as stored. "XS0017" has the tail "0017" and gives "17"; "XS0000"
    // gives "0".
    bool ok = tail.size() == 4;
    for (const QChar c : tail)
        ok = ok && c.isDigit();
    return ok ? QString::number(tail.toInt()) : no;
}

QString PostStockWarning(db::Connection &con, const QString &userId, const QDate &day, const QString &machine)
{
    if (con.dialect() != db::Dialect::PostgreSQL || userId.trimmed().isEmpty())
        return {};
    // The day is sent as its midnight. No row gives an empty string, the same answer as the early
    // return above.
    auto r = con.exec(QStringLiteral("select smd from SP_SYSTEM_StockWarningMsg(p_user => :u, ENDDATE => :d, Machine => :m)"),
                      {{QStringLiteral("u"), userId.trimmed()},
                       {QStringLiteral("d"), QDateTime(day, QTime(0, 0))},
                       {QStringLiteral("m"), machine}});
    return r.next() ? r.value(0).toString() : QString();
}

} // namespace msg
