#pragma once
// Approval models and phases: the two lists, the model and phase windows that edit them, and
// the phase and user pickers they use. The server's audit reads what is stored here.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include "core/FormatSelFrm.h"
#include <QList>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbNumberEdit;
} // namespace widgets

// The model window ("审核模板"): name, note, active flag; initiators, bill type, phases and
// conditions on four pages.
class TUserDefine_CheckModelFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_CheckModelFrm(QWidget *parent = nullptr);
    db::Query *MasterQry = nullptr;
    db::Query *UserQry = nullptr;
    db::Query *LevelQry = nullptr;
    widgets::DbEdit *fstrMBName = nullptr;
    widgets::DbEdit *FstrMBNote = nullptr;
    widgets::DbCheckBox *FbitJiHuo = nullptr;
    QTabWidget *PageControl1 = nullptr;
    widgets::DataGrid *UserGrd = nullptr;
    widgets::DataGrid *LevelGrd = nullptr;
    QList<widgets::DbCheckBox *> KindBoxes; // the thirteen bill types
    QRadioButton *NoConditionRbt = nullptr;
    QRadioButton *ConditionRbt = nullptr;
    QWidget *ConditionPnl = nullptr;
    QList<widgets::DbCheckBox *> ChooseBoxes;
    QList<widgets::DbEdit *> ItemEdits;
    QList<widgets::DbComboBox *> CodeBoxes;
    QList<widgets::DbEdit *> ValueEdits;

    // Opens the query on every model and shows the window on model mbd (the answer window's link).
    void showModel(const QString &mbd);
    bool locateModel(const QString &mbd);
    // What showing does: opens the models when closed and loads the current one's rows.
    void prepare();
    // The condition page: false (with the message) when no bill type is ticked.
    bool showConditions();
    // Ticks bill type i (0..12) and clears the others.
    void chooseKind(int index);
    void loadDetails();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A model being typed without its name: the required-field message (a click in the initiator
    // grid, which also puts the focus on the name; entering the pages, by the mouse or by Tab).
    // True when refused.
    bool nameMissing(bool focusName);
    // The message a condition (0..5) is refused with, empty when it is fine: a value that does
    // not read for its comparison; on saving also a ticked condition without value or comparison.
    QString conditionRefusal(int index, bool saving) const;
    void pickStaff();
    void pickDepartment(db::Query *q, const QString &field);
    void pickPhase();
    void saveDetails();
    int m_page = 0; // the page shown, kept when 条件 is refused
    bool m_wasActive = false; // the model as stored before the save, for the log
    QString m_deleting;       // the model being deleted, for the log
};

// The model list ("自定义审核模板").
class TUserDefine_CheckModelListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_CheckModelListFrm(QWidget *parent = nullptr);
};

// The phase window ("审核阶段"): name, description, approvals needed and the approvers.
class TUserDefine_CheckPhaseListFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_CheckPhaseListFrm(QWidget *parent = nullptr);
    db::Query *MasterQry = nullptr;
    db::Query *DetailQry = nullptr;
    widgets::DbEdit *fstrProcessName = nullptr;
    widgets::DbEdit *FstrProcessDescribe = nullptr;
    widgets::DbNumberEdit *FdblNeedPeople = nullptr;
    widgets::DataGrid *EdtGrd = nullptr;

    void showPhase(const QString &cpd);
    bool locatePhase(const QString &cpd);
    void prepare();
    void loadDetails();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new phase without its name: entering the approver grid gives the required-field message
    // and the focus goes to the name. True when refused.
    bool nameMissing();
    void pickUser();
    void pickDepartment();
    void saveDetails();
    QString m_deleting; // the phase being deleted, for the log
};

// The phase list ("审核阶段").
class TUserDefine_CheckPhaseFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_CheckPhaseFrm(QWidget *parent = nullptr);
};

class TChoice_CheckPhaseFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_CheckPhaseFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
};

// Reads only the id, user name and login name of the users (never their passwords).
class TChoice_SelSysUserFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_SelSysUserFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
};

// The condition texts of a bill type (flag name), six entries, empty for a hidden condition; the
// delivery note's second follows the delivery-note options.
QStringList ConditionTexts(const QString &kindFlag, bool followOrders, bool followJobTickets);

void RegisterApprovalModelWindows();
