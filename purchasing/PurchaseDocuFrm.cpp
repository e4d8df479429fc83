/*
 * Carries the behaviour that purchase document windows share: header, footer and line grid, typed
 * lines, supplier and material picking, and drop-downs. A typed key travels from the grid's
 * snapshot through LineTextChanged to the line model, and the results go back into the line and
 * the master's totals. A value chosen from a line's drop-down is applied to the line remembered in
 * m_listLine and then run through CountMoney. A window calls buildPanels before it adds buttons to
 * the header, and addLineColumns before finishCreate, which works on the columns it finds. On
 * saving, the window's own checks run ahead of the base's.
 */
#include "purchasing/PurchaseDocuFrm.h"
#include "core/DocumentWiring.h"
#include "purchasing/PurchaseDocuRules.h"
#include "core/BillChange.h"
#include "core/PopupHelpers.h"
#include "core/FormatSelFrm.h"
#include "core/ColumnControl.h"
#include "core/GridHelpers.h"
#include "core/AppErrorHandler.h"
#include "core/BaseDataEdtFrm.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/Edition.h"
#include "core/SettlementDates.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/widgets/FigureBox.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_Invoice_Rules.h"
#include "purchasing/Purc_Order_Rules.h"
#include <QDateTime>
#include <QHBoxLayout>
#include <QToolButton>
#include <QKeyEvent>
#include <QListWidget>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

using namespace purchase;

// Wires the grid, which the base constructor has already made. Signals of the master and detail
// data sets are left to finishCreate and addSupplierCardButton.
TPurc_DocuFrm::TPurc_DocuFrm(DocKind kind, QWidget *parent)
    : TVazozodarir_OperationDocuFrm(parent), names(LineFieldNames::forEdition(IsSimpleEdition())),
      m_model(kind, AdhesiveMaterialUnit, IsSimpleEdition())
{
    // A key reaches the grid before the editor takes it: remember the line as it stands, so that
    // the text it produces is compared with the value before it.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *) {
        db::DataSet *d = detail();
        // The row number ties the snapshot to its line; -1 means there is none, as when the detail
        // is closed or empty.
        m_beforeKeyRow = d && d->isActive() && !d->isEmpty() ? d->currentRow() : -1;
        if (m_beforeKeyRow >= 0)
            m_beforeKey = ReadLine(*d, m_beforeKeyRow, names);
    });
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this,
            [this](int column, const QString &text) { LineTextChanged(column, text); });
    // True means the key is refused, hence the negated acceptKey. Keys that carry no text, such as
    // the arrows, pass through.
    DBGridEh1->setKeyFilter([this](int column, QKeyEvent *e) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c || e->text().isEmpty())
            return false;
        const LineColumn lc = ColumnOfField(c->fieldName(), names);
        return !PurchaseLineModel::acceptKey(lc, e->text().at(0), DBGridEh1->editorText());
    });
    buildDropDowns();
}

// One grid and one list box serve all drop-downs of the window, so opening one replaces what the
// other showed. The grid's listNo property tells listRowChosen which list is up.
void TPurc_DocuFrm::buildDropDowns()
{
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { listRowChosen(); });
    // The list is walked with the arrow keys; Enter takes the row, Escape closes the list.
    connect(ListGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            listRowChosen();
        else if (e->key() == Qt::Key_Escape)
            ListGrd->hide();
    });
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->hide();
    // The item's text is both the unit's name and the key to its factor. The unit goes to
    // m_listLine, the line the list was opened for, even if the grid has moved since.
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListBox->hide();
        const QString unit = item->text();
        applyAuxUnit(m_listLine, unit, m_unitFactors.value(unit));
    });
    // Answers for the two drop-down columns; a click on another column's button, such as the
    // material code's plus, is ignored here.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == names.countUnit)
            AuxUnitBtnClick();
        else if (c && c->fieldName() == QLatin1String("fstrgrrz"))
            TaxCodeBtnClick();
    });
}

void TPurc_DocuFrm::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and leaves open lists alone. Only a show by the program closes them.
    if (!event->spontaneous()) {
        ListGrd->hide();
        ListBox->hide();
    }
    TVazozodarir_OperationDocuFrm::showEvent(event);
}

// Clears what the last list left in the shared grid. Without dropping the old columns, the next
// list would appear under the titles and widths of the one before.
void TPurc_DocuFrm::prepareListGrid(int no)
{
    ListBox->hide();
    ListGrd->setProperty("listNo", no);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
}

