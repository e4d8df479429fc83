/*
 * Shows a prepared report page by page in a dialog and passes the same pages on to the printer or
 * to export files. The pages come either from the report's own prepare() or from a saved file, and
 * a flag remembers which, because page setup, design and the print event belong only to the
 * former. Changes of page, zoom, search text or permission end in one state update, which points
 * the page widget at the current page and enables the buttons to match. Output goes through the
 * functions of ReportOutput, and failures are reported in one place.
 */
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportOutput.h"
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

namespace {
// Pixels per mm at 96 dpi, about 3.78; multiplied by the zoom it is the scale given to paintPage.
constexpr double ScreenPxPerMm = 96 / 25.4;
}

// Draws one page at the current zoom. Its fields are set from outside, and relayout() must follow
// a change to them, since it both resizes the widget and asks for the repaint.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("PageView")); }
    // Borrowed from the dialog's prepared pages, so it must be set again whenever those are
    // replaced; null shows an empty sheet.
    const RenderPage *page = nullptr;
    double zoom = 1;
    QString highlight;

    void relayout()
    {
        // Without a page the sheet takes A4 size, so the view keeps a sensible shape.
        const QSizeF s = page ? page->size : QSizeF(210, 297);
        // int() cuts the fraction off and the extra pixel makes up for it: 210 mm at zoom 1 is
        // 793.7 pixels, giving a width of 794.
        setFixedSize(int(s.width() * ScreenPxPerMm * zoom) + 1, int(s.height() * ScreenPxPerMm * zoom) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        // A one-pixel outline is drawn at the rectangle's right and bottom edge plus one, so the
        // rectangle is shrunk by one to keep those sides inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (page)
            paintPage(p, *page, ScreenPxPerMm * zoom, highlight);
    }
};

TReportPreviewFrm::TReportPreviewFrm(Report *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("TReportPreviewFrm"));
    setWindowTitle(QStringLiteral("打印预览"));
    // build() has to come before refresh(), which ends in updateState() and touches the view, the
    // label and the buttons.
    build();
    refresh();
    resize(900, 700);
}

TReportPreviewFrm::~TReportPreviewFrm() = default;

void TReportPreviewFrm::build()
{
    auto *top = new QHBoxLayout;
    // Makes a button, wires it to the slot and appends it to the row, so the order of the calls
    // below is the order on screen.
    auto tool = [&](const char *name, const QString &text, auto slot) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        top->addWidget(b);
        return b;
    };
    ZoomCmb = new QComboBox(this);
    ZoomCmb->setObjectName(QStringLiteral("ZoomCmb"));
    for (int z : {50, 75, 100, 125, 150, 200})
        ZoomCmb->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // Index 2 is the 100% entry. The signal connected next is activated, which fires on the user's
    // choice and not on a change made by code.
    ZoomCmb->setCurrentIndex(2);
    connect(ZoomCmb, &QComboBox::activated, this, [this](int i) { setZoom(ZoomCmb->itemData(i).toDouble()); });
    top->addWidget(ZoomCmb);
    FirstBtn = tool("FirstBtn", QStringLiteral("首页"), [this] { setPage(1); });
    PriorBtn = tool("PriorBtn", QStringLiteral("上页"), [this] { setPage(currentPage() - 1); });
    PageLbl = new QLabel(this);
    PageLbl->setObjectName(QStringLiteral("PageLbl"));
    top->addWidget(PageLbl);
    NextBtn = tool("NextBtn", QStringLiteral("下页"), [this] { setPage(currentPage() + 1); });
    LastBtn = tool("LastBtn", QStringLiteral("末页"), [this] { setPage(pageCount()); });
    LoadBtn = tool("LoadBtn", QStringLiteral("打开"), [this] { loadClicked(); });
    FindBtn = tool("FindBtn", QStringLiteral("查找"), [this] { findClicked(); });
    PageSetupBtn = tool("PageSetupBtn", QStringLiteral("页面设置"), [this] { pageSetupClicked(); });
    PrintBtn = tool("PrintBtn", QStringLiteral("打印"), [this] { printClicked(); });
    SaveBtn = tool("SaveBtn", QStringLiteral("保存"), [this] { saveClicked(false); });
    ExportBtn = tool("ExportBtn", QStringLiteral("导出"), [this] { saveClicked(true); });
    DesignBtn = tool("DesignBtn", QStringLiteral("设计"), [this] { designClicked(); });
    ExitBtn = tool("ExitBtn", QStringLiteral("退出"), [this] { reject(); });
    top->addStretch();

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(top);
    lay->addWidget(m_scroll, 1);
}

