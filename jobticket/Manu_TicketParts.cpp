/*
 * Runs the part commands of the job ticket window and moves figures between the panel's boxes, the
 * costing rules and the stored part rows. The ticked item of the part list names the current part;
 * adding or selecting one narrows the set queries to it, fills the boxes and records them as a
 * baseline. Figures that differ from that baseline are held per part until saved, so switching
 * parts keeps them. Key releases in the figure boxes send a copy of the panel through the costing
 * rules and back. The slots run inside guarded, which turns exceptions into messages.
 */
#include "jobticket/Manu_TicketParts.h"
#include "core/costing/LayoutCalc.h"
#include "core/AppErrorHandler.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/PartWords.h"
#include "core/Syst_SelCusUnt.h"
#include "core/WindowRegistry.h"
#include "core/costing/CostingNumbers.h"
#include "core/costing/CostingTypes.h"
#include "core/costing/PriceListLoader.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include "jobticket/Manu_TicketProcess.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_SelStyle.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/PickOnlyBox.h"
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;
using namespace jobticket;
using costing::TicketTrigger;

namespace {
// The tag is handed to the drop-down when it opens and read back with DropDownTag when a row is
// chosen, so one list and one grid can serve several boxes.
enum ListTag { SidesList = 1, TurnList = 2, LayoutList = 3 };
enum GridTag { WordGrid = 1, CutSizeGrid = 6, MachineGrid = 11 };

// Runs a command: a refusal is shown, other failures go to the application's handler.
template<class F>
void guarded(F &&f)
{
    // A refusal and a costing error carry a text for the user, while db::Abort ends the command
    // without a message. None of them is rethrown, because Qt does not support exceptions passing
    // from a slot through its event loop.
    try {
        f();
    } catch (const PartRefused &r) {
        ShowMsg(r.message());
    } catch (const costing::CostingError &e) {
        ShowMsg(QString::fromStdString(e.what()));
    } catch (const db::Abort &) {
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// A field the data set lacks gives empty text, and the value is trimmed, so callers need to test
// for empty alone.
QString fieldText(const DataSet &ds, const char *field)
{
    const int i = ds.fieldIndex(QLatin1String(field));
    return i < 0 ? QString() : ds.value(QLatin1String(field)).toString().trimmed();
}
} // namespace

// This object and the panel are both children of the window, so Qt deletes them with it and no
// destructor has to do so.
TManu_TicketParts::TManu_TicketParts(TManu_Printing_DocuFrm *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("TicketParts"));
    Panel = new TManu_TicketPartPanel(window);
    // Inserting at the index of Sets places the panel directly before it and moves Sets one place
    // down.
    if (auto *outer = qobject_cast<QVBoxLayout *>(window->layout()))
        outer->insertWidget(outer->indexOf(window->Sets), Panel);
    TManu_TicketPartPanel *p = Panel;

    // The part grid: row number, name, press size, ups, sheets, spoilage, cut size, cuts, cut
    // sheets and paper cost.
    widgets::DataGrid *g = window->PartGrd;
    g->clearColumns();
    g->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30)->setReadOnly(true);
    // Width stands before length on screen, so the field numbers are not in order: fdblMatQty2 is
    // the press width and fdblMatQty1 the press length, whereas fdblMatQty3 is the cut width and
    // fdblMatQty4 the cut length.
    for (const auto &[field, title] : std::initializer_list<std::pair<const char *, const char *>>{
             {"fstrBj", "部件"}, {"fdblMatQty2", "上机宽"}, {"fdblMatQty1", "上机长"}, {"fdblMatQty7", "拼数"},
             {"fdblYsQty3", "印张"}, {"Fdbl2", "放张"}, {"fdblMatQty3", "开料宽"}, {"fdblMatQty4", "开料长"},
             {"fdblMatQty6", "K数"}, {"fdblMatQty5", "开料数"}, {"fdbl14", "材料金额"}})
        g->addColumn(QLatin1String(field), QString::fromUtf8(title), 64)->setReadOnly(true);
    InstallGridCellHighlight(g, ColorFromBgr(0x31CFFF));