void TPurc_DocuFrm::showPayTermsList(QLineEdit *edit, int no)
{
    const ListStatement list = InvoicePayTermsList();
    prepareListGrid(no);
    ShowDropDownGrid(no, ListGrd, list.sql, edit->text(), edit->mapTo(this, QPoint(0, 0)),
                     edit->width(), true, list.params);
    // The term's name takes most of the width, its days the rest.
    const int width = edit->width();
    // Whole-number shares of the edit's width: 200 gives 140 for the name and 60 for the days.
    if (widgets::GridColumn *name = ListGrd->column(0))
        name->setWidth(width * 70 / 100);
    if (widgets::GridColumn *days = ListGrd->column(1))
        days->setWidth(width * 30 / 100);
    ListGrd->raise();
    // The grid needs the focus, or the arrow keys, Enter and Escape would stay in the edit and
    // never reach the handler set in buildDropDowns.
    ListGrd->setFocus();
}

// Reached by a mouse press or Enter. The tax code list is handled here; other numbers go to the
// window's onListRowChosen with the grid still visible and its row current, so that override has
// to hide it.
void TPurc_DocuFrm::listRowChosen()
{
    const int no = ListGrd->property("listNo").toInt();
    if (no != LineListTaxCode) {
        onListRowChosen(no);
        return;
    }
    db::DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    ListGrd->hide();
    // Columns are read by position: the first is the code, the third the rate. Changing the column
    // order in PurchaseTaxCodesSql would put a wrong rate on the line.
    applyTaxCode(m_listLine, rows->field(0)->asString().trimmed(), rows->field(2)->asFloat());
}

// Builds the three field panels and then binds them to the master data set in one pass, so a field
// added to one of the lists needs no binding of its own.
void TPurc_DocuFrm::buildPanels(const QList<docform::Field> &headerFields, const QList<docform::Field> &otherFields,
                                const QList<docform::Field> &footerFields)
{
    header = docform::BuildHeader(this, headerFields, "HeaderPnl");
    HeaderPnl = header.panel;
    // Position 0 puts the header above whatever the base window has already laid out.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeaderPnl);
    // The picker button beside the supplier reads as the other windows' "...". A code typed into
    // the box is taken as the button's choice would be.
    if (QToolButton *b = header.button("SupplierBtn")) {
        b->setText(QStringLiteral("..."));
        // The typed code replays a click on the button, so it runs through whatever handler the
        // window has connected there and cannot drift from the picker's path.
        if (widgets::DbEdit *box = header.edit("fstrSupplyIDEdt"))
            takeTypedSupplier(box, [b] { b->click(); });
    }
    other = docform::BuildHeader(TabSheet2, otherFields, "OtherPnl");
    OtherPnl = other.panel;
    // The second page and the footer keep the style's spacing.
    other.grid->setContentsMargins(0, 0, 0, 0);
    other.grid->setSpacing(-1);
    auto *page = new QVBoxLayout(TabSheet2);
    page->addWidget(OtherPnl);
    page->addStretch(1);
    footer = docform::BuildHeader(TabSheet1, footerFields, "FooterPnl");
    FooterPnl = footer.panel;
    footer.grid->setContentsMargins(4, 2, 4, 2);
    footer.grid->setSpacing(-1);
    if (auto *sheet = qobject_cast<QVBoxLayout *>(TabSheet1->layout()))
        sheet->addWidget(FooterPnl);
    // Runs after all three panels exist. The search goes through nested children too, so it finds
    // edits at any depth.
    for (QWidget *panel : {HeaderPnl, OtherPnl, FooterPnl})
        for (widgets::DbEditBase *e : panel->findChildren<widgets::DbEditBase *>())
            e->setDataSet(master());
}

// Needs header from buildPanels. If the control is in no box of the header grid, the button is
// still returned, a child of HeaderPnl but in no layout, so callers need not test for null.
QToolButton *TPurc_DocuFrm::addButtonBeside(QWidget *control, const QString &name, const QString &text)
{
    auto *button = new QToolButton(HeaderPnl);
    button->setObjectName(name);
    button->setText(text);
    // The control sits in a box of its own in the header's grid, with its picker button.
    for (int i = 0; i < header.grid->count(); ++i)
        if (auto *box = qobject_cast<QHBoxLayout *>(header.grid->itemAt(i)->layout()); box && box->indexOf(control) >= 0) {
            box->addWidget(button);
            return button;
        }
    return button;
}

QToolButton *TPurc_DocuFrm::addSupplierCardButton(QWidget *supplierEdit)
{
    QToolButton *button = addButtonBeside(supplierEdit, QStringLiteral("SupplierCardBtn"), QStringLiteral("→"));
    button->setToolTip(QStringLiteral("供应商资料"));
    connect(button, &QToolButton::clicked, this, [this] { SupplierCardClick(); });
    // The supplier can change by moving to another bill or by a field being set, so both signals
    // are followed. The direct call below sets the state for the bill already open.
    auto follow = [this, button] { button->setVisible(!masterText(QStringLiteral("fstrSupplyID")).isEmpty()); };
    connect(master(), &db::DataSet::currentChanged, this, follow);
    connect(master(), &db::DataSet::fieldChanged, this, follow);
    follow();
    return button;
}

