#pragma once
// The job ticket's process panels: the process tree's groups open the prepress, printing or
// post-press panel (fixed fields plus the run-time items the catalogue gives the group), whose
// add buttons write the process rows; a double click on a row opens it back in its panel. The
// shared drop-down grid serves the panels' pick lists.
#include "core/costing/CostingNumbers.h"
#include "jobticket/Manu_TicketProcessRules.h"
#include <QGroupBox>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class TYbRunTimeControl;
class TManu_Printing_DocuFrm;
class TManu_LabelEdit_DocuFrm;
class TManu_Combox_DocuFrm;
namespace db {
class Connection;
class Query;
class DataSet;
} // namespace db
namespace widgets {
class DataGrid;
}

class TManu_TicketProcessPnl : public QWidget
{
    Q_OBJECT
public:
    explicit TManu_TicketProcessPnl(TManu_Printing_DocuFrm *window);

    QLabel *GxLbls = nullptr; // the process whose panel is open
    QStackedWidget *Boxes = nullptr;
    // ---- prepress ----
    QGroupBox *yqcpnl = nullptr;
    QWidget *YqPnl = nullptr;
    QLineEdit *ComboBox16 = nullptr; // "新旧", from the list "新,旧,自带"
    QToolButton *ComboBox16Btn = nullptr;
    QLineEdit *ComboBox24 = nullptr; // "规格型号" price item
    QToolButton *ComboBox24Btn = nullptr;
    QLineEdit *DBNumberEditEh1 = nullptr; // "数量"
    QLabel *yqDwLbl = nullptr;
    QLineEdit *DBEditEh8 = nullptr; // "排版"
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *sb2Btn = nullptr;
    // ---- printing ----
    QGroupBox *ysCpnl = nullptr;
    QWidget *ysGxPnl = nullptr;
    QLineEdit *DBEditEh16 = nullptr; // "正面色序"
    QToolButton *ColorBtn = nullptr;
    QLineEdit *Edit2 = nullptr;      // front spot colours
    QLineEdit *DBEditEh5 = nullptr;  // "机台"
    QToolButton *MachineBtn = nullptr;
    QLineEdit *ComboBox2 = nullptr;  // "印刷" price item
    QToolButton *ComboBox2Btn = nullptr;
    QLineEdit *ComboBox8 = nullptr;  // "样稿"
    QToolButton *ComboBox8Btn = nullptr;
    QLineEdit *Edit5 = nullptr;      // "反面色序"
    QLineEdit *Edit4 = nullptr;      // back spot colours
    QPlainTextEdit *Memo4 = nullptr;
    QLineEdit *ysQtyEdt = nullptr;   // "成本核算:"
    QLabel *YsCostUnitLbl = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    // ---- post-press ----
    QGroupBox *YhCPnl = nullptr;
    QWidget *GxPnl = nullptr;
    QLineEdit *YhStyleEdt = nullptr; // "工艺" price item
    QToolButton *YhStyleBtn = nullptr;
    QLabel *Label44 = nullptr;       // "机台"
    QLineEdit *DBEditEh17 = nullptr;
    QToolButton *PostMachineBtn = nullptr;
    QLabel *Label10 = nullptr, *Label7 = nullptr, *Label28 = nullptr, *Label11 = nullptr, *Label30 = nullptr;
    QLineEdit *MatNameEdt = nullptr;
    QToolButton *MatBtn = nullptr;
    QLineEdit *DBEditEh6 = nullptr;  // "规格"
    QLineEdit *DBEditEh15 = nullptr; // "自定义项"
    QLineEdit *MatQtyEdt = nullptr;  // "数量"
    QPlainTextEdit *memo1 = nullptr;
    QLineEdit *YhCostQtyEdt = nullptr, *YhCostUnitEdt = nullptr, *YhCostPriceEdt = nullptr;
    QPushButton *SpeedButton8 = nullptr;
    // ---- die ----
    QGroupBox *BfCpnl = nullptr;
    QWidget *bfpnl = nullptr;
    QLineEdit *ComboBox15 = nullptr; // "新旧", from the list "新,旧"
    QToolButton *ComboBox15Btn = nullptr;
    QLineEdit *DBEditEh4 = nullptr; // "分类", the customer's name
    QToolButton *DBEditEh4Btn = nullptr;
    QLineEdit *Edit1 = nullptr;      // "刀模编号"
    QLineEdit *Combobox14 = nullptr; // "规格"
    QLineEdit *DBEditEh14 = nullptr; // "刀模文件", filled by its button only
    QToolButton *DBEditEh14Btn = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QLineEdit *dmQtyEdt = nullptr; // "成本金额"
    QPushButton *SpeedButton4 = nullptr;
    widgets::DataGrid *DBGridEh6 = nullptr; // the dies, narrowed as the boxes change
    db::Query *DieQry = nullptr;
    // ---- menus and lists ----
    QMenu *YqMenu = nullptr;
    QMenu *YsMenu = nullptr;
    QMenu *YhMenu = nullptr;
    QAction *ShowMachineItm = nullptr;  // "隐藏机台" / "显示机台"
    QAction *ShowMaterialItm = nullptr; // "隐藏材料" / "显示材料"
    widgets::DataGrid *sListGrd = nullptr;
    QListWidget *sListBox = nullptr;

