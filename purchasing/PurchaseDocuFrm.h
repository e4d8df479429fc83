#pragma once
// What the purchase order and receipt windows share on the document base: the header panel, the
// line grid driven by the purchase line model, the supplier and material pickers and the save
// checks that run before the base's.
#include "core/ColumnMap.h"
#include "core/HeaderForm.h"
#include "core/OperationDocuFrm.h"
#include "purchasing/PurchaseDocuRules.h"
#include "purchasing/PurchaseLineRows.h"
#include <QHash>
#include <QSet>
#include <QMap>
#include <functional>

class QLineEdit;

class QListWidget;
class QToolButton;
namespace widgets {
class DataGrid;
class DbEdit;
}

class TPurc_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    TPurc_DocuFrm(purchase::DocKind kind, QWidget *parent = nullptr);

    QWidget *HeaderPnl = nullptr;
    QWidget *OtherPnl = nullptr;  // the second page's fields
    QWidget *FooterPnl = nullptr; // the totals under the lines
    // The window's one drop-down grid (its header lists and the line's tax codes) and one
    // drop-down list (the line's auxiliary units), shown under the field they fill.
    widgets::DataGrid *ListGrd = nullptr;
    QListWidget *ListBox = nullptr;

    purchase::LineFieldNames names;
    const purchase::PurchaseLineModel &model() const { return m_model; }

    // The line recomputation as the text of the grid's cell editor changes (the base's key
    // handler has already opened the bill for editing).
    void LineTextChanged(int column, const QString &text);
    // Recomputes the current line's money and the totals (CountMoney / RecalcLineMoney).
    void CountMoney();
    // The totals of all lines into the master (save).
    void SumTotals();
    // The supplier picker; false when cancelled. The picked row's values by column name. While a
    // code typed into the supplier box is being taken, that supplier's row instead.
    bool PickSupplier(QVariantMap &row);
    // A supplier code typed into the box and left (Tab, Enter, a click elsewhere) is taken as
    // the picker's choice through the window's supplier command `take`; an unknown code says so
    // and the box returns to the bill's supplier.
    void takeTypedSupplier(widgets::DbEdit *box, std::function<void()> take);
    // The material picker for the current line; false when cancelled.
    bool PickMaterial(QVariantMap &material, QVariantMap &sizeRow);
    // The current line takes a picked material and size: names, units, size (with its warehouse
    // on a receipt), the supplier's tax and price.
    void FillMaterialLine(const QVariantMap &material, const QVariantMap &sizeRow, bool withWarehouse);
    bool hasMaterialLines() const;
    // The supplier button of a bill: refused once a line has a material; the picked supplier's
    // columns through the map, payment terms and settlement date (reconcile: with the
    // reconciliation-day month), currency and rate (zeroRateIsOne: a rate of 0 counts as 1).
    void TakePickedSupplier(const docform::ColumnMap &map, bool reconcile, bool zeroRateIsOne);
    // A payment term picked from its list (columns PCName, PCDate, Pcfashion, fdbl1) into the
    // bill: the term and the settlement date counted from the login month without the
    // reconciliation day (empty when the month lacks the day).
    void TakePayTerms(const db::DataSet &term);
    QString masterText(const QString &field) const;
    // The line's tax from the supplier's and its price from the supplier's price list.
    void setSupplierPrice(db::DataSet &line, const QString &supplier, const QString &materialId,
                          const purchase::SupplierTaxInfo &tax);
    // Sets the amount and tax column titles for the currency.
    void setCurrencyTitles(const QString &currency);
    // Puts an open bill into edit state; false (with the message) when the bill is closed.
    bool openForChange();
    // The line's drop-downs under the cell's editor: the purchase tax codes (a line with a
    // material only) and the material's purchase and packing units (a line counted in its own
    // units only). A chosen entry sets the line and its money.
    void TaxCodeBtnClick();
    void AuxUnitBtnClick();
    // The supplier card on its first page at the bill's supplier (nothing without a supplier).
    void SupplierCardClick();

protected:
    // The drop-down grid's numbers of the line's lists; a window's own lists use smaller ones.
    enum LineList { LineListTaxCode = 100, LineListAuxUnit };
    // A row chosen (click or Enter) in the drop-down grid while it shows one of the window's own
    // lists (its number as shown with); the line's lists are handled here.
    virtual void onListRowChosen(int no) { Q_UNUSED(no) }
    // Readies the drop-down grid for the window's own list no: the list box goes, the grid
    // forgets the previous list's rows and columns.
    void prepareListGrid(int no);
    // The payment terms kept for payments under edit, by days, with the new-entry row last; the
    // window's list number for them is no.
    void showPayTermsList(QLineEdit *edit, int no);
    void showEvent(QShowEvent *event) override;
    // The header, the second page and the footer from their tables, bound to the master.
    void buildPanels(const QList<docform::Field> &header, const QList<docform::Field> &other,
                     const QList<docform::Field> &footer);
    docform::Header header, other, footer;
    void addLineColumns(bool withCustomItem);
    // A further tool button right of a header control and its picker button.
    QToolButton *addButtonBeside(QWidget *control, const QString &name, const QString &text);
    // The supplier card's button right of the supplier code, shown while the bill has a supplier.
    QToolButton *addSupplierCardButton(QWidget *supplierEdit);
    void finishCreate();
    // From a line without material code to the first such line, at its material code.
    void toFirstLineWithoutMaterial();
    // Checks before the base's save checks; db::abort() stops the save.
    virtual void checksBeforeSave(db::DataSet &) {}
    void onSaveChecks(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;
    void lineBeforePost(db::DataSet &ds);
    // Entering one of these widgets (or anything inside it) while a bill without supplier code or
    // name is being made warns "'供应商'不能为空" and moves the focus to focusTo.
    void requireSupplierOnEntry(QWidget *area, QWidget *focusTo);
    // A box that takes digits only (a whole percent): every other printable key is dropped;
    // Backspace, moving and the shortcuts still work.
    void takeDigitsOnly(QWidget *box);
    // A mouse press anywhere on the window outside the drop-down grid and list hides them; called
    // once the window is built.
    void hideDropDownsOnClickElsewhere();
    // The line's tax-code drop-down: the purchase tax codes, first column the code, third the
    // rate. The choice sets the code, the rate, the price before tax and the money.
    void applyTaxCode(int row, const QString &code, double rate);
    // The line's auxiliary-unit choice: the unit, the quantity from the count by the unit's
    // factor, and the money.
    void applyAuxUnit(int row, const QString &unit, double factor);
    // The auxiliary-unit button shows only on a line counted in its own units (neither an area
    // nor a weight).
    bool auxUnitChoosable() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    purchase::PurchaseLineModel m_model;
    // The current line as it stood when the last key went into the grid: the grid writes the
    // typed text into the line before it reports it, so the change test compares with this.
    purchase::PurchaseLine m_beforeKey;
    int m_beforeKeyRow = -1;
    QHash<QObject *, QWidget *> m_supplierAreas; // watched widget -> where the focus goes
    QSet<QObject *> m_digitBoxes;
    QString m_typedSupplier;                      // the code PickSupplier answers with, while set
    bool relocateLine(int row);
    void buildDropDowns();
    void listRowChosen();
    void followAuxUnitButton();
    // Where a line drop-down goes: under the cell's editor, as wide as it (in window coordinates).
    QPoint underEditor(int *width) const;
    int m_listLine = -1; // the line a line drop-down was opened on
    QMap<QString, double> m_unitFactors;
};
