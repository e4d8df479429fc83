#pragma once
// The base window of the document lists: a read-only grid of the bills of one document type
// that opens its document window on a click, adds new bills, filters, prints, exports and lets
// the user choose columns. A derived list sets its caption, DocumentFormClass, DocKeyField,
// ListSQL, FilterSource (and FilterCondition, CurrencyField) and its columns in its
// constructor, then calls FormCreate(); the rest is here. Its operations run in a fixed order
// and call the derived window's hooks after their own work.
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QAction;
class QFrame;
class QMenu;
class QToolButton;
class TVazozodarir_OperationDocuFrm;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TVazozodarir_OperationDocuListFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TVazozodarir_OperationDocuListFrm(QWidget *parent = nullptr);
    ~TVazozodarir_OperationDocuListFrm() override;

    // ---- components (objectName = member name) ----
    QFrame *Panel2 = nullptr;
    QFrame *topShp = nullptr;
    widgets::DataGrid *DBGridEh4 = nullptr;
    db::Query *AllDbs = nullptr; // the list dataset the grid shows
    QFrame *BottomPnl = nullptr;
    QToolButton *AddBtn = nullptr;
    QToolButton *ExitBtn = nullptr; // runs actRefresh
    QToolButton *SeachBtn = nullptr;
    QObject *ActionList1 = nullptr;
    QAction *actNew = nullptr;
    QAction *actSearch = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actPrint = nullptr;
    QAction *actOut = nullptr;
    QAction *actExit = nullptr;
    QAction *actSet = nullptr;
    QMenu *FunPop = nullptr;

    // ---- fields set by the derived list ----
    QString DocumentFormClass; // registered class name of the document window
    QString DocKeyField;       // key column of the listed bills
    QString ListSQL;           // the list statement, opened at show
    // The columns ListSQL reads, which the filter's statement reads too; empty: every column.
    QStringList ListColumns;
    // Fields the list's own commands read from its rows besides its grid's columns (the fields a
    // drill opens another window by).
    QStringList RowFields;
    QVariantMap ListParams;    // its bound values
    QString FilterSource;      // table or view the filter selects from
    QString FilterCondition;   // appended to every filter; empty: none
    QVariantMap FilterParams;  // the values FilterCondition binds
    QString CurrencyField;     // text shown after amounts of currency columns
    // The main window's right that allows printing and exporting; empty: the document
    // window's print right ("<document>_PrintAct").
    QString PrintRight;

    // ---- operations ----
    void FormCreate();
    void FormShow();
    void actNewExecute();
    // Opens the bill of the current row in the document window; false when the list is empty.
    bool OpenCurrentBill();
    void actRefreshExecute();
    void actSearchExecute();
    bool actPrintExecute();
    bool actOutExecute();
    void actSetExecute();
    void TitleClick(int column);
    // Widens the bill-number column to the longest number the list holds (never narrows it).
    void FitNumberColumn();

    // The columns the list's rows hold, whatever statement reads them (its own, its filter's, its
    // tree's): every column its grid defines, shown or hidden (with the currency and unit fields
    // those name), the bill number, the currency field, RowFields and what the list's parts read
    // (ListRowReader). A register reads these, not every column of its table.
    QStringList ReadColumns() const;

    // The document window (made through the window registry at the first use).
    TVazozodarir_OperationDocuFrm *DocumentForm();
    QString addRightName() const;
    QString printRightName() const;

protected:
    virtual void onFormCreate() {}
    // Before the list opens at every show: a list whose rows depend on the logged-in user
    // (the customers he may see) sets ListSQL, FilterCondition and their values here.
    virtual void onBeforeOpen() {}
    virtual void onFormShow() {}
    // After a bill window closed (opened or new).
    virtual void onDocumentClosed() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildComponents();
    // Shows the bill window (billNo the bill opened, empty for a new one) and reads the list again.
    void showDocument(TVazozodarir_OperationDocuFrm *doc, const QString &billNo);
    // False when the bill is not opened (one of a customer the user may not see).
    bool openBillInDocument(TVazozodarir_OperationDocuFrm *doc, const QString &billNo);
    struct Private;
    Private *d;
};
