#pragma once
// The print-template chooser: the layouts registered for a window in table REPORT, printed,
// added, renamed, deleted and marked default. Any window can use it through ShowReportChoice.
#include "core/CaptionBarSkin.h"
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace db {
class DataSet;
class Query;
} // namespace db
namespace rpt {
class Report;
class ReportTemplate;
} // namespace rpt

// Extra datasets a window offers to its layouts, by the name the templates use.
using ReportDataSources = QList<QPair<QString, db::DataSet *>>;

class TChoice_ReportFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TChoice_ReportFrm(QWidget *parent = nullptr);
    ~TChoice_ReportFrm() override;

    QString TemplateFormName, TemplateCaption, TemplateMasterTable, TemplateDetailTable, TemplateKeyField,
        TemplateBillNo, TemplateModule;
    ReportDataSources TemplateDataSources;

    QTableWidget *Report_GridEh = nullptr;
    QFrame *bottomPnl = nullptr;
    QPushButton *SpeedButton1 = nullptr, *ExitBtn = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *RepotrNameEdt = nullptr;
    QPushButton *SpeedButton3 = nullptr, *CountCancelBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr;
    db::Query *Report_ADO = nullptr;
    db::Query *MasterPrintQry = nullptr, *DetailPrintQry = nullptr;
    // The rows a bill prints under its lines (a quotation's processes and parts, a job ticket's
    // process rows), offered as "DetailDetail" and "DetailDetail2".
    db::Query *qryDetailDetailPrintQry = nullptr, *qryDetailDetailPrintQry2 = nullptr;
    rpt::Report *RMReport1 = nullptr;
    // The program's caption bar; its close button and Escape close the window.
    ::CaptionBarParts CaptionBarParts;
    ::SavedBounds SavedBounds;

    // Module of a bill type; an unknown code keeps previous.
    static QString moduleOf(const QString &keyField, const QString &previous);

    // The showing: reloads the layouts (defaults first) and the module, hides the name panel.
    void reload();
    bool isEditing() const { return m_mode != Mode::None; }
    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QString rowName(int row) const;
    QString rowFileName(int row) const;
    bool rowIsDefault(int row) const;
    // Whether the opening window's print right allows printing.
    bool printAllowed() const;
    // Adding, renaming, deleting and designing a layout change it for every user.
    bool mayChangeLayouts() const;

    // The commands of the window's buttons and menu.
    void printCurrent();           // double-click on the list
    void addLayout();              // SpeedButton1
    void renameCurrent(int mouseY); // N3
    bool saveLayout();             // SpeedButton3; false when the check failed or writing failed
    void cancelEdit();             // CountCancelBtn
    void exitClicked();            // ExitBtn
    void deleteCurrent();          // N2
    void preparePopup();           // PopupMenu1's showing
    void toggleDefault();          // N1
    // The preview's design button: designs the current layout and stores it.
    bool designCurrent(rpt::Report &report);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    enum class Mode { None, Insert, Edit };
    void build();
    void fillGrid();
    int currentId() const;
    QString layoutFile(int row) const;
    // The template a new layout starts from: the window's fixed template, else a blank page.
    rpt::ReportTemplate startingTemplate(const QString &pageName) const;
    bool storeTemplate(int id, const QString &fileName, const rpt::ReportTemplate &t, QString *error);
    void openPrintData();
    // The query of a section of the bill's rows (BillPrintRows), made at its first use.
    db::Query *sectionQuery(const QString &name);
    void fillHeading(rpt::Report &r);
    void markPrinted();

    Mode m_mode = Mode::None;
    int m_editId = -1;
};

// Stores the design of layout row id (a window's layout: row and file; a default layout: the row
// only), as the chooser's designer saves. False with error set when the file cannot be written.
// documentName: the document the layout prints, named in the operation log's line.
bool StoreLayoutTemplate(int id, const QString &formName, const QString &fileName, const rpt::ReportTemplate &t,
                         QString *error, const QString &documentName = {});
// Opens the designer on the layout of REPORT row id, its design from the row (as every
// workstation prints it) or else from its template file; saving stores it as above. False, after
// the message, when the row has no readable template.
bool DesignReportRow(int id);

// Fills the company heading of a layout: "RptTitle", "RptTitle1" (the print heading), "RptAdd",
// "RptTel", "RptFax" and the logo "titleicon".
void FillReportHeading(rpt::Report &report);

// A bill not audited prints no checker: the name its new row holds in fstrCheckPerson (its maker)
// is nobody's audit. master is the bill's header row as the layout reads it ("Master").
void HideUnauditedChecker(rpt::Report &report, const db::DataSet &master);

// Registers what templates may compute beyond the engine: Capital(amount), the amount in
// Chinese capitals.
void AddReportFunctions(rpt::Report &report);

// Shows the chooser for a window (made once and kept). FormName is the window's component name,
// Caption its caption, MasterTable and DetailTable the bill's tables, KeyField its key (the
// bill-type code) and BillNo the bill to print. Nothing happens without the window's print right.
void ShowReportChoice(const QString &FormName, const QString &Caption, const QString &MasterTable,
                      const QString &DetailTable, const QString &KeyField, const QString &BillNo,
                      const ReportDataSources &dataSources = {});
// The kept chooser, made at its first use.
TChoice_ReportFrm *EnsureReportChoice();
// Registers the chooser and makes it the print command of every document window (both editions).
void RegisterReportChoice();
// The kept chooser, or nullptr before the first use.
TChoice_ReportFrm *ReportChoiceWindow();
// Frees the kept chooser (tests, program end).
void FreeReportChoice();
