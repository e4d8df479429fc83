/*
 * Shows one cooperation note in the print preview. The template is loaded first, then the current
 * row of the caller's dataset is copied into a one-row dataset of its own and bound to the report,
 * and heading and logo are put in before the dialog opens. Nothing here moves or changes the
 * caller's dataset.
 */
#include "production/Manu_InsideAgreement_Print.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SkinImages.h"

namespace xzd {

void PreviewNote(db::DataSet &notes)
{
    rpt::Report report;
    report.setBaseFolder(sys::programFolder());
    const QString file = QStringLiteral("XZD.rmf");
    QString error;
    if (!report.loadFromFile(rpt::fixedTemplatePath(sys::programFolder(), file), &error)) {
        ShowErrorBox(QStringLiteral("报表模板文件不存在：ReportFile\\%1 %2").arg(file, error));
        return;
    }
    // Only the note on show: the template's master band runs once.
    db::DataSet one;
    // Fields are copied in index order, so index i means the same field on both sides when the
    // values follow.
    for (int i = 0; i < notes.fieldCount(); ++i)
        one.addField(notes.field(i)->name(), notes.field(i)->type());
    one.open();
    one.append();
    for (int i = 0; i < notes.fieldCount(); ++i)
        one.field(i)->setValue(notes.field(i)->value());
    one.post();
    report.addDataSet(QStringLiteral("Master"), &one);
    report.setObjectText(QStringLiteral("RptTitle"), PrintHeading);
    const sys::SkinImages &skin = sys::SkinImages::shared();
    if (skin.HasLogo)
        report.setObjectPicture(QStringLiteral("titleicon"), skin.LogoBitmap);
    // The preview points to the local report, and the report to the local row, so both must live
    // until the modal call returns.
    rpt::TReportPreviewFrm preview(&report);
    preview.setObjectName(QStringLiteral("XzdPreview"));
    preview.setPrinterName(PrinterName1);
    preview.setErrorHandler([](const QString &t) { ShowErrorBox(t); });
    DialogService::current().execModal(&preview);
}

} // namespace xzd
