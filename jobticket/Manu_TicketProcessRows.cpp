// The process rows of the job ticket: the three add commands, reopening a stored row in its
// panel, the grids' "新 增" and "删 除", and the pick lists of the panels.
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/ProcessPanelControls.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketProcess.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

using namespace jobticket;
using processpanel::ItemOrder;
using processpanel::NameSource;

namespace {
// The ComboBox16 choice that makes a prepress row need a specification and a quantity and gives it
// a cost; AddPrepress compares the box text with it exactly.
const QString New = QStringLiteral("新");

QVariant number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? QVariant(v) : QVariant(0.0);
}

// A field the data set lacks reads as an empty string, so callers need not check first whether the
// query selects it.
QString text(const db::DataSet &d, const char *field)
{
    const QString f = QLatin1String(field);
    return d.findField(f) ? d.value(f).toString() : QString();
}

// Returns nothing, so a command can end with "return refuse(...)". The focus moves after the
// message has been shown, which leaves the cursor in the box to correct.
void refuse(const QString &message, QWidget *focus = nullptr)
{
    ShowMsg(message);
    if (focus)
        focus->setFocus();
}
} // namespace

widgets::DataGrid *TManu_TicketProcessPnl::gridOf(ProcessTable table) const
{
    switch (table) {
    case ProcessTable::Prepress:
        return m_win->PreGrd;
    case ProcessTable::Printing:
        return m_win->PrintGrd;
    case ProcessTable::PostPress:
        break;
    }
    return m_win->PostGrd;
}

// PostPress leaves the switch and takes the last return, as in gridOf. The add, reopen and delete
// commands all reach their rows through this query, so its current record is the row they act on.
db::Query *TManu_TicketProcessPnl::queryOf(ProcessTable table) const
{
    switch (table) {
    case ProcessTable::Prepress:
        return m_win->PreQry;
    case ProcessTable::Printing:
        return m_win->PrintQry;
    case ProcessTable::PostPress:
        break;
    }
    return m_win->PostQry;
}

// Brings the ticket's header into edit state before a process row is written. A new header is
// posted first, and a failed post returns false and stops the add. A header already being edited
// is left alone. The add commands call this after their own checks, so refused input does not
// touch the header.
bool TManu_TicketProcessPnl::beginWrite()
{
    db::DataSet *m = m_win->master();
    if (m->state() == db::DataSet::State::Insert) {
        // A row needs its ticket stored first.
        if (!m->post())
            return false;
        m->edit();
    } else if (m->state() == db::DataSet::State::Browse) {
        m->edit();
    }
    return true;
}

// Reloads one table's rows for the current ticket and puts the cursor on the written row. A
// pending edit in the query is cancelled first, since the row was written past the query and the
// reload replaces its records. Callers pass 0 after a deletion, and then no row is looked up.
void TManu_TicketProcessPnl::afterWrite(ProcessTable table, qint64 rowId)
{
    db::Query *q = queryOf(table);
    if (q->isActive() && q->isEditing())
        q->cancel();
    q->close();
    q->setParam(QStringLiteral("gzd"), ticket());
    q->open();
    if (rowId > 0)
        q->locate(QStringLiteral("fintID"), rowId);
}

