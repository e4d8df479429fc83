/*
 * Drives the system options window, the accounting period rules and the workstation settings
 * window through their real widgets, then checks the result in the database, the settings file or
 * the login's global values. Most window tests make a scratch database, publish it as the common
 * connection, script the answers to the coming question boxes, act on the form and then read the
 * tables with a separate query, so that what the screen shows and what was saved can be told
 * apart. Login date, current period, log writer, main window and form colour are process-wide, so
 * tests set them before use and guards or closing steps put several of them back. An answer has to
 * be scripted before the click that raises its question.
 */
#include "core/AccountPeriods.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/LoginContext.h"
#include "core/Syst_SystemSetUnt.h"
#include "core/Syst_UserSetUnt.h"
#include "core/SourceBasis.h"
#include "login/LoginRules.h"
#include "login/SimpleData.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/system/IniFile.h"
#include "platform/data/DbError.h"
#include "tests/support/GridTyping.h"
#include "platform/widgets/CaptionBar.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using testsupport::ScratchDb;

namespace {
// Publishes a test's connection for the forms, which are built without one. It is declared after
// the scratch database and before the form, so destruction runs form first, then this reset, then
// the database, and the common pointer does not outlive the connection it points to.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection()
    {
        // Runs also when a failed QVERIFY returns early, so the next test does not start with this
        // test's connection or login values.
        SetCommonConnection(nullptr);
        ResetLoginContext();
    }
};

QString stored(db::Connection &con, const QString &key)
{
    auto r = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = :k"), {{QStringLiteral("k"), key}});
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}

// Reads the saved periods of a year past the form's own query, so edits still waiting in the grid
// do not show here. The year is taken from the first four characters of the id and not from the
// dates: 200901 belongs to 2009 even when it starts on 2008-12-26.
QList<AccountPeriodRow> storedPeriods(db::Connection &con, int year)
{
    QList<AccountPeriodRow> out;
    auto r = con.exec(QStringLiteral("select fstrPeriodID, fdatStart, fdatEnd from AccountPeriod where substr(fstrPeriodID, 1, 4) = :y "
                                     "order by fstrPeriodID"),
                      {{QStringLiteral("y"), QString::number(year)}});
    // The id is trimmed because a fixed-width column may hand it back padded, and the dates go
    // through parseDateTime so that the engines' different date values compare as plain days.
    while (r.next())
        out << AccountPeriodRow{r.value(0).toString().trimmed(), db::Field::parseDateTime(r.value(1)).date(),
                                db::Field::parseDateTime(r.value(2)).date()};
    return out;
}
// The widgets on the row of `w` in its group box, left to right: a check box as "key:text", a
// label as its text, any other control as its key.
QStringList rowOf(QWidget *w)
{
    // A control that does not sit directly in a group box gives an empty list, which then fails
    // the caller's comparison instead of crashing.
    auto *box = qobject_cast<QGroupBox *>(w->parentWidget());
    if (!box)
        return {};
    // The row is the horizontal line through the middle of the widget; whatever that line crosses
    // counts as being on the row, so controls of different heights still belong together.
    const int y = w->mapTo(box, w->rect().center()).y();
    QList<QWidget *> on;
    for (QWidget *c : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect r(c->mapTo(box, QPoint(0, 0)), c->size());
        // Widgets on a tab page that is not current are not visible, so the page must be brought
        // to the front before calling this, or the row comes back empty.
        if (c->isVisible() && r.top() <= y && r.bottom() >= y)
            on << c;
    }
    // Children come in the order they were created, which need not be their order on screen, hence
    // the sort by x.
    std::sort(on.begin(), on.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QStringList out;
    for (QWidget *c : on) {
        if (auto *cb = qobject_cast<QCheckBox *>(c))
            out << cb->objectName() + u':' + cb->text();
        else if (auto *l = qobject_cast<QLabel *>(c))
            out << l->text();
        else
            out << c->objectName();
    }
    return out;
}

// Right-clicks the cell of the period grid and chooses "删除" from its menu.
void deleteByMenu(widgets::DataGrid *grid, int row)
{
    // QVERIFY in a helper returns from the helper alone: the test is marked as failed, but its
    // caller carries on with the next line.
    QVERIFY(testsupport::clickCell(grid, row, QStringLiteral("fstrPeriodID")));
    bool chosen = false;
    // The click is queued before the menu is opened, because a menu that runs its own event loop
    // would hold up sendEvent below until it closes. The timer then fires inside that loop and
    // finds the menu as the active popup.
    QTimer::singleShot(50, [&chosen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup open, chosen stays false and the QTRY_VERIFY below reports it after its
        // timeout.
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("删除")) {
                // The click goes to the drawn place of the action instead of triggering it
                // directly, so an entry that a user could not click does not pass.
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                chosen = true;
                return;
            }
    });
    auto *v = grid->view();
    // The column is the one clickCell made current. visualRect is in viewport coordinates, which
    // is why the event is sent to the viewport and its global position is mapped from there.
    const QRect cell = v->visualRect(v->model()->index(row, grid->currentColumn()));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, cell.center(), v->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(v->viewport(), &menuEvent);
    QTRY_VERIFY(chosen);
    // Gives work that the menu action left in the event queue time to run before the caller looks
    // at the grid.
    QTest::qWait(20);
}
} // namespace

