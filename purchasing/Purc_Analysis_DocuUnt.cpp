/*
 * Runs the purchase analysis: a condition dialog picks one report out of a generated table, and a
 * single report form shows whichever was picked. The table combines bill kind, grouping and split,
 * and its class names serve as the keys under which the windows are registered. Confirm turns the
 * dialog's choices into a table entry, fetches the window by class name, writes the Analysis
 * fields and calls Prepare before showing it. Prepare has to follow those writes, because it
 * copies them into the statement's parameters. From a supplier report a double click goes on to
 * the price trend of that supplier.
 */
#include "purchasing/Purc_Analysis_DocuUnt.h"
#include "purchasing/Purc_Lists_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/PickerBoxKeys.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/GridPie.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/EditButtonKeys.h"
#include "purchasing/Purc_Price_ListRepUnt.h"
#include "platform/widgets/DateBox.h"
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QChart>
#include <QLegend>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

namespace purchaseanalysis {

namespace {
// One row per bill kind. The report table, the captions and BillKind all draw on it, so a new row
// here brings its eight reports along.
struct BillWords
{
    Bills bills;
    const char *word;  // in the caption
    const char *name;  // in the class names
    const char *code;  // in the function names
};
const BillWords kBills[] = {{Bills::Invoice, "采购发票", "Invoice", "Fp"},
                            {Bills::Order, "采购订单", "Order", "Dd"},
                            {Bills::Receipt, "采购入库", "InStorage", "Rk"}};

// Makes the full table: each bill kind gives 2 first-page and 6 second-page reports, so three
// kinds give 24. The values in the braces are positional and must follow the member order of
// Report.
QList<Report> build()
{
    QList<Report> out;
    for (const BillWords &b : kBills) {
        const QString word = QString::fromUtf8(b.word);
        const QString name = QLatin1String(b.name);
        const QString code = QLatin1String(b.code);
        const bool paid = b.bills != Bills::Order; // orders have no open figure and no hint
        // First page: by supplier (drill, settings) and by buyer.
        out << Report{QStringLiteral("TPurc_%1_Analysis_ListRep1Frm").arg(name), QStringLiteral("按供应商统计的%1分析报表").arg(word),
                      b.bills, Group::Supplier, Split::None, purclists::AnalysisBillProcedure(code, 1),
                      true, paid, true, true, false};
        out << Report{QStringLiteral("TPurc_%1_Analysis_ListRep2Frm").arg(name), QStringLiteral("按采购人员统计的%1分析报表").arg(word),
                      b.bills, Group::Buyer, Split::None, purclists::AnalysisBillProcedure(code, 3),
                      true, true, false, false, false};
        // Second page: by material (1–3) and by category (4–6), each unsplit, by supplier, by buyer.
        int n = 1;
        for (Group g : {Group::Material, Group::Category}) {
            const QString by = g == Group::Material ? QStringLiteral("物料") : QStringLiteral("分类");
            // The three splits of a grouping share one procedure; which split is meant reaches it
            // later as the parameter t.
            const QString proc = purclists::AnalysisLineProcedure(code, g == Group::Material ? 1 : 2);
            for (Split s : {Split::None, Split::Supplier, Split::Buyer}) {
                const bool unsplit = s == Split::None;
                // The counter runs on across both groupings, so the loop order fixes the class
                // names. For invoices, category split by supplier is the fifth entry and becomes
                // TPurc_InvoiceMaterial_Analysis_ListRep5Frm.
                out << Report{QStringLiteral("TPurc_%1Material_Analysis_ListRep%2Frm").arg(name).arg(n++),
                              QStringLiteral("按%1统计的%2分析报表").arg(by, word), b.bills, g, s, proc,
                              unsplit, unsplit, false, false, !unsplit && g == Group::Category};
            }
        }
    }
    return out;
}
} // namespace

const QList<Report> &Reports()
{
    // Built at the first call and unchanged afterwards, which keeps the pointers returned by
    // Choose valid.
    static const QList<Report> reports = build();
    return reports;
}

// Finds the table entry for the dialog's choices. Page 0 ignores the split and page 1 must match
// it: page 1, orders, category, by buyer gives TPurc_OrderMaterial_Analysis_ListRep6Frm. A
// grouping that belongs to the other page gives null.
const Report *Choose(int page, Bills bills, Group group, Split split)
{
    for (const Report &r : Reports()) {
        const bool firstPage = r.group == Group::Supplier || r.group == Group::Buyer;
        if (firstPage != (page == 0) || r.bills != bills || r.group != group || (page == 1 && r.split != split))
            continue;
        return &r;
    }
    return nullptr;
}

// The caption word also serves as the bill type handed to the price trend, so changing a word in
// the table changes that value too.
QString BillKind(Bills bills)
{
    for (const BillWords &b : kBills)
        if (b.bills == bills)
            return QString::fromUtf8(b.word);
    return {};
}

} // namespace purchaseanalysis