    // The editing marks: the id of the stored row the next add overwrites, 0 for none.
    qint64 PreEditRow = 0;
    qint64 PrintEditRow = 0;
    qint64 PostEditRow = 0;
    // The material picked last for the post-press panel.
    struct PickedMaterial
    {
        QString id, name, spec, unit;
    } Picked;

    // ---- commands ----
    // Another ticket is shown: the boxes of the last process opened and its editing marks go.
    void ClearBoxes();
    void FillTree();
    void TreeClick(QTreeWidgetItem *item);
    void AddPrepress();
    void AddPrinting();
    void AddPostPress();
    void ReopenRow(jobticket::ProcessTable table);
    void NewRow(jobticket::ProcessTable table);
    void DeleteRow(jobticket::ProcessTable table);
    void AdjustPanel(QWidget *panel);
    void SavePanelLayout(QWidget *panel);
    void ToggleMachine();
    void ToggleMaterial();
    void ShowPickList(int tag);
    void ShowNewOldList(int tag);
    void PickListClicked();
    void PickPostMachine();
    void PickMaterial();
    void PickColours();
    // ---- die ----
    void OpenDiePanel(const QString &name);
    void AddDie();
    void TakeDie();     // a double click on the die list
    void PickDieFile(); // the die file's ellipsis button
    // Narrows the die list: by class and number, or by size.
    void FilterDiesByClass();
    void FilterDiesBySize();

    // The picker windows, replaceable for a run without them: each returns false when cancelled.
    using MachinePicker = std::function<bool(QWidget *parent, QString *machine)>;
    using MaterialPicker = std::function<bool(QWidget *parent, PickedMaterial *picked)>;
    using ColourPicker = std::function<bool(QWidget *parent, QString *colours)>;
    using FilePicker = std::function<bool(QWidget *parent, QString *path)>;
    static void SetDieFilePicker(FilePicker picker);
    static void SetMachinePicker(MachinePicker picker);
    static void SetMaterialPicker(MaterialPicker picker);
    static void SetColourPicker(ColourPicker picker);

    // ---- field items of the catalogue (the panels' item commands) ----
    enum class PanelKind { Prepress, Printing, PostPress };
    void AddInputItem(PanelKind kind);    // "输入框"
    void AddDropDownItem(PanelKind kind); // "下拉框"
    void DeleteItem(PanelKind kind);      // "删除控件"
    void ModifyItem(PanelKind kind);      // "修改控件"
    // Rebuilds the panel from the catalogue, every item in its adjust mode.
    void RebuildPanel(PanelKind kind);
    QWidget *itemPanel(PanelKind kind) const;
    // Made at first use and kept, so they show the texts typed last time.
    TManu_LabelEdit_DocuFrm *LabelEditFrm = nullptr;
    TManu_Combox_DocuFrm *ComboxFrm = nullptr;

    // Runs a command; an error reaches the application's handler.
    void run(const std::function<void()> &f);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPrepress();
    void buildPrinting();
    void buildPostPress();
    void buildDie();
    void reopenDie(const db::DataSet &row, qint64 id);
    void buildMenus();
    void buildItemMenu(QMenu *menu, PanelKind kind, const char *prefix);
    QString itemGroupKind(PanelKind kind) const;
    TYbRunTimeControl *focusedItem(PanelKind kind) const;
    db::Connection &con() const;
    QString ticket() const;
    bool ticketOpen() const;
    bool beginWrite(); // the header posted or put in edit state
    QStringList tickedParts() const;
    QString partSides(const QString &part) const;
    void afterWrite(jobticket::ProcessTable table, qint64 rowId);
    void showMaterialFields(bool on);
    void showMachineField(bool on);
    void openPostPress(const QString &name, const jobticket::ProcessGroup &g);
    void openPrinting(const jobticket::ProcessGroup &g);
    void openPrepress(const QString &name, const jobticket::ProcessGroup &g);
    void applyPrintingRule(const QString &rule, bool picked);
    void applyPostPressRule(const QString &rule, bool opening);
    void prepressSheetWork();
    costing::ProcessPartFigures partFigures() const;
    jobticket::StoredPartWork partWork() const;
    bool tickOnly(const QString &partName);
    void guardKeys(QLineEdit *edit);
    widgets::DataGrid *gridOf(jobticket::ProcessTable table) const;
    db::Query *queryOf(jobticket::ProcessTable table) const;
    QString productField(const char *field) const;

    TManu_Printing_DocuFrm *m_win;
    QWidget *m_dropAnchor = nullptr;
};

// Places the process panels in the ticket window and wires the tree, the three process grids and
// their menus to them.
TManu_TicketProcessPnl *AttachTicketProcesses(TManu_Printing_DocuFrm *window);

// The pickers as installed (the real windows unless replaced); false when cancelled.
bool RunMachinePicker(QWidget *parent, QString *machine);
bool RunMaterialPicker(QWidget *parent, TManu_TicketProcessPnl::PickedMaterial *picked);
bool RunColourPicker(QWidget *parent, QString *colours);
bool RunDieFilePicker(QWidget *parent, QString *path);
// The real windows: the machine picker on the server's "JY" machines, the material picker with
// its unit rule.
bool PickPostPressMachine(QWidget *parent, QString *machine);
bool PickAuxiliaryMaterial(QWidget *parent, TManu_TicketProcessPnl::PickedMaterial *picked);
