/*
 * Lets a clerk pick materials in two ways: from the open job tickets, whose needs are listed and
 * ticked, or from the stock list. The ticket radio button holds the current mode, and
 * setJobTicketMode swaps the pages, labels and searches to match it. Moving through the tickets
 * runs TicketScroll, which loads the needs of the current one; the caller then reads them through
 * tickedNeeds and the ticket getters. The three search edits are shared by both pages and mean
 * different columns on each.
 */
#include "masterdata/Choice_MaterialsFrm.h"
#include "masterdata/Choice_Materials_Rules.h"
#include "core/BillNavigation.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
// These texts are the keys under which the material card and the job ticket are looked up in the
// window registry; a key that is not registered makes the arrows do nothing.
const QString CardClass = QStringLiteral("TBaseData_Goods_DocuFrm");
const QString TicketClass = QStringLiteral("TManu_Printing_DocuFrm");

// Returns the object it names, so a widget can be created, named and assigned in one expression.
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
} // namespace

// Adds the ticket number to the caller's parameters and returns the statement for the running
// edition. Other entries already in params are kept.
QString TicketMaterialNeedsSql(const QString &ticket, QVariantMap &params)
{
    params.insert(QStringLiteral("gzd"), ticket);
    if (!IsSimpleEdition())
        return materialspick::TicketMaterialsSql();
    return materialspick::SimpleTicketMaterialsSql();
}