using purchaseanalysis::Bills;
using purchaseanalysis::Group;
using purchaseanalysis::Report;
using purchaseanalysis::Split;

namespace {
// The amount flag decides three things in the report form: a narrower column, the money format and
// a sum in the footer.
struct Col
{
    QString field, title;
    bool amount;
};

// The columns after "*": the name columns of the grouping and split, then the figures.
QList<Col> columnsOf(const Report &r)
{
    // The order of these steps is the order on screen. Category split by buyer gives PsortName,
    // fstr2, sl, je.
    QList<Col> cols;
    switch (r.group) {
    case Group::Supplier:
        cols << Col{QStringLiteral("fstrcustomerid"), QStringLiteral("供应商编号"), false}
             << Col{QStringLiteral("fstrcustomername"), QStringLiteral("供应商名称"), false};
        break;
    case Group::Buyer:
        cols << Col{QStringLiteral("fstr2"), QStringLiteral("采购人员"), false};
        break;
    case Group::Material:
        cols << Col{QStringLiteral("fstrproductname"), QStringLiteral("物料名称"), false};
        break;
    case Group::Category:
        cols << Col{QStringLiteral("PsortName"), QStringLiteral("分类名称"), false};
        break;
    }
    // Only second-page reports carry a split, so the supplier or buyer column is not added twice.
    if (r.split == Split::Supplier)
        cols << Col{QStringLiteral("fstrcustomername"), QStringLiteral("供应商名称"), false};
    else if (r.split == Split::Buyer)
        cols << Col{QStringLiteral("fstr2"), QStringLiteral("采购人员"), false};
    // First-page figures are called je1 to je3 and second-page ones sl and je; the pie's value
    // column is chosen by the same test.
    if (r.group == Group::Supplier || r.group == Group::Buyer) {
        cols << Col{QStringLiteral("je1"), QStringLiteral("采购金额"), true};
        if (r.bills != Bills::Order)
            cols << Col{QStringLiteral("je2"), QStringLiteral("已支付"), true} << Col{QStringLiteral("je3"), QStringLiteral("未支付"), true};
    } else {
        cols << Col{QStringLiteral("sl"), QStringLiteral("数量"), true} << Col{QStringLiteral("je"), QStringLiteral("金额"), true};
    }
    return cols;
}

// The grouping alone tells the page. The figure columns, the parameter t and the pie's value
// column all depend on this answer.
bool firstPage(const Report &r)
{
    return r.group == Group::Supplier || r.group == Group::Buyer;
}

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// ---- the report windows ----

namespace {
// The column naming a slice of the pie.
QString chartLabel(const purchaseanalysis::Report &report)
{
    // A slice is named by the grouping column, not by the split. Supplier leaves the switch and
    // shares the final return, which also covers a value outside the list.
    switch (report.group) {
    case purchaseanalysis::Group::Buyer:
        return QStringLiteral("fstr2");
    case purchaseanalysis::Group::Material:
        return QStringLiteral("fstrproductname");
    case purchaseanalysis::Group::Category:
        return QStringLiteral("PsortName");
    case purchaseanalysis::Group::Supplier:
        break;
    }
    return QStringLiteral("fstrcustomername");
}
} // namespace

TPurc_Analysis_ListRepFrm::TPurc_Analysis_ListRepFrm(const Report &report, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_report(report)
{
    // Drops the leading T, so TPurc_Invoice_Analysis_ListRep1Frm becomes
    // Purc_Invoice_Analysis_ListRep1Frm.
    setObjectName(report.className.mid(1));
    setWindowTitle(report.caption);
    // The window deletes itself once closed, so a caller must not use its pointer after the modal
    // call returns.
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    for (const Col &c : columnsOf(report)) {
        widgets::GridColumn *col = DBGridEh1->addColumn(c.field, c.title, c.amount ? 90 : 130);
        if (c.amount) {
            col->setFormatMarker(widgets::FormatMarker::Money);
            col->setFooterKind(widgets::FooterKind::Sum);
        }
    }
    DBGridEh1->setFooterVisible(true);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    row->addStretch();
    if (report.hint) {
        HintLbl = new QLabel(QStringLiteral("双击行查看明细"), Panel2);
        HintLbl->setObjectName(QStringLiteral("HintLbl"));
        row->addWidget(HintLbl);
    }
    if (report.chart) {
        // The pie reads the grid's own columns, so the label and value fields named here must be
        // among those that columnsOf adds.
        m_pie = new widgets::GridPie(DBGridEh1, Panel2, QStringLiteral("Chart1"), chartLabel(report),
                                     firstPage(report) ? QStringLiteral("je1") : QStringLiteral("je"));
        CheckBox1 = m_pie->checkBox();
        Chart1 = m_pie->chart();
        Chart1->setLegendVisible(false);
        row->addWidget(CheckBox1);
        m_pie->hideWithGrid(SeachBtn);
        m_pie->hideWithGrid(HintLbl);
    }
    // If the panel already has a box layout, the row goes in on top of it; a panel without a
    // layout takes the row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, row);
    else
        Panel2->setLayout(row);

    // OpenTrend takes the supplier from the query's current record, so the clicked row and column
    // are not passed on.
    if (report.drill)
        connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { OpenTrend(); });
    actSearch->setVisible(false);
    actSet->setVisible(report.settings);
    // Until the dialog writes its inputs: every supplier over the default window.
    AnalysisStartDate = LastMonthStartDate.isValid() ? LastMonthStartDate : QDate::currentDate().addMonths(-1);
    AnalysisEndDate = PeriodEndDate.isValid() ? PeriodEndDate : QDate::currentDate();
    // Gives the window a complete statement from the default dates, so it can also be shown
    // without the dialog.
    Prepare();
    OpenOnShow = true;
    FormCreate();
}

// Turns the Analysis fields into statement, parameters and heading. The values are copied, so a
// field changed later has no effect until this runs again.
void TPurc_Analysis_ListRepFrm::Prepare()
{
    const bool first = firstPage(m_report);
    QVariantMap params{{QStringLiteral("id"), AnalysisId},
                       {QStringLiteral("s"), dayText(AnalysisStartDate)},
                       {QStringLiteral("e"), dayText(AnalysisEndDate)}};
    // The parameter t and the second argument of AnalysisStatement follow the same test and must
    // stay together, or the statement and its parameters would no longer match.
    if (!first)
        params.insert(QStringLiteral("t"), AnalysisType);
    ListSQL = purclists::AnalysisStatement(m_report.procedure, !first);
    ListParams = params;
    Label1->setText(AnalysisHeading + QStringLiteral(" 日期从 ") + dayText(AnalysisStartDate) + QStringLiteral(" 到")
                    + dayText(AnalysisEndDate) + (m_report.suffix ? QStringLiteral(" 双击行查看明细") : QString()));
}

void TPurc_Analysis_ListRepFrm::onFormShow()
{
    // The statement was opened by the base already when the inputs came before the show.
    resize(580, 400);
    // The pie is filled from the opened rows, so this belongs after the opening and not in the
    // constructor.
    fillChart();
}

void TPurc_Analysis_ListRepFrm::fillChart()
{
    // m_pie exists only in reports that have a chart.
    if (m_pie)
        m_pie->fill();
}

bool TPurc_Analysis_ListRepFrm::OpenTrend()
{
    db::Query *q = listQuery();
    // The pointer is tested before it is used, so the order of these conditions matters. An empty
    // report has no supplier to drill into.
    if (!m_report.drill || !q || !q->isActive() || q->isEmpty())
        return false;
    const QString supplier = q->value(QStringLiteral("fstrcustomerid")).toString().trimmed();
    // The cast gives null if the window could not be had or is of another class; the drill then
    // ends without opening anything.
    auto *w = qobject_cast<TPurc_PriceTrend_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_PriceTrend_ListRepFrm")));
    if (!w)
        return false;
    // The trend shows the analysed bills, so an order analysis drills into orders.
    const QString kind = purchaseanalysis::BillKind(m_report.bills);
    const purchaseprices::Statement s = purchaseprices::TrendBills(supplier, AnalysisStartDate, AnalysisEndDate, kind);
    // These fields have to be filled before the modal call, which returns only after the trend is
    // closed. The same bill word goes into the statement and into SourceBillType, so the two
    // agree.
    w->DetailSQL = s.sql;
    w->DetailParams = s.params;
    w->SourceBillType = kind;
    w->SupplierId = supplier;
    DialogService::current().execModal(w);
    return true;
}

// ---- the condition dialog ----

namespace {
// Qt makes radio buttons under one parent exclude each other, so the parent must be the group box
// and not the page; otherwise bills and groupings would switch each other off.
QRadioButton *radio(QWidget *parent, QLayout *layout, const char *name, const char *text)
{
    auto *b = new QRadioButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new widgets::DateBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    e->setCalendarPopup(true);
    return e;
}

// A group box of radio buttons that start with none chosen.
QGroupBox *group(QWidget *parent, const char *name, const char *title)
{
    auto *g = new QGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QLatin1String(name));
    // The layout installs itself on the box, and callers fetch it again through layout() to add
    // their buttons.
    new QHBoxLayout(g);
    return g;
}

// Places two date boxes that already exist; their pages own them.
QHBoxLayout *dateRow(QWidget *parent, QDateEdit *from, QDateEdit *to)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("日期"), parent));
    row->addWidget(new QLabel(QStringLiteral("从"), parent));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("到"), parent));
    row->addWidget(to);
    row->addStretch();
    return row;
}

