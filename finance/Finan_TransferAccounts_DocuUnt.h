#pragma once
// The transfer card ("财务转帐"): one cash or bank transfer of the list's dataset, with the
// account balances and the bills held beside it. Saving audits a new transfer at once.
#include "core/BaseDataEdtFrm.h"

class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbEdit;
} // namespace widgets

class TFinan_TransferAccounts_DocuFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TFinan_TransferAccounts_DocuFrm(QWidget *parent = nullptr);
    // Binds the card to the list's dataset.
    void setTransferDataSet(db::DataSet *ds);

    widgets::DbEdit *CTDEdt = nullptr;
    widgets::DbEdit *MakeDateEdt = nullptr;
    widgets::DbEdit *MakePersonEdt = nullptr;
    widgets::DbEdit *KindEdt = nullptr;
    widgets::DbEdit *InBankEdt = nullptr;
    widgets::DbEdit *OutBankEdt = nullptr;
    widgets::DbEdit *NumberEdt = nullptr;
    QToolButton *NumberBtn = nullptr;
    widgets::DbEdit *MoneyEdt = nullptr;
    QLabel *MoneyLab = nullptr;
    widgets::DbEdit *MemoEdt = nullptr;
    QLabel *NoteLab = nullptr;
    widgets::DataGrid *BalanceGrd = nullptr;
    widgets::DataGrid *BillGrd = nullptr;
    db::Query *BalanceQry = nullptr;
    db::Query *BillQry = nullptr;
    QListWidget *KindLst = nullptr;
    widgets::DataGrid *BankGrd = nullptr;
    QToolButton *FunBtn = nullptr;
    QMenu *FunPop = nullptr;
    QAction *CheckItem = nullptr;

    // Save: post, then audit a transfer not yet audited.
    void SaveAndAudit();
    // Audit or un-audit the current transfer; false when refused.
    bool AuditCurrent();
    void updateControls();

protected:
    void onFormShow() override;

private:
    bool audited() const;
    bool refuseWhenAudited();
    void showKinds();
    void pickKind(const QString &kind);
    void showBanks(int tag);
    void pickBank(int row);
    void openBills(const QString &heldAccount);
    void takeBill(const db::DataSet &bill);
    void pickHeldBill();
};
