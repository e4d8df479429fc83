#pragma once
// The report editor of the user-defined reports: a list of the reports (name and the view or
// function of the reporting schema), an edit panel for a new or renamed report, the name picker
// of the schema's objects and the dialog of a function report's parameters (caption and rule).
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
namespace db {
class DataSet;
class Query;
}
namespace widgets {
class DataGrid;
class DbCheckBox;
class DbEdit;
}

// The picker of the views (or functions) of the reporting schema.
class TChoice_SQLScriptFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_SQLScriptFrm(QWidget *parent = nullptr);
    widgets::DataGrid *SQLGrd = nullptr;
    db::DataSet *SQLQry = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    bool Views = true; // set by the editor before showing
    QString chosen() const;

protected:
    void onFormShow() override;
};

// A function report's parameters: name (read-only), caption and default rule.
class TChoice_ProcScriptFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_ProcScriptFrm(QWidget *parent = nullptr);
    widgets::DataGrid *SQLGrd = nullptr;
    db::DataSet *DetailPrintQry = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    // Loads the report's rows, after matching them to the function when reconcile.
    void Load(int reportId, const QString &function, bool reconcile);

private:
    void save();
    int m_reportId = 0;
};

class TChoice_UserdefinedRptFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_UserdefinedRptFrm(QWidget *parent = nullptr);

    widgets::DataGrid *Report_GridEh = nullptr;
    db::Query *Report_ADO = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *RenameItem = nullptr, *DeleteItem = nullptr;
    QFrame *Panel1 = nullptr;
    widgets::DbEdit *RepotrNameEdt = nullptr, *DBEditEh2 = nullptr;
    QToolButton *EllipsisBtn = nullptr, *PlusBtn = nullptr;
    widgets::DbCheckBox *DBCheckBox1 = nullptr;
    QToolButton *SpeedButton3 = nullptr, *CountCancelBtn = nullptr;
    QPushButton *SpeedButton1 = nullptr, *ExitBtn = nullptr;

    void addReport();
    void renameReport(int y);
    void deleteReport();
    void saveReport();
    void cancelReport();
    void pickName();
    void editParameters();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void reopen();
    void showPanel(const QPoint &at);
    void hidePanel();
    void updatePlus();
    bool settleEditing(); // false: stay open
    TChoice_SQLScriptFrm *m_picker = nullptr;
    TChoice_ProcScriptFrm *m_params = nullptr;
};