// Gives no value while none of the three is chosen. The groups start that way, so Confirm has to
// check the result.
std::optional<Bills> chosenBills(QRadioButton *invoice, QRadioButton *order, QRadioButton *receipt)
{
    if (invoice->isChecked())
        return Bills::Invoice;
    if (order->isChecked())
        return Bills::Order;
    if (receipt->isChecked())
        return Bills::Receipt;
    return std::nullopt;
}
} // namespace

TPurc_Analysis_DocuFrm::TPurc_Analysis_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Purc_Analysis_DocuFrm"));
    setWindowTitle(QStringLiteral("采购分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Made without a parent; addTab below hands the page over to the tab widget.
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto *v1 = new QVBoxLayout(page1);
    QGroupBox *docs1 = group(page1, "DocGrp1", "单据");
    InvoiceRb1 = radio(docs1, docs1->layout(), "InvoiceRb1", "采购发票");
    OrderRb1 = radio(docs1, docs1->layout(), "OrderRb1", "采购订单");
    ReceiptRb1 = radio(docs1, docs1->layout(), "ReceiptRb1", "采购入库");
    QGroupBox *modes1 = group(page1, "ModeGrp1", "统计方式");
    SupplierRb = radio(modes1, modes1->layout(), "SupplierRb", "按供应商统计");
    BuyerRb = radio(modes1, modes1->layout(), "BuyerRb", "按采购人员统计");
    StartDtp1 = dateEdit(page1, "StartDtp1");
    EndDtp1 = dateEdit(page1, "EndDtp1");
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(new QLabel(QStringLiteral("供应商"), page1));
    SupplierIdEdt = new QLineEdit(page1);
    SupplierIdEdt->setObjectName(QStringLiteral("SupplierIdEdt"));
    SupplierBtn = new QToolButton(page1);
    SupplierBtn->setObjectName(QStringLiteral("SupplierBtn"));
    SupplierBtn->setText(QStringLiteral("..."));
    supplierRow->addWidget(SupplierIdEdt);
    supplierRow->addWidget(SupplierBtn);
    widgets::openWithKeys(SupplierIdEdt, SupplierBtn);
    supplierRow->addWidget(new QLabel(QStringLiteral("名称"), page1));
    SupplierNameEdt = new QLineEdit(page1);
    SupplierNameEdt->setObjectName(QStringLiteral("SupplierNameEdt"));
    supplierRow->addWidget(SupplierNameEdt, 1);
    // Only the picker writes the supplier; backspace clears it, other keys do nothing.
    for (QLineEdit *e : {SupplierIdEdt, SupplierNameEdt}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    v1->addWidget(docs1);
    v1->addWidget(modes1);
    v1->addLayout(dateRow(page1, StartDtp1, EndDtp1));
    v1->addLayout(supplierRow);
    v1->addStretch();

    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto *v2 = new QVBoxLayout(page2);
    QGroupBox *docs2 = group(page2, "DocGrp2", "单据");
    InvoiceRb2 = radio(docs2, docs2->layout(), "InvoiceRb2", "采购发票");
    OrderRb2 = radio(docs2, docs2->layout(), "OrderRb2", "采购订单");
    ReceiptRb2 = radio(docs2, docs2->layout(), "ReceiptRb2", "采购入库");
    QGroupBox *modes2 = group(page2, "ModeGrp2", "统计方式");
    MaterialRb = radio(modes2, modes2->layout(), "MaterialRb", "按物料统计");
    CategoryRb = radio(modes2, modes2->layout(), "CategoryRb", "按分类统计");
    auto *splitRow = new QHBoxLayout;
    SplitSupplierChk = new QCheckBox(QStringLiteral("按供应商统计"), page2);
    SplitSupplierChk->setObjectName(QStringLiteral("SplitSupplierChk"));
    SplitBuyerChk = new QCheckBox(QStringLiteral("按采购人员统计"), page2);
    SplitBuyerChk->setObjectName(QStringLiteral("SplitBuyerChk"));
    splitRow->addWidget(SplitSupplierChk);
    splitRow->addWidget(SplitBuyerChk);
    splitRow->addStretch();
    // Ticking one with the mouse clears the other.
    connect(SplitSupplierChk, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SplitBuyerChk->setChecked(false);
    });
    // The clicked signal is not sent by setChecked, so clearing the other box does not run that
    // box's handler in turn.
    connect(SplitBuyerChk, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SplitSupplierChk->setChecked(false);
    });
    StartDtp2 = dateEdit(page2, "StartDtp2");
    EndDtp2 = dateEdit(page2, "EndDtp2");
    v2->addWidget(docs2);
    v2->addWidget(modes2);
    v2->addLayout(splitRow);
    v2->addLayout(dateRow(page2, StartDtp2, EndDtp2));
    v2->addStretch();

    // The tab order carries meaning: Confirm takes index 0 as the supplier and buyer page, and so
    // does the show handler.
    PageControl1->addTab(page1, QStringLiteral("供应商"));
    PageControl1->addTab(page2, QStringLiteral("物料名称"));

    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Confirm's result is dropped and it does not close the dialog, so after a report is closed
    // the user can choose another one.
    connect(OkBtn, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SupplierBtn, &QToolButton::clicked, this, [this] { PickSupplier(); });

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(10, 30, 10, 10);
    box->addWidget(PageControl1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    box->addLayout(buttons);
    resize(460, 320);
    FormCreate();
}

void TPurc_Analysis_DocuFrm::onFormShow()
{
    // Without a valid stored date the range starts one month back. QDate::addMonths shortens to
    // the last day where needed, so 31 May becomes 30 April.
    const QDate from = LastMonthStartDate.isValid() ? LastMonthStartDate : QDate::currentDate().addMonths(-1);
    const QDate to = PeriodEndDate.isValid() ? PeriodEndDate : QDate::currentDate();
    // Both pages start with the same range but keep separate boxes, so a later change on one page
    // leaves the other alone.
    for (QDateEdit *e : {StartDtp1, StartDtp2})
        e->setDate(from);
    for (QDateEdit *e : {EndDtp1, EndDtp2})
        e->setDate(to);
    PageControl1->setCurrentIndex(0);
    // The supplier is emptied at each showing; the radio buttons and split boxes are not touched
    // here.
    SupplierIdEdt->clear();
    SupplierNameEdt->clear();
}

bool TPurc_Analysis_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == SupplierIdEdt || watched == SupplierNameEdt) && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
            // Number and name are cleared together whichever box has the focus, so a name cannot
            // be left standing without its number.
            SupplierIdEdt->clear();
            SupplierNameEdt->clear();
        }
        // Returning true swallows the key before the box sees it; only keys that
        // PickerBoxPassesKey lets through go on.
        return !PickerBoxPassesKey(static_cast<QKeyEvent *>(event), watched);
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TPurc_Analysis_DocuFrm::PickSupplier()
{
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_SupplyFrm"));
    // No pick leaves the former supplier in place.
    if (!picked)
        return;
    SupplierIdEdt->setText(picked->value(QStringLiteral("fstrSupplyID")).toString().trimmed());
    SupplierNameEdt->setText(picked->value(QStringLiteral("fstrSupplyName")).toString().trimmed());
}

