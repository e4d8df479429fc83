/*
 * Lists bills that are still open at a settle date and leads from a row to the bill or to its
 * adjustment. The constructor prepares the first list, every customer at the login date, and
 * leaves its statement in ListSQL and ListParams, while SearchClick opens its own statement
 * directly on OWQry. Statements and headings both come from salecheck, so the two ways of listing
 * word them alike. OpenCurrentBill and AdjustCurrentBill take what they need from the current row
 * of OWQry.
 */
#include "sales/Market_NotSquare_DueReceivable_ListRepUnt.h"
#include "core/BillOpener.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/ReceivableLists.h"
#include "core/ReportInputs.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProductionListParts.h"
#include "sales/Market_SaleCheck_Rules.h"
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

TMarket_NotSquare_DueReceivable_ListRepFrm::TMarket_NotSquare_DueReceivable_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("TMarket_NotSquare_DueReceivable_ListRepFrm"));
    setWindowTitle(QStringLiteral("未回款单据"));
    // Closing destroys the window together with its query, so a new one starts again from the
    // constructor's list and not from the last search.
    setAttribute(Qt::WA_DeleteOnClose);
    OWQry = new db::Query(this);
    OWQry->setObjectName(QStringLiteral("OWQry"));
    OWQry->setConnection(CommonConnection());
    DBGridEh1->setDataSet(OWQry);
    DBGridEh1->setReadOnly(true);

    Label12 = AddReportHeading(*this, QStringLiteral("Label12"));

    AddOpenItemColumns(*DBGridEh1, true);
    prodlists::ShowBillTail(DBGridEh1, QStringLiteral("DJH"));
    // The press arrives for whichever column was hit. The position of PicArr is looked up at each
    // press, so it need not stay in a fixed place.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
        if (column == prodlists::ColumnOf(*DBGridEh1, QStringLiteral("PicArr")))
            OpenCurrentBill();
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem4 = PopupMenu1->addAction(QStringLiteral("调整"));
    MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
    connect(MenuItem4, &QAction::triggered, this, [this] { AdjustCurrentBill(); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu has this single entry; with it hidden, an empty menu would pop up.
        if (MenuItem4->isVisible())
            PopupMenu1->popup(DBGridEh1->mapToGlobal(pos));
    });

    // Cuts the connections already made from this action to this window, so that a click runs
    // SearchClick alone. It has to come before the connect below, which it would otherwise remove
    // too.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] { SearchClick(); });
    // The refresh lists every customer at the login date again, so the heading names no customer.
    connect(actRefresh, &QAction::triggered, this, [this] {
        CondId.clear();
        CondName.clear();
        Label12->setText(salecheck::OpenBillsHeading(CondName, SettleDate));
    });

    // SearchClick leaves this field alone, which is why the refresh handler can use it to put the
    // login date back into the heading.
    SettleDate = reportinputs::DateText(LoginDate);
    // The arguments are class, customer and settle date; the two empty texts set no limit on class
    // or customer.
    const salecheck::Statement s = salecheck::OpenBillsStatement(QString(), QString(), LoginDate);
    ListSQL = s.sql;
    ListParams = s.params;
    Label12->setText(salecheck::OpenBillsHeading(CondName, SettleDate));
    OpenOnShow = true;
    // Called last, once the query, the columns, the first statement and OpenOnShow are in place.
    FormCreate();
}

void TMarket_NotSquare_DueReceivable_ListRepFrm::onFormShow()
{
    // Asked at each show, not once at construction. The visibility set here also decides whether
    // the context menu opens at all.
    MenuItem4->setVisible(MainActionEnabled(QStringLiteral("WqysAct")));
}

bool TMarket_NotSquare_DueReceivable_ListRepFrm::SearchClick()
{
    auto *dlg = qobject_cast<TSyst_ConditionFiltrate2Frm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate2Frm")));
    // Leaves before anything is assigned, so a cancelled dialog keeps the list, the heading and
    // the remembered customer.
    if (!dlg || DialogService::current().execModal(dlg) != QDialog::Accepted)
        return false;
    CondName = dlg->Edit2->text().trimmed();
    // A cleared name lists every customer, whoever was picked before.
    CondId = CondName.isEmpty() ? QString() : dlg->CustomerId;
    const QDate settle = dlg->startDtp->date();
    const salecheck::Statement s = salecheck::OpenBillsStatement(dlg->ComboBox1->currentText(), CondId, settle);
    try {
        // A filter set on the earlier rows would otherwise go on hiding rows of the new result.
        OWQry->setFiltered(false);
        OpenSQL(*OWQry, s.sql, s.params);
        listform::ApplyDateFormats(*DBGridEh1);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    Label12->setText(salecheck::OpenBillsHeading(CondName, reportinputs::DateText(settle)));
    return true;
}

bool TMarket_NotSquare_DueReceivable_ListRepFrm::OpenCurrentBill()
{
    if (!OWQry->isActive() || OWQry->isEmpty())
        return false;
    const QString kind = prodlists::CurrentText(OWQry, QStringLiteral("fstrsType"));
    // The list holds delivery notes and invoices: anything not a note is an invoice.
    return OpenBillOfKind(kind == QStringLiteral("送货单") ? kind : QStringLiteral("销售发票"),
                          prodlists::CurrentText(OWQry, QStringLiteral("DJH")));
}

bool TMarket_NotSquare_DueReceivable_ListRepFrm::AdjustCurrentBill()
{
    const QString cls = QStringLiteral("TFinan_NotSettleReceivable_DocuFrm");
    if (!OWQry->isActive() || OWQry->isEmpty() || !IsWindowRegistered(cls))
        return false;
    QWidget *w = EnsureRegisteredWindow(cls);
    // The values are passed as properties by name, so this unit needs no header of the target
    // window. Qt accepts an undeclared name without an error, so a name changed on one side only
    // would simply not arrive.
    w->setProperty("AdjustSourceType", prodlists::CurrentText(OWQry, QStringLiteral("fstrsType")));
    w->setProperty("AdjustBillNo", prodlists::CurrentText(OWQry, QStringLiteral("DJH")));
    w->setProperty("AdjustPartyId", prodlists::CurrentText(OWQry, QStringLiteral("fstrCustomerID")));
    // Passed as text with two decimals: 1234.5 becomes "1234.50", and a null becomes "0.00".
    w->setProperty("AdjustAmount", QString::number(OWQry->value(QStringLiteral("fdblwq")).toDouble(), 'f', 2));
    const QDate settle = OWQry->value(QStringLiteral("fdatjsDate")).toDate();
    w->setProperty("AdjustDate", settle.isValid() ? reportinputs::DateText(settle) : QString());
    // The dialog's result is not looked at; true says only that the window was shown.
    DialogService::current().execModal(w);
    return true;
}