// Checks the panel, collects the columns in a map and hands them to WriteProcessRow. PreEditRow
// decides between a new row (0) and overwriting the one ReopenRow loaded. The other two add
// commands follow the same path.
void TManu_TicketProcessPnl::AddPrepress()
{
    if (!ticketOpen())
        return refuse(ClosedTicketText);
    const QStringList parts = tickedParts();
    // Exactly one part must be ticked, because the row's label is built from the first ticked part
    // alone; none or two are both refused.
    if (parts.size() != 1)
        return refuse(PickPartText);
    const QString label = ProcessPartLabel(parts.first(), partSides(parts.first()));
    const QString process = GxLbls->text();
    if (process.isEmpty())
        return refuse(QStringLiteral("请选择工序"));
    const QString newOld = ComboBox16->text();
    const QString item = ComboBox24->text();
    const QString qty = DBNumberEditEh1->text();
    // Only a "新" item must name its specification and quantity, since these feed the cost worked
    // out further down. Any other choice may leave both empty.
    if (newOld == New) {
        if (item.isEmpty())
            return refuse(QStringLiteral("规格不为空"), ComboBox24);
        if (qty.isEmpty())
            return refuse(QStringLiteral("数量不为空"), DBNumberEditEh1);
    }
    if (!beginWrite())
        return;
    ProcessRowWrite w;
    w.table = ProcessTable::Prepress;
    w.ticket = ticket();
    w.rowId = PreEditRow;
    QVariantMap &v = w.values;
    v.insert(QStringLiteral("fstrBj"), label);
    v.insert(QStringLiteral("fstr2"), label);
    v.insert(QStringLiteral("FstrGx"), process);
    // The items are stored in two forms: readable text inside the requirement, and pairs in
    // fstrItems. ReopenRow refills the panel from the pairs, so a change to one form needs the
    // other kept in step.
    const QString pairs = processpanel::ItemPairs(YqPnl);
    const QString items = processpanel::TakeItemText(YqPnl);
    // The requirement joins the layout text and the items with a space. With item "A", quantity 2,
    // unit "张", layout "B" and items "C" it reads "A(2张) B C"; without an item it is "B C".
    QString requirement = DBEditEh8->text().trimmed() + QStringLiteral(" ") + items;
    if (!item.isEmpty())
        requirement = item + QStringLiteral("(") + qty + yqDwLbl->text() + QStringLiteral(") ") + DBEditEh8->text().trimmed() +
                      QStringLiteral(" ") + items;
    v.insert(QStringLiteral("fstr1"), requirement);
    v.insert(QStringLiteral("fstrItems"), pairs);
    // Customer number, a dash and the last four characters of the ticket number: customer "C01"
    // and ticket "2400123" give "C01-0123". A ticket number shorter than four characters goes in
    // whole.
    v.insert(QStringLiteral("fstr10"), productField("fstrCustomerID") + QStringLiteral("-") + ticket().right(4));
    v.insert(QStringLiteral("Fstrbz"), Memo2->toPlainText());
    v.insert(QStringLiteral("fstr3"), item);
    v.insert(QStringLiteral("fstr8"), newOld);
    // Cost quantity, unit and money enter the map for a "新" item only. The price comes from the
    // catalogue by process and item, as this panel has no price box.
    if (newOld == New) {
        const costing::ProcessPriceItem price = costing::LoadProcessPriceItem(con(), process, item);
        const double q = number(qty).toDouble();
        v.insert(QStringLiteral("fdblCostQty"), q);
        v.insert(QStringLiteral("fstrCostUnit"), yqDwLbl->text());
        v.insert(QStringLiteral("fdblCostMoney"), costing::WriteRowCost(q, price.costPrice, price));
        if (!item.trimmed().isEmpty() && costing::MarkOutsourced(price, false))
            v.insert(QStringLiteral("fbitFw"), 1);
    }
    // The quantity itself is kept for old and customer-supplied items too, whenever one was typed.
    if (!qty.isEmpty())
        v.insert(QStringLiteral("fdbl1"), number(qty));
    // WriteProcessRow reports a refusal through this text. The return then comes before the
    // clearing below, so the edit mark stands and the next try still aims at the same row.
    QString refusal;
    const qint64 id = WriteProcessRow(con(), w, &refusal);
    if (!refusal.isEmpty())
        return refuse(refusal);
    ComboBox24->clear();
    ComboBox16->clear();
    Memo2->clear();
    // With the mark back at 0 the next add makes a new row. The process label, quantity and layout
    // stay filled for another row of the same process.
    PreEditRow = 0;
    afterWrite(ProcessTable::Prepress, id);
}

