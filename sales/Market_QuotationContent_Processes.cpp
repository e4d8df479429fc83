// The process rows of the quotation content editor beside what the shared content editor gives
// (the grid, its row commands, the process picker and the price-item list): the grid's columns,
// "全部删除", the manual-figure panel, the pricing of every post, the default processes and
// repricing of a part save, and the checks of OK.
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/PartWords.h"
#include "core/TextUtils.h"
#include "core/costing/CostingEngine.h"
#include "core/costing/CostingNumbers.h"
#include "core/costing/PriceListLoader.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_Quotation_Rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using Frm = TMarket_QuotationContent_DocuFrm;
using db::DataSet;

namespace {
// A null field reads as 0, so an empty manual figure enters the pricing as 0.
double number(const DataSet &d, const char *field)
{
    const QVariant v = d.value(QLatin1String(field));
    return v.isNull() ? 0.0 : v.toDouble();
}

// Trimmed, so a process or item field holding only blanks counts as empty in the tests below.
QString textOf(const DataSet &d, const char *field)
{
    return d.value(QLatin1String(field)).toString().trimmed();
}
} // namespace

// The cell handlers in wireProcessRows, openItemListFromMethod and manualPanelAt find their column
// by these field names. Columns can be reordered freely, but a field renamed here must be renamed
// there too.
void Frm::addRowColumns()
{
    addRowColumn("fstrBj", "部件", 90, true);
    widgets::GridColumn *gx = addRowColumn("fstrGx", "工序", 90, true);
    addPickerButton(gx);
    gx->setFooterText(QStringLiteral("合计"));
    gx->setFooterKind(widgets::FooterKind::Text);
    addRowColumn("fstr3", "报价方式", 200, true);
    addListButton(addRowColumn("FstrStyle", "规格", 110, false));
    addRowColumn("fdbl3", "手工输入", 70, false);
    addRowColumn("fdblQty", "数量", 70, false);
    addRowColumn("fstrUnit", "单位", 40, true)->setVisible(false);
    addRowColumn("fdblPrice", "价格", 70, true);
    addRowColumn("fdblMoney", "金额", 80, true)->setFooterKind(widgets::FooterKind::Sum);
    addRowColumn("fstr1", "计价方式", 100, true)->setVisible(false);
    addRowColumn("fdbl2", "比较金额", 80, true)->setFooterKind(widgets::FooterKind::Sum);
    addRowColumn("fstrbz", "备注", 120, false);
    // The footer band carries "合计" and the two sums.
    PGrdEh->setFooterVisible(true);
}

// Panel1 is a child of the form and sits in no layout, so manualPanelAt can move it to the pressed
// cell. It is built once, hidden, and reused for every row.
void Frm::buildManualPanel()
{
    // The manual-figure panel.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel floats over other widgets, and a plain child widget would let them show through.
    Panel1->setAutoFillBackground(true);
    auto *pg = new QGridLayout(Panel1);
    LenLbl = new QLabel(QStringLiteral("长"), Panel1);
    WidLbl = new QLabel(QStringLiteral("宽"), Panel1);
    CountLbl = new QLabel(QStringLiteral("数量"), Panel1);
    LenEdt = new QLineEdit(Panel1);
    LenEdt->setObjectName(QStringLiteral("LenEdt"));
    WidEdt = new QLineEdit(Panel1);
    WidEdt->setObjectName(QStringLiteral("WidEdt"));
    CountEdt = new QLineEdit(Panel1);
    CountEdt->setObjectName(QStringLiteral("CountEdt"));
    Panel1OkBtn = new QPushButton(QStringLiteral("确定"), Panel1);
    Panel1OkBtn->setObjectName(QStringLiteral("Panel1OkBtn"));
    Panel1CancelBtn = new QPushButton(QStringLiteral("取消"), Panel1);
    Panel1CancelBtn->setObjectName(QStringLiteral("Panel1CancelBtn"));
    // Inside a dialog, Qt makes push buttons auto-default, and Enter in one of the edits could
    // then press them.
    for (QPushButton *b : {Panel1OkBtn, Panel1CancelBtn})
        b->setAutoDefault(false);
    pg->addWidget(LenLbl, 0, 0);
    pg->addWidget(LenEdt, 0, 1);
    pg->addWidget(WidLbl, 1, 0);
    pg->addWidget(WidEdt, 1, 1);
    pg->addWidget(CountLbl, 2, 0);
    pg->addWidget(CountEdt, 2, 1);
    pg->addWidget(Panel1OkBtn, 3, 0);
    pg->addWidget(Panel1CancelBtn, 3, 1);
    Panel1->hide();
}

