#pragma once
// The quality accident report ("质量事故报告", number FRN): the list of every report and the card
// that edits one. The card keeps its own dataset on the table and lives on once made; the job
// ticket, the responsible department and employee, the reporter and the report date are picked,
// never typed. Printing marks the report printed.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"

class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbDateEdit;
class DbEdit;
class DbMemo;
class DbNumberEdit;
} // namespace widgets

class TManu_QualityAccidentReport_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_QualityAccidentReport_DocuFrm(QWidget *parent = nullptr);

    db::Query *ReportQry = nullptr;
    widgets::DbEdit *FrnEdt = nullptr, *TicketEdt = nullptr, *NamesEdt = nullptr, *DeptEdt = nullptr,
                    *RespPersonEdt = nullptr, *PunishEdt = nullptr, *ReportPersonEdt = nullptr,
                    *MakePersonEdt = nullptr, *MakeDateEdt = nullptr;
    widgets::DbNumberEdit *MoneyLostEdt = nullptr;
    widgets::DbDateEdit *ReportTimeEdt = nullptr;
    widgets::DbMemo *ReasonMemo = nullptr, *RectifyMemo = nullptr, *RemarkMemo = nullptr;
    widgets::DataGrid *ListGrd = nullptr; // the department drop-down
    QPushButton *SaveBtn = nullptr, *DelBtn = nullptr, *PrintBtn = nullptr, *CancelBtn = nullptr;

    // Opens one report (an empty number: every report, for a new one).
    void openReport(const QString &no);
    void newReport();
    bool SaveClick();
    void DeleteClick();
    void PrintClick();

signals:
    // A report was saved, deleted or the card closed: the list shows the table again.
    void reportsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool editForPick();
    void ticketClick();
    void deptClick();
    void personClick(const QString &field);
    void deptChosen();
};

class TManu_QualityFaultReport_ListFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_QualityFaultReport_ListFrm(QWidget *parent = nullptr);

    void AddClick();
    void RefreshClick();
    void OpenCurrent();

protected:
    void onFormShow() override;
};

namespace production {
// The card, made once by the first list that needs it.
TManu_QualityAccidentReport_DocuFrm *AccidentReportCard();
}
