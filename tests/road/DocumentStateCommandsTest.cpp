// A document window's commands and caption follow its bill's state as soon as it changes, over every
// document window on the demo company: an un-audited bill offers 删除单据 and 新增 at once, as when it
// is reopened; after every save, audit, un-audit and delete the commands are those the bill shows
// when opened again, and those its state allows (审核单据 or 消审单据, 删除单据 on an unaudited bill, 打印
// on an audited one); so they are where an active approval model takes the audit over, the hand-off
// declined or sent (审批中); and a bill opened shows its state in the caption as after a save. Every
// document is also typed as a new bill by hand (the demo's latest bill of its kind copied onto it:
// party codes typed and Tab, the line's item picked, its figures typed), saved, audited, un-audited
// and deleted, its commands checked after each. Each sweep says how many registered windows it
// reached and why it left the others.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "sales/Market_Order_DocuUnt.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

using namespace road;

namespace {

// The demo's bills of the window's kind, audited ones (fbitIsCheck set) or the others, latest first.
QStringList demoBills(const TVazozodarir_OperationDocuFrm &doc, bool audited)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    QStringList bills;
    auto r = DM->CON.exec(QStringLiteral("select %1 from %2 where coalesce(fbitIsCheck, 0) %3 0 order by %1 desc")
                              .arg(md.KeyField, md.MasterTableName, audited ? QStringLiteral("<>") : QStringLiteral("=")));
    while (r.next())
        bills << r.value(0).toString().trimmed();
    return bills;
}

bool audited(const TVazozodarir_OperationDocuFrm &doc)
{
    const db::DataSet *m = doc.master();
    return m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
}

// The clerk's audit or un-audit: the simple edition's button, the full edition's menu item; an
// un-audit's question answered yes.
template<class Dialogs>
bool runAuditCommand(TVazozodarir_OperationDocuFrm &doc, Dialogs &dlg)
{
    // Yes to the command's own question (an un-audit's, a ticket's completion) and to the checks
    // it asks about (the order date, the stock it moves); answers left over are dropped with the
    // service.
    for (int i = 0; i < 3; ++i)
        dlg.answerYesNo(true);
    bool given = false;
    if (doc.CheckBtn && doc.CheckBtn->isVisible()) {
        given = doc.CheckBtn->isEnabled();
        if (given)
            QTest::mouseClick(doc.CheckBtn, Qt::LeftButton);
    } else {
        given = clickMenuItem(doc.FunBtn, doc.CheckItm);
    }
    QApplication::processEvents();
    return given;
}

template<class Dialogs>
bool runDeleteCommand(TVazozodarir_OperationDocuFrm &doc, Dialogs &dlg)
{
    dlg.answerYesNo(true);
    bool given = false;
    if (doc.DelBillBtn && doc.DelBillBtn->isVisible()) {
        given = doc.DelBillBtn->isEnabled();
        if (given)
            QTest::mouseClick(doc.DelBillBtn, Qt::LeftButton);
    } else {
        given = clickMenuItem(doc.FunBtn, doc.SendItm);
    }
    QApplication::processEvents();
    return given;
}

// The save button clicked (every question answered yes); true when the bill is stored and browsed.
bool clickSave(TVazozodarir_OperationDocuFrm &doc)
{
    if (!doc.SpeedButton3->isVisible() || !doc.SpeedButton3->isEnabled())
        return false;
    QTest::mouseClick(doc.SpeedButton3, Qt::LeftButton);
    QApplication::processEvents();
    return doc.master()->state() == db::DataSet::State::Browse;
}

// A figure typed into the first line's first editable number cell; false where none takes one.
bool typeFigure(TVazozodarir_OperationDocuFrm &doc)
{
    widgets::DataGrid *g = doc.DBGridEh1;
    if (!g->isEnabled() || g->isReadOnly() || g->model()->rowCount() == 0)
        return false;
    for (int c = 0; c < g->columnCount(); ++c) {
        const db::Field *f = g->model()->fieldOf(c);
        if (!g->column(c)->isVisible() || !f || !f->isNumeric() || !g->model()->isCellEditable(c) || !g->column(c)->canInput()
            || g->column(c)->checkBoxes())
            continue;
        const QString field = g->column(c)->fieldName();
        const bool seven = doc.detail()->valueAt(0, doc.detail()->fieldIndex(field)).toDouble() == 7;
        if (typeCell(g, 0, field, seven ? QStringLiteral("8") : QStringLiteral("7")) && doc.master()->isEditing())
            return true;
    }
    return false;
}

// The hand-off to approval as the clerk answers it: 取消 clicked, or a remark typed on every model's
// line and 确定 clicked.
enum class HandOff { None, Declined, Confirmed };

int answerHandOff(QWidget *pop, HandOff how)
{
    auto *dialog = qobject_cast<QDialog *>(pop);
    auto *grid = pop->findChild<widgets::DataGrid *>(QStringLiteral("EdtGrd"));
    auto *confirm = pop->findChild<QAbstractButton *>(QStringLiteral("ConfirmBtn"));
    auto *cancel = pop->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"));
    if (!dialog || !grid || !confirm || !cancel)
        return 0;
    pop->show();
    if (!QTest::qWaitForWindowExposed(pop))
        return 0;
    if (how == HandOff::Confirmed) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            testsupport::typeIntoCell(grid, r, QStringLiteral("fstrmemo"), QStringLiteral("请批准"));
        QTest::mouseClick(confirm, Qt::LeftButton);
    } else {
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    pop->hide();
    return dialog->result();
}

// Yes to every question a command asks (an un-audit's, a delete's, a save's checks), every message
// kept, and the approval hand-off answered as the row says. Any other window shown modally is
// closed at once and named among the faults.
class YesDialogs : public DialogService
{
public:
    explicit YesDialogs(HandOff handOff) : m_handOff(handOff) { m_previous = DialogService::install(this); }
    ~YesDialogs() override { DialogService::install(m_previous); }
    void answerYesNo(bool) {} // every question is answered yes anyway
    void showMessage(const QString &text) override { shown << text; }
    bool askYesNo(const QString &text) override
    {
        shown << text;
        return true;
    }
    int askYesNoCancel(const QString &text) override
    {
        shown << text;
        return AnswerYes;
    }
    void showError(const QString &text, const QString &) override { shown << text; }
    void showInformation(const QString &text, const QString &) override { shown << text; }
    void showPlainMessage(const QString &text, const QString &) override { shown << text; }
    int execModal(QWidget *window) override
    {
        if (!window)
            return 0;
        if (QLatin1String(window->metaObject()->className()) == QLatin1String("TUserDefine_CheckPopFrm")) {
            ++handOffs;
            return answerHandOff(window, m_handOff);
        }
        if (!pickers.isEmpty())
            return pickers.takeFirst()(window);
        others << QLatin1String(window->metaObject()->className());
        window->close();
        return 0;
    }
    // Handlers of the next windows shown modally besides the hand-off (a picker), in turn.
    QList<std::function<int(QWidget *)>> pickers;
    QStringList shown, others, closed;
    int picked = 0; // pickers answered
    int handOffs = 0;

private:
    HandOff m_handOff;
    DialogService *m_previous = nullptr;
};