// Connects to the buttons of Panel1, so buildManualPanel has to run first.
void Frm::wireProcessRows()
{
    // Pricing hangs on the post itself, so a row is priced the same way whether it is typed,
    // written by the manual panel, walked after a part save or added as a default. db::abort
    // inside the handler stops that post.
    PQry->on(DataSet::Event::BeforePost, [this](DataSet &) { priceCurrentRow(); });
    connect(DelAllItm, &QAction::triggered, this, [this] { DeleteAllRows(); });
    // This comes on key release, after the key has acted: it reminds the clerk and blocks nothing.
    connect(PGrdEh, &widgets::DataGrid::keyReleased, this, [this](QKeyEvent *) {
        if (SelectedPart().isEmpty())
            ShowMsg(QStringLiteral("请选择部件列表中的部件"));
    });
    // The pricing-method text follows the row's price item: the keys that open a list (F2,
    // Alt+Down) and a double click open the price-item list on the row's "规格" cell, so the
    // clerk picks what the method comes from where he looked for it. A double click on "规格"
    // opens the same list.
    PGrdEh->setKeyFilter([this](int column, QKeyEvent *e) {
        if (!widgets::isOpenKey(e->keyCombination()) || PGrdEh->column(column)->fieldName() != QLatin1String("fstr3"))
            return false;
        openItemListFromMethod();
        return true;
    });
    connect(PGrdEh, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int column) {
        const QString field = PGrdEh->column(column)->fieldName();
        if (field == QLatin1String("fstr3") || field == QLatin1String("FstrStyle"))
            openItemListFromMethod();
    });
    connect(Panel1OkBtn, &QPushButton::clicked, this, [this] { ManualPanelOk(); });
    // Cancel only hides the panel. What was typed stays in the edits until manualPanelAt clears
    // them at the next opening.
    connect(Panel1CancelBtn, &QPushButton::clicked, Panel1, &QWidget::hide);
}

// Does nothing on a read-only grid or an empty set, and asks for a process first, since price
// items are catalogued under a process.
void Frm::openItemListFromMethod()
{
    if (PGrdEh->isReadOnly() || PQry->isEmpty())
        return;
    if (textOf(*PQry, "fstrGx").isEmpty()) {
        ShowMsg(QStringLiteral("请先选择工序"));
        return;
    }
    // The current cell is moved to FstrStyle before the list opens, because the clerk may have
    // come from the fstr3 cell.
    for (int k = 0; k < PGrdEh->columnCount(); ++k)
        if (PGrdEh->column(k)->fieldName() == QLatin1String("FstrStyle"))
            PGrdEh->setCurrentColumn(k);
    ShowItemList();
}

// The press arrives in grid coordinates, while Panel1 is placed in those of the form.
void Frm::cellPressedAt(int row, int column, const QPoint &pos)
{
    manualPanelAt(row, column, PGrdEh->mapTo(this, pos));
}

// priceCurrentRow takes its prices from the list loaded here into m_prices and does not query them
// row by row. The grid can be edited only while QuoteOpen is set.
void Frm::openProcessRows()
{
    openRows();
    m_prices = costing::LoadPriceList(CON());
    PGrdEh->setReadOnly(!QuoteOpen);
    processRowsChanged();
}

