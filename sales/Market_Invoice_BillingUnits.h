#pragma once
// The invoice's billing units (its second page): the units the invoice is made out to, each with
// its share of the total, in a grid of their own with a popup menu to add and remove one. They are
// held with the invoice, written in its save and must add up to its total.
#include "sales/Market_Invoice_Rules.h"
#include <QObject>

class QAction;
class QGridLayout;
class QMenu;
class QWidget;
namespace widgets {
class DataGrid;
}

class InvoiceBillingUnits : public QObject
{
    Q_OBJECT
public:
    // Builds the caption, the grid and its popup menu into row `row` of the page's grid layout.
    InvoiceBillingUnits(QWidget *page, QGridLayout *layout, int row, QWidget *window);

    db::DataSet *KpQry = nullptr;           // the units held with the invoice
    widgets::DataGrid *DBGridEh8 = nullptr; // their grid
    QMenu *PopupMenu2 = nullptr;
    QAction *KpAddItm = nullptr;            // "新 增"
    QAction *KpDelItm = nullptr;            // "删 除"

    // The stored units of an invoice (none without a connection or for an empty number).
    void load(db::Connection *con, const QString &invoiceNo);
    void append();
    void remove();
    QList<invoice::BillingUnit> units() const;
    // At save: no unit gives one of the customer's with the total, a single one of the customer's
    // follows the total; false when the units do not add up to it.
    bool completeForSave(const QString &customerId, const QString &customerName, double total);

signals:
    void addRequested();
    void deleteRequested();
};
