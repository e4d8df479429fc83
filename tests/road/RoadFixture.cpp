/*
 * Drives the program's windows with simulated clicks and keys, prepares the folder and settings it
 * starts from, and checks the bills that result. Modal windows are met by handlers and answers
 * queued on the ScriptedDialogService, so these have to be queued before the click that opens the
 * window. Most steps report through their return value whether the click was possible or took
 * effect, and leave the judgement to the test. Beside the clicking helpers stand the checks: SQL
 * lookups, the ledger findings added since a baseline, and a recomputation of header totals from a
 * document's lines.
 */
#include "tests/road/RoadFixture.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/IniFile.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/DataGrid.h"
#include "printing/Choice_ReportUnt.h"
#include "core/FormatSelFrm.h"
#include "login/Syst_LoginUnt.h"
#include "tests/support/GridTyping.h"
#include "tests/support/LedgerInvariants.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace road {

namespace {
// Copies recursively and gives up at the first entry that fails, leaving what was copied so far.
// QFile::copy does not overwrite, so a file already present in the target makes the whole copy
// return false.
bool copyFolder(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists() || !QDir().mkpath(to))
        return false;
    // Without NoDotAndDotDot the recursion would descend into the folder itself and its parent.
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        if (fi.isDir() ? !copyFolder(fi.filePath(), target) : !QFile::copy(fi.filePath(), target))
            return false;
    }
    return true;
}
} // namespace

ProgramFolder::ProgramFolder()
{
    sys::SkinImages::generateDefaults(m_dir.filePath(QStringLiteral("ConfigFile")));
    copyFolder(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile")),
               m_dir.filePath(QStringLiteral("ReportFile")));
    // The name ends in .dll, but the file is written as ini sections and keys. writeDatabase opens
    // the same path.
    sys::IniFile ini(m_dir.filePath(QStringLiteral("Morvane.dll")));
    ini.writeString(QStringLiteral("Locale"), QStringLiteral("ShortDateFormat"), QStringLiteral("yyyy-MM-dd"));
    ini.save();
}

void ProgramFolder::writeDatabase(const QString &server, int port, const QString &database, const QString &user)
{
    sys::IniFile ini(m_dir.filePath(QStringLiteral("Morvane.dll")));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Server"), server);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Port"), QString::number(port));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Database"), database);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("User"), user);
    ini.save();
}

// Ctrl+A and Backspace empty the field before the typing, so an empty `text` leaves it cleared.
void typeInto(QWidget *edit, const QString &text)
{
    QWidget *target = edit;
    // An editable combo takes its text through an inner line edit. Any other widget, a combo
    // without a line edit included, is clicked and typed into directly.
    if (auto *combo = qobject_cast<QComboBox *>(edit); combo && combo->lineEdit())
        target = combo->lineEdit();
    // A person's click brings the box's window forward, so the keys that follow reach it. The
    // offscreen screen activates no window by itself once another was hidden (a list looked at
    // and closed, the window itself hidden and shown again): the keys would go nowhere.
    if (QWidget *window = target->window(); window->isVisible() && !window->isActiveWindow()) {
        // The events are processed here so that the activation has been delivered before the click
        // and the keys are sent.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    QTest::mouseClick(target, Qt::LeftButton);
    // typeKeys is given no widget, so the focus must be settled on the target before it is called.
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backspace);
    testsupport::typeKeys(text);
}

void answerLogin(ScriptedDialogService &dlg)
{
    // The handler runs later, when the login window comes up modally, so this function must be
    // called before the login starts. A window of another class is answered with 0 and left alone.
    dlg.onModal([](QWidget *w) {
        auto *f = qobject_cast<TSyst_LoginFrm *>(w);
        if (!f)
            return 0;
        f->show();
        if (!QTest::qWaitForWindowExposed(f))
            qWarning("the login window is not shown");
        typeInto(f->EDT_USER, QStringLiteral("Admin"));
        typeInto(f->edt_PASS, QString());
        QTest::mouseClick(f->btn_login, Qt::LeftButton);
        f->hide();
        return f->result();
    });
    // Admin's empty first password: the change offered after the login is declined.
    dlg.answerYesNo(false);
}

