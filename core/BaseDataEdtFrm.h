#pragma once
// The card of a master record: it edits the current record of the dataset bound to EdtDbs (the
// same dataset its list shows). A derived card builds its edits in its constructor, binds EdtDbs
// and then calls FormCreate(). Closing while the record is being edited asks whether to save.
#include "core/CaptionBarSkin.h"
#include <QDialog>

class QAction;
class QFrame;
class QPushButton;
class TDataSource;
namespace db {
class DataSet;
}

class TVazozodarir_BaseDataEdtFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVazozodarir_BaseDataEdtFrm(QWidget *parent = nullptr);
    ~TVazozodarir_BaseDataEdtFrm() override;

    // ---- components (objectName = member name) ----
    TDataSource *EdtDbs = nullptr;
    QFrame *bottomPnl = nullptr;
    QPushButton *AddBtn = nullptr;  // shown while browsing
    QPushButton *SaveBtn = nullptr; // shown in its place while editing
    QPushButton *DelBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    QPushButton *Checkbtn = nullptr;
    QPushButton *BtnOk = nullptr;
    QFrame *BottomShp = nullptr;
    QObject *ActionList1 = nullptr;
    QAction *CheckAct = nullptr; // derived cards give it its work
    QAction *PrintAct = nullptr;
    QAction *DataSetInsert1 = nullptr;
    QAction *DataSetDelete1 = nullptr;
    QAction *DataSetEdit1 = nullptr;
    QAction *DataSetPost1 = nullptr;
    QAction *CloseAct = nullptr;

    // ---- fields set by the derived card (the base reads neither) ----
    QWidget *KeyEdit = nullptr;
    QString StatusField;
    ::SavedBounds SavedBounds;
    ::CaptionBarParts CaptionBarParts;

    db::DataSet *dataSet() const;

    // ---- operations ----
    void FormCreate();
    // False keeps the window open: an edited record is saved, dropped or kept by the answer.
    bool FormCloseQuery();
    void EdtDbsStateChange();
    void DataSetInsert1Execute();
    void DataSetEdit1Execute();
    // Posts the record; false when the post was refused (the card stays in edit state).
    bool DataSetPost1Execute();
    // Deletes the current record without a question and closes the card.
    void DataSetDelete1Execute();
    // Drops a pending edit or insert, then closes.
    void CloseActExecute();

protected:
    virtual void onFormCreate() {}
    virtual void onFormShow() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildComponents();
    bool m_created = false;
    bool m_dropping = false; // closing after a cancel or delete: no question
};
