#include "core/ReportHeading.h"
#include "core/CommonSql.h"
#include "core/OperationRptListFrm.h"
#include "platform/data/Query.h"
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

QLabel *AddReportHeading(TVazozodarir_OperationRptListFrm &list, const QString &objectName)
{
    auto *label = new QLabel(list.Panel2);
    label->setObjectName(objectName);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(label, 1);
    if (auto *box = qobject_cast<QBoxLayout *>(list.Panel2->layout()))
        box->insertLayout(0, top);
    else
        list.Panel2->setLayout(top);
    return label;
}

void OpenStatementOnShow(TVazozodarir_OperationRptListFrm &list, const QString &sql, const QVariantMap &params)
{
    list.ListSQL = sql;
    list.ListParams = params;
    list.OpenOnShow = true;
    if (db::Query *q = list.listQuery(); q && !q->connection())
        q->setConnection(&CON());
}