// Works like AddPrepress, but prices the item under the fixed KindPrinting process and does not
// look at GxLbls. The cost quantity must be filled in whatever the item is.
void TManu_TicketProcessPnl::AddPrinting()
{
    if (!ticketOpen())
        return refuse(ClosedTicketText);
    const QStringList parts = tickedParts();
    if (parts.size() != 1)
        return refuse(PickPartText);
    const QString item = ComboBox2->text();
    if (item.isEmpty())
        return refuse(GetRequiredMsg(KindPrinting), ComboBox2);
    if (ysQtyEdt->text().isEmpty())
        return refuse(QStringLiteral("印工不为空"), ysQtyEdt);
    if (!beginWrite())
        return;
    ProcessRowWrite w;
    w.table = ProcessTable::Printing;
    w.ticket = ticket();
    w.rowId = PrintEditRow;
    QVariantMap &v = w.values;
    v.insert(QStringLiteral("fstrBj"), ProcessPartLabel(parts.first(), partSides(parts.first())));
    v.insert(QStringLiteral("Fstrgy"), item);
    v.insert(QStringLiteral("Fstr2"), ComboBox8->text());
    v.insert(QStringLiteral("Fstrys"), DBEditEh16->text());
    v.insert(QStringLiteral("Fstrjt"), DBEditEh5->text());
    v.insert(QStringLiteral("Fstrbz"), Memo4->toPlainText());
    v.insert(QStringLiteral("fstr6"), Edit2->text());
    v.insert(QStringLiteral("fstr7"), Edit5->text());
    v.insert(QStringLiteral("fstr8"), Edit4->text());
    const QString pairs = processpanel::ItemPairs(ysGxPnl);
    const QString items = processpanel::TakeItemText(ysGxPnl);
    // Overwriting a row with every item left empty keeps its requirement.
    if (!(PrintEditRow > 0 && items.isEmpty())) {
        // Text and pairs are inserted or left out together, so the stored requirement and the
        // pairs that rebuild the panel cannot drift apart.
        v.insert(QStringLiteral("fstr4"), items);
        v.insert(QStringLiteral("fstrItems"), pairs);
    }
    const costing::ProcessPriceItem price = costing::LoadProcessPriceItem(con(), KindPrinting, item);
    const double q = number(ysQtyEdt->text()).toDouble();
    v.insert(QStringLiteral("fdblCostQty"), q);
    v.insert(QStringLiteral("fstrCostUnit"), YsCostUnitLbl->text());
    v.insert(QStringLiteral("fdblCostMoney"), costing::WriteRowCost(q, price.costPrice, price));
    if (costing::MarkOutsourced(price, false))
        v.insert(QStringLiteral("fbitFw"), 1);
    QString refusal;
    const qint64 id = WriteProcessRow(con(), w, &refusal);
    if (!refusal.isEmpty())
        return refuse(refusal);
    PrintEditRow = 0;
    // The colour boxes are not in this list: the front and back colours stay for the next printing
    // row.
    for (QLineEdit *e : {DBEditEh5, ComboBox2, ComboBox8, ysQtyEdt})
        e->clear();
    Memo4->clear();
    afterWrite(ProcessTable::Printing, id);
}

