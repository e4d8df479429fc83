#pragma once
// The production progress query: the condition dialog ("生产进度查询"), the report of job
// tickets with their production state, and the progress per process of one ticket ("进度明细"),
// from which the output rows of a process open.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TManu_output_ListDetailFrm;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbDateEdit;
}

class TManu_Plan_ListDetailFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_Plan_ListDetailFrm(QWidget *parent = nullptr);

    QLineEdit *GzdEdt = nullptr;     // "工艺单号"
    QToolButton *Image1 = nullptr;   // the ticket preview
    QLineEdit *ProductEdt = nullptr; // "产品名称"
    db::Query *ScheduleQry = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    QLabel *HintLab = nullptr;
    QPushButton *cancelBtn = nullptr;

    // The output rows of the process on the current row.
    void ProcessDoubleClick();

protected:
    void onFormShow() override;
};

class TManu_ProduceProgress_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_ProduceProgress_ListRepFrm(QWidget *parent = nullptr);

    // The query's conditions, each empty for no limit; dates "yyyy-MM-dd".
    QString CustomerId, TicketNo, StartDate, EndDate;
    QLabel *HintLab = nullptr;

    void RowDoubleClick();
    void RefreshClick();

protected:
    void onFormShow() override;
};

class TManu_PoduceProgress_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_PoduceProgress_DocuFrm(QWidget *parent = nullptr);

    QLineEdit *CustomerIdEdt = nullptr;   // "客户"
    QLineEdit *CustomerNameEdt = nullptr; // "名称"
    QToolButton *CustomerBtn = nullptr;
    QLineEdit *GzdEdt = nullptr;          // "工单编号"
    QLineEdit *ProductEdt = nullptr;      // "印件名称"
    QToolButton *GzdBtn = nullptr;
    widgets::DbDateEdit *FromDate = nullptr; // "从"
    widgets::DbDateEdit *ToDate = nullptr;   // "到"
    QPushButton *OkBtn = nullptr;
    QPushButton *cancelBtn = nullptr;

    void CustomerClick();
    void TicketClick();
    void ConfirmClick();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace production {
// The detail and output windows the progress windows share (made once, kept).
TManu_Plan_ListDetailFrm *PlanDetailForm();
TManu_output_ListDetailFrm *OutputDetailForm();
} // namespace production