    // The part list: a click ticks, the menu renames, deletes and copies.
    QListWidget *list = window->PartChk;
    // With this policy Qt builds the context menu from the actions added to the list, so no menu
    // object is needed.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto action = [list](const char *name, const char *text) {
        auto *a = new QAction(QString::fromUtf8(text), list);
        a->setObjectName(QLatin1String(name));
        list->addAction(a);
        return a;
    };
    RenameItm = action("RenameItm", "修改部件");
    DeleteItm = action("DeleteItm", "删除部件");
    CopyItm = action("CopyItm", "复制部件");
    connect(RenameItm, &QAction::triggered, this, [this] { guarded([this] { RenamePart(); }); });
    connect(DeleteItm, &QAction::triggered, this, [this] { guarded([this] { DeletePart(); }); });
    connect(CopyItm, &QAction::triggered, this, [this] { guarded([this] { CopyPart(); }); });
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { guarded([this, item] { SelectPart(item); }); });
    connect(window->Sets, &TManu_TicketSetsPnl::opened, this, [this] { guarded([this] { SetsReopened(); }); });
    window->BjlCbx->setEnabled(true);

    // The part-name box: its words, the word delete, the add button.
    p->ComboBox18->setContextMenuPolicy(Qt::ActionsContextMenu);
    WordDelItm = new QAction(QStringLiteral("删除"), p->ComboBox18);
    WordDelItm->setObjectName(QStringLiteral("WordDelItm"));
    p->ComboBox18->addAction(WordDelItm);
    connect(WordDelItm, &QAction::triggered, this, [this] {
        guarded([this] {
            partwords::Forget(Panel->ComboBox18->text());
            Panel->ComboBox18->clear();
        });
    });
    connect(p->SpeedButton7, &QToolButton::clicked, this, [this] { guarded([this] { AddPart(); }); });
    connect(p->Button5, &QPushButton::clicked, this, [this] { guarded([this] { SavePart(); }); });

    // Drop-downs of the window: a list and a grid, floating over it.
    ListBox1 = new QListWidget(window);
    ListBox1->setObjectName(QStringLiteral("PartListBox"));
    ListBox1->hide();
    InstallListBoxItemDrawing(ListBox1, ColorFromBgr(0x31CFFF), Qt::white);
    DropGrd = new widgets::DataGrid(window);
    DropGrd->setObjectName(QStringLiteral("PartDropGrd"));
    PrepareDropDownGrid(DropGrd);
    DropGrd->hide();
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { guarded([this] { ListChosen(); }); });
    connect(DropGrd, &widgets::DataGrid::cellPressed, this, [this] { guarded([this] { GridChosen(); }); });
    connect(p->WordBtn, &QToolButton::clicked, this,
            [this] { guarded([this] { ShowGrid(WordGrid, Panel->ComboBox18, PartWordsSql(), Panel->ComboBox18->width()); }); });
    connect(p->KlBtn, &QToolButton::clicked, this,
            [this] { guarded([this] { ShowGrid(CutSizeGrid, Panel->KlLenEdt, PurchaseSizesSql(), 110); }); });
    connect(p->MachineBtn, &QToolButton::clicked, this,
            [this] { guarded([this] { ShowGrid(MachineGrid, Panel->DBEditEh7, PrintingMachinesSql(), Panel->DBEditEh7->width()); }); });
    connect(p->BmBtn, &QToolButton::clicked, this,
            [this] { guarded([this] { ShowList(SidesList, Panel->BmEdt, QStringLiteral("正面,反面,双面")); }); });
    connect(p->Zifan1Btn, &QToolButton::clicked, this,
            [this] { guarded([this] { ShowList(TurnList, Panel->Zifan1Edt, QStringLiteral("左右翻,天地翻")); }); });
    connect(p->LayoutBtn, &QToolButton::clicked, this,
            [this] { guarded([this] { ShowList(LayoutList, Panel->LayoutEdt, layoutcalc::TypeNames().join(QLatin1Char(','))); }); });
    connect(p->LayoutResultBtn, &QPushButton::clicked, this, [this] { guarded([this] { TakeLayout(); }); });
    connect(p->PaperBtn, &QToolButton::clicked, this, [this] { guarded([this] { PickPaper(false); }); });
    connect(p->WlBtn, &QToolButton::clicked, this, [this] { guarded([this] { PickPaper(true); }); });
    connect(p->PwidBtn, &QToolButton::clicked, this, [this] { guarded([this] { PickPressSize(); }); });

    // Boxes whose key-up recomputes; check boxes and radios that switch the display.
    for (QLineEdit *e : {p->PqtyEdt, p->KsEdt, p->FzEdt, p->KlQtyEdt, p->WlQtyEdt, p->Pedt, p->ProductEdt,
                         p->DBNumberEditEh5, p->PsEdt, p->Zhengfan2Edt, p->Zifan3Edt, p->PlenEdt, p->PwidEdt, p->DBEditEh3,
                         p->WlNameEdt})
        e->installEventFilter(this);
    // The clicked signal comes from a user's click and not from setChecked, so filling the panel
    // from a record does not run these handlers box by box; the filling methods call UpdateDisplay
    // once at their end.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{p->RadioButton4, p->RadioButton5, p->zhenfanCmb,
                                                                       p->ZifanCmb, p->ZsCmb, p->CheckBox1, p->CheckBox5,
                                                                       p->CheckBox6})
        connect(b, &QAbstractButton::clicked, this, [this] { guarded([this] { UpdateDisplay(); }); });
    // These two change figures as well as the display, so they go through RunTrigger, which ends
    // in UpdateDisplay itself.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{p->CheckBox2, window->BjlCbx})
        connect(b, &QAbstractButton::clicked, this, [this] { guarded([this] { RunTrigger(TicketTrigger::BookletClicked); }); });
    // No ticket has to be open at this point: without an active product row productValue gives
    // empty text.
    UpdateDisplay();
}

// ---------------------------------------------------------------- state

QString TManu_TicketParts::GetCheckedPart() const
{
    // The first ticked item counts, and empty text means that no part is ticked. SelectPart
    // reduces several ticks to one before it asks.
    const QListWidget *list = m_window->PartChk;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            return list->item(i)->text();
    return {};
}