// The part name with its sides, as process rows store it in fstrBj. addDefaultProcesses compares
// this whole key, while DeleteAllRows compares the part name alone.
QString Frm::processPartKey() const
{
    return partKeyWithSides(BmEdt->currentText());
}

// The panel is hidden because ManualPanelOk writes into the current row, which may be another one
// once the filter has changed.
void Frm::processRowsChanged()
{
    filterRowsToPart();
    Panel1->hide();
}

// Runs inside BeforePost, so the fields set here go out with the same post. m_batch decides what a
// refusal does: a row posted on its own is aborted, while a row in a walk is posted anyway so that
// the walk reaches the remaining rows.
void Frm::priceCurrentRow()
{
    DataSet &d = *PQry;
    // Every row is stamped with its quotation and line before any pricing, so a freshly appended
    // row belongs to the line even when it has no item.
    d.setValue(QStringLiteral("BGJ"), QuoteBillNo);
    d.setValue(QStringLiteral("fstrBjdXh"), QuoteLineNo);
    const costing::PartPanel panel = panelFromBoxes();
    costing::PartFigures f;
    try {
        // The figures come from the form's boxes, not from the row. If they cannot be read during
        // a walk, the return comes before any price field is set, and the row keeps the prices it
        // had.
        f = costing::FiguresOf(panel);
    } catch (const costing::CostingError &e) {
        ShowMsg(e.message());
        if (!m_batch)
            db::abort();
        return;
    }
    const QString process = textOf(d, "fstrGx");
    const QString item = textOf(d, "FstrStyle");
    // A row without an item skips pricing and keeps its figures. addDefaultProcesses relies on
    // this when it clears the item of a row already priced.
    if (!item.isEmpty()) {
        costing::ProcessRow row;
        row.process = process;
        row.item = item;
        row.manual = number(d, "fdbl3");
        const costing::LineContext line{CustomerClass, LineQuantity};
        // The result carries the status and the messages; unit, text, quantity and prices come
        // back in row itself.
        const costing::PricingResult r = costing::CalcProcessMoney(row, f, line, m_prices, sales::QuoteCostingOptions());
        for (const QString &m : r.messages) {
            // The class message once per walk of rows; a row posted on its own says it each time.
            if (m == costing::WrongClassText && m_batch && m_walkMessages.contains(m))
                continue;
            // Every message is remembered, but only the class message is ever held back, and only
            // during a walk. afterPartSaved empties the set before it starts.
            m_walkMessages.insert(m);
            ShowMsg(m);
        }
        if (r.status == costing::PricingResult::Status::Error && !r.error.isEmpty())
            ShowMsg(r.error);
        const bool refused = r.status == costing::PricingResult::Status::Aborted
                             || r.status == costing::PricingResult::Status::Error;
        if (refused && !m_batch)
            db::abort(); // the row stays in edit
        if (refused) {
            // A part save goes on: the row keeps no price until it is priced again.
            for (const char *field : {"fdblQty", "fdblPrice", "fdblMoney"})
                d.setValue(QLatin1String(field), 0.0);
            d.setValue(QStringLiteral("fstr3"), QString());
        } else if (r.status == costing::PricingResult::Status::Priced) {
            d.setValue(QStringLiteral("fstrUnit"), row.unit);
            d.setValue(QStringLiteral("fstr3"), row.text);
            d.setValue(QStringLiteral("fdblQty"), RoundToDecimals(row.qty, 4));
            d.setValue(QStringLiteral("fdblPrice"), RoundToDecimals(row.price, 4));
            d.setValue(QStringLiteral("fdblMoney"), RoundToDecimals(row.money, 4));
            d.setValue(QStringLiteral("fdbl1"), RoundToDecimals(row.comparePrice, 4));
            d.setValue(QStringLiteral("fdbl2"), RoundToDecimals(row.compareMoney, 4));
        }
    }
    // fdblQty is read after the pricing above, so the basis uses the new quantity. This also runs
    // for rows without an item, because a process of the group 印前 needs none. When no basis is
    // found, fdbl4 keeps its value.
    const sales::CostBasisFigures basis{f.S, f.N, costing::ReadFigure(panel.materialSheets, QString())};
    if (const auto b = sales::RowCostBasis(m_catalogue, process, item, number(d, "fdblQty"), basis))
        d.setValue(QStringLiteral("fdbl4"), RoundToDecimals(*b, 4));
}

