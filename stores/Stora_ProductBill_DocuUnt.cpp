/*
 * Builds the line grid and header shared by the product count and the scrap bill, and writes what
 * the user picks or types into the current line. The constructor sets up tables, columns and
 * header and connects the grid; from then on button clicks lead to the two pickers and typing
 * leads to lineTyped. A line needs its customer before a product can be picked, because the
 * product list is opened for that customer. A typed quantity is stored first and then passed to
 * quantityTyped, where a derived bill can work out further fields.
 */
#include "stores/Stora_ProductBill_DocuUnt.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "stores/Stora_ProductStock_Rules.h"
#include <QToolButton>

using docfields::str;

TStora_ProductBill_DocuFrm::TStora_ProductBill_DocuFrm(bool count, QWidget *parent) : TStora_DocuFrm(parent)
{
    auto *md = MasterDetailDataSet1;
    md->KeyField = count ? QStringLiteral("CCP") : QStringLiteral("BFD");
    md->MasterTableName = count ? QStringLiteral("Kcgl_CpPDMaster") : QStringLiteral("Kcgl_CpbfMaster");
    md->TableStructor = count ? productstock::CountLineTable() : productstock::ScrapLineTable();
    StateField = QStringLiteral("fstrstatus");
    NameField = QStringLiteral("Fstrmemo");

    // Tags give the columns' access (1 shown and typed, 2 shown only, 3 hidden, 0 hidden but
    // editable once the user shows it). Customer and product come from the pickers: their cells
    // open for the "..." button but take no typing. The quantity and the remark are typed. The
    // product code (hidden) is the line's key, grid column 2: a line without one is not stored.
    widgets::EditButton pick;
    addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2)->setReadOnly(true);
    widgets::GridColumn *customer = addColumn(QStringLiteral("fstr2"), QStringLiteral("客户名称"), 150, 1);
    customer->setCanInput(false);
    customer->addEditButton(pick);
    addColumn(QStringLiteral("fstrProductID"), QStringLiteral("印件编号"), 130, 3)->setReadOnly(true);
    widgets::GridColumn *product = addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140, 1);
    product->setCanInput(false);
    product->addEditButton(pick);
    addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格型号"), 90, 2)->setReadOnly(true);
    addColumn(QStringLiteral("fstr5"), QStringLiteral("自定义项"), 80, 0);
    addColumn(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 2)->setReadOnly(true);
    // Book stock and difference exist only in the count. Both are read-only because they are not
    // typed: the book stock is loaded and the difference follows from it and the counted quantity.
    if (count) {
        widgets::GridColumn *book = addColumn(QStringLiteral("FDBL1"), QStringLiteral("理论库存"), 80, 2);
        book->setReadOnly(true);
        book->setFormatMarker(widgets::FormatMarker::Quantity);
    }
    // Both bills use the same quantity field under different titles. lineTyped recognises the
    // column by this field name, so it must stay the same for both.
    addColumn(QStringLiteral("fdblProductQuantity"), count ? QStringLiteral("实际数量") : QStringLiteral("数量"), 80, 1)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    if (count) {
        widgets::GridColumn *diff = addColumn(QStringLiteral("fdbl2"), QStringLiteral("盈亏"), 70, 2);
        diff->setReadOnly(true);
        diff->setFormatMarker(widgets::FormatMarker::Quantity);
    } else {
        addColumn(QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, 0)->setFormatMarker(widgets::FormatMarker::Money);
    }
    addColumn(QStringLiteral("fstrMemo"), count ? QStringLiteral("备注") : QStringLiteral("报废原因"), 140, 1);
    FormCreate();

    using docform::Kind;
    using docform::Tag;
    // The number's field repeats the choice made for KeyField at the top of the constructor; the
    // two have to stay in step.
    buildHeader({
        // caption   control              field             row col span kind        tag
        {"编号",     "BillNoEdt",         count ? "CCP" : "BFD", 0, 0, 1, Kind::Text, Tag::Never},
        {"制单日期", "fdatCheckDateEdt",  "fdatCheckDate",  0,  1,  1,  Kind::Text, Tag::Never},
        {"制单人",   "fstrMakePersonEdt", "fstrMakePerson", 0,  2,  1,  Kind::Text, Tag::Never},
        {"备注",     "FstrmemoEdt",       "Fstrmemo",       1,  0,  3,  Kind::Text, Tag::WhileOpen},
    });
    // Nothing is copied into or out of these bills.
    CopyToBtn->hide();
    CopyFromBtn->hide();

    // The clicked index is resolved to a field name, so the handlers do not depend on column
    // positions. An index without a column is ignored.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName() == QLatin1String("fstr2"))
            CustomerBtnClick();
        else if (c->fieldName() == QLatin1String("fstrProductName"))
            ProductBtnClick();
    });
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { lineTyped(column, text); });
}