int TManu_TicketParts::CountCheckedParts() const
{
    const QListWidget *list = m_window->PartChk;
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

QString TManu_TicketParts::ticketNo() const
{
    return m_window->ticketNo();
}

bool TManu_TicketParts::ticketOpen() const
{
    // A ticket still being inserted counts as open because it has no stored status to look at. A
    // stored one needs a row whose fstrStatus passes IsBillOpen. The window's canEdit is asked
    // first and can rule out both.
    const DataSet *m = m_window->master();
    if (!m || !m->isActive() || !m_window->canEdit())
        return false;
    if (m->state() == DataSet::State::Insert)
        return true;
    return !m->isEmpty() && IsBillOpen(*m, QStringLiteral("fstrStatus"));
}

// A true result also means that the master has left the browse state, so the caller may change the
// ticket at once. The pickers ask this before they open, so a closed ticket does not offer a
// choice that could not be kept.
bool TManu_TicketParts::editableOrSay()
{
    if (!ticketOpen()) {
        ShowMsg(TicketClosedText);
        return false;
    }
    DataSet *m = m_window->master();
    if (m->state() == DataSet::State::Browse)
        m->edit();
    return true;
}

// Reads the current row of the product lines, so the result changes with the selected line. It is
// empty when there is no open row.
QString TManu_TicketParts::productValue(const char *field) const
{
    const DataSet *d = m_window->detail();
    if (!d || !d->isActive() || d->isEmpty())
        return {};
    return fieldText(*d, field);
}

// Ticked or not, all names are returned. AddPart and holdTyped use this to tell whether the part
// in the panel is still on the list.
QStringList TManu_TicketParts::listedNames() const
{
    QStringList names;
    for (int i = 0; i < m_window->PartChk->count(); ++i)
        names << m_window->PartChk->item(i)->text();
    return names;
}

void TManu_TicketParts::SetsReopened()
{
    // The list comes back with nothing ticked; a click ticks (see SelectPart).
    QListWidget *list = m_window->PartChk;
    // With the flag left on, Qt would toggle the tick on a click in the check box and SelectPart
    // would toggle it straight back.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setFlags(list->item(i)->flags() & ~Qt::ItemIsUserCheckable);
    // Kept in m_spoilage for RunTrigger and the size template, so a key release does not have to
    // load the settings again.
    m_spoilage = costing::LoadSpoilageSettings(*m_window->MasterDetailDataSet1->Connection);
    m_window->BjlCbx->setEnabled(true);
    // Another ticket: nothing of the last one's part or process stays in the panels, where a
    // save would store it as this ticket's.
    if (ticketNo() != m_shownTicket) {
        // Remembering the number lets a reopening of the same ticket skip this block, which keeps
        // its held figures and the part in the panel.
        m_shownTicket = ticketNo();
        m_typed.clear();
        m_panelPart.clear();
        TManu_TicketPartPanel *p = Panel;
        p->clearFigures();
        p->RadioButton4->setChecked(true);
        // Unit, price and factor of the paper are members of the panel and not boxes, so they are
        // reset beside the figures.
        p->paperUnit.clear();
        p->paperPrice.clear();
        p->paperFactor = 0;
        if (m_window->Process)
            m_window->Process->ClearBoxes();
    }
    UpdateDisplay();
}

// With the number forgotten, the next opening of a numbered ticket counts as a different one, even
// if it is the same ticket, and SetsReopened drops the figures that were typed but not saved.
void TManu_TicketParts::WindowClosed()
{
    m_shownTicket.clear();
}

// Reloads the five set queries for one part, or for the whole ticket when the part is empty.
// Deselecting and deleting use the empty form to widen the sets again.
void TManu_TicketParts::narrowSets(const QString &part)
{
    TManu_TicketSetsPnl *s = m_window->Sets;
    const std::pair<db::Query *, TicketSet> sets[] = {{s->PartQry, TicketSet::Parts}, {s->MatQry, TicketSet::Materials},
                                                      {s->PreQry, TicketSet::Prepress}, {s->PrintQry, TicketSet::Printing},
                                                      {s->PostQry, TicketSet::PostPress}};
    // Edits still open in the set grids are posted first, before their queries are closed
    // underneath them.
    s->postEdits();
    for (const auto &[q, set] : sets) {
        q->close();
        // The whole-ticket statement is given the ticket number alone, so values bound for an
        // earlier part must not stay behind.
        q->clearParams();
        q->setSql(part.isEmpty() ? TicketSetSql(set) : PartSetSql(set));
        q->setParam(QStringLiteral("gzd"), ticketNo());
        if (!part.isEmpty()) {
            // The length belongs to the name with its dash: part ABC binds bj as ABC, bjlen as 4
            // and bjdash as ABC-.
            q->setParam(QStringLiteral("bj"), part);
            q->setParam(QStringLiteral("bjlen"), int(part.size()) + 1);
            q->setParam(QStringLiteral("bjdash"), part + QLatin1Char('-'));
        }
        q->open();
    }
}

void TManu_TicketParts::reopenPartGrid(const QString &current)
{
    // The part grid shows every part of the ticket, on the selected one.
    db::Query *q = m_window->PartQry;
    q->close();
    q->clearParams();
    q->setSql(TicketSetSql(TicketSet::Parts));
    q->setParam(QStringLiteral("gzd"), ticketNo());
    q->open();
    // The early return leaves the cursor on the row of the current part, which is how the grid
    // comes to show it as selected.
    for (int r = 0; r < q->recordCount(); ++r) {
        q->moveTo(r);
        if (fieldText(*q, "fstrBj") == current)
            return;
    }
    // Without a match the search has ended on the last row, so the cursor goes back to the first.
    // An empty set has no row to go to.
    if (q->recordCount() > 0)
        q->first();
}

// ---------------------------------------------------------------- adding and selecting

void TManu_TicketParts::applyNewPartDefaults()
{
    // Takes size text, template name and quantity from the product line, then lays the size
    // template over them if one is named and found. Both callers clear the panel first, because
    // boxes without a default are not touched here.
    TManu_TicketPartPanel *p = Panel;
    p->StyleEdt->setText(productValue("fstrProductStyle"));
    p->GgNameEdt->setText(productValue("fstr3"));
    p->ProductEdt->setText(productValue("fdblProductQuantity"));
    // The area needs exactly two figures and no M in the text, upper-cased so that a small m
    // counts too. 21*28.5 gives 21 * 28.5 / 10000 = 0.05985. A size such as 20*10*5 has two stars
    // and leaves the label as it is, while a half that is not a number empties it.
    const QString size = p->StyleEdt->text().toUpper();
    if (!size.contains(u'M') && size.count(u'*') == 1) {
        bool okL = false, okW = false;
        const double l = size.section(u'*', 0, 0).trimmed().toDouble(&okL);
        const double w = size.section(u'*', 1, 1).trimmed().toDouble(&okW);
        p->PMjLbl->setText(okL && okW ? costing::NumText(l * w / 10000) : QString());
    }
    if (p->GgNameEdt->text().isEmpty())
        return;
    const SizeTemplateRow t = ReadSizeTemplate(*m_window->MasterDetailDataSet1->Connection, p->GgNameEdt->text());
    if (!t.found)
        return;
    costing::TicketPanel panel = p->ticketPanel(GetCheckedPart(), true);
    costing::TicketSizes sizes;
    // Two results come back: the recomputed figures in panel and the four sizes in sizes. The
    // sizes are written after the panel, so the template's values are the ones that remain.
    costing::ApplySizeTemplate(panel, sizes, {t.cutWidth, t.cutLength, t.pressWidth, t.pressLength, t.ups, t.cuts}, m_spoilage);
    p->setTicketPanel(panel);
    p->KlLenEdt->setText(sizes.cutWidth);
    p->KlWidEdt->setText(sizes.cutLength);
    p->PwidEdt->setText(sizes.pressWidth);
    p->PlenEdt->setText(sizes.pressLength);
}

void TManu_TicketParts::AddPart()
{
    TManu_TicketPartPanel *p = Panel;
    const QString name = p->ComboBox18->text().trimmed();
    if (name.isEmpty())
        return;
    // narrowSets binds the part name with a dash added as a value of its own. A part called A-B
    // would begin with the A- that is bound for part A.
    if (name.contains(u'-')) {
        ShowMsg(QStringLiteral("不能输入\"-\""));
        return;
    }
    if (!ticketOpen()) {
        ShowMsg(TicketClosedText);
        return;
    }
    DataSet *m = m_window->master();
    if (m->state() == DataSet::State::Insert) {
        // The new ticket is stored first, so its part rows have a ticket to belong to.
        if (!m->post() || m->isEditing())
            return;
        // Storing ended the insert state, so the ticket is put back into edit. If the post fails
        // or leaves the ticket editing, the method returns above and no part is listed.
        m->edit();
    }
    QListWidget *list = m_window->PartChk;
    // Figures typed while the panel showed no listed part are for the part named now.
    const bool typedForIt = m_panelPart.isEmpty() || !listedNames().contains(m_panelPart);
    // Taken now because clearing and the defaults below overwrite the boxes.
    const PartBoxes typed = p->boxes(name);
    // This has to come before showPanelPart changes m_panelPart, or the previous part's figures
    // would be held under the new name.
    holdTyped();
    m_window->Sets->untickParts();
    // A name that is already listed reuses its item, so adding a part twice selects it again
    // instead of listing it twice.
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < list->count() && !item; ++i)
        if (list->item(i)->text() == name)
            item = list->item(i);
    if (!item) {
        item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    partwords::Remember(name);
    item->setCheckState(Qt::Checked);
    list->setCurrentItem(item);
    narrowSets(name);
    // A name added again while it is shown starts again from the line's defaults; another part
    // shows again what was typed for it.
    if (name == m_panelPart)
        m_typed.remove(name);
    p->clearFigures();
    // The emptied panel is the measure of what was typed, so it must be read after clearFigures
    // and before the defaults fill the boxes.
    const PartBoxes blank = p->boxes(name);
    applyNewPartDefaults();
    showPanelPart(name);
    // Over the defaults, and held as typed (the defaults stay the panel's baseline), so showing
    // another part and this one again keeps them until the part is saved.
    if (typedForIt && typed != blank) {
        const PartBoxes kept = KeepTypedBoxes(p->boxes(name), typed, blank);
        // The template name that the defaults put in the panel is kept across setBoxes. Pages per
        // copy and the held paper values are written separately after it.
        const QString styleName = p->GgNameEdt->text();
        p->setBoxes(kept);
        p->GgNameEdt->setText(styleName);
        p->DBNumberEditEh5->setText(kept.pagesPerCopy);
        p->paperUnit = kept.paperUnit;
        p->paperPrice = kept.paperPrice;
        p->paperFactor = kept.paperFactor;
    }
    m_window->PageControl1->setCurrentIndex(0);
    reopenPartGrid(name);
    DropGrd->hide();
    UpdateDisplay();
}

// A null item leaves the ticks alone and refills the panel for the part already ticked. The order
// matters: hold the old figures, settle the tick, narrow the sets, fill the boxes, then take the
// new baseline.
void TManu_TicketParts::SelectPart(QListWidgetItem *clicked)
{
    TManu_TicketPartPanel *p = Panel;
    QListWidget *list = m_window->PartChk;
    ListBox1->hide();
    holdTyped();
    if (clicked)
        clicked->setCheckState(clicked->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // These boxes start from fixed values, so a part without a record does not show the marks or
    // the page count of the part before it.
    p->CheckBox2->setChecked(false);
    p->CheckBox5->setChecked(false);
    p->CheckBox6->setChecked(false);
    p->DBNumberEditEh5->setText(QStringLiteral("1"));
    // Clicking B while A is ticked makes two ticks, so all are removed and the list's current item
    // is ticked again. Clicking the ticked part itself leaves none, and the sets then show the
    // whole ticket.
    if (CountCheckedParts() > 1) {
        m_window->Sets->untickParts();
        if (list->currentItem())
            list->currentItem()->setCheckState(Qt::Checked);
    }
    const QString part = GetCheckedPart();
    narrowSets(part);
    reopenPartGrid(part);
    db::Connection &con = *m_window->MasterDetailDataSet1->Connection;
    const QVariantMap rec = part.isEmpty() ? QVariantMap() : ReadPartRecord(con, ticketNo(), part);
    if (!rec.isEmpty()) {
        p->setBoxes(BoxesFromRecord(rec));
        // setBoxes has to run first, because it supplies the paper id used here. Unit, price and
        // factor are read from the material and not from the part record.
        const PaperInfo info = ReadPaperInfo(con, p->paperId);
        p->paperUnit = info.unit;
        p->paperPrice = info.inPrice;
        p->paperFactor = info.factor;
    } else {
        // Reached when no part is ticked or when the listed part has no stored record yet. The
        // second case also gets zeroed plate figures and the defaults of the product line.
        p->clearFigures();
        p->RadioButton4->setChecked(true);
        p->paperUnit.clear();
        p->paperPrice.clear();
        p->paperFactor = 0;
        if (!part.isEmpty()) {
            p->zhenfanCmb->setChecked(false);
            p->ZifanCmb->setChecked(false);
            p->ZsCmb->setChecked(false);
            for (QLineEdit *e : {p->Zhengfan1Edt, p->Zhengfan2Edt, p->Zifan2Edt, p->Zifan3Edt, p->Zs1Edt, p->Zs2Edt})
                e->setText(QStringLiteral("0"));
            p->Zifan1Edt->clear();
            applyNewPartDefaults();
        }
    }
    showPanelPart(part);
    m_window->PageControl1->setCurrentIndex(0);
    UpdateDisplay();
}

// Stores the panel's figures under the part they belong to, and has to be called before the panel
// is filled for another part. Figures shown for no listed part are left out, since AddPart hands
// those to the new part.
void TManu_TicketParts::holdTyped()
{
    if (m_panelPart.isEmpty() || !listedNames().contains(m_panelPart))
        return;
    const PartBoxes shown = Panel->boxes(m_panelPart);
    // With a baseline of 4 ups, typing 6 holds the boxes; typing 4 again makes them equal to the
    // baseline and removes the entry.
    if (shown == m_filled)
        m_typed.remove(m_panelPart);
    else
        m_typed.insert(m_panelPart, shown);
}

void TManu_TicketParts::showPanelPart(const QString &part)
{
    TManu_TicketPartPanel *p = Panel;
    m_panelPart = part;
    // The baseline is read back from the boxes and not from the record, so a change of number
    // format made while filling them does not count as typing.
    m_filled = p->boxes(part);
    const auto held = m_typed.constFind(part);
    if (part.isEmpty() || held == m_typed.constEnd())
        return;
    // m_filled keeps the figures from before this step, so the held ones still differ from it and
    // the next holdTyped holds them again.
    p->setBoxes(*held);
    p->DBNumberEditEh5->setText(held->pagesPerCopy);
    p->paperUnit = held->paperUnit;
    p->paperPrice = held->paperPrice;
    p->paperFactor = held->paperFactor;
}

// ---------------------------------------------------------------- saving

double TManu_TicketParts::CalcPaperCost() const
{
    const TManu_TicketPartPanel *p = Panel;
    db::Connection &con = *m_window->MasterDetailDataSet1->Connection;
    // Both materials are given as name, id, width, length and quantity. That is why KlLenEdt,
    // which holds the cut width, stands before KlWidEdt.
    const costing::MaterialBoxes paper{p->DBEditEh3->text(), p->paperId, p->KlLenEdt->text(), p->KlWidEdt->text(),
                                       p->KlQtyEdt->text()};
    const costing::MaterialBoxes board{p->WlNameEdt->text(), p->WlIdLbl->text(), p->WlWidthEdt->text(), p->WlLenEdt->text(),
                                       p->WlQtyEdt->text()};
    const double markup = BoxNumber(Option(QStringLiteral("YbszCbm5")), QStringLiteral("材料加价比例"));
    // The costing function reads materials through the callback, so it needs no connection of its
    // own.
    return costing::TicketPaperCost(paper, board, markup, AdhesiveMaterialUnit == QLatin1String("mm"),
                                    [&con](const QString &id) { return ReadMaterialData(con, id); });
}

// The checks go from ticket to part, paper and figures, and the first failure ends the method
// before the part is written. Blank boxes are then filled, the boxes are read once into b, and the
// record and material rows are derived from that reading.
void TManu_TicketParts::SavePart()
{
    TManu_TicketPartPanel *p = Panel;
    if (!ticketOpen()) {
        ShowMsg(TicketClosedText);
        return;
    }
    DataSet *m = m_window->master();
    if (m->state() == DataSet::State::Browse)
        m->edit();
    const QString part = GetCheckedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件"));
        return;
    }
    // Either mark lifts the need for a picked paper, but the outsourced mark alone also skips the
    // size and sheet checks below.
    const bool outsourced = p->CheckBox6->isChecked();
    const bool supplied = p->CheckBox5->isChecked();
    if (p->paperId.isEmpty() && !outsourced && !supplied) {
        ShowMsg(QStringLiteral("请选择纸张"));
        return;
    }
    // This mark belongs to the ticket and not to the part, which is why the master had to be in
    // edit before this point.
    m->setValue(QStringLiteral("fstr3"), m_window->BjlCbx->isChecked() ? QStringLiteral("有边料") : QString());
    // Text that is not a number converts to 0 and so counts as missing, just like a blank or 0.0.
    auto zero = [](QLineEdit *e) { return e->text().trimmed().isEmpty() || e->text().trimmed().toDouble() == 0; };
    // It returns nothing, so a caller can write it behind return and leave SavePart in the same
    // statement.
    auto refuse = [](QLineEdit *e, const QString &caption) {
        ShowMsg(GetRequiredMsg(caption));
        e->setFocus();
    };
    if (!outsourced) {
        // Missing cut sheets can be confirmed, unlike the sizes that follow. Press size and press
        // sheets are required for offset parts alone, and the P count when CheckBox2 is ticked.
        if (zero(p->KlQtyEdt) && !AskYesNo(QStringLiteral("材料数为空，确定保存吗"))) {
            p->KlQtyEdt->setFocus();
            return;
        }
        const std::pair<QLineEdit *, const char *> required[] = {
            {p->KlWidEdt, "开料尺寸长"}, {p->KlLenEdt, "开料尺寸宽"}};
        for (const auto &[e, caption] : required)
            if (zero(e))
                return refuse(e, QString::fromUtf8(caption));
        if (p->RadioButton4->isChecked()) {
            const std::pair<QLineEdit *, const char *> offset[] = {
                {p->PwidEdt, "上机尺寸宽"}, {p->PlenEdt, "上机尺寸长"}, {p->PqtyEdt, "印张数"}};
            for (const auto &[e, caption] : offset)
                if (zero(e))
                    return refuse(e, QString::fromUtf8(caption));
        }
        if (p->CheckBox2->isChecked() && zero(p->PsEdt))
            return refuse(p->PsEdt, QStringLiteral("P数"));
    }
    // Blank ups become 1 while the other blanks become 0. Both happen before b is read, so the
    // stored figures are those the boxes show.
    if (p->Pedt->text().trimmed().isEmpty())
        p->Pedt->setText(QStringLiteral("1"));
    for (QLineEdit *e : {p->KsEdt, p->FzEdt, p->PsEdt, p->PwidEdt, p->PlenEdt, p->PqtyEdt, p->KlLenEdt, p->KlWidEdt,
                         p->KlQtyEdt, p->Zhengfan1Edt, p->Zhengfan2Edt, p->Zifan2Edt, p->Zifan3Edt, p->Zs1Edt})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    if (p->ProductEdt->text().trimmed().isEmpty())
        p->ProductEdt->setText(productValue("fdblproductquantity"));

    const PartBoxes b = p->boxes(part);
    // The rule names the box to correct by its object name. If findChild finds none, the message
    // is still shown and the focus stays where it is.
    QString box;
    if (const QString refusal = BeforePostRefusal(b, &box); !refusal.isEmpty()) {
        ShowMsg(refusal);
        if (auto *e = p->findChild<QLineEdit *>(box))
            e->setFocus();
        return;
    }
    // The text -1 alone switches automatic calculation off, so an empty option leaves it on.
    const bool autoCalc = Option(QStringLiteral("YbszCbm6")).trimmed() != QLatin1String("-1");
    PartSave save;
    save.ticket = ticketNo();
    save.name = part;
    // With customer-supplied paper the whole material cost is 0, corrugated board included,
    // because CalcPaperCost covers both and is not called.
    save.paperCost = supplied ? 0 : CalcPaperCost();
    save.record = PartRecordValues(b, save.paperCost, autoCalc);
    // The saved cut sheets are the record's (the before-post rule may have recomputed them).
    PartBoxes written = b;
    written.cutSheets = costing::NumText(save.record.value(QStringLiteral("fdblMatQty5")).toDouble());
    // Built from written and not from b, so the material rows carry the same cut sheets as the
    // part record.
    save.materials = PartMaterialRows(written, AdhesiveMaterialUnit == QLatin1String("mm"));
    save.quotationCheck = OptionOn(QStringLiteral("YbszCbm8")) && !supplied && !outsourced;
    // The namespace is needed because the plain name would find this method. If the call throws,
    // the lines below do not run, and the held figures and the baseline stay as they were.
    jobticket::SavePart(*m_window->MasterDetailDataSet1->Connection, save);
    // Shown before the baseline is taken again, so a recomputed sheet count does not look like
    // typing afterwards.
    p->KlQtyEdt->setText(written.cutSheets);
    m_typed.remove(part);
    if (part == m_panelPart)
        m_filled = p->boxes(part);
    narrowSets(part);
    reopenPartGrid(part);
}

// ---------------------------------------------------------------- rename, delete, copy

void TManu_TicketParts::RenamePart()
{
    if (!ticketOpen()) {
        ShowMsg(TicketClosedText);
        return;
    }
    const QString old = GetCheckedPart();
    if (old.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要修改的部件"));
        return;
    }
    QString name = old;
    if (!TSyst_SelCusFrm::Ask(QStringLiteral("修改部件"), name))
        return;
    // The part's own name is taken out, so it is not counted among the names already in use.
    QStringList others = listedNames();
    others.removeAll(old);
    m_window->Sets->postEdits();
    jobticket::RenamePart(*m_window->MasterDetailDataSet1->Connection, ticketNo(), old, name, others);
    // List, held figures and panel follow once the stored rename has gone through; an exception
    // above leaves them all under the old name.
    QListWidget *list = m_window->PartChk;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == old)
            list->item(i)->setText(name);
    // Held figures are looked up by name, so the entry and m_panelPart move with the rename.
    // Otherwise holdTyped would take the panel's part for one that is no longer listed.
    if (m_typed.contains(old))
        m_typed.insert(name, m_typed.take(old));
    if (m_panelPart == old)
        m_panelPart = name;
    narrowSets(name);
    reopenPartGrid(name);
}

