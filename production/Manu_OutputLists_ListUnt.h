#pragma once
// The two lists of stored output rows: the output report list ("产量统计"), whose opener sets its
// statement, and where a row may be deleted (its ticket's reported quantity follows in the same
// transaction); and the output detail ("产量明细") of one process of one ticket.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"

class QAction;
class QMenu;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TManu_OutputStatistics_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutputStatistics_ListRepFrm(QWidget *parent = nullptr);

    QMenu *PopupMenu1 = nullptr;
    QAction *DelAct = nullptr; // "删除"

    // Asks, logs and deletes the current row; false when nothing was deleted.
    bool DeleteClick();
};

class TManu_output_ListDetailFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_output_ListDetailFrm(QWidget *parent = nullptr);

    db::Query *OutputQry = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    QPushButton *cancelBtn = nullptr;

    // Lists the output rows of one process of one ticket.
    void openFor(const QString &ticket, const QString &process);
};