// The menu is found through the item's parent, not through the button. The item is clicked only if
// that menu is open once the click on the button has returned.
bool clickMenuItem(QToolButton *button, QAction *item)
{
    if (!button || !item || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    auto *menu = qobject_cast<QMenu *>(item->parent());
    if (!menu) // an item added to the menu through addAction(text) has the menu as parent
        return false;
    if (!menu->isVisible())
        return false;
    if (!item->isVisible() || !item->isEnabled()) {
        // The popup is closed again before giving up, as an open popup would take the mouse clicks
        // of the next step.
        menu->hide();
        return false;
    }
    // actionGeometry is in the menu's own coordinates, so the click goes to the menu widget at the
    // centre of the item.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QApplication::processEvents();
    return true;
}

// Success is read from the master data set: it must have gone into Insert. A click that the window
// answers with a refusal therefore gives false too.
bool newBill(TVazozodarir_OperationDocuFrm &w)
{
    if (!w.addBtn->isVisible() || !w.addBtn->isEnabled())
        return false;
    QTest::mouseClick(w.addBtn, Qt::LeftButton);
    QApplication::processEvents();
    return w.master()->state() == db::DataSet::State::Insert;
}

bool saveBill(TVazozodarir_OperationDocuFrm &w, ScriptedDialogService &dlg)
{
    if (!w.SpeedButton3->isVisible() || !w.SpeedButton3->isEnabled())
        return false;
    // The yes is queued before the click because the question comes up while the click is handled.
    // It is queued after the button check, so a button that cannot be clicked leaves no unused
    // answer behind for a later question.
    dlg.answerYesNo(true);
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    QApplication::processEvents();
    // Back in Browse means the record was stored. A save that was refused leaves the master in
    // another state and gives false.
    return w.master()->state() == db::DataSet::State::Browse;
}

// Meant to be called from a modal handler, with the window the handler received. The picker's own
// result is returned for the handler to pass on, and 0 stands for a window that is not this
// picker.
int pickFirst(QWidget *window, const QString &find)
{
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(window);
    if (!picker)
        return 0;
    picker->show();
    if (!QTest::qWaitForWindowExposed(picker))
        qWarning("the picker is not shown");
    if (!find.isEmpty())
        typeInto(picker->Edit1, find);
    picker->Edit1->setFocus();
    // Enter takes the record a typed text found; with nothing typed it goes into the list.
    QTest::keyClick(picker->Edit1, Qt::Key_Return);
    // Enter may already have accepted the record and closed the picker, so OK is clicked only
    // while it is still open.
    if (picker->isVisible())
        QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
    const int result = picker->result();
    picker->hide();
    return result;
}

// Two handlers are queued in the order the windows open, first the layout chooser, then the
// preview, and only then is printing started. The second handler fills `dump` while the click is
// being handled. A text in angle brackets names the step at which the way to the print was
// blocked, which keeps it apart from the empty text of a print without preview.
QString printPreview(TVazozodarir_OperationDocuFrm &w, ScriptedDialogService &dlg, rpt::PreparedReport *prepared, QString *file,
                     const QString &way, const QString &layout)
{
    QString dump;
    dlg.onModal([&](QWidget *window) {
        auto *f = qobject_cast<TChoice_ReportFrm *>(window);
        if (!f)
            return 0;
        f->show();
        if (!QTest::qWaitForWindowExposed(f) || f->Report_GridEh->rowCount() == 0)
            return 0;
        QTableWidget *grid = f->Report_GridEh;
        // Row 0 is the default layout. With a `layout` given, the last row whose file name
        // matches, ignoring case, replaces it.
        int row = 0;
        for (int r = 0; !layout.isEmpty() && r < grid->rowCount(); ++r)
            if (f->rowFileName(r).compare(layout, Qt::CaseInsensitive) == 0)
                row = r;
        // The search leaves row 0 when nothing matched, so the row is compared once more. If the
        // names are row 0 "A" and row 1 "B", asking for "C" keeps row 0, "A" differs from "C", and
        // the chooser is left without a choice.
        if (!layout.isEmpty() && f->rowFileName(row).compare(layout, Qt::CaseInsensitive) != 0)
            return 0;
        if (file)
            *file = f->rowFileName(row);
        // Item rectangles are relative to the viewport, which is also the widget that receives a
        // table's mouse events, so both clicks below go there.
        const QPoint at = grid->visualItemRect(grid->item(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        f->hide();
        return 0;
    });
    dlg.onModal([&](QWidget *window) {
        if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window)) {
            dump = preview->prepared().dump();
            if (prepared)
                *prepared = preview->prepared();
            // A picture of the preview as the person sees it, kept where asked for.
            if (qEnvironmentVariableIsSet("TAVREL_PRINT_PNG_DIR")) {
                // A fixed size gives the pictures of different bills the same dimensions.
                preview->resize(1200, 900);
                preview->show();
                if (QTest::qWaitForWindowExposed(preview)) {
                    // Gives the exposed window time to draw its pages before it is grabbed.
                    QTest::qWait(300);
                    const QDir dir(qEnvironmentVariable("TAVREL_PRINT_PNG_DIR"));
                    // The files are named after the bill, so printing the same bill again replaces
                    // its picture and its text.
                    preview->grab().save(dir.filePath(billNo(w) + QStringLiteral(".png")));
                    QFile text(dir.filePath(billNo(w) + QStringLiteral(".txt")));
                    if (text.open(QIODevice::WriteOnly))
                        text.write(dump.toUtf8());
                }
                preview->hide();
            }
        }
        return 0;
    });
    // The simple edition shows "打印" as a button instead of the function menu's item.
    if (w.PrintBtn && w.PrintBtn->isVisible()) {
        if (!w.PrintBtn->isEnabled())
            return QStringLiteral("<print button disabled>");
        QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
        QApplication::processEvents();
    } else if (!clickMenuItem(w.FunBtn, w.PrintItm)) {
        return QStringLiteral("<no print item>");
    } else if (QMenu *ways = w.PrintItm->menu()) {
        // The print item's own menu: the way named, or the first it offers.
        for (int i = 0; i < 40 && !ways->isVisible(); ++i)
            QTest::qWait(50);
        // The first action that fits is kept: with `way` empty that is the menu's first action,
        // otherwise the first whose text equals `way` exactly.
        QAction *chosen = nullptr;
        for (QAction *a : ways->actions())
            if (!chosen && (way.isEmpty() || a->text() == way))
                chosen = a;
        // The wait above lasts at most 40 times 50 ms, that is 2 seconds. A menu still closed
        // after it is reported like a way that the menu does not offer.
        if (!ways->isVisible() || !chosen)
            return QStringLiteral("<no print way>");
        QTest::mouseClick(ways, Qt::LeftButton, {}, ways->actionGeometry(chosen).center());
        QApplication::processEvents();
    }
    return dump;
}

// Relies on the click into the cell to open the grid's editor, since the buttons are children of
// that editor. Without an editor there is nothing to search.
bool clickCellButton(widgets::DataGrid *grid, int row, const QString &field)
{
    if (!testsupport::clickCell(grid, row, field) || !grid->editor())
        return false;
    // Only the editor's direct children are looked at, so a button nested deeper inside another
    // child widget is not taken for the cell's own. The first visible one is clicked.
    for (QToolButton *b : grid->editor()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
            return true;
        }
    return false;
}

// True means that the cell was reached and the keys were sent. Whether the value was accepted has
// to be read from the data set afterwards.
bool typeCell(widgets::DataGrid *grid, int row, const QString &field, const QString &keys)
{
    if (!testsupport::clickCell(grid, row, field))
        return false;
    testsupport::typeKeys(keys);
    testsupport::pressKey(Qt::Key_Tab);
    QApplication::processEvents();
    return true;
}

// Gives the first column of the first row, or an invalid QVariant when the query returns no row.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// An invalid or null value converts to 0, so a missing row cannot be told from a stored zero here.
// Use scalar where that matters.
double number(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    return scalar(con, sql, params).toDouble();
}

// The key column is asked of the window, so the same call works for different document types.
QString billNo(const TVazozodarir_OperationDocuFrm &w)
{
    return w.master()->value(w.KeyField()).toString().trimmed();
}

// The baseline is taken in the constructor, so the object must be created before the first step
// that is to be judged. The connection is held by reference and must outlive it.
Books::Books(db::Connection &con) : m_con(con), m_findings(testsupport::checkLedgerInvariants(con)) {}

QString Books::added()
{
    // The whole check runs again and is compared with the stored findings. advance also moves the
    // baseline, so a result should be kept by the caller, not asked for twice.
    return m_findings.advance(testsupport::checkLedgerInvariants(m_con)).join(u'\n');
}

// `seen` is the caller's position in the list of messages, normally started at 0. With `seen` at 3
// and five messages shown, entries 3 and 4 are returned and `seen` becomes 5, so an immediate
// second call gives an empty text.
QString shownSince(const ScriptedDialogService &dlg, qsizetype &seen)
{
    QStringList out;
    for (qsizetype i = seen; i < dlg.shown().size(); ++i)
        out << dlg.shown()[i].text;
    seen = dlg.shown().size();
    return out.join(QStringLiteral(" | "));
}

} // namespace road