// Opens the report for the current page's choices. It returns false, without a message, when the
// bill kind or grouping is missing, no table entry fits or the window cannot be had; it returns
// true only after the report has been closed.
bool TPurc_Analysis_DocuFrm::Confirm()
{
    const bool first = PageControl1->currentIndex() == 0;
    const std::optional<Bills> bills =
        first ? chosenBills(InvoiceRb1, OrderRb1, ReceiptRb1) : chosenBills(InvoiceRb2, OrderRb2, ReceiptRb2);
    std::optional<Group> grouping;
    // A grouping is set only from the page in front, so choices left on the other page have no
    // influence.
    if (first && (SupplierRb->isChecked() || BuyerRb->isChecked()))
        grouping = SupplierRb->isChecked() ? Group::Supplier : Group::Buyer;
    if (!first && (MaterialRb->isChecked() || CategoryRb->isChecked()))
        grouping = MaterialRb->isChecked() ? Group::Material : Group::Category;
    if (!bills || !grouping)
        return false;
    // Both ticked (only the keyboard can) splits by buyer.
    const Split split = first ? Split::None
                              : SplitBuyerChk->isChecked()    ? Split::Buyer
                              : SplitSupplierChk->isChecked() ? Split::Supplier
                                                              : Split::None;
    // On the second page, receipts by material with both boxes ticked become a split by buyer,
    // which finds TPurc_InStorageMaterial_Analysis_ListRep3Frm.
    const Report *report = purchaseanalysis::Choose(first ? 0 : 1, *bills, *grouping, split);
    if (!report)
        return false;
    auto *w = qobject_cast<TPurc_Analysis_ListRepFrm *>(EnsureRegisteredWindow(report->className));
    if (!w)
        return false;
    // The second page has no supplier box, so its reports get an empty number and heading, even if
    // a supplier is still entered on the first page.
    w->AnalysisId = first ? SupplierIdEdt->text() : QString();
    w->AnalysisHeading = first ? SupplierNameEdt->text() : QString();
    // The split as the procedure's parameter: "0" by supplier, "1" by buyer, empty when unsplit.
    // The first page does not send it at all.
    w->AnalysisType = first ? QString() : split == Split::Supplier ? QStringLiteral("0") : split == Split::Buyer ? QStringLiteral("1") : QString();
    w->AnalysisStartDate = first ? StartDtp1->date() : StartDtp2->date();
    w->AnalysisEndDate = first ? EndDtp1->date() : EndDtp2->date();
    // The constructor already prepared a statement from the defaults; this call replaces it with
    // one that holds the values written above.
    w->Prepare();
    DialogService::current().execModal(w);
    return true;
}

// Has to run before the dialog or a report is asked for. Reports are registered under the class
// names from the table, which is how Confirm finds them.
void RegisterPurchaseAnalysisWindows()
{
    RegisterWindow(QStringLiteral("TPurc_Analysis_DocuFrm"), WindowKind::List, [] { return new TPurc_Analysis_DocuFrm; });
    // All reports share one form class. The lambda holds its own copy of the report, so a window
    // made much later still gets the right one.
    for (const Report &r : purchaseanalysis::Reports())
        RegisterWindow(r.className, WindowKind::Report, [r] { return new TPurc_Analysis_ListRepFrm(r); });
}
