/*
 * Shows two receivables lists, a customer's uncleared items and a customer's statement, and opens
 * a single adjustment on its card. The opener sets the customer and date properties before showing
 * a window, because onFormShow reads them to build the statement, keeps it in ListSQL and
 * ListParams and runs it on the list query. A press in the bill number column opens the bill of
 * the query's current row. The statement window can also load again from its filter dialog or the
 * refresh action, and it keeps its month setting on the workstation.
 */
#include "finance/Finan_AR_StatementUnt.h"
#include "core/AppErrorHandler.h"
#include "core/BillOpener.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/GridOutput.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/ReceivableLists.h"
#include "core/ReportInputs.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_AR_Rules.h"
#include "finance/Finan_AdjustReceivableAndDue_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridLayoutStore.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QIntValidator>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>

using widgets::FooterKind;

namespace {
// Where the report lists keep their layouts on the workstation.
const QString StatementLayoutFile = QStringLiteral("ReportSet.ini");
} // namespace

namespace {
struct Col
{
    const char *field, *title;
    int width;
};

void addColumns(widgets::DataGrid *grid, std::initializer_list<Col> cols)
{
    // Titles are decoded as UTF-8 because they hold Chinese text; field names are plain ASCII, for
    // which Latin-1 is enough.
    for (const Col &c : cols)
        grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
}

// Bill numbers show the number their last six characters make; the arrow column its picture.
void drawShortNumbers(widgets::DataGrid *grid, const QString &field, std::function<bool(int row)> red = {}, bool arrow = false)
{
    // With arrow, a filled number cell shows the arrow a click there follows, its text after it.
    if (widgets::GridColumn *c = arrow ? grid->columnByField(field) : nullptr)
        c->setTextIndent(widgets::RowArrowRoom());
    // The hook runs long after this call returns, so it holds its own copies of the field name and
    // the red test.
    grid->setCellDrawHook([grid, field, red, arrow](widgets::DataGrid::CellPaint &cell) {
        if (red && red(cell.row))
            cell.foreground = Qt::red;
        const bool number = cell.gridColumn && cell.gridColumn->fieldName().compare(field, Qt::CaseInsensitive) == 0;
        // Only the painted text is shortened. The query keeps the full number, which is what
        // opening a bill reads.
        if (number)
            cell.text = arrep::ShortBillNo(cell.text);
        // Colour and text have to be set before the default drawing, and the arrow painted after
        // it, or the cell would cover the arrow.
        cell.drawDefault();
        if (arrow && number && !cell.text.trimmed().isEmpty()) {
            const QImage img = widgets::RowArrowImage();
            // The arrow is centred on the row: with the cell's centre at 30 and an image 12 high,
            // its top is at 24.
            cell.painter->drawImage(QPoint(cell.rect.left() + 1, cell.rect.center().y() - img.height() / 2), img);
        }
    });
}

// A bill of the list opened by its kind; an adjustment on its card over a dataset holding it.
bool openBill(const QString &kind, const QString &no)
{
    return OpenBillOfKind(kind, no);
}
} // namespace

bool OpenAdjustmentCard(const QString &tjd)
{
    // The adjustment card over a dataset holding that one adjustment.
    auto *card = new TFinan_AdjustReceivableAndDue_DocuFrm(QApplication::activeWindow());
    // Qt::Dialog makes the card a window of its own although it has a parent.
    card->setWindowFlags(Qt::Dialog);
    // The card owns the query, so deleting the card below frees both.
    auto *qry = new db::Query(card);
    qry->setConnection(CommonConnection());
    const arrep::Statement s = arrep::AdjustmentByNo(tjd);
    OpenSQL(*qry, s.sql, s.params);
    card->setAdjustmentDataSet(qry);
    DialogService::current().execModal(card);
    delete card;
    // True means the card was shown, even when no adjustment has this number.
    return true;
}

// ---- uncleared receivables ----

TFinan_NotGatheringDocu_ListRepFrm::TFinan_NotGatheringDocu_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"));
    setWindowTitle(QStringLiteral("未清到期应收(按客户)"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    actSearch->setVisible(false);
    actSearch->setEnabled(false);
    Label12 = AddReportHeading(*this, QStringLiteral("Label12"));
    AddOpenItemColumns(*DBGridEh1, false);
    drawShortNumbers(DBGridEh1, QStringLiteral("DJH"));
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // The column is tested by its position, 1, and not by field name, so a change to the
        // column order also changes which column opens a bill. The pressed row is not passed on;
        // OpenCurrentBill takes the query's current one.
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentBill();
    });
    FormCreate();
}

