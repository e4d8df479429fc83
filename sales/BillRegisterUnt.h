#pragma once
// The registers over a description (BillRegister_Rules.h). The bill register lists the audited
// bills of the default window when it opens; the switch "未审核单据" lists the unaudited bills
// instead; the filter tree at the left chooses periods (and settled state) and values; a bill
// opens in its document window from the arrow column or a double click, and "新增" adds one. The
// line register lists lines the same way without a switch; a press in its arrow column opens the
// line's bill. Refresh of the line register returns to the opening list.
#include "core/OperationDocuListFrm.h"
#include "core/OperationRptListFrm.h"
#include "sales/BillRegister_Rules.h"

class QCheckBox;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
}

class TBillRegisterFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TBillRegisterFrm(const billreg::Description &description, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // "未审核单据"
    production::ProduceFilterTree *LeftTrew = nullptr;

    const billreg::Description &description() const { return m_d; }
    // The switch: the unaudited bills, or the opening list again.
    void CheckBox1Click();

protected:
    void onBeforeOpen() override;

private:
    // The filter builder's condition from the switch (and the customers visible).
    void applyCondition();
    billreg::Description m_d;
};

class TBillLineRegisterFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TBillLineRegisterFrm(const billreg::Description &description, QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;

    const billreg::Description &description() const { return m_d; }
    // Opens the current line's bill in the document window, modally; false on an empty list.
    bool OpenCurrentBill();

protected:
    void onFormShow() override;

private:
    billreg::Description m_d;
};

// The description's columns on grid over rows (texts, formats, sums).
void AddRegisterColumns(widgets::DataGrid &grid, db::DataSet *rows, const QList<billreg::Column> &columns);
// Registers the window under the description's class name: a line register when the description
// names a line order, else a bill register.
void RegisterBillRegister(const billreg::Description &description);
