/*
 * Builds the dispatch note window on the shared document base and adds what is special to it: the
 * header and line layout, the ways to fill a note, and the checks before a save. The driver
 * picker, the carrier list and the delivery note pull go through requireOpen before they write, so
 * the master is being inserted or edited by then. Their values land in the master and detail data
 * sets, whose signals raise EditedByUser. At save, onSaveChecks sends an audited note down a
 * memo-only path and asks the others for a driver and a delivery date.
 */
#include "sales/Logistics_DispatchCar_DocuUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentDescription.h"
#include "core/DocumentFields.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LineColumns.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_DeliverGoods2Frm.h"
#include "sales/Logistics_DispatchCar_Rules.h"
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

using db::DataSet;
using docfields::named;
using docfields::str;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
} // namespace

// Controls are built and connected first and FormCreate runs last, since onFormCreate binds the
// edits it finds and touches ListBox1 and CopyToBtn. Without a common connection FormCreate is not
// called.
TLogistics_DispatchCarDocuFrm::TLogistics_DispatchCarDocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    docform::Describe(this, {"Logistics_DispatchCarDocuFrm", "派车单", 842, 546, "LDC", "Logistics_DispatchCarMaster", "",
                             dispatchcar::LineTableDeclaration(), "fstrStatus", "fstrCarNo"});
    using docform::Kind;
    using docform::Tag;
    // The control names here must match those fetched below through h.edit, h.date and h.button.
    // The memo is the one field tagged Always, which lets a changed memo on an audited note reach
    // onSaveChecks.
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption      control          field            row col span kind            tag
        {"单号",        "BillNoEdt",     "LDC",            0, 0, 1, Kind::ReadOnly, Tag::Never},
        {"制单日期",    "MakeDateEdt",   "fdatMakeDate",   0, 1, 1, Kind::Date,     Tag::Never},
        {"制单人",      "MakePersonEdt", "fstrMakePerson", 0, 2, 1, Kind::ReadOnly, Tag::Never},
        {"驾驶员",      "DriverEdt",     "fstrDriver",     1, 0, 1, Kind::Text,     Tag::WhileOpen, "DriverBtn", "选择驾驶员"},
        {"车牌号",      "CarNoEdt",      "fstrCarNo",      1, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"电话",        "TelEdt",        "fstrTel",        1, 2, 1, Kind::Text,     Tag::WhileOpen},
        {"单据类型",    "BillTypeEdt",   "fstrBilltype",   2, 0, 1, Kind::DropDown, Tag::WhileOpen},
        {"送货时间",    "StartDateEdt",  "fdatStartdate",  2, 1, 1, Kind::Date,     Tag::WhileOpen},
        {"备注",        "MemoEdt",       "fstrMemo",       3, 0, 3, Kind::Text,     Tag::Always},
    });
    BillNoEdt = h.edit("BillNoEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    DriverEdt = h.edit("DriverEdt");
    DriverBtn = h.button("DriverBtn");
    CarNoEdt = h.edit("CarNoEdt");
    TelEdt = h.edit("TelEdt");
    BillTypeEdt = h.edit("BillTypeEdt");
    StartDateEdt = h.date("StartDateEdt");
    MemoEdt = h.edit("MemoEdt");
    // F2 opens the carrier kinds as the list button does.
    widgets::EditButton f2;
    f2.visible = false;
    f2.shortcut = QKeySequence(Qt::Key_F2);
    BillTypeEdt->addEditButton(f2);
    // The cast is unchecked: TabSheet1 must already carry a QVBoxLayout. Index 0 puts the header
    // above whatever the page holds.
    static_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, h.panel);

    // Apart from picarr, the field names must exist in dispatchcar::LineTableDeclaration. The
    // source and customer columns are read-only because they come from the pulled note; contacts,
    // arrival time and remark can be corrected per line.
    docform::AddLineColumns(DBGridEh1, {
        // field               title         width tag read-only
        {"fintorder",          "#",          30,   2, true},
        {"picarr",             "",           20,   2, true},
        {"fstrSrcType",        "源单类型",   70,   2, true},
        {"fstrSrcID",          "源单单号",   120,  2, true},
        {"fstrCustomerID",     "客户代码",   80,   1, true},
        {"fstrCustomerName",   "客户名称",   150,  1, true},
        {"fstrCusLxr",         "联系人",     70,   1, false},
        {"fstrCusTel",         "电话",       90,   1, false},
        {"fstrCusMobile",      "手机",       90,   1, false},
        {"fDatArrive",         "到达时间",   120,  1, false},
        {"fstr1",              "备注",       150,  1, false},
    });

    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->hide();
    InstallListBoxItemDrawing(ListBox1, ColorFromBgr(0x31CFFF), Qt::white);
    N1 = named(CopyFrmPop->addAction(QStringLiteral("送货单")), "N1");

    connect(DriverBtn, &QToolButton::clicked, this, [this] { DriverPick(); });
    // The visible list button and the hidden F2 button both arrive through this signal, so no test
    // of the button is needed.
    connect(BillTypeEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowCarrierKinds(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { TakeCarrierKind(item->text()); });
    connect(N1, &QAction::triggered, this, [this] { PullDeliveryNotes(); });
    // The picture column opens the line's delivery note (in place of the base's material card).
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->kind() == widgets::ColumnKind::RowArrow)
            OpenLineNote(row);
    });
    if (CommonConnection())
        FormCreate();
}

