#pragma once
// The fee-sharing dialog ("分摊部门"): the departments among which a shared fee type is spread.
// A fee shown for the first time is shared among every department; a department is added from
// the drop-down of department names and removed through the list's menu.
#include "core/FormatAllBillEdtFrm.h"

class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
class DropDownList;
}

class TBaseData_ShareDep_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_ShareDep_DocuFrm(QWidget *parent = nullptr);

    QString FeeName; // set by the caller before showing

    QLineEdit *DepartEdt = nullptr;
    QToolButton *DepartBtn = nullptr;
    QPushButton *AddBtn = nullptr;
    widgets::DataGrid *DepGrd = nullptr;
    db::DataSet *DepDs = nullptr;
    QAction *N1 = nullptr; // "删除"
    widgets::DropDownList *DropDown = nullptr;

    // The fee's departments as listed.
    QStringList departments() const;

protected:
    void onFormShow() override;

private:
    void load();
    void AddBtnClick();
    void DeleteClick();
};

// Shows the fee-sharing dialog for a fee (created once, kept for the run).
void ShowShareDepartments(const QString &fee);
