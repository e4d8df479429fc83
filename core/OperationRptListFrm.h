#pragma once
// The base window of the report, analysis, register and detail lists: one read-only grid over
// one dataset with the same commands everywhere (filter, refresh, print, export, column
// settings, sort by a title click, F1/F4). A derived list sets its caption, ListSQL (and
// OpenOnShow), FilterSource, FilterCondition, PrintSubtitle and its columns with their footers
// in its constructor, then calls FormCreate(). The list dataset is DataSource1 unless the
// derived window binds the grid to a query of its own.
#include <QVariantMap>
#include <QWidget>

class QAction;
class QFrame;
class QMenu;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TVazozodarir_OperationRptListFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TVazozodarir_OperationRptListFrm(QWidget *parent = nullptr);
    ~TVazozodarir_OperationRptListFrm() override;

    // ---- components (objectName = member name) ----
    QFrame *Panel2 = nullptr;
    QFrame *topShp = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    db::Query *DataSource1 = nullptr; // the list dataset
    QFrame *BottomPnl = nullptr;
    QToolButton *sbtn_print = nullptr; // runs actRefresh
    QToolButton *CanCBtn = nullptr;    // runs actExit
    QToolButton *SeachBtn = nullptr;   // the function menu (full edition)
    // The simple edition's row of buttons instead of the function menu.
    QToolButton *RefreshBtn = nullptr, *FilterBtn = nullptr, *SetBtn = nullptr, *OutBtn = nullptr,
                *PrintBtn = nullptr;
    QMenu *fontPop = nullptr;
    QObject *ActionList1 = nullptr;
    QAction *actSearch = nullptr;
    QAction *actCancel = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actPrint = nullptr;
    QAction *actOut = nullptr;
    QAction *actExit = nullptr;
    QAction *actSet = nullptr;

    // ---- fields set by the derived list ----
    QString FilterSource;    // table or view the filter selects from
    QString PrintSubtitle;   // second line of the printed header; empty: none
    QString ListSQL;         // the list statement
    QVariantMap ListParams;  // its bound values
    bool OpenOnShow = false; // showing the window opens ListSQL
    QString CurrencyField;   // text shown after amounts of currency columns
    QString FilterCondition; // appended to every filter; empty: none
    QVariantMap FilterParams; // the values FilterCondition binds
    QString PrintRight;      // the main window's right for printing and exporting; empty: everyone

    // The dataset the grid lists (DataSource1 or the derived window's own query).
    db::Query *listQuery() const;

    // ---- operations ----
    void FormCreate();
    void FormShow();
    void actRefreshExecute();
    void actSearchExecute();
    bool actPrintExecute();
    bool actOutExecute();
    void actSetExecute();
    void TitleClick(int column);

protected:
    virtual void onFormCreate() {}
    virtual void onFormShow() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildComponents();
    struct Private;
    Private *d;
};