// The audit command's caption on an unaudited bill: a job ticket names it by what it does.
QString openAuditCaption(const QString &window)
{
    return window == QLatin1String("TManu_Printing_DocuFrm") ? QStringLiteral("单据完工") : QStringLiteral("审核单据");
}

// What the bill's stored state allows, against the commands shown: an audited bill offers 消审单据
// and 打印 and no 删除单据; an unaudited one offers 审核单据 and 删除单据 (Admin holds every right).
QStringList stateFaults(const QString &window, const TVazozodarir_OperationDocuFrm &doc, const QStringList &shown)
{
    const bool isAudited = audited(doc);
    const auto offered = [&shown](const QString &command) {
        for (const QString &c : shown)
            if (c.endsWith(command) || c.endsWith(u' ' + command)) // neither grey nor hidden
                return true;
        return false;
    };
    QStringList faults;
    const QString audit = isAudited ? QStringLiteral("消审单据") : openAuditCaption(window);
    if (!offered(audit))
        faults << audit + QStringLiteral(" not offered");
    if (isAudited && offered(QStringLiteral("删除单据")))
        faults << QStringLiteral("删除单据 offered on an audited bill");
    if (!isAudited && !offered(QStringLiteral("删除单据")))
        faults << QStringLiteral("删除单据 not offered on an unaudited bill");
    if (isAudited && !offered(QStringLiteral("打印")))
        faults << QStringLiteral("打印 not offered on an audited bill");
    return faults;
}

// An active approval model with no condition over the bills of the kind, its one phase the demo's
// (Admin approves); taken away again with every request it made.
class ApprovalModel
{
public:
    ApprovalModel(db::Connection &con, const QString &kindFlag) : m_con(con)
    {
        if (!IsPlainIdentifier(kindFlag))
            return;
        m_con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, %1) values (:m, '全部单据审批', 1, 1)")
                          .arg(kindFlag),
                      {{QStringLiteral("m"), kModel}});
        m_con.execute(QStringLiteral("insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, FstrMemo, fstr1) "
                                     "select :m, 1, fstrProcessName, '', CPD from CheckProcessMaster order by CPD limit 1"),
                      {{QStringLiteral("m"), kModel}});
        active = true;
    }
    ~ApprovalModel()
    {
        if (!active)
            return;
        for (const char *table : {"CheckBillRequest", "CheckMBLevelDetail", "CheckMBMaster"})
            m_con.execute(QStringLiteral("delete from %1 where MBD = :m").arg(QLatin1String(table)), {{QStringLiteral("m"), kModel}});
    }
    bool active = false;
    static inline const QString kModel = QStringLiteral("MBDSWEEP");

private:
    db::Connection &m_con;
};

