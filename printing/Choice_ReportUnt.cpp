/*
 * Lets a user pick one of a form's print layouts, preview and print a bill with it, and, with the
 * design right, add, rename, design, delete or mark layouts as default. ShowReportChoice fills the
 * Template fields of one shared window, reloads its list and runs it modally; from there
 * printCurrent registers the bill's queries with RMReport1, loads the layout and opens the
 * preview. The bill's rows are read by openPrintData, from the callback set for the report's load.
 * A layout's design lives in its database row, with a file under the report folder as the local
 * copy that is read when the row holds no text. The grid mirrors Report_ADO row by row, so code
 * that reopens the query refills the grid straight after.
 */
#include "printing/Choice_ReportUnt.h"
#include "printing/ReportTools.h"
#include "printing/Choice_Report_Rules.h"
#include "printing/BillPrintRows.h"
#include "core/BaseFormParts.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/CaptionBar.h"
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A QPointer turns null by itself when the window is destroyed, so EnsureReportChoice can tell a
// deleted window from a live one and build a new one.
QPointer<TChoice_ReportFrm> g_choice;

const QString ListSql = reportchoice::LayoutsOfFormSql();

// Reads one cell by field name and gives an invalid QVariant for an unknown field or a row out of
// range. Callers can therefore pass currentRow() unchecked: with -1 the name comes out empty, the
// default mark false and the id -1.
QVariant rowValue(const db::Query *q, int row, const char *field)
{
    const int fi = q->fieldIndex(QString::fromLatin1(field));
    return fi < 0 || row < 0 || row >= q->recordCount() ? QVariant() : q->valueAt(row, fi);
}
} // namespace