void TPurc_DocuFrm::SupplierCardClick()
{
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty())
        return;
    auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm")));
    if (!card || !card->dataSet())
        return;
    db::DataSet &ds = *card->dataSet();
    // If the card's loaded rows hold this supplier, the card only moves to it. Otherwise its
    // statement is replaced by one that reads this supplier alone.
    if (!ds.isActive() || !ds.locate(QStringLiteral("fstrSupplyID"), supplier)) {
        SetDataSetSQL(ds, SupplierCardSql(), {{QStringLiteral("id"), supplier}});
        Reopen(ds);
    }
    if (auto *pages = card->findChild<QTabWidget *>(QStringLiteral("PageCtl")))
        pages->setCurrentIndex(0);
    DialogService::current().execModal(card);
}

// Adds the line grid's columns in display order. The names taken from names differ by edition, so
// later code compares against names and not against literals.
void TPurc_DocuFrm::addLineColumns(bool withCustomItem)
{
    auto add = [this](const QString &field, const QString &title, int width, int tag) {
        widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
        // Tag 2 makes a column read-only, tag 1 leaves it open to typing.
        c->setTag(tag);
        c->setReadOnly(tag == 2);
        return c;
    };
    add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
    add(QStringLiteral("PICARR"), QString(), 17, 2);
    widgets::GridColumn *code = add(QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 80, 1);
    // The code is not typed but set by the picker behind the plus button or F2, because a line
    // also needs the name, units, tax and price that come with the material.
    code->setCanInput(false);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    code->addEditButton(plus);
    add(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 120, 2);
    add(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80, 1);
    if (withCustomItem)
        add(QStringLiteral("fstrmlbh"), QStringLiteral("自定义项"), 70, 1);
    add(names.count, QStringLiteral("辅助数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add(names.countUnit, QStringLiteral("辅助单位"), 50, 1);
    add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 2);
    add(QStringLiteral("fdblbhsPrice"), QStringLiteral("不含税价"), 60, 1)->setFormatMarker(widgets::FormatMarker::Price);
    add(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 60, 1)->setFormatMarker(widgets::FormatMarker::Price);
    add(QStringLiteral("fstrgrrz"), QStringLiteral("税收代码"), 60, 1);
    // The amount is typed on a receipt or return line (its price and tax are worked back from
    // it); the order's follows its quantity and price only.
    widgets::GridColumn *amount = add(names.amount, QStringLiteral("含税总计"), 80, m_model.kind() == DocKind::Order ? 2 : 1);
    amount->setFormatMarker(widgets::FormatMarker::Money);
    amount->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *tax = add(QStringLiteral("fdblslMoney"), QStringLiteral("税收金额"), 70, 2);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
}

// Completes the window once its columns exist. Columns added after this call would miss the
// drop-down buttons set in the loop.
void TPurc_DocuFrm::finishCreate()
{
    // The auxiliary unit and the tax code are chosen from their drop-downs (button or F2); typing
    // into them is dropped.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        if (c->fieldName() != names.countUnit && c->fieldName() != QLatin1String("fstrgrrz"))
            continue;
        widgets::EditButton list;
        list.shortcut = QKeySequence(Qt::Key_F2);
        c->setEditButtons({list});
        c->setCanInput(false);
    }
    FormCreate();
    // Whether a unit may be chosen depends on the current line's base unit and fdblkcz, so the
    // button is worked out again on a move to another line as well as on a change within it.
    connect(detail(), &db::DataSet::currentChanged, this, [this] { followAuxUnitButton(); });
    connect(detail(), &db::DataSet::fieldChanged, this, [this] { followAuxUnitButton(); });
    // Lines are made by picking their material: a click on a line without one goes to the first
    // such line, at its material code, where the picker fills it. A return's lines come from its
    // receipts only.
    DBGridEh1->view()->viewport()->installEventFilter(this);
    MasterDetailDataSet1->DetailBeforePost = [this](db::DataSet &ds) { lineBeforePost(ds); };
    // The window's own checks come before the base's line checks.
    auto baseBeforePost = MasterDetailDataSet1->MasterBeforePost;
    // The base's hook is kept by value and called from the new one. Assigning without it would
    // drop the base's checks from saving.
    MasterDetailDataSet1->MasterBeforePost = [this, baseBeforePost](db::DataSet &ds) {
        checksBeforeSave(ds);
        if (baseBeforePost)
            baseBeforePost(ds);
    };
}

