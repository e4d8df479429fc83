// Every road that chooses a party or opens a bill holds the same visibility and rights as the
// picker and the menu, over every registered window of both editions on the demo company:
// - a clerk who may see only some customers (客户查看权限) types another salesman's customer code
//   into every customer box of every document and presses Tab: it is refused as the picker would
//   (the picker does not list it), and the bill keeps no such customer;
// - every drill from a bill of a customer the clerk may not see, to the bills it leads to: none
//   of them is shown to him;
// - every drill (上查, 下查 and the items of their menus) of every window, with the right to see
//   its target window taken away: the command is off when its menu shows, and nothing is looked
//   up or said but the refusal of the right; with the right back it is on again.
#include "core/BillNavigation.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DbEdit.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QHash>
#include <QSet>
#include <QTest>

using namespace road;

namespace {

const QStringList kClerksCustomers{QStringLiteral("DL0001"), QStringLiteral("KH0001"), QStringLiteral("KH0003")};
const QString kOthersCustomer = QStringLiteral("KH0004");
const QString kUp = QStringLiteral("上查");
const QString kDown = QStringLiteral("下查");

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

bool clerkSees(const QString &customer)
{
    return kClerksCustomers.contains(customer);
}

// The logged-in user becomes a clerk who sees only his salesman's customers.
void limitToClerksCustomers()
{
    DM->CON.execute(QStringLiteral("delete from CustomerPower where fstrUserid = :u"), {{QStringLiteral("u"), LoginUserId}});
    for (const QString &c : kClerksCustomers)
        DM->CON.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values (:u, :c)"),
                        {{QStringLiteral("u"), LoginUserId}, {QStringLiteral("c"), c}});
    IsSuperUser = false;
    CustomerFilterOn = true;
    BuildCustomerFilter();
}

// What a sweep is told and shown: SweepDialogs, counting the windows shown modally.
class CountingDialogs : public SweepDialogs
{
public:
    int execModal(QWidget *window) override
    {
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
};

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
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (isDrillTitle(b->text()))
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
                typeInto(box, kOthersCustomer);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                QApplication::processEvents();
                const QString held = m.value(box->dataField()).toString().trimmed();
                if (held == kOthersCustomer)
                    failures << member + QStringLiteral(": took the hidden customer ") + kOthersCustomer;
                else if (typed && !dlg.shown.contains(QStringLiteral("客户不存在,请重新选择客户")))
                    failures << member + QStringLiteral(": refused without the picker's word: ") + dlg.shown.join(u'|');
                else
                    ++refused;
                if (typed) {
                    // The clerk's own customer is taken along the same road.
                    typeInto(box, kClerksCustomers.value(1));
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
                    QApplication::processEvents();
                    if (m.value(box->dataField()).toString().trimmed() != kClerksCustomers.value(1))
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
            // The demo's bills of the window made out to a customer the clerk may not see.
            const TMasterDetailDataSet &md = *doc->MasterDetailDataSet1;
            QStringList hidden;
            if (!md.KeyField.isEmpty() && !md.MasterTableName.isEmpty()) {
                auto r = DM->CON.exec(QStringLiteral("select %1 from %2 order by %1 desc").arg(md.KeyField, md.MasterTableName));
                while (r.next()) {
                    const QString bill = r.value(0).toString().trimmed();
                    const QString customer = billCustomer(*doc, bill);
                    if (!customer.isEmpty() && !clerkSees(customer))
                        hidden << bill;
                }
            }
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
                    doc->OpenBill(bill);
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
                    if (dlg.shown.contains(QStringLiteral("您没有查看该客户单据的权限"))) {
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
};

TAVREL_TEST(EveryRoadRightsTest);
#include "EveryRoadRightsTest.moc"
