#pragma once
// The dispatch note ("派工单", bill type SWK): in-house job-ticket processes handed to a machine
// and its operators, one line per process row of a ticket. Started from the production scheduling
// list or from its own pull "未派工列表"; its audit marks the process rows it names dispatched.
#include "core/OperationDocuFrm.h"

namespace widgets {
class DbEdit;
}

class TManu_Dispatching_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TManu_Dispatching_DocuFrm(QWidget *parent = nullptr);

    QWidget *HeaderPnl = nullptr;
    widgets::DbEdit *SWKEdt = nullptr;
    widgets::DbEdit *fstrWorkerCenterEdt = nullptr;
    widgets::DbEdit *fstrMemoEdt = nullptr;
    widgets::DbEdit *fstrMakePersonEdt = nullptr;
    widgets::DbEdit *fdatMakeDateEdt = nullptr;
    QLineEdit *PrintStateEdt = nullptr; // "已打印" / "未打印"
    QToolButton *MachineBtn = nullptr;
    QAction *N1 = nullptr; // copy-from "未派工列表"

    // Copy-from "未派工列表": ticked unscheduled in-house processes become lines.
    void PullUndispatchedClick();
    // Appends one line per ticked row (bookmarks of rows, in list order); the note takes the first
    // row's process. Used by the pull.
    void AppendProcessRows(db::DataSet &rows, const QList<qint64> &ticked);
    // Machine of the current line (its edit button, F2) and of the note (the button beside it).
    void LineMachineClick();
    void NoteMachineClick();
    // Operator of the current line (its edit button, F2).
    void OperatorClick();
    void updatePrintState();

protected:
    void onNewBill(db::DataSet &ds) override;

private:
    void buildHeader();
    bool openForChange();
    // The machine picked for a process (its row's source key and name), after the question when it
    // is of another kind; empty when none was taken.
    QString pickMachine(const QString &srcKey, const QString &process);
};