namespace road {
// `index` counts from 0 over the visible buttons alone, so a hidden button shifts the ones after
// it down. Unlike clickCellButton, this search also covers nested children.
bool clickEditButton(QWidget *edit, int index)
{
    QList<QToolButton *> buttons;
    for (QToolButton *b : edit->findChildren<QToolButton *>())
        if (b->isVisible())
            buttons << b;
    if (index >= buttons.size())
        return false;
    QTest::mouseClick(buttons[index], Qt::LeftButton);
    QApplication::processEvents();
    return true;
}
} // namespace road

#include "masterdata/Choice_Product.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/GridColumn.h"
#include <QTreeWidgetItemIterator>

namespace road {
bool clickListRow(widgets::DataGrid *grid, int row)
{
    if (!grid->isVisible() || grid->columnCount() == 0 || !grid->dataSet() || grid->dataSet()->recordCount() <= row)
        return false;
    // clickCell addresses a cell by field name, so a column that can be clicked is needed: the
    // first visible one.
    int col = 0;
    while (col < grid->columnCount() && !grid->column(col)->isVisible())
        ++col;
    return testsupport::clickCell(grid, row, grid->column(col)->fieldName());
}

int newPrintedItem(QWidget *window, const QString &name, const QString &unit)
{
    auto *p = qobject_cast<TChoice_PrintedItemFrm *>(window);
    if (!p)
        return 0;
    p->show();
    if (!QTest::qWaitForWindowExposed(p))
        qWarning("the panel is not shown");
    // The iterator visits a parent before its children. In a tree where A holds A1 and A2 and is
    // followed by B, A is passed over and A1 is taken.
    QTreeWidgetItem *leaf = nullptr;
    for (QTreeWidgetItemIterator it(p->SortTree); *it && !leaf; ++it)
        if ((*it)->childCount() == 0)
            leaf = *it;
    if (!leaf)
        return 0;
    // Scrolling comes first because it opens collapsed parents and brings the leaf into view. Only
    // then does its rectangle lie inside the viewport, where the click can hit it.
    p->SortTree->scrollToItem(leaf);
    QTest::mouseClick(p->SortTree->viewport(), Qt::LeftButton, {}, p->SortTree->visualItemRect(leaf).center());
    // The order matters: the category is selected before the new item is started, and the item is
    // saved before OK takes it.
    QTest::mouseClick(p->NewBtn, Qt::LeftButton);
    typeInto(p->NameEdt, name);
    typeInto(p->UnitEdt, unit);
    typeInto(p->SizeEdt, QStringLiteral("200*150*80"));
    QTest::mouseClick(p->SaveBtn, Qt::LeftButton);
    QTest::mouseClick(p->BtnOk, Qt::LeftButton);
    const int result = p->result();
    p->hide();
    return result;
}

int pickPrintedItem(QWidget *window, const QString &name)
{
    auto *p = qobject_cast<TChoice_PrintedItemFrm *>(window);
    if (!p)
        return 0;
    p->show();
    if (!testsupport::activate(p))
        return 0;
    db::DataSet *items = p->dataSet();
    // The loop ends at the first row that was really clicked. If a row has the right name but
    // cannot be clicked, a later row of the same name is still tried.
    bool clicked = false;
    for (int r = 0; items && r < items->recordCount() && !clicked; ++r)
        if (items->valueAt(r, items->fieldIndex(QStringLiteral("fstrCpName"))).toString().trimmed() == name)
            clicked = testsupport::clickCell(p->ItemGrd, r, QStringLiteral("fstrCpName"));
    if (!clicked)
        return 0;
    QTest::mouseClick(p->BtnOk, Qt::LeftButton);
    const int result = p->result();
    p->hide();
    return result;
}
} // namespace road

