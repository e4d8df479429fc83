#pragma once
// The simple edition's template list ("报表设计器"): the layouts registered in REPORT, grouped by
// module through a fixed tree; a double click opens the chosen layout in the designer, which
// stores it as the print-template chooser does. Rows are added by the chooser, not here.
#include "core/FormatAllBillEdtFrm.h"

class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TChoice_EditReportFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_EditReportFrm(QWidget *parent = nullptr);

    QTreeWidget *ModuleTree = nullptr; // "销售管理" … "财务管理", "全部报表"
    widgets::DataGrid *ReportGrd = nullptr;
    db::Query *ReportQry = nullptr;

    // The rows of one module ("全部报表": all of them).
    void showModule(const QString &module);
    // Opens the current row's layout in the designer; with no row says so.
    void designCurrent();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void RegisterEditReportWindow();
