#pragma once
// The delivery history of one printed item for one customer ("历史记录"): every delivery line
// of the item to the customer, from whose bill number the delivery note opens. The picker gives
// its list query LsQry the statement and shows the window.
#include "core/FormatAllBillEdtFrm.h"

class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TMarket_HistoryRecord_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TMarket_HistoryRecord_ListRepFrm(QWidget *parent = nullptr);

    db::Query *LsQry = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    QPushButton *CountCancelBtn = nullptr;

    // Opens the delivery note of the current line.
    void OpenNote();
};