TChoice_MaterialsFrm::TChoice_MaterialsFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_MaterialsFrm"));
    setWindowTitle(QStringLiteral("选择物料"));
    resize(840, 520);
    Kcgl_KcfindQry = named(new db::Query(this), "Kcgl_KcfindQry");
    SelSrc->setDataSet(Kcgl_KcfindQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 36);
    SelGrd->addColumn(QStringLiteral("PICARR"), QStringLiteral(" "), 20);
    SelGrd->addColumn(QStringLiteral("fstrproductNAME"), QStringLiteral("物料名称"), 200);
    SelGrd->addColumn(QStringLiteral("fstrproductstyle"), QStringLiteral("规格"), 120);
    SelGrd->addColumn(QStringLiteral("fstrdefine"), QStringLiteral("自定义项"), 100);
    SelGrd->addColumn(QStringLiteral("fstrOhName"), QStringLiteral("仓库"), 90);
    SelGrd->addColumn(QStringLiteral("qmjs"), QStringLiteral("辅助数量"), 80);
    SelGrd->addColumn(QStringLiteral("fstrunit"), QStringLiteral("单位"), 50);
    SelGrd->addColumn(QStringLiteral("qmsl"), QStringLiteral("数量"), 80);
    FindField = QStringLiteral("fstrproductNAME");
    Label1->setText(QStringLiteral("物料名称"));
    // The list is filled at every showing from the stock; the base needs a statement to accept
    // the picker.
    PickerSQL = materialspick::MaterialsSql();

    GzdRadio = named(new QRadioButton(QStringLiteral("工艺单"), Panel1), "GzdRadio");
    StockRadio = named(new QRadioButton(QStringLiteral("物料库"), Panel1), "StockRadio");
    // Checked before the toggled signal is connected further down, so construction does not switch
    // modes; onFormShow sets up the page.
    GzdRadio->setChecked(true);
    Edit3 = named(new QLineEdit(Panel1), "Edit3");
    Edit2 = named(new QLineEdit(Panel1), "Edit2");
    for (QLineEdit *e : {Edit2, Edit3})
        e->setAttribute(Qt::WA_InputMethodEnabled, true);
    GgBtn = named(new QPushButton(QStringLiteral("新规格"), Panel1), "GgBtn");
    GgBtn->setAutoDefault(false);
    DefineLbl = named(new QLabel(QStringLiteral("自定义项目"), Panel1), "DefineLbl");
    StyleLbl = named(new QLabel(QStringLiteral("规格"), Panel1), "StyleLbl");
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        // Both go in at position 0, so the one inserted last stands first: the ticket choice, then
        // the stock choice, then what the row already held.
        row->insertWidget(0, StockRadio);
        row->insertWidget(0, GzdRadio);
        row->addWidget(DefineLbl);
        row->addWidget(Edit3, 1);
        row->addWidget(StyleLbl);
        row->addWidget(Edit2, 1);
        row->addWidget(GgBtn);
    }
    CountPnl = new TStockSizePanel(this);
    if (auto *outer = qobject_cast<QBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(Panel2), CountPnl);
    NewBtn->setVisible(false);

    // The job-ticket page: the open tickets above, the current ticket's needs below.
    TicketPnl = named(new QWidget(this), "TicketPnl");
    auto *ticketBox = new QVBoxLayout(TicketPnl);
    ticketBox->setContentsMargins(0, 0, 0, 0);
    TicketQry = named(new db::Query(this), "TicketQry");
    TicketGrd = named(new widgets::DataGrid(TicketPnl), "TicketGrd");
    TicketGrd->setReadOnly(true);
    // The ticket number starts after the arrow that opens the ticket.
    TicketGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单号"), 120)->setTextIndent(widgets::RowArrowRoom());
    TicketGrd->addColumn(QStringLiteral("fstrManualID"), QStringLiteral("手工单号"), 100);
    TicketGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 200);
    TicketGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 90)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    TicketGrd->setDataSet(TicketQry);
    // The default drawing comes first and the arrow is painted over it; the other way round the
    // cell's background would cover the arrow. Rows without a ticket number get no arrow.
    TicketGrd->setCellDrawHook([](widgets::DataGrid::CellPaint &cell) {
        cell.drawDefault();
        if (cell.gridColumn && cell.gridColumn->fieldName() == QLatin1String("GZD") && !cell.text.trimmed().isEmpty()) {
            const QImage img = widgets::RowArrowImage();
            cell.painter->drawImage(QPoint(cell.rect.left() + 1, cell.rect.center().y() - img.height() / 2), img);
        }
    });
    // Only the first 17 pixels of the number column count as the arrow. With the column's left
    // edge at 36, a press at 50 is 14 in and opens the ticket, while one at 60 is 24 in and does
    // not.
    connect(TicketGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        widgets::GridColumn *c = TicketGrd->column(column);
        if (row < 0 || !c || c->fieldName() != QLatin1String("GZD") || pos.x() - TicketGrd->columnLeft(column) > 17)
            return;
        // The pressed row is made current first, because TicketArrowClick takes its number from
        // the current row.
        TicketQry->moveTo(row);
        TicketArrowClick();
    });
    // A title click sorts the tickets by that column, the marker pointing down.
    connect(TicketGrd, &widgets::DataGrid::titleClicked, this,
            [this](int column) { TicketGrd->sortByColumn(column, widgets::SortMarker::Ascending); });
    NeedsQry = named(new db::Query(this), "NeedsQry");
    NeedsGrd = named(new widgets::DataGrid(TicketPnl), "NeedsGrd");
    NeedsGrd->setReadOnly(true);
    NeedsGrd->setMultiSelect(true);
    // The tick is drawn in the row header; the defined item is carried for the caller, not shown.
    NeedsGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 160);
    NeedsGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 90);
    NeedsGrd->addColumn(QStringLiteral("fstrdefine"), QStringLiteral("自定义项"), 90)->setVisible(false);
    NeedsGrd->addColumn(QStringLiteral("fstrLl"), QStringLiteral("领料"), 60);
    NeedsGrd->addColumn(QStringLiteral("fdblQty"), QStringLiteral("数量"), 70);
    NeedsGrd->addColumn(QStringLiteral("fdblKcQty"), QStringLiteral("库存"), 70);
    NeedsGrd->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 50);
    NeedsGrd->addColumn(QStringLiteral("fstrbj"), QStringLiteral("部件"), 70);
    NeedsGrd->setDataSet(NeedsQry);
    ticketBox->addWidget(TicketGrd, 1);
    ticketBox->addWidget(NeedsGrd, 1);
    if (auto *outer = qobject_cast<QBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(SelGrd), TicketPnl, 1);
    // Two signals are needed: one for moving between tickets and one for a reloaded or filtered
    // list, where the current ticket can change without the clerk moving.
    connect(TicketQry, &db::DataSet::currentChanged, this, [this] { TicketScroll(); });
    connect(TicketQry, &db::DataSet::rowsReset, this, [this] { TicketScroll(); });
    connect(GzdRadio, &QRadioButton::toggled, this, [this](bool on) { setJobTicketMode(on); });

    // Removes whatever is already connected to the name edit's textChanged, so that just
    // SearchChange answers typing. It has to stand before the loop, or it would cut that new
    // connection as well.
    disconnect(Edit1, &QLineEdit::textChanged, nullptr, nullptr);
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::textChanged, this, [this] { SearchChange(); });
    // Any press in a row makes it current, so the arrow and the new-size button work on the row
    // the clerk touched. Column 1 is the narrow picture column next to the row number.
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        if (row >= 0)
            Kcgl_KcfindQry->moveTo(row);
        if (column == 1 && pos.x() - SelGrd->columnLeft(column) <= 17)
            ArrowClick();
    });
    connect(GgBtn, &QPushButton::clicked, this, [this] { GgBtnClick(); });
    // A newly stored size can change the stock rows, so they are read again and the typed searches
    // are applied to the fresh result.
    connect(CountPnl, &TStockSizePanel::stored, this, [this] { Reopen(*Kcgl_KcfindQry); SearchChange(); });
    FormCreate();
}

