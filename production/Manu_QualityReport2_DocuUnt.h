#pragma once
// The output report ("产量上报"): one process of one job ticket reported for up to four
// operators with their piece wages. Confirming writes the output rows and brings the ticket's
// reported quantity up to date in one transaction; the window keeps its ticket, part and process
// for the next report.
#include "core/FormatAllBillEdtFrm.h"
#include "platform/widgets/DbDateEdit.h"
#include "production/Manu_QualityReport2_Rules.h"
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TManu_QualityReport2_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_QualityReport2_DocuFrm(QWidget *parent = nullptr);

    // Which picker filled the shared drop-down grid and list.
    enum DropTag { PartDrop = 1, DetailDrop = 2, ProcessDrop = 1 };

    QLineEdit *GhEdt = nullptr;       // "工艺单号"
    QToolButton *GhBtn = nullptr;
    QToolButton *Image1 = nullptr;    // the ticket preview
    QLineEdit *DBEditEh14 = nullptr;  // "手工单号"
    QLineEdit *sNameEdt = nullptr;    // "印件名称"
    widgets::DbDateEdit *DBDateTimeEditEh4 = nullptr; // "上报时间"
    QLineEdit *BjEdt = nullptr;       // "部件名称"
    QToolButton *BjBtn = nullptr;
    QLineEdit *GxEdt = nullptr;       // "工序名称"
    QToolButton *GxBtn = nullptr;
    QLineEdit *GxStyleEdt = nullptr;  // "工序详细"
    QToolButton *GxStyleBtn = nullptr;
    QLineEdit *DBEditEh13 = nullptr;  // "总量"
    QLabel *Label59 = nullptr;        // the unit beside the total
    QLineEdit *DBNumberEditEh1 = nullptr; // "金额"

    // The four operator lines.
    std::array<QLineEdit *, 4> WorkerIdEdts{};   // DBEditEh1 … DBEditEh4
    std::array<QToolButton *, 4> WorkerBtns{};
    std::array<QLineEdit *, 4> WorkerNameEdts{}; // DBEditEh7 … DBEditEh10
    std::array<QLineEdit *, 4> MachineEdts{};    // GxStyleEdt1 … GxStyleEdt4
    std::array<QToolButton *, 4> MachineBtns{};
    std::array<QLineEdit *, 4> QtyEdts{};        // QtyEdt, QtyEdt2 … QtyEdt4
    std::array<QLabel *, 4> RateLabels{};
    std::array<QLineEdit *, 4> RateEdts{};       // sPriceEdt, sPriceEdt2 … sPriceEdt4
    std::array<QLineEdit *, 4> WageEdts{};       // swage, swage2 … swage4

    QGroupBox *GroupBox2 = nullptr;   // "工单工序列表"
    db::Query *GxQry = nullptr;
    widgets::DataGrid *DBGridEh2 = nullptr;
    db::Query *WorkerQtyQry = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *DelAct = nullptr;
    widgets::DataGrid *sListGrd = nullptr;
    QListWidget *sListBox = nullptr;
    QPushButton *QdBtn = nullptr;
    QPushButton *cancelBtn = nullptr;

    // ---- operations (the controls call them; tests drive them directly) ----
    void chooseTicket(const QString &ticket, const QString &manualId, const QString &productName);
    void pickTicket();
    void showPartDropDown();
    void showProcessDropDown();
    void showDetailDropDown();
    // A click in the shared drop-down grid or list on its current row.
    void dropDownGridClicked();
    void dropDownListClicked();
    // A click on the current row of the job-ticket process list.
    void processListClicked();
    void pickWorker(int line);
    void pickMachine(int line);
    void setWorker(int line, const QString &id, const QString &name);
    // Enables each line's quantity once its operator is chosen, its rate with its quantity, and
    // captions the rates with the unit.
    void updateLineStates();
    // The report as the boxes hold it.
    production::OutputReport report() const;
    // Checks, writes and refreshes; false when refused or when the write failed (nothing stored,
    // the operator lines kept).
    bool confirm();
    // The pop-up "删除" of the output list.
    bool deleteCurrentOutput();
    void reloadOutputs();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void hideDropDowns();
    void clearLines(bool machinesToo);
    void showWage(int line);
    void openProcessList();
    void setRateAll(const production::Dec4 &rate, bool allLines);
    bool needTicket();
    QString m_outputSql;
    qint64 m_pickedRow = 0;  // the process row picked in the detail drop-down
    QString m_pickedDetail;  // its detail as picked; typed over, the row no longer counts
    QVariantMap m_outputParams;
};
