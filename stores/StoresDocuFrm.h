#pragma once
// What the warehouse's document windows (the material requisition and the finished-goods
// receipt) share on the document base: the header built from its table and bound to the bill,
// a picked row by column name, and the opening of a bill for a change.
#include "core/HeaderForm.h"
#include "core/OperationDocuFrm.h"
#include <QVariantMap>

class TStora_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TStora_DocuFrm(QWidget *parent = nullptr);

    QWidget *HeaderPnl = nullptr;

    // A row of a picker's or query's set (its current row) by lower-case column name.
    static QVariantMap rowOf(const db::DataSet &q);

protected:
    // Builds the header above the pages from its table and binds its edits to the bill.
    void buildHeader(const QList<docform::Field> &fields);
    docform::Header header;
    // Puts an open bill into edit state; false (with the message) when the bill is closed.
    virtual bool openForChange();
    QString masterText(const QString &field) const;
    // Opens the bill for a change and shows the registered picker: the picked row by lower-case
    // column name, empty when the bill stays closed or nothing was picked.
    QVariantMap pickForChange(const QString &pickerClass);
    // The row of the registered picker whose keyField is the typed code, as its choice gives it
    // (lower-case column names); empty when the bill stays closed or no row has that code.
    QVariantMap pickedByCode(const QString &pickerClass, const QString &keyField, const QString &code);
};