bool TChoice_MaterialsFrm::jobTicketMode() const
{
    return GzdRadio->isChecked();
}

// Can be called directly or through the radio button. If the button differs, setChecked fires
// toggled and this method runs once inside itself; the button then agrees, so it goes no deeper,
// and the outer call repeats the same settings.
void TChoice_MaterialsFrm::setJobTicketMode(bool on)
{
    if (GzdRadio->isChecked() != on)
        GzdRadio->setChecked(on);
    TicketPnl->setVisible(on);
    SelGrd->setVisible(!on);
    // The ticket mode searches the ticket number and the manual number (in the size's edit); the
    // custom-item search and the new size belong to the stock.
    for (QWidget *w : {static_cast<QWidget *>(Edit3), static_cast<QWidget *>(DefineLbl), static_cast<QWidget *>(GgBtn)})
        w->setVisible(!on);
    Label1->setText(on ? QStringLiteral("工单号") : QStringLiteral("物料名称"));
    StyleLbl->setText(on ? QStringLiteral("手工单号") : QStringLiteral("规格"));
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
        // With signals blocked, clearing the edits does not run SearchChange three times in the
        // middle of the switch.
        const QSignalBlocker block(e);
        e->clear();
    }
    // The blocked edits cannot lift the old filters, so both are removed here; otherwise a list
    // would stay narrowed by a text no longer shown.
    TicketQry->setFiltered(false);
    Kcgl_KcfindQry->setFiltered(false);
    // Entering the ticket page reads the open tickets again each time, so tickets added meanwhile
    // appear. The stock list is not reloaded on the way back.
    if (on) {
        CountPnl->hide();
        NeedsGrd->clearTicks();
        SetDataSetSQL(*TicketQry, materialspick::OpenTicketsSql(),
                      {});
        Reopen(*TicketQry);
    }
}