void TFinan_NotGatheringDocu_ListRepFrm::onFormShow()
{
    // The fallback is written into the property, so the heading and the statement use the same
    // date.
    if (ClosingDate.isEmpty())
        ClosingDate = reportinputs::DateText(LoginDate);
    Label12->setText(QStringLiteral("结帐日期为 ") + ClosingDate);
    const arrep::Statement s = arrep::Uncleared(ReportCustomerId, ClosingDate, ReceiptSourceType);
    ListSQL = s.sql;
    ListParams = s.params;
    // A failing statement is reported here and does not reach the caller; the date formats are
    // applied only after a successful open.
    try {
        OpenSQL(*listQuery(), ListSQL, ListParams);
        listform::ApplyDateFormats(*DBGridEh1);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

bool TFinan_NotGatheringDocu_ListRepFrm::OpenCurrentBill()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    // The kind is compared exactly below, so trailing blanks in the stored value are trimmed
    // first.
    const QString kind = q->value(QStringLiteral("fstrsType")).toString().trimmed();
    if (kind != QStringLiteral("送货单") && kind != QStringLiteral("销售发票"))
        return false;
    return openBill(kind, q->value(QStringLiteral("DJH")).toString());
}

// ---- customer statement ----

TFinan_CheckCusAccounts_ListRepFrm::TFinan_CheckCusAccounts_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_CheckCusAccounts_ListRepFrm"));
    setWindowTitle(QStringLiteral("客户对帐表"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    // The statement keeps its bills in date order.
    DBGridEh1->setTitleSort(false);
    // Label1 and CustomerLbl are null until this call, and later code uses them without a check.
    AddStatementHeading(*this, Label1, CustomerLbl);

    DetailChk = new QCheckBox(QStringLiteral("不显示明细"), BottomPnl);
    DetailChk->setObjectName(QStringLiteral("CheckBox1"));
    MonthsChk = new QCheckBox(QStringLiteral("默认显示前"), BottomPnl);
    MonthsChk->setObjectName(QStringLiteral("CheckBox2"));
    MonthsEdt = new QLineEdit(BottomPnl);
    MonthsEdt->setObjectName(QStringLiteral("DBNumberEditEh1"));
    // The validator limits typing to 0 to 999, but the box can still be left empty, which is why
    // onFormShow checks the conversion.
    MonthsEdt->setValidator(new QIntValidator(0, 999, MonthsEdt));
    MonthsEdt->setMaximumWidth(40);
    // Positions 0 to 3 put the controls ahead of what the panel already holds, so that the tick,
    // the number and "个月" read as one phrase.
    if (auto *box = qobject_cast<QBoxLayout *>(BottomPnl->layout())) {
        box->insertWidget(0, DetailChk);
        box->insertWidget(1, MonthsChk);
        box->insertWidget(2, MonthsEdt);
        box->insertWidget(3, new QLabel(QStringLiteral("个月"), BottomPnl));
    }

    addColumns(DBGridEh1, {{"rowno", "#", 30},
                           {"tallyDATE", "日期", 85},
                           {"BILLNO", "单据号", 100},
                           {"billtype", "业务类型 ", 70},
                           {"PSTYLE", "规格", 120},
                           {"PQUANTITY", "数量", 70},
                           {"PUNIT", "单位", 40},
                           {"PMONEY", "印件金额", 80},
                           {"YSMONEY", "销售金额", 80},
                           {"FPNO", "发票号码", 80},
                           {"SKMONEY", "收款金额", 80},
                           {"QMMONEY", "余额", 90}});
    // The lookups from here on are used without a null check, so a field removed from the list
    // above has to go from these lines too.
    DBGridEh1->columnByField(QStringLiteral("tallyDATE"))->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    DBGridEh1->columnByField(QStringLiteral("tallyDATE"))->setFooterKind(FooterKind::Text);
    DBGridEh1->columnByField(QStringLiteral("tallyDATE"))->setFooterText(QStringLiteral("总合计："));
    for (const char *f : {"PMONEY", "YSMONEY", "SKMONEY", "QMMONEY"})
        DBGridEh1->columnByField(QLatin1String(f))->setFormatMarker(widgets::FormatMarker::Money);
    // Only the sales and receipt amounts are totalled; the balance and the printed-item amount get
    // no sum.
    for (const char *f : {"YSMONEY", "SKMONEY"})
        DBGridEh1->columnByField(QLatin1String(f))->setFooterKind(FooterKind::Sum);
    // Rows of kind "退货单" are drawn in red. The hook may paint before the statement is opened,
    // hence the test for an active query, and it reads the painted row, not the current one.
    drawShortNumbers(DBGridEh1, QStringLiteral("BILLNO"), [this](int row) {
        db::Query *q = listQuery();
        return q && q->isActive() && q->valueAt(row, q->fieldIndex(QStringLiteral("billtype"))).toString().trimmed()
                                         == QStringLiteral("退货单");
    }, true);
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // The position is looked up by field on each press, so the test still finds the column
        // after it has moved.
        const int col = DBGridEh1->columnIndex(DBGridEh1->columnByField(QStringLiteral("BILLNO")));
        if (col >= 0 && IsXInColumn(*DBGridEh1, col, pos.x()))
            OpenCurrentBill();
    });
    connect(DetailChk, &QCheckBox::toggled, this, [this](bool on) {
        db::Query *q = listQuery();
        // Before the first load there is nothing to filter; load applies the tick itself once the
        // rows are there.
        if (!q || !q->isActive())
            return;
        // Only the bills' own rows carry a date; their printed-item lines do not.
        if (on) {
            q->setFilter(QStringLiteral("not (tallyDATE is null)"));
            q->setFiltered(true);
        } else {
            q->setFiltered(false);
        }
    });
    // The function menu's filter asks for a customer and dates; print adds the customer's
    // contact lines to the page header.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] { FilterClick(); });
    // Connecting adds a handler and does not replace one, so any handler this object already has
    // on the action is dropped first; otherwise one click could run both.
    disconnect(actPrint, &QAction::triggered, this, nullptr);
    connect(actPrint, &QAction::triggered, this, [this] { PrintStatement(); });
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    // Refresh calls load and not onFormShow, so dates chosen in the filter are not overwritten by
    // the month setting.
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (!ReportCustomerId.trimmed().isEmpty())
            load();
    });
    FormCreate();
    // The workstation keeps "默认显示前 N 个月" from one statement to the next.
    const widgets::GridLayoutStore store(widgets::GridLayoutStore::configFile(StatementLayoutFile), objectName());
    // Both controls have to be restored before the window is shown, since onFormShow derives the
    // dates from them.
    store.restoreControl(MonthsChk);
    store.restoreControl(MonthsEdt);
}

