// The job ticket's cost total and cost approval at save, the production manager's release and
// the two print formats.
#include "core/AppErrorHandler.h"
#include "core/Approvals.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketCost_Rules.h"
#include "jobticket/Manu_TicketSets.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/UiErrors.h"
#include "printing/BillPrintRows.h"
#include "printing/Choice_ReportUnt.h"
#include <QFileInfo>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>

using db::DataSet;
using namespace jobticket;

namespace {
// The same option both offers the manager's audit and goes into the print decision, so the two are
// switched together.
const QString kManagerAudit = QStringLiteral("YbszCbm21");
} // namespace

// ---------------------------------------------------------------- function menu

void TManu_Printing_DocuFrm::buildApprovalCommands()
{
    // CheckItm must already be in the menu, because the new entries are placed in front of it.
    Print1Itm = new QAction(QStringLiteral("打印格式1"), FunPop);
    Print1Itm->setObjectName(QStringLiteral("Print1Itm"));
    Print2Itm = new QAction(QStringLiteral("打印格式2"), FunPop);
    Print2Itm->setObjectName(QStringLiteral("Print2Itm"));
    ManagerCheckItm = new QAction(QStringLiteral("单据审核"), FunPop);
    ManagerCheckItm->setObjectName(QStringLiteral("ManagerCheckItm"));
    // Each entry goes directly before CheckItm, so they keep this order: format 1, format 2,
    // audit, then CheckItm.
    for (QAction *a : {Print1Itm, Print2Itm, ManagerCheckItm})
        FunPop->insertAction(CheckItm, a);
    // Stays hidden until onFunctionMenu finds that the audit is offered for the current ticket.
    ManagerCheckItm->setVisible(false);
    connect(Print1Itm, &QAction::triggered, this, [this] { widgets::guarded([this] { PrintFormat(1); }); });
    connect(Print2Itm, &QAction::triggered, this, [this] { widgets::guarded([this] { PrintFormat(2); }); });
    connect(ManagerCheckItm, &QAction::triggered, this, [this] { widgets::guarded([this] { ManagerCheck(); }); });
}

// Brings captions, visibility and enabling in line with the ticket now loaded. It has to run again
// after the ticket or its state changes, since nothing here updates by itself.
void TManu_Printing_DocuFrm::onFunctionMenu()
{
    CheckItm->setText(finishCaption());
    CheckAct->setText(finishCaption());
    ManagerCheckItm->setVisible(managerCheckOffered());
    // The two print formats print in every state of the ticket; the preview decides what may
    // be printed.
    const bool loaded = master()->isActive() && !master()->isEmpty();
    Print1Itm->setEnabled(loaded);
    Print2Itm->setEnabled(loaded);
}

// ---------------------------------------------------------------- cost approval

void TManu_Printing_DocuFrm::costTotalAndApproval(DataSet &ds)
{
    // Works out the cost afresh at each save and writes it with the approval mark into the given
    // header row. The mark starts as approved and stays so when the option is off, when there is
    // no cost model, or when the cost is within the allowed percentage. Only a cost over the limit
    // withdraws it and leads to the approval question.
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = ticketNo();
    const double cost = TicketCost(con, no);
    ds.setValue(QStringLiteral("fdbl1"), cost);
    ds.setValue(QStringLiteral("FBIT5"), 1);
    // A question left over from an earlier save no longer applies to the new figures.
    m_costAskLater.reset();
    if (!OptionOn(QStringLiteral("XsCbm10")))
        return;
    const std::optional<CostModel> model = TicketCostModel(con);
    if (!model)
        return;
    const double sales = ds.fieldByName(QStringLiteral("fdblBillMoney"))->asFloat();
    if (!CostOverAllowed(cost, sales, model->allowedPercent))
        return;
    // Unapproved from here on; only a temporary pass sets the mark again.
    ds.setValue(QStringLiteral("FBIT5"), 0);
    // Only this ticket's hand-off rows are replaced: other workstations hand over their own.
    WriteCostHandOff(con, no, *model, CostDifferenceMemo(cost, sales));
    // Here the header keeps the mark at 0, and askDeferredCostApproval puts the question later
    // from the ticket and model remembered.
    if (con.inTransaction()) {
        // No modal window while a caller holds a transaction open.
        m_costAskLater = CostHandOff{no, model->id, false};
        return;
    }
    // A refusal leaves this empty, so sendCostApproval has nothing to send. A temporary pass puts
    // the mark back into the row before it is stored.
    m_costHandOff = askCostApproval(no, model->id);
    if (m_costHandOff && m_costHandOff->temporary)
        ds.setValue(QStringLiteral("FBIT5"), 1);
}

