// The simple ticket's commands: new ticket, save, finish, delete, close, print, the picks, the
// post-press buttons and the six drop-down lists.
#include "core/AppErrorHandler.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_Technics.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "printing/Choice_ReportUnt.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "simple/SimpleTicket_Rules.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>

using db::DataSet;

namespace simple {

namespace {
const QString kClosedText = QStringLiteral("不能修改，请先消审单据");

// Swallows db::Abort without a word, because an abort is a deliberate stop whose message, as in
// onSaveChecks, has already been shown. Everything else is reported here instead of passed on, so
// a failing cleanup in closeEvent does not keep the window from closing.
template<class F>
void run(F &&f)
{
    try {
        f();
    } catch (const db::Abort &) {
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Searches the keys one by one because QVariantMap lookups are case-sensitive, while the picker
// rows are asked for names such as "Fstr1" in mixed spelling. A missing column gives an invalid
// QVariant, which reads as empty text.
QVariant valueOf(const QVariantMap &row, const QString &name)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// The six lists: the code table their new-entry row edits (the rows come from the rules file).
struct ListDesign
{
    // The same number that ShowList receives and m_listTag keeps. Tags 2 and 3 offer the same
    // table but fill different places: 2 the ticket line's part, 3 the post-press row's part.
    int tag;
    const char *table, *title, *nameField, *idField;
};
const ListDesign kLists[] = {
    {1, "PaymentCondition", "付款条件", "PCName", "PCCode"},
    {2, "Psort", "部件", "PsortName", "PsortId"},
    {3, "Psort", "部件", "PsortName", "PsortId"},
    {5, "DeliverGood", "交货方式", "fstrDeliverName", "fstrDeliverId"},
    {6, "PreProcedure", "印前工序", "fstrGxName", "fstrGxId"},
    {7, "PressWork", "印刷工序", "fstrGxName", "fstrGxId"},
};
// Returns a pointer into the static table, so it stays valid when a lambda captures it. Tags
// without an entry give nullptr; that includes 8 and 9, whose fixed choices ShowList handles
// before it looks here.
const ListDesign *listOf(int tag)
{
    for (const ListDesign &l : kLists)
        if (l.tag == tag)
            return &l;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- new ticket

void TManu_Printing_DocuFrm::onNewBill(DataSet &ds)
{
    const QString no = ds.value(KeyField()).toString().trimmed();
    // Rows an abandoned ticket left under this number go; a stored ticket is never touched.
    if (!no.isEmpty() && !simpleticket::TicketStored(*MasterDetailDataSet1->Connection, no))
        simpleticket::ClearTicketRows(*MasterDetailDataSet1->Connection, no);
    // The day comes from the login and the time from the clock. Going through "hh:mm" text drops
    // the seconds, so 14:37:52 is stored as 14:37:00.
    const QDateTime made(LoginDate, QTime::fromString(QTime::currentTime().toString(QStringLiteral("hh:mm")), QStringLiteral("hh:mm")));
    ds.setValue(QStringLiteral("fdatMakeDate"), made);
    ds.setValue(QStringLiteral("fdatCheckDate"), made);
    ds.setValue(QStringLiteral("fstrbilltype"), QStringLiteral("工单"));
    for (const char *f : {"fbit1", "fbit2", "fbit3", "fbit4"})
        ds.setValue(QLatin1String(f), 0);
    ds.setValue(QStringLiteral("fstrSpecial"), QStringLiteral("0"));
    ds.setValue(QStringLiteral("FBIT5"), 1);
    // Tells closeEvent that this number may still have to be cleaned up. SaveCommand takes the
    // mark away once the ticket is stored.
    UnsavedMark = true;
    showBillKind();
    ReloadPostRows();
    applyEditability();
    // A new ticket opens on one blank line, ready for its printed item.
    DataSet &d = *detail();
    if (d.isActive() && d.isEmpty()) {
        d.append();
        d.post();
        d.moveTo(0);
    }
}

// ---------------------------------------------------------------- saving

bool TManu_Printing_DocuFrm::postMaster()
{
    // Success needs both a post that reports true and a header that has left edit state. An abort
    // raised while posting counts as an ordinary refusal and gives false; other exceptions travel
    // on to the caller.
    try {
        return master()->post() && !master()->isEditing();
    } catch (const db::Abort &) {
        return false;
    }
}

void TManu_Printing_DocuFrm::SaveCommand()
{
    DataSet &m = *master();
    if (!m.isEditing())
        return;
    // Dates are compared as yyyy-MM-dd text, whose alphabetical order is also date order. The
    // measure is the login date: a delivery date one day earlier asks the question, the same day
    // does not, and an empty date is skipped. Answering no puts the cursor in the date field and
    // leaves the ticket in edit.
    const QString today = LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    const QDate jh = m.value(QStringLiteral("fdatJhdate")).toDate();
    if (jh.isValid() && jh.toString(QStringLiteral("yyyy-MM-dd")) < today && !AskYesNo(QStringLiteral("请核查交货日期是否正确!"))) {
        JhDateEdt->setFocus();
        return;
    }
    const QDate od = m.value(QStringLiteral("fdatOrderDate")).toDate();
    if (od.isValid() && od.toString(QStringLiteral("yyyy-MM-dd")) < today && !AskYesNo(QStringLiteral("请核查订货日期是否正确!"))) {
        OrderDateEdt->setFocus();
        return;
    }
    if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    // What the open cell editors hold is part of the save; left open they would reopen the
    // ticket for editing once the saved ticket is loaded again.
    DBGridEh1->closeEditor();
    PostGrd->closeEditor();
    // The old value is kept rather than assuming true, because a ticket that was stored earlier
    // comes here with the mark already off. After a refused save it must stay off, or closeEvent
    // would take the ticket for a new one.
    const bool mark = UnsavedMark;
    UnsavedMark = false;
    if (!postMaster())
        UnsavedMark = mark; // refused: closing without saving still cleans up
    applyEditability();
}

// Adds two money columns over the post-press rows by row index, so the grid's current row does not
// move. Empty cells count as 0: rows (10, 5) and (empty, 2.5) give 17.5. onSaveChecks posts the
// open row before it calls this, so the figures just typed are included.
double TManu_Printing_DocuFrm::postPressSum() const
{
    double sum = 0;
    const int cost = PostQry->fieldIndex(QStringLiteral("fdblCostMoney")), other = PostQry->fieldIndex(QStringLiteral("fdblMoney"));
    for (int r = 0; r < PostQry->recordCount(); ++r)
        sum += PostQry->valueAt(r, cost).toDouble() + PostQry->valueAt(r, other).toDouble();
    return sum;
}

// Checks first, then fills the header fields that are derived from the rows. The checks come
// before any assignment, so a refused ticket keeps its header as it was. The route and the totals
// are worked out afresh each time, which means values put into those header fields elsewhere are
// overwritten here.
void TManu_Printing_DocuFrm::onSaveChecks(DataSet &ds)
{
    DataSet &d = *detail();
    // One line with a printed item's name is enough; blank lines beside it, such as the one
    // onNewBill adds, do not block the save. A customer name is required as well.
    bool anyItem = false;
    const int name = d.fieldIndex(QStringLiteral("fstrProductName"));
    for (int r = 0; r < d.recordCount() && !anyItem; ++r)
        anyItem = !d.valueAt(r, name).toString().trimmed().isEmpty();
    if (!anyItem || ds.value(QStringLiteral("fstrCustomerName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("表格内容")));
        db::abort();
    }
    // The header takes this value from the last line, whichever line is current in the grid.
    if (!d.isEmpty())
        ds.setValue(QStringLiteral("YWD"), d.valueAt(d.recordCount() - 1, d.fieldIndex(QStringLiteral("fstrYWD"))));
    ds.setValue(QStringLiteral("fstrbilltype"), checkedBillKind());
    // Looked up for a new ticket only. Later saves leave the stored name alone, even if the
    // customer's salesman has changed since.
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("fstrPrintName"),
                    simpleticket::CustomerSalesman(*MasterDetailDataSet1->Connection, ds.value(QStringLiteral("fstrCustomerid")).toString()));
    // A row still being typed must be posted before the route and the cost sum read the rows
    // below.
    if (PostQry->isEditing())
        PostQry->post();
    // Route text from the rows in their order by part.
    QList<std::pair<QString, QString>> rows;
    const int part = PostQry->fieldIndex(QStringLiteral("fstrBj")), gx = PostQry->fieldIndex(QStringLiteral("fstrGx"));
    for (int r = 0; r < PostQry->recordCount(); ++r)
        rows.append({PostQry->valueAt(r, part).toString(), PostQry->valueAt(r, gx).toString().trimmed()});
    // The sort has to be stable: within one part the processes must stay in the order they were
    // entered, since that is the order of work in the route. Rows (B, x), (A, y), (B, z) become y,
    // x, z.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList processes;
    for (const auto &r : rows)
        processes << r.second;
    ds.setValue(QStringLiteral("fstrFlow"), simpleticket::RouteText(processes));
    // Sums one column over all ticket lines, with empty cells as 0. Together with the post-press
    // sum these four figures are the whole input of TicketTotals.
    auto footer = [&d](const char *f) {
        double s = 0;
        const int i = d.fieldIndex(QLatin1String(f));
        for (int r = 0; r < d.recordCount(); ++r)
            s += d.valueAt(r, i).toDouble();
        return s;
    };
    const simpleticket::CostTotals t = simpleticket::TicketTotals(footer("fdblflty"), footer("fdblzzty"), footer("fdblygty"),
                                                                  footer("fdblgyty"), postPressSum());
    ds.setValue(QStringLiteral("fdblFLty"), t.film);
    ds.setValue(QStringLiteral("fdblZZty"), t.paper);
    ds.setValue(QStringLiteral("fdblYGty"), t.printing);
    ds.setValue(QStringLiteral("fdblGYty"), t.varnish);
    ds.setValue(QStringLiteral("fdblTotalMoney"), t.total);
}

// The number passed in is the ticket's final one. edit() works on the current row, so each row to
// be renumbered is first made current; rows that already carry the number are left untouched. The
// changes are held in PostQry until applyUpdates at the end sends them to the database, together
// with the rows added, edited or deleted in the grid.
void TManu_Printing_DocuFrm::writePostRows(const QString &no)
{
    if (!PostQry->isActive())
        return;
    // Rows added under a number another ticket took meanwhile follow the ticket's final number.
    const int key = PostQry->fieldIndex(QStringLiteral("GZD"));
    for (int r = 0; r < PostQry->recordCount(); ++r) {
        if (PostQry->valueAt(r, key).toString().trimmed() == no)
            continue;
        PostQry->moveTo(r);
        PostQry->edit();
        PostQry->setValue(QStringLiteral("GZD"), no);
        PostQry->post();
    }
    PostQry->applyUpdates();
}

// A hidden window skips reading the post-press rows again, but the controls are still set to match
// the saved state.
void TManu_Printing_DocuFrm::onSaved(DataSet &)
{
    if (isVisible())
        ReloadPostRows();
    applyEditability();
}

// ---------------------------------------------------------------- finishing

QString TManu_Printing_DocuFrm::finishCaption() const
{
    // One command both finishes and reopens a ticket, and the audit flag decides which. The
    // confirmation in FinishCommand uses this text too, so the question names the step that will
    // follow. Without an open ticket it falls back to the finishing text.
    const DataSet *m = master();
    const bool audited = m && m->isActive() && !m->isEmpty() && m->value(QStringLiteral("fbitIsCheck")).toInt() != 0;
    return audited ? QStringLiteral("消审单据") : QStringLiteral("单据完工");
}

void TManu_Printing_DocuFrm::FinishCommand()
{
    // A ticket in edit is ignored, so changes must be saved or dropped before finishing. After the
    // audit step the edit state is cancelled only when nothing has been modified, so that no input
    // is lost.
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    if (!AskYesNo(QStringLiteral("确定 ") + finishCaption() + QStringLiteral(" 操作吗?")))
        return;
    CheckActExecute();
    // The base leaves an open bill in edit state after its audit step; an unfinished ticket
    // waits in browse state until the user changes it.
    if (master()->state() == DataSet::State::Edit && !master()->isModified())
        master()->cancel();
    ReloadPostRows();
    applyEditability();
}

// Finishing passes without a check; only reopening is tested. The last argument limits the search
// to audited delivery notes, whereas DeleteTicket passes false and is stopped by a note in either
// state. The abort ends the audit step after the message has been shown.
void TManu_Printing_DocuFrm::onBeforeAudit(bool unaudit)
{
    if (!unaudit)
        return;
    // A ticket an audited delivery note names stays finished.
    if (!simpleticket::DeliveryNaming(*MasterDetailDataSet1->Connection, ticketNo(), true).isEmpty()) {
        ShowMsg(QStringLiteral("已经送货,不能消审单据"));
        db::abort();
    }
}

// ---------------------------------------------------------------- deleting

void TManu_Printing_DocuFrm::DeleteTicket()
{
    // The refusals run from cheap to final: window state and user right, then whether the ticket
    // still exists, then delivery notes and other follow-up documents. The question comes last, so
    // the user is not asked about a deletion that is already known to be impossible.
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing() || !MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")))
        return;
    const QString no = ticketNo();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // Another user may have deleted the ticket since this window loaded it, so the database is
    // asked rather than the rows on screen.
    if (!simpleticket::TicketStored(con, no)) {
        ShowMsg(QStringLiteral("此单据已删除，请刷新列表!"));
        return;
    }
    if (!simpleticket::DeliveryNaming(con, no, false).isEmpty()) {
        ShowMsg(QStringLiteral("已经送货,不好删除"));
        return;
    }
    if (const QString followUp = TicketFollowUpRefusal(con, no); !followUp.isEmpty()) {
        ShowMsg(followUp);
        return;
    }
    if (!AskYesNo(QStringLiteral("确定删除吗")))
        return;
    const QString party = m.value(QStringLiteral("fstrCustomerName")).toString().trimmed();
    // The result repeats several of the refusals above because the state can change while the
    // question is open. The text passed along is built from the number, the window caption and the
    // customer, for example 删除单据 + number + (caption)内容: + customer.
    switch (simpleticket::DeleteTicket(con, no, QStringLiteral("删除单据") + no + u'(' + caption().trimmed() + QStringLiteral(")内容:") + party)) {
    case simpleticket::DeleteResult::Gone:
        ShowMsg(QStringLiteral("此单据已删除，请刷新列表!"));
        return;
    case simpleticket::DeleteResult::Delivered:
        ShowMsg(QStringLiteral("已经送货,不好删除"));
        return;
    case simpleticket::DeleteResult::Finished:
        ShowMsg(kClosedText);
        return;
    case simpleticket::DeleteResult::FollowedUp:
        // The result says only that a follow-up exists, so the reason is fetched once more for the
        // message.
        ShowMsg(TicketFollowUpRefusal(con, no));
        return;
    case simpleticket::DeleteResult::Deleted:
        break;
    }
    // The mark goes first because there is nothing left to clean up under this number. Opening the
    // number again replaces the deleted ticket's rows in memory before close() runs closeEvent.
    UnsavedMark = false;
    MasterDetailDataSet1->OpenBill(no);
    close();
}

// ---------------------------------------------------------------- closing

void TManu_Printing_DocuFrm::closeEvent(QCloseEvent *event)
{
    sListGrd->hide();
    DataSet *m = master();
    // Only a ticket in edit raises the question. Yes stores it, no drops it and cleans up, cancel
    // keeps the window open; a ticket in browse state goes straight to the base class.
    if (m && m->isActive() && m->isEditing()) {
        // A new ticket nobody typed into goes as if 否 were answered: nothing of it is kept.
        const bool untouched = UnsavedMark && m->state() == DataSet::State::Insert && !DBGridEh1->isEditorOpen()
                               && !PostGrd->isEditorOpen() && m_filledIn.unchanged(*m, billRows());
        // An open cell editor counts as touched even if the rows still match the snapshot, because
        // its text has not reached the dataset yet. Only an untouched new ticket skips the
        // question.
        const int answer = untouched ? AnswerNo : AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel) {
            event->ignore();
            return;
        }
        // This way of saving goes straight to postMaster, without SaveCommand's date questions and
        // its confirmation. A refused post keeps the window open, so the input can be corrected.
        if (answer == AnswerYes) {
            if (!postMaster()) {
                event->ignore();
                return;
            }
        } else {
            // The number has to be read before cancel(), which throws away the inserted header row
            // and its number with it. cancelUpdates then drops the post-press changes that were
            // not yet sent.
            const QString no = ticketNo();
            m->cancel();
            PostQry->cancelUpdates();
            // Rows are cleared only when the ticket was never saved here and the database has no
            // ticket of that number either. The second test protects a ticket that someone else
            // stored under the same number in the meantime.
            db::Connection &con = *MasterDetailDataSet1->Connection;
            // A never-saved ticket leaves nothing behind under its number.
            if (UnsavedMark && !no.isEmpty() && !simpleticket::TicketStored(con, no))
                run([&con, &no] { simpleticket::ClearTicketRows(con, no); });
        }
    }
    // Both are reset so that a window shown again does not judge its next ticket by the mark and
    // snapshot of this one.
    UnsavedMark = false;
    m_filledIn = {};
    TVazozodarir_OperationDocuFrm::closeEvent(event);
}

// keepFilledIn and closeEvent both take their rows from here, so the snapshot and the later
// comparison cover the same datasets in the same order.
QList<const db::DataSet *> TManu_Printing_DocuFrm::billRows() const
{
    return {detail(), PostQry};
}

// Records the new ticket as it stands, defaults included, for the untouched test in closeEvent. It
// has to run after the defaults are filled in, or they would look like typing. In any state other
// than insert the snapshot is emptied.
void TManu_Printing_DocuFrm::keepFilledIn()
{
    const DataSet *m = master();
    m_filledIn = m && m->state() == DataSet::State::Insert ? filledin::Snapshot::of(*m, billRows()) : filledin::Snapshot();
}

// ---------------------------------------------------------------- printing

void TManu_Printing_DocuFrm::PrintTicket()
{
    // The print data is read from the database by number, so a ticket in edit is not printed: the
    // paper would differ from the screen.
    const QString no = ticketNo();
    if (no.isEmpty() || master()->isEditing())
        return;
    db::Connection *con = MasterDetailDataSet1->Connection;
    // The report object is made once and reused. Its datasets are detached before the old
    // "PrintPostDs" is deleted further down, so the report does not hold on to a dataset that is
    // gone.
    if (!m_report)
        m_report = new rpt::Report(this);
    m_report->removeDataSets();
    // Finds the query by object name or creates it as a child of the window, so repeated printing
    // reuses the same three queries. It is closed before its connection, statement and parameter
    // change, then opened with the current number.
    auto open = [this, con](const char *name, const QString &sql, const QString &no, const char *param) {
        auto *q = findChild<db::Query *>(QLatin1String(name));
        if (!q) {
            q = new db::Query(this);
            q->setObjectName(QLatin1String(name));
        }
        q->close();
        q->setConnection(con);
        q->setSql(sql);
        q->setParam(QLatin1String(param), no);
        q->open();
        return q;
    };
    db::Query *head = open("PrintMasterQry", simpleticket::TicketHeaderStatement(), no, "no");
    db::Query *lines = open("PrintLineQry", simpleticket::TicketLinesStatement(), no, "no");
    // The post-press rows as they print: each with its part heading ("YhMemo") where the part
    // changes, and the outsourced mark as a tick.
    db::Query *rows = open("PrintPostQry", simpleticket::PostPressStatement(), no, "gzd");
    // The dataset of the previous printing is replaced, not refilled. On the first printing
    // nothing is found, and deleting a null pointer does nothing.
    delete findChild<db::DataSet *>(QStringLiteral("PrintPostDs"));
    auto *post = new db::DataSet(this);
    post->setObjectName(QStringLiteral("PrintPostDs"));
    const QStringList copied{QStringLiteral("fstrBj"), QStringLiteral("fstr3"), QStringLiteral("fstrGx"), QStringLiteral("fstrGxMemo1"),
                             QStringLiteral("fstrGxmemo2")};
    // The order of the fields matters: appendRecord below gets a plain list of values, first the
    // copied columns, then the tick, then the heading. A field added here needs its value at the
    // same place in that list.
    for (const QString &f : copied)
        post->addField(f, QMetaType::QString);
    post->addField(QStringLiteral("fbitFw"), QMetaType::QString);
    post->addField(QStringLiteral("YhMemo"), QMetaType::QString);
    post->open();
    QStringList parts;
    for (int r = 0; r < rows->recordCount(); ++r)
        parts << rows->valueAt(r, rows->fieldIndex(QStringLiteral("fstrBj"))).toString();
    // The headings depend on neighbouring rows, so all parts are collected first and handed over
    // together. headings.value(r) gives an empty text instead of failing if the list is shorter
    // than the rows.
    const QStringList headings = simpleticket::PartHeadings(parts);
    for (int r = 0; r < rows->recordCount(); ++r) {
        QVariantList values;
        for (const QString &f : copied)
            values << rows->valueAt(r, rows->fieldIndex(f)).toString();
        values << (rows->valueAt(r, rows->fieldIndex(QStringLiteral("fbitFw"))).toInt() != 0 ? QStringLiteral("√") : QString());
        values << headings.value(r);
        post->appendRecord(values);
    }
    post->first();
    // Set before loadFromFile because the callback from an earlier printing still holds the
    // pointer to the deleted post-press dataset. The names Master, Detail, PostPress and RptTitle
    // are the ones the template must use.
    m_report->onLoadSettings = [head, lines, post](rpt::Report &r) {
        r.addDataSet(QStringLiteral("Master"), head);
        r.addDataSet(QStringLiteral("Detail"), lines);
        r.addDataSet(QStringLiteral("PostPress"), post);
        r.setObjectText(QStringLiteral("RptTitle"), PrintHeading);
        HideUnauditedChecker(r, *head);
    };
    const QString folder = sys::programFolder();
    m_report->setBaseFolder(folder);
    const QString path = QDir(rpt::reportFolder(folder)).filePath(QStringLiteral("Simple/GZD.rmf"));
    QString error;
    if (!m_report->loadFromFile(path, &error)) {
        ShowMsg(QStringLiteral("找不到报表模板 ") + path);
        return;
    }
    // Printing from this window leaves the ticket's printed flag alone.
    m_report->onPrint = nullptr;
    // The preview deletes itself when closed, while the report belongs to the ticket window and
    // stays for the next printing. Design is switched off, and printing depends on the user's
    // right to the print action.
    auto *preview = new rpt::TReportPreviewFrm(m_report, this);
    preview->setObjectName(QStringLiteral("PreviewFrm"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setAllowDesign(false);
    preview->setAllowPrint(MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_PrintAct")));
    preview->refresh();
    DialogService::current().execModal(preview);
}

// ---------------------------------------------------------------- picks

void TManu_Printing_DocuFrm::PickCustomer()
{
    if (!requireOpen())
        return;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    const QString id = row->value(QStringLiteral("fstrCustomerID")).toString().trimmed();
    // The first option switches the check on, the second gives the number of days. It runs before
    // editHeader, so a refused customer leaves the ticket unchanged and not even in edit.
    if (OptionOn(QStringLiteral("YbszCbm19")) && HasOverdueOrders(id, Option(QStringLiteral("YbszCbm20")))) {
        ShowMsg(QStringLiteral("此客户有完工未送货的工单,完工时间为") + Option(QStringLiteral("YbszCbm20")) + QStringLiteral("天以前,")
                + QChar(13) + QStringLiteral("请在未清任务中开送货单"));
        return;
    }
    editHeader();
    DataSet &m = *master();
    // A column missing from the picker's rows reads as empty text, so the assignments below work
    // with whichever columns the customer list delivers.
    auto str = [row](const char *f) { return row->findField(QLatin1String(f)) ? row->value(QLatin1String(f)).toString().trimmed() : QString(); };
    m.setValue(QStringLiteral("fstrCustomerid"), id);
    m.setValue(QStringLiteral("fstShoujiNumber"), str("fstrCustomerContactName") + u' ' + str("fstShoujiNumber"));
    m.setValue(QStringLiteral("fstr4"), str("fstrPaymentCondition"));
    m.setValue(QStringLiteral("fstrPrintUnit"), str("fstr10"));
    // A filled English name takes precedence over the customer name; the latter is used only when
    // the English one is blank.
    const QString english = str("fstrenglish");
    m.setValue(QStringLiteral("fstrCustomerName"), english.isEmpty() ? str("fstrCustomerName") : english);
    applyEditability();
}

void TManu_Printing_DocuFrm::PickPrintedItem(const QString &typed)
{
    if (DBGridEh1->isReadOnly())
        return;
    DataSet &m = *master();
    // The picker lists items of one customer, so the header must name the customer first.
    const QString customer = m.value(QStringLiteral("fstrCustomerid")).toString().trimmed();
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        CustomerEdt->setFocus();
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    // The registered window can be one that was used before, so customer, search text and offered
    // line are set for each pick. The customer is set before openCustomerItems, which takes no
    // argument of its own.
    picker->CustomerId = customer;
    picker->CustomerName = m.value(QStringLiteral("fstrCustomerName")).toString().trimmed();
    picker->setProperty("StartFind", typed);
    picker->openCustomerItems();
    if (!detail()->isEmpty())
        picker->offerLine(detail()->value(QStringLiteral("fstrProductName")).toString(),
                          detail()->value(QStringLiteral("fstrProductStyle")).toString());
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    const DataSet &item = *picker->SelQry;
    // The cell's editor would write its old text over the pick when it closes.
    DBGridEh1->closeEditor();
    editHeader();
    DataSet &d = *detail();
    // The pick overwrites the current line, or makes the first one when the ticket has none. A
    // line already in edit is used as it is, so figures typed but not yet posted are kept.
    if (d.isEmpty())
        d.append();
    else if (!d.isEditing())
        d.edit();
    for (const char *f : {"fstrCustomerID", "fstrCustomerName", "fdatJhdate"})
        d.setValue(QLatin1String(f), m.value(QLatin1String(f)));
    const QString itemId = item.value(QStringLiteral("fstrCpid")).toString().trimmed();
    d.setValue(QStringLiteral("fstrProductID"), itemId);
    d.setValue(QStringLiteral("fstrProductName"), item.value(QStringLiteral("fstrCpName")));
    d.setValue(QStringLiteral("fstrProductStyle"), item.value(QStringLiteral("fstrCpStyle")));
    d.setValue(QStringLiteral("fstrproductUnit"), item.value(QStringLiteral("fstrCpUnit")));
    d.setValue(QStringLiteral("fstr5"), item.value(QStringLiteral("fstr1")));
    d.setValue(QStringLiteral("fstr3"), item.value(QStringLiteral("fstr3")));
    // The price proposed is the one last delivered to this customer for this item; it replaces
    // whatever price the line had.
    d.setValue(QStringLiteral("fdblProductPrice"),
               simpleticket::LastDeliveredPrice(*MasterDetailDataSet1->Connection, customer, itemId));
    DBGridEh1->setCurrentColumn(2);
    // The editor the picker was opened from is gone: the grid takes the focus back (also while
    // the picker's window still holds the activation), so Tab and typing go on in the line.
    DBGridEh1->setFocus();
}

void TManu_Printing_DocuFrm::PickMaterial()
{
    if (!requireOpen())
        return;
    editHeader();
    DataSet &d = *detail();
    if (d.isEmpty() || d.value(QStringLiteral("FstrGx")).toString().trimmed().isEmpty()) {
        // The material follows the line's prepress process: say which cell to fill, and go there.
        ShowMsg(QStringLiteral("请先在'菲林/CTP'中选择印前工序,再选材料"));
        if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("FstrGx")))
            DBGridEh1->setCurrentColumn(DBGridEh1->columnIndex(c));
        DBGridEh1->setFocus();
        return;
    }
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_SelProductFrm"));
    if (!row)
        return;
    // The editor is closed before the fields are set, for the same reason as in PickPrintedItem:
    // its old text would otherwise land on top of the picked material.
    DBGridEh1->closeEditor();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("FstrMatId"), row->value(QStringLiteral("fstrProductID")));
    d.setValue(QStringLiteral("FstrMatName"), row->value(QStringLiteral("fstrProductName")));
    // 材料用量 counts sheets whatever unit the material is stocked in (tons of paper, say): the
    // unit beside it is the sheets' unit, and the requisition converts to the stock unit itself.
    d.setValue(QStringLiteral("fstrMatUnit"), QStringLiteral("张"));
    // As after the product's pick: the grid takes the focus back, so Tab and the next figure go
    // on in the line.
    DBGridEh1->setFocus();
}

// ---------------------------------------------------------------- post-press rows

void TManu_Printing_DocuFrm::AddPostRow()
{
    if (!requireOpen())
        return;
    // A row is added only while the ticket's state field reads 未定. The new row stays open for
    // typing; onSaveChecks posts it if the user has not left it by then.
    editHeader();
    if (PostQry->isActive() && master()->value(StateField).toString().trimmed() == QStringLiteral("未定"))
        PostQry->append();
}

void TManu_Printing_DocuFrm::DeletePostRow()
{
    if (!requireOpen())
        return;
    // The deletion is held in PostQry until writePostRows applies it, so closing without saving
    // brings the row back.
    editHeader();
    if (AskYesNo(QStringLiteral("确定删除吗")) && PostQry->isActive() && !PostQry->isEmpty())
        PostQry->deleteRecord();
}

void TManu_Printing_DocuFrm::PickProcesses()
{
    if (!requireOpen())
        return;
    // The current row's part is needed first because every process picked here is entered under
    // it.
    const QString part = PostQry->isActive() && !PostQry->isEmpty() ? PostQry->value(QStringLiteral("fstr3")).toString().trimmed() : QString();
    if (part.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("部件")));
        PostGrd->setCurrentColumn(PostGrd->columnIndex(PostGrd->columnByField(QStringLiteral("fstr3"))));
        return;
    }
    auto *picker = qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics2Frm")));
    if (!picker)
        return;
    // Set before the window is shown, so that it offers post-press processes.
    picker->ProcessPhase = QStringLiteral("印后");
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    editHeader();
    bool first = true;
    // The first ticked process goes into the current row and each further one into a new row with
    // the same part. With three ticks, one row is filled and two are appended; with none, the rows
    // stay as they are.
    for (const QVariantMap &row : picker->tickedRows()) {
        if (first) {
            if (!PostQry->isEditing())
                PostQry->edit();
        } else {
            PostQry->append();
            PostQry->setValue(QStringLiteral("fstr3"), part);
        }
        first = false;
        const QString gx = valueOf(row, QStringLiteral("fstrGxName")).toString().trimmed();
        const QString style = valueOf(row, QStringLiteral("Fstr1")).toString().trimmed();
        PostQry->setValue(QStringLiteral("fstrBj"), part);
        PostQry->setValue(QStringLiteral("fstrGx"), gx);
        PostQry->setValue(QStringLiteral("fstrStyle"), style);
        PostQry->setValue(QStringLiteral("fstr1"), valueOf(row, QStringLiteral("Fstr2")));
        PostQry->setValue(QStringLiteral("fstrGxMemo1"), valueOf(row, QStringLiteral("fstrMemo")));
        // The outsourced mark follows the dispatch mode stored for this process and style
        // together, and is set here only for 发外加工.
        if (simpleticket::ProcessDispatchMode(*MasterDetailDataSet1->Connection, gx, style) == QStringLiteral("发外加工"))
            PostQry->setValue(QStringLiteral("fbitFw"), 1);
        PostQry->post();
    }
}

void TManu_Printing_DocuFrm::PickRequirement()
{
    if (!requireOpen())
        return;
    const QString gx = PostQry->isActive() && !PostQry->isEmpty() ? PostQry->value(QStringLiteral("fstrGx")).toString().trimmed() : QString();
    if (gx.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("工序")));
        return;
    }
    // Registration is tested first, so the command simply does nothing where this window is not
    // part of the program.
    QWidget *w = IsWindowRegistered(QStringLiteral("TMarket_ProcedureContent_ListFrm"))
                     ? EnsureRegisteredWindow(QStringLiteral("TMarket_ProcedureContent_ListFrm"))
                     : nullptr;
    if (!w)
        return;
    // The window is driven through properties alone: process and present text go in, Tag and
    // Result come out. Tag is set to 0 beforehand so that a 1 left from an earlier use is not
    // taken for a new choice.
    w->setProperty("ProcessName", gx);
    w->setProperty("Content", PostQry->value(QStringLiteral("fstrGxMemo1")).toString());
    w->setProperty("Tag", 0);
    DialogService::current().execModal(w);
    if (w->property("Tag").toInt() != 1)
        return;
    const QString choice = w->property("Result").toString();
    editHeader();
    // An edit in progress is posted first, so the text read next includes what was already
    // entered. The choice is then added behind a comma: "A" and choice "B" give "A,B", while an
    // empty cell takes just "B". The row stays in edit for further typing.
    if (PostQry->isEditing())
        PostQry->post();
    PostQry->edit();
    const QString now = PostQry->value(QStringLiteral("fstrGxMemo1")).toString();
    PostQry->setValue(QStringLiteral("fstrGxMemo1"), now.isEmpty() ? choice : now + u',' + choice);
}

// ---------------------------------------------------------------- drop-down lists

void TManu_Printing_DocuFrm::ShowList(int tag)
{
    if (tag == 8 || tag == 9) {
        // The two notes choose from fixed lists.
        if (!requireOpen())
            return;
        widgets::DbEdit *edit = tag == 8 ? PlateNoteEdt : CutNoteEdt;
        const QString choices = tag == 8 ? QStringLiteral("正常晒,借咬口") : QStringLiteral("大小开,正常开");
        m_listTag = tag;
        sListGrd->hide();
        ShowDropDownList(tag, sListBox, choices, edit->text(), edit->mapTo(this, QPoint(0, 0)), edit->width());
        return;
    }
    const ListDesign *list = listOf(tag);
    if (!list)
        return;
    if (!requireOpen())
        return;
    DataSet &d = *detail();
    QWidget *anchor = nullptr;
    QString current;
    // Used for lists opened from a grid; the two header fields replace it with their own width.
    int width = 120;
    if (tag == 1 || tag == 5) {
        widgets::DbEdit *edit = tag == 1 ? PayTermsEdt : DeliveryEdt;
        anchor = edit;
        current = edit->text();
        width = edit->width();
    } else if (tag == 3) {
        // The choice needs a row to go into, so an empty post-press grid gets one before the list
        // opens.
        if (!PostQry->isActive() || PostQry->isEmpty())
            PostQry->append();
        anchor = PostGrd;
        current = PostQry->value(QStringLiteral("fstr3")).toString();
    } else {
        // A line is filled from left to right: the item before the part, the part before the
        // prepress or press process. When the part list (tag 2) lacks an item it just stays
        // closed, while the process lists say what is missing and move to that cell.
        if (d.isEmpty() || d.value(QStringLiteral("fstrProductName")).toString().trimmed().isEmpty()) {
            if (tag == 2)
                return;
            ShowMsg(GetRequiredMsg(QStringLiteral("印件名称")));
            DBGridEh1->setCurrentColumn(1);
            return;
        }
        if (tag != 2 && d.value(QStringLiteral("fstrBj")).toString().trimmed().isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("部件")));
            DBGridEh1->setCurrentColumn(3);
            return;
        }
        anchor = DBGridEh1;
        current = d.value(tag == 2 ? QStringLiteral("fstrBj") : tag == 6 ? QStringLiteral("FstrGx") : QStringLiteral("FstrPGx")).toString();
    }
    QPoint at = anchor->mapTo(this, QPoint(0, 0));
    if (anchor == DBGridEh1 || anchor == PostGrd) {
        // Below the cell editor when one is open, else at the grid's corner.
        QWidget *editor = QApplication::focusWidget();
        if (editor && anchor->isAncestorOf(editor) && editor != anchor)
            at = editor->mapTo(this, QPoint(0, 0));
    }
    // ApplyListRow receives no tag and relies on this value to know where the chosen text goes.
    m_listTag = tag;
    // All table lists share one grid, so the previous list's data and columns are removed before
    // the new statement is shown.
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    ShowDropDownGrid(tag, sListGrd, simpleticket::DropDownStatement(tag), current, at, width, true);
}

