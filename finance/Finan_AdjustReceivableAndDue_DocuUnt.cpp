/*
 * Edits one adjustment row in a dataset that the opener supplies through setAdjustmentDataSet(),
 * and moves that row between open and audited. Saving posts the row and then audits it in the same
 * step, while the function menu offers the way back and the printout. What the card allows hangs
 * on audited(), which reads the row's flag afresh on each call, and updateControls() turns the
 * answer into enabled and visible controls. After an audit the whole list is reloaded, so the card
 * finds its row again by number. Printing works on a one-row copy instead of the list's dataset.
 */
#include "finance/Finan_AdjustReceivableAndDue_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "finance/Finan_Transfer_Rules.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/DbEdit.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using docform::Kind;
using docform::Tag;

TFinan_AdjustReceivableAndDue_DocuFrm::TFinan_AdjustReceivableAndDue_DocuFrm(QWidget *parent)
    : TVazozodarir_BaseDataEdtFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"));
    setWindowTitle(QStringLiteral("财务调整"));
    resize(460, 330);
    auto *outer = new QVBoxLayout(this);
    // The second entry of each row is the name by which h.edit() and h.button() fetch the control
    // below, so the two places must be renamed together.
    const docform::Header h = docform::BuildHeader(this, {
        {"调整类型", "KindEdt", "fstrBillType", 0, 0, 1, Kind::List},
        {"编号", "IDEdt", "fstrID", 1, 0, 1, Kind::Picker, Tag::WhileOpen, "PartyBtn", "选择客户或供应商"},
        {"名称", "NameEdt", "fstrName", 2, 0, 1, Kind::ReadOnly},
        {"调整金额", "MoneyEdt", "fdblBILLMoney", 3, 0, 1, Kind::Number},
        {"调整事由", "MemoEdt", "fstrMemo", 4, 0, 1, Kind::Text},
        {"单号", "TJDEdt", "TJD", 5, 0, 1, Kind::ReadOnly, Tag::Never},
        {"制单日期", "MakeDateEdt", "fdatMakeDate", 6, 0, 1, Kind::ReadOnly, Tag::Never},
        {"制单人", "MakePersonEdt", "fstrMakePerSon", 7, 0, 1, Kind::ReadOnly, Tag::Never},
    });
    outer->addWidget(h.panel);
    KindEdt = h.edit("KindEdt");
    IDEdt = h.edit("IDEdt");
    PartyBtn = h.button("PartyBtn");
    NameEdt = h.edit("NameEdt");
    MoneyEdt = h.edit("MoneyEdt");
    MemoEdt = h.edit("MemoEdt");
    TJDEdt = h.edit("TJDEdt");
    MakeDateEdt = h.edit("MakeDateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    FunBtn = new QToolButton(this);
    FunBtn->setObjectName(QStringLiteral("FunBtn"));
    FunBtn->setText(QStringLiteral("功能"));
    outer->addWidget(FunBtn, 0, Qt::AlignLeft);
    outer->addStretch();
    FunPop = new QMenu(this);
    FunPop->setObjectName(QStringLiteral("FunPop"));
    PrintItem = FunPop->addAction(QStringLiteral("打印"));
    PrintItem->setObjectName(QStringLiteral("PrintItem"));
    CheckItem = FunPop->addAction(QStringLiteral("审核单据"));
    CheckItem->setObjectName(QStringLiteral("CheckItem"));
    KindLst = new QListWidget(this);
    KindLst->setObjectName(QStringLiteral("KindLst"));
    KindLst->hide();

    Checkbtn->hide();
    BtnOk->hide();
    // Passing nullptr as receiver drops every slot connected to the button's click, the inherited
    // one included. It therefore has to run before the connect below, or it would remove
    // SaveAndAudit() as well.
    disconnect(SaveBtn, &QPushButton::clicked, nullptr, nullptr);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveAndAudit(); });
    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] {
        if (!KindEdt->isEnabled())
            return;
        // KindLst is a child of the card, so the point is mapped into the card's coordinates. It
        // lies 16 pixels above the lower edge of the edit.
        const QPoint at = KindEdt->mapTo(this, QPoint(0, KindEdt->height() - 16));
        ShowDropDownList(0, KindLst, finance::AdjustmentKinds().join(QLatin1Char(',')), KindEdt->text().trimmed(), at,
                         KindEdt->width());
    });
    connect(KindLst, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        KindLst->hide();
        pickKind(item->text());
    });
    connect(PartyBtn, &QToolButton::clicked, this, [this] { pickParty(); });
    connect(FunBtn, &QToolButton::clicked, this, [this] {
        // The entries depend on the row's audit state and on a main window action, so they are
        // worked out again just before the menu opens.
        updateControls();
        widgets::PopupOnScreen(FunPop, FunBtn);
    });
    connect(CheckItem, &QAction::triggered, this, [this] { AuditCurrent(); });
    connect(PrintItem, &QAction::triggered, this, [this] { printAdjustment(); });
    // Starting or ending an edit changes whether the row may be audited, which is why the controls
    // follow the data source's state.
    connect(EdtDbs, &TDataSource::stateChange, this, [this] { updateControls(); });
    FormCreate();
}