// Differs from the other add commands in its cost: the unit price is read from the panel, where
// picking an item or reopening a row put it, and the catalogue item is passed along to
// WriteRowCost and MarkOutsourced.
void TManu_TicketProcessPnl::AddPostPress()
{
    if (!ticketOpen())
        return refuse(ClosedTicketText);
    const QString process = GxLbls->text();
    if (process.isEmpty())
        return refuse(QStringLiteral("工序不为空"));
    const QStringList parts = tickedParts();
    if (parts.size() != 1)
        return refuse(PickPartText);
    // Empty cost boxes are filled with "0" before the number check, which would otherwise refuse
    // them: an empty string does not convert.
    if (YhCostQtyEdt->text().isEmpty())
        YhCostQtyEdt->setText(QStringLiteral("0"));
    if (YhCostPriceEdt->text().isEmpty())
        YhCostPriceEdt->setText(QStringLiteral("0"));
    // The cost's quantity and price are figures of nothing or more: a word would be costed as
    // nothing, and a figure below nothing would lower the ticket's cost unseen.
    for (const auto &[edit, caption] : {std::pair{YhCostQtyEdt, QStringLiteral("成本数量")}, std::pair{YhCostPriceEdt, QStringLiteral("成本单价")}}) {
        // "abc" fails the conversion and "-1" fails the sign test, while "0" passes. The focus
        // goes to whichever box was refused.
        bool ok = false;
        const double v = edit->text().trimmed().toDouble(&ok);
        if (!ok)
            return refuse(QStringLiteral("“%1”只能输入数字").arg(caption), edit);
        if (v < 0)
            return refuse(QStringLiteral("%1不能小于0").arg(caption), edit);
    }
    // isVisibleTo asks whether the box would show if the panel did, so the answer reflects
    // showMaterialFields even while the panel itself is hidden. isVisible would be false then and
    // skip the two material checks.
    const bool materialShown = MatNameEdt->isVisibleTo(YhCPnl);
    if (materialShown && MatNameEdt->text().isEmpty())
        return refuse(GetRequiredMsg(QStringLiteral("材料")), MatNameEdt);
    if (materialShown && MatQtyEdt->text().isEmpty())
        return refuse(GetRequiredMsg(QStringLiteral("数量")), MatQtyEdt);
    const QString item = YhStyleEdt->text();
    if (item.isEmpty())
        return refuse(GetRequiredMsg(QStringLiteral("工艺")), YhStyleEdt);
    if (!beginWrite())
        return;
    const QString label = ProcessPartLabel(parts.first(), partSides(parts.first()));
    ProcessRowWrite w;
    w.table = ProcessTable::PostPress;
    w.ticket = ticket();
    w.rowId = PostEditRow;
    QVariantMap &v = w.values;
    v.insert(QStringLiteral("fstrBj"), label);
    v.insert(QStringLiteral("fstr3"), label);
    v.insert(QStringLiteral("fstrGx"), process);
    // The name box decides whether material is written at all, but the id and name come from
    // Picked. Whatever fills MatNameEdt must therefore fill Picked too, as PickMaterial and
    // ReopenRow do. A Picked left over from earlier does no harm while the box is empty.
    if (!MatNameEdt->text().trimmed().isEmpty()) {
        v.insert(QStringLiteral("fstrProductId"), Picked.id);
        v.insert(QStringLiteral("fstrProductName"), Picked.name);
        v.insert(QStringLiteral("fstrProductStyle"), DBEditEh6->text().trimmed());
        v.insert(QStringLiteral("fstrproductUnit"), Label30->text());
        if (!DBEditEh15->text().isEmpty())
            v.insert(QStringLiteral("fstr4"), DBEditEh15->text());
        if (!MatQtyEdt->text().isEmpty())
            v.insert(QStringLiteral("fdblProductQuantity"), number(MatQtyEdt->text()));
    }
    // Unlike the printing panel, this one writes the items even when they are all empty, so
    // overwriting a row can blank its requirement.
    v.insert(QStringLiteral("fstrItems"), processpanel::ItemPairs(GxPnl));
    v.insert(QStringLiteral("fstrGxMemo1"), processpanel::TakeItemText(GxPnl));
    v.insert(QStringLiteral("fstrGxmemo2"), memo1->toPlainText());
    const costing::ProcessPriceItem price = costing::LoadProcessPriceItem(con(), process, item);
    const double q = number(YhCostQtyEdt->text()).toDouble();
    v.insert(QStringLiteral("fdblCostQty"), q);
    v.insert(QStringLiteral("fstrCostUnit"), YhCostUnitEdt->text());
    // The price on the panel, which the user may have changed.
    v.insert(QStringLiteral("fdblCostMoney"),
             costing::WriteRowCost(q, number(YhCostPriceEdt->text()).toDouble(), price));
    // The machine is written only while its field is shown for this process; text left in a hidden
    // box stays out of the row.
    if (!DBEditEh17->text().trimmed().isEmpty() && DBEditEh17->isVisibleTo(YhCPnl))
        v.insert(QStringLiteral("FstrMemo"), DBEditEh17->text());
    v.insert(QStringLiteral("fstrStyle"), item);
    if (costing::MarkOutsourced(price, false))
        v.insert(QStringLiteral("fbitFw"), 1);
    QString refusal;
    const qint64 id = WriteProcessRow(con(), w, &refusal);
    if (!refusal.isEmpty())
        return refuse(refusal);
    PostEditRow = 0;
    for (QLineEdit *e : {MatNameEdt, MatQtyEdt, YhStyleEdt, DBEditEh6, YhCostQtyEdt, YhCostUnitEdt, YhCostPriceEdt, DBEditEh15})
        e->clear();
    // Picked goes together with the name box cleared above. Clearing GxLbls next means a process
    // must be opened again before another post-press add, since an empty label is refused at the
    // top.
    Picked = {};
    GxLbls->clear();
    memo1->clear();
    afterWrite(ProcessTable::PostPress, id);
}

