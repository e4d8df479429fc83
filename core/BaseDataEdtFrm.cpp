/*
 * Builds the button strip, the actions and the close handling that record cards share, working on
 * whatever dataset EdtDbs is bound to at the moment. Buttons trigger actions, the actions run the
 * Execute methods, and the dataset's state signal swaps the add and save buttons. Ending the
 * window goes through done(), which asks FormCloseQuery() first; cancelling and deleting raise
 * m_dropping so that no question comes. FormCreate() does its work once, after the derived card's
 * own layout exists.
 */
#include "core/BaseDataEdtFrm.h"
#include "core/AppErrorHandler.h"
#include "core/BaseFormParts.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
} // namespace

TVazozodarir_BaseDataEdtFrm::TVazozodarir_BaseDataEdtFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vazozodarir_BaseDataEdtFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildComponents();
}

TVazozodarir_BaseDataEdtFrm::~TVazozodarir_BaseDataEdtFrm() = default;

void TVazozodarir_BaseDataEdtFrm::buildComponents()
{
    EdtDbs = named(new TDataSource(this), "EdtDbs");
    bottomPnl = named(new QFrame(this), "bottomPnl");
    bottomPnl->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(bottomPnl);
    row->setContentsMargins(8, 4, 8, 4);
    AddBtn = named(new QPushButton(QStringLiteral("新增"), bottomPnl), "AddBtn");
    SaveBtn = named(new QPushButton(QStringLiteral("保存"), bottomPnl), "SaveBtn");
    DelBtn = named(new QPushButton(QStringLiteral("删除"), bottomPnl), "DelBtn");
    Checkbtn = named(new QPushButton(QStringLiteral("审核"), bottomPnl), "Checkbtn");
    BtnOk = named(new QPushButton(QStringLiteral("确定"), bottomPnl), "BtnOk");
    cancelBtn = named(new QPushButton(QStringLiteral("关闭"), bottomPnl), "cancelBtn");
    // With auto-default off, Enter in an edit presses none of these buttons, which leaves the key
    // to keyPressEvent() for moving on.
    for (QPushButton *b : {AddBtn, SaveBtn, DelBtn, Checkbtn, BtnOk, cancelBtn}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    // Index 3 lies behind the add, save and delete buttons, so those stay left and audit, OK and
    // close go right.
    row->insertStretch(3);
    SaveBtn->hide();
    BottomShp = named(new QFrame(this), "BottomShp");
    BottomShp->hide();

    ActionList1 = named(new QObject(this), "ActionList1");
    auto action = [this](const char *name, const QString &text) {
        return named(new QAction(text, ActionList1), name);
    };
    CheckAct = action("CheckAct", QStringLiteral("审核"));
    PrintAct = action("PrintAct", QStringLiteral("打印"));
    PrintAct->setVisible(false);
    DataSetInsert1 = action("DataSetInsert1", QStringLiteral("新增"));
    DataSetDelete1 = action("DataSetDelete1", QStringLiteral("删除"));
    DataSetEdit1 = action("DataSetEdit1", QStringLiteral("修改"));
    DataSetPost1 = action("DataSetPost1", QStringLiteral("保存"));
    CloseAct = action("CloseAct", QStringLiteral("关闭"));

    connect(DataSetInsert1, &QAction::triggered, this, [this] { DataSetInsert1Execute(); });
    connect(DataSetEdit1, &QAction::triggered, this, [this] { DataSetEdit1Execute(); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { DataSetPost1Execute(); });
    connect(DataSetDelete1, &QAction::triggered, this, [this] { DataSetDelete1Execute(); });
    connect(CloseAct, &QAction::triggered, this, [this] { CloseActExecute(); });
    // Going through the actions means that disabling an action also stops its button: trigger()
    // does nothing on a disabled QAction.
    connect(AddBtn, &QPushButton::clicked, DataSetInsert1, &QAction::trigger);
    connect(SaveBtn, &QPushButton::clicked, DataSetPost1, &QAction::trigger);
    connect(DelBtn, &QPushButton::clicked, DataSetDelete1, &QAction::trigger);
    connect(Checkbtn, &QPushButton::clicked, CheckAct, &QAction::trigger);
    connect(cancelBtn, &QPushButton::clicked, CloseAct, &QAction::trigger);
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(EdtDbs, &TDataSource::stateChange, this, [this] { EdtDbsStateChange(); });
}

db::DataSet *TVazozodarir_BaseDataEdtFrm::dataSet() const
{
    return EdtDbs->dataSet();
}

// Must run after the derived card has set its layout, since the strip is added at that layout's
// end. A later call returns at once, so showEvent() can call it again without adding anything
// twice.
void TVazozodarir_BaseDataEdtFrm::FormCreate()
{
    if (m_created)
        return;
    m_created = true;
    // The bottom strip ends the window; a derived card puts its edits above it.
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->addWidget(bottomPnl);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        // rowCount() is the first free row and a column span of -1 reaches the last column: a grid
        // using rows 0 to 4 gets the strip across row 5.
        grid->addWidget(bottomPnl, grid->rowCount(), 0, 1, -1);
    } else if (auto *form = qobject_cast<QFormLayout *>(layout())) {
        form->addRow(bottomPnl);
    } else if (!layout()) {
        auto *outer = new QVBoxLayout(this);
        outer->addStretch();
        outer->addWidget(bottomPnl);
    }
    StyleDataEdits(this, true);
    BuildBaseCaptionBar(this, CaptionBarParts, SavedBounds);
    QPalette pw = palette();
    pw.setColor(QPalette::Window, FormColor);
    setPalette(pw);
    setAutoFillBackground(true);
    QPalette pb = bottomPnl->palette();
    pb.setColor(QPalette::Window, BottomPanelColor);
    bottomPnl->setPalette(pb);
    // The signal reports only later changes, so the buttons are set here for the state the dataset
    // already has.
    EdtDbsStateChange();
    onFormCreate();
}

void TVazozodarir_BaseDataEdtFrm::EdtDbsStateChange()
{
    const db::DataSet *ds = dataSet();
    const bool editing = ds && ds->isEditing();
    SaveBtn->setVisible(editing);
    AddBtn->setVisible(!editing);
}

void TVazozodarir_BaseDataEdtFrm::DataSetInsert1Execute()
{
    if (db::DataSet *ds = dataSet(); ds && ds->isActive())
        ds->insert();
}

void TVazozodarir_BaseDataEdtFrm::DataSetEdit1Execute()
{
    if (db::DataSet *ds = dataSet(); ds && ds->isActive() && !ds->isEmpty() && !ds->isEditing())
        ds->edit();
}

bool TVazozodarir_BaseDataEdtFrm::DataSetPost1Execute()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isEditing())
        return true;
    // A refused post (a required field, a duplicate code, a rule of the table) keeps the record
    // in edit state with what was typed; the reason is shown.
    try {
        // Success needs both post() answering true and the dataset having left edit state;
        // FormCloseQuery() closes the window on this result.
        return ds->post() && !ds->isEditing();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
}

