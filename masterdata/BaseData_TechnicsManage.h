#pragma once
// The process catalogue: the processes as a tree (table gxb) with the priced items of the
// selected process beside it (table gxprice), the two small dialogs that add and modify a
// process, and the price card that edits one item with its graded steps (table gxprice1).
#include "core/FormatAllBillEdtFrm.h"
#include "masterdata/BaseData_TechnicsRules.h"
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QAction;
namespace db {
class Query;
}
namespace widgets {
class CategoryTree;
class DataGrid;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbEditBase;
class DbMemo;
class DbNumberEdit;
}

class TBaseData_TechnicsManage_DocuFrm;

// Maintaining the catalogue and its prices is governed by the right of the base settings.
inline const QString TechnicsMaintainRight = QStringLiteral("Base_AllBaseSetAct");
bool MayMaintainTechnics();

class TBaseData_TechnicsManage_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_TechnicsManage_ListRepFrm(QWidget *parent = nullptr);
    ~TBaseData_TechnicsManage_ListRepFrm() override;

    static TBaseData_TechnicsManage_ListRepFrm *instance();

    widgets::CategoryTree *ZolmDBTree1 = nullptr;
    db::Query *sGxSortQry = nullptr;
    db::Query *bomQry = nullptr;
    widgets::DataGrid *DBGridEh2 = nullptr;
    QLabel *Label1 = nullptr;
    QToolButton *sbtn_new = nullptr;
    QToolButton *sbtn_refresh = nullptr;
    QToolButton *SeachBtn = nullptr;
    QPushButton *WexBitBtn5 = nullptr; // simple edition: print
    QPushButton *WexBitBtn4 = nullptr; // simple edition: export
    QMenu *treePop = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QMenu *fontPop = nullptr;
    QAction *N1 = nullptr;
    QAction *N4 = nullptr;

    QString CurrentProcessId;
    QString CurrentProcessName;

    // ---- commands ----
    void ReloadTree();
    void TreeClick();
    // Adds a process: the tree's code rules first, then the row and its fields in one
    // transaction. False (nothing written) on a refusal; the message has been shown.
    bool AddProcess(const QString &code, const QString &name, const technics::ProcessFields &fields);
    void AddProcessExecute();    // "增加分类"
    void ModifyProcessExecute(); // "修改分类"
    void DeleteProcessExecute(); // "删除分类"
    void NewItemExecute();       // new item of the selected process on the price card
    void OpenItemExecute();      // the grid's current item on the price card
    void RefreshExecute();       // the items of every process
    void PrintExecute();
    void ExportExecute();
    // Re-reads the item grid (the price card calls it when it closes).
    void ReopenItems();

protected:
    void onFormShow() override;

private:
    bool selectNode(const QString &code);
    TBaseData_TechnicsManage_DocuFrm *ensureCard();
    void setMaintainEnabled();
};

// "增加工序": stays open for the next process until cancelled.
class TBaseData_TechnicsAddFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_TechnicsAddFrm(TBaseData_TechnicsManage_ListRepFrm *catalogue, QWidget *parent = nullptr);

    QLineEdit *CodeEdt = nullptr;
    QLineEdit *NameEdt = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *ScCbx = nullptr;
    QCheckBox *BjCbx = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *ConfirmBtn = nullptr;
    QPushButton *BitBtn2 = nullptr;

    technics::ProcessFields fields() const;
    // Adds the typed process; true when it was written.
    bool ConfirmBtnClick();

protected:
    void onFormShow() override;

private:
    QPointer<TBaseData_TechnicsManage_ListRepFrm> m_catalogue;
};

// "修改工序": one process's name, stage and flags; the code stays.
class TBaseData_TechnicsModify_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_TechnicsModify_DocuFrm(QWidget *parent = nullptr);

    QLineEdit *CodeEdt = nullptr;
    QLineEdit *NameEdt = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *ScCbx = nullptr;
    QCheckBox *BjCbx = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void load(const QString &code, const QString &name);
    technics::ProcessFields fields() const;

protected:
    void onFormShow() override;
};

// The price card of one item ("工序管理").
class TBaseData_TechnicsManage_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_TechnicsManage_DocuFrm(QWidget *parent = nullptr);
    ~TBaseData_TechnicsManage_DocuFrm() override;

    static TBaseData_TechnicsManage_DocuFrm *instance();

    QString ProcessId;
    QString ProcessName;
    QString ProcessStage;
    QString ItemName; // empty: a new item

    db::Query *ItemQry = nullptr;  // the item (gxprice)
    db::Query *PriceQry = nullptr; // its graded steps (gxprice1), changes held until saved
    QTabWidget *PageControl1 = nullptr;
    widgets::DataGrid *PGrdEh = nullptr;
    QLabel *CostLbl = nullptr;
    QLabel *WageLbl = nullptr;
    QLabel *MinTotalLbl = nullptr;
    QPushButton *SpeedButton1 = nullptr; // save
    QPushButton *sb2Btn = nullptr;       // close
    QPushButton *SpeedButton7 = nullptr; // close
    QPushButton *DelBtn = nullptr;
    QMenu *stepPop = nullptr;

    widgets::DbEditBase *edit(const QString &field) const;
    widgets::DbComboBox *combo(const QString &field) const;
    widgets::DbCheckBox *check(const QString &field) const;

    // Opens the item named ItemName of ProcessId, or a new row when ItemName is empty.
    void OpenItem();
    bool gradedOn() const { return m_graded; }
    void setGradedFromMethod();
    // The list commands: method, reporting mode (with its unit), dispatch mode and so on.
    void chooseMethod(const QString &method);
    void chooseReportingMode(const QString &mode);
    void AddStep();
    void DeleteStep();
    // Checks and saves the item with its steps in one transaction; false when refused or failed.
    bool Save();
    void CloseCard();
    // Asks, then deletes the item with its steps and closes.
    bool DeleteItem();
    void refreshCaptions();

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    QWidget *addField(QWidget *page, class QGridLayout *grid, int row, int col, const QString &caption,
                      const QString &field, int kind);
    void openSteps(const QString &name);
    void refuse(const QString &text, QWidget *focus, bool quotationPage);
    void enterEdit();
    QList<widgets::DbEditBase *> m_edits;
    QList<widgets::DbComboBox *> m_combos;
    QList<widgets::DbCheckBox *> m_checks;
    QWidget *m_fdbl1Edt = nullptr;
    QWidget *m_fdbl1Lbl = nullptr;
    QWidget *m_freeRow = nullptr;
    QWidget *m_plateRow = nullptr;
    QString m_loadedName; // the item's name as read, to carry its steps along a rename
    bool m_graded = true;
    bool m_priceTyped = false;
};

void RegisterTechnicsWindows();