// Runs through the whole list without stopping at a match, because every other part has to be
// unticked. If no name matches exactly, nothing stays ticked and the result is false.
bool TManu_TicketProcessPnl::tickOnly(const QString &partName)
{
    bool found = false;
    for (int i = 0; i < m_win->PartChk->count(); ++i) {
        QListWidgetItem *it = m_win->PartChk->item(i);
        const bool on = it->text() == partName;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        found = found || on;
    }
    return found;
}

// Loads the query's current row back into its panel and sets that table's edit mark, so the next
// add overwrites the row. For each kind the item controls are built from the catalogue first and
// filled afterwards, since the stored values need controls to go into.
void TManu_TicketProcessPnl::ReopenRow(ProcessTable table)
{
    if (tickedParts().isEmpty())
        return refuse(PickPartText);
    db::Query *q = queryOf(table);
    if (!q->isActive() || q->isEmpty())
        return;
    const qint64 id = q->value(QStringLiteral("fintID")).toLongLong();
    const QString label = text(*q, "fstrBj").trimmed();
    if (label.isEmpty()) {
        // Only a row holding nothing but its defaults goes; one with content needs its part.
        if (!ProcessRowIsBlank(con(), table, id))
            return refuse(PickPartText);
        QString refusal;
        if (!DeleteProcessRow(con(), table, ticket(), id, &refusal))
            return refuse(refusal);
        // Only the mark of the table concerned is dropped. Left standing, it could send the next
        // add to the id just deleted.
        PreEditRow = table == ProcessTable::Prepress ? 0 : PreEditRow;
        PrintEditRow = table == ProcessTable::Printing ? 0 : PrintEditRow;
        PostEditRow = table == ProcessTable::PostPress ? 0 : PostEditRow;
        afterWrite(table, 0);
        return;
    }
    GxLbls->show();
    const QString pairs = text(*q, "fstrItems");
    if (table == ProcessTable::Prepress) {
        const QString process = text(*q, "FstrGx");
        GxLbls->setText(process);
        // The die process is stored among the prepress rows but has its own panel, so reopenDie
        // takes over here and none of the prepress boxes below are filled.
        if (process.trimmed() == DieProcess) {
            reopenDie(*q, id);
            return;
        }
        Memo2->setPlainText(text(*q, "Fstrbz"));
        Boxes->setCurrentWidget(yqcpnl);
        // Ticks the part named in the row's label, so that adding the row again writes it for the
        // same part.
        tickOnly(PartNameOfLabel(label));
        ComboBox16->setText(text(*q, "fstr8"));
        ComboBox24->setText(text(*q, "fstr3"));
        PreEditRow = id;
        const ProcessGroup g = ReadProcessGroup(con(), process);
        processpanel::BuildProcessPanel(YqPnl, con(), g.id, ItemOrder::ByPos, NameSource::EdtName);
        processpanel::RestoreItemPairs(YqPnl, pairs);
        prepressSheetWork();
    } else if (table == ProcessTable::Printing) {
        GxLbls->setText(KindPrinting);
        ysQtyEdt->setText(costing::NumText(q->value(QStringLiteral("fdblCostQty")).toDouble()));
        Boxes->setCurrentWidget(ysCpnl);
        ComboBox2->setText(text(*q, "Fstrgy"));
        ComboBox8->setText(text(*q, "Fstr2"));
        DBEditEh16->setText(text(*q, "Fstrys"));
        DBEditEh5->setText(text(*q, "Fstrjt"));
        Memo4->setPlainText(text(*q, "Fstrbz"));
        Edit2->setText(text(*q, "fstr6"));
        Edit5->setText(text(*q, "fstr7"));
        Edit4->setText(text(*q, "fstr8"));
        PrintEditRow = id;
        // The items come back from their stored pairs.
        const ProcessGroup g = ReadProcessGroup(con(), KindPrinting);
        // Printing items are laid out by id, the prepress and post-press ones by position.
        processpanel::BuildProcessPanel(ysGxPnl, con(), g.id, ItemOrder::ById, NameSource::EdtName);
        processpanel::RestoreItemPairs(ysGxPnl, pairs);
    } else {
        // The row may not refill these boxes: material comes back only if the process shows it and
        // the row holds a product id. A name left from before would make AddPostPress write the
        // earlier Picked into this row.
        for (QLineEdit *e : {DBEditEh17, MatNameEdt, DBEditEh6, MatQtyEdt})
            e->clear();
        memo1->clear();
        const QString process = text(*q, "fstrGx");
        GxLbls->setText(process);
        DBEditEh17->setText(text(*q, "FstrMemo"));
        YhStyleEdt->setText(text(*q, "fstrStyle"));
        memo1->setPlainText(text(*q, "fstrGxmemo2"));
        Boxes->setCurrentWidget(YhCPnl);
        const double costQty = q->value(QStringLiteral("fdblCostQty")).toDouble();
        YhCostQtyEdt->setText(costing::NumText(costQty));
        YhCostUnitEdt->setText(text(*q, "fstrCostUnit"));
        // The row stores the money, not the unit price, so the price is worked back: 30 for a
        // quantity of 12 gives 2.5. A zero quantity allows no division and leaves the box alone.
        if (costQty != 0)
            YhCostPriceEdt->setText(costing::NumText(q->value(QStringLiteral("fdblCostMoney")).toDouble() / costQty));
        const ProcessGroup g = ReadProcessGroup(con(), process);
        // The catalogue marks a shown field with the text "-1"; any other value hides it.
        // AddPostPress later bases its required fields on this visibility.
        showMaterialFields(g.materialShown == QStringLiteral("-1"));
        showMachineField(g.machineShown == QStringLiteral("-1"));
        processpanel::BuildProcessPanel(GxPnl, con(), g.id, ItemOrder::ByPos, NameSource::EdtName);
        if (!pairs.trimmed().isEmpty()) {
            processpanel::RestoreItemPairs(GxPnl, pairs);
        } else {
            // Rows written without pairs: the requirement's pieces go back by position.
            const QStringList pieces = text(*q, "fstrGxMemo1").trimmed().split(QLatin1Char(' '));
            const QVector<TYbRunTimeControl *> controls = processpanel::RunTimeControls(GxPnl);
            // Stops at the shorter of the two lists. "长:20 宽:10" gives "20" to the first control
            // and "10" to the second; only the first colon cuts, and a piece without one goes in
            // whole.
            for (int i = 0; i < controls.size() && i < pieces.size(); ++i) {
                const QString piece = pieces.at(i);
                const int colon = piece.indexOf(QLatin1Char(':'));
                controls.at(i)->setText(colon >= 0 ? piece.mid(colon + 1) : piece);
            }
        }
        // Picked is filled from the stored row as well as the boxes, so saving again without a new
        // pick writes the same product.
        if (g.materialShown == QStringLiteral("-1") && !text(*q, "fstrProductId").trimmed().isEmpty()) {
            Picked.id = text(*q, "fstrProductId").trimmed();
            Picked.name = text(*q, "fstrProductName");
            Picked.spec = text(*q, "fstrProductStyle");
            Picked.unit = text(*q, "fstrproductUnit");
            MatNameEdt->setText(Picked.name);
            DBEditEh15->setText(text(*q, "fstr4"));
            DBEditEh6->setText(Picked.spec);
            Label30->setText(Picked.unit);
            MatQtyEdt->setText(costing::NumText(q->value(QStringLiteral("fdblProductQuantity")).toDouble()));
        }
        PostEditRow = id;
    }
}