// The flag column of the approval models that covers the bills of the audit code; empty for a
// kind no model covers.
QString approvalKindFlag(const QString &code)
{
    auto r = DM->CON.exec(QStringLiteral("select fstrKindFlag from CheckBillKind where upper(fstrBillCode) = upper(:c)"),
                          {{QStringLiteral("c"), code}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}


// ---------------------------------------------------------------- a new bill typed as a clerk types it

// What the demo's latest bill of the window's kind shows, as the clerk copies it onto a new bill:
// the text of every header box bound to the bill and of every cell of its first line.
struct ShownBill
{
    QString no;
    QMap<QString, QString> boxes; // header box object name -> text shown
    QMap<QString, QString> cells; // line field -> text shown for editing
};

bool emptyText(const QString &text)
{
    bool number = false;
    const double v = QString(text).remove(u',').toDouble(&number);
    return text.trimmed().isEmpty() || (number && v == 0);
}

// The button a box that takes no typing is picked with: one of its own, or the tool button right
// beside it.
QToolButton *buttonBeside(QWidget *box)
{
    const QRect at = box->geometry();
    for (QToolButton *b : box->parentWidget()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect r = b->geometry();
        if (b->isVisible() && b->isEnabled() && r.left() >= at.right() - 2 && r.left() <= at.right() + 30 && r.top() < at.bottom()
            && r.bottom() > at.top())
            return b;
    }
    return nullptr;
}

// The header boxes bound to the bill and shown (with `open`, those a clerk types into: enabled and
// not designed read-only); the party boxes first (naming the party fills others), then as they
// stand on the window.
QList<QWidget *> headerBoxes(TVazozodarir_OperationDocuFrm &doc, bool open = true)
{
    QList<QWidget *> boxes;
    for (QWidget *w : doc.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&doc) || (open && !w->isEnabled() && !buttonBeside(w)))
            continue;
        if (auto *e = qobject_cast<widgets::DbEditBase *>(w);
            e && e->dataSet() == doc.master()
            && (!open || (e->tag() != 1 && (!e->isReadOnly() || !e->editButtons().isEmpty())) || (e->tag() == 1 && buttonBeside(e))))
            boxes << w;
        else if (auto *c = qobject_cast<widgets::DbComboBox *>(w); c && c->dataSet() == doc.master() && (!open || c->tag() != 1))
            boxes << w;
    }
    const auto party = [](const QWidget *w) {
        const auto *e = qobject_cast<const widgets::DbEditBase *>(w);
        return e && (e->dataField().compare(QLatin1String("fstrCustomerID"), Qt::CaseInsensitive) == 0
                     || e->dataField().compare(QLatin1String("fstrSupplyID"), Qt::CaseInsensitive) == 0);
    };
    std::stable_sort(boxes.begin(), boxes.end(), [&doc, &party](QWidget *a, QWidget *b) {
        if (party(a) != party(b))
            return party(a);
        const QPoint pa = a->mapTo(&doc, QPoint()), pb = b->mapTo(&doc, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return boxes;
}

QString boxText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text().trimmed();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText().trimmed();
    return {};
}

// The demo's latest bills of the kind with a line, latest first (at most `count`).
QStringList billsWithLines(const TVazozodarir_OperationDocuFrm &doc, int count)
{
    QStringList bills;
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    if (!IsPlainIdentifier(md.DTTableName) || !IsPlainIdentifier(md.KeyField) || !IsPlainIdentifier(md.MasterTableName))
        return bills;
    auto r = DM->CON.exec(QStringLiteral("select m.%1 from %2 m where exists (select 1 from %3 d where d.%1 = m.%1) order by m.%1 desc")
                              .arg(md.KeyField, md.MasterTableName, md.DTTableName));
    while (bills.size() < count && r.next())
        bills << r.value(0).toString().trimmed();
    return bills;
}

// The demo's bill as its window shows it.
ShownBill shownBill(TVazozodarir_OperationDocuFrm &doc, const QString &bill)
{
    ShownBill shown;
    if (!doc.OpenBill(bill) || !testsupport::activate(&doc))
        return shown;
    if (doc.master()->isEditing() && doc.isUntouchedEdit())
        doc.master()->cancel();
    shown.no = bill;
    for (QWidget *w : headerBoxes(doc, false))
        shown.boxes.insert(w->objectName(), boxText(w));
    widgets::DataGrid *g = doc.DBGridEh1;
    if (g->model()->rowCount() > 0)
        for (int c = 1; c < g->columnCount(); ++c)
            if (g->model()->fieldOf(c))
                shown.cells.insert(g->column(c)->fieldName(), g->model()->editText(0, c).trimmed());
    return shown;
}

// The first line as its cells show it, for a failure's text.
QString lineText(TVazozodarir_OperationDocuFrm &doc)
{
    QStringList cells;
    widgets::DataGrid *g = doc.DBGridEh1;
    for (int c = 1; c < g->columnCount() && g->model()->rowCount() > 0; ++c)
        if (g->column(c)->isVisible() && !g->model()->editText(0, c).trimmed().isEmpty())
            cells << g->column(c)->fieldName() + u'=' + g->model()->editText(0, c).trimmed();
    return cells.join(u' ');
}

// The row of a picker's list that shows `text` in one of its fields; -1 when none does.
int rowShowing(const db::DataSet *ds, const QString &text)
{
    for (int r = 0; ds && ds->isActive() && r < ds->recordCount(); ++r)
        for (int f = 0; f < ds->fieldCount(); ++f)
            if (ds->valueAt(r, f).toString().trimmed() == text)
                return r;
    return -1;
}

// A picker shown modally, answered as the clerk does: the row that shows the text clicked in its
// list and OK (a list picker; the material picker on its stock page), or else the text typed
// into its find box and Enter. -1 for a window that is no picker.
int pickShown(QWidget *window, const QString &text)
{
    widgets::DataGrid *grid = nullptr;
    db::DataSet *rows = nullptr;
    QAbstractButton *ok = nullptr;
    if (auto *items = qobject_cast<TChoice_PrintedItemFrm *>(window)) {
        grid = items->ItemGrd;
        rows = items->dataSet();
        ok = items->BtnOk;
    } else if (auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(window)) {
        grid = picker->SelGrd;
        rows = picker->dataSet();
        ok = picker->BtnOk;
    } else {
        return -1;
    }
    auto *dialog = qobject_cast<QDialog *>(window);
    window->show();
    if (!testsupport::activate(window))
        return 0;
    if (auto *materials = qobject_cast<TChoice_MaterialsFrm *>(window); materials && materials->StockRadio->isVisible()
                                                                        && !materials->StockRadio->isChecked())
        QTest::mouseClick(materials->StockRadio, Qt::LeftButton);
    int row = rowShowing(rows, text);
    if (auto *items = qobject_cast<TChoice_PrintedItemFrm *>(window); items && row < 0) {
        // Not in the category shown: every item shown, else the name looked for.
        QTest::mouseClick(items->ShowAllBtn, Qt::LeftButton);
        row = rowShowing(rows, text);
        if (row < 0) {
            typeInto(items->NameFindEdt, text);
            QApplication::processEvents();
            row = rowShowing(rows, text);
        }
        if (row < 0) {
            // An item the catalogue does not hold yet (a quotation's): made new in the picker.
            window->hide();
            return newPrintedItem(window, text, QStringLiteral("个"));
        }
    }
    if (row >= 0 && clickListRow(grid, row)) {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else if (auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(window)) {
        window->hide();
        return pickFirst(picker, text);
    }
    const int result = dialog ? dialog->result() : 0;
    window->hide();
    return result;
}

bool picksOnly(const QList<widgets::EditButton> &buttons)
{
    for (const widgets::EditButton &b : buttons)
        if (b.style == widgets::EditButtonStyle::Plus || b.style == widgets::EditButtonStyle::Ellipsis)
            return true;
    return false;
}


// A list dropped down under a box (a grid of the window shown for the pick): the row showing `text`
// clicked. False when no such list shows it.
bool pickFromDropDown(TVazozodarir_OperationDocuFrm &doc, const QString &text)
{
    for (widgets::DataGrid *list : doc.findChildren<widgets::DataGrid *>()) {
        if (list == doc.DBGridEh1 || !list->isVisible())
            continue;
        if (const int row = rowShowing(list->dataSet(), text); row >= 0)
            return clickListRow(list, row);
    }
    return false;
}

// The pickers the next click opens, each answered with `text`; a window no answer knows is named.
void pickWith(YesDialogs &dlg, const QString &text)
{
    dlg.pickers = {[&dlg, text](QWidget *w) {
        const int result = pickShown(w, text);
        if (result >= 0)
            ++dlg.picked;
        if (result < 0) {
            // Not a picker (a line's content editor): closed again, as the clerk who opened it
            // by mistake.
            dlg.closed << QLatin1String(w->metaObject()->className());
            w->close();
            return 0;
        }
        return result;
    }};
}

// Types the demo's bill onto the new one as the clerk copies it: every empty header box the demo's
// bill fills (a code typed and Tab; a box that takes only a pick, picked), then the first line's
// cells left empty (an item picked where its cell has a picker, every other figure typed).
// Answers what was typed, for a failure's text; `linePickers` gets how many pickers the line's
// cells opened.
QStringList typeNewBill(TVazozodarir_OperationDocuFrm &doc, const ShownBill &model, YesDialogs &dlg, int &linePickers)
{
    QStringList typed;
    for (QWidget *w : headerBoxes(doc)) {
        const QString want = model.boxes.value(w->objectName());
        if (emptyText(want) || !emptyText(boxText(w)) || !w->isVisible())
            continue;
        typed << QStringLiteral("%1=%2").arg(w->objectName(), want);
        auto *e = qobject_cast<widgets::DbEditBase *>(w);
        const bool typeable = e && e->isEnabled() && e->canInput() && !e->isReadOnly() && e->tag() != 1;
        const bool listed = e && !e->editButtons().isEmpty() && e->editButtons().first().style == widgets::EditButtonStyle::DropDown;
        if (e && (!typeable || listed)) {
            // Picked with its button: a picker, or the list it drops down.
            QToolButton *beside = e->editButtons().isEmpty() ? buttonBeside(e) : nullptr;
            if (e->editButtons().isEmpty() && !beside)
                continue;
            pickWith(dlg, want);
            if (beside)
                QTest::mouseClick(beside, Qt::LeftButton);
            else
                clickEditButton(e, 0);
            const bool modal = dlg.pickers.isEmpty();
            dlg.pickers.clear();
            if (!modal && !pickFromDropDown(doc, want))
                testsupport::pressKey(Qt::Key_Escape);
            testsupport::activate(&doc);
            QApplication::processEvents();
            if (typeable && emptyText(boxText(w))) {
                typeInto(w, want);
                testsupport::pressKey(Qt::Key_Tab);
            }
        } else if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable()) {
            chooseComboItem(c, c->findText(want));
        } else {
            typeInto(w, want);
            testsupport::pressKey(Qt::Key_Tab);
        }
        QApplication::processEvents();
    }
    const int headerPicks = dlg.picked;
    widgets::DataGrid *g = doc.DBGridEh1;
    // A bill that opens without lines gets its first one by a click into the empty grid and Down.
    if (g->model()->rowCount() == 0) {
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        testsupport::pressKey(Qt::Key_Down);
        QApplication::processEvents();
    }
    for (int c = 1; c < g->columnCount() && g->model()->rowCount() > 0; ++c) {
        widgets::GridColumn *col = g->column(c);
        // A cell that takes only a pick shows its picker's button, read-only or not.
        const bool picked = !col->editButtons().isEmpty() && (picksOnly(col->editButtons()) || !col->canInput() || !g->model()->isCellEditable(c));
        if (!col->isVisible() || !g->model()->fieldOf(c) || (!g->model()->isCellEditable(c) && !picked) || col->checkBoxes())
            continue;
        const QString field = col->fieldName();
        const QString want = model.cells.value(field);
        if (emptyText(want) || !emptyText(g->model()->editText(0, c)))
            continue;
        typed << QStringLiteral("%1=%2").arg(field, want);
        // A cell with a button is picked first (its picker or its list); one the pick left empty
        // is typed.
        if (!col->editButtons().isEmpty()) {
            pickWith(dlg, want);
            clickCellButton(g, 0, field);
            const bool modal = dlg.pickers.isEmpty();
            dlg.pickers.clear();
            // A list dropped under the cell (no picker came) is closed again.
            if (!modal)
                testsupport::pressKey(Qt::Key_Escape);
            testsupport::activate(&doc);
            QApplication::processEvents();
        }
        if (!picked && col->canInput() && emptyText(g->model()->editText(0, c)) && g->model()->isCellEditable(c))
            typeCell(g, 0, field, want);
        QApplication::processEvents();
    }
    linePickers = dlg.picked - headerPicks;
    return typed;
}

const QString kNotDocument = QStringLiteral("not a document window");
const QString kNoAuditFlag = QStringLiteral("keeps no bill with an audit flag");
const QString kNoDemoBill = QStringLiteral("no demo bill of the window opens for change");
const QString kNoDemoLine = QStringLiteral("the demo holds no bill of the kind with a line to copy");
// A bill made only from another document's push (the dispatch of a delivery): no 新增.
const QString kNoNewBill = QStringLiteral("offers no new bill of its own");
// A bill whose lines are copied from other bills (拷贝自): no cell of its line picks an item.
const QString kLinesFromBills = QStringLiteral("its lines come only from other bills (拷贝自), no line cell picks an item");

} // namespace

class DocumentStateCommandsTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};
    DemoProgram *program(db::Dialect d) { return m_programs.get(d); }
    // Every document window each program registers that keeps bills with an audit flag (the full
    // edition's only where a PostgreSQL server is at hand); with `approvals`, a kind that an
    // approval model may cover is also run with an active model, the hand-off declined and sent.
    void addDocuments(bool fullToo, bool approvals = false, QMap<int, Reach> *reaches = nullptr)
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("handOff");
        QList<db::Dialect> editions{db::Dialect::SQLite};
        if (fullToo && testsupport::postgresAvailable())
            editions << db::Dialect::PostgreSQL;
        for (const db::Dialect d : editions) {
            DemoProgram *p = program(d);
            if (!p->error.isEmpty())
                qFatal("the program did not start: %s", qPrintable(p->error));
            const QString edition = d == db::Dialect::SQLite ? QStringLiteral("simple ") : QStringLiteral("full ");
            Reach &reach = (reaches ? *reaches : m_reach)[int(d)];
            for (const QString &name : RegisteredWindows()) {
                if (RegisteredWindowKind(name) != WindowKind::Document) {
                    reach.left(name, kNotDocument);
                    continue;
                }
                TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
                if (!doc || doc->MasterDetailDataSet1->KeyField.isEmpty()
                    || doc->MasterDetailDataSet1->MasterTableName.isEmpty()
                    || !doc->master()->findField(QStringLiteral("fbitIsCheck"))) {
                    reach.left(name, kNoAuditFlag);
                    continue;
                }
                QTest::newRow(qPrintable(edition + name)) << int(d) << name << int(HandOff::None);
                if (approvals && !approvalKindFlag(doc->KeyField()).isEmpty()) {
                    QTest::newRow(qPrintable(edition + name + QStringLiteral(", approval declined")))
                        << int(d) << name << int(HandOff::Declined);
                    QTest::newRow(qPrintable(edition + name + QStringLiteral(", approval sent")))
                        << int(d) << name << int(HandOff::Confirmed);
                }
            }
        }
    }
    // The windows the sweep of commands reached and left, by edition; so the sweep of new bills.
    QMap<int, Reach> m_reach, m_newReach;