void TPurc_DocuFrm::onSaveChecks(db::DataSet &)
{
    // Summed again from the lines, so the header is saved with totals that match them even where a
    // line changed without the typing path.
    SumTotals();
}

bool TPurc_DocuFrm::openForChange()
{
    return OpenBillForChange(*this);
}

QString TPurc_DocuFrm::masterText(const QString &field) const
{
    return BillText(*this, field);
}

// Changes the bill's supplier and works out what depends on it. The bill is opened first, then the
// lines are tested, so a bill that cannot be changed or already has materials never brings up the
// picker.
void TPurc_DocuFrm::TakePickedSupplier(const docform::ColumnMap &map, bool reconcile, bool zeroRateIsOne)
{
    if (!openForChange())
        return;
    // Lines carry the tax and price of the supplier they were entered for, so a new supplier under
    // them would leave them with the old one's figures.
    if (hasMaterialLines()) {
        ShowMsg(QStringLiteral("已经输入物料,不能更换供应商"));
        return;
    }
    QVariantMap s;
    if (!PickSupplier(s))
        return;
    db::DataSet &m = *master();
    // Picked rows are keyed by lower-case column name; lowering the key here lets the code keep
    // the columns' own spelling.
    auto v = [&s](const char *k) { return s.value(QString::fromLatin1(k).toLower()); };
    docform::ApplyHeldColumns(map, s, m);
    // In the supplier's row fdbl5 holds the months and fdbl4 the days; swapping them would move
    // the settlement date.
    const double months = RoundQty(v("fdbl5").toDouble()), day = RoundQty(v("fdbl4").toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), day);
    m.setValue(QStringLiteral("fdatJsdate"), QDateTime(SettlementDate(v("fstrPayDate").toString(), months, day, reconcile), QTime(0, 0)));
    const QString currency = GetCurrencyCode(v("fstrhb").toString());
    double rate = GetExchangeRate(currency);
    // A rate of 0 would wipe out amounts converted with it, so callers that ask for it get 1
    // instead.
    if (zeroRateIsOne && rate == 0)
        rate = 1;
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    // The base currency pair starts equal to the bill's own currency and rate.
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
    setCurrencyTitles(currency);
}

// Puts a chosen payment term into the header and works out the settlement date from it. Here
// PCDate gives the days, fdbl1 the months; PCName goes to fstrFkModeid and Pcfashion to
// fstrFkMode.
void TPurc_DocuFrm::TakePayTerms(const db::DataSet &term)
{
    db::DataSet &m = *master();
    const double day = RoundQty(term.value(QStringLiteral("PCDate")).toDouble());
    const double months = RoundQty(term.value(QStringLiteral("fdbl1")).toDouble());
    const QString mode = term.value(QStringLiteral("Pcfashion")).toString();
    m.setValue(QStringLiteral("fstrFkModeid"), term.value(QStringLiteral("PCName")));
    m.setValue(QStringLiteral("fdblFkTs"), day);
    m.setValue(QStringLiteral("fstrFkMode"), mode);
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    const QDate due = SettlementDate(mode, months, day, false);
    // A mode that yields no date clears the field to null, so no date of an earlier term stays
    // behind.
    m.setValue(QStringLiteral("fdatJsdate"), due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
}

// Blank lines waiting for input do not count. Rows are read by index, so the current line and an
// open edit stay where they are. The detail must exist.
bool TPurc_DocuFrm::hasMaterialLines() const
{
    const db::DataSet *d = detail();
    const int idx = d->fieldIndex(QStringLiteral("fstrProductID"));
    for (int r = 0; r < d->recordCount(); ++r)
        if (!d->valueAt(r, idx).toString().trimmed().isEmpty())
            return true;
    return false;
}

// Recalculates a line while its cell is being typed in. It reads line, other lines and totals into
// plain structures, lets the model work on them, and writes back at the end, so an early return
// leaves the stored record as it was.
void TPurc_DocuFrm::LineTextChanged(int gridColumn, const QString &text)
{
    db::DataSet *d = detail();
    // A text change outside editing, or with no editor open, is not typing and must not start a
    // calculation.
    if (!d || !d->isActive() || d->state() == db::DataSet::State::Browse || !DBGridEh1->isEditorOpen())
        return;
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!c)
        return;
    const LineColumn column = ColumnOfField(c->fieldName(), names);
    // Unit and tax code are set through applyAuxUnit and applyTaxCode, so their text changes are
    // skipped here along with columns that have no part in the money.
    if (column == LineColumn::Other || column == LineColumn::AuxUnit || column == LineColumn::TaxCode)
        return;
    const int row = d->currentRow();
    PurchaseLine line = ReadLine(*d, row, names);
    // Null for a column without a figure, where there is no earlier number to restore.
    if (double *typed = TypedFigure(line, column)) {
        // The record already holds the typed value; the change test needs the one before it.
        // Without a key (text put in by other means) the value before is not known.
        const bool known = m_beforeKeyRow == row;
        *typed = known ? *TypedFigure(m_beforeKey, column) : std::numeric_limits<double>::quiet_NaN();
    }
    // An emptied number cell leaves the field without a value: the line follows it as 0 at once,
    // or the old amount would stand (and be saved) against an empty quantity or price.
    const bool emptied = column != LineColumn::Size && text.trimmed().isEmpty();
    const QString input = emptied ? QStringLiteral("0") : text;
    QList<PurchaseLine> others = ReadLines(*d, names);
    DocumentTotals totals = ReadTotals(*master());
    KeyOutcome o;
    // keyUp may give up on the text part way. Only the local copies are touched by then, since
    // WriteLine and WriteTotals come later.
    try {
        o = m_model.keyUp(line, column, input, others, totals);
    } catch (const NumberTextError &) {
        // A text that is no number: the clerk is told which column takes only figures; the line
        // keeps its figures.
        m_beforeKeyRow = -1;
        ShowMsg(QStringLiteral("“%1”只能输入数字").arg(c->lowerTitle().trimmed()));
        return;
    }
    // The snapshot serves one text change. Left standing, it would be taken as the value before a
    // later change that came without a key.
    m_beforeKeyRow = -1;
    // For an emptied cell the model was given "0"; writing its text back would put a figure into
    // the cell the clerk has just cleared.
    if (!emptied && o.editorText != text)
        DBGridEh1->setEditorText(o.editorText);
    if (!o.changed)
        return;
    // The typed column keeps the editor's text; the others take the computed values.
    WriteLine(*d, line, names);
    // Totals are written only when the model has run the money, so a change that does not touch it
    // leaves the header alone.
    if (o.moneyRan)
        WriteTotals(*master(), totals);
}