// Points the data source and the bound edits at the same dataset, so they all follow its current
// row. Edits without a field name are passed over and stay unbound.
void TFinan_AdjustReceivableAndDue_DocuFrm::setAdjustmentDataSet(db::DataSet *ds)
{
    EdtDbs->setDataSet(ds);
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(ds);
}

// True only for an open dataset that has a row with a non-zero fbitIsCheck; a null flag converts
// to 0 and counts as open. No dataset or no row also gives false, so callers that need a row must
// test for one themselves.
bool TFinan_AdjustReceivableAndDue_DocuFrm::audited() const
{
    const db::DataSet *ds = dataSet();
    return ds && ds->isActive() && !ds->isEmpty() && ds->value(QStringLiteral("fbitIsCheck")).toInt() != 0;
}

// Returns true when the caller must stop; the user has then been told already.
bool TFinan_AdjustReceivableAndDue_DocuFrm::refuseWhenAudited()
{
    if (!audited())
        return false;
    ShowMsg(QStringLiteral("不能修改，请先消审单据"));
    return true;
}

void TFinan_AdjustReceivableAndDue_DocuFrm::onFormShow()
{
    KindLst->hide();
    updateControls();
}

void TFinan_AdjustReceivableAndDue_DocuFrm::updateControls()
{
    const db::DataSet *ds = dataSet();
    const bool closed = audited();
    for (QWidget *w : {static_cast<QWidget *>(KindEdt), static_cast<QWidget *>(MoneyEdt), static_cast<QWidget *>(NameEdt),
                       static_cast<QWidget *>(IDEdt), static_cast<QWidget *>(MemoEdt), static_cast<QWidget *>(PartyBtn)})
        w->setEnabled(!closed);
    PrintItem->setVisible(closed);
    // An audited adjustment is never deleted; an open one by its maker only (the dataset's rule).
    DelBtn->setVisible(!closed);
    const bool hasRows = ds && ds->isActive() && !ds->isEmpty();
    // A row still being edited cannot be audited, matching the test at the head of AuditCurrent().
    CheckAct->setEnabled(hasRows && !ds->isEditing());
    CheckItem->setEnabled(CheckAct->isEnabled());
    CheckItem->setText(closed ? QStringLiteral("消审单据") : QStringLiteral("审核单据"));
    // The entry shows only on an audited row, where it undoes the audit, and only while the main
    // window's own audit action is enabled. An open row is audited through the save button
    // instead.
    CheckItem->setVisible(closed && MainActionEnabled(QStringLiteral("YsYfAdjustEdtFrm_CheckAct")));
}

void TFinan_AdjustReceivableAndDue_DocuFrm::pickKind(const QString &kind)
{
    if (refuseWhenAudited())
        return;
    db::DataSet *ds = dataSet();
    // edit() is called only when the row is not being edited yet; if it fails, the row keeps its
    // old kind.
    if (!ds || !ds->isActive() || (!ds->isEditing() && !ds->edit()))
        return;
    ds->setValue(QStringLiteral("fstrBillType"), kind);
}

