#pragma once
// The adjustment card ("财务调整"): one receivable, payable or un-invoiced adjustment of the
// list's dataset. Saving audits a new adjustment at once; an audited one prints (TJD.rmf).
#include "core/BaseDataEdtFrm.h"

class QListWidget;
class QMenu;
class QToolButton;
namespace rpt {
class Report;
}
namespace widgets {
class DbEdit;
}

class TFinan_AdjustReceivableAndDue_DocuFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TFinan_AdjustReceivableAndDue_DocuFrm(QWidget *parent = nullptr);
    void setAdjustmentDataSet(db::DataSet *ds);

    widgets::DbEdit *TJDEdt = nullptr;
    widgets::DbEdit *MakeDateEdt = nullptr;
    widgets::DbEdit *MakePersonEdt = nullptr;
    widgets::DbEdit *KindEdt = nullptr;
    widgets::DbEdit *IDEdt = nullptr;
    QToolButton *PartyBtn = nullptr;
    widgets::DbEdit *NameEdt = nullptr;
    widgets::DbEdit *MoneyEdt = nullptr;
    widgets::DbEdit *MemoEdt = nullptr;
    QListWidget *KindLst = nullptr;
    QToolButton *FunBtn = nullptr;
    QMenu *FunPop = nullptr;
    QAction *PrintItem = nullptr;
    QAction *CheckItem = nullptr;

    void SaveAndAudit();
    bool AuditCurrent();
    void updateControls();
    // Loads TJD.rmf with the card's adjustment alone; false (and error) when the template is
    // missing.
    bool PrepareReport(rpt::Report &report, QString *error);

protected:
    void onFormShow() override;

private:
    bool audited() const;
    bool refuseWhenAudited();
    void pickKind(const QString &kind);
    void pickParty();
    void printAdjustment();

    db::DataSet *m_printed = nullptr; // the adjustment on show, as the report reads it
};