// Recalculates the current line and the totals after a change made by code and not by typing. It
// works on whichever line is current, so applyTaxCode and applyAuxUnit go through relocateLine
// first.
void TPurc_DocuFrm::CountMoney()
{
    db::DataSet *d = detail();
    if (!d->isActive() || d->isEmpty())
        return;
    PurchaseLine line = ReadLine(*d, d->currentRow(), names);
    DocumentTotals totals = ReadTotals(*master());
    m_model.countMoney(line, ReadLines(*d, names), totals);
    WriteLine(*d, line, names);
    WriteTotals(*master(), totals);
}

// Called for a grid whose line edit was undone. Other grids are ignored, and only the totals are
// written, as the line itself already holds its old values.
void TPurc_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    // The totals as the typing works them out, with the line as it was put back.
    db::DataSet *d = detail();
    if (&grid != DBGridEh1 || !d->isActive() || d->isEmpty())
        return;
    DocumentTotals totals = ReadTotals(*master());
    PurchaseLineModel::sumWith(ReadLine(*d, d->currentRow(), names), ReadLines(*d, names), totals);
    WriteTotals(*master(), totals);
}

void TPurc_DocuFrm::SumTotals()
{
    SumLineTotals(*master(), *detail(), names);
}

void TPurc_DocuFrm::lineBeforePost(db::DataSet &ds)
{
    CompleteLineRow(CON(), ds, m_model, names, IsSimpleEdition());
}

// Gives the supplier's row from one of two sources: a typed code held in m_typedSupplier is looked
// up without a window, otherwise the picker opens. False means an unknown code or a closed picker,
// and callers then leave the bill as it is.
bool TPurc_DocuFrm::PickSupplier(QVariantMap &row)
{
    if (!m_typedSupplier.isEmpty()) {
        const std::optional<QVariantMap> typed = purchase::SupplierRow(CON(), m_typedSupplier);
        if (typed)
            row = *typed;
        return typed.has_value();
    }
    const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_SupplyFrm"));
    if (!picked)
        return false;
    const db::DataSet &q = *picked;
    // Keys are lowered because TakePickedSupplier looks the columns up in lower case.
    for (int i = 0; i < q.fieldCount(); ++i)
        row.insert(q.field(i)->name().toLower(), q.valueAt(q.currentRow(), i));
    return true;
}

void TPurc_DocuFrm::takeTypedSupplier(widgets::DbEdit *box, std::function<void()> take)
{
    // The picker button's path, answered with the typed supplier's row (PickSupplier); taken
    // when the bill then names that supplier.
    docform::TakeTypedCode(box, docform::SupplierCode([this, take](const QString &code) {
        // Set just for the length of take(), which has to finish its work before it returns. If
        // the code were not cleared afterwards, the next click on the button would reuse it and
        // the picker would not open.
        m_typedSupplier = code;
        take();
        m_typedSupplier.clear();
        // take() reports nothing itself, so the bill is asked: if the change was refused, because
        // lines exist or the code is unknown, the supplier differs from the code and the result is
        // false.
        return masterText(QStringLiteral("fstrSupplyID")) == code;
    }));
}