void TManu_TicketParts::DeletePart()
{
    if (!ticketOpen()) {
        ShowMsg(TicketClosedText);
        return;
    }
    const QString part = GetCheckedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要删除的部件"));
        return;
    }
    m_window->Sets->postEdits();
    jobticket::DeletePart(*m_window->MasterDetailDataSet1->Connection, ticketNo(), part);
    QListWidget *list = m_window->PartChk;
    // Going backwards keeps the indexes still to be visited valid. takeItem gives up the list's
    // ownership, so the item has to be deleted here.
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->text() == part && list->item(i)->checkState() == Qt::Checked)
            delete list->takeItem(i);
    // Dropping the entry and the panel's part name keeps the deleted part's figures from being
    // held, or shown again if the name is added later.
    m_typed.remove(part);
    m_panelPart.clear();
    narrowSets(QString());
    Panel->clearFigures();
    UpdateDisplay();
}

void TManu_TicketParts::CopyPart()
{
    if (!ticketOpen()) {
        ShowMsg(TicketClosedText);
        return;
    }
    if (GetCheckedPart().isEmpty()) {
        ShowMsg(QStringLiteral("请选择要删除的部件"));
        return;
    }
    QListWidget *list = m_window->PartChk;
    // The list's current item is copied even when another part is ticked; the ticked part stands
    // in when there is no current item.
    const QString old = list->currentItem() ? list->currentItem()->text() : GetCheckedPart();
    QString name = old;
    if (!TSyst_SelCusFrm::Ask(QStringLiteral("复制部件"), name))
        return;
    m_window->Sets->postEdits();
    jobticket::CopyPart(*m_window->MasterDetailDataSet1->Connection, ticketNo(), old, name, listedNames());
    // The copy is listed without a tick, so the panel and the sets stay on the part they show.
    auto *item = new QListWidgetItem(name.trimmed(), list);
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    partwords::Remember(name);
}

