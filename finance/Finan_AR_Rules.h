#pragma once
// The statements of the receivables reports: the statistics, the ageing, the receivables by month
// made, the uncleared items of a customer and the customer statement, each a server function
// called with bound values; the customers the user may see come in as a bound list.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace arrep {

struct Statement
{
    QString sql;
    QVariantMap params;
};

enum class Proc { YskList, YskListDetail, YskZlfx, PhaseAnalysise, ARDetail, ARDetail1 };

// One report of the statistics, ageing or by-month families. basis is the receivables basis
// ("销售发票" / "送货单"), grouping "按客户", "按销售人员", "按客户分类" or "按客户属性"; start and
// end only for the statistics, loginDate only for the by-month reports.
Statement Report(Proc proc, const QString &start, const QString &end, const QString &group, const QString &closing,
                 const QString &basis, const QString &grouping, const QDate &loginDate = {});

// The items of a customer open at the end of the closing date.
Statement Uncleared(const QString &customerId, const QString &closing, const QString &basis);

// A customer's statement over [start, end].
Statement CustomerStatement(const QString &customerId, const QString &basis, const QString &start, const QString &end);

// One adjustment, for its card.
Statement AdjustmentByNo(const QString &tjd);

// The five month titles "yyyyMM" of the by-month reports: the login month, then four before.
QStringList MonthTitles(const QDate &loginDate);

// A bill number as the lists show it: the number its last six characters make (leading zeros
// dropped); a number not ending in six digits stays as stored.
QString ShortBillNo(const QString &no);

} // namespace arrep
