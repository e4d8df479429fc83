// Every road that chooses a party or opens a bill holds the same visibility and rights as the
// picker and the menu, over every registered window of both editions on the demo company:
// - a clerk who may see only some customers (客户查看权限) types another salesman's customer code
//   into every customer box of every document and presses Tab: it is refused as the picker would
//   (the picker does not list it), and the bill keeps no such customer;
// - every drill from a bill of a customer the clerk may not see, to the bills it leads to: none
//   of them is shown to him;
// - every drill (上查, 下查 and the items of their menus) of every window, with the right to see
//   its target window taken away: the command is off when its menu shows, and nothing is looked
//   up or said but the refusal of the right; with the right back it is on again;
// - every list and report, double-clicked on a row of a customer the clerk may not see (the list
//   read before his customers were narrowed): no bill of that customer opens, and he is told why;
// - every copy-from (复制从) of every document, from a new bill with the clerk's own customer typed
//   into it (an item the demo's settings do not offer, under the setting that offers it): the list
//   of earlier bills it shows offers none of such a customer;
// - every push (复制到) of every document, from a bill of such a customer the window still held:
//   refused before anything is made;
// - every customer code box of every condition dialog (a report's, a query's): the other
//   salesman's customer typed is refused with the reason, an unknown code as unknown, the clerk's
//   own taken;
// - every card button (卡) of every document, on a bill of such a customer: his card stays shut.
#include "core/BillNavigation.h"
#include "core/CustomerFilter.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/road/ClerkCustomers.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QHash>
#include <QSet>
#include <QToolButton>
#include <QTest>

using namespace road;

namespace {

const QString kUp = QStringLiteral("上查");
const QString kDown = QStringLiteral("下查");
// What the clerk is told when a bill of a customer he may not see does not open.
const QString kHiddenBill = QStringLiteral("您没有查看该客户单据的权限");

// The customer a stored bill names (its customer code, or the party of a receipt made out to a
// customer), read from the table as the test sees it.
QString billCustomer(const TVazozodarir_OperationDocuFrm &doc, const QString &bill)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    if (bill.isEmpty() || md.KeyField.isEmpty() || md.MasterTableName.isEmpty())
        return {};
    auto r = DM->CON.exec(QStringLiteral("select * from %1 where %2 = :k").arg(md.MasterTableName, md.KeyField),
                          {{QStringLiteral("k"), bill}});
    if (!r.next())
        return {};
    if (const int c = r.indexOf(QStringLiteral("fstrCustomerID")); c >= 0)
        return r.value(c).toString().trimmed();
    const int kind = r.indexOf(QStringLiteral("fstrBillType")), party = r.indexOf(QStringLiteral("fstrSupplyID"));
    if (kind >= 0 && party >= 0 && r.value(kind).toString().trimmed() == QStringLiteral("客户"))
        return r.value(party).toString().trimmed();
    return {};
}

// The window left on a bill the clerk may not see, as it was opened before his customers were
// narrowed: no road opens such a bill for him now.
void openAsBefore(TVazozodarir_OperationDocuFrm &doc, const QString &bill)
{
    CustomerFilterOn = false;
    doc.OpenBill(bill);
    CustomerFilterOn = true;
}

// What a sweep is told and shown: SweepDialogs, counting the windows shown modally. A list of
// earlier bills shown (a picker) is read as the person reads it: the customers of its rows.
class CountingDialogs : public SweepDialogs
{
public:
    int execModal(QWidget *window) override
    {
        if (auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(window)) {
            pickers << picker->objectName();
            picker->show();
            QApplication::processEvents();
            if (db::DataSet *ds = picker->dataSet(); ds && ds->isActive()) {
                ds->fetchAll();
                if (const int c = ds->fieldIndex(QStringLiteral("fstrCustomerID")); c >= 0) {
                    ++pickersNamingCustomers;
                    for (int r = 0; r < ds->recordCount(); ++r)
                        offered << ds->valueAt(r, c).toString().trimmed();
                }
            }
            picker->hide();
        }
        if (window) {
            opened << window->objectName();
            // The customer of the bill a document shows, as the person sees it.
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(window); doc && doc->master()->isActive()
                && !doc->master()->isEmpty()) {
                const QString key = doc->MasterDetailDataSet1->KeyField;
                const QString bill = key.isEmpty() ? QString() : doc->master()->value(key).toString().trimmed();
                const QString customer = billCustomer(*doc, bill);
                if (!customer.isEmpty())
                    customers << customer;
            }
        }
        return SweepDialogs::execModal(window);
    }
    QStringList opened;
    QStringList customers;
    QStringList pickers;
    int pickersNamingCustomers = 0;
    QStringList offered; // the customers of the rows the pickers offered
};

// The demo's bills of the document made out to a customer the clerk may not see, latest first.
QStringList hiddenBills(const TVazozodarir_OperationDocuFrm &doc)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    QStringList hidden;
    if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty())
        return hidden;
    auto r = DM->CON.exec(QStringLiteral("select %1 from %2 order by %1 desc").arg(md.KeyField, md.MasterTableName));
    while (r.next()) {
        const QString bill = r.value(0).toString().trimmed();
        const QString customer = billCustomer(doc, bill);
        if (!customer.isEmpty() && !clerkSees(customer))
            hidden << bill;
    }
    return hidden;
}

// The customer's name as the picker shows it.
QString customerName(const QString &code)
{
    return scalar(DM->CON, QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = :c"), {{QStringLiteral("c"), code}})
        .toString()
        .trimmed();
}

// The confirm button of a window as the person reads it.
QPushButton *confirmButton(QWidget *w)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled() && b->text().remove(u'&').trimmed() == QStringLiteral("确定"))
            return b;
    return nullptr;
}