void TLogistics_DispatchCarDocuFrm::onFormCreate()
{
    // Edits without a data field stay unbound. findChildren also reaches edits made by the base
    // class.
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    // Lines are pulled, never added by hand; the copy-to button has nothing to push.
    CopyToBtn->setVisible(false);
    connect(master(), &DataSet::stateChanged, this, [this] {
        CopyToBtn->setVisible(false);
        ListBox1->hide();
    });
    // Whatever is typed, picked or pulled into a note being edited is the user's edit.
    connect(master(), &DataSet::fieldChanged, this, [this] {
        if (master()->isEditing())
            EditedByUser = true;
    });
    connect(detail(), &DataSet::rowInserted, this, [this] { EditedByUser = true; });
}

void TLogistics_DispatchCarDocuFrm::onFormShow()
{
    ListBox1->hide();
    CopyToBtn->setVisible(false);
    // The window always opens on a note: a new one when none is loaded (dated the login day, so
    // only once a user is logged in).
    DataSet *m = master();
    // A loaded note makes isEmpty false, and an append already under way leaves the Browse state,
    // so showing the window again does not start a second new note.
    if (LoginDate.isValid() && m->isActive() && m->isEmpty() && m->state() == DataSet::State::Browse) {
        m->append();
        // Nothing typed yet: closing the untouched new note asks nothing.
        EditedByUser = false;
    }
}