// ---------------------------------------------------------------- figures

void TManu_TicketParts::RunTrigger(TicketTrigger trigger)
{
    const bool autoCalc = Option(QStringLiteral("YbszCbm6")).trimmed() != QLatin1String("-1");
    const QString part = GetCheckedPart();
    // The rule works on a copy of the figures. If it answers with a message, nothing is written
    // back and the boxes keep what was typed; otherwise the whole copy replaces them.
    costing::TicketPanel panel = Panel->ticketPanel(part, !part.isEmpty());
    const QString message = costing::ApplyTicketTrigger(panel, trigger, autoCalc, m_spoilage);
    if (!message.isEmpty()) {
        ShowMsg(message);
        return;
    }
    Panel->setTicketPanel(panel);
    UpdateDisplay();
}

void TManu_TicketParts::PackagingSizes()
{
    if (Option(QStringLiteral("YbszCbm17")).trimmed() != QStringLiteral("包装印刷"))
        return;
    TManu_TicketPartPanel *p = Panel;
    // The names are crossed: KlWidEdt holds the cut length and KlLenEdt the cut width. A press
    // size 700 wide and 1000 long therefore puts 1000 in KlWidEdt and 700 in KlLenEdt.
    p->KlWidEdt->setText(p->PlenEdt->text());
    p->KlLenEdt->setText(p->PwidEdt->text());
    // isVisibleTo asks whether the group would show within the panel, so the answer holds even
    // while the panel itself is hidden.
    if (p->WlGrp->isVisibleTo(p)) {
        p->WlLenEdt->setText(p->PlenEdt->text());
        p->WlWidthEdt->setText(p->PwidEdt->text());
    }
}