// Opens the row's bill as a person does in a list: a double click on the row, else a click on the
// row's arrow (the arrow column "PicArr", or the arrow drawn at the left of the first two
// columns); stops at the first that answers (a window shown or a word said).
void openRow(widgets::DataGrid *grid, int row, const QString &field, const CountingDialogs &dlg)
{
    auto answered = [&dlg] { return !dlg.opened.isEmpty() || !dlg.shown.isEmpty(); };
    if (testsupport::doubleClickCell(grid, row, field))
        QApplication::processEvents();
    QList<int> arrows;
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i)->isVisible() && grid->column(i)->fieldName().compare(QLatin1String("PicArr"), Qt::CaseInsensitive) == 0)
            arrows << i;
    arrows << 0 << 1;
    auto *v = grid->view();
    for (int col : arrows) {
        if (answered() || col >= grid->columnCount() || !grid->column(col)->isVisible())
            continue;
        const QRect r = v->visualRect(v->model()->index(row, col));
        if (!r.isValid())
            continue;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 6, r.center().y()));
        QApplication::processEvents();
    }
}

// Closes every window shown since (reports a confirm opened), but the program's own.
void closeWindowsBut(const QSet<QWidget *> &before)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w))
            w->close();
    QApplication::processEvents();
}

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

QString latestBill(const TVazozodarir_OperationDocuFrm &doc)
{
    const TMasterDetailDataSet &md = *doc.MasterDetailDataSet1;
    if (md.KeyField.isEmpty() || md.MasterTableName.isEmpty())
        return {};
    return scalar(DM->CON, QStringLiteral("select max(%1) from %2").arg(md.KeyField, md.MasterTableName)).toString().trimmed();
}

// The drill commands of a window, found by what the person reads: the actions and buttons titled
// 上查 or 下查, and the items of menus so titled (a menu's own entry is not a command).
struct Drill
{
    QAction *action = nullptr;
    QAbstractButton *button = nullptr;
    QString caption;
};

QList<Drill> drillsOf(QWidget *w)
{
    QList<Drill> out;
    auto isDrillTitle = [](QString t) {
        t = t.remove(u'&').trimmed();
        return t == kUp || t == kDown;
    };
    QSet<QAction *> seen;
    for (QMenu *m : w->findChildren<QMenu *>())
        if (isDrillTitle(m->title()))
            for (QAction *a : m->actions())
                if (!a->isSeparator() && !a->menu() && !seen.contains(a)) {
                    seen.insert(a);
                    out.push_back({a, nullptr, m->title() + u'>' + a->text()});
                }
    for (QAction *a : w->findChildren<QAction *>())
        if (isDrillTitle(a->text()) && !a->menu() && !seen.contains(a)) {
            seen.insert(a);
            out.push_back({a, nullptr, a->text()});
        }
    QSet<QAbstractButton *> buttons;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (isDrillTitle(b->text())) {
            buttons.insert(b);
            out.push_back({nullptr, b, b->text() + QStringLiteral("(按钮)")});
        }
    // Every command wired as a drill (it names the window it opens), whatever its caption says.
    for (QAction *a : w->findChildren<QAction *>())
        if (a->property("drillTarget").isValid() && !a->menu() && !seen.contains(a)) {
            seen.insert(a);
            out.push_back({a, nullptr, a->text()});
        }
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->property("drillTarget").isValid() && !buttons.contains(b))
            out.push_back({nullptr, b, b->text() + QStringLiteral("(按钮)")});
    return out;
}

// The menus a person opens to reach the action, outermost first.
QList<QMenu *> menuPath(QAction *a)
{
    QList<QMenu *> path;
    for (QObject *o : a->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o)) {
            path.prepend(m);
            for (QObject *up : m->menuAction()->associatedObjects())
                if (auto *outer = qobject_cast<QMenu *>(up))
                    path.prepend(outer);
            break;
        }
    return path;
}

// Opens the menus down to the action and reads whether the person can click it there.
bool clickableInMenus(QAction *a)
{
    const QList<QMenu *> path = menuPath(a);
    for (QMenu *m : path) {
        m->popup(QPoint(0, 0));
        QApplication::processEvents();
    }
    bool clickable = a->isVisible() && a->isEnabled();
    for (QMenu *m : path)
        clickable = clickable && m->menuAction()->isVisible() && m->menuAction()->isEnabled();
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        (*it)->hide();
    return clickable;
}

} // namespace

class EveryRoadRightsTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

    void addEditions()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("simple") << int(db::Dialect::SQLite);
        if (testsupport::postgresAvailable())
            QTest::newRow("full") << int(db::Dialect::PostgreSQL);
    }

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

    // A customer code typed into any customer box of any document (a new bill, Tab after the
    // code): the other salesman's customer is refused as unknown and the bill does not take it;
    // where the box takes typed codes, the clerk's own customer typed the same way is taken.
    void typedCustomerCodesFollowVisibility_data() { addEditions(); }
    void typedCustomerCodesFollowVisibility()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        limitToClerksCustomers();
        int windows = 0, boxes = 0, typedRoads = 0, refused = 0;
        QStringList skipped, failures;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            ++windows;
            QList<widgets::DbEdit *> found;
            for (widgets::DbEdit *box : doc->findChildren<widgets::DbEdit *>())
                if (box->dataField().compare(QLatin1String("fstrCustomerID"), Qt::CaseInsensitive) == 0
                    || box->property("typedCodeRoad").toBool())
                    found << box;
            if (found.isEmpty())
                continue;
            doc->show();
            QVERIFY(QTest::qWaitForWindowExposed(doc));
            for (widgets::DbEdit *box : found) {
                ++boxes;
                const QString member = name + u'.' + box->objectName();
                CountingDialogs dlg;
                if (!newBill(*doc)) {
                    skipped << member + QStringLiteral(": no new bill to type into");
                    continue;
                }
                const db::DataSet &m = *doc->master();
                const bool customerBox = box->dataField().compare(QLatin1String("fstrCustomerID"), Qt::CaseInsensitive) == 0
                                         || (m.findField(QStringLiteral("fstrBillType"))
                                             && m.value(QStringLiteral("fstrBillType")).toString().trimmed() == QStringLiteral("客户"));
                if (!customerBox) {
                    // A supplier's or staff member's box: the visibility narrows customers only.
                    skipped << member + QStringLiteral(": a supplier or staff box");
                    if (m.isEditing())
                        doc->master()->cancel();
                    continue;
                }
                if (!box->isVisible()) {
                    skipped << member + QStringLiteral(": not on the bill's face");
                    doc->master()->cancel();
                    continue;
                }
                const bool typed = box->property("typedCodeRoad").toBool();
                typedRoads += typed ? 1 : 0;
                typeInto(box, othersCustomer());
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                QApplication::processEvents();
                const QString held = m.value(box->dataField()).toString().trimmed();
                if (held == othersCustomer())
                    failures << member + QStringLiteral(": took the hidden customer ") + othersCustomer();
                else if (typed && !dlg.shown.contains(QStringLiteral("客户不存在,请重新选择客户")))
                    failures << member + QStringLiteral(": refused without the picker's word: ") + dlg.shown.join(u'|');
                else
                    ++refused;
                if (typed) {
                    // The clerk's own customer is taken along the same road.
                    typeInto(box, clerksCustomers().value(1));
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                    QApplication::processEvents();
                    if (m.value(box->dataField()).toString().trimmed() != clerksCustomers().value(1))
                        failures << member + QStringLiteral(": did not take the clerk's own customer: ") + dlg.shown.join(u'|');
                }
                if (doc->master()->isEditing())
                    doc->master()->cancel();
            }
            doc->hide();
        }
        qInfo("%d document windows, %d customer boxes: %d refused the hidden customer (%d typed-code roads), %d skipped: %s",
              windows, boxes, refused, typedRoads, int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // The full edition's documents take typed customer codes; the simple one's take picks.
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(typedRoads > 0, "no typed-code road found");
        QVERIFY2(boxes > 0, "no customer box found");
        QCOMPARE(refused + int(skipped.size()), boxes);
    }

    // Every drill of every document, from the demo's bills of customers the clerk may not see (up
    // to five per drill): the bill it leads to is not shown when it is one of such a customer.
    void drillsShowNoHiddenCustomersBill_data() { addEditions(); }
    void drillsShowNoHiddenCustomersBill()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        limitToClerksCustomers();
        int found = 0, refused = 0;
        QStringList skipped, failures;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            const QList<Drill> drills = drillsOf(doc);
            if (drills.isEmpty())
                continue;
            const QStringList hidden = hiddenBills(*doc);
            for (const Drill &d : drills) {
                ++found;
                const QString member = name + u'.' + d.caption;
                if (hidden.isEmpty()) {
                    skipped << member + QStringLiteral(": the window's bills name no customer");
                    continue;
                }
                bool reached = false;
                for (const QString &bill : hidden.mid(0, 5)) {
                    CountingDialogs dlg;
                    openAsBefore(*doc, bill);
                    doc->show();
                    QApplication::processEvents();
                    if (d.action) {
                        if (!clickableInMenus(d.action))
                            break; // not offered on this edition's bills
                        d.action->trigger();
                    } else if (d.button->isVisible() && d.button->isEnabled()) {
                        QTest::mouseClick(d.button, Qt::LeftButton);
                    } else {
                        break;
                    }
                    QApplication::processEvents();
                    doc->hide();
                    for (const QString &customer : dlg.customers)
                        if (!clerkSees(customer))
                            failures << member + QStringLiteral(" from ") + bill + QStringLiteral(": showed a bill of ") + customer;
                    if (dlg.shown.contains(kHiddenBill)) {
                        reached = true;
                        ++refused;
                        break;
                    }
                    if (!dlg.customers.isEmpty()) {
                        reached = true;
                        break;
                    }
                }
                if (!reached)
                    skipped << member + QStringLiteral(": leads to no bill of a hidden customer in the demo");
            }
        }
        qInfo("%d drills found, %d refused a hidden customer's bill, %d without such a bill: %s", found, refused,
              int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(found > 0, "no drill found");
        // The simple edition's demo leads no drill from such a bill to another bill of a customer.
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(refused > 0, "no drill reached a hidden customer's bill");
    }

    // Every drill of every registered window, the right to see its target taken away: off when
    // its menu (or window) shows, and a click says only that the right is missing.
    void drillsAskTheRightFirst_data() { addEditions(); }
    void drillsAskTheRightFirst()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        int windows = 0, found = 0, checked = 0;
        QStringList skipped, failures;
        // The right to see each registered window, as the rights layer holds it now.
        QHash<QAction *, QVariant> views;
        for (const QString &name : RegisteredWindows())
            if (QAction *view = MainAction(WindowViewRight(name)))
                views.insert(view, view->property("granted"));
        QVERIFY(!views.isEmpty());
        for (const QString &name : RegisteredWindows()) {
            // Panels are the main window's navigation pages, with no bill of their own.
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind == WindowKind::Panel)
                continue;
            QWidget *w = EnsureRegisteredWindow(name);
            if (!w)
                continue;
            ++windows;
            const QList<Drill> drills = drillsOf(w);
            // Lists and reports are made anew at each opening: one without drills goes again.
            const bool madeAnew = kind == WindowKind::List || kind == WindowKind::Report;
            auto dispose = qScopeGuard([w, madeAnew] {
                if (madeAnew)
                    delete w;
            });
            if (drills.isEmpty())
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
            const QString own = WindowViewRight(name);
            for (const Drill &d : drills) {
                ++found;
                QObject *command = d.action ? static_cast<QObject *>(d.action) : d.button;
                const QString member = name + u'.' + d.caption;
                const QString target = command->property("drillTarget").toString();
                if (target.isEmpty())
                    failures << member + QStringLiteral(": a drill that names no target window");
                const QString right = target.isEmpty() ? QString() : WindowViewRight(target);
                if (!target.isEmpty() && !IsWindowRegistered(target)) {
                    skipped << member + QStringLiteral(": ") + target + QStringLiteral(" is not part of this edition");
                    continue;
                }
                if (!target.isEmpty() && right.isEmpty()) {
                    skipped << member + QStringLiteral(": no right governs ") + target;
                    continue;
                }
                if (!target.isEmpty() && right == own) {
                    skipped << member + QStringLiteral(": ") + target + QStringLiteral(" is seen by the window's own right");
                    continue;
                }
                // The clerk holds the right to this window and to none of the others.
                for (auto it = views.cbegin(); it != views.cend(); ++it)
                    it.key()->setProperty("granted", it.key()->objectName() == own ? it.value() : QVariant(false));
                auto regrant = qScopeGuard([&views] {
                    for (auto it = views.cbegin(); it != views.cend(); ++it)
                        it.key()->setProperty("granted", it.value());
                });
                CountingDialogs dlg;
                w->hide();
                if (doc) {
                    const QString bill = latestBill(*doc);
                    if (!bill.isEmpty())
                        doc->OpenBill(bill);
                }
                w->show();
                QApplication::processEvents();
                bool clickable = false;
                if (d.action) {
                    clickable = clickableInMenus(d.action);
                    // A click where the person reaches it, and a trigger that comes all the same
                    // (a shortcut, a menu shown before the rights changed).
                    d.action->trigger();
                } else {
                    clickable = d.button->isVisible() && d.button->isEnabled();
                    if (d.button->isVisible())
                        QTest::mouseClick(d.button, Qt::LeftButton);
                }
                QApplication::processEvents();
                ++checked;
                if (clickable)
                    failures << member + QStringLiteral(": on without the right to see ") + target;
                if (!dlg.opened.isEmpty())
                    failures << member + QStringLiteral(": opened ") + dlg.opened.join(u',') + QStringLiteral(" without the right");
                for (const QString &said : dlg.shown)
                    if (!said.startsWith(QStringLiteral("您没有查看")))
                        failures << member + QStringLiteral(": said \"") + said + QStringLiteral("\" before the right");
                // With the rights back the command is on again.
                regrant.dismiss();
                for (auto it = views.cbegin(); it != views.cend(); ++it)
                    it.key()->setProperty("granted", it.value());
                if (d.action) {
                    // (An action hidden for another reason reads as off: Qt keeps it so.)
                    (void)clickableInMenus(d.action);
                    if (d.action->isVisible() && !d.action->isEnabled())
                        failures << member + QStringLiteral(": stays off with the right held");
                } else {
                    w->hide();
                    w->show();
                    QApplication::processEvents();
                    if (!d.button->isEnabled())
                        failures << member + QStringLiteral(": stays off with the right held");
                }
                w->hide();
            }
        }
        qInfo("%d windows, %d drills found, %d checked without the right, %d skipped: %s", windows, found, checked,
              int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(found > 0, "no drill found");
        QCOMPARE(checked + int(skipped.size()), found);
    }

    // Every list and report of the registry, its rows read as the administrator reads them (the
    // clerk's customers narrowed only after): a double click on a row of a customer the clerk may
    // not see opens no bill of that customer, and says why.
    void listOpensRefuseHiddenCustomersBill_data() { addEditions(); }
    void listOpensRefuseHiddenCustomersBill()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        const QString notList = QStringLiteral("not a list or report");
        const QString noRow = QStringLiteral("shows no row naming a customer the clerk may not see");
        const QString noBill = QStringLiteral("neither a double click nor its arrow opens a bill from its row");
        const QString notMade = QStringLiteral("not made in this edition");
        Reach reach;
        QStringList failures, quiet;
        int refused = 0;
        for (const QString &name : RegisteredWindows()) {
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind != WindowKind::List && kind != WindowKind::Report) {
                reach.left(name, notList);
                continue;
            }
            // The administrator's view: every customer.
            CustomerFilterOn = false;
            IsSuperUser = super;
            CountingDialogs opening;
            const QSet<QWidget *> before = shownWindows();
            QPointer<QWidget> w = EnsureRegisteredWindow(name);
            if (!w) {
                reach.left(name, notMade);
                continue;
            }
            w->show();
            QApplication::processEvents();
            widgets::DataGrid *grid = nullptr;
            int row = -1;
            QString customer;
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                db::DataSet *ds = g->dataSet();
                if (!g->isVisible() || !ds || !ds->isActive())
                    continue;
                ds->fetchAll();
                const int c = ds->fieldIndex(QStringLiteral("fstrCustomerID"));
                for (int r = 0; c >= 0 && r < ds->recordCount() && !grid; ++r) {
                    const QString cu = ds->valueAt(r, c).toString().trimmed();
                    if (!cu.isEmpty() && !clerkSees(cu)) {
                        grid = g;
                        row = r;
                        customer = cu;
                    }
                }
                if (grid)
                    break;
            }
            QString field;
            for (int i = 0; grid && i < grid->columnCount() && field.isEmpty(); ++i)
                if (grid->column(i)->isVisible())
                    field = grid->column(i)->fieldName();
            if (!grid || field.isEmpty()) {
                reach.left(name, noRow);
                closeWindowsBut(before);
                continue;
            }
            limitToClerksCustomers();
            CountingDialogs dlg;
            const QString member = name + QStringLiteral(" row ") + QString::number(row) + QStringLiteral(" (") + customer + u')';
            openRow(grid, row, field, dlg);
            for (const QString &c : dlg.customers)
                if (!clerkSees(c))
                    failures << member + QStringLiteral(": opened a bill of ") + c;
            if (dlg.shown.contains(kHiddenBill)) {
                ++refused;
                reach.reached(name);
            } else if (!dlg.customers.isEmpty()) {
                reach.reached(name);
            } else {
                reach.left(name, noBill);
                quiet << name + (dlg.opened.isEmpty() ? QString() : QStringLiteral(" opened ") + dlg.opened.join(u','));
            }
            closeWindowsBut(before);
        }
        QStringList faults;
        qInfo("%s; %d refused; rows that open no bill: %s",
              qPrintable(reach.report(QStringLiteral("list opens"), {notList, noRow, noBill, notMade}, faults)), refused,
              qPrintable(quiet.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The simple edition's demo lists no bill of a customer the clerk may not see.
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(refused > 0, "no list's open reached a bill of a hidden customer");
    }

    // Every list and report of the registry opened by the clerk: every row of every grid it shows
    // names only customers he may see (by a customer code column, else by a customer name column),
    // where the administrator, opening it the same way, is shown a row of another customer.
    void listsShowOnlyVisibleCustomersRows_data() { addEditions(); }
    void listsShowOnlyVisibleCustomersRows()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        const QString notList = QStringLiteral("not a list or report");
        const QString notMade = QStringLiteral("not made in this edition");
        const QString noCustomer = QStringLiteral("its rows name no customer");
        const QString noHidden = QStringLiteral("shows the administrator no row of a customer the clerk may not see");
        // The customers of every row of every grid the window shows, with the grid and row naming
        // each; false when no grid names a customer.
        const RowCustomers customersOf(RowCustomers::Direct);
        auto rowsCustomers = [&customersOf](QWidget *w, QList<QPair<QString, QString>> &out) { return customersOf.read(w, out); };
        auto openFresh = [](const QString &name) -> QPointer<QWidget> {
            QPointer<QWidget> w = EnsureRegisteredWindow(name);
            if (w) {
                w->show();
                QApplication::processEvents();
            }
            return w;
        };
        auto closeAll = [](QPointer<QWidget> &w, const QSet<QWidget *> &before) {
            closeWindowsBut(before);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The next opening reads its rows afresh.
            delete w.data();
        };
        Reach reach;
        QStringList failures;
        int rows = 0;
        for (const QString &name : RegisteredWindows()) {
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind != WindowKind::List && kind != WindowKind::Report) {
                reach.left(name, notList);
                continue;
            }
            CustomerFilterOn = false;
            IsSuperUser = super;
            CountingDialogs adminDlg;
            const QSet<QWidget *> before = shownWindows();
            QPointer<QWidget> w = openFresh(name);
            if (!w) {
                reach.left(name, notMade);
                continue;
            }
            QList<QPair<QString, QString>> seen;
            const bool naming = rowsCustomers(w, seen);
            closeAll(w, before);
            if (!naming) {
                reach.left(name, noCustomer);
                continue;
            }
            if (std::none_of(seen.cbegin(), seen.cend(), [](const auto &s) { return !clerkSees(s.second); })) {
                reach.left(name, noHidden);
                continue;
            }
            limitToClerksCustomers();
            CountingDialogs dlg;
            w = openFresh(name);
            QVERIFY2(w, qPrintable(name));
            QList<QPair<QString, QString>> shown;
            rowsCustomers(w, shown);
            rows += int(shown.size());
            // The window and its first row of a hidden customer: the message stays whole.
            for (const auto &s : shown)
                if (!clerkSees(s.second)) {
                    failures << name + u' ' + s.first + QStringLiteral(" shows customer ") + s.second;
                    break;
                }
            reach.reached(name);
            closeAll(w, before);
        }
        QStringList faults;
        qInfo("%s; %d rows shown to the clerk", qPrintable(reach.report(QStringLiteral("list rows"), {notList, notMade, noCustomer, noHidden}, faults)),
              rows);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(reach.reachedCount() > 0, "no list showed the administrator a row of a hidden customer");
    }

    // Every copy-from (复制从) of every document, from a new bill: the earlier bills it lists name
    // no customer the clerk may not see.
    void copyFromOffersNoHiddenCustomersBill_data() { addEditions(); }
    void copyFromOffersNoHiddenCustomersBill()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        limitToClerksCustomers();
        const QString noNewBill = QStringLiteral("no new bill to copy into");
        const QString notOffered = QStringLiteral("not offered on a new bill");
        const QString noCustomer = QStringLiteral("lists bills that name no customer");
        const QString noList = QStringLiteral("shows no list of bills");
        const QStringList listed{noNewBill, notOffered, noCustomer, noList};
        int found = 0, checked = 0, offeredRows = 0;
        QStringList skipped, failures;
        // The settings an administrator ticks, as the settings window names them.
        QStringList settingKeys;
        if (QWidget *settings = EnsureRegisteredWindow(QStringLiteral("TSyst_SystemSetFrm")))
            for (QCheckBox *tick : settings->findChildren<QCheckBox *>())
                if (!tick->objectName().isEmpty())
                    settingKeys << tick->objectName();
        QVERIFY2(!settingKeys.isEmpty(), "the settings window shows no tick box");
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            QList<QAction *> items;
            for (QAction *a : doc->CopyFrmPop->actions())
                if (!a->isSeparator() && !a->menu())
                    items << a;
            if (items.isEmpty())
                continue;
            doc->show();
            QVERIFY(QTest::qWaitForWindowExposed(doc));
            // One road tried from a new bill: false when the item is not offered there.
            auto sweep = [&](QAction *item, const QString &member) {
                CountingDialogs dlg;
                // The window on no bill, as the menu opens it, whatever an earlier road left.
                if (doc->master()->isEditing())
                    doc->master()->cancel();
                doc->OpenBill(QString());
                QApplication::processEvents();
                if (!newBill(*doc)) {
                    skipped << member + QStringLiteral(": ") + noNewBill
                                   + (dlg.shown.isEmpty() ? QString() : QStringLiteral(" (") + dlg.shown.join(u'|') + u')');
                    return true;
                }
                QApplication::processEvents();
                // A bill that copies from its party's bills asks for the party first: the clerk
                // types his own customer into the bill's customer box, as he would.
                {
                    const db::DataSet &m = *doc->master();
                    for (widgets::DbEdit *box : doc->findChildren<widgets::DbEdit *>()) {
                        const bool customerBox = box->dataField().compare(QLatin1String("fstrCustomerID"), Qt::CaseInsensitive) == 0
                                                 || (box->property("typedCodeRoad").toBool() && m.findField(QStringLiteral("fstrBillType"))
                                                     && m.value(QStringLiteral("fstrBillType")).toString().trimmed() == QStringLiteral("客户"));
                        // A box that takes picks only is left to its picker.
                        if (!customerBox || !box->property("typedCodeRoad").toBool() || !box->isVisible() || !box->isEnabled()
                            || box->isReadOnly())
                            continue;
                        typeInto(box, clerksCustomers().value(1));
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                        QApplication::processEvents();
                        if (m.value(box->dataField()).toString().trimmed() != clerksCustomers().value(1))
                            failures << member + QStringLiteral(": ") + box->objectName() + QStringLiteral(" did not keep the clerk's own customer: ")
                                            + dlg.shown.join(u'|');
                        break;
                    }
                }
                const bool clicked = clickMenuItem(doc->CopyFromBtn, item);
                if (clicked) {
                    QApplication::processEvents();
                    for (const QString &c : dlg.offered)
                        if (!clerkSees(c)) {
                            failures << member + QStringLiteral(": offered a bill of ") + c;
                            break;
                        }
                    for (const QString &c : dlg.customers)
                        if (!clerkSees(c))
                            failures << member + QStringLiteral(": showed a bill of ") + c;
                    offeredRows += int(dlg.offered.size());
                    if (dlg.pickersNamingCustomers > 0)
                        ++checked;
                    else
                        skipped << member + QStringLiteral(": ") + (dlg.pickers.isEmpty() ? noList : noCustomer)
                                       + (dlg.shown.isEmpty() ? QString() : QStringLiteral(" (") + dlg.shown.join(u'|') + u')');
                }
                if (doc->master()->isEditing())
                    doc->master()->cancel();
                QApplication::processEvents();
                return clicked;
            };
            for (QAction *item : items) {
                ++found;
                const QString member = name + QStringLiteral(".复制从>") + item->text();
                if (sweep(item, member))
                    continue;
                // Not offered with the demo's settings: an item that a setting offers (the source a
                // bill copies from is a setting) is swept with the first setting, of the tick boxes
                // of the settings window the demo leaves off, that offers it alone.
                QString offering;
                for (const QString &key : settingKeys) {
                    const QString was = OptionList.value(key);
                    if (was == QStringLiteral("-1"))
                        continue;
                    OptionList.insert(key, QStringLiteral("-1"));
                    doc->CopyFrmPop->popup(doc->CopyFromBtn->mapToGlobal(QPoint(0, doc->CopyFromBtn->height())));
                    QApplication::processEvents();
                    const bool offered = item->isVisible();
                    doc->CopyFrmPop->hide();
                    OptionList.insert(key, was);
                    if (offered) {
                        offering = key;
                        break;
                    }
                }
                if (offering.isEmpty()) {
                    skipped << member + QStringLiteral(": ") + notOffered + QStringLiteral(" under any setting");
                    continue;
                }
                const QString was = OptionList.value(offering);
                OptionList.insert(offering, QStringLiteral("-1"));
                const bool clicked = sweep(item, member + QStringLiteral(" (") + offering + QStringLiteral(" on)"));
                OptionList.insert(offering, was);
                doc->CopyFrmPop->popup(QPoint(0, 0)); // the items follow the settings again
                doc->CopyFrmPop->hide();
                if (!clicked)
                    failures << member + QStringLiteral(": offered with ") + offering + QStringLiteral(" on, but not clicked from a new bill");
            }
            doc->hide();
        }
        qInfo("%d copy-from roads found, %d listed bills naming customers (%d rows, the clerk's own only), %d skipped: %s",
              found, checked, offeredRows, int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        for (const QString &s : skipped)
            QVERIFY2(std::any_of(listed.cbegin(), listed.cend(), [&s](const QString &why) { return s.contains(QStringLiteral(": ") + why); }),
                     qPrintable(s));
        QCOMPARE(checked + int(skipped.size()), found);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(checked > 0, "no copy-from listed bills naming customers");
    }

    // Every push (复制到) of every document, from an audited bill of a customer the clerk may not
    // see that the window still held: nothing is offered to push, and the clerk is told why.
    void pushesFromHiddenCustomersBillRefused_data() { addEditions(); }
    void pushesFromHiddenCustomersBillRefused()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        limitToClerksCustomers();
        int found = 0, refused = 0;
        QStringList skipped, failures;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            QList<QAction *> items;
            for (QAction *a : doc->CopyToPop->actions())
                if (!a->isSeparator() && !a->menu())
                    items << a;
            if (items.isEmpty())
                continue;
            // An audited bill of a hidden customer: the push command is on for audited bills.
            QString bill;
            for (const QString &b : hiddenBills(*doc)) {
                openAsBefore(*doc, b);
                if (doc->master()->isActive() && !doc->master()->isEmpty()
                    && doc->master()->value(QStringLiteral("fbitIsCheck")).toBool()) {
                    bill = b;
                    break;
                }
            }
            found += int(items.size());
            if (bill.isEmpty()) {
                for (QAction *item : items)
                    skipped << name + QStringLiteral(".复制到>") + item->text()
                                   + QStringLiteral(": the demo holds no audited bill of a hidden customer");
                continue;
            }
            doc->show();
            QVERIFY(QTest::qWaitForWindowExposed(doc));
            for (QAction *item : items) {
                const QString member = name + QStringLiteral(".复制到>") + item->text() + QStringLiteral(" from ") + bill;
                openAsBefore(*doc, bill);
                QApplication::processEvents();
                CountingDialogs dlg;
                if (clickMenuItem(doc->CopyToBtn, item))
                    failures << member + QStringLiteral(": offered and clicked");
                QApplication::processEvents();
                for (const QString &c : dlg.customers)
                    if (!clerkSees(c))
                        failures << member + QStringLiteral(": showed a bill of ") + c;
                if (dlg.shown.contains(kHiddenBill))
                    ++refused;
                else if (!doc->CopyToBtn->isEnabled())
                    skipped << member + QStringLiteral(": 复制到 is off on the bill");
                else
                    failures << member + QStringLiteral(": not refused with the reason, said: ") + dlg.shown.join(u'|');
                if (QMenu *m = doc->CopyToPop; m->isVisible())
                    m->hide();
            }
            doc->hide();
        }
        qInfo("%d push roads found, %d refused, %d skipped: %s", found, refused, int(skipped.size()),
              qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(refused + int(skipped.size()), found);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY2(refused > 0, "no push was tried from a hidden customer's bill");
    }

    // Every customer code box of every registered dialog and window that is no document (a
    // report's or query's conditions), found by its label as a person reads it: a code typed and
    // left with Tab is looked up as the picker's choice would be. The clerk's own customer stands;
    // the other salesman's customer is refused with the reason ("您没有查看该客户单据的权限"), an
    // unknown code as unknown, the box emptied either way; the other's customer typed and confirmed
    // at once (a click on 确定) is refused too. A customer name box a clerk types into (a filter
    // dialog's 客户名称 with its picker button beside it) takes a typed code the same way and then
    // shows the customer's name. Every box that looks typed codes up is reached.
    void conditionsRefuseHiddenCustomerCode_data() { addEditions(); }
    void conditionsRefuseHiddenCustomerCode()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        limitToClerksCustomers();
        const QStringList customerLabels{QStringLiteral("客户"), QStringLiteral("客户编号"), QStringLiteral("客户代码")};
        const QString nameLabel = QStringLiteral("客户名称");
        const QString unknownWords = QStringLiteral("客户不存在,请重新选择客户");
        // A code that names no customer of the demo.
        QString unknown = QStringLiteral("KH9901");
        while (scalar(DM->CON, QStringLiteral("select count(*) from Customer where fstrCustomerID = :c"), {{QStringLiteral("c"), unknown}}).toInt() > 0)
            unknown += u'9';
        struct Case
        {
            QString code, refusal; // an empty refusal: the code stands
        };
        // Another salesman's customer, as the edition's demo holds one.
        const QString hidden = scalar(DM->CON, QStringLiteral("select min(fstrCustomerID) from Customer where fstrCustomerID not in (:a, :b, :c)"),
                                      {{QStringLiteral("a"), clerksCustomers().value(0)},
                                       {QStringLiteral("b"), clerksCustomers().value(1)},
                                       {QStringLiteral("c"), clerksCustomers().value(2)}})
                                   .toString()
                                   .trimmed();
        QVERIFY2(!hidden.isEmpty(), "the demo has no customer of another salesman");
        const QList<Case> cases{{hidden, kHiddenBill}, {unknown, unknownWords}, {clerksCustomers().value(1), {}}};
        int windows = 0, boxes = 0, checked = 0, marked = 0, named = 0;
        QStringList skipped, failures;
        for (const QString &name : RegisteredWindows()) {
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind == WindowKind::Document || kind == WindowKind::Picker || kind == WindowKind::Panel)
                continue;
            const QSet<QWidget *> before = shownWindows();
            CountingDialogs opening;
            QPointer<QWidget> w = EnsureRegisteredWindow(name);
            if (!w)
                continue;
            ++windows;
            w->show();
            QApplication::processEvents();
            QList<QLineEdit *> found;
            QSet<QLineEdit *> nameBoxes; // boxes that show the customer's name once his code is taken
            for (QLabel *l : w->findChildren<QLabel *>()) {
                const QString label = l->text().remove(u'&').remove(u'：').remove(u':').trimmed();
                if (l->isVisible() && customerLabels.contains(label))
                    if (QLineEdit *box = boxBeside(l); box && !found.contains(box))
                        found << box;
            }
            // A name box counts in a condition dialog confirmed with 确定 that has no code box of its
            // own to type into.
            if (found.isEmpty() && confirmButton(w))
                for (QLabel *l : w->findChildren<QLabel *>())
                    if (l->isVisible() && l->text().remove(u'&').remove(u'：').remove(u':').trimmed() == nameLabel)
                        if (QLineEdit *box = boxBeside(l); box && !found.contains(box)) {
                            found << box;
                            nameBoxes.insert(box);
                            ++named;
                        }
            // The boxes the window marks as looking typed customer codes up, shown to the clerk.
            for (QLineEdit *e : w->findChildren<QLineEdit *>())
                if (e->isVisible() && e->property("typedCustomerCondition").toBool()) {
                    ++marked;
                    if (!found.contains(e))
                        failures << name + u'.' + e->objectName() + QStringLiteral(": a customer code box no label names");
                }
            for (QLineEdit *box : found) {
                ++boxes;
                const QString member = name + u'.' + box->objectName();
                QPushButton *ok = confirmButton(w);
                if (!ok) {
                    skipped << member + QStringLiteral(": no 确定 to confirm it");
                    continue;
                }
                bool whole = true;
                if (!box->property("typedCustomerCondition").toBool())
                    failures << member + QStringLiteral(": a customer code box that does not look typed codes up");
                for (const Case &c : cases) {
                    if (!w || !box || !w->isVisible())
                        break;
                    CountingDialogs dlg;
                    typeInto(box, c.code);
                    if (box->text().trimmed() != c.code) {
                        failures << member + QStringLiteral(": dropped the typed code ") + c.code;
                        whole = false;
                        break;
                    }
                    const QString focusAtTab = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                    QApplication::processEvents();
                    for (const QString &shownCustomer : dlg.customers)
                        if (!clerkSees(shownCustomer))
                            failures << member + QStringLiteral(": showed a bill of ") + shownCustomer;
                    const QString held = box ? box->text().trimmed() : QString();
                    const QString shows = nameBoxes.contains(box) ? customerName(c.code) : c.code;
                    if (c.refusal.isEmpty() && (!dlg.shown.isEmpty() || held != shows)) {
                        failures << member + QStringLiteral(": did not keep the clerk's own customer ") + c.code
                                        + QStringLiteral(", holds \"") + held + QStringLiteral("\", said: ") + dlg.shown.join(u'|');
                        whole = false;
                    } else if (!c.refusal.isEmpty() && (!dlg.shown.contains(c.refusal) || held == c.code)) {
                        failures << member + u' ' + c.code + QStringLiteral(": not refused with \"") + c.refusal + QStringLiteral("\", holds \"")
                                        + held + QStringLiteral("\", said: ") + dlg.shown.join(u'|') + QStringLiteral(" (Tab pressed in ")
                                        + focusAtTab + u')';
                        whole = false;
                    }
                }
                // Typed and confirmed at once: refused before anything opens.
                if (w && box && w->isVisible() && ok->isVisible()) {
                    CountingDialogs dlg;
                    typeInto(box, hidden);
                    QTest::mouseClick(ok, Qt::LeftButton);
                    QApplication::processEvents();
                    for (const QString &shownCustomer : dlg.customers)
                        if (!clerkSees(shownCustomer))
                            failures << member + QStringLiteral(": showed a bill of ") + shownCustomer;
                    if (!dlg.shown.contains(kHiddenBill)) {
                        failures << member + QStringLiteral(": confirmed the hidden customer ") + hidden + QStringLiteral(", said: ")
                                        + dlg.shown.join(u'|') + QStringLiteral(", opened: ") + dlg.opened.join(u',');
                        whole = false;
                    }
                }
                checked += whole ? 1 : 0;
                closeWindowsBut(before);
                if (!w)
                    break;
                w->show();
                QApplication::processEvents();
            }
            closeWindowsBut(before);
        }
        qInfo("%d windows, %d customer condition boxes (%d of them name boxes; %d marked as looking typed codes up): %d kept the "
              "clerk's own and refused the hidden and the unknown, %d skipped: %s",
              windows, boxes, named, marked, checked, int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(checked > 0, "no customer condition box took typing");
        QCOMPARE(checked + int(skipped.size()), boxes);
        QCOMPARE(marked, boxes);
    }

    // Every card button (卡) of every document, on a bill of a customer the clerk may not see
    // that the window still held: the customer's card does not open, and he is told why; on a bill
    // of his own customer the same click opens the card.
    void cardButtonsRefuseHiddenCustomer_data() { addEditions(); }
    void cardButtonsRefuseHiddenCustomer()
    {
        QFETCH(int, dialect);
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        const bool super = IsSuperUser;
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        limitToClerksCustomers();
        const QString card = QStringLiteral("TBaseData_CustomerCard_DocuFrm");
        const QString refusal = QStringLiteral("您没有查看该客户信息的权限");
        const QString noHidden = QStringLiteral("the demo holds no bill of a hidden customer");
        const QString notShown = QStringLiteral("not shown on such a bill");
        int found = 0, refused = 0, opened = 0;
        QStringList skipped, failures;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            if (!doc)
                continue;
            QList<QToolButton *> buttons;
            for (QToolButton *b : doc->findChildren<QToolButton *>())
                if (b->text().remove(u'&').trimmed() == QStringLiteral("卡"))
                    buttons << b;
            if (buttons.isEmpty())
                continue;
            // A bill of a hidden customer, and one of the clerk's own (the newest of each).
            const QStringList hidden = hiddenBills(*doc);
            QString own;
            {
                const TMasterDetailDataSet &md = *doc->MasterDetailDataSet1;
                auto r = DM->CON.exec(QStringLiteral("select %1 from %2 order by %1 desc").arg(md.KeyField, md.MasterTableName));
                while (own.isEmpty() && r.next())
                    if (clerkSees(billCustomer(*doc, r.value(0).toString().trimmed())))
                        own = r.value(0).toString().trimmed();
            }
            doc->show();
            QVERIFY(QTest::qWaitForWindowExposed(doc));
            for (QToolButton *b : buttons) {
                ++found;
                const QString member = name + u'.' + b->objectName();
                if (hidden.isEmpty()) {
                    skipped << member + QStringLiteral(": ") + noHidden;
                    continue;
                }
                openAsBefore(*doc, hidden.first());
                QApplication::processEvents();
                if (!b->isVisible() || !b->isEnabled()) {
                    skipped << member + QStringLiteral(": ") + notShown;
                    continue;
                }
                CountingDialogs dlg;
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                if (dlg.opened.contains(card))
                    failures << member + QStringLiteral(" on ") + hidden.first() + QStringLiteral(": opened the card of ")
                                    + billCustomer(*doc, hidden.first());
                else if (!dlg.shown.contains(refusal))
                    failures << member + QStringLiteral(" on ") + hidden.first() + QStringLiteral(": refused without the reason: ")
                                    + dlg.shown.join(u'|');
                else
                    ++refused;
                // The clerk's own customer's card opens along the same road.
                if (!own.isEmpty() && doc->OpenBill(own)) {
                    QApplication::processEvents();
                    CountingDialogs mine;
                    if (b->isVisible() && b->isEnabled())
                        QTest::mouseClick(b, Qt::LeftButton);
                    QApplication::processEvents();
                    if (mine.opened.contains(card))
                        ++opened;
                    else if (b->isVisible())
                        failures << member + QStringLiteral(" on ") + own + QStringLiteral(": the clerk's own customer's card did not open: ")
                                        + mine.shown.join(u'|');
                }
            }
            doc->hide();
        }
        qInfo("%d card buttons found: %d refused a hidden customer's card, %d opened the clerk's own, %d skipped: %s", found,
              refused, opened, int(skipped.size()), qPrintable(skipped.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        for (const QString &s : skipped)
            QVERIFY2(s.contains(QStringLiteral(": ") + noHidden) || s.contains(QStringLiteral(": ") + notShown), qPrintable(s));
        QCOMPARE(refused + int(skipped.size()), found);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL) {
            QVERIFY2(refused > 0, "no card button was tried on a hidden customer's bill");
            QVERIFY2(opened > 0, "no card button opened the clerk's own customer's card");
        }
    }
};

TAVREL_TEST(EveryRoadRightsTest);
#include "EveryRoadRightsTest.moc"
