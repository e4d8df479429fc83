/*
 * Builds the condition dialogs that stand before the stock queries. TStockChoiceFrm makes the
 * shared boxes, pairs each code box with its name box, filters their keys and runs the drop-down
 * grid; each derived constructor adds its own rows and ends with finish. Picks write a code and
 * its name together, and onFormShow empties the boxes before the derived dialogs set their dates.
 * ConfirmBtnClick fetches the query window, sets its conditions or loads its journal, and then
 * opens it, in that order, because the opening call is modal.
 */
#include "stores/Choice_StockQueryFrm.h"
#include "stores/Choice_StockQuery_Rules.h"
#include "core/Clock.h"
#include "core/ReportInputs.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/PickerBoxKeys.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/EditButtonKeys.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/Stora_StockQuery_Rules.h"
#include "platform/widgets/DateBox.h"
#include <QDateEdit>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Returns the pointer with its own type, so a widget can be made, named and assigned in one
// expression. The names matter: onFormShow finds the boxes to clear by their prefix.
template<class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A push button in a QDialog is auto-default unless told otherwise, and Enter in an edit would
// then press one of them.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// The fixed form in which a period is handed over as text, independent of the dotted format the
// date boxes display.
QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString trimmed(const QLineEdit *e)
{
    return e->text().trimmed();
}

// A field the data set lacks reads as an empty string, so callers cannot tell a missing column
// from a blank value.
QString text(const db::DataSet &ds, const char *field)
{
    const db::Field *f = ds.findField(QLatin1String(field));
    return f ? f->asString().trimmed() : QString();
}

// The query window, made when there is none, for its conditions; OpenRegisteredWindow then shows
// it modally over the dialog and frees it when it closes.
template<class W>
W *queryWindow(const char *className)
{
    // The cast gives null when the window could not be made or is of another class, so callers
    // test the result before setting conditions.
    return qobject_cast<W *>(EnsureRegisteredWindow(QLatin1String(className)));
}

// A row of the grid: label, box, and what follows it; a picker button following an edit is
// pressed by Alt+Down and F2 in the edit.
void addRow(QGridLayout *g, const QString &label, QWidget *box, QToolButton *after = nullptr)
{
    // Taken once, before anything is added, because adding the label already makes the grid grow.
    // An empty QGridLayout reports one row, so the first label lands in row 1 and row 0 stays
    // empty.
    const int row = g->rowCount();
    g->addWidget(new QLabel(label, box->parentWidget()), row, 0);
    g->addWidget(box, row, 1);
    if (after) {
        g->addWidget(after, row, 2);
        if (qobject_cast<QLineEdit *>(box))
            widgets::openWithKeys(box, after);
    }
}

// Both texts are built once, when the program loads, so they cannot reflect anything chosen later,
// such as the login.
const QString SortSql = stockquerypick::GroupsSql();
const QString WarehouseSql = stockquerypick::WarehousesSql();
// The tags choose the SQL in showDropDown, where a value other than SortTag means the warehouses,
// and they are also the keys of m_dropTargets.
constexpr int SortTag = 1;
constexpr int WarehouseTag = 2;
} // namespace

// ---- shared ----

