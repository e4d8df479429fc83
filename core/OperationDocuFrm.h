#pragma once
// The base window of every master-detail document. Its operations run in a fixed order and
// call the derived window's hooks at fixed points, so no derived window has to remember to call
// the base first. A derived window sets KeyField, MasterTableName, TableStructor (or
// DTTableName), StateField and its grid columns in its constructor, then calls FormCreate().
#include "core/CaptionBarSkin.h"
#include "core/MasterDetailDataSet.h"
#include <QAction>
#include <QWidget>

// The file the document windows keep their grids' column layouts in.
inline const QString kBillLayoutFile = QStringLiteral("MDBillSet.ini");

class QLabel;
class QLineEdit;
class QMenu;
class QFrame;
class QTabWidget;
class QToolButton;
class QScrollBar;

namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class GridColumn;
}

class TVazozodarir_OperationDocuFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TVazozodarir_OperationDocuFrm(QWidget *parent = nullptr);
    ~TVazozodarir_OperationDocuFrm() override;

    // ---- components (objectName = member name) ----
    QLabel *titleLab = nullptr;
    QLabel *CanvasImg = nullptr;
    QLabel *FirstTabImg = nullptr;
    QLabel *SecondTabImg = nullptr;
    QTabWidget *HidePageC = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    QLineEdit *ctralEdt = nullptr;
    QFrame *ToolPnl = nullptr;
    QToolButton *addBtn = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *sbtn_close = nullptr;
    QToolButton *CopyToBtn = nullptr;
    QToolButton *CopyFromBtn = nullptr;
    QToolButton *FunBtn = nullptr;
    QFrame *BottomShp = nullptr;
    QObject *ActionList1 = nullptr;
    QAction *CheckAct = nullptr;
    QAction *PrintAct = nullptr;
    QAction *DataSetFirst1 = nullptr;
    QAction *DataSetPrior1 = nullptr;
    QAction *DataSetNext1 = nullptr;
    QAction *DataSetLast1 = nullptr;
    QAction *DataSetInsert1 = nullptr;
    QAction *DataSetDelete1 = nullptr;
    QAction *DataSetEdit1 = nullptr;
    QAction *DataSetPost1 = nullptr;
    QAction *DataSetCancel1 = nullptr;
    QAction *ZfAct = nullptr;
    QAction *SetAct = nullptr;
    QAction *IsOpenAct = nullptr;
    QAction *CancelAct = nullptr;
    QAction *DelBillAct = nullptr;
    // The simple edition's edit actions ("剪切", "复制", "粘贴") on the text being edited (the
    // line cell's editor or a field); offered in the line popup. nullptr in the full edition.
    QAction *EditCut1 = nullptr;
    QAction *EditCopy1 = nullptr;
    QAction *EditPaste1 = nullptr;
    TDataSource *MasterSrc = nullptr;
    TDataSource *DetailSrc = nullptr;
    TMasterDetailDataSet *MasterDetailDataSet1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AddItm = nullptr;
    QAction *DelItm = nullptr;
    db::Query *CalcQry = nullptr;
    QMenu *CopyFrmPop = nullptr;
    QMenu *CopyToPop = nullptr;
    QMenu *FunPop = nullptr;
    // Items of the function menu, each running its action.
    QAction *PrintItm = nullptr;
    QAction *SetItm = nullptr;
    QAction *CloseItm = nullptr;
    QAction *CheckItm = nullptr;
    QAction *SendItm = nullptr;
    // The simple edition's captioned tool buttons in place of the function menu.
    QToolButton *DelBillBtn = nullptr;
    QToolButton *SetBtn = nullptr;
    QToolButton *PrintBtn = nullptr;
    QToolButton *CheckBtn = nullptr;
    // The skinned caption bar and what its maximise button remembers.
    ::CaptionBarParts CaptionBarParts;
    ::SavedBounds SavedBounds;

    // ---- fields set by the derived window ----
    QString StateField; // master column holding the bill's state; open while it reads "未定"
    QString NameField;  // master column with the party's name
    QString LinesCaption = QStringLiteral("主体内容"); // named by the message when no line is filled
    // The number drawn at insert is kept by the first save (a bill whose rows the server writes
    // under its number before that save).
    bool KeepInsertNumber = false;
    // False for a bill that may be saved without lines (its own save checks decide): the base's
    // "no line filled" refusal is then left out.
    bool LinesRequired = true;
    // True for a bill whose save works figures of its own (a cost, an approval): its save button
    // shows while the bill is open, also before anything was edited (a bill another window made
    // and stored). Otherwise the button shows only while the bill is edited.
    bool SaveWhileOpen = false;
    // ---- fields kept by the base ----
    QString ReportFileName;
    bool EditedByUser = false;
    bool DetailRowsDeleted = false;
    int NextLineOrder = 0;
    int CurrentLineOrder = 0;

    QString KeyField() const;
    db::DataSet *master() const;
    db::DataSet *detail() const;

    // ---- operations ----
    // Completes the window after the derived constructor has set tables, fields and columns.
    void FormCreate();
    void FormShow();
    void ApplyBillState(const QString &state);
    // Save command: asks, posts master and lines, audits a bill that is not audited.
    void DataSetPost1Execute();
    // Audit or un-audit, by the bill's audit flag.
    void CheckActExecute();
    // The audit command as a person gives it: an un-audit, which reopens the bill for change,
    // asks "确定 消审单据 操作吗?" first and runs only on yes (an audit asks nothing here).
    bool UnauditConfirmed();
    void AddItmClick();
    void DelItmClick();
    // A key typed into the grid: an open bill goes into edit; a closed one is refused.
    void DBGridEh1KeyUp();
    // Closing: false keeps the window open.
    bool FormCloseQuery();
    // Opens one bill (the opener's "select * from master where key = number"). A bill made out to
    // a customer the user may not see (客户查看权限) opens on no road (a register's double click, a
    // number, a link from another window, a drill, a push): the user is told why, the window is
    // left on no bill and false is answered, so the caller shows nothing.
    bool OpenBill(const QString &billNo);
    // Opens master on the trimmed number of the current bill again.
    void ReloadBill(const QString &billNo);

    // ---- document commands ----
    // Prepares the audit and delete items by bill state and rights and pops the function menu up.
    void FunBtnClick();
    void CopyToBtnClick();
    void CopyFromBtnClick();
    // Each copy-to item "N_<window>" follows the main window's "<window>_AddAct" when it exists.
    void CopyToPopPopup();
    // The enabled states of the buttons and actions that follow the bill (run when idle).
    void ActionList1Update();
    // A bill an un-audit opened for change that nothing has been typed into yet.
    bool isUntouchedEdit() const;
    virtual void PrintActUpdate();
    // Opens the print-template chooser on the current bill.
    void PrintActExecute();
    // The same on the layouts kept under another name than the window's (a second print entry
    // whose layouts differ, a bill printed without its amounts).
    void PrintLayoutsOf(const QString &formName);
    // Marks the current bill printed after a derived window printed it through its own report.
    void RMReport1PrintReport();
    void IsOpenActUpdate();
    // Closes the bill for copying into later documents, or opens it again.
    void IsOpenActExecute();
    // Deletes the whole bill (its maker or a super user, unaudited only) and closes the window.
    void DelBillActExecute();
    // The window's caption without the bill state that the caption bar adds.
    QString caption() const;
    // The caption bar's maximise button: fills the work area below the main window's top panel
    // or returns to the remembered bounds; the line columns widen and narrow with the window.
    void MaximizeToggle();
    // A press into the row-arrow column ("PICARR") of a line with a material opens the material
    // card on that material; false when the line has none (or no card is part of the program).
    bool ShowLineMaterial(int row);

    // The print-template chooser: formName, caption, master table, detail table, key field, bill.
    using ReportChoiceFunction = std::function<void(const QString &, const QString &, const QString &, const QString &,
                                                    const QString &, const QString &)>;
    // Installed by the printing layer at program start; without it the print command does nothing.
    static void SetReportChoice(ReportChoiceFunction chooser);

