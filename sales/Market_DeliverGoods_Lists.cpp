/*
 * Opens the note's drop-down lists under their controls and writes the picked row back into the
 * header or the current line. One grid is shared by the lists, so show stores the tag in its
 * listNo property and apply is called with that tag when a cell is pressed. The tag selects the
 * statement (ListOf), the columns copied (ListRowToNote) and the work that follows a pick, so a
 * new list needs an entry in each. The full edition's delivery mode is the exception: it uses the
 * list box and its own click handler.
 */
#include "sales/Market_DeliverGoods_Lists.h"
#include "core/ColumnMap.h"
#include "core/PopupHelpers.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include <QListWidget>
#include <QToolButton>

using db::DataSet;
using docfields::num;
using docfields::str;

// The note is the QObject parent of this helper and the widget parent of grid and box, so all
// three are deleted with it.
DeliveryNoteLists::DeliveryNoteLists(TMarket_DeliverGoods_DocuFrm *note, QToolButton *invoiceTo, QToolButton *shipTo)
    : QObject(note), m_note(note)
{
    auto *n = note;
    n->sListGrd = docfields::named(new widgets::DataGrid(n), "sListGrd");
    PrepareDropDownGrid(n->sListGrd);
    n->sListGrd->hide();
    n->sListBox = docfields::named(new QListWidget(n), "sListBox");
    n->sListBox->hide();
    // The init-capture tag = tag is needed because a structured binding cannot be captured by name
    // in C++17.
    for (auto [edit, tag] : std::initializer_list<std::pair<widgets::DbEdit *, int>>{
             {n->ContactEdt, 1}, {n->SalesmanEdt, 2}, {n->PayTermsEdt, 3}, {n->KindEdt, 5}, {n->ConsigneeEdt, 6}, {n->JhStyleEdt, 11}})
        connect(edit, &widgets::DbEditBase::editButtonClicked, this, [this, tag = tag] { show(tag); });
    connect(invoiceTo, &QToolButton::clicked, this, [this] { show(4); });
    connect(shipTo, &QToolButton::clicked, this, [this] { show(10); });
    connect(n->sListGrd, &widgets::DataGrid::cellPressed, this,
            [this](int, int, const QPoint &) { apply(m_note->sListGrd->property("listNo").toInt()); });
    // The list box serves one list, the full edition's delivery mode, so its handler writes
    // fstrJhstyle without asking for a tag.
    connect(n->sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_note->sListBox->hide();
        if (!m_note->requireOpen())
            return;
        m_note->master()->setValue(QStringLiteral("fstrJhstyle"), item->text());
        m_note->ApplyDeliveryMode(item->text());
    });
}

QWidget *DeliveryNoteLists::anchorOf(int tag) const
{
    auto *n = m_note;
    switch (tag) {
    case 1: return n->ContactEdt;
    case 2: return n->SalesmanEdt;
    case 3: return n->PayTermsEdt;
    case 4: return n->InvoiceToEdt;
    case 5: return n->KindEdt;
    case 6: return n->ConsigneeEdt;
    case 10: return n->ShipToEdt;
    case 11: return n->JhStyleEdt;
    default: return n->DBGridEh1;
    }
}

