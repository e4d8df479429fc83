// The supplier statement and the purchase receipt lines not invoiced: the two payables reports
// with controls of their own beside the configured list.
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/GridOutput.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "finance/Finan_AP_Lists.h"
#include "finance/Finan_AP_Rules.h"
#include "platform/data/Query.h"
#include "platform/system/IniFile.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridLayoutStore.h"
#include "production/ProduceFilterTree.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
const QString SettingsFile = QStringLiteral("BaseRegSet.ini");

// Builds a fresh object over the same file at each call: the constructor reads through one and
// closeEvent writes through another, so nothing stays open between them.
sys::IniFile settings()
{
    return sys::IniFile(widgets::GridLayoutStore::configFile(SettingsFile));
}

// Reload parses the members back with this same pattern, so the two must change together. An
// invalid date gives an empty string.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// ---- supplier statement ----

TFinan_SupplierContact_ListRepFrm::TFinan_SupplierContact_ListRepFrm(QWidget *parent)
    : TFinan_APReport_ListRepFrm(apreport::Kind::Statement, parent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    // Index 1 places the row directly below the first item already in the panel's layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(1, row);
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    row->addWidget(Label2);
    row->addStretch();
    // The number edit sits in the blank of the check box's caption.
    MonthsChk = new QCheckBox(QStringLiteral("默认显示前       个月"), Panel2);
    MonthsChk->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(MonthsChk);
    // The edit is a child of the check box, so the position set below counts from the check box's
    // own corner. Offset and width fit the gap in the caption; changing the caption's text means
    // adjusting both.
    MonthsEdt = new QLineEdit(MonthsChk);
    MonthsEdt->setObjectName(QStringLiteral("Edit1"));
    // The validator limits typing only. Text set from the settings file bypasses it, and the box
    // may be left blank, which is why Reload tests the conversion again.
    MonthsEdt->setValidator(new QIntValidator(0, 120, MonthsEdt));
    MonthsEdt->setFixedWidth(28);
    MonthsEdt->move(82, 0);
    NoDetailChk = new QCheckBox(QStringLiteral("不显示明细"), Panel2);
    NoDetailChk->setObjectName(QStringLiteral("CheckBox2"));
    row->addWidget(NoDetailChk);
    {
        const sys::IniFile ini = settings();
        // Section and keys are those closeEvent writes. The section is the window's object name,
        // so it must be the same here as it is at closing.
        MonthsChk->setChecked(ini.readBool(objectName(), QStringLiteral("CheckBox1.Checked")));
        MonthsEdt->setText(ini.readString(objectName(), QStringLiteral("Edit1.Text")));
    }
    // Filters the rows already loaded, without asking the server again. With no open query a
    // toggle does nothing. Reload relies on the untick branch to lift the filter before it loads a
    // new statement.
    connect(NoDetailChk, &QCheckBox::toggled, this, [this](bool on) {
        db::Query *q = listQuery();
        if (!q || !q->isActive())
            return;
        if (!on) {
            q->setFiltered(false);
            return;
        }
        // Only the dated rows: the documents, not their lines.
        q->setFilterFunction([](const db::DataSet &r) {
            const db::Field *f = r.findField(QStringLiteral("tallyDATE"));
            // A row set without the column counts as undated, so its rows are hidden rather than
            // causing an error.
            return f && !f->isNull();
        });
        q->setFiltered(true);
    });
    // Drops the handlers connected with this window as receiver, so the one connected below runs
    // alone. The disconnect has to come first, or it would remove the new handler too. Print and
    // refresh follow the same pattern.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] {
        TSyst_ConditionFiltrate7Frm::Values v;
        if (!TSyst_ConditionFiltrate7Frm::Ask(v))
            return;
        // The answers go into the members because Reload, the print heading and a later refresh
        // all work from them. A cancelled dialog has returned by now and leaves the former
        // statement as it was.
        ReportSupplierId = v.supplierId;
        ReportSupplierName = v.supplierName;
        ReportStartDate = dayText(v.start);
        ReportEndDate = dayText(v.end);
        Label1->setText(QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate);
        Label2->setText(QStringLiteral("供应商名称：") + ReportSupplierName);
        Reload();
    });
    disconnect(actPrint, &QAction::triggered, this, nullptr);
    connect(actPrint, &QAction::triggered, this, [this] { PrintStatement(); });
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] { Reload(); });
    FormCreate();
}

// Loads the statement from the supplier and date members. Without a supplier it returns at once,
// so a window shown with none handed in stays unloaded until the search dialog supplies one.
void TFinan_SupplierContact_ListRepFrm::Reload()
{
    db::Query *q = listQuery();
    if (!q || ReportSupplierId.trimmed().isEmpty())
        return;
    QDate start = QDate::fromString(ReportStartDate, QStringLiteral("yyyy-MM-dd"));
    QDate end = QDate::fromString(ReportEndDate, QStringLiteral("yyyy-MM-dd"));
    bool ok = false;
    const int months = MonthsEdt->text().trimmed().toInt(&ok);
    // With the box ticked, the months back from the login date replace whatever range the members
    // held. Zero is a valid number here; a blank edit fails the conversion, and the members' dates
    // then stand.
    if (MonthsChk->isChecked() && ok) {
        const apreport::Range r = apreport::RecentMonths(LoginDate, months);
        start = r.start;
        end = r.end;
        // Written back so that the label and the printed heading name the range actually loaded.
        ReportStartDate = dayText(start);
        ReportEndDate = dayText(end);
        Label1->setText(QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate);
    }
    const apreport::Statement s = apreport::SupplierStatement(ReportSupplierId, PaymentSourceType, start, end);
    ListSQL = s.sql;
    ListParams = s.params;
    // Must precede the load. If the box was ticked, this fires its handler, which takes the filter
    // off the open query, and the new statement then starts with its detail lines showing. If it
    // was unticked, no signal is sent.
    NoDetailChk->setChecked(false);
    load(s.sql, s.params);
}

