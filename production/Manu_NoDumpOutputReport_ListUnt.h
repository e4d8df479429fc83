#pragma once
// The unreported output list ("未清产量上报"): the in-house processes of job tickets whose output
// is not reported in full, with the production filter tree at the left. "上报" opens the output
// report prepared from the focused row; a confirmed report reloads the list.
#include "core/OperationRptListFrm.h"
#include <QPointer>

class QToolButton;
class TManu_QualityReport1_DocuFrm;
namespace production {
class ProduceFilterTree;
}

class TManu_NoDumpOutputReport_ListFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_NoDumpOutputReport_ListFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QToolButton *ExitBtn = nullptr; // refresh

    // The prepared output report, made at the first report and kept until the program ends.
    static QPointer<TManu_QualityReport1_DocuFrm> &ReportForm();

    void ReportClick();
    void RefreshClick();

protected:
    void onFormShow() override;
};