#include <QAbstractItemView>
namespace road {
// Rows count from 0. The final check compares the combo's current index with `row`, so keys that
// landed on another entry give false instead of passing unnoticed.
bool chooseComboItem(QComboBox *combo, int row)
{
    if (!combo || !combo->isVisible() || !combo->isEnabled() || row >= combo->count())
        return false;
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView *view = combo->view();
    if (!view->isVisible())
        return false;
    // The open list takes keys: the first row, down to `row`, Enter. (A click straight after
    // the opening click is swallowed by the popup as the end of that click.)
    QTest::keyClick(view, Qt::Key_Home);
    // Home puts the list on row 0, so `row` presses of Down lead to the target: none for row 0,
    // two for row 2.
    for (int i = 0; i < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
    // The closed popup leaves no window active here; the person is back in the combo's window.
    if (!testsupport::activate(combo->window()))
        return false;
    return combo->currentIndex() == row && !view->isVisible();
}
} // namespace road

#include "core/BillAudit.h"
#include "core/MasterDetailDataSet.h"
#include "core/SimpleAudit.h"
#include "login/DataModule.h"
#include "platform/data/DbError.h"
#include "programs/PlantGenerator.h"
#include "tests/support/AuditRoadFixture.h"

namespace road {
// Takes back the audit of a bill as its 消审 does (on this copy of the demo; nothing typed here is
// saved): by its audit function, else by its flag.
static void unauditForTyping(db::Connection &con, const TMasterDetailDataSet &md, const QString &no)
{
    // Two ways are tried in turn. This request goes to the audit function with flag "0", the
    // current year and month as the period and today as the check date. If that does not succeed,
    // the flag column is updated directly.
    BillAuditRequest req;
    req.billType = md.KeyField;
    req.billNo = no;
    req.flag = QStringLiteral("0");
    req.periodId = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    req.checkPerson = QStringLiteral("Admin");
    req.checkDate = QDate::currentDate();
    // The table and state field are filled in only for a bill type the simple audit knows, and not
    // on PostgreSQL. Otherwise the request goes out without them.
    if (const simpleaudit::BillType *t = simpleaudit::FindBillType(md.KeyField); t && con.dialect() != db::Dialect::PostgreSQL) {
        req.masterTable = QLatin1String(t->masterTable);
        req.stateField = QLatin1String(t->stateField);
    }
    try {
        db::Transaction step(con);
        const BillAuditResult res = plant::AuditBill(con, req);
        step.commit();
        // Both conditions are needed: a return value of 0 with a message in `answer` does not
        // count as done and leads on to the direct update, as does a DbError.
        if (res.returnValue == 0 && res.answer.isEmpty())
            return;
    } catch (const db::DbError &) {
    }
    try {
        // Table and column names cannot be bound as parameters, so they are inserted from the
        // window's data set, while the bill number is bound. An error here is dropped too: the
        // caller goes on to open the bill and judges it by its lines.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fbitIsCheck = 0 where %2 = :no").arg(md.MasterTableName, md.KeyField),
                                        {{QStringLiteral("no"), no}});
    } catch (const db::DbError &) {
    }
}

// Opens the first demo bill of the window with lines, unaudited first (an audited one's audit
// taken back); typing into it opens it for change. False when the window's bills hold none.
bool openDemoBillWithLines(TVazozodarir_OperationDocuFrm &w, const QString &preferred)
{
    const TMasterDetailDataSet &md = *w.MasterDetailDataSet1;
    db::Connection &con = DM->CON;
    QStringList bills;
    try {
        // coalesce counts a missing flag as unaudited, so these bills come first together with
        // those flagged 0, in key order. A table that cannot be queried this way ends the function
        // with false, even when `preferred` is given.
        auto r = con.exec(QStringLiteral("select %1 from %2 order by coalesce(fbitIsCheck, 0), %1").arg(md.KeyField, md.MasterTableName));
        while (r.next() && bills.size() < 20)
            bills << r.value(0).toString().trimmed();
    } catch (const db::DbError &) {
        return false;
    }
    // Put in front after the limit of 20 was applied, so up to 21 numbers are tried and
    // `preferred` may occur twice.
    if (!preferred.isEmpty())
        bills.prepend(preferred);
    for (const QString &no : std::as_const(bills)) {
        // The audit is taken back before the window loads the bill, so that it opens in the
        // changed state. This also happens to the bills that are passed over for having no lines.
        unauditForTyping(con, md, no);
        w.OpenBill(no);
        if (w.detail()->recordCount() > 0)
            return true;
    }
    return false;
}


} // namespace road

