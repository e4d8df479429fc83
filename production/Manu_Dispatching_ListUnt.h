#pragma once
// The dispatch list ("生产计划", full edition): one row per dispatch line with its note, the audited
// notes of the default window when it opens; radio buttons choose audit state, completion and the
// plans of today or the last ten days; the tree filters by process, ticket, worker and machine. A
// note opens in the dispatch note window, a ticket in the job-ticket preview.
#include "core/OperationDocuListFrm.h"
#include <QList>

class QRadioButton;
namespace production {
class ProduceFilterTree;
}

class TManu_Dispatching_ListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TManu_Dispatching_ListFrm(QWidget *parent = nullptr);

    // "未审单据", "全部已审单据", "未完成生产计划", "已完成生产计划", "今日计划", "最近10天计划".
    QList<QRadioButton *> Radios;
    production::ProduceFilterTree *LeftTrew = nullptr;

    // The tree's filter off, then the radio button's list and condition.
    void RadioClick(int index);

protected:
    void onBeforeOpen() override;
    void onFormShow() override;
};