// The queries and the report are children of the dialog, which deletes them with itself. Their
// object names matter beyond debugging, because sectionQuery finds queries by object name.
TChoice_ReportFrm::TChoice_ReportFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Choice_ReportFrm"));
    setWindowTitle(QStringLiteral("选择报表打印格式"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Report_ADO = new db::Query(this);
    Report_ADO->setObjectName(QStringLiteral("Report_ADO"));
    MasterPrintQry = new db::Query(this);
    MasterPrintQry->setObjectName(QStringLiteral("MasterPrintQry"));
    DetailPrintQry = new db::Query(this);
    DetailPrintQry->setObjectName(QStringLiteral("DetailPrintQry"));
    qryDetailDetailPrintQry = new db::Query(this);
    qryDetailDetailPrintQry->setObjectName(QStringLiteral("qryDetailDetailPrintQry"));
    qryDetailDetailPrintQry2 = new db::Query(this);
    qryDetailDetailPrintQry2->setObjectName(QStringLiteral("qryDetailDetailPrintQry2"));
    RMReport1 = new rpt::Report(this);
    RMReport1->setObjectName(QStringLiteral("RMReport1"));
    build();
}

TChoice_ReportFrm::~TChoice_ReportFrm() = default;

void TChoice_ReportFrm::build()
{
    // The program's caption bar lies over the top; the list and its buttons sit below it in a
    // body of the designed size.
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    body->setFixedSize(265, 299);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body);
    // The bar has to be built before the window's height is fixed, since its height is added to
    // the 299 of the body; without a bar the window is just as tall as the body.
    BuildBaseCaptionBar(this, CaptionBarParts, SavedBounds);
    const int barHeight = CaptionBarParts.bar ? CaptionBarParts.bar->barHeight() : 0;
    setFixedSize(265, 299 + barHeight);

    bottomPnl = new QFrame(body);
    bottomPnl->setObjectName(QStringLiteral("bottomPnl"));
    // The body's 299 pixels are split into 263 for the grid and 36 for this strip. The grid's
    // height of 299 - 36 below has to change together with it.
    bottomPnl->setGeometry(0, 299 - 36, 265, 36);
    SpeedButton1 = new QPushButton(QStringLiteral("添加"), bottomPnl);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(100, 6, 75, 24);
    ExitBtn = new QPushButton(QStringLiteral("退出"), bottomPnl);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setGeometry(182, 6, 75, 24);

    Report_GridEh = new QTableWidget(body);
    Report_GridEh->setObjectName(QStringLiteral("Report_GridEh"));
    Report_GridEh->setGeometry(0, 0, 265, 299 - 36);
    Report_GridEh->setColumnCount(2);
    Report_GridEh->setHorizontalHeaderLabels({QStringLiteral("打印报表名"), QStringLiteral("文件名")});
    // The file name is kept in the grid but hidden. Code that needs it goes through rowFileName,
    // which reads the query and not this column.
    Report_GridEh->setColumnHidden(1, true);
    Report_GridEh->horizontalHeader()->setStretchLastSection(true);
    Report_GridEh->horizontalHeader()->setSectionsMovable(false);
    Report_GridEh->horizontalHeader()->setFixedHeight(15 + 4);
    Report_GridEh->verticalHeader()->setDefaultSectionSize(17);
    Report_GridEh->verticalHeader()->hide();
    Report_GridEh->setSelectionBehavior(QAbstractItemView::SelectRows);
    Report_GridEh->setSelectionMode(QAbstractItemView::SingleSelection);
    Report_GridEh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Report_GridEh->setStyleSheet(QStringLiteral("QTableWidget { background: #CDCDBE; }"));
    Report_GridEh->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click needs no checks here: printCurrent itself refuses when the grid is disabled,
    // a name is being edited or the print right is missing.
    connect(Report_GridEh, &QTableWidget::cellDoubleClicked, this, [this] { printCurrent(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("设为默认"));
    N1->setObjectName(QStringLiteral("N1"));
    N3 = PopupMenu1->addAction(QStringLiteral("修改报表名"));
    N3->setObjectName(QStringLiteral("N3"));
    N2 = PopupMenu1->addAction(QStringLiteral("删除"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(N1, &QAction::triggered, this, [this] { toggleDefault(); });
    // The pointer is read when the menu item is chosen and turned into the coordinates of Panel1's
    // parent, the body, because renameCurrent positions the panel in them.
    connect(N3, &QAction::triggered, this, [this] { renameCurrent(Panel1->parentWidget()->mapFromGlobal(QCursor::pos()).y()); });
    connect(N2, &QAction::triggered, this, [this] { deleteCurrent(); });
    // The menu is prepared at each opening, as its first item's text depends on the current row
    // and its enabled state on the rights and on an open edit.
    connect(Report_GridEh, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        preparePopup();
        PopupMenu1->popup(Report_GridEh->viewport()->mapToGlobal(p));
    });

    // The name panel is shared by adding and renaming; m_mode tells saveLayout which of the two is
    // open. It lies over the grid as a sibling, so it is raised when shown and hidden here at the
    // start.
    Panel1 = new QFrame(body);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    Panel1->resize(249, 105);
    Label1 = new QLabel(QStringLiteral("请输入报表名："), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 10, 200, 18);
    RepotrNameEdt = new QLineEdit(Panel1);
    RepotrNameEdt->setObjectName(QStringLiteral("RepotrNameEdt"));
    RepotrNameEdt->setGeometry(10, 34, 229, 22);
    SpeedButton3 = new QPushButton(QStringLiteral("保存"), Panel1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setToolTip(QStringLiteral("保存"));
    SpeedButton3->setGeometry(84, 68, 75, 24);
    CountCancelBtn = new QPushButton(QStringLiteral("取消"), Panel1);
    CountCancelBtn->setObjectName(QStringLiteral("CountCancelBtn"));
    CountCancelBtn->setGeometry(164, 68, 75, 24);
    Panel1->hide();

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { addLayout(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { saveLayout(); });
    connect(CountCancelBtn, &QPushButton::clicked, this, [this] { cancelEdit(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { exitClicked(); });
}

// Finds the module a bill type belongs to by its key field, trimmed and in upper case: " ckd "
// becomes "CKD" and gives the first group's name. A key in no group returns previous, so reload
// then leaves TemplateModule as it was. The result is stored with a new layout's row.
QString TChoice_ReportFrm::moduleOf(const QString &keyField, const QString &previous)
{
    static const QList<QPair<QString, QStringList>> table = {
        {QStringLiteral("销售管理"), {"YWD", "CKD", "BGJ", "ROW"}},
        {QStringLiteral("财务管理"), {"SSD", "SKD", "CGD", "FKD", "TJD"}},
        {QStringLiteral("采购管理"), {"CCM", "CFD", "RIW", "RKD", "SOD"}},
        {QStringLiteral("库存管理"), {"BFD", "CCP", "CPP", "LLD", "PKD"}},
        {QStringLiteral("物流管理"), {"LDC"}},
        {QStringLiteral("生产管理"), {"GZD", "SWK", "WXD", "XZD"}},
    };
    const QString k = keyField.trimmed().toUpper();
    for (const auto &m : table)
        if (m.second.contains(k))
            return m.first;
    return previous;
}

void TChoice_ReportFrm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    reload();
    // The list takes the keys when the chooser opens: Enter previews the highlighted layout and
    // Up/Down move along the list. The first button in the focus chain, 添加, would otherwise hold
    // the focus and take Enter as its own.
    Report_GridEh->setFocus();
}

// Brings the window to its starting state for the form in TemplateFormName: it reads the layouts,
// drops an open name edit without asking, and sets the add button by the user's rights. The
// Template fields must be set before the call.
void TChoice_ReportFrm::reload()
{
    OpenSQL(*Report_ADO, ListSql, {{QStringLiteral("form"), TemplateFormName}});
    TemplateModule = moduleOf(TemplateKeyField, TemplateModule);
    Panel1->hide();
    m_mode = Mode::None;
    Report_GridEh->setEnabled(true);
    // A user who may print but not design sees why 添加 does not answer.
    const bool may = mayChangeLayouts();
    SpeedButton1->setEnabled(may);
    SpeedButton1->setToolTip(may ? QString() : QStringLiteral("没有报表设计的权限，不能添加报表格式"));
    fillGrid();
}

// Rebuilds the grid from Report_ADO so that grid row r is record r, which rowName, currentId and
// the others depend on. The selection is kept by position and held within the new count: with row
// 4 current and 4 records left, min(4, 3) selects row 3. With no record nothing is selected.
void TChoice_ReportFrm::fillGrid()
{
    // Taken before setRowCount, which can change the current cell. No current row counts as row 0,
    // so a freshly filled list starts on its first layout.
    const int keep = std::max(0, currentRow());
    const int n = Report_ADO->isActive() ? Report_ADO->recordCount() : 0;
    Report_GridEh->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        auto *name = new QTableWidgetItem(rowName(r));
        auto *file = new QTableWidgetItem(rowFileName(r));
        if (rowIsDefault(r)) {
            QFont f = name->font();
            f.setBold(true);
            name->setFont(f);
            name->setForeground(QColor(0x3A, 0x6E, 0xA5)); // the desktop background colour
        }
        // The table takes ownership of the items and deletes those they replace, so refilling
        // needs no clearing first.
        Report_GridEh->setItem(r, 0, name);
        Report_GridEh->setItem(r, 1, file);
    }
    if (n > 0)
        setCurrentRow(std::min(keep, n - 1));
}

int TChoice_ReportFrm::rowCount() const
{
    return Report_GridEh->rowCount();
}

// Gives -1 for an empty list or when no cell is current; callers test for a negative row or hand
// it to rowValue, which copes with it.
int TChoice_ReportFrm::currentRow() const
{
    return Report_GridEh->rowCount() ? Report_GridEh->currentRow() : -1;
}

void TChoice_ReportFrm::setCurrentRow(int row)
{
    Report_GridEh->setCurrentCell(row, 0);
}

QString TChoice_ReportFrm::rowName(int row) const
{
    return rowValue(Report_ADO, row, "fstrRepotrName").toString();
}

QString TChoice_ReportFrm::rowFileName(int row) const
{
    return rowValue(Report_ADO, row, "fstrFileName").toString().trimmed();
}

// Tests for non-zero and not for 1, because toggleDefault stores -1 in the simple edition and 1
// otherwise.
bool TChoice_ReportFrm::rowIsDefault(int row) const
{
    return rowValue(Report_ADO, row, "fbit1").toInt() != 0;
}

// The value -1 means that there is no current row; renameCurrent and toggleDefault stop on a
// negative id.
int TChoice_ReportFrm::currentId() const
{
    const QVariant v = rowValue(Report_ADO, currentRow(), "ID");
    return v.isValid() ? v.toInt() : -1;
}

QString TChoice_ReportFrm::layoutFile(int row) const
{
    return rpt::layoutPath(sys::programFolder(), TemplateFormName, rowFileName(row));
}

// The right follows the form's own print action: where the form has no such action printing is
// allowed, and where it has one the action must be enabled.
bool TChoice_ReportFrm::printAllowed() const
{
    const QString right = TemplateFormName + QStringLiteral("_PrintAct");
    return !MainAction(right) || MainActionEnabled(right);
}

// Changing layouts takes both the form's print right and the design right. The methods that change
// a layout test this themselves instead of relying on disabled buttons, since they can also be
// reached from the menu.
bool TChoice_ReportFrm::mayChangeLayouts() const
{
    return printAllowed() && MayDesignReports();
}

// Reads the bill's header, lines and further rows, with the bill number bound as :bill. Table and
// key names cannot be bound and are put into the statement's text, so printCurrent has to check
// that they are plain identifiers before a report load can lead here.
void TChoice_ReportFrm::openPrintData()
{
    const QVariantMap bill{{QStringLiteral("bill"), TemplateBillNo}};
    OpenSQL(*MasterPrintQry, reportchoice::BillRowsSql().arg(TemplateMasterTable, TemplateKeyField), bill);
    // Closed even when no detail table follows. The window serves one bill after another, and the
    // lines of an earlier bill would otherwise still be in the query.
    DetailPrintQry->close();
    if (!TemplateDetailTable.isEmpty()) {
        // Dispatch lists print their lines in their own order.
        const QString order = TemplateKeyField.compare(QLatin1String("SWK"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("fdbl1")
                                  : QStringLiteral("fintorder");
        OpenSQL(*DetailPrintQry,
                reportchoice::BillLinesSql().arg(TemplateDetailTable, TemplateKeyField, order),
                bill);
    }
    // A quotation prints each line with its processes and parts, a job ticket its process rows;
    // the rows of the bill are read once and the template links them to a line.
    qryDetailDetailPrintQry->close();
    // Both queries are closed whether or not a statement follows, so that a bill type without such
    // rows does not keep those of the type printed before.
    qryDetailDetailPrintQry2->close();
    const LineRowsPrint rows = LineRowsOf(TemplateKeyField);
    if (!rows.detailDetail.isEmpty())
        OpenSQL(*qryDetailDetailPrintQry, rows.detailDetail, bill);
    if (!rows.detailDetail2.isEmpty())
        OpenSQL(*qryDetailDetailPrintQry2, rows.detailDetail2, bill);
    // These are the same query objects printCurrent registered with the report, because
    // sectionQuery returns the same query for the same name.
    for (const auto &section : rows.sections)
        OpenSQL(*sectionQuery(section.first), section.second, bill);
}

// Returns the query for a named section, making it on first use: "Parts" gives "qryPartsPrintQry".
// The dialog owns it and later calls find it again. A section must not be named "DetailDetail", as
// that builds the object name of the existing qryDetailDetailPrintQry and would share its rows.
db::Query *TChoice_ReportFrm::sectionQuery(const QString &name)
{
    const QString objectName = QStringLiteral("qry") + name + QStringLiteral("PrintQry");
    auto *q = findChild<db::Query *>(objectName);
    if (!q) {
        q = new db::Query(this);
        q->setObjectName(objectName);
    }
    return q;
}

void TChoice_ReportFrm::fillHeading(rpt::Report &r)
{
    FillReportHeading(r);
}

// Fills the heading objects of a layout by their fixed names. The texts go into the loaded report,
// so a fresh load needs them filled again. Without a logo the picture object is left as the layout
// has it.
void FillReportHeading(rpt::Report &r)
{
    r.setObjectText(QStringLiteral("RptTitle"), PrintHeading);
    r.setObjectText(QStringLiteral("RptTitle1"), PrintHeading);
    r.setObjectText(QStringLiteral("RptAdd"), QStringLiteral("地址:") + CompanyAddress);
    r.setObjectText(QStringLiteral("RptTel"), QStringLiteral("电话:") + CompanyPhone1 + QLatin1Char(' ') + CompanyPhone2);
    r.setObjectText(QStringLiteral("RptFax"), QStringLiteral("传真:") + CompanyFax);
    const sys::SkinImages &skin = sys::SkinImages::shared();
    if (skin.HasLogo)
        r.setObjectPicture(QStringLiteral("titleicon"), skin.LogoBitmap);
}

// Decides whether the checker's name prints. The master query must already be open: with a closed
// or empty one, or without the audit field, the name is not suppressed. For a bill whose flag is
// false both variables get an empty text; for a true flag they get an invalid value.
void HideUnauditedChecker(rpt::Report &r, const db::DataSet &master)
{
    const db::Field *flag = master.isActive() && !master.isEmpty() ? master.findField(QStringLiteral("fbitIsCheck")) : nullptr;
    // An empty text stands over the field for an unaudited bill; an invalid one lets the field print.
    const QVariant checker = flag && !flag->asBoolean() ? QVariant(QString()) : QVariant();
    // Set under the qualified and the bare name, as a layout may use either. They are set for
    // audited bills too, which replaces the empty text an unaudited bill printed earlier left in
    // the reused report.
    r.setVariable(QStringLiteral("Master.fstrCheckPerson"), checker);
    r.setVariable(QStringLiteral("fstrCheckPerson"), checker);
}

// Runs from the report's print callback, so opening the preview alone does not mark the bill. The
// mark is -1 in the simple edition and 1 otherwise, as with the default flag of a layout.
void TChoice_ReportFrm::markPrinted()
{
    ExecCommand(reportchoice::MarkPrintedSql().arg(TemplateMasterTable, TemplateKeyField),
                {{QStringLiteral("v"), IsSimpleEdition() ? -1 : 1}, {QStringLiteral("bill"), TemplateBillNo}});
}

// Previews the current layout with the bill's data. The order is: check rights and names, get the
// layout's text, register the data sets and callbacks, load the layout, then open the modal
// preview. A failure before the preview shows a message and leaves the chooser open.
void TChoice_ReportFrm::printCurrent()
{
    if (!Report_ADO->isActive() || !Report_GridEh->isEnabled() || isEditing() || !printAllowed())
        return;
    if (Report_ADO->isEmpty()) {
        ShowMsg(QStringLiteral("打印样式为空，请先添加！"));
        return;
    }
    // Table and key names come from the program; they must still be plain names.
    for (const QString &name : {TemplateMasterTable, TemplateKeyField})
        if (!IsPlainIdentifier(name)) {
            ShowErrorBox(QStringLiteral("报表数据来源无效：%1").arg(name));
            return;
        }
    if (!TemplateDetailTable.isEmpty() && !IsPlainIdentifier(TemplateDetailTable)) {
        ShowErrorBox(QStringLiteral("报表数据来源无效：%1").arg(TemplateDetailTable));
        return;
    }
    const int row = currentRow();
    const QString stamp = rowFileName(row);
    // The database's copy prints on every workstation; the file is the local copy.
    QByteArray xml = QueryString(reportchoice::LayoutTextSql(), QStringLiteral("fstrTemplate"),
                                 {{QStringLiteral("id"), currentId()}})
                         .toUtf8();
    const QString path = rpt::rowTemplatePath(sys::programFolder(), TemplateFormName, stamp);
    // A row without stored text falls back to the local file. The empty path is tested before
    // opening, and the message names the folder by the kind of row: a fixed template lies in
    // ReportFile itself, another layout in the form's subfolder.
    if (xml.isEmpty()) {
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            ShowErrorBox(rpt::isFixedTemplateRow(stamp)
                             ? QStringLiteral("报表模板文件不存在：ReportFile\\%1.rmf").arg(stamp)
                             : QStringLiteral("报表模板文件不存在：ReportFile\\%1\\%2.rmf").arg(TemplateFormName, stamp));
            return;
        }
        xml = f.readAll();
    }

    rpt::Report &r = *RMReport1;
    // RMReport1 is reused for each preview, so the sets of the previous bill type have to go
    // first; a quotation would otherwise still offer a job ticket's sections.
    r.removeDataSets();
    r.addDataSet(QStringLiteral("Master"), MasterPrintQry);
    r.addDataSet(QStringLiteral("Detail"), DetailPrintQry);
    const LineRowsPrint rows = LineRowsOf(TemplateKeyField);
    if (!rows.detailDetail.isEmpty())
        r.addDataSet(QStringLiteral("DetailDetail"), qryDetailDetailPrintQry);
    if (!rows.detailDetail2.isEmpty())
        r.addDataSet(QStringLiteral("DetailDetail2"), qryDetailDetailPrintQry2);
    // The queries are only registered here, and sectionQuery creates them if needed. Their rows
    // are read in openPrintData, which must walk the same LineRowsOf result.
    for (const auto &section : rows.sections)
        r.addDataSet(section.first, sectionQuery(section.first));
    AddReportFunctions(r);
    for (const auto &ds : TemplateDataSources)
        r.addDataSet(ds.first, ds.second);
    r.setBaseFolder(sys::programFolder());
    r.setVariable(QStringLiteral("Title"), TemplateCaption);
    r.setVariable(QStringLiteral("BillNo"), TemplateBillNo);
    // Set before loadFromXml so that the load finds it. Inside, the data comes first because
    // HideUnauditedChecker reads the master row. designCurrent relies on this callback as well
    // when it loads a changed layout into the same report.
    r.onLoadSettings = [this](rpt::Report &rep) {
        openPrintData();
        fillHeading(rep);
        HideUnauditedChecker(rep, *MasterPrintQry);
    };
    r.onPrint = [this](rpt::Report &) { markPrinted(); };
    QString err;
    if (!r.loadFromXml(xml, &err)) {
        ShowErrorBox(QStringLiteral("报表模板无法读取：%1").arg(err));
        return;
    }
    // The preview is a local object that works on RMReport1 directly. The modal call returns only
    // when it is closed, so the report and the handlers' captured window outlast it.
    rpt::TReportPreviewFrm preview(&r, this);
    preview.setAllowPrint(printAllowed());
    // Layouts are shared by every user: designing one takes the right to design, not to print.
    preview.setAllowDesign(mayChangeLayouts());
    preview.setPrinterName(PrinterName1);
    preview.setErrorHandler([](const QString &t) { ShowErrorBox(t); });
    preview.setDesignHandler([this](rpt::Report &rep) { return designCurrent(rep); });
    DialogService::current().execModal(&preview);
}

// Opens the designer on the previewed layout and returns true only if something was saved; the
// report is then loaded again from the new design. On false the previewed report has not been
// reloaded.
bool TChoice_ReportFrm::designCurrent(rpt::Report &report)
{
    if (!mayChangeLayouts())
        return false;
    // The id and file name are taken before the designer opens, so each save from it goes to the
    // row it was opened for.
    const int id = currentId();
    const QString stamp = rowFileName(currentRow());
    rpt::TReportDesignerFrm designer(report.templ(), this);
    QStringList fields;
    // Offers the fields of the registered data sets as "set.field": a field GZD in the set Master
    // is listed as "Master.GZD".
    for (const QString &name : report.dataSetNames())
        if (const db::DataSet *ds = report.dataSet(name))
            for (const QString &f : ds->fieldNames())
                fields << name + QLatin1Char('.') + f;
    designer.setFieldList(fields);
    designer.setPreviewReport(&report);
    designer.setErrorHandler([](const QString &t) { ShowErrorBox(t); });
    // Capturing by reference works because the designer is local to this method and is used up
    // before id and stamp go out of scope.
    designer.setSaveHandler([&](const rpt::ReportTemplate &t, QString *error) { return storeTemplate(id, stamp, t, error); });
    DialogService::current().execModal(&designer);
    if (!designer.saved())
        return false;
    // Reload so the code-filled objects are filled again.
    report.loadFromXml(designer.templ().toXml());
    return true;
}

bool TChoice_ReportFrm::storeTemplate(int id, const QString &fileName, const rpt::ReportTemplate &t, QString *error)
{
    return StoreLayoutTemplate(id, TemplateFormName, fileName, t, error, TemplateCaption);
}

// Saves a design for the chooser and for DesignReportRow alike, and tests the design right itself.
// A fixed template's row is stored in the database alone; another layout is stored in its row and
// then in the local file. error is written without a null test, so callers must pass a valid
// pointer.
bool StoreLayoutTemplate(int id, const QString &formName, const QString &fileName, const rpt::ReportTemplate &t,
                         QString *error, const QString &documentName)
{
    if (!MayDesignReports()) {
        *error = QStringLiteral("没有报表设计的权限");
        return false;
    }
    if (rpt::isFixedTemplateRow(fileName)) {
        // A default layout keeps its design in the database only: the shipped template stays
        // as it is, for the main window's design menu and for the next new layout.
        CON().execute(reportchoice::StoreLayoutTextSql(),
                      {{QStringLiteral("t"), QString::fromUtf8(t.toXml())}, {QStringLiteral("id"), id}});
        WriteOperationLog(LayoutSavedLogText(documentName, fileName));
        return true;
    }
    // The path is worked out before anything is written: an invalid form or file name ends here
    // with the row and the file both unchanged.
    const QString path = rpt::layoutPath(sys::programFolder(), formName, fileName);
    if (path.isEmpty()) {
        *error = QStringLiteral("无效的报表文件名");
        return false;
    }
    // The row first: a layout that is not in the database would print on this workstation only.
    CON().execute(reportchoice::StoreLayoutTextSql(),
                  {{QStringLiteral("t"), QString::fromUtf8(t.toXml())}, {QStringLiteral("id"), id}});
    // The local copy; another workstation may not have the window's folder yet.
    QDir(rpt::reportFolder(sys::programFolder())).mkdir(formName);
    // A failed file write returns false with the text for the user, although the row already holds
    // the new design by then; the log entry is written only after both have succeeded.
    if (!t.save(path, error))
        return false;
    WriteOperationLog(LayoutSavedLogText(documentName, formName + u'\\' + fileName));
    return true;
}

// Designs a layout by its row id without the chooser and without a bill, so the designer gets no
// field list or preview data. True means the designer was shown, not that something was saved;
// false means no right, no such row or no readable template.
bool DesignReportRow(int id)
{
    if (!MayDesignReports())
        return false;
    auto r = CON().exec(reportchoice::LayoutSql(),
                        {{QStringLiteral("id"), id}});
    if (!r.next())
        return false;
    // The columns are read by position: form name, file name, stored text, document name.
    // LayoutSql must keep that order.
    const QString formName = r.value(0).toString().trimmed();
    const QString fileName = r.value(1).toString().trimmed();
    QByteArray xml = r.value(2).toString().toUtf8();
    const QString documentName = r.value(3).toString().trimmed();
    // The values are copied out first and the result is then released, so it is not held open
    // while the designer is up and its save handler runs statements of its own.
    r.finish();
    // The database's copy prints on every workstation; the file is the local copy.
    if (xml.isEmpty()) {
        const QString path = rpt::rowTemplatePath(sys::programFolder(), formName, fileName);
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            ShowErrorBox(formName.isEmpty() || rpt::isFixedTemplateRow(fileName)
                             ? QStringLiteral("报表模板文件不存在：ReportFile\\%1.rmf").arg(fileName)
                             : QStringLiteral("报表模板文件不存在：ReportFile\\%1\\%2.rmf").arg(formName, fileName));
            return false;
        }
        xml = f.readAll();
    }
    rpt::ReportTemplate t;
    QString err;
    if (!t.fromXml(xml, &err)) {
        ShowErrorBox(QStringLiteral("报表模板无法读取：%1").arg(err));
        return false;
    }
    rpt::TReportDesignerFrm designer(t);
    designer.setErrorHandler([](const QString &text) { ShowErrorBox(text); });
    // The handler keeps its own copies of the row's values and passes them on at each save, so
    // saving several times updates the same row.
    designer.setSaveHandler([id, formName, fileName, documentName](const rpt::ReportTemplate &tt, QString *error) {
        return StoreLayoutTemplate(id, formName, fileName, tt, error, documentName);
    });
    DialogService::current().execModal(&designer);
    return true;
}

// Opens the empty name panel in the grid's lower right corner: with a 265 by 263 grid and a 249 by
// 105 panel it lands at 16, 158. The layout itself is made in saveLayout. The grid is disabled
// until the edit ends.
void TChoice_ReportFrm::addLayout()
{
    if (isEditing() || !mayChangeLayouts())
        return;
    Panel1->move(Report_GridEh->width() - Panel1->width(), Report_GridEh->height() - Panel1->height());
    Report_GridEh->setEnabled(false);
    m_mode = Mode::Insert;
    m_editId = -1;
    RepotrNameEdt->clear();
    Panel1->show();
    Panel1->raise();
    RepotrNameEdt->setFocus();
}

// Opens the name panel near the pointer, mouseY being in the body's coordinates. If the panel
// would reach below the grid it goes above the pointer: past 263 - 105 = 158, a y of 200 puts its
// top at 95, while a y of 100 stays 100. The left edge is min(40, 265 - 249) = 16.
void TChoice_ReportFrm::renameCurrent(int mouseY)
{
    if (isEditing() || currentId() < 0 || !mayChangeLayouts())
        return;
    const int top = Report_GridEh->height() - Panel1->height() < mouseY ? mouseY - Panel1->height() : mouseY;
    // Indented as the popup's item, but never past the window's right edge.
    Panel1->move(std::max(0, std::min(40, Report_GridEh->width() - Panel1->width())), std::max(0, top));
    m_mode = Mode::Edit;
    // The id is remembered because the grid stays enabled during a rename; saveLayout then renames
    // this layout even if another row has become current.
    m_editId = currentId();
    RepotrNameEdt->setText(rowName(currentRow()));
    Panel1->show();
    Panel1->raise();
    RepotrNameEdt->setFocus();
    RepotrNameEdt->selectAll();
}

// Ends the name edit by renaming a row or creating a layout. True means saved or nothing to save.
// An empty name or a folder or file error returns false with the panel still open to try again; a
// missing right closes the edit and returns false. closeEvent uses the result to decide whether
// the window may close.
bool TChoice_ReportFrm::saveLayout()
{
    if (!isEditing())
        return true;
    if (!mayChangeLayouts()) {
        cancelEdit();
        return false;
    }
    const QString name = RepotrNameEdt->text();
    if (name.trimmed().isEmpty()) {
        ShowErrorBox(QStringLiteral("打印名不能为空！"));
        return false;
    }
    if (m_mode == Mode::Edit) {
        // A rename changes the display name only: the file and its page name stay.
        const QString was = QueryString(reportchoice::LayoutNameSql(), QStringLiteral("fstrRepotrName"),
                                        {{QStringLiteral("id"), m_editId}});
        CON().execute(reportchoice::RenameLayoutSql(),
                      {{QStringLiteral("n"), name}, {QStringLiteral("id"), m_editId}});
        WriteOperationLog(QStringLiteral("报表改名：%1\\%2 → %3").arg(TemplateFormName, was.trimmed(), name.trimmed()));
    } else {
        // The form name becomes a folder name below, so it has to be valid as one before the
        // folder or a path is built from it.
        if (!rpt::isValidWindowName(TemplateFormName)) {
            ShowErrorBox(QStringLiteral("无效的窗口名：%1").arg(TemplateFormName));
            return false;
        }
        const QString base = rpt::reportFolder(sys::programFolder());
        QDir dir(base);
        // Only the form's subfolder is created here; a missing report folder counts as an error.
        if (!dir.exists() || (!dir.exists(TemplateFormName) && !dir.mkdir(TemplateFormName))) {
            ShowErrorBox(QStringLiteral("无法创建报表文件夹：%1").arg(QDir(base).filePath(TemplateFormName)));
            return false;
        }
        // A stamp must be free both on this disk and in the table. The file test alone would miss
        // a layout added on another workstation, whose row exists while its file is not here.
        const QString stamp = rpt::nextFreeStamp(QDateTime::currentDateTime(), [this](const QString &s) {
            return QFileInfo::exists(rpt::layoutPath(sys::programFolder(), TemplateFormName, s))
                   || SQLHasRows(reportchoice::LayoutExistsSql(),
                                 {{QStringLiteral("f"), TemplateFormName}, {QStringLiteral("s"), s}});
        });
        const rpt::ReportTemplate blank = startingTemplate(name);
        const QString path = rpt::layoutPath(sys::programFolder(), TemplateFormName, stamp);
        QString err;
        if (!blank.save(path, &err)) {
            ShowErrorBox(QStringLiteral("报表文件无法写入：%1").arg(err));
            return false;
        }
        // The file is written before the row, so a failed insert has to take the file away again.
        // The exception goes on to the caller and skips the lines that close the panel.
        try {
            CON().execute(reportchoice::InsertLayoutSql(),
                          {{QStringLiteral("f"), TemplateFormName},
                           {QStringLiteral("c"), TemplateCaption},
                           {QStringLiteral("m"), TemplateModule},
                           {QStringLiteral("n"), name},
                           {QStringLiteral("s"), stamp},
                           {QStringLiteral("t"), QString::fromUtf8(blank.toXml())}});
        } catch (...) {
            QFile::remove(path); // no file without its row
            throw;
        }
        WriteOperationLog(QStringLiteral("添加报表：%1\\%2（%3）").arg(TemplateFormName, name.trimmed(), stamp));
    }
    Panel1->hide();
    m_mode = Mode::None;
    Report_GridEh->setEnabled(true);
    // The selection is kept by row position, so a newly added layout is not selected for the user.
    const int keepRow = currentRow();
    Reopen(*Report_ADO);
    fillGrid();
    if (keepRow >= 0 && keepRow < rowCount())
        setCurrentRow(keepRow);
    return true;
}

// Builds the first design of a new layout. It starts from the shipped template named after the key
// field, such as GZD.rmf for GZD, with its first page renamed. If that file is missing, cannot be
// loaded or has no pages, a blank page is made in the default printer's paper size, or A4 when
// there is no valid one.
rpt::ReportTemplate TChoice_ReportFrm::startingTemplate(const QString &pageName) const
{
    rpt::ReportTemplate t;
    const QString fixed = rpt::fixedTemplatePath(sys::programFolder(), TemplateKeyField.trimmed() + QStringLiteral(".rmf"));
    if (!fixed.isEmpty() && t.load(fixed) && !t.pages.isEmpty()) {
        t.pages.first().name = pageName;
        return t;
    }
    QPageSize::PageSizeId paper = QPageSize::A4;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid())
        paper = printer.defaultPageSize().id();
    return rpt::ReportTemplate::blank(pageName, paper);
}

// Drops the edit without asking or writing. The typed text may stay in the box, since addLayout
// and renameCurrent both set it anew.
void TChoice_ReportFrm::cancelEdit()
{
    Panel1->hide();
    m_mode = Mode::None;
    Report_GridEh->setEnabled(true);
}

void TChoice_ReportFrm::exitClicked()
{
    // "退出" leaves what is open: the name panel first, else the chooser itself.
    if (!isEditing() && !Panel1->isVisible()) {
        close();
        return;
    }
    // Leaving the panel also reads the list again, so changes made elsewhere show up; the window
    // then takes a second press to close.
    Panel1->hide();
    m_mode = Mode::None;
    Report_GridEh->setEnabled(true);
    Reopen(*Report_ADO);
    fillGrid();
}

// Deletes the current layout after a confirmation: the local file, then the row. A layout marked
// as default is refused until its mark is taken off.
void TChoice_ReportFrm::deleteCurrent()
{
    if (isEditing() || !Report_ADO->isActive() || Report_ADO->isEmpty() || currentRow() < 0 || !mayChangeLayouts())
        return;
    const int row = currentRow();
    if (rowIsDefault(row)) {
        ShowErrorBox(QStringLiteral("系统报表，不可删除"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否删除当前选中报表？")))
        return;
    // Only a file under the window's own folder with a proper stamp name is ever removed.
    const QString path = layoutFile(row);
    if (!path.isEmpty())
        QFile::remove(path); // a missing file is no error
    // The name is read before the query is reopened, because afterwards the same row number
    // belongs to another layout. currentId() below still refers to the deleted one for the same
    // reason.
    const QString name = rowName(row).trimmed();
    CON().execute(reportchoice::DeleteLayoutSql(), {{QStringLiteral("id"), currentId()}});
    WriteOperationLog(QStringLiteral("删除报表：%1\\%2").arg(TemplateFormName, name));
    Reopen(*Report_ADO);
    // The next layout moves into the deleted row's place and becomes current; after deleting the
    // last one fillGrid steps back to the new last row.
    fillGrid();
}

void TChoice_ReportFrm::preparePopup()
{
    N1->setVisible(IsSuperUser && mayChangeLayouts());
    // This text is more than a label: toggleDefault compares it to choose between setting and
    // clearing, so the wording must be changed in both places together.
    N1->setText(currentRow() >= 0 && rowIsDefault(currentRow()) ? QStringLiteral("取消默认") : QStringLiteral("设为默认"));
    const bool can = mayChangeLayouts() && !isEditing();
    N2->setEnabled(can);
    N3->setEnabled(can);
}

// Sets or clears the default mark of the current layout, for super users with the right to change
// layouts. A marked row shows the clearing text, so set is false and 0 is stored; an unmarked row
// gets 1, or -1 in the simple edition.
void TChoice_ReportFrm::toggleDefault()
{
    if (!IsSuperUser || currentId() < 0 || !mayChangeLayouts())
        return;
    // Refreshes the item's text for the row that is current now, as the next line reads its
    // decision from it.
    preparePopup();
    const bool set = N1->text() != QStringLiteral("取消默认");
    const int on = IsSimpleEdition() ? -1 : 1;
    const QString name = rowName(currentRow()).trimmed();
    CON().execute(reportchoice::MarkLayoutSql(),
                  {{QStringLiteral("v"), set ? on : 0}, {QStringLiteral("id"), currentId()}});
    WriteOperationLog((set ? QStringLiteral("设为默认报表：%1\\%2") : QStringLiteral("取消默认报表：%1\\%2"))
                          .arg(TemplateFormName, name));
    Reopen(*Report_ADO);
    fillGrid();
}

void TChoice_ReportFrm::keyPressEvent(QKeyEvent *e)
{
    // Escape closes the window as its caption's close button does (an open name asks first).
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // close() goes through closeEvent, where an open name edit is asked about.
        close();
        return;
    }
    // Enter on a row of the list previews it, as a double click does; the dialog would otherwise
    // press its default button, 添加, and open the name panel.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter is taken over only while the list has the focus, has a current row and no name panel
    // is showing; in other cases the dialog handles it as usual.
    if (enter && Report_GridEh->hasFocus() && !Panel1->isVisible() && Report_GridEh->currentRow() >= 0) {
        printCurrent();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Asks about an open name edit before closing. Cancel keeps the window open, and so does Yes when
// saveLayout fails, for instance on an empty name. No drops the edit and the window closes.
void TChoice_ReportFrm::closeEvent(QCloseEvent *e)
{
    if (isEditing()) {
        const int answer = AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel || (answer == AnswerYes && !saveLayout())) {
            e->ignore();
            return;
        }
        if (answer == AnswerNo)
            cancelEdit();
    }
    QDialog::closeEvent(e);
}

// Gives layouts the function Capital, which writes an amount in Chinese capitals. A value that is
// not a number converts to 0 before it gets there.
void AddReportFunctions(rpt::Report &report)
{
    report.setFunction(QStringLiteral("Capital"), [](const QVariant &v) -> QVariant {
        try {
            return MoneyToChineseCapital(v.toDouble());
        } catch (...) {
            return QString(); // an amount too large for capitals prints none rather than failing the bill
        }
    });
}

// Entry point for printing a bill. The fields are set first because printAllowed builds the
// right's name from TemplateFormName and reload reads the form and key field. Without the print
// right it returns with no window and no message. The call blocks until the chooser is closed.
void ShowReportChoice(const QString &FormName, const QString &Caption, const QString &MasterTable,
                      const QString &DetailTable, const QString &KeyField, const QString &BillNo,
                      const ReportDataSources &dataSources)
{
    TChoice_ReportFrm *f = EnsureReportChoice();
    f->TemplateFormName = FormName;
    f->TemplateCaption = Caption;
    f->TemplateMasterTable = MasterTable;
    f->TemplateDetailTable = DetailTable;
    f->TemplateKeyField = KeyField;
    f->TemplateBillNo = BillNo;
    f->TemplateDataSources = dataSources;
    if (!f->printAllowed())
        return;
    f->reload();
    DialogService::current().execModal(f);
}

// Creates the single chooser on first use. It has no parent, so it lives on between calls until
// FreeReportChoice deletes it.
TChoice_ReportFrm *EnsureReportChoice()
{
    if (!g_choice)
        g_choice = new TChoice_ReportFrm;
    return g_choice;
}

// Returns the chooser without creating it, so the result is null before the first use and after
// FreeReportChoice.
TChoice_ReportFrm *ReportChoiceWindow()
{
    return g_choice;
}

// Deleting a null pointer does nothing, so this may be called when no chooser was made. The
// QPointer clears itself, and a later EnsureReportChoice builds a new window.
void FreeReportChoice()
{
    delete g_choice.data();
}

// Makes the chooser known to the window registry and hands the bill windows a callback for opening
// it, so they reach it without calling this unit by name. It has to run before a bill window uses
// that callback; calls through it leave the extra data sources at their default.
void RegisterReportChoice()
{
    RegisterWindow(QStringLiteral("TChoice_ReportFrm"), WindowKind::Edit, [] { return EnsureReportChoice(); });
    TVazozodarir_OperationDocuFrm::SetReportChoice([](const QString &form, const QString &caption, const QString &master,
                                                      const QString &detail, const QString &key, const QString &bill) {
        ShowReportChoice(form, caption, master, detail, key, bill);
    });
}