// Reprices the open rows by posting each of them again, then renews the default processes of a
// part made in house.
void Frm::afterPartSaved(const QString &part, bool inHouse)
{
    Q_UNUSED(part);
    // Comes before m_batch is set: a row still in edit that is posted here follows the rules of a
    // single row, where a refusal aborts.
    PQry->checkBrowseMode();
    m_batch = true;
    // Clears the flag even if a post or the default processes throw; otherwise later single posts
    // would be treated as part of a walk and no longer be refused.
    const auto batchEnds = qScopeGuard([this] { m_batch = false; });
    m_walkMessages.clear();
    // Every open row priced again with the saved figures; a row without a process goes.
    for (PQry->first(); !PQry->eof() && !PQry->isEmpty();) {
        if (textOf(*PQry, "fstrGx").isEmpty()) {
            // After a delete the loop goes on without next(), because the following row has moved
            // into the current place.
            PQry->deleteRecord();
            continue;
        }
        // Nothing is changed between edit and post: the post is there to fire BeforePost and so
        // the pricing.
        PQry->edit();
        PQry->post();
        if (!PQry->next())
            break;
    }
    if (inHouse)
        addDefaultProcesses();
    m_batch = false;
}

// Replaces the defaults and does not pile them up: the part's rows of any automatic process are
// deleted first, also those entered by hand, so a second save gives no duplicates.
void Frm::addDefaultProcesses()
{
    const QStringList automatic = sales::AutomaticProcessNames(m_catalogue);
    const QString rowKey = processPartKey();
    for (PQry->first(); !PQry->isEmpty() && !PQry->eof();) {
        if (textOf(*PQry, "fstrBj") == rowKey && automatic.contains(textOf(*PQry, "fstrGx"))) {
            PQry->deleteRecord();
            continue;
        }
        if (!PQry->next())
            break;
    }
    // Stays 0 when no figure is read, and with 0 DefaultProcesses chooses only items that carry no
    // cuts.
    double cuts = 0;
    write([&] { cuts = costing::ReadFigure(KsEdt->text(), QStringLiteral("开料K数")); });
    for (const sales::DefaultProcess &p : sales::DefaultProcesses(m_catalogue, cuts)) {
        PQry->append();
        PQry->setValue(QStringLiteral("fstrGx"), p.process);
        PQry->setValue(QStringLiteral("fstr2"), p.group);
        PQry->setValue(QStringLiteral("FstrStyle"), p.item);
        PQry->setValue(QStringLiteral("fstr1"), p.mode);
        PQry->post();
        // The first post prices the row by its item. The second finds FstrStyle empty, skips
        // pricing and leaves those figures in place.
        if (p.clearItem) {
            PQry->edit();
            PQry->setValue(QStringLiteral("FstrStyle"), QString());
            PQry->post();
        }
    }
}

// Compares only the part of the row key, so rows keyed with sides go as well. With no part
// selected nothing is deleted.
void Frm::DeleteAllRows()
{
    const QString part = SelectedPart();
    m_batch = true;
    for (PQry->first(); !PQry->isEmpty() && !PQry->eof();) {
        if (!part.isEmpty() && partwords::PartOfKey(textOf(*PQry, "fstrBj")) == part) {
            PQry->deleteRecord();
            continue;
        }
        if (!PQry->next())
            break;
    }
    m_batch = false;
    storeRows();
}