TStockChoiceFrm::TStockChoiceFrm(const char *className, const QString &caption, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    CidEdt = lineEdit("CidEdt");
    DBEditEh1 = lineEdit("DBEditEh1", true);
    // DBEditEh1 has to be read-only before this call, since pairCode looks at that state to decide
    // whether the name box also gets the key filter.
    pairCode(CidEdt, DBEditEh1);
    SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("…"));
    ConfirmBtn = button(this, "ConfirmBtn", QStringLiteral("确定"));
    ConfirmBtn->setToolTip(QStringLiteral("Post"));
    cancelBtn = button(this, "cancelBtn", QStringLiteral("取消"));
    sListGrd = named(new widgets::DataGrid(this), "sListGrd");
    PrepareDropDownGrid(sListGrd);
    InstallGridCellHighlight(sListGrd, SelectedCellColor);
    // The grid sits in no layout: it floats over the other boxes and shows while a list is dropped
    // down.
    sListGrd->hide();
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { dropDownPicked(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmBtnClick(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

QLineEdit *TStockChoiceFrm::lineEdit(const char *name, bool readOnly)
{
    auto *e = named(new QLineEdit(this), name);
    e->setReadOnly(readOnly);
    return e;
}

// Fills the two maps that eventFilter works from: m_names leads from a code box to its name box,
// and m_codes leads back from a read-only name box to its code box. A name box that takes typing
// stays out of m_codes, and its keys are left alone.
void TStockChoiceFrm::pairCode(QLineEdit *code, QLineEdit *name)
{
    m_names.insert(code, name);
    // Input-method text and the context menu's Paste do not arrive as key presses, so the filter
    // on KeyPress would miss them. Both are switched off to keep the code box to what its pick
    // writes.
    code->setAttribute(Qt::WA_InputMethodEnabled, false);
    code->setContextMenuPolicy(Qt::NoContextMenu);
    code->installEventFilter(this);
    if (name->isReadOnly()) {
        m_codes.insert(name, code);
        name->installEventFilter(this);
    }
}

// The name box is not needed yet: showDropDown looks it up in m_names at the moment of the click.
// The caller must therefore pair the returned box through pairCode before the dialog is used, or
// there is no name box to read.
widgets::DbEdit *TStockChoiceFrm::dropDownCode(const char *name, int tag)
{
    auto *e = named(new widgets::DbEdit(this), name);
    widgets::EditButton b;
    b.shortcut = QKeySequence(Qt::Key_F2);
    e->addEditButton(b);
    connect(e, &widgets::DbEditBase::editButtonClicked, this, [this, e, tag] { showDropDown(e, tag); });
    return e;
}

QDateEdit *TStockChoiceFrm::dateEdit(const char *name)
{
    auto *e = named(new widgets::DateBox(this), name);
    e->setCalendarPopup(true);
    // Dates read with dots, as the other condition dialogs show them.
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    e->installEventFilter(this); // F2 opens the calendar
    return e;
}

// Called from the derived constructors, not from the base one, because the rows and their boxes
// must exist first. FormCreate comes last, when the layout is complete.
void TStockChoiceFrm::finish(QLayout *rows)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(cancelBtn);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(rows);
    outer->addStretch(1);
    outer->addLayout(buttons);
    FormCreate();
}

void TStockChoiceFrm::onFormShow()
{
    // Every opening starts empty, whatever the last one chose.
    sListGrd->hide();
    // findChildren also reaches the line edits inside the date boxes. The test on the name passes
    // over them, so the dates are left for the derived onFormShow to set.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->objectName().startsWith(QLatin1String("DBEditEh")) || e == CidEdt)
            e->clear();
}

// Handles three cases in turn: F2 in a date box, a key in a read-only name box, and a key in a
// code box. Returning true swallows the event, and what none of the cases settles goes on to the
// base class's filter.
bool TStockChoiceFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *date = qobject_cast<QDateEdit *>(watched);
        date && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        // The calendar opens as a press on the box's arrow opens it.
        const QPointF arrow(date->width() - 6, date->height() / 2.0);
        // In a box 120 wide and 24 high, the arrow point is (114, 12), six pixels in from the
        // right edge and halfway down. The press needs this point in global coordinates too.
        const QPointF global = date->mapToGlobal(arrow);
        QMouseEvent press(QEvent::MouseButtonPress, arrow, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event may live on the stack; postEvent
        // would need one on the heap.
        QCoreApplication::sendEvent(date, &press);
        return true;
    }
    // The name beside a code is filled by the code's pick: a character typed there is answered as
    // in the code box (it looks like a box that takes typing), and F2 or Alt+Down there opens the
    // code's pick.
    if (event->type() == QEvent::KeyPress && m_codes.contains(watched)) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (widgets::isOpenKey(k->keyCombination())) {
            QLineEdit *code = m_codes.value(watched);
            code->setFocus();
            // The code box gets a copy of the key, after the focus, so that its own handling opens
            // the pick. The copy passes through this filter again with the code box as watched;
            // that box is no key of m_codes, so it is not forwarded a second time.
            QKeyEvent again(k->type(), k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(code, &again);
            return true;
        }
        // The answer is not used here: the key goes on to the read-only box either way. In the
        // code box below, the same call decides whether the key is swallowed.
        PickerBoxPassesKey(k, watched);
        return false;
    }
    // A customer's code may be typed (looked up as the picker's choice would be); the other
    // codes come from their lists.
    if (event->type() == QEvent::KeyPress && m_names.contains(watched) && !watched->property("typedCustomerCondition").toBool()) {
        // A box whose typedCustomerCondition property is true skips this branch, so neither the
        // key check nor the clearing of the name happens here for it.
        const auto *k = static_cast<QKeyEvent *>(event);
        const int key = k->key();
        if (!PickerBoxPassesKey(k, watched))
            return true;
        // Reached when the helper lets the key through. The name goes as soon as the code is
        // edited, so that it cannot stand beside a code it does not belong to.
        if (key == Qt::Key_Backspace)
            m_names.value(watched)->clear();
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

// One grid serves both lists, so the boxes to fill are stored under the tag before it opens, and
// dropDownPicked finds them again by the tag it reads from the grid. The old data set and columns
// are removed first, so that the previous list's columns do not remain.
void TStockChoiceFrm::showDropDown(widgets::DbEdit *anchor, int tag)
{
    m_dropTargets.insert(tag, {anchor, m_names.value(anchor)});
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    ShowDropDownGrid(tag, sListGrd, tag == SortTag ? SortSql : WarehouseSql, trimmed(m_names.value(anchor)),
                     anchor->mapTo(this, QPoint(0, 4)), anchor->width(), false);
    // The grid is a sibling of the boxes it covers and has to be lifted above them to be seen.
    sListGrd->raise();
}

// Writes the pressed row into the boxes stored for the grid's tag. An unknown tag yields a pair of
// null pointers and an empty list has no row; in both cases nothing is written, but the grid still
// closes.
void TStockChoiceFrm::dropDownPicked()
{
    const db::DataSet *rows = sListGrd->dataSet();
    const auto target = m_dropTargets.value(DropDownTag(sListGrd));
    if (target.first && rows && rows->isActive() && !rows->isEmpty()) {
        // Fields are read by position: column 1 is the code and column 0 the name. Both SQL texts
        // must keep that order, or code and name change places.
        target.first->setText(rows->field(1)->asString().trimmed());
        target.second->setText(rows->field(0)->asString().trimmed());
    }
    sListGrd->hide();
}

// Runs the picker modally and reads its current rows after it has closed. Without an accepted
// choice the boxes and row stay as they were, so a caller that passes row must test found before
// using the rest.
void TStockChoiceFrm::pickMaterial(StockRowPick *row)
{
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *material = picker->dataSet();
    if (!material || !material->isActive() || material->isEmpty())
        return;
    CidEdt->setText(text(*material, "fstrProductID"));
    DBEditEh1->setText(text(*material, "fstrProductName"));
    const db::DataSet *stock = picker->GgQry;
    // The material counts as picked even without a stock row; found then stays false and the
    // strings stay empty.
    if (row && stock && stock->isActive() && !stock->isEmpty()) {
        row->found = true;
        row->style = text(*stock, "fstrproductstyle");
        row->warehouseId = text(*stock, "fstrOhid");
        row->warehouseName = text(*stock, "fstrohname");
        row->define = text(*stock, "fstrdefine");
    }
}

// ---- finished-goods stock ----

TChoice_ProductStorageFrm::TChoice_ProductStorageFrm(QWidget *parent)
    : TStockChoiceFrm("TChoice_ProductStorageFrm", QStringLiteral("成品库存查询"), parent)
{
    const bool simple = IsSimpleEdition();
    // Not made read-only, yet it takes no free typing: pairCode puts it under the key filter.
    DBEditEh3 = lineEdit("DBEditEh3");
    DBEditEh4 = lineEdit("DBEditEh4", true);
    pairCode(DBEditEh3, DBEditEh4);
    SpeedButton3 = named(new QToolButton(this), "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("…"));
    auto *g = new QGridLayout;
    addRow(g, QStringLiteral("客户编号"), CidEdt, SpeedButton2);
    addRow(g, QStringLiteral("客户名称"), DBEditEh1);
    // Comes after pairCode, so the customer box is already in the maps; the other dialogs, whose
    // CidEdt holds a material code, do not make this call.
    reportinputs::TakeTypedCustomer(CidEdt, DBEditEh1);
    if (simple) {
        // The simple edition asks for the item by its name alone.
        DBEditEh3->hide();
        addRow(g, QStringLiteral("印件名称"), DBEditEh4, SpeedButton3);
    } else {
        addRow(g, QStringLiteral("成品编号"), DBEditEh3, SpeedButton3);
        addRow(g, QStringLiteral("成品名称"), DBEditEh4);
    }
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { PickCustomer(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { PickItem(); });
    finish(g);
}

void TChoice_ProductStorageFrm::PickCustomer()
{
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"))) {
        CidEdt->setText(text(*row, "fstrCustomerID"));
        DBEditEh1->setText(text(*row, "fstrCustomerName"));
    }
}

// The name decides whether a customer is chosen, so a code standing alone without its name gets
// the message too.
void TChoice_ProductStorageFrm::PickItem()
{
    if (trimmed(DBEditEh1).isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    // The customer must be set before openCustomerItems, which opens that customer's items, and
    // both come before the modal call so that the list is ready when the picker appears.
    picker->CustomerId = trimmed(CidEdt);
    picker->CustomerName = trimmed(DBEditEh1);
    picker->openCustomerItems();
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    // Both boxes are written in either edition. In the simple one the code box is hidden and
    // ConfirmBtnClick uses the name.
    DBEditEh3->setText(text(*picker->SelQry, "fstrCpid"));
    DBEditEh4->setText(text(*picker->SelQry, "fstrCpname"));
}

void TChoice_ProductStorageFrm::ConfirmBtnClick()
{
    // Checked before the query window is made, so a refusal leaves no window behind.
    if (reportinputs::RefusedHiddenCustomer(CidEdt, DBEditEh1))
        return;
    auto *w = queryWindow<TStora_ProductStorage_ListRepFrm>("TStora_ProductStorage_ListRepFrm");
    if (!w)
        return;
    w->ConditionCustomerId = trimmed(CidEdt);
    // One of the two item conditions is set, by edition; the other is not touched here.
    if (IsSimpleEdition())
        w->ConditionProductName = trimmed(DBEditEh4);
    else
        w->ConditionProductId = trimmed(DBEditEh3);
    OpenRegisteredWindow(QStringLiteral("TStora_ProductStorage_ListRepFrm"));
}

// ---- material stock ----

TChoice_MaterialStorageFrm::TChoice_MaterialStorageFrm(QWidget *parent)
    : TStockChoiceFrm("TChoice_MaterialStorageFrm", QStringLiteral("材料库存查询"), parent)
{
    // Each dropDownCode is followed by its pairCode, which the drop-down relies on to find the
    // name box.
    DBEditEh21 = dropDownCode("DBEditEh21", SortTag);
    DBEditEh3 = lineEdit("DBEditEh3", true);
    pairCode(DBEditEh21, DBEditEh3);
    DBEditEh2 = dropDownCode("DBEditEh2", WarehouseTag);
    DBEditEh4 = lineEdit("DBEditEh4", true);
    pairCode(DBEditEh2, DBEditEh4);
    auto *g = new QGridLayout;
    addRow(g, QStringLiteral("物料编号"), CidEdt, SpeedButton2);
    addRow(g, QStringLiteral("物料名称"), DBEditEh1);
    addRow(g, QStringLiteral("物料组"), DBEditEh21);
    addRow(g, QStringLiteral("物料组名称"), DBEditEh3);
    addRow(g, QStringLiteral("仓库编号"), DBEditEh2);
    addRow(g, QStringLiteral("仓库名称"), DBEditEh4);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pickMaterial(); });
    finish(g);
}

void TChoice_MaterialStorageFrm::ConfirmBtnClick()
{
    auto *w = queryWindow<TStora_MaterialStorage_ListRepFrm>("TStora_MaterialStorage_ListRepFrm");
    if (!w)
        return;
    // No box is required here: an empty one is handed on as an empty condition. Both the
    // warehouse's code and its name are passed in either edition, and the choice between them is
    // left to the query window.
    w->ConditionMaterialId = trimmed(CidEdt);
    w->ConditionSortId = trimmed(DBEditEh21);
    // The simple edition narrows by the warehouse's name.
    w->ConditionWarehouseId = trimmed(DBEditEh2);
    w->ConditionWarehouseName = trimmed(DBEditEh4);
    OpenRegisteredWindow(QStringLiteral("TStora_MaterialStorage_ListRepFrm"));
}

// ---- movement journal ----

TChoice_InOutStorageFrm::TChoice_InOutStorageFrm(QWidget *parent)
    : TStockChoiceFrm("TChoice_InOutStorageFrm", QStringLiteral("出入库流水帐(选择)"), parent)
{
    // The size and the custom item are plain boxes without pairCode, so they can be typed as well
    // as filled by the material pick.
    DBEditEh21 = lineEdit("DBEditEh21");
    DBEditEh3 = lineEdit("DBEditEh3");
    DBEditEh2 = dropDownCode("DBEditEh2", WarehouseTag);
    DBEditEh4 = lineEdit("DBEditEh4", true);
    pairCode(DBEditEh2, DBEditEh4);
    StartDtp = dateEdit("StartDtp");
    EndDtp = dateEdit("EndDtp");
    auto *g = new QGridLayout;
    addRow(g, QStringLiteral("物料编号"), CidEdt, SpeedButton2);
    addRow(g, QStringLiteral("物料名称"), DBEditEh1);
    addRow(g, QStringLiteral("规格"), DBEditEh21);
    addRow(g, QStringLiteral("自定义项"), DBEditEh3);
    addRow(g, QStringLiteral("仓库编号"), DBEditEh2);
    addRow(g, QStringLiteral("仓库名称"), DBEditEh4);
    addRow(g, QStringLiteral("日期  从"), StartDtp);
    addRow(g, QStringLiteral("到"), EndDtp);
    // The picked material's stock row names the size, custom item and warehouse of the journal.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        StockRowPick row;
        pickMaterial(&row);
        if (!row.found)
            return;
        DBEditEh21->setText(row.style);
        DBEditEh3->setText(row.define);
        DBEditEh2->setText(row.warehouseId);
        DBEditEh4->setText(row.warehouseName);
    });
    finish(g);
}

void TChoice_InOutStorageFrm::onFormShow()
{
    // The base call clears the text boxes; the dates are not among them and are set anew at each
    // opening.
    TStockChoiceFrm::onFormShow();
    StartDtp->setDate(LastMonthStartDate);
    EndDtp->setDate(PeriodEndDate);
}

void TChoice_InOutStorageFrm::ConfirmBtnClick()
{
    // The material is checked before the warehouse, so with both empty the user sees the material
    // message first. Size and custom item may stay blank and go into the row as empty strings.
    const QString material = trimmed(CidEdt);
    if (material.isEmpty()) {
        ShowMsg(QStringLiteral("物料不为空"));
        return;
    }
    if (trimmed(DBEditEh2).isEmpty()) {
        ShowMsg(QStringLiteral("仓库不为空"));
        return;
    }
    auto *w = queryWindow<TStora_InOutStorage_ListRepFrm>("TStora_InOutStorage_ListRepFrm");
    if (!w)
        return;
    // Filled by position: material, size, custom item, warehouse. The heading below reads style
    // and define from this same row, so the title and the query agree.
    const stockquery::StockRow row{material, trimmed(DBEditEh21), trimmed(DBEditEh3), trimmed(DBEditEh2)};
    // The dates go in twice: as QDate values for the journal query and as the boxes' dotted text
    // for the heading. Load must come before the opening call, which does not return until the
    // window closes.
    w->Load(stockquery::Journal(row, StartDtp->date(), EndDtp->date()),
            stockquery::JournalHeading(StartDtp->text(), EndDtp->text(), trimmed(DBEditEh1), row.style, row.define,
                                       DBEditEh4->text(), QStringLiteral("出入流水帐")));
    OpenRegisteredWindow(QStringLiteral("TStora_InOutStorage_ListRepFrm"));
}

// ---- in/out/balance ----

TChoice_InOutSaveStorageFrm::TChoice_InOutSaveStorageFrm(QWidget *parent)
    : TStockChoiceFrm("TChoice_InOutSaveStorageFrm", QStringLiteral("进销存报表(选择)"), parent)
{
    // Like the material stock dialog but without a warehouse: the material picker is called with
    // no StockRowPick, so its stock row is ignored.
    DBEditEh21 = dropDownCode("DBEditEh21", SortTag);
    DBEditEh3 = lineEdit("DBEditEh3", true);
    pairCode(DBEditEh21, DBEditEh3);
    StartDtp = dateEdit("StartDtp");
    EndDtp = dateEdit("EndDtp");
    auto *g = new QGridLayout;
    addRow(g, QStringLiteral("物料编号"), CidEdt, SpeedButton2);
    addRow(g, QStringLiteral("物料名称"), DBEditEh1);
    addRow(g, QStringLiteral("物料组"), DBEditEh21);
    addRow(g, QStringLiteral("物料组名称"), DBEditEh3);
    addRow(g, QStringLiteral("日期  从"), StartDtp);
    addRow(g, QStringLiteral("到"), EndDtp);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pickMaterial(); });
    finish(g);
}

void TChoice_InOutSaveStorageFrm::onFormShow()
{
    TStockChoiceFrm::onFormShow();
    // The computer's month, not the login day's.
    const QDate today = ClockDate();
    // Keeps year and month and sets the day to 1, so on the 17th the period starts 16 days back.
    // The end comes from PeriodEndDate, not from the clock.
    StartDtp->setDate(QDate(today.year(), today.month(), 1));
    EndDtp->setDate(PeriodEndDate);
}

void TChoice_InOutSaveStorageFrm::ConfirmBtnClick()
{
    auto *w = queryWindow<TStora_InOutSaveStorage_ListRepFrm>("TStora_InOutSaveStorage_ListRepFrm");
    if (!w)
        return;
    w->ConditionMaterialId = trimmed(CidEdt);
    w->ConditionSortId = trimmed(DBEditEh21);
    // Passed as yyyy-MM-dd text taken from the date value, not from the box's own text, which has
    // dots.
    w->ConditionStartDate = dateText(StartDtp->date());
    w->ConditionEndDate = dateText(EndDtp->date());
    OpenRegisteredWindow(QStringLiteral("TStora_InOutSaveStorage_ListRepFrm"));
}
