/*
 * Gives a report list its statement and parameters, marks it to open on show, and sets CON() on
 * its query only where no connection is set.
 */
#include "core/ReportHeading.h"
#include "core/CommonSql.h"
#include "core/OperationRptListFrm.h"
#include "platform/data/Query.h"
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

void OpenStatementOnShow(TVazozodarir_OperationRptListFrm &list, const QString &sql, const QVariantMap &params)
{
    list.ListSQL = sql;
    list.ListParams = params;
    list.OpenOnShow = true;
    if (db::Query *q = list.listQuery(); q && !q->connection())
        q->setConnection(&CON());
}