void TFinan_AdjustReceivableAndDue_DocuFrm::pickParty()
{
    if (refuseWhenAudited())
        return;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    // The kind already stored in the row decides whether suppliers or customers are offered, and
    // later which pair of fields is copied from the chosen row.
    const bool supplier = finance::AdjustmentIsSupplier(ds->value(QStringLiteral("fstrBillType")).toString());
    const db::DataSet *row = PickRegistered(supplier ? QStringLiteral("TChoice_SupplyFrm") : QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    // Edit mode starts only after a choice was made, so leaving the picker without one does not
    // put the row into editing.
    if (!ds->isEditing() && !ds->edit())
        return;
    ds->setValue(QStringLiteral("fstrID"),
                 row->value(supplier ? QStringLiteral("fstrSupplyID") : QStringLiteral("fstrcustomerID")).toString().trimmed());
    ds->setValue(QStringLiteral("fstrName"),
                 row->value(supplier ? QStringLiteral("fstrSupplyName") : QStringLiteral("fstrcustomerName")).toString().trimmed());
}

void TFinan_AdjustReceivableAndDue_DocuFrm::SaveAndAudit()
{
    db::DataSet *ds = dataSet();
    if (!ds)
        return;
    // A failed post ends here, so an unsaved row never reaches the audit.
    if (ds->isEditing() && !DataSetPost1Execute())
        return;
    // AuditCurrent() toggles the state. Without this test, saving an audited row would take its
    // audit back.
    if (!audited())
        AuditCurrent();
    updateControls();
}

// Audits an open row or reverses the audit of an audited one, depending on the state found at the
// start. Returns true only when the change was made and the list reloaded; refusals and exceptions
// are shown here and give false.
bool TFinan_AdjustReceivableAndDue_DocuFrm::AuditCurrent()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->isEditing())
        return false;
    const bool wasAudited = audited();
    // The number is taken before the reload below, because locate() needs it to return to this
    // row.
    const QString no = ds->value(QStringLiteral("TJD")).toString().trimmed();
    try {
        // An empty text means the audit may go on; the dates and the option are judged before
        // anything is written.
        const QString refusal = finance::SingleBillAuditRefusal(wasAudited, ds->value(QStringLiteral("fdatCheckDate")).toDate(),
                                                                ds->value(QStringLiteral("fdatMakeDate")).toDate(),
                                                                OptionOn(QStringLiteral("YbszCbm29")));
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
        const finance::SingleBillAuditOutcome out = finance::RunSingleBillAudit(QStringLiteral("TJD"), no, wasAudited);
        if (!out.done) {
            ShowMsg(out.refusal);
            return false;
        }
        // A notice accompanies a successful run and does not stop it, unlike a refusal.
        if (!out.notice.isEmpty())
            ShowMsg(out.notice);
        finance::OpenAllAdjustments(*ds);
        ds->locate(QStringLiteral("TJD"), no);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    updateControls();
    return true;
}

bool TFinan_AdjustReceivableAndDue_DocuFrm::PrepareReport(rpt::Report &report, QString *error)
{
    report.setBaseFolder(sys::programFolder());
    if (!report.loadFromFile(rpt::fixedTemplatePath(sys::programFolder(), QStringLiteral("TJD.rmf")), error))
        return false;
    // The list's dataset holds every adjustment listed and the template's master band runs once
    // a row: the report reads a copy of the adjustment on show alone.
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return false;
    // The report reads the copy after this method has returned, so it lives in a member and is
    // replaced at the next call. Deleting a null pointer on the first call does nothing.
    delete m_printed;
    m_printed = new db::DataSet(this);
    // Fields are created in the source's order, so index i means the same field in both datasets
    // when the values are copied below.
    for (int i = 0; i < ds->fieldCount(); ++i)
        m_printed->addField(ds->field(i)->name(), ds->field(i)->type());
    m_printed->open();
    m_printed->append();
    for (int i = 0; i < ds->fieldCount(); ++i)
        m_printed->field(i)->setValue(ds->field(i)->value());
    m_printed->post();
    report.addDataSet(QStringLiteral("Master"), m_printed);
    report.setObjectText(QStringLiteral("RptTitle"), PrintHeading);
    const sys::SkinImages &skin = sys::SkinImages::shared();
    if (skin.HasLogo)
        report.setObjectPicture(QStringLiteral("titleicon"), skin.LogoBitmap);
    return true;
}

void TFinan_AdjustReceivableAndDue_DocuFrm::printAdjustment()
{
    // Printing is limited to audited rows here too, not just by hiding the menu entry.
    if (!audited())
        return;
    try {
        // The report is declared before the preview that holds its address, so it is destroyed
        // after it.
        rpt::Report report;
        QString error;
        if (!PrepareReport(report, &error)) {
            ShowErrorBox(QStringLiteral("报表模板文件不存在：ReportFile\\TJD.rmf %1").arg(error));
            return;
        }
        rpt::TReportPreviewFrm preview(&report, this);
        preview.setPrinterName(PrinterName1);
        DialogService::current().execModal(&preview);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}