// Writes a row holding only its table and ticket, to be filled in later. A ticket whose state is
// not "未定", or a refused write, ends it without a message. The header is put in edit state after
// the row has been written, not before as in the add commands.
void TManu_TicketProcessPnl::NewRow(ProcessTable table)
{
    if (TicketState(con(), ticket()) != QStringLiteral("未定"))
        return;
    ProcessRowWrite w;
    w.table = table;
    w.ticket = ticket();
    QString refusal;
    const qint64 id = WriteProcessRow(con(), w, &refusal);
    if (!refusal.isEmpty())
        return;
    if (m_win->master()->state() == db::DataSet::State::Browse)
        m_win->master()->edit();
    afterWrite(table, id);
}

// Deletes the row under the grid's cursor, and like NewRow stays silent when it cannot.
void TManu_TicketProcessPnl::DeleteRow(ProcessTable table)
{
    if (TicketState(con(), ticket()) != QStringLiteral("未定"))
        return;
    db::Query *q = queryOf(table);
    if (!q->isActive() || q->isEmpty())
        return;
    QString refusal;
    if (!DeleteProcessRow(con(), table, ticket(), q->value(QStringLiteral("fintID")).toLongLong(), &refusal))
        return;
    // The mark goes whichever row was deleted. If another row of this table was open in its panel,
    // the next add stores it as a new row.
    if (table == ProcessTable::Prepress)
        PreEditRow = 0;
    else if (table == ProcessTable::Printing)
        PrintEditRow = 0;
    else
        PostEditRow = 0;
    if (m_win->master()->state() == db::DataSet::State::Browse)
        m_win->master()->edit();
    afterWrite(table, 0);
}

