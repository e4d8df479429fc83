#pragma once
// The delivery note register ("送货单"): one row per note, audited notes of the default window
// (from the start of last month to the login day) when it opens; the switch "未审核单据" lists the
// unaudited notes instead; the filter tree at the left chooses periods, invoicing state and
// values. A note opens in the delivery note window.
#include "core/OperationDocuListFrm.h"

class QCheckBox;
namespace production {
class ProduceFilterTree;
}

class TMarket_DeliverGoods_ListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TMarket_DeliverGoods_ListFrm(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // "未审核单据"
    production::ProduceFilterTree *LeftTrew = nullptr;

    // The switch: the unaudited notes, or the creation list again.
    void CheckBox1Click();

protected:
    void onBeforeOpen() override;

private:
    // The condition of the filter builder from the switch (and the customers visible).
    void applyCondition();
};