// False means the caller must write nothing; true leaves the master in Insert or Edit. A note
// being inserted skips the audit test. A stored open note in Browse is switched to edit here, and
// it stays in edit even if the caller's picker is then cancelled.
bool TLogistics_DispatchCarDocuFrm::requireOpen()
{
    DataSet *m = master();
    if (!m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return false;
    if (m->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (m->state() == DataSet::State::Browse)
        m->edit();
    return true;
}

void TLogistics_DispatchCarDocuFrm::DriverPick()
{
    // Asked before the picker, so a closed note gives its message without the user first choosing
    // a driver in vain.
    if (!requireOpen())
        return;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_DriverFrm"));
    if (!row)
        return;
    docform::ApplyColumnMap(dispatchcar::DriverToNote(), *row, *master());
    for (const char *f : {"fstrDriver", "fstrCarNo", "fstrTel"})
        master()->setValue(QLatin1String(f), str(*master(), f));
}

void TLogistics_DispatchCarDocuFrm::ShowCarrierKinds()
{
    // ListBox1 is a child of this window, so the point is converted to window coordinates. It lies
    // 16 pixels above the lower edge of the edit: for a height of 24 that is y = 8 inside it.
    const QPoint at = BillTypeEdt->mapTo(this, QPoint(0, BillTypeEdt->height() - 16));
    ShowDropDownList(0, ListBox1, dispatchcar::CarrierKinds(), BillTypeEdt->text().trimmed(), at, BillTypeEdt->width());
}

void TLogistics_DispatchCarDocuFrm::TakeCarrierKind(const QString &kind)
{
    // Hidden first, so the list goes away even when requireOpen refuses the choice. That check
    // sits here and not in ShowCarrierKinds, so the kinds can be looked at on a closed note.
    ListBox1->hide();
    if (!requireOpen())
        return;
    master()->setValue(QStringLiteral("fstrBilltype"), kind);
}

void TLogistics_DispatchCarDocuFrm::PullDeliveryNotes()
{
    if (!requireOpen())
        return;
    auto *picker = qobject_cast<TChoice_DeliverGoods2Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_DeliverGoods2Frm")));
    if (!picker)
        return;
    picker->PickerSQL = dispatchcar::PullableNotesSql();
    // The key must equal the :tolerance parameter in PullableNotesSql. Both are set before the
    // dialog runs, on each pull.
    picker->PickerParams = {{QStringLiteral("tolerance"), OpenItemTolerance}};
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<QVariantMap> notes = picker->TickedNotes();
    DataSet &d = *detail();
    for (const QVariantMap &note : notes) {
        // One ticked note gives one line: three ticks append three lines, each with the note's CKD
        // in fstrSrcID. The source type is set separately because the column map does not supply
        // it.
        d.append();
        d.setValue(QStringLiteral("fstrSrcType"), dispatchcar::DeliverySourceType());
        docform::ApplyColumnMap(dispatchcar::NoteToDispatchLine(), note, d);
        d.post();
    }
}

bool TLogistics_DispatchCarDocuFrm::OpenLineNote(int row)
{
    // Reads by row number, so the pressed row counts and not the current record; with three lines,
    // rows 0 to 2 are accepted. True comes back after the note was loaded and its window closed
    // again.
    DataSet *d = detail();
    if (!d || !d->isActive() || row < 0 || row >= d->recordCount())
        return false;
    const QString note = d->valueAt(row, d->fieldIndex(QStringLiteral("fstrSrcID"))).toString().trimmed();
    if (note.isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
    if (!doc)
        return false;
    if (!doc->OpenBill(note))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

void TLogistics_DispatchCarDocuFrm::onSaveChecks(DataSet &ds)
{
    // An audited note keeps everything but its memo: the memo alone is written, and only while
    // the stored note is still audited (an un-audit elsewhere is not undone by this save).
    if (ds.state() == DataSet::State::Edit && ds.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean()) {
        const QString no = str(ds, "LDC");
        const bool written = dispatchcar::SaveAuditedMemo(*MasterDetailDataSet1->Connection, no, str(ds, "fstrMemo"));
        if (!written)
            ShowMsg(QStringLiteral("单据已被消审,请重新打开单据"));
        // Queued because the save is still running: db::abort below has to leave it first. After
        // that the pending edit is dropped and the note reloaded, so the window shows what is
        // stored, whether or not the memo was written.
        QTimer::singleShot(0, this, [this, no] {
            if (master()->isEditing())
                master()->cancel();
            OpenBill(no);
        });
        // Stops the ordinary save on success too; otherwise the header and lines of an audited
        // note would be written along with the memo.
        db::abort();
    }
    // Reached by new and unaudited notes. Message and focus come before db::abort, which does not
    // return here.
    if (str(ds, "fstrDriver").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("驾驶员")));
        DriverEdt->setFocus();
        db::abort();
    }
    if (ds.value(QStringLiteral("fdatStartdate")).isNull()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("送货日期")));
        StartDateEdt->setFocus();
        db::abort();
    }
}