// Returns a hand-off only when the user confirms; an unavailable window, a missing method or any
// answer other than 1 gives nothing.
std::optional<TManu_Printing_DocuFrm::CostHandOff> TManu_Printing_DocuFrm::askCostApproval(const QString &ticket,
                                                                                             const QString &model)
{
    // The window is reached by registered name and its method by text, so the compiler checks
    // neither. confirmModels must remain invokable, take one QString and return int, or the call
    // fails and the message appears. The direct connection makes the answer available as soon as
    // the call returns.
    QWidget *pop = EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPopFrm"));
    int tag = 0;
    if (!pop || !QMetaObject::invokeMethod(pop, "confirmModels", Qt::DirectConnection, Q_RETURN_ARG(int, tag), Q_ARG(QString, ticket))) {
        ShowMsg(QStringLiteral("审批窗口不可用，单据未送审"));
        return std::nullopt;
    }
    if (tag != 1)
        return std::nullopt;
    CostHandOff h{ticket, model, false};
    const auto *temporary = pop->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    // The tick counts only while the option is on; otherwise the hand-off goes out as an ordinary
    // request.
    h.temporary = temporary && temporary->isChecked() && OptionOn(QStringLiteral("YbszCbm16"));
    return h;
}

// The second half of a save made inside a caller's transaction; to be called once that transaction
// has ended, because it opens a modal window.
void TManu_Printing_DocuFrm::askDeferredCostApproval()
{
    if (!m_costAskLater)
        return;
    // Copied and cleared before the window opens, so a call arriving while it is open does not ask
    // twice.
    const CostHandOff later = *m_costAskLater;
    m_costAskLater.reset();
    m_costHandOff = askCostApproval(later.ticket, later.model);
    if (m_costHandOff && m_costHandOff->temporary) {
        // The header is stored already: the temporary pass approves it in place.
        widgets::guarded([&] {
            SetTicketCostApproved(*MasterDetailDataSet1->Connection, later.ticket);
            DataSet &m = *master();
            if (!m.isEditing())
                m.edit();
            // printable() reads the mark from this set, so changing the stored header alone would
            // still leave the ticket unprintable here.
            m.setValue(QStringLiteral("FBIT5"), 1);
        });
    }
    // Does nothing when the user declined, because the hand-off is then empty.
    sendCostApproval();
}

// Sends the request of a confirmed hand-off. It belongs after the ticket has been stored, for the
// request refers to it by number.
void TManu_Printing_DocuFrm::sendCostApproval()
{
    if (!m_costHandOff)
        return;
    // Taken out before sending, so one confirmation is sent at most once, even when sending fails.
    const CostHandOff h = *m_costHandOff;
    m_costHandOff.reset();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    try {
        const QString warnings = approval::SendRequests(con, LoginUserId, h.ticket);
        if (!warnings.isEmpty())
            ShowMsg(warnings);
        // Reached only when sending did not throw; warnings are shown but do not stop the pass
        // from being recorded.
        if (h.temporary)
            RecordCostTemporaryPass(con, LoginUserName, h.ticket, h.model);
    } catch (...) {
        // The ticket is stored; the request can be sent again by the next save.
        ReportApplicationException(std::current_exception());
    }
}

// ---------------------------------------------------------------- manager audit

bool TManu_Printing_DocuFrm::managerCheckOffered() const
{
    // Needs the option, the user's right and a loaded ticket that is not yet checked. The tests
    // for a missing or empty set come first because the field is read last.
    const DataSet *m = master();
    return OptionOn(kManagerAudit) && MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_ManagerCheckAct")) && m
           && m->isActive() && !m->isEmpty() && !m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
}