// Returns the picked material and, if one was chosen, its size row. True with an empty sizeRow is
// a valid result that FillMaterialLine handles; on false the line must not be filled.
bool TPurc_DocuFrm::PickMaterial(QVariantMap &material, QVariantMap &sizeRow)
{
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker)
        return false;
    // Set before the picker opens, and again on each call, because the registered window is shared
    // and may still hold another bill's supplier.
    picker->PurchaseSupplierId = masterText(QStringLiteral("fstrSupplyID"));
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return false;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    for (int i = 0; i < q->fieldCount(); ++i)
        material.insert(q->field(i)->name().toLower(), q->valueAt(q->currentRow(), i));
    if (picker->OkTag == 10 && picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty())
        for (int i = 0; i < picker->GgQry->fieldCount(); ++i)
            sizeRow.insert(picker->GgQry->field(i)->name().toLower(),
                           picker->GgQry->valueAt(picker->GgQry->currentRow(), i));
    return true;
}

// Fills the current line from PickMaterial's two rows, opening it for editing if needed. size may
// be empty. Supplier, tax and price come from the header's supplier, so that must be set
// beforehand.
void TPurc_DocuFrm::FillMaterialLine(const QVariantMap &mat, const QVariantMap &size, bool withWarehouse)
{
    db::DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    const QString id = mat.value(QStringLiteral("fstrproductid")).toString().trimmed();
    const QString baseUnit = mat.value(QStringLiteral("fstrproductunit")).toString();
    const double weight = mat.value(QStringLiteral("fdblxs")).toDouble();
    d.setValue(QStringLiteral("fstrProductID"), id);
    d.setValue(QStringLiteral("fstrProductName"), mat.value(QStringLiteral("fstrproductname")));
    d.setValue(QStringLiteral("fstrProductUnit"), mat.value(QStringLiteral("fstrproductunit2")));
    d.setValue(QStringLiteral("fstrjcdw"), baseUnit);
    d.setValue(QStringLiteral("fdblkcz"), weight);
    // A plain material, neither based on m2 nor with a weight, is counted in its base unit even
    // when a size row was picked. Base unit m2 with a size row takes that row's fstrshowunit;
    // without a size row the base unit stands.
    const bool plain = baseUnit.trimmed() != QLatin1String("m2") && weight == 0;
    d.setValue(names.countUnit, plain || size.isEmpty() ? QVariant(baseUnit) : size.value(QStringLiteral("fstrshowunit")));
    if (!size.isEmpty()) {
        d.setValue(QStringLiteral("fstrProductStyle"), size.value(QStringLiteral("fstrproductstyle")));
        // On a line with a warehouse the simple edition leaves fstrmlbh untouched; the other
        // combinations take it from the size.
        if (!withWarehouse || !IsSimpleEdition())
            d.setValue(QStringLiteral("fstrmlbh"), size.value(QStringLiteral("fstrdefine")));
        if (withWarehouse) {
            d.setValue(QStringLiteral("fstrckName"), size.value(QStringLiteral("fstrohname")));
            d.setValue(QStringLiteral("fstrckid"), size.value(QStringLiteral("fstrohid")));
        }
    }
    // A material picked without a size row, or a size kept in no warehouse, goes where the
    // material is kept by default, as a line carried from an order does.
    if (withWarehouse && d.value(QStringLiteral("fstrckName")).toString().trimmed().isEmpty()) {
        const WarehouseRef wh = MaterialDefaultWarehouse(CON(), id);
        d.setValue(QStringLiteral("fstrckid"), wh.id);
        d.setValue(QStringLiteral("fstrckName"), wh.name);
    }
    setSupplierPrice(d, supplier, id, SupplierTax(CON(), supplier));
}

// Sets the line's tax and the supplier's price together, since the price without tax depends on
// both. The tax is passed in, so a caller filling several lines can read it once.
void TPurc_DocuFrm::setSupplierPrice(db::DataSet &d, const QString &supplier, const QString &materialId,
                                     const SupplierTaxInfo &tax)
{
    d.setValue(QStringLiteral("fdblsl"), tax.rate);
    d.setValue(QStringLiteral("fstrgrrz"), tax.code);
    const double price = GetSupplierPrice(supplier, materialId);
    d.setValue(QStringLiteral("fdblhsPrice"), price);
    d.setValue(QStringLiteral("fdblProductPrice"), price);
    // The supplier's price includes tax and the rate is in percent: 113 at 13 gives 113 / 1.13 =
    // 100. A rate of 0 leaves both prices equal.
    d.setValue(QStringLiteral("fdblbhsPrice"), price / (tax.rate / 100 + 1));
    d.setValue(QStringLiteral("fdblZkl"), 0.0);
}

