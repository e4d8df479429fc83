#pragma once
// The statements of the customer points query and of the bills behind one customer's receivable:
// every value bound; the customers a user may see come in as a bound list or as the user and the
// view switch the points function takes.
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace acctlists {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// ---- points ----

// The audited notes made in [start, end) with paid amount, last payment day and points, for the
// logged-in user.
Statement PointsList(const QDate &start, const QDate &endExclusive);
// The whole history: from 2000-01-01 to the day after the login day.
Statement PointsHistory(const QDate &loginDate);
// The tree's roots: "全部单据", "本月单据", "上月单据" (statements of their days), then the customer
// names, the salesmen and the customer classes of the loaded rows.
QList<production::FilterRoot> PointsRoots(const QDate &loginDate);

// ---- the bills of one kind of one customer ----

// The kinds the list shows, as the receivables postings name them.
QStringList BillKinds();
// Audited bills of the kind of the customer made from the start day to the end of the end day.
Statement BillsList(const QString &customerId, const QString &kind, const QDate &start, const QDate &end);
// The base filter's condition: audited bills of the kind, of every customer the user may see.
QString BillsFilterCondition(const QString &kind, QVariantMap &params);

} // namespace acctlists