void TReportPreviewFrm::setAllowPrint(bool on)
{
    m_allowPrint = on;
    updateState();
}

void TReportPreviewFrm::setZoomAndDesignOnly(bool on)
{
    m_zoomDesignOnly = on;
    // The zoom box, the page buttons and the design button stay visible. Hiding alone would not
    // stop calls from code, so printTo(), exportTo() and loadFrom() test the flag as well.
    for (QToolButton *b : {LoadBtn, FindBtn, PageSetupBtn, PrintBtn, SaveBtn, ExportBtn, ExitBtn})
        b->setVisible(!on);
    updateState();
}

void TReportPreviewFrm::setAllowDesign(bool on)
{
    m_allowDesign = on;
    updateState();
}

void TReportPreviewFrm::setDesignHandler(std::function<bool(Report &)> h)
{
    m_design = std::move(h);
    updateState();
}

// Prepares the report afresh, dropping any pages loaded from a file.
void TReportPreviewFrm::refresh()
{
    m_loaded = false;
    m_prepared = m_report ? m_report->prepare() : PreparedReport();
    // The new report may be shorter: index 4 with 3 pages left becomes 2. The inner max keeps the
    // upper bound at 0 when there are no pages.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    updateState();
}

// Must run after each change to the prepared pages, because the view holds a pointer into them. It
// indexes with m_page unchecked, so callers bring that into range first.
void TReportPreviewFrm::updateState()
{
    const int n = pageCount();
    m_view->page = n > 0 ? &m_prepared.pages.at(m_page) : nullptr;
    m_view->zoom = m_zoom;
    m_view->highlight = m_find;
    m_view->relayout();
    PageLbl->setText(QStringLiteral("%1/%2").arg(n ? m_page + 1 : 0).arg(n));
    FirstBtn->setEnabled(m_page > 0);
    PriorBtn->setEnabled(m_page > 0);
    NextBtn->setEnabled(m_page + 1 < n);
    LastBtn->setEnabled(m_page + 1 < n);
    const bool output = m_allowPrint && !m_zoomDesignOnly && n > 0;
    PrintBtn->setEnabled(output);
    SaveBtn->setEnabled(output);
    ExportBtn->setEnabled(output);
    LoadBtn->setEnabled(!m_zoomDesignOnly);
    // Page setup and design act on the report's template and end in refresh(), which would replace
    // a report opened from a file.
    PageSetupBtn->setEnabled(!m_loaded);
    DesignBtn->setEnabled(m_allowDesign && bool(m_design) && !m_loaded);
}

// Takes a page number counted from 1 and stores an index from 0; numbers outside the report land
// on the first or last page.
void TReportPreviewFrm::setPage(int page)
{
    m_page = std::clamp(page - 1, 0, std::max(0, pageCount() - 1));
    updateState();
}

void TReportPreviewFrm::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateState();
}

// Goes to the next page with a hit after the current one. With hits on pages 2 and 5, a search
// from 2 shows 5 and a repeat from 5 wraps to 2. A sole hit on the current page counts as found
// and stays there.
bool TReportPreviewFrm::find(const QString &text)
{
    m_find = text;
    const QList<int> pages = m_prepared.find(text);
    for (int p : pages)
        if (p > currentPage() || (p == currentPage() && pages.size() == 1)) {
            setPage(p);
            return true;
        }
    if (!pages.isEmpty()) {
        setPage(pages.first()); // wrap round
        return true;
    }
    // Nothing was found, but the view still needs the new search text so that the old highlights
    // go.
    updateState();
    return false;
}

