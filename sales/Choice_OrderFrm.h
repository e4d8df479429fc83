#pragma once
// The sales-order picker ("订单"): audited, open orders above and the lines of the current order
// below, of which the user ticks those to take. A click on an order ticks all its lines.
// The job ticket, the delivery note and the sales invoice call it, each in its own mode; the
// caller then reads the current order's header and the ticked lines.
#include "core/Choice_DocumentFrm.h"

// One row the picker hands over: its columns by name, letter case ignored (the engines spell
// the column names of "select *" differently).
struct OrderPickRow
{
    QVariantMap fields; // keys in lower case
    QVariant value(const QString &name) const { return fields.value(name.toLower()); }
    bool contains(const QString &name) const { return fields.contains(name.toLower()); }
    bool isEmpty() const { return fields.isEmpty(); }
};

class TChoice_OrderFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    // Which orders are offered and which quantity column the lines show.
    enum class Mode {
        JobTicket,    // all customers: orders with a line produced below its ordered quantity; "已生产数"
        DeliveryNote, // the customer's orders with a line not fully delivered (OpenItemTolerance); "送货数"
        Invoice,      // the customer's orders; "送货数"
    };

    explicit TChoice_OrderFrm(QWidget *parent = nullptr);

    db::Query *YwdQry = nullptr;    // the orders (OperationMaster)
    db::Query *DetailQry = nullptr; // the current order's lines (OperationDetail)
    widgets::DataGrid *detailGrideh = nullptr;

    // Chooses the orders to offer, before the picker is shown. The customer is ignored by the
    // job-ticket mode.
    void setMode(Mode mode, const QString &customerId = QString());
    Mode mode() const { return m_mode; }
    QString customerId() const { return m_customerId; }
    // The orders query of a mode; its values are bound (:customer, :tolerance).
    static QString OrdersSql(Mode mode);

    // The current order's number, empty when the list is empty.
    QString CurrentYWD() const { return CurrentBill(); }
    // Every OperationMaster column of the current order; empty when there is none.
    OrderPickRow CurrentOrder() const { return {CurrentBillRow()}; }
    // Every OperationDetail column of each ticked line of the current order, in line order.
    QList<OrderPickRow> TickedLines() const;

    // Reads the current order's lines, none ticked.
    void OrderScroll() { BillScroll(); }
    // A click on an order: its lines, all ticked.
    void OrderClick() { BillClick(); }

private:
    Mode m_mode = Mode::Invoice;
    QString m_customerId;
};

// The picker, created once and kept (the window registry holds it).
TChoice_OrderFrm *OrderPickerForm();

// What a confirmed pick hands over.
struct OrderPick
{
    bool ok = false;              // the user confirmed
    OrderPickRow order;           // the current order's header
    QList<OrderPickRow> lines;    // its ticked lines (may be empty: then the caller copies nothing)
};

// Shows the picker modally for a mode and customer and returns what the user chose.
OrderPick PickSalesOrder(TChoice_OrderFrm::Mode mode, const QString &customerId = QString());