void DeliveryNoteLists::show(int tag)
{
    auto *n = m_note;
    DataSet &m = *n->master();
    // A note still being inserted passes without the isOpenBill test; a stored one has to be open,
    // or the user is told to take the audit back first.
    if (m.isActive() && !m.isEmpty() && m.state() != DataSet::State::Insert && !n->isOpenBill()) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return;
    }
    const QString customer = m.isActive() && !m.isEmpty() ? str(m, "fstrCustomerID") : QString();
    QWidget *anchor = anchorOf(tag);
    QPoint at = anchor->mapTo(n, QPoint(0, 0));
    int width = anchor->width();
    n->sListBox->hide();
    // The full edition offers two fixed modes in the box; the simple one goes on to the grid,
    // which reads them from a table.
    if (tag == 11 && !IsSimpleEdition()) {
        n->sListGrd->hide();
        ShowDropDownList(tag, n->sListBox, QStringLiteral("自提,送货"), n->JhStyleEdt->text(), at, anchor->width());
        return;
    }
    n->sListGrd->setProperty("listNo", tag);
    n->sListGrd->setDataSet(nullptr);
    n->sListGrd->clearColumns();
    const delivery::ListStatement list = delivery::ListOf(tag, IsSimpleEdition(), customer);
    // A tag without a statement ends here, with the grid already emptied. The cast to QLineEdit
    // further down relies on this, as anchorOf answers an unknown tag with the grid.
    if (list.sql.isEmpty())
        return;
    // The list opens on the edit's text; the addresses open on none; the tax code on the line's,
    // under the grid's middle.
    QString current;
    if (tag == 7) {
        DataSet &d = *n->detail();
        // The tax code belongs to a line, so without a line or without an item on it the list does
        // not open.
        if (d.isEmpty() || str(d, "fstrProductID").isEmpty())
            return;
        current = str(d, "fstrgrrz");
        at = n->DBGridEh1->mapTo(n, QPoint(n->DBGridEh1->width() / 2, 0));
        width = 120;
    } else if (tag != 4 && tag != 10) {
        current = static_cast<QLineEdit *>(anchor)->text();
    }
    // These lists get a row for a new entry, which apply recognises by NewRowMarker in the first
    // column.
    const bool newRow = tag == 1 || tag == 3 || tag == 6 || tag == 11;
    ShowDropDownGrid(tag, n->sListGrd, list.sql, current, at, width, newRow, list.params);
    // An edit 200 wide gives 140 to the name and 60 to the days.
    if (tag == 3 && n->sListGrd->columnCount() > 1) {
        n->sListGrd->column(0)->setWidth(width * 7 / 10);
        n->sListGrd->column(1)->setWidth(width * 3 / 10);
        n->sListGrd->column(1)->setVisible(true);
    }
}

void DeliveryNoteLists::apply(int tag)
{
    auto *n = m_note;
    DataSet *rows = n->sListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    // The grid goes away before requireOpen is asked, so a refused pick does not leave the list
    // standing open.
    n->sListGrd->hide();
    if (!n->requireOpen())
        return;
    if (rows->field(0)->asString() == NewRowMarker) {
        // The new-entry row of the contacts and consignees writes nothing and opens no editor.
        if (tag == 3) {
            OpenRegisteredWindowAs(QStringLiteral("TBaseData_PayConditionFrm"), QStringLiteral("付款"));
        } else if (tag == 11) {
            // The simple edition's delivery modes are kept in their code table.
            RefreshDropDownGrid(n->sListGrd, [] {
                ShowInfoSetForm(QStringLiteral("DeliverGood"), QStringLiteral("交货方式"), QStringLiteral("名称"),
                                QStringLiteral("fstrDeliverName"), QString(), QString(), QStringLiteral("fstrDeliverId"), 0);
            });
            n->sListGrd->show();
        }
        return;
    }
    // Tag 7 writes to the current line, the others to the header.
    DataSet &target = tag == 7 ? *n->detail() : *n->master();
    if (!target.isEditing())
        target.edit();
    docform::ApplyColumnMap(delivery::ListRowToNote(tag), *rows, target);
    // The map stores the street; the address name has no field in it and is merely shown in the
    // edit.
    const QString name = tag == 4 || tag == 10 ? rows->value(QStringLiteral("FstrAddressName")).toString() : QString();
    switch (tag) {
    case 3:
        // The date is worked out from the payment fields that the map has just written, so this
        // cannot move above it.
        n->ApplySettlementDate(false);
        n->updateWindowState();
        break;
    case 4:
        n->InvoiceToEdt->setText(name);
        break;
    case 7:
        // The price with tax stays and the price without tax is derived again, because the map has
        // just changed the line's rate.
        target.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(num(target, "fdblProductPrice"), num(target, "fdblsl")));
        n->RecalcLine(false);
        break;
    case 10:
        n->ShipToEdt->setText(name);
        break;
    case 11:
        n->ApplyDeliveryMode(str(target, "fstrJhstyle"));
        break;
    default:
        break;
    }
}
