/*
 * Shows one job ticket as an embedded report preview. The constructor creates a query for each
 * entry of ticketpreview::Sources and places the preview in the window; showing the form calls
 * Render. Render drops the previous data, checks that the user may see the ticket, then loads the
 * template with a callback that opens the queries and supplies the picture. When the ticket is
 * hidden or the template fails, the report is cleared, the user is told and Render returns false.
 */
#include "jobticket/Manu_WorkBillsView.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "jobticket/Manu_WorkBillsView_Rules.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QVBoxLayout>

TManu_WorkBillsViewFrm::TManu_WorkBillsViewFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_WorkBillsViewFrm"));
    setWindowTitle(QStringLiteral("工单预览"));
    Report1 = new rpt::Report(this);
    Report1->setObjectName(QStringLiteral("Report1"));
    for (const ticketpreview::Source &s : ticketpreview::Sources()) {
        auto *q = new db::Query(this);
        q->setObjectName(s.name);
        // The object name is the key source() searches by later. The last branch takes whatever
        // name is left, so a seventh entry in Sources would overwrite yhrdb unless it gets its own
        // branch.
        if (s.name == QLatin1String("Mrdb"))
            Mrdb = q;
        else if (s.name == QLatin1String("detailRdb"))
            detailRdb = q;
        else if (s.name == QLatin1String("matrdb"))
            matrdb = q;
        else if (s.name == QLatin1String("Yqrdb"))
            Yqrdb = q;
        else if (s.name == QLatin1String("ysrdb"))
            ysrdb = q;
        else
            yhrdb = q;
    }
    Preview = new rpt::TReportPreviewFrm(Report1, this);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The preview is a dialog; the plain widget flag makes it sit inside this window instead of
    // opening as its own.
    Preview->setWindowFlags(Qt::Widget);
    Preview->setAllowDesign(false);
    Preview->setErrorHandler([](const QString &t) { ShowErrorBox(t); });
    // The preview's own exit closes this window.
    connect(Preview, &QDialog::finished, this, [this] { close(); });
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Preview);
    resize(1016, 643);
    FormCreate();
}

TManu_WorkBillsViewFrm::~TManu_WorkBillsViewFrm() = default;

db::Query *TManu_WorkBillsViewFrm::source(const QString &name) const
{
    return findChild<db::Query *>(name, Qt::FindDirectChildrenOnly);
}

bool TManu_WorkBillsViewFrm::Render()
{
    // The report lets go of the datasets before they are closed, so it holds none from the last
    // showing.
    Report1->removeDataSets();
    for (const ticketpreview::Source &s : ticketpreview::Sources())
        source(s.name)->close();
    const QDir folder(sys::programFolder());
    Report1->setBaseFolder(folder.path());
    const QString no = BillNo.trimmed();
    // A ticket of a customer the user may not see is not shown on this road either.
    if (!BillVisible(CON(), QStringLiteral("WorkBillMaster"), QStringLiteral("GZD"), no)) {
        Report1->clear();
        Preview->refresh();
        ShowMsg(HiddenCustomerBillText());
        return false;
    }
    // Set before loadFromFile so that it is in place when the template loads. The ticket number
    // and folder are captured by value because the report keeps the callback after Render returns.
    Report1->onLoadSettings = [this, no, folder](rpt::Report &r) {
        for (const ticketpreview::Source &s : ticketpreview::Sources()) {
            db::Query *q = source(s.name);
            OpenSQL(*q, s.sql, {{QStringLiteral("gzd"), no}});
            r.addDataSet(s.name, q);
        }
        // The product lines are ordered by fintOrder, so the picture comes from the lowest one:
        // with orders 2 and 1, the line with 1 decides.
        detailRdb->first();
        const QByteArray card = detailRdb->isEmpty()
                                    ? QByteArray()
                                    : ticketpreview::CardPicture(CON(), detailRdb->value(QStringLiteral("fstrProductID")).toString());
        QImage picture;
        // The placeholder covers both a missing picture and bytes that QImage can't decode.
        if (card.isEmpty() || !picture.loadFromData(card))
            picture.load(folder.filePath(ticketpreview::PlaceholderFile()));
        r.setObjectPicture(QStringLiteral("pImg"), picture);
    };
    QString error;
    const QString path = folder.filePath(ticketpreview::TemplateFile());
    // When the file does not exist loadFromFile is not called, error stays empty and the message
    // ends after the template name; otherwise the load error follows it.
    const bool loaded = QFile::exists(path) && Report1->loadFromFile(path, &error);
    if (!loaded) {
        Report1->clear();
        Preview->refresh();
        ShowErrorBox(QStringLiteral("找不到工单预览的报表模板 %1%2").arg(ticketpreview::TemplateFile(),
                                                                          error.isEmpty() ? QString() : QStringLiteral("：") + error));
        return false;
    }
    // Asked again at each successful render, so a changed print right takes effect at the next
    // showing.
    Preview->setAllowPrint(MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_PrintAct")));
    Preview->refresh();
    return true;
}

void TManu_WorkBillsViewFrm::onFormShow()
{
    Render();
}