// Qt Test runs each private slot as a test; where a slot has a partner ending in _data, that
// partner runs first and the test is repeated for each row it adds. The tests do not build on each
// other's data: those that need a database make a new one.
class SystemSetTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a year, the first day of its first period and the ids already present, then
    // the expected number of missing periods and the dates of one of them. An empty id means that
    // there is no period to look up.
    void periods_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("calendar months") << 2026 << QDate(2026, 1, 1) << QStringList() << 12 << "202602" << QDate(2026, 2, 1)
                                         << QDate(2026, 2, 28);
        QTest::newRow("December") << 2026 << QDate(2026, 1, 1) << QStringList() << 12 << "202612" << QDate(2026, 12, 1)
                                  << QDate(2026, 12, 31);
        // Period n starts n-1 months after the given start, while the id takes its year from the
        // year argument: starting on 2008-12-26 for 2009, the first period is 200901 and ends on
        // 2009-01-25, the day before the next 26th.
        QTest::newRow("26th, first") << 2009 << QDate(2008, 12, 26) << QStringList() << 12 << "200901" << QDate(2008, 12, 26)
                                     << QDate(2009, 1, 25);
        QTest::newRow("26th, last") << 2009 << QDate(2008, 12, 26) << QStringList() << 12 << "200912" << QDate(2009, 11, 26)
                                    << QDate(2009, 12, 25);
        // The 29th exists in February 2024, so that period starts on it and runs to 28 March, the
        // day before March's own 29th.
        QTest::newRow("29th, leap February") << 2024 << QDate(2024, 1, 29) << QStringList() << 12 << "202402"
                                             << QDate(2024, 2, 29) << QDate(2024, 3, 28);
        // February 2025 has no 29th, so the start falls back to the 28th. March returns to the
        // 29th, which shows that the shortened day is not carried on to later months.
        QTest::newRow("29th, common February") << 2025 << QDate(2025, 1, 29) << QStringList() << 12 << "202502"
                                               << QDate(2025, 2, 28) << QDate(2025, 3, 28);
        // A shortened start also moves the end of the period before it: February starts on the
        // 28th instead of the 30th, so January ends on the 27th.
        QTest::newRow("30th, February") << 2026 << QDate(2026, 1, 30) << QStringList() << 12 << "202601" << QDate(2026, 1, 30)
                                        << QDate(2026, 2, 27);
        // March has a 31st and starts on it, April has to start on the 30th, so March ends on 29
        // April.
        QTest::newRow("31st, into April") << 2026 << QDate(2026, 1, 31) << QStringList() << 12 << "202603"
                                          << QDate(2026, 3, 31) << QDate(2026, 4, 29);
        // The same border seen from April: it starts on its last day, the 30th, and runs to 30 May
        // because May starts on the 31st again.
        QTest::newRow("31st, April") << 2026 << QDate(2026, 1, 31) << QStringList() << 12 << "202604" << QDate(2026, 4, 30)
                                     << QDate(2026, 5, 30);
        // Two of the twelve ids are present, which leaves ten. 202602 keeps the dates it would
        // have in a full year, so the gaps do not shift the periods around them.
        QTest::newRow("only missing") << 2026 << QDate(2026, 1, 1) << QStringList{"202601", "202605"} << 10 << "202602"
                                      << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("all there") << 2026 << QDate(2026, 1, 1)
                                   << QStringList{"202601", "202602", "202603", "202604", "202605", "202606", "202607",
                                                  "202608", "202609", "202610", "202611", "202612"}
                                   << 0 << QString() << QDate() << QDate();
    }
    // Periods join without gap or overlap for every start day, and only missing ids come back.
    void periods()
    {
        QFETCH(int, year);
        QFETCH(QDate, start);
        QFETCH(QStringList, existing);
        QFETCH(int, count);
        QFETCH(QString, id);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QList<AccountPeriodRow> all = TwelvePeriods(year, start);
        QCOMPARE(all.size(), 12);
        QCOMPARE(all.first().start, start);
        // Starts at the second period, since each is compared with the one before it. Start equal
        // to the previous end plus one day rules out gap and overlap in one check, and start not
        // after end rules out an empty period.
        for (int i = 1; i < all.size(); ++i) {
            QCOMPARE(all.at(i).start, all.at(i - 1).end.addDays(1));
            QVERIFY(all.at(i).start <= all.at(i).end);
        }
        const QSet<QString> have(existing.cbegin(), existing.cend());
        // Gets the same year and start as TwelvePeriods plus the set of ids to leave out, so the
        // dates checked below belong to the same series that was just tested for joins.
        const QList<AccountPeriodRow> missing = MissingPeriods(year, start, have);
        QCOMPARE(missing.size(), count);
        for (const AccountPeriodRow &p : missing)
            QVERIFY(!have.contains(p.id));
        // Leaves only after the count and the ids have been checked, so the "all there" row still
        // proves that nothing is returned.
        if (id.isEmpty())
            return;
        const auto it = std::find_if(missing.cbegin(), missing.cend(), [&](const AccountPeriodRow &p) { return p.id == id; });
        QVERIFY(it != missing.cend());
        QCOMPARE(it->start, from);
        QCOMPARE(it->end, to);
    }

    // Pins the option lists of both editions by exact size. Adding or removing an option means
    // changing these numbers, and also the row count checked in optionsRoundTrip.
    void optionSets()
    {
        const auto full = SystemOptions(Edition::Full);
        const auto simple = SystemOptions(Edition::Simple);
        QCOMPARE(full.size(), 64);
        QCOMPARE(simple.size(), 24);
        QSet<QString> keys;
        for (const auto &d : full)
            keys.insert(d.key);
        // The set drops duplicates, so 64 keys from 64 definitions proves that no key is used
        // twice; two definitions with one key would write to the same row of the table.
        QCOMPARE(keys.size(), 64);
        QVERIFY(!keys.contains(QStringLiteral("YbszCbm33")) && !keys.contains(QStringLiteral("XsCbm9")));
        const auto biz = std::find_if(simple.cbegin(), simple.cend(), [](const auto &d) { return d.key == "YbszCbm17"; });
        QCOMPARE(biz->values, (QStringList{"商务印刷", "包装印刷"}));
    }

    void optionsRoundTrip_data() { testsupport::addEngineRows(); }
    // Shown from the table (a bad flag skips only its own row), changed, saved after the
    // question, and read back by the login.
    void optionsRoundTrip()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        // Three kinds of stored value before the form loads: "-1" for a ticked box, a text that is
        // no flag, and a number. The number is there to show that loading goes on after the bad
        // flag.
        SaveOption(sdb.con(), QStringLiteral("YbszCbm3"), QStringLiteral("-1"));
        SaveOption(sdb.con(), QStringLiteral("YbszCbm1"), QStringLiteral("maybe"));
        SaveOption(sdb.con(), QStringLiteral("XsCbm2"), QStringLiteral("3"));
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        w.loadOptions();
        for (const auto &d : SystemOptions(Edition::Full))
            QVERIFY2(w.optionControl(d.key), qPrintable(d.key));
        QVERIFY(qobject_cast<QCheckBox *>(w.optionControl("YbszCbm3"))->isChecked());
        QVERIFY(!qobject_cast<QCheckBox *>(w.optionControl("YbszCbm1"))->isChecked());
        QCOMPARE(qobject_cast<QLineEdit *>(w.optionControl("XsCbm2"))->text(), QStringLiteral("3"));
        // Nothing above saved Jzdate, so 26 is what the window shows for a new database.
        QCOMPARE(qobject_cast<QLineEdit *>(w.optionControl("Jzdate"))->text(), QStringLiteral("26"));
        QVERIFY(w.SaveBtn->isHidden());

        // click() acts as a user's click does, and this first change brings the save button into
        // view.
        qobject_cast<QCheckBox *>(w.optionControl("YbszCbm4"))->click();
        QVERIFY(!w.SaveBtn->isHidden());
        // Left empty on purpose: the save turns it into "0", as checked further down.
        qobject_cast<QLineEdit *>(w.optionControl("XsCbm12"))->clear();
        qobject_cast<QLineEdit *>(w.optionControl("XsCbm3"))->setText(QStringLiteral("4"));
        qobject_cast<QComboBox *>(w.optionControl("XsCbm11"))->setCurrentText(QStringLiteral("粉红色"));
        // The colour takes effect as soon as it is chosen, before any save. The number is in blue,
        // green, red order: CB, C0, FF is red 255, green 192, blue 203, a pink.
        QCOMPARE(FormColor, ColorFromBgr(0xCBC0FF));
        qobject_cast<QComboBox *>(w.optionControl("YbszCbm7"))->setCurrentText(QStringLiteral("送货单"));
        // Choosing a source-document type locks its list at once, without waiting for the save.
        QVERIFY(!w.optionControl("YbszCbm7")->isEnabled());

        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        // The log writer is global; the guard takes it out again even when a check below ends the
        // test early.
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        const auto logged = [&] {
            QStringList out;
            for (auto r = sdb.con().exec(QStringLiteral("select MSG from UCLog order by fintID")); r.next();)
                out << r.value(0).toString();
            return out;
        };
        // Answering no must leave the table and the log as they were, while the typed values stay
        // in the controls for a second try.
        dialogs.answerYesNo(false);
        w.SaveBtn->click();
        QCOMPARE(stored(sdb.con(), "YbszCbm4"), QStringLiteral("<none>"));
        QCOMPARE(logged(), QStringList());
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::YesNo).last().startsWith("系统设定操作一般在软件启用时已经设定"));
        QCOMPARE(qobject_cast<QLineEdit *>(w.optionControl("XsCbm3"))->text(), QStringLiteral("4")); // kept on screen

        // Two clicks bring the box back to where it was. The log compares values and not clicks,
        // so this option must not be named in the entry.
        qobject_cast<QCheckBox *>(w.optionControl("YbszCbm6"))->click();
        qobject_cast<QCheckBox *>(w.optionControl("YbszCbm6"))->click();
        dialogs.answerYesNo(true);
        w.SaveBtn->click();
        QVERIFY(w.SaveBtn->isHidden() && !w.CloseBtn->isHidden());
        // The save is in the log with the options it changed (one ticked twice is not).
        const QStringList lines = logged();
        QCOMPARE(lines.size(), 1);
        // Finds the label an option is shown with, since the log names options by label and not by
        // key. An unknown key gives an empty text.
        const auto label = [](const char *key) {
            for (const auto &d : SystemOptions(Edition::Full))
                if (d.key == QLatin1String(key))
                    return d.label;
            return QString();
        };
        QVERIFY2(lines[0].startsWith(QStringLiteral("修改系统选项：")), qPrintable(lines[0]));
        for (const char *key : {"YbszCbm4", "XsCbm3", "XsCbm11", "YbszCbm7"})
            QVERIFY2(lines[0].contains(label(key)), qPrintable(lines[0] + QStringLiteral(" / ") + label(key)));
        QVERIFY2(!lines[0].contains(label("YbszCbm6")), qPrintable(lines[0]));
        QCOMPARE(stored(sdb.con(), "YbszCbm4"), QStringLiteral("-1"));
        // The form loaded "maybe" as unticked and the save writes untouched options too, so the
        // bad flag is replaced by a proper "0".
        QCOMPARE(stored(sdb.con(), "YbszCbm1"), QStringLiteral("0"));
        QCOMPARE(stored(sdb.con(), "XsCbm12"), QStringLiteral("0")); // empty edit
        QCOMPARE(stored(sdb.con(), "XsCbm11"), QStringLiteral("粉红色"));
        auto n = sdb.con().exec(QStringLiteral("select count(*) from CodeRuls"));
        QVERIFY(n.next());
        // At least one row for each of the 64 options of the full edition; the table may also hold
        // keys that this window does not show.
        QVERIFY(n.value(0).toInt() >= 64);

        // The context is reset before loading, so that the values checked below are what a new
        // login takes from the table.
        ResetLoginContext();
        LoadOptions();
        QCOMPARE(OptionList.value("YbszCbm4"), QStringLiteral("-1"));
        QVERIFY(LimitIssueByStock);
        QVERIFY(CustomerFilterOn);
        // The stored digits become decimal places: XsCbm3 was changed to 4 and gives "0.0000",
        // XsCbm2 was loaded as 3 and gives "0.000". The two differ so that mixing them up would
        // show.
        QCOMPARE(PriceFormat, QStringLiteral("0.0000"));
        QCOMPARE(MoneyFormat, QStringLiteral("0.000"));
        QCOMPARE(ReceiptSourceType, QStringLiteral("送货单"));
        QCOMPARE(FormColor, ColorFromBgr(0xCBC0FF));
    }

    // Lists left empty are saved as "0" and come back empty, the source-document types still open
    // to a choice and kept by invoice at the login and on the server; saved twice, nothing changes.
    // Chosen through the drop-down, a source-document type is kept, locked, and read alike.
    void emptyListsSavedTwice_data() { testsupport::addEngineRows(); }
    void emptyListsSavedTwice()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        const auto combo = [&](const QString &key) { return qobject_cast<QComboBox *>(w.optionControl(key)); };
        // Closing and showing again makes the same form object fill its controls from the table,
        // so what appears afterwards was really stored.
        const auto reopen = [&] {
            w.close();
            w.show();
            QVERIFY(testsupport::activate(&w));
        };
        // Looks for the page that contains the option's control and clicks its tab, so the test
        // does not depend on the order of the pages. Mouse clicks on a control need its page in
        // front.
        const auto choosePage = [&](const QString &key) {
            QTabBar *tabs = w.PageControl1->tabBar();
            for (int i = 0; i < w.PageControl1->count(); ++i)
                if (w.PageControl1->widget(i)->isAncestorOf(w.optionControl(key)))
                    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
            QTest::qWait(20);
        };
        // A hidden save button is the sign that the save went through. The QVERIFY leaves only
        // this lambda, so the test goes on after a failure here.
        const auto save = [&] {
            dialogs.answerYesNo(true);
            QTest::mouseClick(w.SaveBtn, Qt::LeftButton);
            QVERIFY(w.SaveBtn->isHidden());
        };
        // Asks the database's own function which document type counts. It is called on PostgreSQL
        // alone; elsewhere "-" is returned and also expected, so the same comparison serves both.
        const auto basisOnServer = [&](const char *fn) {
            if (sdb.con().dialect() != db::Dialect::PostgreSQL)
                return QStringLiteral("-");
            // A function name cannot be a bound parameter, so it is put into the text; the names
            // come from literals in this test.
            auto r = sdb.con().exec(QStringLiteral("select %1()").arg(QLatin1String(fn)));
            return r.next() ? r.value(0).toString() : QString();
        };
        const bool pg = sdb.con().dialect() == db::Dialect::PostgreSQL;
        w.show();
        QVERIFY(testsupport::activate(&w));
        // The click on YbszCbm1 gives each round a change to save: the box flips in the first
        // round and back in the second, while the lists are left alone both times.
        for (int round = 0; round < 2; ++round) {
            auto *box = qobject_cast<QCheckBox *>(w.optionControl(QStringLiteral("YbszCbm1")));
            choosePage(QStringLiteral("YbszCbm1"));
            // Clicks near the left edge, where the tick mark is. The widget can be wider than its
            // text, so its middle might miss the part that reacts.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            save();
            QCOMPARE(stored(sdb.con(), "YbszCbm7"), QStringLiteral("0"));
            reopen();
            // Every list saved empty shows empty (a list the new database fills keeps its value).
            int savedEmpty = 0;
            for (const SystemOptionDef &d : SystemOptions(Edition::Full)) {
                // Skips options that are not lists and lists that hold a value in a new database;
                // what is left was stored as "0" and has to come back as an empty choice and not
                // as the text "0".
                if (d.kind != 'l' || stored(sdb.con(), d.key) != QLatin1String("0"))
                    continue;
                ++savedEmpty;
                QVERIFY2(combo(d.key)->currentText().isEmpty(), qPrintable(d.key + u':' + combo(d.key)->currentText()));
            }
            // Without a lower bound the loop would also pass if it had found no empty list at all.
            QVERIFY2(savedEmpty >= 10, qPrintable(QString::number(savedEmpty)));
            QCOMPARE(stored(sdb.con(), "YbszCbm10"), QStringLiteral("0"));
            QVERIFY(combo(QStringLiteral("YbszCbm7"))->isEnabled());
            QVERIFY(combo(QStringLiteral("YbszCbm10"))->isEnabled());
            ResetLoginContext();
            LoadOptions();
            // A stored "0" is no document type, so the login falls back to the two invoice types;
            // the server functions below must come to the same answer, or client and database
            // would count by different documents.
            QCOMPARE(ReceiptSourceType, QStringLiteral("销售发票"));
            QCOMPARE(PaymentSourceType, QStringLiteral("采购发票"));
            QVERIFY(!ReceiptsByDeliveryNote() && !PaymentsByPurchaseReceipt());
            QCOMPARE(basisOnServer("cwgl_receipt_basis"), pg ? QStringLiteral("销售发票") : QStringLiteral("-"));
            QCOMPARE(basisOnServer("cwgl_payment_basis"), pg ? QStringLiteral("采购发票") : QStringLiteral("-"));
        }

        // 送货单 chosen from the drop-down's list (empty, 销售发票, 送货单) by keys.
        QComboBox *source = combo(QStringLiteral("YbszCbm7"));
        choosePage(QStringLiteral("YbszCbm7"));
        QTest::mouseClick(source, Qt::LeftButton);
        // The popup opens through the event loop, so the keys wait until its list is visible.
        QTRY_VERIFY(source->view()->isVisible());
        // From the empty first entry, one Down reaches 销售发票 and the second 送货单.
        QTest::keyClick(source->view(), Qt::Key_Down);
        QTest::keyClick(source->view(), Qt::Key_Down);
        QTest::keyClick(source->view(), Qt::Key_Return);
        QCOMPARE(source->currentText(), QStringLiteral("送货单"));
        QVERIFY(!source->isEnabled());
        save();
        reopen();
        QCOMPARE(source->currentText(), QStringLiteral("送货单"));
        QVERIFY(!source->isEnabled());
        // Locking one source-document list leaves the other open, and below the payment side still
        // counts by purchase invoice.
        QVERIFY(combo(QStringLiteral("YbszCbm10"))->isEnabled());
        ResetLoginContext();
        LoadOptions();
        QVERIFY(ReceiptsByDeliveryNote());
        QCOMPARE(basisOnServer("cwgl_receipt_basis"), pg ? QStringLiteral("送货单") : QStringLiteral("-"));
        QCOMPARE(basisOnServer("cwgl_payment_basis"), pg ? QStringLiteral("采购发票") : QStringLiteral("-"));
        w.close();
    }

    // Coming back to the periods page shows the login year again; the options of no group stand
    // in one box without a heading (none is made up).
    void yearOnReturningToPeriods_data() { testsupport::addEngineRows(); }
    void yearOnReturningToPeriods()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        // Set before the form is made, because the periods page takes its first year from the
        // login date.
        LoginDate = QDate(2026, 12, 17);
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        w.show();
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.YearEdt->value(), 2026);
        w.YearEdt->setFocus();
        QTest::keyClick(w.YearEdt, Qt::Key_Up);
        QCOMPARE(w.YearEdt->value(), 2027);
        // The query's parameter is checked along with the box, since the grid shows what the query
        // holds: a year changed in the box alone would leave the old periods on screen.
        QCOMPARE(w.KjqjQry->param(QStringLiteral("y")).toString(), QStringLiteral("2027"));
        QTabBar *tabs = w.PageControl1->tabBar();
        // Leaves the periods page and comes back by clicking the tabs; the return puts 2026 back
        // in both the box and the query although 2027 was chosen before.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.YearEdt->value(), 2026);
        QCOMPARE(w.KjqjQry->param(QStringLiteral("y")).toString(), QStringLiteral("2026"));

        QStringList titles;
        for (const QGroupBox *box : w.findChildren<QGroupBox *>())
            titles << box->title();
        // The next loop asks for a box without a title around these options; this line makes sure
        // that no box got a catch-all heading instead.
        QVERIFY2(!titles.contains(QStringLiteral("其他")), qPrintable(titles.join(u',')));
        for (const char *key : {"YbszCbm42", "YbszCbm43", "XsCbm12", "Jzdate", "XsCbm14", "XsCbm15"}) {
            auto *box = qobject_cast<QGroupBox *>(w.optionControl(QLatin1String(key))->parentWidget());
            QVERIFY2(box && box->title().isEmpty(), key);
        }
        w.close();
    }

    // On every page, a click on "关闭" with nothing changed closes the window, and leaves the
    // options as stored.
    void closeButtonCloses_data() { testsupport::addEngineRows(); }
    void closeButtonCloses()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        const int pages = w.PageControl1->count();
        qInfo("pages: %d", pages);
        // Keeps the loop below from passing on a window with hardly any pages.
        QVERIFY(pages >= 3);
        for (int page = 0; page < pages; ++page) {
            // Shown again in each pass because the previous pass closed it, so each page is tried
            // on a newly opened window.
            w.show();
            QVERIFY(testsupport::activate(&w));
            QTabBar *tabs = w.PageControl1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
            QCOMPARE(w.PageControl1->currentIndex(), page);
            QVERIFY2(w.CloseBtn->isVisible() && w.SaveBtn->isHidden(), qPrintable(tabs->tabText(page)));
            QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
            QVERIFY2(!w.isVisible(), qPrintable(QStringLiteral("关闭 left the window open on ") + tabs->tabText(page)));
            QVERIFY2(w.SaveBtn->isHidden(), qPrintable(tabs->tabText(page)));
        }
        // Checked once after all pages: closing an unchanged window must not have raised a
        // question on any of them.
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::YesNo).isEmpty());
    }

    // A click on one of the three delivery boxes sets the two others to its opposite.
    void deliveryBoxesLinked()
    {
        // Needs no database, as the controls and the link between them exist once the form is
        // constructed.
        TSyst_SystemSetFrm w;
        auto box = [&](const char *k) { return qobject_cast<QCheckBox *>(w.optionControl(QString::fromLatin1(k))); };
        // Sets a known start without a click. The first click then ticks YbszCbm11 and clears the
        // other two, the second clears it and ticks both.
        box("YbszCbm11")->setChecked(false);
        box("YbszCbm11")->click();
        QVERIFY(box("YbszCbm11")->isChecked() && !box("YbszCbm12")->isChecked() && !box("YbszCbm40")->isChecked());
        box("YbszCbm11")->click();
        QVERIFY(!box("YbszCbm11")->isChecked() && box("YbszCbm12")->isChecked() && box("YbszCbm40")->isChecked());
    }

    // A value that fills the gap of a sentence sits inside it, on the sentence's row, and takes
    // what is typed there.
    void sentencesWithValues_data() { testsupport::addEngineRows(); }
    void sentencesWithValues()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        w.loadOptions();
        QVERIFY(testsupport::activate(&w));
        // Brings the option's page to the front and waits for its layout. rowOf depends on this,
        // since it leaves out hidden widgets and compares positions.
        auto page = [&](const char *key) {
            for (int i = 0; i < w.PageControl1->count(); ++i)
                if (w.PageControl1->widget(i)->isAncestorOf(w.optionControl(QLatin1String(key))))
                    w.PageControl1->setCurrentIndex(i);
            QTest::qWait(20);
        };
        page("YbszCbm20");
        // The order left to right is the sentence as read: the box's text, the number field in the
        // gap, then the rest of the sentence as a label.
        QCOMPARE(rowOf(w.optionControl("YbszCbm20")),
                 (QStringList{"YbszCbm19:启用完工", "YbszCbm20", "天未送货，限制开单功能"}));
        QCOMPARE(rowOf(w.optionControl("YbszCbm23")),
                 (QStringList{"YbszCbm22:启用送货", "YbszCbm23", "天未开票，限制开单功能"}));
        QTest::mouseClick(w.optionControl("YbszCbm19"), Qt::LeftButton, Qt::NoModifier, QPoint(8, w.optionControl("YbszCbm19")->height() / 2));
        // The click gives the field the focus and the keys then go to whatever has it, so the
        // stored "3" below proves that the field inside the sentence can be reached with the
        // mouse.
        QTest::mouseClick(w.optionControl("YbszCbm20"), Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("3"));
        page("YbszCbm45");
        QCOMPARE(rowOf(w.optionControl("YbszCbm45")),
                 (QStringList{"报价时材料费在", "YbszCbm45", "基础上上调(%)", "YbszCbm5"}));
        // The keys must replace what the field showed: the table has to hold exactly "12", not
        // "12" joined to an older value.
        QTest::mouseClick(w.optionControl("YbszCbm5"), Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("12"));
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.SaveBtn, Qt::LeftButton);
        QCOMPARE(stored(sdb.con(), "YbszCbm19"), QStringLiteral("-1"));
        QCOMPARE(stored(sdb.con(), "YbszCbm20"), QStringLiteral("3"));
        QCOMPARE(stored(sdb.con(), "YbszCbm5"), QStringLiteral("12"));
        w.close();
    }

    // A closed period or the current one is refused at once, without the question; a period that
    // may go is deleted after it.
    void deleteRefusedBeforeQuestion_data() { testsupport::addEngineRows(); }
    void deleteRefusedBeforeQuestion()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        QVERIFY(testsupport::activate(&w));
        w.YearEdt->setValue(2031);
        QTest::mouseClick(w.CreateBtn, Qt::LeftButton);
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.PeriodSaveBtn, Qt::LeftButton);
        QCOMPARE(storedPeriods(sdb.con(), 2031).size(), 12);
        // Marks the period as closed behind the window's back. The form learns of it through the
        // showYear below, which reads the year again.
        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '203101'"));
        CurrentPeriodId = QStringLiteral("203102");
        w.showYear(2031);
        // Row 0 is 203101, closed in the table; row 1 is 203102, which is open but is the current
        // period. The two are refused for different reasons.
        for (int row : {0, 1}) {
            const qsizetype asked = dialogs.texts(ScriptedDialogService::Kind::YesNo).size();
            const qsizetype told = dialogs.texts(ScriptedDialogService::Kind::Message).size();
            deleteByMenu(w.KjqjGrd, row);
            // The number of questions must stay the same while one message is added, which proves
            // that the refusal came instead of the question and not after it. The counts are taken
            // anew in each pass because the lists of texts keep growing.
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo).size(), asked);
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), told + 1);
            QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).last().contains(QStringLiteral("不能删除")));
            QCOMPARE(w.KjqjQry->recordCount(), 12);
        }
        const qsizetype asked = dialogs.texts(ScriptedDialogService::Kind::YesNo).size();
        dialogs.answerYesNo(true);
        // Row 11 is 203112, neither closed nor current, so here the question is asked and the row
        // leaves the grid.
        deleteByMenu(w.KjqjGrd, 11);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo).size(), asked + 1);
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::YesNo).last().startsWith(QStringLiteral("此操作影响系统运行")));
        QCOMPARE(w.KjqjQry->recordCount(), 11);
        w.close();
    }

    void periodPage_data() { testsupport::addEngineRows(); }
    // Generate from the 31st, save, keep closed periods, delete and regenerate only what is missing.
    void periodPage()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        w.showYear(2031);
        QCOMPARE(w.YearEdt->value(), 2031);
        // Showing a year sets the start date to its 1 January, so a different start day has to be
        // entered after showYear, not before.
        QCOMPARE(w.StartDateEdt->date(), QDate(2031, 1, 1));
        w.StartDateEdt->setDate(QDate(2031, 1, 31));
        w.generatePeriods();
        QCOMPARE(w.KjqjQry->recordCount(), 12);
        dialogs.answerYesNo(true);
        w.savePeriods();
        auto saved = storedPeriods(sdb.con(), 2031);
        QCOMPARE(saved.size(), 12);
        // February has no 31st and starts on the 28th; it ends on 30 March because March starts on
        // the 31st again. The last period runs past the year, to 30 January 2032.
        QCOMPARE(saved.at(1).start, QDate(2031, 2, 28));
        QCOMPARE(saved.at(1).end, QDate(2031, 3, 30));
        QCOMPARE(saved.at(11).end, QDate(2032, 1, 30));

        // With all twelve periods present, generating again adds no row and says so.
        w.generatePeriods();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("会计期间已存在！"));
        QCOMPARE(w.KjqjQry->recordCount(), 12);

        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '203101'"));
        w.showYear(2031);
        // deletePeriod acts on the query's current record, so locate has to succeed first or
        // another period would be deleted.
        QVERIFY(w.KjqjQry->locate(QStringLiteral("fstrPeriodID"), QStringLiteral("203101")));
        dialogs.answerYesNo(true);
        w.deletePeriod();
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).last().contains(QStringLiteral("不能删除")));
        QVERIFY(w.KjqjQry->locate(QStringLiteral("fstrPeriodID"), QStringLiteral("203112")));
        dialogs.answerYesNo(true);
        w.deletePeriod();
        QCOMPARE(w.KjqjQry->recordCount(), 11);
        dialogs.answerYesNo(true);
        // The table is checked after a further save, which must write the eleven periods left and
        // not bring the deleted one back.
        w.savePeriods();
        QCOMPARE(storedPeriods(sdb.con(), 2031).size(), 11);

        // The missing period has to be worked out from the same start day as the rest. From 1
        // January, 203112 would start on 1 December, inside 203111, which runs from 30 November to
        // 30 December.
        w.StartDateEdt->setDate(QDate(2031, 1, 31));
        w.generatePeriods();
        QCOMPARE(w.KjqjQry->recordCount(), 12);
        dialogs.answerYesNo(true);
        w.savePeriods();
        saved = storedPeriods(sdb.con(), 2031);
        QCOMPARE(saved.size(), 12);
        QCOMPARE(saved.at(11).start, QDate(2031, 12, 31));
        // The closed 203101 came through deleting, saving and generating as the first period of
        // the year.
        QCOMPARE(saved.at(0).id, QStringLiteral("203101"));
    }

    // Whoever writes the periods, the database keeps them apart and keeps a closed one's dates:
    // a closed period is not deleted, given other dates nor re-opened (closing stays free),
    // and no period shares a day with another. Moving the boundary between two periods works.
    void periodsGuardedOnTheServer_data() { testsupport::addEngineRows(); }
    void periodsGuardedOnTheServer()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        // Runs one statement and gives the key of the database error, or an empty text when it was
        // accepted, so allowed and refused changes can be compared in the same way.
        auto refusal = [&con](const QString &sql) {
            try {
                con.execute(sql);
            } catch (const db::DbError &e) {
                return e.key();
            }
            return QString();
        };
        // Three whole months; the end is the day before the next month's first, so 204102 ends on
        // 28 February. One digit for the month is enough here because m stops at 3.
        for (int m = 1; m <= 3; ++m)
            con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) values (:p, :s, :e, 0)"),
                        {{QStringLiteral("p"), QStringLiteral("20410%1").arg(m)},
                         {QStringLiteral("s"), QDateTime(QDate(2041, m, 1), QTime(0, 0))},
                         {QStringLiteral("e"), QDateTime(QDate(2041, m + 1, 1).addDays(-1), QTime(0, 0))}});
        // Closing, as the login does; a closed period is never re-opened.
        QCOMPARE(refusal(QStringLiteral("update AccountPeriod set fstrIsUsed = 1, fstrCheckName = 'A', fdatJz = fdatEnd "
                                        "where fstrPeriodID = '204101'")),
                 QString());
        // Even a change that makes the closed period shorter, and so cannot overlap anything, is
        // refused: its dates are fixed.
        QCOMPARE(refusal(QStringLiteral("update AccountPeriod set fdatEnd = fdatStart where fstrPeriodID = '204101'")),
                 QStringLiteral("PERIOD_GUARD"));
        QCOMPARE(refusal(QStringLiteral("delete from AccountPeriod where fstrPeriodID = '204101'")), QStringLiteral("PERIOD_GUARD"));
        QCOMPARE(refusal(QStringLiteral("update AccountPeriod set fstrIsUsed = 0 where fstrPeriodID = '204101'")),
                 QStringLiteral("PERIOD_GUARD"));
        // Writing the closed mark again to a closed period is accepted, so closing twice does no
        // harm.
        QCOMPARE(refusal(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '204101'")), QString());
        // A wide period over them, and a period widened into its neighbour.
        QCOMPARE(refusal(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) "
                                        "values ('204001', '2040-01-01', '2042-12-31', 0)")),
                 QStringLiteral("PERIOD_OVERLAP"));
        // March starts on the 1st, so a February ending on 5 March would share five days with it.
        QCOMPARE(refusal(QStringLiteral("update AccountPeriod set fdatEnd = '2041-03-05' where fstrPeriodID = '204102'")),
                 QStringLiteral("PERIOD_OVERLAP"));
        // The boundary between February and March moves to the 20th: on the server in one
        // transaction in either order (checked when it ends), statement by statement with the
        // shrinking period first.
        const QString widenMarch = QStringLiteral("update AccountPeriod set fdatStart = '2041-02-21' where fstrPeriodID = '204103'");
        const QString shrinkFebruary = QStringLiteral("update AccountPeriod set fdatEnd = '2041-02-20' where fstrPeriodID = '204102'");
        if (pg) {
            // March is widened first on purpose: between the two statements both periods hold 21
            // to 28 February, which passes because the check waits for the commit.
            con.begin();
            con.execute(widenMarch);
            con.execute(shrinkFebruary);
            con.commit();
        } else {
            // Without that delay the order matters. Shrinking first leaves 21 to 28 February in no
            // period for a moment, which is allowed, and widening then fills the gap.
            con.execute(shrinkFebruary);
            con.execute(widenMarch);
        }
        // Sorted by id, so the first row is February, of which the end is read, and the second is
        // March, of which the start is read.
        auto r = con.exec(QStringLiteral("select fdatEnd, fdatStart from AccountPeriod where fstrPeriodID in ('204102', '204103') "
                                         "order by fstrPeriodID"));
        QVERIFY(r.next());
        QCOMPARE(db::Field::parseDateTime(r.value(0)).date(), QDate(2041, 2, 20));
        QVERIFY(r.next());
        QCOMPARE(db::Field::parseDateTime(r.value(1)).date(), QDate(2041, 2, 21));
        // Ends the reading before the next transaction begins on the same connection.
        r.finish();
        // An overlap made inside a transaction is refused when it ends.
        if (pg) {
            con.begin();
            // March now starts on the 21st, so an end on the 23rd overlaps by three days. The
            // update itself goes through and the error comes from the commit, which is why the try
            // stands around that call alone.
            con.execute(QStringLiteral("update AccountPeriod set fdatEnd = '2041-02-23' where fstrPeriodID = '204102'"));
            QString key;
            try {
                con.commit();
            } catch (const db::DbError &e) {
                key = e.key();
            }
            QCOMPARE(key, QStringLiteral("PERIOD_OVERLAP"));
        }
    }

    // In the grid a closed period's dates take no typing, and a save that would leave two periods
    // sharing a day is refused with the periods named, nothing saved.
    void periodGridKeepsPeriodsApart_data() { testsupport::addEngineRows(); }
    void periodGridKeepsPeriodsApart()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        TSyst_SystemSetFrm w;
        QVERIFY(testsupport::activate(&w));
        w.showYear(2031);
        QTest::mouseClick(w.CreateBtn, Qt::LeftButton);
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.PeriodSaveBtn, Qt::LeftButton);
        QCOMPARE(storedPeriods(sdb.con(), 2031).size(), 12);
        // The closed mark is set in the table and the year is shown again, so that the grid knows
        // the first row as closed before anything is typed.
        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '203101'"));
        w.showYear(2031);

        // The result of the typing is not checked, since it is meant to have no effect; the
        // unchanged 31 January in the query below is the proof.
        testsupport::typeIntoCell(w.KjqjGrd, 0, QStringLiteral("fdatEnd"), QStringLiteral("2031-02-10"), Qt::Key_Tab);
        QCOMPARE(db::Field::parseDateTime(w.KjqjQry->valueAt(0, w.KjqjQry->fieldIndex(QStringLiteral("fdatEnd")))).date(),
                 QDate(2031, 1, 31));
        // An open period accepts the date although 20 January lies inside 203101: the overlap is
        // judged when saving, so two neighbouring dates can be edited one after the other.
        QVERIFY(testsupport::typeIntoCell(w.KjqjGrd, 1, QStringLiteral("fdatStart"), QStringLiteral("2031-01-20"), Qt::Key_Tab));
        QCOMPARE(db::Field::parseDateTime(w.KjqjQry->valueAt(1, w.KjqjQry->fieldIndex(QStringLiteral("fdatStart")))).date(),
                 QDate(2031, 1, 20));
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.PeriodSaveBtn, Qt::LeftButton);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(),
                 QStringLiteral("会计期间203101与203102的日期重叠,不能保存！"));
        // The table still has 1 February, so the refused save did not write a part of the changes.
        QCOMPARE(storedPeriods(sdb.con(), 2031).at(1).start, QDate(2031, 2, 1));
        w.close();
    }

    // A change that would take the login day out of every period is refused at the save, naming
    // the day, nothing saved; a change that keeps it in a period is saved and logged once.
    void periodSaveKeepsLoginDay_data() { testsupport::addEngineRows(); }
    void periodSaveKeepsLoginDay()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        ScriptedDialogService dialogs;
        QStringList logged;
        // The writer holds a reference to the local list. The guard is declared after the list and
        // so runs before it is destroyed, which keeps a later log entry from reaching a list that
        // is gone.
        SetOperationLogWriter([&logged](const QString &t) { logged << t; });
        const auto restoreLog = qScopeGuard([] { SetOperationLogWriter({}); });
        LoginDate = QDate(2031, 12, 17);
        TSyst_SystemSetFrm w;
        QVERIFY(testsupport::activate(&w));
        w.showYear(2031);
        QTest::mouseClick(w.CreateBtn, Qt::LeftButton);
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.PeriodSaveBtn, Qt::LeftButton);
        QCOMPARE(storedPeriods(sdb.con(), 2031).size(), 12);
        // One save of twelve periods gives one entry that names the year, not an entry for each
        // period. The list is cleared so that later checks count new entries alone.
        QCOMPARE(logged, QStringList{QStringLiteral("保存会计期间：2031")});
        logged.clear();

        // The last period would run from 20 to 31 December while the one before ends on 30
        // November, so the login day, the 17th, would fall between them.
        QVERIFY(testsupport::typeIntoCell(w.KjqjGrd, 11, QStringLiteral("fdatStart"), QStringLiteral("2031-12-20"), Qt::Key_Tab));
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.PeriodSaveBtn, Qt::LeftButton);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(),
                 QStringLiteral("登录日期2031-12-17将不在任何会计期间内,不能保存！"));
        QCOMPARE(storedPeriods(sdb.con(), 2031).at(11).start, QDate(2031, 12, 1));
        QVERIFY(logged.isEmpty());

        // The gap before the login day is the administrator's to leave.
        QVERIFY(testsupport::typeIntoCell(w.KjqjGrd, 11, QStringLiteral("fdatStart"), QStringLiteral("2031-12-10"), Qt::Key_Tab));
        // Starting on the 10th keeps the 17th inside the period, so this save goes through
        // although 1 to 9 December are left without a period.
        dialogs.answerYesNo(true);
        QTest::mouseClick(w.PeriodSaveBtn, Qt::LeftButton);
        QCOMPARE(storedPeriods(sdb.con(), 2031).at(11).start, QDate(2031, 12, 10));
        QCOMPARE(logged, QStringList{QStringLiteral("保存会计期间：2031")});
        w.close();
    }

    // The input method lives in the settings file: empty without one, written by the save button.
    // The window opens with 保存 (关闭 takes its place after a save), keeps what is typed in the
    // settings file, and is a small dialog: the skinned caption bar without a maximise button,
    // F4 for the calculator.
    void workstationSettings()
    {
        // Both windows here are local to the test, and the settings go to a temporary folder, so
        // the settings of the machine running the test are not touched.
        QTemporaryDir dir;
        QWidget main;
        auto *calculator = new QAction(&main);
        // The test hands the calculator to the settings window through nothing but the main window
        // and this object name, so renaming the action would break F4.
        calculator->setObjectName(QStringLiteral("Base_CalculatorAct"));
        int calculated = 0;
        connect(calculator, &QAction::triggered, &main, [&calculated] { ++calculated; });
        SetMainWindow(&main);
        TSyst_UserSetFrm w;
        // Set before show, because the window reads the settings file when it is shown.
        w.SettingsFolder = dir.path();
        w.show();
        QVERIFY(w.YbszCbm8->text().isEmpty());
        QVERIFY(w.UpdateBtn->isVisible());
        QVERIFY(!w.QdBtn->isVisible());
        auto *bar = w.findChild<widgets::CaptionBar *>();
        QVERIFY(bar && bar->isVisible());
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        w.YbszCbm8->setFocus();
        QTest::keyClicks(w.YbszCbm8, QStringLiteral("fcitx"));
        // F4 has to reach the calculator while the edit has the focus; the text saved below shows
        // that the key left nothing in it.
        QTest::keyClick(w.YbszCbm8, Qt::Key_F4);
        QCOMPARE(calculated, 1);
        QTest::mouseClick(w.UpdateBtn, Qt::LeftButton);
        QVERIFY(!w.UpdateBtn->isVisible());
        QVERIFY(w.QdBtn->isVisible());
        // The settings file has a .dll name but is read and written as an ini file.
        sys::IniFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
        QCOMPARE(ini.readString(QStringLiteral("Input"), QStringLiteral("Inputname")), QStringLiteral("fcitx"));
        // Any edit after a save brings the save button back; the field now holds "fcit", which
        // must not reach the file.
        QTest::keyClick(w.YbszCbm8, Qt::Key_Backspace);
        QVERIFY(w.UpdateBtn->isVisible());
        QTest::mouseClick(w.cancelBtn, Qt::LeftButton); // leaving without saving keeps the file
        QVERIFY(!w.isVisible());
        // Showing the window again reads the file again, so the full "fcitx" returns and the
        // abandoned edit is gone.
        w.show();
        QCOMPARE(w.YbszCbm8->text(), QStringLiteral("fcitx"));
        QVERIFY(w.UpdateBtn->isVisible());
        // The main window is local to this test, so the global pointer is cleared before it is
        // destroyed.
        SetMainWindow(nullptr);
    }

    // The list of input methods (Alt+Down or F2, as every list opens): says so when none is
    // installed; chosen by the arrows and Return, closed by Esc without closing the window, and
    // gone after 保存.
    void inputMethodList()
    {
        QTemporaryDir dir, emptyPath;
        const QList<QByteArray> vars{"QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS", "PATH"};
        // An optional tells a variable that was not set from one set to an empty value, so that
        // each can be put back exactly as it was.
        QList<std::optional<QByteArray>> kept;
        for (const QByteArray &v : vars)
            kept << (qEnvironmentVariableIsSet(v.constData()) ? std::optional(qgetenv(v.constData())) : std::nullopt);
        // In place before anything is cleared. These variables belong to the whole process, and
        // later tests would otherwise run with the empty search path.
        const auto restore = qScopeGuard([&] {
            for (int i = 0; i < vars.size(); ++i)
                kept.at(i) ? void(qputenv(vars.at(i).constData(), *kept.at(i))) : void(qunsetenv(vars.at(i).constData()));
        });
        for (const QByteArray &v : vars)
            qunsetenv(v.constData());
        // An empty folder as the search path means that no installed program can be found,
        // whatever the test machine has. Together with the cleared variables this makes "none
        // installed" certain.
        qputenv("PATH", QFile::encodeName(emptyPath.path()));
        TSyst_UserSetFrm w;
        w.SettingsFolder = dir.path();
        QVERIFY(testsupport::activate(&w));
        w.YbszCbm8->setFocus();
        QTest::keyClick(w.YbszCbm8, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(w.ListBox1->isVisible());
        // The notice is itself the one row of the list, so Return on it has to close the list
        // without putting the notice into the edit.
        QCOMPARE(w.ListBox1->count(), 1);
        QCOMPARE(w.ListBox1->item(0)->text(), QStringLiteral("未找到已安装的输入法"));
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!w.ListBox1->isVisible());
        QVERIFY(w.YbszCbm8->text().isEmpty());
        QVERIFY(w.isVisible());

        // Changed while the window is open: the list is filled each time it opens, so the next F2
        // finds both names without a new window.
        qputenv("QT_IM_MODULE", "fcitx5");
        qputenv("GTK_IM_MODULE", "ibus");
        QTest::keyClick(w.YbszCbm8, Qt::Key_F2);
        QVERIFY(w.ListBox1->isVisible());
        QCOMPARE(w.ListBox1->count(), 2);
        // The list opens on its first row, fcitx5, so one Down reaches ibus. After Return the
        // focus is back in the edit, ready for further typing.
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QCOMPARE(w.YbszCbm8->text(), QStringLiteral("ibus"));
        QVERIFY(!w.ListBox1->isVisible());
        QVERIFY(w.YbszCbm8->hasFocus());
        QTest::keyClick(w.YbszCbm8, Qt::Key_F2);
        // Escape belongs to the open list first: it closes the list and keeps the text, and the
        // window stays.
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!w.ListBox1->isVisible());
        QVERIFY(w.isVisible());
        QCOMPARE(w.YbszCbm8->text(), QStringLiteral("ibus"));
        // Saves with the list still open, to check that it does not stay on screen over the window
        // and that the file gets the text of the edit.
        QTest::keyClick(w.YbszCbm8, Qt::Key_F2);
        QVERIFY(w.ListBox1->isVisible());
        QTest::mouseClick(w.UpdateBtn, Qt::LeftButton);
        QVERIFY(!w.ListBox1->isVisible());
        sys::IniFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
        QCOMPARE(ini.readString(QStringLiteral("Input"), QStringLiteral("Inputname")), QStringLiteral("ibus"));
    }
};

// The class has Q_OBJECT but is declared in a source file, so the moc output has to be included
// after it, as the next line does; without it the meta-object code would not be linked.
TAVREL_TEST(SystemSetTest);
#include "SystemSetTest.moc"