protected:
    // Hooks, each called after the base's own work of the same step.
    virtual void onFormCreate() {}
    virtual void onFormShow() {}
    virtual void onNewBill(db::DataSet &) {}
    // The derived window's save checks, after the base's line checks and before the final
    // number; db::abort() stops the save.
    virtual void onSaveChecks(db::DataSet &) {}
    // Whether a required column must be filled on this line (a window may free a line whose
    // material has nothing to fill in, such as a size-less ink).
    virtual bool requiredOnLine(int row, const widgets::GridColumn &column) const
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return true;
    }
    virtual void onSaved(db::DataSet &) {}
    // Escape took back a figure typed into a line of `grid` and put the line back as it stood
    // before the first key: the window works out again, from its lines as they now stand, what it
    // works out as the clerk types (the header's totals), so nothing the typing moved outlives it.
    virtual void onLinePutBack(widgets::DataGrid &grid) { Q_UNUSED(grid); }
    void wireLinesPutBack();
    // The function menu's own items set for the bill's state, after the base's and before the
    // menu is laid out and shown (an item shown later would grow it past the screen's edge).
    virtual void onFunctionMenu() {}
    // Before an audit or un-audit (after the period tests); db::abort() stops it.
    virtual void onBeforeAudit(bool unaudit) { Q_UNUSED(unaudit); }
    // The blank lines a new bill opens with, the first current: the full edition's count, or the
    // simple edition's (one unless the window names more: its office types a bill from its
    // first line on).
    void AppendBlankLines(int fullEditionCount, int simpleEditionCount = 1);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool isOpenBill() const;
    QString stateText() const;