// ---- pick lists ----

void TManu_TicketProcessPnl::ShowPickList(int tag)
{
    // The tag chooses the box the list hangs under and is kept in the grid's listNo property, from
    // which PickListClicked finds the box to fill. A new tag needs a case in both switches; an
    // unknown one shows nothing.
    QLineEdit *anchor = nullptr;
    switch (tag) {
    case 3:
        anchor = ComboBox24;
        break;
    case 4:
        anchor = YhStyleEdt;
        break;
    case 9:
        anchor = ComboBox2;
        break;
    case 10:
        anchor = DBEditEh4;
        break;
    case 12:
        anchor = DBEditEh5;
        break;
    case 13:
        anchor = ComboBox8;
        break;
    default:
        return;
    }
    const PickList list = PickListOf(tag, GxLbls->text());
    const QPoint at = anchor->mapTo(m_win, QPoint(0, 0));
    sListGrd->setProperty("listNo", tag);
    // One grid serves all the lists, so the previous data set and its columns are removed before
    // the next list is set up.
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    // A list without a width of its own takes the width of its box. The position is in the ticket
    // window's coordinates, not the panel's.
    ShowDropDownGrid(tag, sListGrd, list.sql, anchor->text(), at, list.width > 0 ? list.width : anchor->width(), false,
                     list.params);
    sListGrd->raise();
}

// Tag 8 serves the die panel with two choices; other tags serve the prepress panel, which also
// offers "自带".
void TManu_TicketProcessPnl::ShowNewOldList(int tag)
{
    QLineEdit *anchor = tag == 8 ? ComboBox15 : ComboBox16;
    const QString items = tag == 8 ? QStringLiteral("新,旧") : QStringLiteral("新,旧,自带");
    ShowDropDownList(tag, sListBox, items, anchor->text(), anchor->mapTo(m_win, QPoint(0, 0)), anchor->width() + 20);
    sListBox->raise();
}