void TVazozodarir_BaseDataEdtFrm::DataSetDelete1Execute()
{
    db::DataSet *ds = dataSet();
    // A new record in a still empty table is being edited, so it passes this test and can be
    // dropped.
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return;
    try {
        // An unsaved insert has no stored row, so cancelling is the whole deletion. An edited row
        // is first put back, then deleted; if the deletion does not happen, the card stays open
        // but the typed changes are gone.
        if (ds->state() == db::DataSet::State::Insert) {
            ds->cancel();
        } else {
            if (ds->isEditing())
                ds->cancel();
            if (!DeleteRecordInTransaction(*ds))
                return;
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    // close() reaches FormCloseQuery() through done(), and the flag lets it pass. It is lowered
    // afterwards so that a later showing of the same card asks again.
    m_dropping = true;
    close();
    m_dropping = false;
}

void TVazozodarir_BaseDataEdtFrm::CloseActExecute()
{
    if (db::DataSet *ds = dataSet(); ds && ds->isEditing())
        ds->cancel();
    m_dropping = true;
    close();
    m_dropping = false;
}

bool TVazozodarir_BaseDataEdtFrm::FormCloseQuery()
{
    db::DataSet *ds = dataSet();
    if (m_dropping || !ds || !ds->isEditing())
        return true;
    switch (AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"))) {
    case AnswerYes:
        return DataSetPost1Execute();
    case AnswerNo:
        ds->cancel();
        return true;
    default:
        return false;
    }
}

// QDialog brings accept(), reject() and the closing of a visible window here. Returning without
// the base call leaves the dialog visible, and QDialog then ignores the close event.
void TVazozodarir_BaseDataEdtFrm::done(int result)
{
    if (!FormCloseQuery())
        return;
    QDialog::done(result);
}

void TVazozodarir_BaseDataEdtFrm::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // must not repeat the set-up. The extra state update serves later showings, where FormCreate()
    // returns early.
    if (!event->spontaneous()) {
        FormCreate();
        EdtDbsStateChange();
        onFormShow();
    }
    QDialog::showEvent(event);
}

void TVazozodarir_BaseDataEdtFrm::keyPressEvent(QKeyEvent *event)
{
    if (HandleFormHelpKeys(this, event, true) || HandleEnterMovesOn(this, event))
        return;
    QDialog::keyPressEvent(event);
}