void TReportPreviewFrm::fail(const QString &text)
{
    if (m_error)
        m_error(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

// Every print path ends here, so permission is checked and the print event raised in one place,
// the latter only after printPages() succeeds.
bool TReportPreviewFrm::printTo(QPrinter &printer)
{
    if (!m_allowPrint || m_zoomDesignOnly || pageCount() == 0)
        return false;
    QString err;
    if (!printPages(m_prepared, printer, &err)) {
        fail(QStringLiteral("打印失败：%1").arg(err));
        return false;
    }
    // A report opened from a file is not the bill this preview was made for: printing it
    // raises no print event of that bill.
    if (m_report && !m_loaded)
        m_report->notifyPrinted();
    return true;
}

// Counts as printing, unlike a PDF made through exportTo(): the report's print event is raised.
bool TReportPreviewFrm::printToPdfFile(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printTo(printer);
}

bool TReportPreviewFrm::exportTo(const QString &path)
{
    if (!m_allowPrint || m_zoomDesignOnly)
        return false;
    QString err;
    if (!exportByExtension(m_prepared, path, &err)) {
        fail(QStringLiteral("导出失败：%1").arg(err));
        return false;
    }
    return true;
}

void TReportPreviewFrm::printClicked()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = m_printerName.trimmed();
    // An empty name or "0" means no particular printer, and the default one is used.
    if (!name.isEmpty() && name != QLatin1String("0")) {
        if (QPrinterInfo::printerInfo(name).isNull()) {
            fail(QStringLiteral("找不到打印机：%1").arg(name));
            return;
        }
        printer.setPrinterName(name);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        fail(QStringLiteral("没有可用的打印机"));
        return;
    }
    printTo(printer);
}

void TReportPreviewFrm::pageSetupClicked()
{
    if (!m_report || m_report->templ().pages.isEmpty())
        return;
    QPrinter printer;
    // The dialog starts from the first page's settings, and the accepted paper and orientation
    // then go to every page of the template.
    ReportPage &first = m_report->templ().pages.first();
    printer.setPageLayout(QPageLayout(QPageSize(first.paper), first.orientation, first.margins, QPageLayout::Millimeter));
    QPageSetupDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QPageLayout l = printer.pageLayout();
    for (ReportPage &p : m_report->templ().pages) {
        p.paper = l.pageSize().id();
        if (p.paper == QPageSize::Custom)
            p.customSize = l.pageSize().size(QPageSize::Millimeter);
        p.orientation = l.orientation();
    }
    refresh();
}

bool TReportPreviewFrm::loadFrom(const QString &path)
{
    if (m_zoomDesignOnly)
        return false;
    // Read into a local first, so a failed load leaves the shown report as it was.
    PreparedReport loaded;
    QString err;
    if (!loadPrepared(path, &loaded, &err)) {
        fail(QStringLiteral("打开失败：%1").arg(err));
        return false;
    }
    m_prepared = std::move(loaded);
    m_loaded = true;
    // The old index could lie past the end of the loaded pages.
    m_page = 0;
    updateState();
    return true;
}

void TReportPreviewFrm::saveClicked(bool chooseFormat)
{
    const QString reportFile = QStringLiteral("报表文件 (*.%1)").arg(QLatin1String(PreparedSuffix));
    const QString filter = chooseFormat
                               ? QStringLiteral("Excel (*.xlsx);;PDF (*.pdf);;图片 (*.png);;RTF (*.rtf);;CSV (*.csv)")
                               : reportFile + QStringLiteral(";;PDF (*.pdf)");
    QString path = chooseFile ? chooseFile(true, filter)
                              : QFileDialog::getSaveFileName(this, windowTitle(), QString(), filter);
    if (path.isEmpty())
        return;
    // exportTo() picks the format from the extension, so one is needed: "bill" becomes "bill.xlsx"
    // when exporting and "bill.rpp" when saving.
    if (QFileInfo(path).suffix().isEmpty()) // a name typed without extension: the first format's
        path += QLatin1Char('.') + (chooseFormat ? QStringLiteral("xlsx") : QLatin1String(PreparedSuffix));
    exportTo(path);
}

void TReportPreviewFrm::loadClicked()
{
    const QString filter = QStringLiteral("报表文件 (*.%1)").arg(QLatin1String(PreparedSuffix));
    const QString path = chooseFile ? chooseFile(false, filter)
                                    : QFileDialog::getOpenFileName(this, windowTitle(), QString(), filter);
    if (!path.isEmpty())
        loadFrom(path);
}

void TReportPreviewFrm::findClicked()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容："), QLineEdit::Normal, m_find, &ok);
    if (ok && !text.isEmpty() && !find(text))
        fail(QStringLiteral("找不到“%1”").arg(text));
}

void TReportPreviewFrm::designClicked()
{
    if (!m_allowDesign || !m_design || !m_report)
        return;
    // The report is prepared again only when the handler returns true; otherwise the shown pages
    // stay.
    if (m_design(*m_report))
        refresh();
}

} // namespace rpt