void Frm::manualPanelAt(int row, int column, const QPoint &at)
{
    // Hidden before any test, so a press on any other cell closes the panel.
    Panel1->hide();
    widgets::GridColumn *c = PGrdEh->column(column);
    if (!c || c->fieldName() != QLatin1String("fdbl3") || row < 0 || row >= PQry->recordCount())
        return;
    // Read by row index, so the test does not depend on which record is current.
    const QString mode = PQry->valueAt(row, PQry->fieldIndex(QStringLiteral("fstr1"))).toString().trimmed();
    if (!mode.contains(QStringLiteral("指定面积")))
        return;
    const QString unit = PQry->valueAt(row, PQry->fieldIndex(QStringLiteral("fstrUnit"))).toString().trimmed();
    // The clerk enters lengths, so the area unit becomes its length unit: a row in cm2 shows 长(cm)
    // and 宽(cm).
    const QString u = unit == QStringLiteral("m2") ? QStringLiteral("m")
                      : unit == QStringLiteral("cm2") ? QStringLiteral("cm")
                      : unit == QStringLiteral("mm2") ? QStringLiteral("mm") : QString();
    if (!u.isEmpty()) {
        LenLbl->setText(QStringLiteral("长(%1)").arg(u));
        WidLbl->setText(QStringLiteral("宽(%1)").arg(u));
    }
    LenEdt->clear();
    WidEdt->clear();
    // Set to 1 even when the box is about to be hidden, so ManualPanelOk multiplies a plain area
    // by 1.
    CountEdt->setText(QStringLiteral("1"));
    const bool count = mode == QStringLiteral("按指定面积*指定数量");
    CountLbl->setVisible(count);
    CountEdt->setVisible(count);
    Panel1->adjustSize();
    Panel1->move(at + QPoint(10, 0));
    Panel1->raise();
    Panel1->show();
    LenEdt->setFocus();
}

void Frm::ManualPanelOk()
{
    if (SelectedPart().isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件列表中的部件"));
        return;
    }
    if (IsZeroOrEmpty(LenEdt->text())) {
        ShowMsg(QStringLiteral("长"));
        return;
    }
    if (IsZeroOrEmpty(WidEdt->text())) {
        ShowMsg(QStringLiteral("宽"));
        return;
    }
    // Length times width times count goes into the manual figure: 0.5, 0.4 and 3 give 0.6. The
    // post then prices the row with it.
    write([this] {
        const double figure = costing::Sig15(TextToFloat(LenEdt->text()) * TextToFloat(WidEdt->text())
                                             * (CountEdt->text().trimmed().isEmpty() ? 1.0 : TextToFloat(CountEdt->text())));
        if (!PQry->isEditing())
            PQry->edit();
        PQry->setValue(QStringLiteral("fdbl3"), RoundToDecimals(figure, 4));
        PQry->post();
    });
    Panel1->hide();
}

// Checks the whole line, not just the selected part, so the filter is lifted first and stays
// lifted on return. Rows without a process are removed before the test and cannot cause a refusal.
bool Frm::processRowChecks()
{
    PQry->checkBrowseMode();
    // Every row of the line; a row without a process goes.
    PQry->setFiltered(false);
    m_batch = true;
    for (PQry->first(); !PQry->isEmpty() && !PQry->eof();) {
        if (textOf(*PQry, "fstrGx").isEmpty()) {
            PQry->deleteRecord();
            continue;
        }
        if (!PQry->next())
            break;
    }
    m_batch = false;
    // Pending changes are stored before the check, so they remain stored even when OK is then
    // refused.
    if (PQry->updatesPending())
        storeRows();
    QVector<sales::RowCheck> rows;
    for (int r = 0; r < PQry->recordCount(); ++r) {
        auto at = [this, r](const char *f) { return PQry->valueAt(r, PQry->fieldIndex(QLatin1String(f))); };
        // The values must follow the field order of RowCheck: process, mode, manual figure,
        // quantity.
        rows.append({at("fstrGx").toString().trimmed(), at("fstr1").toString().trimmed(), at("fdbl3").toDouble(),
                     at("fdblQty").toDouble()});
    }
    const QString refusal = sales::ContentRowsRefusal(rows);
    if (!refusal.isEmpty()) {
        PQry->first();
        ShowMsg(refusal);
        return false;
    }
    return true;
}