void TManu_TicketParts::UpdateDisplay()
{
    Panel->UpdateDisplay(productValue("fstrproductUnit"), Option(QStringLiteral("YbszCbm17")).trimmed() == QStringLiteral("包装印刷"));
    // A web part has no press sheet, ups, cuts or spoilage sheets: the part and material grids
    // leave those columns out while web printing is chosen.
    const bool web = Panel->RadioButton5->isChecked();
    // A field for which the grid has no column is passed over. Every call sets the visibility both
    // ways, so the columns return when web printing is left.
    const auto show = [web](widgets::DataGrid *grid, std::initializer_list<const char *> fields) {
        for (const char *f : fields)
            if (widgets::GridColumn *c = grid->columnByField(QLatin1String(f)))
                c->setVisible(!web);
    };
    show(m_window->PartGrd, {"fdblMatQty2", "fdblMatQty1", "fdblMatQty7", "fdblYsQty3", "Fdbl2", "fdblMatQty6"});
    show(m_window->MatGrd, {"fstrSjStyle", "fdblActiveQuantity", "FdblKs"});
}

// Key presses are filtered to keep typing out of the picked boxes, and key releases start the
// recalculation. A release arrives after the box has taken the character, so the rules read the
// new text.
bool TManu_TicketParts::eventFilter(QObject *watched, QEvent *event)
{
    TManu_TicketPartPanel *p = Panel;
    if (event->type() == QEvent::KeyPress && (watched == p->DBEditEh3 || watched == p->WlNameEdt)) {
        // The paper and the board come from their pickers: only backspace is typed, and for the
        // paper only while the customer brings it.
        const auto *k = static_cast<QKeyEvent *>(event);
        // Backspace, arrows and Tab give no printable character and pass through. Returning true
        // below consumes the key before the box sees it.
        const bool typing = !k->text().isEmpty() && k->text().at(0).isPrint();
        if (typing && (watched == p->WlNameEdt || !p->CheckBox5->isChecked())) {
            widgets::sayPickOnlyBox(static_cast<QWidget *>(watched), k);
            return true;
        }
    }
    // A key held down repeats its release events; skipping those runs the rule once, when the key
    // is let go.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        const std::pair<QObject *, TicketTrigger> triggers[] = {
            {p->PqtyEdt, TicketTrigger::PressSheets},  {p->KsEdt, TicketTrigger::Cuts},
            {p->FzEdt, TicketTrigger::Spoilage},       {p->KlQtyEdt, TicketTrigger::CutSheets},
            {p->WlQtyEdt, TicketTrigger::CorrugatedQuantity}, {p->Pedt, TicketTrigger::Ups},
            {p->ProductEdt, TicketTrigger::Quantity},  {p->DBNumberEditEh5, TicketTrigger::PagesPerCopy},
            {p->PsEdt, TicketTrigger::PCount},         {p->Zhengfan2Edt, TicketTrigger::SheetwiseSets},
            {p->Zifan3Edt, TicketTrigger::WorkAndTurnSets}};
        for (const auto &[box, trigger] : triggers)
            if (watched == box) {
                auto *typedBox = qobject_cast<QLineEdit *>(watched);
                // Has to be read before the trigger runs, since the rule may fill the box.
                const bool wasEmpty = typedBox && typedBox->text().trimmed().isEmpty();
                // trigger is a structured binding, which C++17 does not let a lambda capture by
                // name, so it is copied into t.
                guarded([this, t = trigger] { RunTrigger(t); });
                // An emptied box the rule fills again (the spoilage's 0) keeps that figure
                // selected, so what the clerk types next replaces it rather than following it.
                if (wasEmpty && typedBox->hasFocus() && !typedBox->text().isEmpty())
                    typedBox->selectAll();
                return false;
            }
        if (watched == p->PlenEdt || watched == p->PwidEdt)
            guarded([this] { PackagingSizes(); });
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pickers and drop-downs

