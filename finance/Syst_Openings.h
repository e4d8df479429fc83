#pragma once
// The three opening-balance windows: customers' receivables (客户期初), suppliers' payables
// (供应商期初) and the money accounts (出纳期初). The partners' openings are typed while not set
// and fixed once for every workstation by 设定期初; each money account is set on its own.
#include "core/FormatAllBillEdtFrm.h"
#include "finance/Syst_Openings_Rules.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TSyst_PartnerOriginallyFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    TSyst_PartnerOriginallyFrm(openings::Side side, QWidget *parent = nullptr);

    db::Query *InitQry = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *FindEdt = nullptr;
    QLabel *StateLab = nullptr;
    QPushButton *BitBtn1 = nullptr; // 设定期初
    QPushButton *FunBtn = nullptr;  // 功能
    QMenu *FunPop = nullptr;
    QAction *PrintAct = nullptr;    // 打印
    QAction *DeleteAct = nullptr;   // 删除

    openings::Side side() const { return m_side; }
    bool isSet() const { return m_set; }

protected:
    void onFormShow() override;
    // Closing keeps an amount still being typed into the grid.
    void done(int result) override;

private:
    void showState();
    void setOpenings();
    void deleteRow();
    void print();
    void applyFind();

    openings::Side m_side;
    bool m_set = false;
    QString m_deleting; // the row being deleted, for the log
};

class TSyst_CusOriginallyFrm : public TSyst_PartnerOriginallyFrm
{
    Q_OBJECT
public:
    explicit TSyst_CusOriginallyFrm(QWidget *parent = nullptr);
};

class TSyst_SupplierOriginallyFrm : public TSyst_PartnerOriginallyFrm
{
    Q_OBJECT
public:
    explicit TSyst_SupplierOriginallyFrm(QWidget *parent = nullptr);
};

class TSyst_PrimeReceiveAndPayOutFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_PrimeReceiveAndPayOutFrm(QWidget *parent = nullptr);

    db::Query *CwQry = nullptr;
    widgets::DataGrid *DBGridEh3 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 设定期初
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;               // 删除

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    void reload();
    void followRow();
    void setAccounts();
    void openBills(int row);
    void deleteRow();
    QString m_deleting; // the row being deleted, for the log
};

// Registers the three windows (full edition).
void RegisterOpeningWindows();
