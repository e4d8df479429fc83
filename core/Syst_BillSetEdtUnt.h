#pragma once
// The bill-format dialog ("设置") of the document windows' column settings: the user's working
// rows, one per detail-grid column, with "可视" and "修改" ticks. SetActExecute fills the rows,
// shows the dialog and applies and stores what it holds on OK.
#include "core/FormatAllBillEdtFrm.h"

class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TSyst_BillSetEdtFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_BillSetEdtFrm(QWidget *parent = nullptr);

    db::Query *SetBillFormatQry = nullptr;
    widgets::DataGrid *SetDbGrid = nullptr;
    QPushButton *DefaultBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Every row back to its access code: "1" visible and editable, "2" visible and read-only,
    // any other neither.
    void DefaultBtnClick();
};