// Rebuilds the lower grid for the current ticket, then completes each row with its stock and
// requisition state. It runs several lookups per need, so its cost grows with the length of the
// ticket.
void TChoice_MaterialsFrm::TicketScroll()
{
    // Ticks belong to row numbers, so those of the previous ticket must go before other rows take
    // their places.
    NeedsGrd->clearTicks();
    const QString no = ticketNo();
    if (no.isEmpty()) {
        // Without a current ticket the needs are closed, so tickedNeeds returns an empty list and
        // not the needs of the ticket shown before.
        NeedsQry->close();
        return;
    }
    QVariantMap params;
    // The first part leaves a parenthesis open around the edition's own select, and the last part
    // closes it and names it n. Neither piece is a valid statement alone.
    SetDataSetSQL(*NeedsQry,
                  materialspick::NeedsSql()
                      + TicketMaterialNeedsSql(no, params) + QStringLiteral(") n"),
                  params);
    // Set before the opening, because the loop below edits and posts rows of a combined select to
    // fill in two display columns.
    NeedsQry->setCachedUpdates(true);
    Reopen(*NeedsQry);
    // The stock of each need and whether a requisition already took it.
    for (int r = 0; r < NeedsQry->recordCount(); ++r) {
        NeedsQry->moveTo(r);
        const QString pid = NeedsQry->value(QStringLiteral("fstrProductID")).toString();
        // The stock is counted for the exact combination of product, size and defined item, as of
        // the login date and not of the ticket's date.
        const double stock = GetMaterialStockByDefine(pid, NeedsQry->value(QStringLiteral("fstrProductStyle")).toString(),
                                                      NeedsQry->value(QStringLiteral("fstrdefine")).toString(), LoginDate);
        const bool drawn = !QueryString(materialspick::RequisitionOfTicketSql(),
                                        QStringLiteral("LLD"), {{QStringLiteral("t"), no}, {QStringLiteral("p"), pid}})
                                .isEmpty();
        NeedsQry->edit();
        NeedsQry->setValue(QStringLiteral("fdblKcQty"), stock);
        NeedsQry->setValue(QStringLiteral("fstrLl"), drawn ? QStringLiteral("已打印") : QStringLiteral("未打印"));
        NeedsQry->post();
        // Each need starts ticked, so the clerk only unticks what is not wanted.
        NeedsGrd->setTicked(r, true);
    }
    // The loop leaves the last row current, so the list is put back to its top. An empty result
    // has no row to move to.
    if (NeedsQry->recordCount() > 0)
        NeedsQry->moveTo(0);
}

// Returns an empty text when the list is closed or filtered down to nothing. TicketScroll and
// TicketArrowClick rely on that to stop early.
QString TChoice_MaterialsFrm::ticketNo() const
{
    return TicketQry->isActive() && !TicketQry->isEmpty() ? TicketQry->value(QStringLiteral("GZD")).toString().trimmed()
                                                         : QString();
}

QString TChoice_MaterialsFrm::ticketManualNo() const
{
    return TicketQry->isActive() && !TicketQry->isEmpty() ? TicketQry->value(QStringLiteral("fstrManualID")).toString().trimmed()
                                                         : QString();
}

QString TChoice_MaterialsFrm::ticketCustomer() const
{
    return TicketQry->isActive() && !TicketQry->isEmpty()
               ? TicketQry->value(QStringLiteral("fstrCustomerName")).toString().trimmed()
               : QString();
}

// Reads by row number and leaves the current row where it is. This fits the ticks, which are kept
// by the same row numbers.
QList<QVariantMap> TChoice_MaterialsFrm::tickedNeeds() const
{
    QList<QVariantMap> out;
    if (!NeedsQry->isActive())
        return out;
    for (int r = 0; r < NeedsQry->recordCount(); ++r) {
        if (!NeedsGrd->isTicked(r))
            continue;
        QVariantMap row;
        // Keys are lower-cased, so a caller asks for "fstrproductid" even though the field is
        // called fstrProductID. Hidden columns such as the defined item are included, as the loop
        // goes through the query's fields and not the grid's columns.
        for (int i = 0; i < NeedsQry->fieldCount(); ++i)
            row.insert(NeedsQry->field(i)->name().toLower(), NeedsQry->valueAt(r, i));
        out << row;
    }
    return out;
}

// Each showing starts on the ticket page, whatever page was in use when the picker was last
// closed.
void TChoice_MaterialsFrm::onFormShow()
{
    setJobTicketMode(true);
    CountPnl->hide();
    for (QLineEdit *e : {Edit2, Edit3}) {
        const QSignalBlocker block(e);
        e->clear();
    }
}

void TChoice_MaterialsFrm::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored, and must not rebuild the statement. For a real showing it is set before the base
    // handles the event, with the old parameters cleared because DrawStockListSql fills the same
    // map.
    if (!event->spontaneous()) {
        PickerParams.clear();
        PickerSQL = DrawStockListSql(PickerParams);
    }
    TVazozodarir_FormatSelFrm::showEvent(event);
}

