#pragma once
// The list of a master-data table: every record of BaseTable in a read-only grid, with new,
// refresh, filter, column settings, print and export, and the card (EditForm) opened on the
// current record by a double click or a click on the arrow column. A derived list creates its
// dataset (the one its card edits), binds DataSource1 to it, adds the grid's columns, sets
// BaseTable, EditForm and FilterCondition in its constructor and then calls FormCreate().
// Lists free themselves when closed.
#include "core/CaptionBarSkin.h"
#include <QDialog>
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class TDataSource;
namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
}

class TVazozodarir_BaseDataListFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVazozodarir_BaseDataListFrm(QWidget *parent = nullptr);
    ~TVazozodarir_BaseDataListFrm() override;

    // ---- components (objectName = member name) ----
    QFrame *Panel1 = nullptr;
    QFrame *topShp = nullptr;
    QLabel *titleLab = nullptr;
    QFrame *Panel222 = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;
    TDataSource *DataSource1 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *sbtn_new = nullptr;
    QToolButton *sbtn_refresh = nullptr;
    QToolButton *FunBtn = nullptr;
    // The simple edition's bottom strip carries these instead of the function menu.
    QToolButton *sbtn_search = nullptr;
    QToolButton *sbtn_set = nullptr;
    QToolButton *sbtn_out = nullptr;
    QToolButton *sbtn_print = nullptr;
    QMenu *FunPop = nullptr;
    QObject *ActionList1 = nullptr;
    QAction *actNew = nullptr;
    QAction *actSearch = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actFormat = nullptr;
    QAction *actExit = nullptr;
    QAction *actSet = nullptr;
    QAction *actPrint = nullptr;
    QAction *actOut = nullptr;

    // ---- fields set by the derived list ----
    QString BaseTable; // the table listed, refreshed and filtered (a plain name)
    QPointer<QWidget> EditForm;
    ::SavedBounds SavedBounds;
    ::CaptionBarParts CaptionBarParts;
    QString FilterCondition; // appended to every filter; empty means none
    // The fields the list's own filters (a category tree, a name box) and buttons read from its
    // rows besides its grid's columns. The list reads these, its grid's fields and the key, not
    // every column of its table; its card reads its record whole (DataSet::completeRow).
    QStringList RowFields;
    QStringList ReadColumns() const;
    // The main window's action whose enabled state is this list's print right (print and
    // export); empty: the window's name + "_PrintAct".
    QString PrintRightAction;

    db::DataSet *dataSet() const;
    bool hasPrintRight() const;

    // ---- operations ----
    void FormCreate();
    void FormShow();
    // Inserts a record into the list's dataset and shows the card on it; nothing without a card.
    void actNewExecute();
    void actRefreshExecute();
    void actSearchExecute();
    // Reads the list's rows again: by default the dataset's own statement; a list with a
    // statement of its own (an order, a visibility rule) reads that instead, once per showing.
    virtual void reloadRows();
    void actSetExecute();
    void actPrintExecute();
    void actOutExecute();
    // Shows the card on the current record; nothing without a card.
    void ShowEditForm();

protected:
    virtual void onFormCreate() {}
    virtual void onFormShow() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildComponents();
    void saveLayout();
    bool m_created = false;
};