private:
    // The first typing key on a saved open bill puts the bill into edit state and types the key
    // again into the reopened cell (the edit state reloads the lines, which would drop the key).
    // Every document's line grid runs it before the window's own key filter.
    bool firstKeyOpensBill(QKeyEvent *e);
    bool firstKeyStartsLine(QKeyEvent *e);
    void installFirstKeyFilter();
    void buildComponents();
    void bindHandlers();
    void MasterAfterInsert(db::DataSet &ds);
    void MasterBeforePost(db::DataSet &ds);
    void MasterAfterPost(db::DataSet &ds);
    void MasterAfterScroll(db::DataSet &ds);
    void MasterSrcStateChange();
    void MasterBeforeDelete(db::DataSet &ds);
    void buildCommands();
    void buildEditActions();
    void scheduleActionUpdate();
    bool hasRight(const char *suffix) const;
    bool isBrowsingBill() const;
    bool isAuditedBill() const;
    int trueFlag() const;
    bool m_updateQueued = false;
    void DetailBeforeInsert(db::DataSet &ds);
    void DetailAfterInsert(db::DataSet &ds);
    void sortDetail();
    QString lineKeyField() const;
    bool lineHasKey(int row) const;
    void setCaptionText(const QString &text);
    void forEachDataControl(const std::function<bool(QWidget *, int tag)> &enabled);
    bool postMaster();
    // What the window itself filled into a new bill (number, dates, maker, blank lines), kept when
    // the bill is shown or added, so that closing a new bill nobody typed into asks nothing.
    void keepFilledIn();
    bool stillAsFilledIn() const;
    // After an un-audit the bill is open for change as stored; until something is typed it still
    // offers what a browsed bill offers (delete, a new bill).
    void openUnauditedForChange();
    // Opens the browsed bill for change as stored, recorded so that the commands count it as
    // browsed until something is typed (an un-audit, a hand-off to approval not sent).
    void openAsStoredForChange();
    // At the save, refuses a line the audit of the bill's stock would refuse, by its number, the
    // cursor on it.
    void refuseLineMovingNothing(db::DataSet &master);
    // The caption: the window's own title, then " - [" + the bill's state + "]".
    void showStateInCaption();
    void addBill(); // 新增: a new bill, kept as filled in
    QList<QVariantList> m_filledIn; // the header's values, then each line's
    bool m_filledInStored = false;  // m_filledIn holds a stored bill opened for change
    bool m_created = false;
    bool m_showing = false;
};

// The registered document window of that class, made when it has no instance yet; nullptr when
// no window is registered under the name (its library is not part of the program).
TVazozodarir_OperationDocuFrm *RegisteredDocumentWindow(const QString &className);
