/*
 * Turns each receivables query into SQL text plus a map of values to bind; nothing is run here.
 * Report picks a server function by Proc and assembles its argument list, while the other
 * statement builders fill one text each. Values passed in stay out of the SQL text, which names
 * them by placeholder, so a placeholder added to the text needs an entry of the same name in
 * params. CustomerFilterCondition supplies the restriction to visible customers and is handed that
 * same map.
 */
#include "finance/Finan_AR_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include <QRegularExpression>

namespace arrep {

namespace {
QString procName(Proc p)
{
    // A new Proc value needs a case here and in Report's switch; without one the name comes back
    // empty.
    switch (p) {
    case Proc::YskList: return QStringLiteral("SP_Cwgl_Rpt_YskList");
    case Proc::YskListDetail: return QStringLiteral("SP_Cwgl_Rpt_YskListDetail");
    case Proc::YskZlfx: return QStringLiteral("SP_Cwgl_YskZlfx");
    case Proc::PhaseAnalysise: return QStringLiteral("SP_Final_Rpt_ARPhaseAnalysise");
    case Proc::ARDetail: return QStringLiteral("SP_Final_Rpt_ARDetail");
    case Proc::ARDetail1: return QStringLiteral("SP_Final_Rpt_ARDetail1");
    }
    return {};
}
} // namespace

Statement Report(Proc proc, const QString &start, const QString &end, const QString &group, const QString &closing,
                 const QString &basis, const QString &grouping, const QDate &loginDate)
{
    Statement s;
    s.params = {{QStringLiteral("grp"), group.trimmed()},
                {QStringLiteral("closing"), closing},
                {QStringLiteral("basis"), basis},
                {QStringLiteral("grouping"), grouping}};
    QString args;
    switch (proc) {
    case Proc::YskList:
    case Proc::YskListDetail:
        s.params.insert(QStringLiteral("s"), start);
        s.params.insert(QStringLiteral("e"), end);
        // Arguments are positional: the statistics take the period first and the group before the
        // closing date, the other reports start with the closing date.
        args = QStringLiteral(":s, :e, :grp, :closing, :basis, :grouping");
        if (proc == Proc::YskList)
            args += QStringLiteral(", :uid, :viewstype");
        break;
    case Proc::YskZlfx:
    case Proc::PhaseAnalysise:
        args = QStringLiteral(":closing, :grp, :basis, :grouping");
        if (proc == Proc::YskZlfx)
            args += QStringLiteral(", :uid, :viewstype");
        break;
    case Proc::ARDetail:
    case Proc::ARDetail1:
        // The default loginDate is a null date, whose text is empty, so by-month callers have to
        // pass a real day.
        s.params.insert(QStringLiteral("login"), loginDate.toString(QStringLiteral("yyyy-MM-dd")));
        args = QStringLiteral(":closing, :grp, :basis, :grouping, :login");
        if (proc == Proc::ARDetail)
            args += QStringLiteral(", :uid, :viewstype");
        break;
    }
    // The summaries (a row per salesman, category or property) sum the customers the user may
    // see: their procedures narrow the customers before they group.
    if (args.contains(QStringLiteral(":viewstype"))) {
        s.params.insert(QStringLiteral("uid"), LoginUserId);
        s.params.insert(QStringLiteral("viewstype"), CustomerViewsType());
    }
    // Three procedures count as by-customer whatever the grouping says; the other three only when
    // grouped by "按客户".
    const bool byCustomer = proc == Proc::YskListDetail || proc == Proc::PhaseAnalysise || proc == Proc::ARDetail1
                            || grouping == QStringLiteral("按客户");
    // Customer rows are narrowed to the customers the user may see.
    QString cond;
    if (byCustomer) {
        const QString column = (proc == Proc::YskList || proc == Proc::YskListDetail) ? QStringLiteral("r.FSTRCID")
                                                                                      : QStringLiteral("r.fstrcid");
        cond = CustomerFilterCondition(column, s.params);
        // The select has no where clause yet, so the five characters " and " give way to " where
        // ". An empty condition stays empty and adds nothing.
        if (cond.startsWith(QStringLiteral(" and ")))
            cond = QStringLiteral(" where ") + cond.mid(5);
    }
    // YskZlfx grouped by "按客户分类" gives "select * from SP_Cwgl_YskZlfx(:closing, :grp, :basis,
    // :grouping, :uid, :viewstype) r", with no condition after it.
    s.sql = QStringLiteral("select * from %1(%2) r%3").arg(procName(proc), args, cond);
    return s;
}

Statement Uncleared(const QString &customerId, const QString &closing, const QString &basis)
{
    Statement s;
    s.params = {{QStringLiteral("cid"), customerId.trimmed()}, {QStringLiteral("e"), closing}, {QStringLiteral("basis"), basis}};
    // The "where true" in the text lets this condition follow directly, whether it is empty or
    // begins with " and ".
    const QString cond = CustomerFilterCondition(QStringLiteral("r.fstrCustomerID"), s.params);
    // No earliest date: every open item counts, however old.
    s.sql = QStringLiteral("select * from SP_Final_Rpt_ARPhaseAnalysiseDetail(:basis, :cid, null, :e) r where true%1")
                .arg(cond);
    return s;
}

Statement CustomerStatement(const QString &customerId, const QString &basis, const QString &start, const QString &end)
{
    Statement s;
    s.params = {{QStringLiteral("cid"), customerId.trimmed()},
                {QStringLiteral("basis"), basis},
                {QStringLiteral("s"), start},
                {QStringLiteral("e"), end}};
    // The condition tests the Customer row inside the exists, not the statement's rows, so the
    // statement comes back whole or not at all.
    const QString cond = CustomerFilterCondition(QStringLiteral("c.fstrCustomerID"), s.params);
    // A customer the user may not see has no statement.
    s.sql = QStringLiteral("select r.* from SP_Cwgl_Rpt_CustomerDzbDetail(:cid, :basis, :s, :e) r "
                           "where exists (select 1 from Customer c where c.fstrCustomerID = :cid%1) order by r.IDS")
                .arg(cond);
    return s;
}

Statement AdjustmentByNo(const QString &tjd)
{
    return {QStringLiteral("select * from YsYfAdjust where TJD = :no"), {{QStringLiteral("no"), tjd.trimmed()}}};
}

QStringList MonthTitles(const QDate &loginDate)
{
    QStringList out;
    // A login date of 15 February 2024 gives 202402, 202401, 202312, 202311, 202310.
    const QDate first(loginDate.year(), loginDate.month(), 1);
    for (int i = 0; i < 5; ++i)
        out << first.addMonths(-i).toString(QStringLiteral("yyyyMM"));
    return out;
}

QString ShortBillNo(const QString &no)
{
    const QString t = no.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression six(QStringLiteral("(\\d{6})$"));
    const auto m = six.match(t);
    if (!m.hasMatch())
        return t;
    const QString digits = m.captured(1);
    // Stopping before the last digit keeps one zero: "A2401000120" gives "120" and "A2401000000"
    // gives "0". Bills of different months can shorten to the same text, so the result is for
    // display, not for lookup.
    int i = 0;
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
        ++i;
    const QString n = digits.mid(i);
    return n == QStringLiteral("0") ? QStringLiteral("0") : n;
}

} // namespace arrep
