#pragma once
// What the analysis reports share on their list base: the statement the window opens when it
// shows. Their heading line is AddReportHeading (core/ReceivableLists.h).
#include <QString>
#include <QVariantMap>
#include "core/ReceivableLists.h"

class QLabel;
class TVazozodarir_OperationRptListFrm;

// The list opens sql with params when it shows, on the program's connection.
void OpenStatementOnShow(TVazozodarir_OperationRptListFrm &list, const QString &sql, const QVariantMap &params);