widgets::GridColumn *TStora_ProductBill_DocuFrm::addColumn(const QString &field, const QString &title, int width, int tag)
{
    widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
    c->setTag(tag);
    return c;
}

// The base class is asked only when the master is open and holds a bill. Without one there is
// nothing to change, and ProductBtnClick stops before opening its picker.
bool TStora_ProductBill_DocuFrm::openForChange()
{
    if (!master()->isActive() || master()->isEmpty())
        return false;
    return TStora_DocuFrm::openForChange();
}

// Leaves the detail in insert or edit state, ready for setValue. Nothing is posted here. An
// appended line is already open for input, hence the early return.
void TStora_ProductBill_DocuFrm::editDetail()
{
    db::DataSet &d = *detail();
    if (d.isEmpty()) {
        d.append();
        return;
    }
    if (!d.isEditing())
        d.edit();
}

// Each line is posted before the next is appended, so that every one stays as a record of its own.
// Afterwards the cursor is on the first: a count of 6 on an empty bill leaves records 0 to 5 with
// record 0 current.
void TStora_ProductBill_DocuFrm::appendBlankLines(int count)
{
    db::DataSet &d = *detail();
    for (int i = 0; i < count; ++i) {
        d.append();
        d.post();
    }
    d.moveTo(0);
}

void TStora_ProductBill_DocuFrm::onNewBill(db::DataSet &)
{
    // Blank lines the user leaves over are not stored, because they have no product code.
    appendBlankLines(6);
}

// Called while the cell is being typed in, so the text may be half a number. A bill being inserted
// takes typing at once, an existing one only while isOpenBill() allows it.
void TStora_ProductBill_DocuFrm::lineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != db::DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *c = DBGridEh1->column(column);
    if (!c || c->fieldName() != QLatin1String("fdblProductQuantity"))
        return;
    // A Chinese input method gives "。" for the decimal point, so "12。5" becomes "12.5" in the
    // editor. Only the editor is changed: text itself still has the form that was typed.
    if (text.contains(QStringLiteral("。")))
        DBGridEh1->setEditorText(QString(text).replace(QStringLiteral("。"), QStringLiteral(".")));
    // Stays an invalid variant when the cell has been emptied. The field then becomes NULL and not
    // 0, which keeps a line not yet counted apart from one counted as zero.
    QVariant quantity;
    if (!text.trimmed().isEmpty()) {
        double value = 0;
        if (!productstock::ReadTypedQuantity(text, &value))
            return; // still being typed, or no number: the cell keeps what it held
        quantity = value;
    }
    db::DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    // The value is stored before the hook is called, so quantityTyped finds the new quantity in
    // the line.
    d.setValue(c->fieldName(), quantity);
    quantityTyped(quantity);
}

// Does nothing by default; the product count overrides it.
void TStora_ProductBill_DocuFrm::quantityTyped(const QVariant &) {}

// An empty row from the picker leaves the line as it was. Otherwise id and name are set together:
// the name is what the grid shows, the id is what ProductBtnClick needs.
void TStora_ProductBill_DocuFrm::CustomerBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_CustomerFrm"));
    if (row.isEmpty())
        return;
    editDetail();
    detail()->setValue(QStringLiteral("fstr1"), row.value(QStringLiteral("fstrcustomerid")).toString().trimmed());
    detail()->setValue(QStringLiteral("fstr2"), row.value(QStringLiteral("fstrcustomername")).toString().trimmed());
}

void TStora_ProductBill_DocuFrm::ProductBtnClick()
{
    if (!openForChange())
        return;
    // An empty detail has no current line to read from and counts as a line without a customer.
    db::DataSet &d = *detail();
    const QString customer = d.isEmpty() ? QString() : str(d, "fstr1");
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    // The customer is set afresh at each call and before openCustomerItems, which lists that
    // customer's products.
    picker->CustomerId = customer;
    picker->CustomerName = str(d, "fstr2");
    picker->openCustomerItems();
    // Acceptance alone is not enough: rowOf needs an open query with a current row.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    // The line goes into edit only after a choice was made, so a cancelled picker leaves it
    // untouched.
    editDetail();
    docform::ApplyColumnMap(productstock::CatalogueItemToLine, rowOf(*picker->SelQry), d);
}