void TManu_TicketParts::PickPaper(bool corrugated)
{
    if (!editableOrSay())
        return;
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const DataSet *ds = picker->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    TManu_TicketPartPanel *p = Panel;
    // A board pick takes id and name alone and leaves the paper's held values untouched.
    if (corrugated) {
        p->WlIdLbl->setText(fieldText(*ds, "fstrProductID"));
        p->WlNameEdt->setText(fieldText(*ds, "fstrProductName"));
        return;
    }
    p->paperId = fieldText(*ds, "fstrProductID");
    p->DBEditEh3->setText(fieldText(*ds, "fstrProductName"));
    p->paperUnit = fieldText(*ds, "fstrProductUnit");
    p->paperPrice = fieldText(*ds, "fstrProductInPrice");
    p->paperFactor = ds->value(QStringLiteral("fdblXs")).toDouble();
    p->setCutUnit(p->paperUnit);
    // A size is taken over when the picker ends with this tag and has an open size row. 787*1092
    // puts 787 in KlLenEdt as the width and 1092 in KlWidEdt as the length; a text without a star
    // leaves both boxes alone.
    if (picker->OkTag == 10 && picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty()) {
        const QString size = fieldText(*picker->GgQry, "fstrproductstyle");
        if (size.contains(u'*')) {
            p->KlLenEdt->setText(size.section(u'*', 0, 0));
            p->KlWidEdt->setText(size.section(u'*', 1));
        }
    }
    UpdateDisplay();
}