void TManu_Printing_DocuFrm::ManagerCheck()
{
    // The conditions are tested again, since the ticket may have changed after the menu was
    // prepared. A ticket being edited is left alone because both outcomes below reload the bill.
    if (!managerCheckOffered() || master()->isEditing())
        return;
    const QString no = ticketNo();
    // False means the ticket was not audited, for instance because another user was quicker; the
    // reload then shows its present state.
    if (!ManagerAudit(*MasterDetailDataSet1->Connection, no, LoginUserName, QDateTime(LoginDate, QTime(0, 0)))) {
        ShowMsg(QStringLiteral("此工单已审核或已完工，不能再审核"));
        ReloadBill(no);
        return;
    }
    ReloadBill(no);
    ShowMsg(QStringLiteral("审核成功"));
}

// ---------------------------------------------------------------- printing

bool TManu_Printing_DocuFrm::printable() const
{
    // Without a loaded ticket the answer is no. Otherwise the approval mark, the audit option and
    // fbit4 are weighed together by TicketPrintable.
    const DataSet *m = master();
    if (!m || !m->isActive() || m->isEmpty())
        return false;
    return TicketPrintable(m->fieldByName(QStringLiteral("FBIT5"))->asBoolean(), OptionOn(kManagerAudit),
                           m->fieldByName(QStringLiteral("fbit4"))->asBoolean());
}