void TFinan_CheckCusAccounts_ListRepFrm::closeEvent(QCloseEvent *event)
{
    // File and object name have to match those used in the constructor, or the saved values would
    // not be found again.
    widgets::GridLayoutStore store(widgets::GridLayoutStore::configFile(StatementLayoutFile), objectName());
    store.saveControl(MonthsChk);
    store.saveControl(MonthsEdt);
    store.save();
    TVazozodarir_OperationRptListFrm::closeEvent(event);
}

void TFinan_CheckCusAccounts_ListRepFrm::onFormShow()
{
    // Without a customer the window opens with no rows, and the filter can supply one.
    if (ReportCustomerId.trimmed().isEmpty())
        return;
    bool ok = false;
    const int n = MonthsEdt->text().trimmed().toInt(&ok);
    // A ticked box with a valid number replaces the opener's dates; with an empty box the
    // conversion fails and they stay. Logged in on 20 May 2024 with 2 months, the period runs from
    // 1 March to 21 May; 0 months starts at 1 May.
    if (MonthsChk->isChecked() && ok) {
        ReportStartDate = reportinputs::DateText(QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-n));
        ReportEndDate = reportinputs::DateText(LoginDate.addDays(1));
        Label1->setText(QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate);
    }
    load();
}

void TFinan_CheckCusAccounts_ListRepFrm::load()
{
    const arrep::Statement s = arrep::CustomerStatement(ReportCustomerId, ReceiptSourceType, ReportStartDate, ReportEndDate);
    ListSQL = s.sql;
    ListParams = s.params;
    try {
        db::Query *q = listQuery();
        // The row filter is taken off before the statement is run again and set afterwards from
        // the tick, because the checkbox handler reacts only to a change. The filter text has to
        // stay the same as in that handler.
        q->setFiltered(false);
        OpenSQL(*q, ListSQL, ListParams);
        listform::ApplyDateFormats(*DBGridEh1);
        if (DetailChk->isChecked()) {
            q->setFilter(QStringLiteral("not (tallyDATE is null)"));
            q->setFiltered(true);
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TFinan_CheckCusAccounts_ListRepFrm::FilterClick()
{
    auto *dlg = qobject_cast<TSyst_ConditionFiltrate1Frm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate1Frm")));
    // Cancelling leaves the customer, the dates and the rows shown as they were.
    if (!dlg || DialogService::current().execModal(dlg) != QDialog::Accepted)
        return;
    // The id goes to the statement, while the text of Edit2 serves the heading and the print
    // title. The chosen dates apply even when the month box is ticked.
    ReportCustomerId = dlg->CustomerId;
    CustomerLbl->setText(dlg->Edit2->text());
    ReportStartDate = reportinputs::DateText(dlg->startDtp->date());
    ReportEndDate = reportinputs::DateText(dlg->endDtp->date());
    Label1->setText(QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate);
    load();
}

bool TFinan_CheckCusAccounts_ListRepFrm::OpenCurrentBill()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    // No kind is ruled out here, unlike in the uncleared list: whatever the row holds is passed
    // on, and the result tells whether it opened.
    return openBill(q->value(QStringLiteral("billtype")).toString().trimmed(), q->value(QStringLiteral("BILLNO")).toString());
}

bool TFinan_CheckCusAccounts_ListRepFrm::PrintStatement()
{
    // The print right is not tested here but handed on as a flag. The page setup takes its
    // customer and dates from the members load uses, so it matches the rows last loaded.
    return ListPrintGrid(*DBGridEh1, CustomerStatementPrintSetup(CustomerLbl->text(), ReportCustomerId, ReportStartDate, ReportEndDate),
                         QStringLiteral("打印客户对帐表 ") + CustomerLbl->text(), listform::HasListPrintRight(PrintRight));
}