void TManu_TicketParts::PickPressSize()
{
    if (!editableOrSay())
        return;
    TChoice_SelStyleFrm *picker = SelStyleForm();
    picker->SizeUse = QStringLiteral("生产");
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const DataSet *ds = picker->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    auto num = [ds](const char *f) { return costing::NumText(ds->value(QLatin1String(f)).toDouble()); };
    TManu_TicketPartPanel *p = Panel;
    // setText raises no key event, so no trigger runs here and the five figures stand exactly as
    // the picker gave them.
    p->KlLenEdt->setText(num("fdblKlwidth"));
    p->KlWidEdt->setText(num("fdblKllength"));
    p->PwidEdt->setText(num("fdblwidth"));
    p->PlenEdt->setText(num("fdbllength"));
    p->KsEdt->setText(num("fdblKs"));
}

void TManu_TicketParts::ShowList(int tag, QWidget *anchor, const QString &items)
{
    DropGrd->hide();
    // The position is taken in window coordinates because the list is a child of the window. It
    // lies 16 pixels above the box's lower edge: for a box 24 high, 8 pixels below its top.
    const QPoint at = anchor->mapTo(m_window, QPoint(0, anchor->height() - 16));
    ShowDropDownList(tag, ListBox1, items, static_cast<QLineEdit *>(anchor)->text(), at, anchor->width());
    ListBox1->raise();
}

void TManu_TicketParts::ShowGrid(int tag, QWidget *anchor, const QString &sql, int width)
{
    ListBox1->hide();
    const QPoint at = anchor->mapTo(m_window, QPoint(0, anchor->height() - 16));
    // The grid serves three different statements, so the columns and data of its last use are
    // dropped before it is filled again.
    DropGrd->clearColumns();
    DropGrd->setDataSet(nullptr);
    ShowDropDownGrid(tag, DropGrd, sql, static_cast<QLineEdit *>(anchor)->text(), at, width, false);
    // Just the first column is shown. The others stay in the data set, where GridChosen reads the
    // cut width and length.
    for (int c = 1; c < DropGrd->columnCount(); ++c)
        DropGrd->column(c)->setVisible(false);
    if (DropGrd->columnCount() > 0)
        DropGrd->column(0)->setWidth(width);
    DropGrd->raise();
}

void TManu_TicketParts::ListChosen()
{
    // On a closed ticket the list is already hidden when the message appears, and nothing is taken
    // over.
    QListWidgetItem *item = ListBox1->currentItem();
    const int tag = DropDownTag(ListBox1);
    ListBox1->hide();
    if (!item || !editableOrSay())
        return;
    TManu_TicketPartPanel *p = Panel;
    if (tag == SidesList) {
        p->BmEdt->setText(item->text());
        // Plate groups left unticked are emptied.
        if (!p->zhenfanCmb->isChecked()) {
            p->Zhengfan1Edt->clear();
            p->Zhengfan2Edt->clear();
        }
        if (!p->ZifanCmb->isChecked())
            for (QLineEdit *e : {p->Zifan1Edt, p->Zifan2Edt, p->Zifan3Edt})
                e->clear();
        if (!p->ZsCmb->isChecked()) {
            p->Zs1Edt->clear();
            p->Zs2Edt->clear();
        }
    } else if (tag == TurnList) {
        p->Zifan1Edt->setText(item->text());
    } else if (tag == LayoutList) {
        StartLayout(item->text());
    }
    UpdateDisplay();
}

void TManu_TicketParts::GridChosen()
{
    const int tag = DropDownTag(DropGrd);
    DataSet *rows = DropGrd->dataSet();
    const QString first = rows && rows->isActive() && !rows->isEmpty() && rows->fieldCount() > 0
                              ? rows->field(0)->value().toString().trimmed()
                              : QString();
    // An empty first field or the new-row marker is no choice, so the grid closes without asking
    // for an editable ticket.
    if (first.isEmpty() || first == NewRowMarker) {
        DropGrd->hide();
        return;
    }
    TManu_TicketPartPanel *p = Panel;
    // A closed ticket keeps the list open under its message.
    if (!editableOrSay())
        return;
    DropGrd->hide();
    if (tag == WordGrid)
        p->ComboBox18->setText(first);
    // The first field is what the list displays; the second and third are width and length. The
    // count is checked so that a statement with fewer fields does not read past the end.
    if (tag == CutSizeGrid && rows->fieldCount() >= 3) {
        p->KlLenEdt->setText(costing::NumText(rows->field(1)->value().toDouble()));
        p->KlWidEdt->setText(costing::NumText(rows->field(2)->value().toDouble()));
    } else if (tag == MachineGrid) {
        p->DBEditEh7->setText(first);
        // The printing panel's machine box follows when the process panels are there.
        if (auto *machine = m_window->findChild<QLineEdit *>(QStringLiteral("DBEditEh5")))
            machine->setText(first);
    }
}