// Collects the ticket's data, loads the template and shows a modal preview. The preview also opens
// for a user or ticket that may not print, with its functions cut down instead.
void TManu_Printing_DocuFrm::PrintFormat(int format)
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = ticketNo();
    if (OptionOn(QStringLiteral("YbszCbm15"))) {
        // A ticket may not print more processes than its sales-order line was costed with.
        const DataSet &d = *detail();
        // Reads from the first product line, whichever line is current; a ticket without lines
        // gives empty text.
        const auto first = [&d](const char *f) {
            return d.isEmpty() ? QString() : d.valueAt(0, d.fieldIndex(QLatin1String(f))).toString();
        };
        // An equal count passes: 4 processes against 4 print, 5 against 4 stop here.
        if (m.fieldByName(QStringLiteral("fdbl2"))->asFloat() > OrderLineProcessCount(con, first("fstrYWD"), first("fstrYwdXh"))) {
            ShowMsg(QStringLiteral("工序多于销售订单工序"));
            return;
        }
    }
    // Finds the query by name or creates it once, so repeated printing reuses the same objects.
    // The ticket's number is inserted last and wins over a "bill" among the extra parameters.
    const auto query = [this, &con, &no](const char *name, const QString &sql, const QVariantMap &more = {}) {
        auto *q = findChild<db::Query *>(QLatin1String(name));
        if (!q) {
            q = new db::Query(this);
            q->setObjectName(QLatin1String(name));
        }
        QVariantMap params = more;
        params.insert(QStringLiteral("bill"), no);
        q->close();
        q->setConnection(&con);
        q->setSql(sql);
        // The post-press query switches between two statements, so a part set by an earlier print
        // must not linger.
        q->clearParams();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q->setParam(it.key(), it.value());
        q->open();
        return q;
    };
    // The ticked part narrows the post-press materials to its own rows.
    QString part;
    // Only the first ticked part with a name counts: with the second and third ticked, the second
    // is used. No tick means the materials of all parts.
    for (int i = 0; i < PartChk->count() && part.isEmpty(); ++i)
        if (PartChk->item(i)->checkState() == Qt::Checked)
            part = PartChk->item(i)->text().trimmed();
    db::Query *head = query("PrintMasterQry", TicketHeaderPrintSql());
    db::Query *lines = query("PrintLinesQry", TicketLinesPrintSql());
    db::Query *postMaterials =
        part.isEmpty() ? query("PrintPostMatQry", PostPressMaterialsSql(false))
                       : query("PrintPostMatQry", PostPressMaterialsSql(true),
                               {{QStringLiteral("part"), part}, {QStringLiteral("partPrefix"), PartPrefixPattern(part)}});
    if (!m_report)
        m_report = new rpt::Report(this);
    rpt::Report &r = *m_report;
    // The report object is kept between prints, so the sets of the previous print have to go
    // before new ones are added.
    r.removeDataSets();
    r.addDataSet(QStringLiteral("Master"), head);
    r.addDataSet(QStringLiteral("Detail"), lines);
    // These sets are the window's own and print as it holds them, while the header and lines above
    // were just read by number.
    r.addDataSet(QStringLiteral("Prepress"), PreQry);
    r.addDataSet(QStringLiteral("Printing"), PrintQry);
    r.addDataSet(QStringLiteral("PostPress"), PostQry);
    // Every part with its press size, cuts, sheets, spoilage and colours (the part panel shows one).
    r.addDataSet(QStringLiteral("Parts"), query("PrintPartsQry", TicketPartsPrintSql(), {{QStringLiteral("bill"), no}}));
    r.addDataSet(QStringLiteral("Materials"), MatQry);
    r.addDataSet(QStringLiteral("PostMaterials"), postMaterials);
    AddReportFunctions(r);
    r.setVariable(QStringLiteral("Title"), caption());
    r.setVariable(QStringLiteral("BillNo"), no);
    const QString folder = sys::programFolder();
    r.setBaseFolder(folder);
    r.onLoadSettings = [head](rpt::Report &rep) {
        FillReportHeading(rep);
        HideUnauditedChecker(rep, *head);
    };
    // Clearing the ticks means the next print covers all parts again unless one is ticked anew.
    // The narrowed materials of this print were queried earlier and are not affected.
    r.onPrint = [this](rpt::Report &) {
        Sets->untickParts();
        RMReport1PrintReport();
        // Printed, its product lines are locked here at once, not only when it is opened again
        // (a ticket being edited has not read the mark back yet).
        if (!IsSuperUser)
            DBGridEh1->setReadOnly(true);
    };
    // Any format other than 2 uses the first template.
    const QString file = format == 2 ? QStringLiteral("GZD2.rmf") : QStringLiteral("GZD.rmf");
    const QString path = rpt::fixedTemplatePath(folder, file);
    QString error;
    if (!r.loadFromFile(path, &error)) {
        ShowErrorBox(QStringLiteral("报表模板文件不存在：ReportFile\\%1 %2").arg(file, error));
        return;
    }
    const bool right = MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_PrintAct"));
    // Kept apart from the plain right: an unapproved ticket blocks printing, while designing the
    // layout depends on rights alone.
    const bool may = right && printable();
    rpt::TReportPreviewFrm preview(&r, this);
    preview.setObjectName(QStringLiteral("TicketPreview"));
    preview.setZoomAndDesignOnly(!may);
    preview.setAllowPrint(may);
    // The ticket's layout is shared by every user: designing it takes the right to design reports
    // besides the ticket's print right.
    preview.setAllowDesign(right && MayDesignReports());
    preview.setPrinterName(PrinterName1);
    preview.setErrorHandler([](const QString &t) { ShowErrorBox(t); });
    // The right is tested again at the moment of designing. The result is true only when a layout
    // was saved, which tells the preview that its report has changed.
    preview.setDesignHandler([this, path](rpt::Report &rep) {
        if (!MayDesignReports())
            return false;
        rpt::TReportDesignerFrm designer(rep.templ(), this);
        designer.setPreviewReport(&rep);
        designer.setErrorHandler([](const QString &t) { ShowErrorBox(t); });
        designer.setSaveHandler([this, &path](const rpt::ReportTemplate &t, QString *err) {
            if (!t.save(path, err))
                return false;
            // Named as the other layout saves are: the document, then the file.
            WriteOperationLog(QStringLiteral("保存报表模板：") + caption() + u'(' + QFileInfo(path).completeBaseName() + u')');
            return true;
        });
        DialogService::current().execModal(&designer);
        if (!designer.saved())
            return false;
        // Takes the saved layout into the report on screen without reading the file again.
        rep.loadFromXml(designer.templ().toXml());
        return true;
    });
    preview.refresh();
    // The preview lives on the stack, so it has to run modally: it and its handlers end with this
    // call.
    DialogService::current().execModal(&preview);
}