// Filters the rows already loaded and runs no query. On the ticket page Edit2 holds the manual
// number, on the stock page the size, so the mode has to be settled first.
void TChoice_MaterialsFrm::SearchChange()
{
    if (jobTicketMode()) {
        const QString no = Edit1->text().trimmed();
        const QString manual = Edit2->text().trimmed();
        if (no.isEmpty() && manual.isEmpty()) {
            TicketQry->setFiltered(false);
            return;
        }
        // The ticket number and the manual number each narrow on their own column.
        TicketQry->setFilterFunction([no, manual](const db::DataSet &row) {
            // An empty search text matches every row. With "12" as the number and no manual
            // number, tickets whose GZD contains "12" stay, whatever their manual number is.
            auto has = [&row](const char *field, const QString &text) {
                return text.isEmpty() || row.fieldByName(QLatin1String(field))->asString().contains(text, Qt::CaseInsensitive);
            };
            return has("GZD", no) && has("fstrManualID", manual);
        });
        TicketQry->setFiltered(true);
        return;
    }
    if (!Kcgl_KcfindQry->isActive())
        return;
    const QString name = Edit1->text().trimmed();
    const QString define = Edit3->text().trimmed();
    const QString size = Edit2->text().trimmed();
    if (name.isEmpty() && define.isEmpty() && size.isEmpty()) {
        Kcgl_KcfindQry->setFiltered(false);
        return;
    }
    // The three searches narrow together; each matches anywhere in its column.
    Kcgl_KcfindQry->setFilterFunction([name, define, size](const db::DataSet &row) {
        auto has = [&row](const char *field, const QString &text) {
            return text.isEmpty()
                || row.fieldByName(QLatin1String(field))->asString().contains(text, Qt::CaseInsensitive);
        };
        return has("fstrproductNAME", name) && has("fstrdefine", define) && has("fstrproductstyle", size);
    });
    Kcgl_KcfindQry->setFiltered(true);
}

// The card is created if needed and told which material to locate before it is opened, so it comes
// up on the right one.
void TChoice_MaterialsFrm::ArrowClick()
{
    if (!IsWindowRegistered(CardClass) || !Kcgl_KcfindQry->isActive() || Kcgl_KcfindQry->isEmpty())
        return;
    const QString id = Kcgl_KcfindQry->value(QStringLiteral("fstrproductid")).toString();
    // The slot is called by name, so this form needs no header of the card; renaming
    // locateMaterial there would break the link without a compile error.
    if (QWidget *card = EnsureRegisteredWindow(CardClass))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(CardClass);
}

void TChoice_MaterialsFrm::TicketArrowClick()
{
    const QString no = ticketNo();
    if (no.isEmpty() || !IsWindowRegistered(TicketClass))
        return;
    // The call is given the trimmed ticket number, and the guard above keeps a blank one from
    // reaching it.
    ShowBillModal(TicketClass, no, QString());
}

// Opens the size panel for the current stock row, handing over the material's id, unit and factor.
// When the panel reports a stored size, the constructor's connection reloads the list.
void TChoice_MaterialsFrm::GgBtnClick()
{
    if (!Kcgl_KcfindQry->isActive() || Kcgl_KcfindQry->isEmpty())
        return;
    const QString id = Kcgl_KcfindQry->value(QStringLiteral("fstrproductid")).toString();
    // The stock list has no grammage factor: it is read from the material.
    const double factor = QueryFloat(materialspick::MaterialFactorSql(),
                                     QStringLiteral("fdblXs"), {{QStringLiteral("pid"), id}});
    CountPnl->openFor(id, Kcgl_KcfindQry->value(QStringLiteral("fstrProductUnit")).toString(), factor);
}

void TChoice_MaterialsFrm::keyPressEvent(QKeyEvent *event)
{
    // Esc is used up on both pages and does not reach the base class, so it does nothing on the
    // ticket page. All other keys are passed on.
    if (event->key() == Qt::Key_Escape) {
        // The new size belongs to the stock page: on the ticket page the button is hidden and Esc
        // must not register a size on a stock row the clerk cannot see.
        if (!jobTicketMode())
            GgBtn->click();
        return;
    }
    TVazozodarir_FormatSelFrm::keyPressEvent(event);
}