// Shows the bill's currency in the two money titles, for example 含税总计(USD); an empty currency
// restores the bare titles. Columns are found by field name, ignoring case, so their position does
// not matter.
void TPurc_DocuFrm::setCurrencyTitles(const QString &currency)
{
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        if (c->fieldName().compare(names.amount, Qt::CaseInsensitive) == 0)
            c->setTitle(currency.isEmpty() ? QStringLiteral("含税总计") : QStringLiteral("含税总计(%1)").arg(currency));
        else if (c->fieldName().compare(QStringLiteral("fdblslMoney"), Qt::CaseInsensitive) == 0)
            c->setTitle(currency.isEmpty() ? QStringLiteral("税收金额") : QStringLiteral("税额(%1)").arg(currency));
    }
}


// Watches the area and the children it has at the time of the call, because the focus lands on a
// child and not on the area. Widgets added later are not covered. focusTo must lie outside the
// area, or sending the focus there would set off the same check again.
void TPurc_DocuFrm::requireSupplierOnEntry(QWidget *area, QWidget *focusTo)
{
    m_supplierAreas.insert(area, focusTo);
    area->installEventFilter(this);
    for (QWidget *w : area->findChildren<QWidget *>()) {
        m_supplierAreas.insert(w, focusTo);
        w->installEventFilter(this);
    }
}

void TPurc_DocuFrm::takeDigitsOnly(QWidget *box)
{
    // A null box is skipped, so the result of a lookup that found nothing can be passed straight
    // in.
    if (!box)
        return;
    m_digitBoxes.insert(box);
    box->installEventFilter(this);
}

void TPurc_DocuFrm::hideDropDownsOnClickElsewhere()
{
    HideDropDownsOnClickElsewhere(this, {ListGrd, ListBox});
}

// Handles three watches in one filter: digit boxes, clicks on the line grid, and entry into an
// area that needs a supplier. Only a refused key is swallowed; the other events go on to the base
// after being acted on. The move to a line without material is queued, so the grid finishes with
// the click first.
bool TPurc_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_digitBoxes.contains(watched)) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Shortcuts with Ctrl, Alt or Meta pass, and so do keys without a printable character,
        // such as Backspace; otherwise the box could not be corrected.
        const bool plain = (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
        if (plain && !k->text().isEmpty() && k->text().at(0).isPrint() && !k->text().at(0).isDigit()) {
            // A letter is told, naming the box; a point or a sign is only not taken (whole percents).
            widgets::refuseNoFigureKey(qobject_cast<QWidget *>(watched), k);
            return true;
        }
    }
    // The kind is known only once the window is made, after its line columns.
    if (event->type() == QEvent::MouseButtonRelease && watched == DBGridEh1->view()->viewport() && m_model.kind() != DocKind::Return)
        QMetaObject::invokeMethod(this, [this] { toFirstLineWithoutMaterial(); }, Qt::QueuedConnection);
    if (event->type() == QEvent::FocusIn && m_supplierAreas.contains(watched)) {
        // Only a bill being made can lack its supplier; a saved one always has it.
        const db::DataSet *m = master();
        if (m && m->isActive() && m->isEditing()
            && (masterText(QStringLiteral("fstrSupplyID")).isEmpty()
                || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
            // The focus leaves first, so the message's return does not enter the area again.
            QWidget *to = m_supplierAreas.value(watched);
            to->setFocus();
            ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
            // Set once more because closing the message can hand the focus to another widget.
            to->setFocus();
        }
    }
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

// Runs after the click has been dealt with, so the current line is the clicked one. If that line
// has a material, nothing moves.
void TPurc_DocuFrm::toFirstLineWithoutMaterial()
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty() || !d->value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return;
    const int field = d->fieldIndex(QStringLiteral("fstrProductID"));
    const int column = DBGridEh1->columnIndex(DBGridEh1->columnByField(QStringLiteral("fstrProductID")));
    for (int r = 0; r < d->recordCount(); ++r)
        if (d->valueAt(r, field).toString().trimmed().isEmpty()) {
            // recNo counts from 1 and rows from 0, so record 3 is row 2. When the clicked line is
            // itself the first blank one, there is no post and no move.
            if (d->recNo() - 1 != r) {
                if (d->isEditing())
                    d->post();
                d->moveTo(r);
            }
            if (column >= 0)
                DBGridEh1->setCurrentColumn(column);
            return;
        }
}