void TManu_Printing_DocuFrm::ApplyListRow()
{
    DataSet *rows = sListGrd->dataSet();
    const ListDesign *list = listOf(m_listTag);
    if (!rows || !rows->isActive() || rows->isEmpty() || !list)
        return;
    // Asked again because the list may have stayed open while the ticket's state changed; in that
    // case the list is put away and nothing is written.
    if (!requireOpen()) {
        sListGrd->hide();
        return;
    }
    editHeader();
    const QString text = rows->field(0)->asString();
    // The marker row stands for a new entry, not a value. It opens the entry form for the list's
    // table, then shows the refreshed list again so the user can choose the new name; the ticket
    // receives nothing yet.
    if (text == NewRowMarker) {
        RefreshDropDownGrid(sListGrd, [list] {
            ShowInfoSetForm(QLatin1String(list->table), QString::fromUtf8(list->title), QStringLiteral("名称"),
                            QLatin1String(list->nameField), QString(), QString(), QLatin1String(list->idField), 0);
        });
        sListGrd->show();
        return;
    }
    sListGrd->hide();
    switch (m_listTag) {
    case 1:
        master()->setValue(QStringLiteral("fstr4"), text);
        break;
    case 5:
        master()->setValue(QStringLiteral("fstrPrintUnit"), text);
        break;
    // Both part fields are kept equal: PickProcesses and this list read fstr3, while the route in
    // onSaveChecks and the printed headings use fstrBj.
    case 3:
        if (!PostQry->isEditing())
            PostQry->edit();
        PostQry->setValue(QStringLiteral("fstr3"), text);
        PostQry->setValue(QStringLiteral("fstrBj"), text);
        break;
    // Tags 2, 6 and 7 write to the current ticket line: part, prepress process and press process.
    // ShowList opened the list only with a line that has an item name, so there is a line to edit.
    default: {
        DataSet &d = *detail();
        if (!d.isEditing())
            d.edit();
        d.setValue(m_listTag == 2 ? QStringLiteral("fstrBj") : m_listTag == 6 ? QStringLiteral("FstrGx") : QStringLiteral("FstrPGx"), text);
        break;
    }
    }
}

} // namespace simple