private slots:
    void cleanupTestCase() { m_programs.reset(); }
    void cleanup()
    {
        for (const QString &name : RegisteredWindows())
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(RegisteredWindowInstance(name))) {
                if (doc->master()->isEditing())
                    doc->master()->cancel();
                doc->hide();
            }
        QApplication::processEvents();
    }

    // 消审单据 answered yes: the bill is open for change, and until something is typed in it still
    // offers 删除单据 and 新增; a typed figure puts 保存 back in their place.
    void unauditOffersDeleteAndNew_data() { addDocuments(false); }
    void unauditOffersDeleteAndNew()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        ScriptedDialogService dlg;
        // An audited demo bill, or else one not audited yet, audited first with 审核单据; a bill a
        // later document holds refuses the un-audit, and the next one is tried.
        QString bill;
        const QStringList candidates = demoBills(*doc, true) + demoBills(*doc, false);
        for (const QString &b : candidates) {
            doc->OpenBill(b);
            QVERIFY(testsupport::activate(doc));
            QVERIFY2(doc->CheckBtn && doc->CheckBtn->isVisible() && doc->CheckBtn->isEnabled(), qPrintable(b));
            if (!audited(*doc)) {
                QTest::mouseClick(doc->CheckBtn, Qt::LeftButton);
                QApplication::processEvents();
                if (!audited(*doc))
                    continue;
            }
            QCOMPARE(doc->CheckBtn->text(), QStringLiteral("消审单据"));
            dlg.answerYesNo(true);
            QTest::mouseClick(doc->CheckBtn, Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(dlg.pending(), 0);
            if (!audited(*doc)) {
                bill = b;
                break;
            }
        }
        QVERIFY2(!bill.isEmpty(), qPrintable(QStringLiteral("none of %1 demo bills audits and un-audits: %2")
                                                 .arg(candidates.size())
                                                 .arg(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|'))));
        QCOMPARE(doc->CheckBtn->text(), openAuditCaption(window));
        auto *del = doc->findChild<QToolButton *>(QStringLiteral("DelBillBtn"));
        QVERIFY(del);
        QVERIFY2(del->isEnabled(), qPrintable(bill + QStringLiteral(": 删除单据 grey after the un-audit")));
        QVERIFY2(doc->addBtn->isVisible() && doc->addBtn->isEnabled(),
                 qPrintable(bill + QStringLiteral(": 新增 missing after the un-audit")));

        // A figure typed into the first line: the change is to be saved, not deleted or left.
        widgets::DataGrid *g = doc->DBGridEh1;
        if (g->isEnabled() && !g->isReadOnly() && g->model()->rowCount() > 0) {
            for (int c = 0; c < g->columnCount(); ++c) {
                const db::Field *f = g->model()->fieldOf(c);
                if (!g->column(c)->isVisible() || !f || !f->isNumeric() || !g->model()->isCellEditable(c))
                    continue;
                const QString field = g->column(c)->fieldName();
                const bool seven = doc->detail()->valueAt(0, doc->detail()->fieldIndex(field)).toDouble() == 7;
                if (!typeCell(g, 0, field, seven ? QStringLiteral("8") : QStringLiteral("7")))
                    continue;
                QApplication::processEvents();
                QVERIFY2(!del->isEnabled(), qPrintable(g->column(c)->fieldName()));
                QVERIFY(!doc->addBtn->isVisible());
                QVERIFY(doc->SpeedButton3->isVisible());
                break;
            }
        }
        doc->master()->cancel();
        QApplication::processEvents();
        // Back as stored: 新增 starts a new bill.
        doc->OpenBill(bill);
        QVERIFY(testsupport::activate(doc));
        QVERIFY(doc->addBtn->isVisible());
        QTest::mouseClick(doc->addBtn, Qt::LeftButton);
        QCOMPARE(doc->master()->state(), db::DataSet::State::Insert);
        doc->master()->cancel();
    }

    // The commands a document offers follow its bill after each change as they do when the bill
    // is opened again, and are those its state allows: after a save, an audit, an un-audit and a
    // delete, over every document of both editions; where an approval model may cover the kind, also
    // with one active that takes the save's and the clerk's audit over, its hand-off declined (the
    // bill stays open for change as stored) or sent (审批中).
    void commandsFollowEveryChange_data() { addDocuments(true, true); }
    void commandsFollowEveryChange()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QFETCH(int, handOff);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        const HandOff how = HandOff(handOff);
        YesDialogs dlg(how);
        std::unique_ptr<ApprovalModel> model;
        if (how != HandOff::None) {
            model = std::make_unique<ApprovalModel>(DM->CON, approvalKindFlag(doc->KeyField()));
            QVERIFY(model->active);
        }
        QStringList faults, steps;
        // As shown now, and as shown with the bill opened again.
        // The commands that follow the stored bill (its audit, print and delete); the save and
        // new-bill buttons and the copy flag follow the edit under way, which opening again ends.
        const auto following = [](const QStringList &all) {
            QStringList kept;
            for (const QString &c : all)
                if (c.contains(QStringLiteral("审核")) || c.contains(QStringLiteral("打印")) || c.contains(QStringLiteral("删除单据"))
                    || c.contains(QStringLiteral("完工")))
                    kept << c;
            return kept;
        };
        const auto compare = [&](const QString &step) {
            QApplication::processEvents();
            const QStringList shown = commandsShown(*doc);
            const QStringList now = following(shown);
            const QString bill = billNo(*doc);
            steps << step;
            if (bill.isEmpty())
                return;
            for (const QString &fault : stateFaults(window, *doc, shown))
                faults << QStringLiteral("%1 after %2 of %3: %4 (shown: %5)")
                              .arg(window, step, bill, fault, now.join(QStringLiteral(", ")));
            doc->OpenBill(bill);
            testsupport::activate(doc);
            const QStringList reopened = following(commandsShown(*doc));
            if (now != reopened)
                faults << QStringLiteral("%1 after %2 of %3: %4; opened again: %5")
                              .arg(window, step, bill, now.join(QStringLiteral(", ")), reopened.join(QStringLiteral(", ")));
        };
        QString bill;
        for (const QString &b : demoBills(*doc, false) + demoBills(*doc, true)) {
            doc->OpenBill(b);
            QVERIFY(testsupport::activate(doc));
            if (audited(*doc) && (!runAuditCommand(*doc, dlg) || audited(*doc)))
                continue; // held by a later document
            bill = b;
            break;
        }
        if (bill.isEmpty()) {
            if (how == HandOff::None)
                m_reach[dialect].left(window, kNoDemoBill);
            QSKIP(qPrintable(kNoDemoBill));
        }
        compare(QStringLiteral("the un-audit"));
        // A figure typed and saved (the save audits as well, or hands the bill to approval).
        if (typeFigure(*doc)) {
            const int handedOff = dlg.handOffs;
            if (clickSave(*doc))
                compare(QStringLiteral("the save"));
            else if (dlg.handOffs > handedOff)
                compare(QStringLiteral("the save handed to approval"));
            else
                doc->master()->cancel();
        }
        for (int round = 0; round < 2; ++round)
            if (runAuditCommand(*doc, dlg))
                compare(audited(*doc) ? QStringLiteral("the audit") : QStringLiteral("the audit command"));
        if (audited(*doc) && runAuditCommand(*doc, dlg))
            compare(QStringLiteral("the un-audit"));
        if (!audited(*doc) && runDeleteCommand(*doc, dlg)) {
            const QString after = billNo(*doc);
            compare(QStringLiteral("the delete"));
            if (after.isEmpty()) {
                // Nothing shown: nothing to audit, print or delete.
                for (const QString &c : commandsShown(*doc))
                    if ((c.contains(QStringLiteral("审核")) || c.contains(QStringLiteral("打印")) || c.contains(QStringLiteral("删除单据")))
                        && !c.endsWith(QStringLiteral(" grey")) && !c.endsWith(QStringLiteral(" hidden")))
                        faults << QStringLiteral("%1 after the delete, with no bill shown: %2").arg(window, c);
            }
        }
        qInfo("%s: %s; hand-offs %d", qPrintable(bill), qPrintable(steps.join(QStringLiteral(", "))), dlg.handOffs);
        if (!dlg.others.isEmpty())
            faults << QStringLiteral("%1: windows shown modally besides the hand-off: %2").arg(window, dlg.others.join(u','));
        // A kind whose audit consults no approval model (a bill type sharing another's code), or
        // whose bill here was refused before the models were asked, has nothing to hand off.
        if (how != HandOff::None && dlg.handOffs == 0 && faults.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no audit was handed to approval: ") + dlg.shown.join(u'|')));
        QVERIFY2(steps.size() >= 3, qPrintable(window + u' ' + steps.join(u',') + u' ' + dlg.shown.join(u'|')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        if (how == HandOff::None)
            m_reach[dialect].reached(window);
    }

    // A new sales order typed as a clerk types it and saved for the first time (the save audits it,
    // or hands it to approval where the shipped model 大额销售订单 is active and the order exceeds it):
    // 功能 offers what the order opened again offers, at once.
    void firstSaveOfANewOrder_data()
    {
        QTest::addColumn<int>("handOff");
        QTest::newRow("no approval model") << int(HandOff::None);
        QTest::newRow("approval declined") << int(HandOff::Declined);
        QTest::newRow("approval sent") << int(HandOff::Confirmed);
    }
    void firstSaveOfANewOrder()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(int, handOff);
        const HandOff how = HandOff(handOff);
        QVERIFY(program(db::Dialect::PostgreSQL)->error.isEmpty());
        auto *order = qobject_cast<TMarket_Order_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TMarket_Order_DocuFrm")));
        QVERIFY(order);
        YesDialogs dlg(how);
        db::Connection &con = DM->CON;
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = :on where MBD = 'MBD000000000001'"),
                    {{QStringLiteral("on"), how == HandOff::None ? 0 : 1}});
        const auto modelOff = qScopeGuard([&con] {
            con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0 where MBD = 'MBD000000000001'"));
        });
        // The user's column settings open the order's quantity and price for typing.
        con.execute(QStringLiteral("delete from Base_BillFormatControl where UserID = :u and fstrType = 'YWD'"), {{"u", LoginUserId}});
        con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible) "
                                   "values (:u, 'YWD', 'fstrPrintQuantity', 1, 1), (:u, 'YWD', 'fdblPrintPrice', 1, 1)"),
                    {{"u", LoginUserId}});
        order->show();
        QVERIFY(testsupport::activate(order));
        QVERIFY(newBill(*order));
        dlg.pickers << [](QWidget *w) { return pickFirst(w, QStringLiteral("深圳市美味食品有限公司")); };
        QTest::mouseClick(order->CustomerBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(order));
        typeInto(order->JhDateEdt, QStringLiteral("2030-01-15 10"));
        QTest::keyClick(order->JhDateEdt, Qt::Key_Tab);
        dlg.pickers << [](QWidget *w) { return pickPrintedItem(w, QStringLiteral("月饼礼盒")); };
        QVERIFY(clickCellButton(order->DBGridEh1, 0, QStringLiteral("fstrPrintName")));
        // 40000 at 3.5: 140000, over the model's 100000.
        QVERIFY(typeCell(order->DBGridEh1, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("40000")));
        QVERIFY(typeCell(order->DBGridEh1, 0, QStringLiteral("fdblPrintPrice"), QStringLiteral("3.5")));
        QTest::mouseClick(order->SpeedButton3, Qt::LeftButton);
        QApplication::processEvents();
        const QString bill = billNo(*order);
        QVERIFY2(scalar(con, QStringLiteral("select count(*) from OperationMaster where YWD = :n"), {{QStringLiteral("n"), bill}}).toInt() == 1,
                 qPrintable(bill + u' ' + dlg.shown.join(u'|')));
        QCOMPARE(dlg.handOffs, how == HandOff::None ? 0 : 1);
        QVERIFY2(dlg.others.isEmpty(), qPrintable(dlg.others.join(u',')));
        // The clerk clicks into the line to look at it (the grid takes the focus back so after the
        // hand-off window closes): nothing is typed.
        QVERIFY(testsupport::clickCell(order->DBGridEh1, 0, QStringLiteral("fdblPrintPrice")));
        QApplication::processEvents();
        const QStringList shown = commandsShown(*order);
        const QStringList faults = stateFaults(QStringLiteral("TMarket_Order_DocuFrm"), *order, shown);
        const QStringList following = shown.filter(QRegularExpression(QStringLiteral("审核|打印|删除单据")));
        order->OpenBill(bill);
        QVERIFY(testsupport::activate(order));
        const QStringList reopened = commandsShown(*order).filter(QRegularExpression(QStringLiteral("审核|打印|删除单据")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'|') + QStringLiteral(" (shown: ") + shown.join(QStringLiteral(", ")) + u')'));
        QCOMPARE(following, reopened);
    }

    // The job ticket has no 新增 of its own (the sweep of new bills leaves it so): it is made by a
    // sales order's push (拷贝到, 印刷工艺单(全部)), which stores it. Shown so, then with a figure typed
    // and saved by the clerk, it offers at once what its state allows (单据完工, 删除单据), no 保存 on
    // the stored ticket, and it closes without asking to save.
    void ticketMadeFromAnOrder()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QVERIFY(program(db::Dialect::PostgreSQL)->error.isEmpty());
        auto *order = qobject_cast<TMarket_Order_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TMarket_Order_DocuFrm")));
        TVazozodarir_OperationDocuFrm *ticket = RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm"));
        QVERIFY(order && ticket);
        const TMasterDetailDataSet &md = *order->MasterDetailDataSet1;
        const QString orderNo = scalar(DM->CON, QStringLiteral("select max(m.%1) from %2 m where coalesce(m.fbitIsCheck, 0) <> 0 and exists (select 1 from %3 d where d.%1 = m.%1 "
                                                               "and trim(coalesce(d.fstrPrintName, '')) <> '')")
                                                    .arg(md.KeyField, md.MasterTableName, md.DTTableName))
                                    .toString()
                                    .trimmed();
        QVERIFY(!orderNo.isEmpty());
        YesDialogs dlg(HandOff::None);
        QStringList faults;
        QString made;
        const auto check = [&](const QString &step) {
            QApplication::processEvents();
            const QStringList shown = commandsShown(*ticket);
            for (const QString &fault : stateFaults(QStringLiteral("TManu_Printing_DocuFrm"), *ticket, shown))
                faults << QStringLiteral("after %1 of the ticket %2: %3 (shown: %4)").arg(step, made, fault, shown.join(QStringLiteral(", ")));
            if (ticket->master()->state() != db::DataSet::State::Browse)
                faults << QStringLiteral("after %1 of the ticket %2: the stored ticket is left being edited").arg(step, made);
            else if (!ticket->SaveWhileOpen && ticket->SpeedButton3->isVisible())
                faults << QStringLiteral("after %1 of the ticket %2: 保存 offered on a stored ticket").arg(step, made);
        };
        bool shown = false;
        dlg.pickers << [&](QWidget *w) {
            if (w != ticket) {
                dlg.others << QLatin1String(w->metaObject()->className());
                return 0;
            }
            shown = true;
            ticket->show();
            if (!testsupport::activate(ticket))
                return 0;
            made = billNo(*ticket);
            check(QStringLiteral("the push"));
            // A part named and added, as the clerk goes on with the ticket.
            auto *partName = ticket->findChild<QLineEdit *>(QStringLiteral("ComboBox18"));
            auto *addPart = ticket->findChild<QAbstractButton *>(QStringLiteral("SpeedButton7"));
            if (partName && addPart && partName->isVisible()) {
                typeInto(partName, QStringLiteral("封面"));
                QTest::mouseClick(addPart, Qt::LeftButton);
                QApplication::processEvents();
                if (clickSave(*ticket))
                    check(QStringLiteral("the save after 增加部件"));
                else
                    faults << QStringLiteral("the ticket %1 with a part added is not saved: %2").arg(made, dlg.shown.join(u'|'));
            } else {
                faults << QStringLiteral("the ticket %1 shows no part name box and 增加部件").arg(made);
            }
            if (typeFigure(*ticket)) {
                if (clickSave(*ticket))
                    check(QStringLiteral("the save"));
                else
                    faults << QStringLiteral("the ticket %1 with a figure typed is not saved: %2").arg(made, dlg.shown.join(u'|'));
            }
            const qsizetype said = dlg.shown.size();
            ticket->close();
            QApplication::processEvents();
            for (const QString &t : dlg.shown.mid(said))
                faults << QStringLiteral("closing the stored ticket %1 asks: %2").arg(made, t);
            return 0;
        };
        QVERIFY(order->OpenBill(orderNo));
        QVERIFY(testsupport::activate(order));
        if (order->master()->isEditing() && order->isUntouchedEdit())
            order->master()->cancel();
        QApplication::processEvents();
        QVERIFY2(clickMenuItem(order->CopyToBtn, order->N_Manu_Printing_DocuFrm),
                 qPrintable(QStringLiteral("%1: 拷贝到 %2 %3, 印刷工艺单(全部) %4 %5")
                                .arg(orderNo)
                                .arg(order->CopyToBtn->isVisible())
                                .arg(order->CopyToBtn->isEnabled())
                                .arg(order->N_Manu_Printing_DocuFrm->isVisible())
                                .arg(order->N_Manu_Printing_DocuFrm->isEnabled())
                                + QStringLiteral(" state %1").arg(int(order->master()->state()))));
        QApplication::processEvents();
        QVERIFY2(shown && !made.isEmpty(), qPrintable(orderNo + QStringLiteral(": no ticket made; ") + dlg.shown.join(u'|')));
        qInfo("ticket %s made from the order %s", qPrintable(made), qPrintable(orderNo));
        QVERIFY2(dlg.others.isEmpty(), qPrintable(dlg.others.join(u',')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The sweep above reached every registered document window, or left it for a listed reason.
    void commandsSweepReachedEveryWindow_data() { AddEditionRows(); }
    void commandsSweepReachedEveryWindow()
    {
        QFETCH(int, dialect);
        if (!m_reach.contains(dialect) || m_reach[dialect].reachedCount() == 0)
            QSKIP("the sweep of commands did not run in this edition");
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty()); // the edition's registry
        QStringList faults;
        const QString report = m_reach[dialect].report(QStringLiteral("commands after every change"),
                                                       {kNotDocument, kNoAuditFlag, kNoDemoBill}, faults);
        qInfo("%s", qPrintable(report));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Every document a clerk starts with 新增, typed as a new bill (the demo's latest bill of its
    // kind copied onto it by hand: party codes typed and Tab, the line's item picked, its figures
    // typed) and saved, then audited, un-audited and deleted: after each, at once, its commands
    // are those its state allows and 新增 is offered; after the un-audit they are those the bill
    // opened again offers; after the delete no bill is shown and nothing offers to audit, print or
    // delete it.
    void newBillCommandsFollowEveryChange_data() { addDocuments(true, false, &m_newReach); }
    void newBillCommandsFollowEveryChange()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        Reach &reach = m_newReach[dialect];
        YesDialogs dlg(HandOff::None);
        // The demo's latest bills in turn, until one copied by hand is saved (the stock a later
        // bill took may not cover an earlier one again).
        const QStringList candidates = billsWithLines(*doc, 3);
        if (candidates.isEmpty()) {
            reach.left(window, kNoDemoLine);
            QSKIP(qPrintable(kNoDemoLine));
        }
        QStringList tries;
        QString copied;
        bool saved = false;
        for (const QString &candidate : candidates) {
            const ShownBill model = shownBill(*doc, candidate);
            QVERIFY2(!model.no.isEmpty(), qPrintable(candidate));
            QVERIFY(testsupport::activate(doc));
            if (!newBill(*doc)) {
                reach.left(window, kNoNewBill);
                QSKIP(qPrintable(kNoNewBill));
            }
            const qsizetype said = dlg.shown.size();
            int linePickers = 0;
            const QStringList typed = typeNewBill(*doc, model, dlg, linePickers);
            if (clickSave(*doc)) {
                saved = true;
                copied = model.no;
                break;
            }
            tries << QStringLiteral("typed after %1 (%2): %3; the first line: %4")
                         .arg(model.no, typed.join(QStringLiteral(", ")), dlg.shown.mid(said).join(u'|'), lineText(*doc));
            // A line whose item comes only from another bill (its 拷贝自 offers bills): its key cell
            // takes neither typing nor a pick and stayed empty, or no cell of the line opened a
            // picker (the bill refuses a typed item).
            widgets::DataGrid *g = doc->DBGridEh1;
            const bool keyTakesNothing = g->columnCount() > 2 && g->column(2)->editButtons().isEmpty()
                                         && (!g->model()->isCellEditable(2) || !g->column(2)->canInput())
                                         && (g->model()->rowCount() == 0 || emptyText(g->model()->editText(0, 2)));
            const bool copiesFrom = !doc->CopyFrmPop->actions().isEmpty();
            doc->master()->cancel();
            if ((keyTakesNothing || linePickers == 0) && copiesFrom) {
                reach.left(window, kLinesFromBills);
                QSKIP(qPrintable(kLinesFromBills + QStringLiteral(": ") + g->column(2)->title() + QStringLiteral("; ") + tries.join(u';')));
            }
        }
        QVERIFY2(saved, qPrintable(QStringLiteral("%1: no new bill is saved; %2; windows shown: %3")
                                       .arg(window, tries.join(QStringLiteral("; ")), dlg.others.join(u','))));
        const QString bill = billNo(*doc);
        QStringList faults, steps;
        const auto check = [&](const QString &step) {
            QApplication::processEvents();
            const QStringList shown = commandsShown(*doc);
            steps << step + (audited(*doc) ? QStringLiteral(" (audited)") : QStringLiteral(" (open)"));
            for (const QString &fault : stateFaults(window, *doc, shown))
                faults << QStringLiteral("%1 after %2 of the new bill %3: %4 (shown: %5)")
                              .arg(window, step, bill, fault, shown.join(QStringLiteral(", ")));
            if (!doc->addBtn->isVisible() || !doc->addBtn->isEnabled())
                faults << QStringLiteral("%1 after %2 of the new bill %3: 新增 not offered").arg(window, step, bill);
            // Stored as shown: nothing to save (but for a window whose save works figures of its own).
            if (doc->master()->state() == db::DataSet::State::Browse && !doc->SaveWhileOpen && doc->SpeedButton3->isVisible())
                faults << QStringLiteral("%1 after %2 of the new bill %3: 保存 offered on a stored bill").arg(window, step, bill);
        };
        check(QStringLiteral("the save"));
        if (!audited(*doc) && runAuditCommand(*doc, dlg))
            check(audited(*doc) ? QStringLiteral("the audit") : QStringLiteral("the refused audit"));
        if (audited(*doc)) {
            QVERIFY(runAuditCommand(*doc, dlg));
            QVERIFY2(!audited(*doc),
                     qPrintable(QStringLiteral("%1: the new bill %2 is not un-audited: %3").arg(window, bill, dlg.shown.join(u'|'))));
            check(QStringLiteral("the un-audit"));
            if (runAuditCommand(*doc, dlg) && audited(*doc)) {
                check(QStringLiteral("the audit"));
                if (runAuditCommand(*doc, dlg))
                    check(QStringLiteral("the second un-audit"));
            }
        } else {
            // A bill audited by a command of its own (a receipt by its 收款), or one the audit
            // refuses on the demo's figures: its commands are still those of an open bill.
            qInfo("%s: the new bill %s is not audited: %s", qPrintable(window), qPrintable(bill), qPrintable(dlg.shown.join(u'|')));
        }
        QVERIFY(!audited(*doc));
        // As the bill opened again offers.
        const auto following = [](const QStringList &all) {
            return all.filter(QRegularExpression(QStringLiteral("审核|打印|删除单据|完工")));
        };
        const QStringList now = following(commandsShown(*doc));
        doc->OpenBill(bill);
        QVERIFY(testsupport::activate(doc));
        const QStringList reopened = following(commandsShown(*doc));
        if (now != reopened)
            faults << QStringLiteral("%1 after the un-audit of the new bill %2: %3; opened again: %4")
                          .arg(window, bill, now.join(QStringLiteral(", ")), reopened.join(QStringLiteral(", ")));
        QVERIFY(runDeleteCommand(*doc, dlg));
        const TMasterDetailDataSet &md = *doc->MasterDetailDataSet1;
        QVERIFY2(scalar(DM->CON, QStringLiteral("select count(*) from %1 where %2 = :n").arg(md.MasterTableName, md.KeyField),
                        {{QStringLiteral("n"), bill}})
                         .toInt()
                     == 0,
                 qPrintable(QStringLiteral("%1: the new bill %2 is not deleted: %3").arg(window, bill, dlg.shown.join(u'|'))));
        steps << QStringLiteral("the delete");
        // The window opened again from the menu (the delete closed it) shows no bill.
        QVERIFY(testsupport::activate(doc));
        if (!billNo(*doc).isEmpty())
            faults << QStringLiteral("%1 after the delete of the new bill %2: the window shows %3").arg(window, bill, billNo(*doc));
        for (const QString &c : commandsShown(*doc))
            if (c.contains(QRegularExpression(QStringLiteral("审核|打印|删除单据|完工"))) && !c.endsWith(QStringLiteral(" grey"))
                && !c.endsWith(QStringLiteral(" hidden")))
                faults << QStringLiteral("%1 after the delete of the new bill %2, with no bill shown: %3").arg(window, bill, c);
        qInfo("%s typed after %s: %s", qPrintable(bill), qPrintable(copied), qPrintable(steps.join(QStringLiteral(", "))));
        if (!dlg.others.isEmpty())
            faults << QStringLiteral("%1: windows shown modally besides the pickers: %2").arg(window, dlg.others.join(u','));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        reach.reached(window);
    }

    // The sweep of new bills reached every registered document window, or left it for a listed reason.
    void newBillSweepReachedEveryWindow_data() { AddEditionRows(); }
    void newBillSweepReachedEveryWindow()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QVERIFY2(m_newReach.contains(dialect), "the sweep of new bills did not run in this edition");
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty()); // the edition's registry
        QStringList faults;
        const QString report = m_newReach[dialect].report(QStringLiteral("new bills typed, saved, audited, un-audited and deleted"),
                                                          {kNotDocument, kNoAuditFlag, kNoDemoLine, kNoNewBill, kLinesFromBills}, faults);
        qInfo("%s", qPrintable(report));
        QVERIFY(m_newReach[dialect].reachedCount() > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A bill opened in its window shows its state in the caption, as a save leaves it; so does the
    // same window opened again on another bill.
    void openedBillShowsItsState_data() { addDocuments(true); }
    void openedBillShowsItsState()
    {
        QFETCH(int, dialect);
        QFETCH(QString, window);
        QVERIFY(program(db::Dialect(dialect))->error.isEmpty());
        TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
        QVERIFY(doc);
        if (doc->StateField.isEmpty())
            QSKIP("the window keeps no state");
        QStringList bills = demoBills(*doc, true).mid(0, 1) + demoBills(*doc, false).mid(0, 1);
        if (bills.isEmpty())
            QSKIP("no demo bill");
        for (int round = 0; round < 2; ++round) {
            for (const QString &b : bills) {
                doc->OpenBill(b);
                QVERIFY(testsupport::activate(doc));
                const QString state = doc->master()->fieldByName(doc->StateField)->asString().trimmed();
                QVERIFY2(doc->windowTitle().endsWith(QStringLiteral(" - [") + state + u']'),
                         qPrintable(b + QStringLiteral(": ") + doc->windowTitle()));
                QCOMPARE(doc->windowTitle().count(QStringLiteral(" - [")), 1);
                doc->close();
                QApplication::processEvents();
            }
        }
    }
};

TAVREL_TEST(DocumentStateCommandsTest);
#include "DocumentStateCommandsTest.moc"