void TManu_TicketProcessPnl::PickListClicked()
{
    const int tag = sListGrd->property("listNo").toInt();
    db::DataSet *rows = sListGrd->dataSet();
    // The tests run in this order so that the first field is read only from an open list with a
    // row. A null first value closes the list and changes nothing.
    if (!rows || !rows->isActive() || rows->isEmpty() || rows->field(0)->value().isNull()) {
        sListGrd->hide();
        return;
    }
    if (!ticketOpen()) {
        ShowMsg(ClosedTicketText);
        return;
    }
    // A pick already counts as a change to the ticket, so the header goes into edit state before
    // any row is added.
    if (m_win->master()->state() == db::DataSet::State::Browse)
        m_win->master()->edit();
    const QString first = rows->field(0)->value().toString();
    switch (tag) {
    case 3:
        ComboBox24->setText(first);
        yqDwLbl->setText(text(*rows, "fstr5"));
        break;
    case 4: {
        YhStyleEdt->setText(first);
        // A null unit or price in the catalogue leaves what the box holds. The price put here can
        // still be changed, and AddPostPress costs the row with the changed figure.
        if (!rows->value(QStringLiteral("fstr5")).isNull())
            YhCostUnitEdt->setText(text(*rows, "fstr5"));
        if (!rows->value(QStringLiteral("fdbl3")).isNull())
            YhCostPriceEdt->setText(costing::NumText(rows->value(QStringLiteral("fdbl3")).toDouble()));
        applyPostPressRule(text(*rows, "fstr3").trimmed(), false);
        break;
    }
    case 9: {
        ComboBox2->setText(first);
        // Only the item's rule is used at this point; AddPrinting loads the price again when the
        // row is written.
        applyPrintingRule(costing::LoadProcessPriceItem(con(), KindPrinting, first).rule, true);
        break;
    }
    case 10:
        DBEditEh4->setText(first);
        break;
    case 12:
        DBEditEh5->setText(first);
        break;
    case 13:
        ComboBox8->setText(first);
        break;
    default:
        break;
    }
    sListGrd->hide();
}

void TManu_TicketProcessPnl::PickPostMachine()
{
    QString machine;
    if (RunMachinePicker(this, &machine))
        DBEditEh17->setText(machine);
}

void TManu_TicketProcessPnl::PickMaterial()
{
    // Picked into a local first, so a cancelled window leaves the earlier material and its boxes
    // as they were.
    PickedMaterial picked;
    if (!RunMaterialPicker(this, &picked))
        return;
    Picked = picked;
    DBEditEh6->setText(picked.spec);
    MatNameEdt->setText(picked.name);
    Label30->setText(picked.unit);
}

void TManu_TicketProcessPnl::PickColours()
{
    QString colours;
    if (RunColourPicker(this, &colours))
        DBEditEh16->setText(colours);
}

bool PickPostPressMachine(QWidget *, QString *machine)
{
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelMachineFrm")));
    if (!picker)
        return false;
    // The picker is shared: its own list comes back after this pick.
    const QString sqlBefore = picker->PickerSQL;
    const QVariantMap paramsBefore = picker->PickerParams;
    picker->PickerSQL = PostPressMachineSql();
    picker->PickerParams = {{QStringLiteral("machinetype"), QStringLiteral("JY")}};
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_SelMachineFrm"));
    // The name is copied out before the picker gets its own list back, as the row is a pointer
    // into a data set. A null row means nothing was picked, and it is tested only after the
    // restore so that both outcomes put the list back.
    const QString name = row ? row->value(QStringLiteral("fstrMachinName")).toString().trimmed() : QString();
    picker->PickerSQL = sqlBefore;
    picker->PickerParams = paramsBefore;
    if (!row)
        return false;
    *machine = name;
    return true;
}

// Takes the material from the picker's current row and the specification from the current row of
// its size list. Without a size row the specification and the display unit are empty.
bool PickAuxiliaryMaterial(QWidget *, TManu_TicketProcessPnl::PickedMaterial *picked)
{
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return false;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    const db::DataSet *sizes = picker->GgQry;
    const bool haveSize = sizes && sizes->isActive() && !sizes->isEmpty();
    const QString showUnit = haveSize ? text(*sizes, "fstrShowUnit").trimmed() : QString();
    const QString unit = text(*q, "fstrproductUnit").trimmed();
    picked->id = text(*q, "fstrProductID").trimmed();
    picked->name = text(*q, "fstrProductName").trimmed();
    picked->spec = haveSize ? text(*sizes, "fstrproductstyle").trimmed() : QString();
    // Materials measured in square metres or by weight take the size's display unit.
    if (unit.compare(QLatin1String("m2"), Qt::CaseInsensitive) == 0 || text(*q, "fdblxs").toDouble() != 0)
        picked->unit = showUnit;
    else
        picked->unit = unit;
    // Catches a blank unit from either branch. A material in "M2" with no size row has no display
    // unit and ends as "张"; one in "kg" with fdblxs 0 keeps "kg".
    if (picked->unit.isEmpty())
        picked->unit = QStringLiteral("张");
    return true;
}