// Prints the grid with a heading made from the report members, not from the rows. Reload keeps
// those members in step with the loaded range. The day of printing is today's date on this
// machine, not the login date.
bool TFinan_SupplierContact_ListRepFrm::PrintStatement()
{
    gridexport::PrintSetup setup;
    setup.headerLines = {ReportSupplierName + QStringLiteral("往来表"), QString(),
                         u'(' + ReportStartDate + QStringLiteral("----") + ReportEndDate + u')', QString()};
    setup.footerLeft = QStringLiteral("编制单位:") + CompanyName;
    setup.footerRight = QStringLiteral("打印日期：") + dayText(QDate::currentDate());
    setup.fitToPageWidth = true;
    return ListPrintGrid(*DBGridEh1, setup, QStringLiteral("打印") + windowTitle() + QStringLiteral(" 打印日期：") + dayText(QDate::currentDate()),
                         listform::HasListPrintRight(PrintRight));
}

// Qt also sends a show event when a minimised window is restored, so the statement is read again
// then and the detail box is unticked.
void TFinan_SupplierContact_ListRepFrm::showEvent(QShowEvent *event)
{
    TFinan_APReport_ListRepFrm::showEvent(event);
    // Every showing loads the statement for the inputs it was handed.
    Reload();
}

// Stores the tick and the months before the base handles the event, so they are kept whatever the
// base decides about closing. The text is saved as it stands, blank included.
void TFinan_SupplierContact_ListRepFrm::closeEvent(QCloseEvent *event)
{
    sys::IniFile ini = settings();
    ini.writeBool(objectName(), QStringLiteral("CheckBox1.Checked"), MonthsChk->isChecked());
    ini.writeString(objectName(), QStringLiteral("Edit1.Text"), MonthsEdt->text());
    ini.save();
    TFinan_APReport_ListRepFrm::closeEvent(event);
}

// ---- purchase receipt lines not invoiced ----

TFinan_NotInvoiced_ListRepFrm::TFinan_NotInvoiced_ListRepFrm(QWidget *parent)
    : TFinan_APReport_ListRepFrm(apreport::Kind::NotInvoiced, parent)
{
    // The statement depends on the tolerance alone, so it can be fixed here; the supplier
    // statement has to wait for its inputs.
    const apreport::Statement s = apreport::ReceiptsNotInvoiced(OpenItemTolerance);
    ListSQL = s.sql;
    ListParams = s.params;
    OpenOnShow = true;
    FilterSource = QStringLiteral("Cggl_RKD_View");
    FilterCondition = apreport::NotInvoicedFilterCondition();
    // The key must match the :tolerance placeholder in the filter condition.
    FilterParams = {{QStringLiteral("tolerance"), OpenItemTolerance}};
    Label1->setText(windowTitle());

    if (OptionOn(QStringLiteral("YbszCbm14"))) {
        using production::FilterRoot;
        // The branches count back from the first of the login month. For a login on 17 May the
        // cut-off dates are 1 May, 1 April and 1 March, so the lists overlap: a line made in
        // February meets all three date limits.
        const QDate first(LoginDate.year(), LoginDate.month(), 1);
        QList<FilterRoot> roots;
        roots << production::QueryRoot(QStringLiteral("全部未开票单据"), s.sql, s.params);
        const char *const monthsBack[] = {"一个月前未开票单据", "二个月前未开票单据", "三个月前未开票单据"};
        for (int i = 0; i < 3; ++i) {
            const apreport::Statement before = apreport::ReceiptsNotInvoiced(OpenItemTolerance, first.addMonths(-i));
            roots << production::QueryRoot(QString::fromUtf8(monthsBack[i]), before.sql, before.params);
        }
        FilterRoot supplier = production::ValueRoot(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName"));
        supplier.compare = production::FilterCompare::Contains;
        roots << supplier << production::ValueRoot(QStringLiteral("按物料名称过滤"), QStringLiteral("fstrProductName"));
        LeftTrew = new production::ProduceFilterTree(this);
        LeftTrew->setObjectName(QStringLiteral("LeftTrew"));
        LeftTrew->setSortColumn(QStringLiteral("fstrSupplyName"));
        LeftTrew->setRoots(roots);
        production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
        LeftTrew->setRows(listQuery());
        // A branch with its own statement is loaded with that statement's parameters. ListSQL and
        // ListParams are not changed here, so they go on describing the whole list.
        LeftTrew->setQueryRunner([this](const FilterRoot &root) { load(root.sql, root.params); });
        // Added beside the existing refresh handlers, with no disconnect as in the supplier
        // statement. It is connected only when the option has created the tree.
        connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("调整"));
    N1->setObjectName(QStringLiteral("N1"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right is asked at each opening of the menu, so the entry follows the current answer
    // rather than the one at construction.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        N1->setVisible(wq::CloseAllowed(apreport::NotInvoicedClose()));
        PopupMenu1->popup(DBGridEh1->mapToGlobal(p));
    });
    connect(N1, &QAction::triggered, this, [this] { CloseLine(); });
    FormCreate();
}

// Closes the current line and returns what RunClose reports. No list or an exception gives false.
// The exception is reported here because this runs from a menu signal, and exceptions must not
// travel through Qt's event loop.
bool TFinan_NotInvoiced_ListRepFrm::CloseLine()
{
    db::Query *q = listQuery();
    if (!q)
        return false;
    try {
        // The list stays as it is; refresh shows the line gone.
        return wq::RunClose(apreport::NotInvoicedClose(), *q, {});
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
}
