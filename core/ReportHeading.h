#pragma once
// Pieces the analysis reports share on their list base: the heading line at the top of the
// window, and the statement the window opens when it shows.
#include <QString>
#include <QVariantMap>

class QLabel;
class TVazozodarir_OperationRptListFrm;

// A label named objectName on its own line at the top of the list's top panel.
QLabel *AddReportHeading(TVazozodarir_OperationRptListFrm &list, const QString &objectName);
// The list opens sql with params when it shows, on the program's connection.
void OpenStatementOnShow(TVazozodarir_OperationRptListFrm &list, const QString &sql, const QVariantMap &params);
