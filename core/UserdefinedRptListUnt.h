#pragma once
// The window of one user-defined report: the rows of its view or function in a report list
// with filter (criteria on a view, the parameter dialog on a function), refresh, column settings
// (a visibility mask stored with the report), widths stored at close, print and export.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include "core/UserReports_Rules.h"

class QFrame;
class QLabel;
class QPushButton;
namespace db {
class DataSet;
}

// The parameter dialog of a function report ("筛选"): one row per parameter with its caption and
// the value to pass; values are stored with their rows at once.
class TSyst_Filter_ListRepByProcFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_Filter_ListRepByProcFrm(QWidget *parent = nullptr);
    widgets::DataGrid *SetDbGrid = nullptr;
    db::DataSet *SetBillFormatQry = nullptr;
    QFrame *BottomShp = nullptr;
    QLabel *NoticeLbl = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *SpeedButton1 = nullptr;
    void Load(int reportId);

protected:
    void onFormShow() override;

private:
    void refuse(const QString &message);
    void checkTyped();
    void pickValue();
    void updateValueButton();
    void confirm();
    int m_reportId = 0;
};

class TVazozodarir_UserdefinedRptListFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TVazozodarir_UserdefinedRptListFrm(QWidget *parent = nullptr);
    QString ReportId;
    QLabel *HeadingLbl = nullptr; // the report's name on the heading panel
    // The mask read at opening or at the last parameter filter, shared by all report windows.
    static QString SharedMask;

    void refresh();
    void filter();
    void settings();
    bool print();
    bool exportGrid();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool run(const userreports::Call &call);
    void applyMask(bool widthsToo);
    userreports::Definition m_def;
    userreports::Call m_call;
};

// The report id a menu item of the user-report menu stands for ("Custom" + id + "P"), 0 when none.
int UserReportIdOfItem(const QString &itemName);
QString UserReportItemName(int id);
// Opens the report window for that report modally (one report window at a time).
int OpenUserReport(int id);
// Rebuilds the user-report menu: the fixed items stay, then one item per stored report.
void RebuildUserReportMenu(class QMenu *menu, class QAction *editorItem);
// Registers the editor and the report windows (full edition).
void RegisterUserReportWindows();
