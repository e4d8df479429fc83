#pragma once
// The vehicle dispatch lists: the register ("派车单明细", one row per note line, audited notes of
// the default window; "未审核单据" lists the unaudited lines instead) and the driver report
// ("驾驶员考核表", one row per audited note). Both open the note from a row and carry the filter
// tree at the left (periods, and values by customer, driver, carrier kind or car).
#include "core/OperationDocuListFrm.h"
#include "core/OperationRptListFrm.h"

class QCheckBox;
namespace production {
class ProduceFilterTree;
}

class TLogistics_DispatchCar_ListRepFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TLogistics_DispatchCar_ListRepFrm(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // "未审核单据"
    production::ProduceFilterTree *LeftTrew = nullptr;

    void CheckBox1Click();

protected:
    void onBeforeOpen() override;
};

class TLogistics_DriverCheckFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TLogistics_DriverCheckFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;

    // Opens the current row's note in the dispatch note window; false on an empty list.
    bool OpenCurrentNote();

protected:
    void onFormShow() override;
};
