/*
 * Edits the units an invoice is billed to and their amounts, held in a local data set behind a
 * grid. load fills the set for an invoice and units reads it back as plain records. The context
 * menu only emits requests, and the owner answers them by calling append or remove. Before saving,
 * completeForSave posts a pending edit, checks the units against the invoice total and may write a
 * completed amount back, so units should be read after it.
 */
#include "sales/Market_Invoice_BillingUnits.h"
#include "core/TextUtils.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

// The object, the data set and the menu belong to the window, while the grid belongs to the page.
InvoiceBillingUnits::InvoiceBillingUnits(QWidget *page, QGridLayout *layout, int row, QWidget *window) : QObject(window)
{
    layout->addWidget(new QLabel(QStringLiteral("开票单位"), page), row, 0, Qt::AlignTop);
    KpQry = new db::DataSet(window);
    KpQry->setObjectName(QStringLiteral("KpQry"));
    // The order of the three fields matters: load, units and completeForSave address them by
    // position as 0, 1 and 2.
    KpQry->addField(QStringLiteral("Fstr1"), QMetaType::QString);
    KpQry->addField(QStringLiteral("fstrKpdw"), QMetaType::QString);
    KpQry->addField(QStringLiteral("FdblKpMoney"), QMetaType::Double);
    KpQry->open();
    DBGridEh8 = new widgets::DataGrid(page);
    DBGridEh8->setObjectName(QStringLiteral("DBGridEh8"));
    DBGridEh8->addColumn(QStringLiteral("Fstr1"), QStringLiteral("编号"), 90)->addEditButton(widgets::EditButton{});
    DBGridEh8->addColumn(QStringLiteral("fstrKpdw"), QStringLiteral("开票单位"), 220);
    widgets::GridColumn *money = DBGridEh8->addColumn(QStringLiteral("FdblKpMoney"), QStringLiteral("金额"), 100);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    // The sum is what the save compares with the invoice's total: the clerk sees it while typing.
    DBGridEh8->setFooterVisible(true);
    DBGridEh8->setDataSet(KpQry);
    layout->addWidget(DBGridEh8, row, 1, 1, 3);
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(3, 1);
    PopupMenu2 = new QMenu(window);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    KpAddItm = PopupMenu2->addAction(QStringLiteral("新 增"));
    KpAddItm->setObjectName(QStringLiteral("KpAddItm"));
    KpDelItm = PopupMenu2->addAction(QStringLiteral("删 除"));
    KpDelItm->setObjectName(QStringLiteral("KpDelItm"));
    // Without this policy Qt does not emit the signal connected below.
    DBGridEh8->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(DBGridEh8->mapToGlobal(p)); });
    // The menu changes no row itself; the owner decides whether a request is carried out.
    connect(KpAddItm, &QAction::triggered, this, &InvoiceBillingUnits::addRequested);
    connect(KpDelItm, &QAction::triggered, this, &InvoiceBillingUnits::deleteRequested);
}

void InvoiceBillingUnits::load(db::Connection *con, const QString &invoiceNo)
{
    // Reopening empties the list, so units of the invoice shown before do not remain. Without a
    // connection or a number, as for a new invoice, it stays empty.
    KpQry->close();
    KpQry->open();
    if (!con || invoiceNo.isEmpty())
        return;
    // A unit stored without code or name keeps none.
    auto text = [](const QString &t) { return t.isNull() ? QVariant() : QVariant(t); };
    for (const invoice::BillingUnit &u : invoice::ReadBillingUnits(*con, invoiceNo))
        KpQry->appendRecord({text(u.code), text(u.name), u.money});
    // Appending leaves the set on the last record; the grid should start at the top.
    KpQry->first();
}

void InvoiceBillingUnits::append()
{
    KpQry->append();
}

// Removes the current row; on an empty list it does nothing.
void InvoiceBillingUnits::remove()
{
    if (!KpQry->isEmpty())
        KpQry->deleteRecord();
}

// Walks the rows by index, so the grid's current row does not move. Null cells come back as an
// empty text or 0.
QList<invoice::BillingUnit> InvoiceBillingUnits::units() const
{
    QList<invoice::BillingUnit> units;
    for (int r = 0; r < KpQry->recordCount(); ++r)
        units << invoice::BillingUnit{KpQry->valueAt(r, 0).toString(), KpQry->valueAt(r, 1).toString(),
                                      KpQry->valueAt(r, 2).toDouble()};
    return units;
}

bool InvoiceBillingUnits::completeForSave(const QString &customerId, const QString &customerName, double total)
{
    // Posts the row still being typed, so its amount takes part in the check.
    if (KpQry->isEditing())
        KpQry->post();
    // Completion works on a copy. The grid is touched only if exactly one unit results and the
    // grid has no row or a different amount: a completed 500 against a typed 0 is written back, an
    // equal amount is not.
    QList<invoice::BillingUnit> completed = units();
    const bool ok = invoice::CompleteBillingUnits(completed, customerId, customerName, total);
    if (completed.size() == 1
        && (KpQry->recordCount() == 0 || CompareFloat6(completed[0].money, KpQry->valueAt(0, 2).toDouble()) != 0)) {
        if (KpQry->isEmpty()) {
            KpQry->append();
            KpQry->setValue(QStringLiteral("Fstr1"), completed[0].code);
            KpQry->setValue(QStringLiteral("fstrKpdw"), completed[0].name);
        } else {
            // An existing row keeps its code and name; only its amount is replaced.
            KpQry->first();
            KpQry->edit();
        }
        KpQry->setValue(QStringLiteral("FdblKpMoney"), completed[0].money);
        KpQry->post();
    }
    // The write-back above does not depend on this result, so the amount in the grid may have
    // changed even when false is returned.
    return ok;
}