// Returns to the line a drop-down was opened for and makes it editable, as the current line may
// have changed while the list was up. False means the bill cannot be opened or the row no longer
// exists, and the caller must then write nothing.
bool TPurc_DocuFrm::relocateLine(int row)
{
    if (!openForChange())
        return false;
    db::DataSet &d = *detail();
    if (row < 0 || row >= d.recordCount())
        return false;
    // A pending edit on another line is posted before the move, so its values are stored and its
    // completion in lineBeforePost runs.
    if (d.currentRow() != row) {
        if (d.isEditing())
            d.post();
        d.moveTo(row);
    }
    if (!d.isEditing())
        d.edit();
    return true;
}

// Keeps the price with tax and works the price without tax back from it: 106 at a rate of 6 gives
// 106 / 1.06 = 100. CountMoney then brings the amounts and totals into line with the new rate.
void TPurc_DocuFrm::applyTaxCode(int row, const QString &code, double rate)
{
    if (!relocateLine(row))
        return;
    db::DataSet &d = *detail();
    d.setValue(QStringLiteral("fstrgrrz"), code);
    d.setValue(QStringLiteral("fdblsl"), rate);
    d.setValue(QStringLiteral("fdblbhsPrice"),
               RoundPrice(d.value(QStringLiteral("fdblProductPrice")).toDouble() / (rate / 100 + 1)));
    CountMoney();
}

// Keeps the count and recalculates the quantity: a count of 12 with a factor of 24 gives 288. The
// money follows the new quantity through CountMoney.
void TPurc_DocuFrm::applyAuxUnit(int row, const QString &unit, double factor)
{
    if (!relocateLine(row))
        return;
    db::DataSet &d = *detail();
    d.setValue(names.countUnit, unit);
    // The count in the picked unit comes into the quantity at the six places the line holds.
    d.setValue(QStringLiteral("fdblProductQuantity"), RoundToDecimals(d.value(names.count).toDouble() * factor, 6));
    CountMoney();
}

// A unit can be chosen only if the base unit is not M2, in either case, and fdblkcz is 0. The
// button's visibility and the click handler both ask this method, so they cannot disagree.
bool TPurc_DocuFrm::auxUnitChoosable() const
{
    const db::DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty())
        return false;
    return d->value(QStringLiteral("fstrjcdw")).toString().trimmed().toUpper() != QLatin1String("M2")
        && d->value(QStringLiteral("fdblkcz")).toDouble() == 0;
}

// ---------------------------------------------------------------- the line's drop-downs

void TPurc_DocuFrm::followAuxUnitButton()
{
    widgets::GridColumn *c = DBGridEh1->columnByField(names.countUnit);
    // The column may be absent, and this runs on each line move and field change, so it has to
    // pass quietly.
    if (!c)
        return;
    ShowFirstEditButton(c, auxUnitChoosable());
}

// Gives the current cell's corner in this window's coordinates, which the lists need as they are
// its children, and the cell's width through the pointer.
QPoint TPurc_DocuFrm::underEditor(int *width) const
{
    return CurrentCellCorner(*DBGridEh1, this, width);
}

void TPurc_DocuFrm::TaxCodeBtnClick()
{
    db::DataSet &d = *detail();
    // A line without a material has nothing to tax, so no list opens for it.
    if (!d.isActive() || d.isEmpty() || d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return;
    // Remembered now because the choice comes later, through listRowChosen, when another line may
    // be current.
    m_listLine = d.currentRow();
    int width = 0;
    const QPoint at = underEditor(&width);
    prepareListGrid(LineListTaxCode);
    ShowDropDownGrid(LineListTaxCode, ListGrd, PurchaseTaxCodesSql(), d.value(QStringLiteral("fstrgrrz")).toString().trimmed(),
                     at, 120, false, PurchaseTaxCodesParams());
}

void TPurc_DocuFrm::AuxUnitBtnClick()
{
    db::DataSet &d = *detail();
    // A hidden button still answers its shortcut: the rule holds for it too.
    if (!d.isActive() || d.isEmpty() || !auxUnitChoosable())
        return;
    // The counterpart of prepareListGrid, which hides the box: the two drop-downs do not stand
    // open together.
    ListGrd->hide();
    m_listLine = d.currentRow();
    const QString units = GetPurchaseUnits(d.value(QStringLiteral("fstrProductID")).toString().trimmed());
    // Kept with the window because the factor is needed only when an item is clicked, and it must
    // belong to the units listed now.
    m_unitFactors = UnitFactorList;
    int width = 0;
    const QPoint at = underEditor(&width);
    // Without an open editor there is no current text to hand over, so the list gets an empty one.
    ShowDropDownList(LineListAuxUnit, ListBox, units, DBGridEh1->isEditorOpen() ? DBGridEh1->editorText() : QString(),
                     at, width);
}
