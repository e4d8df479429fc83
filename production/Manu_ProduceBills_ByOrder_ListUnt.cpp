/*
 * Lists processes to be scheduled and turns the ticked rows into a new outsourcing or dispatch
 * document. The radio buttons decide both which rows are read and which document window receives
 * them. GenerateClick fetches that window, generateInto fills and opens it, and afterwards the
 * list is updated, either by dropping the ticked rows in memory or by a full refresh. Ticks, the
 * select-all box, the tree filter and the query depend on each other: a handler that changes the
 * rows clears the first three beforehand and rebuilds the tree afterwards.
 */
#include "production/Manu_ProduceBills_ByOrder_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_Dispatching_Rules.h"
#include "production/ProduceFilterTree.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>

using namespace production;

// These two names are used to check, fetch and open the target windows, so they have to match the
// names in the window registry.
const QString TManu_ProduceBills_ByOrder_ListFrm::DispatchWindow = QStringLiteral("TManu_Dispatching_DocuFrm");
const QString TManu_ProduceBills_ByOrder_ListFrm::OutsourcingWindow = QStringLiteral("TManu_OutProcess_DocuFrm");

TManu_ProduceBills_ByOrder_ListFrm::TManu_ProduceBills_ByOrder_ListFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_ProduceBills_ByOrder_ListFrm"));
    setWindowTitle(QStringLiteral("生产排单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    // The job-number column scrolls with the others: the tree sits at the grid's left.
    DBGridEh1->setFrozenColumns(0);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    const Col cols[] = {{"GZD", "工单", 90},          {"fstr3", "手工单号", 70},        {"fstrCustomerName", "客户", 120},
                        {"fdatFinishDate", "交货时间", 80}, {"fstrProductNames", "印件信息", 120}, {"fstrProductGG", "印件规格", 80},
                        {"fstrBjName", "部件", 70},      {"fdblQty", "数量", 70},          {"fstrUnit", "单位", 40},
                        {"fstrGxName", "工序", 70},      {"Fstr2", "备注", 100},           {"fstrMat", "物料信息", 100},
                        {"fstrWlinfo", "瓦楞纸信息", 90}, {"fstrMachineName", "机器", 90}, {"fdatMakeDate", "下单日期", 80},
                        {"fstrMakePerson", "下单人", 60}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    widgets::GridColumn *qty = DBGridEh1->columnByField(QStringLiteral("fdblQty"));
    qty->setFormatMarker(widgets::FormatMarker::Quantity);
    qty->setFooterKind(widgets::FooterKind::Sum);

    AddTickColumn(*this);
    LeftTrew = new ProduceFilterTree(this);
    LeftTrew->setRoots(SchedulingListRoots());
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    PlaceTreeBesideGrid(*this, LeftTrew);
    SetupTicketColumn(*this);

    RadioButton1 = new QRadioButton(QStringLiteral("发外加工"), Panel2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Outsourcing is the initial choice, so the first opening of the list reads outsourcing rows.
    // The two radio buttons exclude each other because they share the parent Panel2.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("内部派工"), Panel2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    CheckBox1 = new QCheckBox(QStringLiteral("全选"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The panel gets at least 30 pixels, which leaves room for the buttons when TopPanelHeight is
    // smaller.
    Panel2->setFixedHeight(std::max(TopPanelHeight, 30));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(RadioButton1);
    top->addWidget(RadioButton2);
    top->addSpacing(20);
    top->addWidget(CheckBox1);
    top->addStretch();
    // A widget can have only one layout, so when the panel already has a box layout the new row
    // goes in at its top.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioClick(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioClick(); });
    // Unlike toggled, clicked is not emitted by setChecked, so unticking the box from code does
    // not run CheckBox1Click.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    // The refresh keeps the rows' statement; the button in its place generates.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] { RefreshClick(); });
    // SetClick calls actSetExecute itself and then sets the column visibility again, so the
    // handlers connected before are dropped.
    disconnect(actSet, &QAction::triggered, nullptr, nullptr);
    connect(actSet, &QAction::triggered, this, [this] { SetClick(); });
    // Only the link from this button to the refresh action is cut. The action stays in use and is
    // triggered by the separate button created below.
    disconnect(sbtn_print, &QToolButton::clicked, actRefresh, &QAction::trigger);
    sbtn_print->setText(QStringLiteral("派工"));
    connect(sbtn_print, &QToolButton::clicked, this, [this] { GenerateClick(); });
    auto *refresh = new QToolButton(BottomPnl);
    refresh->setObjectName(QStringLiteral("RefreshListBtn"));
    refresh->setText(QStringLiteral("刷新"));
    if (auto *row = qobject_cast<QHBoxLayout *>(BottomPnl->layout()))
        row->insertWidget(1, refresh);
    connect(refresh, &QToolButton::clicked, actRefresh, &QAction::trigger);
    actSearch->setVisible(false);
    resize(980, 580);
    FormCreate();
    // FormCreate may change the size, so the width is set again while the height it chose is kept.
    resize(980, height());
}

// The choice is held only in the radio button, so the rows read and the target window follow the
// same source.
bool TManu_ProduceBills_ByOrder_ListFrm::outsourced() const
{
    return RadioButton1->isChecked();
}

// The tree is rebuilt only after the query has been opened, the same order that RadioClick and
// RefreshClick keep.
void TManu_ProduceBills_ByOrder_ListFrm::onFormShow()
{
    applyBusinessType();
    OpenPgInfo(*listQuery(), QString(), outsourced());
    LeftTrew->rebuild();
}

// Called on each showing and again after the settings have run, so the corrugated paper column is
// visible only for the one business type named here.
void TManu_ProduceBills_ByOrder_ListFrm::applyBusinessType()
{
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fstrWlinfo")))
        c->setVisible(BusinessType == QStringLiteral("包装印刷"));
}

// Ticks are bookmarks into the rows now loaded, so they are cleared before the query is opened
// again with the other kind of rows.
void TManu_ProduceBills_ByOrder_ListFrm::RadioClick()
{
    CheckBox1->setChecked(false);
    DBGridEh1->clearTicks();
    LeftTrew->clearFilter();
    OpenPgInfo(*listQuery(), QString(), outsourced());
    LeftTrew->rebuild();
}

// Unticking the box also removes ticks that were set one by one.
void TManu_ProduceBills_ByOrder_ListFrm::CheckBox1Click()
{
    if (CheckBox1->isChecked())
        DBGridEh1->tickAll();
    else
        DBGridEh1->clearTicks();
}

void TManu_ProduceBills_ByOrder_ListFrm::RefreshClick()
{
    db::Query *q = listQuery();
    DBGridEh1->clearTicks();
    CheckBox1->setChecked(false);
    LeftTrew->clearFilter();
    // A query that is open or has a statement is rerun as it stands. OpenPgInfo is needed only
    // when there is no statement to repeat.
    if (q->isActive() || !q->sql().trimmed().isEmpty())
        q->refresh();
    else
        OpenPgInfo(*q, QString(), outsourced());
    LeftTrew->rebuild();
}

void TManu_ProduceBills_ByOrder_ListFrm::SetClick()
{
    actSetExecute();
    applyBusinessType();
}

void TManu_ProduceBills_ByOrder_ListFrm::GenerateClick()
{
    if (DBGridEh1->tickedCount() == 0) {
        ShowMsg(QStringLiteral("请选择工序"));
        return;
    }
    // Read once, so the window fetched, the line columns used and the update afterwards all rest
    // on the same choice.
    const bool dispatch = !outsourced();
    const QString className = dispatch ? DispatchWindow : OutsourcingWindow;
    if (!IsWindowRegistered(className))
        return;
    auto *doc = RegisteredDocumentWindow(className);
    if (!doc)
        return;
    // Copied before the document opens, so the check afterwards works on the rows that were ticked
    // when the button was pressed.
    const QList<qint64> ticked = DBGridEh1->tickedBookmarks();
    generateInto(doc, dispatch);
    // The rows the new document took leave the list once it is audited: when the note was
    // audited with every ticked row, those rows are taken out here instead of reading the list
    // again (the same rows the server would list now).
    if (dispatch && forgetTakenRows(*doc, ticked))
        return;
    RefreshClick();
}

// True means the list was updated here; on false no tick, filter or row has been touched and the
// caller refreshes. With A, B and C ticked and only A and B taken by the note, C ends the loop and
// the result is false, so rows are not removed in part.
bool TManu_ProduceBills_ByOrder_ListFrm::forgetTakenRows(TVazozodarir_OperationDocuFrm &doc, const QList<qint64> &ticked)
{
    db::DataSet &m = *doc.master();
    db::DataSet &rows = *listQuery();
    const int keyField = rows.fieldIndex(QStringLiteral("fstrSrcKey"));
    // A document still in edit, an empty master or a list without the key column leaves nothing to
    // compare.
    if (m.isEditing() || m.isEmpty() || keyField < 0 || ticked.isEmpty() || !rows.isActive())
        return false;
    const QString note = m.value(QStringLiteral("SWK")).toString().trimmed();
    // Without a note number the database is not asked. The set stays empty, so the first ticked
    // row already fails the test.
    const QStringList taken = note.isEmpty() ? QStringList() : production::KeysTakenByAuditedNote(CON(), note);
    const QSet<QString> takenKeys(taken.begin(), taken.end());
    // The loop moves the current row of the list, so the position is saved here and restored
    // before the result is judged.
    const db::DataSet::Bookmark focused = rows.bookmark();
    bool all = true;
    for (const qint64 b : ticked) {
        if (!rows.gotoBookmark(b) || !takenKeys.contains(rows.valueAt(rows.currentRow(), keyField).toString().trimmed())) {
            all = false;
            break;
        }
    }
    rows.gotoBookmark(focused);
    if (!all)
        return false;
    // Ticks and filter are cleared while the rows they refer to still exist. The tree is rebuilt
    // last, when the rows are gone.
    DBGridEh1->clearTicks();
    CheckBox1->setChecked(false);
    LeftTrew->clearFilter();
    rows.forgetRows(ticked);
    LeftTrew->rebuild();
    return true;
}

// Fills the document through its data sets before opening its window: one new master record and
// one line for each ticked row that can still be found.
void TManu_ProduceBills_ByOrder_ListFrm::generateInto(TVazozodarir_OperationDocuFrm *doc, bool dispatch)
{
    db::DataSet &rows = *listQuery();
    const QList<qint64> ticked = DBGridEh1->tickedBookmarks();
    db::DataSet &m = *doc->master();
    db::DataSet &lines = *doc->detail();
    // A bill still being edited in that window is left to its own save question: a new one only
    // over a saved bill.
    if (m.isEditing())
        m.cancel();
    // The master is appended but not posted here, so the new document reaches its window still
    // unsaved.
    m.append();
    // The process name comes from the list's current row, so it has to be read before the loop
    // below moves that row.
    if (dispatch)
        m.setValue(QStringLiteral("fstrGxName"), rows.value(QStringLiteral("fstrGxName")));
    const db::DataSet::Bookmark focused = rows.bookmark();
    for (qint64 b : ticked) {
        // A bookmark that no longer leads to a row is skipped, and the remaining ones are still
        // handled.
        if (!rows.gotoBookmark(b))
            continue;
        lines.append();
        // The two documents have different line fields, so each has its own column mapping from
        // the list.
        FillLine(dispatch ? DispatchLineColumns() : OutsourcingLineColumns(), rows, lines);
        lines.post();
    }
    rows.gotoBookmark(focused);
    doc->move(pos() + QPoint(20, 20));
    // The window is opened by name and not through doc, so this relies on the registry giving the
    // same window that GenerateClick fetched.
    OpenRegisteredWindow(dispatch ? DispatchWindow : OutsourcingWindow);
}