#include <algorithm>
#include <cmath>
#include <iterator>

namespace road {
namespace {

// What a document's header adds up from its lines: header = the lines' sum of `line` (plus the
// header's `extra`, the fees' tax), as the document's save works it out.
struct Total
{
    // `line` is the lines' column in the full edition and `simpleLine` the one in the simple
    // edition. `extra` is a header column added to the sum, or null when there is none.
    const char *master, *header, *line, *simpleLine, *extra;
};
// A table may have several rows, each compared separately: SaleBillMaster has one for fdbl1 and
// one for fdbl5. The column spellings differ between tables and must match the data sets, because
// a line column that is not found counts as 0 in the sum.
const Total kTotals[] = {
    {"SaleBillMaster", "fdbl1", "fdblWBMoney", "fdblWBMoney", nullptr},
    {"SaleBillMaster", "fdbl5", "fdblslMoney", "fdblslMoney", "fdblFyS"},
    {"OWarehouseMaster", "fdbl1", "fdblProductMoney", "fdblProductMoney", nullptr},
    {"OWarehouseMaster", "fdbl5", "Fdbljs", "Fdbljs", "fdblFyS"},
    {"ReOWarehouseMaster", "fdbl1", "fdblProductMoney", "fdblProductMoney", nullptr},
    {"ReOWarehouseMaster", "fdbl5", "fdblslMoney", "fdblslMoney", "fdblFyS"},
    {"OperationMaster", "fdbl1", "fdblMoney", "fdblMoney", nullptr},
    {"StockOrderMaster", "fdbl1", "fdblWBMoney", "fddblWBMoney", nullptr},
    {"IWarehouseMaster", "fdbl1", "fdblWBMoney", "fddblWBMoney", nullptr},
    {"REIWarehouseMaster", "fdbl1", "fdblWBMoney", "fddblWBMoney", nullptr},
    {"Cggl_CgglFareMaster", "fdbl1", "fdblWbMoney", "fdblWbMoney", nullptr},
    {"Cggl_CgglFareMaster", "fdbl5", "fdblslMoney", "fdblslMoney", "fdblFyS"},
    {"Scgl_WaixieMaster", "fdbl1", "fdblProductMoney", "fdblProductMoney", nullptr},
    {"WorkBillMaster", "fdblBillMoney", "FdblProductMoney", "FdblProductMoney", nullptr},
};

// Gives 0 for a field the data set lacks. The current row is read through value(), the others by
// row and column index.
double at(const db::DataSet &d, int row, const QString &field)
{
    const int i = d.fieldIndex(field);
    if (i < 0)
        return 0;
    return row == d.currentRow() ? d.value(field).toDouble() : d.valueAt(row, i).toDouble();
}

// The header figures of a document window that differ from its lines' sums, as text; empty when
// they agree or the document has no header total. *checked counts the figures compared.
} // namespace

// `checked` must point to a counter. It is increased, never reset, so a caller can add up several
// documents and can tell figures that agree from a document where nothing was compared, such as
// one without lines.
QStringList HeaderTotalsDisagreements(TVazozodarir_OperationDocuFrm *doc, bool simple, int *checked)
{
    QStringList out;
    db::DataSet &m = *doc->master();
    db::DataSet &d = *doc->detail();
    if (!m.isActive() || !d.isActive() || d.isEmpty())
        return out;
    if (d.isEditing())
        d.post();
    const QString table = doc->MasterDetailDataSet1->MasterTableName;
    for (const Total &t : kTotals) {
        if (table.compare(QLatin1String(t.master), Qt::CaseInsensitive) != 0 || m.fieldIndex(QLatin1String(t.header)) < 0)
            continue;
        const QString line = QLatin1String(simple ? t.simpleLine : t.line);
        // The sum starts from the header's extra amount. With 6.00 in fdblFyS and lines of 10.00
        // and 20.00, the header figure is expected to be 36.00.
        double sum = t.extra ? m.value(QLatin1String(t.extra)).toDouble() : 0.0;
        for (int r = 0; r < d.recordCount(); ++r)
            sum += at(d, r, line);
        const double header = m.value(QLatin1String(t.header)).toDouble();
        ++*checked;
        // Half of the second decimal is tolerated: rounding noise of the double sum passes, while
        // a difference of 0.01 is reported.
        if (std::abs(header - sum) > 0.005)
            out << QStringLiteral("%1 %2 = %3, its lines' %4 add up to %5")
                       .arg(table, QLatin1String(t.header))
                       .arg(header, 0, 'f', 2)
                       .arg(line)
                       .arg(sum, 0, 'f', 2);
    }
    // The total is the header's own arithmetic on them, on the bills whose totals are listed above
    // (another bill's fdbl columns hold other figures).
    const bool listed = std::any_of(std::begin(kTotals), std::end(kTotals), [&table](const Total &t) {
        return table.compare(QLatin1String(t.master), Qt::CaseInsensitive) == 0;
    });
    if (listed && m.fieldIndex(QStringLiteral("fdblWbMoney")) >= 0 && m.fieldIndex(QStringLiteral("fdbl4")) >= 0) {
        auto v = [&m](const char *f) { return m.value(QLatin1String(f)).toDouble(); };
        // With fdbl2 = 50, fdbl1 = 100 and fdbl4 = 10 the expected total is 140. A stored
        // fdblWbMoney of 139.99 would be reported.
        const double total = v("fdbl2") + v("fdbl1") - v("fdbl4");
        ++*checked;
        if (std::abs(v("fdblWbMoney") - total) > 0.005)
            out << QStringLiteral("%1 fdblWbMoney = %2, fdbl2 + fdbl1 - fdbl4 = %3").arg(table).arg(v("fdblWbMoney"), 0, 'f', 2).arg(total, 0, 'f', 2);
    }
    return out;
}

} // namespace road
