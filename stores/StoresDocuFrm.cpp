/*
 * Gives warehouse bill windows a header bound to the bill's master data and pickers that return
 * the chosen row as a map. Both pickers go through openForChange first, then copy the row with
 * rowOf. An empty map means the bill could not be changed or nothing was picked, so a caller must
 * not write fields from it.
 */
#include "stores/StoresDocuFrm.h"
#include "core/BillChange.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DbEdit.h"
#include <QToolButton>
#include <QVBoxLayout>

TStora_DocuFrm::TStora_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent) {}

// Keys are lower case, so "fstrProductID" is found only as "fstrproductid". The values are copied
// and do not follow later moves in q.
QVariantMap TStora_DocuFrm::rowOf(const db::DataSet &q)
{
    QVariantMap row;
    for (int i = 0; i < q.fieldCount(); ++i)
        row.insert(q.field(i)->name().toLower(), q.valueAt(q.currentRow(), i));
    return row;
}

void TStora_DocuFrm::buildHeader(const QList<docform::Field> &fields)
{
    header = docform::BuildHeader(this, fields, "HeaderPnl");
    HeaderPnl = header.panel;
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeaderPnl);
    // The edits are searched at every depth, the buttons below only directly under the panel, so
    // buttons inside other controls keep their text.
    for (widgets::DbEditBase *e : HeaderPnl->findChildren<widgets::DbEditBase *>())
        e->setDataSet(master());
    // The pickers beside the header's fields read "...", as on the other warehouse windows.
    for (QToolButton *b : HeaderPnl->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        b->setText(QStringLiteral("..."));
}

bool TStora_DocuFrm::openForChange()
{
    return OpenBillForChange(*this);
}

QString TStora_DocuFrm::masterText(const QString &field) const
{
    return BillText(*this, field);
}

QVariantMap TStora_DocuFrm::pickForChange(const QString &pickerClass)
{
    // Asked before the picker appears, so nobody chooses a row for a bill that cannot take it.
    if (!openForChange())
        return {};
    const db::DataSet *s = PickRegistered(pickerClass);
    return s ? rowOf(*s) : QVariantMap();
}

QVariantMap TStora_DocuFrm::pickedByCode(const QString &pickerClass, const QString &keyField, const QString &code)
{
    if (!openForChange())
        return {};
    const db::DataSet *s = PickRegisteredByCode(pickerClass, keyField, code);
    return s ? rowOf(*s) : QVariantMap();
}
