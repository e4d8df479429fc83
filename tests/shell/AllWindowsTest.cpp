#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include "core/CommonSql.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "login/UserAdminForms.h"
#include "masterdata/MasterDataWindows.h"
#include "sales/SalesWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "production/ProductionWindows.h"
#include "stores/StoresWindows.h"
#include "finance/FinanceWindows.h"
#include "shell/ShellRegistry.h"
#include "core/CommonSql.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "core/DialogService.h"
#include <QApplication>
#include <QAction>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>

// Every window the programs register opens offscreen and closes again. It grows as the business
// folders register their windows.
class AllWindowsTest : public QObject
{
    Q_OBJECT
    // The date boxes of every window: those a clerk reaches are checked; the others are counted
    // under the reason no clerk reaches them; one that a clerk should reach and does not is named.
    struct BoxTally
    {
        int total = 0, reached = 0;
        QMap<QString, int> skipped;
        QStringList refused;
        void skip(const QString &why) { ++skipped[why]; }
        int skippedCount() const
        {
            int n = 0;
            for (const int k : skipped)
                n += k;
            return n;
        }
        // Hidden, disabled and unfocusable boxes are out of a clerk's reach.
        bool reachable(QWidget *w, QDateTimeEdit *e)
        {
            if (!e->isVisibleTo(w))
                skip(QStringLiteral("hidden"));
            else if (!e->isEnabled())
                skip(QStringLiteral("disabled"));
            else if (!(e->focusPolicy() & Qt::TabFocus))
                skip(QStringLiteral("takes no focus"));
            else
                return true;
            return false;
        }
        void report(const char *what) const
        {
            QStringList why;
            for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
                why << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
            qInfo("AllWindowsTest: %d of %d %s reached (%d skipped: %s)", reached, total, what, skippedCount(),
                  qPrintable(why.join(QStringLiteral(", "))));
        }
    };

    static void registerAll()
    {
        RegisterShellWindows();
        RegisterMasterDataWindows();
        RegisterSalesWindows();
        RegisterJobTicketWindows();
        RegisterPurchasingWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterSimNavigationWindows();
        RegisterUserControlWindows();
    }

private slots:
    void cleanupTestCase() { ClearWindowRegistry(); }

    void everyRegisteredWindowOpens()
    {
        const int reached = forEveryRegisteredWindow([](const QString &, QWidget *) {});
        QVERIFY(reached > 100);
    }

    // The dialogs stand on the base forms, so each has the skinned caption bar, the edit colours,
    // Enter moving on, F1 and F4 (the edit dialog), or the picker's, card's or master list's own.
    void everyRegisteredDialogStandsOnABaseForm()
    {
        // Dialogs built plain on purpose, each with its own frame and keys.
        static const QStringList plain{
            "TSyst_Filter_ListRepFrm",   // the filter's criteria grid: a plain window with the caption bar
            "TUserDefine_CheckPopFrm",   // the approval hand-off: a borderless box of its own
            "TManu_SamplePicture2Frm",   // a bare picture viewer
            "TChoice_ReportFrm",         // the print-layout chooser
            "TFormCadUser",              // the user-control component's own windows
            "TCadPerfilForm",
            "TTrocaSenhaForm",
            "TLoginForm",
        };
        static const char *const bases[]{"TVazozodarir_FormatAllBillEdtFrm", "TVazozodarir_FormatSelFrm",
                                         "TVazozodarir_BaseDataEdtFrm", "TVazozodarir_BaseDataListFrm"};
        QStringList offPlain;
        int dialogs = 0, panels = 0, windowsOfTheirOwn = 0;
        QSet<QString> plainSeen;
        const int windows = forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            if (!qobject_cast<QDialog *>(w)) {
                // A navigation panel is shown inside the main window; the registers and reports
                // are windows of their own, shown modally but no dialogs.
                ++(RegisteredWindowKind(name) == WindowKind::Panel ? panels : windowsOfTheirOwn);
                return;
            }
            ++dialogs;
            if (plain.contains(name))
                plainSeen << name;
            const bool onBase = std::any_of(std::begin(bases), std::end(bases), [w](const char *b) { return w->inherits(b); });
            if (onBase == plain.contains(name))
                offPlain << name + (onBase ? QStringLiteral(" (listed as plain)") : QString());
        });
        qInfo("AllWindowsTest: %d of %d registered windows reached as dialogs (%d skipped: %d navigation panels, %d windows "
              "that are no dialog), %d of them plain on purpose",
              dialogs, windows, panels + windowsOfTheirOwn, panels, windowsOfTheirOwn, int(plainSeen.size()));
        QCOMPARE(dialogs + panels + windowsOfTheirOwn, windows);
        QVERIFY(dialogs > 100);
        for (const QString &name : plain)
            QVERIFY2(plainSeen.contains(name), qPrintable(name + QStringLiteral(" is listed as plain but no registered dialog")));
        QVERIFY2(offPlain.isEmpty(), qPrintable(QStringLiteral("not on a base form: ") + offPlain.join(QStringLiteral(", "))));
    }

    // A card shows its 审核 button only where auditing the record does something; a button that
    // does nothing when clicked is not left for a clerk to find. Cards are the registered ones
    // and those the master-data lists open.
    void everyCardsAuditButtonWorks()
    {
        struct ActionPeek : QAction
        {
            static int handlers(QAction *a) { return static_cast<ActionPeek *>(a)->receivers(SIGNAL(triggered(bool))); }
        };
        QStringList dead;
        int cards = 0, holders = 0;
        const int windows = forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            QList<TVazozodarir_BaseDataEdtFrm *> found;
            if (auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(w))
                found << card;
            if (auto *list = qobject_cast<TVazozodarir_BaseDataListFrm *>(w))
                if (auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(list->EditForm.data()))
                    found << card;
            holders += found.isEmpty() ? 0 : 1;
            for (TVazozodarir_BaseDataEdtFrm *card : found) {
                ++cards;
                if (card->Checkbtn->isVisibleTo(card) && ActionPeek::handlers(card->CheckAct) == 0)
                    dead << name + QLatin1Char('/') + card->objectName();
            }
        });
        qInfo("AllWindowsTest: %d cards checked, in %d of %d registered windows (the rest hold no card)", cards, holders,
              windows);
        QVERIFY(cards >= 6);
        QVERIFY2(dead.isEmpty(), qPrintable(QStringLiteral("审核 does nothing: ") + dead.join(QStringLiteral(", "))));
    }

    // Tab and Shift+Tab leave every date box of every window, as they leave its other boxes: a
    // date box that walked its year, month and day first took the clerk's next figure into the
    // month.
    void everyDateBoxLetsTabOn()
    {
        QStringList kept;
        BoxTally boxes;
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            const QList<QDateTimeEdit *> edits = w->findChildren<QDateTimeEdit *>();
            if (edits.isEmpty())
                return;
            w->show();
            QApplication::setActiveWindow(w);
            for (QDateTimeEdit *e : edits) {
                ++boxes.total;
                if (!boxes.reachable(w, e))
                    continue;
                bool reached = true;
                for (const bool back : {false, true}) {
                    e->setFocus(Qt::OtherFocusReason);
                    if (QApplication::focusWidget() != e) {
                        boxes.refused << name + u'/' + e->objectName();
                        reached = false;
                        break;
                    }
                    QTest::keyClick(e, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
                    if (QApplication::focusWidget() == e)
                        kept << QStringLiteral("%1/%2 (%3)").arg(name, e->objectName(), back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
                }
                boxes.reached += reached ? 1 : 0;
            }
        });
        boxes.report("date boxes left with Tab");
        QVERIFY(boxes.reached >= 10);
        QVERIFY2(boxes.refused.isEmpty(), qPrintable(QStringLiteral("the focus is not taken: ") + boxes.refused.join(QStringLiteral(", "))));
        QCOMPARE(boxes.reached + boxes.skippedCount(), boxes.total);
        QVERIFY2(kept.isEmpty(), qPrintable(QStringLiteral("Tab stays in the date box: ") + kept.join(QStringLiteral(", "))));
    }

    // A clerk who clicks into a date box and types a day takes it, in every date box of every
    // window, wherever in the box the click fell: the digits fill the date from its first part,
    // as after Tab. A box that kept the clicked part took the year's digits into the month and
    // changed nothing.
    void everyDateBoxTakesADayTypedAfterAClick()
    {
        QStringList missed;
        QSet<QString> windowsWithBoxes;
        BoxTally boxes;
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            const QList<QDateTimeEdit *> edits = w->findChildren<QDateTimeEdit *>();
            if (edits.isEmpty())
                return;
            w->show();
            QApplication::setActiveWindow(w);
            for (QDateTimeEdit *e : edits) {
                ++boxes.total;
                if (!boxes.reachable(w, e))
                    continue;
                const QDateTimeEdit::Sections parts = e->displayedSections();
                auto *line = e->findChild<QLineEdit *>();
                if (e->isReadOnly()) {
                    boxes.skip(QStringLiteral("read-only"));
                    continue;
                }
                if (!line || parts != (QDateTimeEdit::YearSection | QDateTimeEdit::MonthSection | QDateTimeEdit::DaySection)) {
                    boxes.skip(QStringLiteral("not a year-month-day box"));
                    continue;
                }
                QDate day(2026, 12, 11);
                if (e->date() == day)
                    day = QDate(2027, 11, 12);
                if (day < e->minimumDate() || day > e->maximumDate()) {
                    boxes.skip(QStringLiteral("the typed day is outside its range"));
                    continue;
                }
                QString digits = day.toString(e->displayFormat());
                digits.removeIf([](QChar c) { return !c.isDigit(); });
                bool reached = true;
                // Reached with Tab, as a clerk tabs through a dialog (the operation log's 从 and
                // 到 once dropped a day typed so): the digits fill the date from its first part.
                e->setDate(day.addYears(-3));
                e->setFocus(Qt::TabFocusReason);
                for (const QChar c : std::as_const(digits))
                    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (e->date() != day)
                    missed << QStringLiteral("%1/%2 reached with Tab: typed %3, holds %4")
                                  .arg(name, e->objectName(), digits, e->date().toString(Qt::ISODate));
                windowsWithBoxes.insert(name);
                // Clicked at the middle or the end, or clicked and the whole date selected
                // with Ctrl+A before the digits.
                for (const auto &[across, selectAll] : {std::pair{0.5, false}, std::pair{0.9, false}, std::pair{0.5, true}}) {
                    e->setDate(day.addYears(-3));
                    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(int(line->width() * across), line->height() / 2));
                    if (QApplication::focusWidget() != e && QApplication::focusWidget() != line) {
                        boxes.refused << QStringLiteral("%1/%2 clicked at %3%").arg(name, e->objectName()).arg(int(across * 100));
                        reached = false;
                        break;
                    }
                    if (selectAll)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                    for (const QChar c : std::as_const(digits))
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    if (e->date() != day)
                        missed << QStringLiteral("%1/%2 clicked at %3%%6: typed %4, holds %5")
                                      .arg(name, e->objectName())
                                      .arg(int(across * 100))
                                      .arg(digits, e->date().toString(Qt::ISODate))
                                      .arg(selectAll ? QStringLiteral(" and Ctrl+A") : QString());
                }
                boxes.reached += reached ? 1 : 0;
            }
        });
        boxes.report("date boxes typed into after a click");
        qInfo("AllWindowsTest: date boxes typed into in %d windows: %s", int(windowsWithBoxes.size()),
              qPrintable(QStringList(windowsWithBoxes.begin(), windowsWithBoxes.end()).join(QStringLiteral(", "))));
        // The windows the action tables open besides the documents: the operation log among them.
        QVERIFY2(windowsWithBoxes.contains(QStringLiteral("TLogForm")), "the operation log's date boxes were not reached");
        QVERIFY(boxes.reached >= 10);
        QVERIFY2(boxes.refused.isEmpty(), qPrintable(QStringLiteral("the click gives no focus: ") + boxes.refused.join(QStringLiteral(", "))));
        QCOMPARE(boxes.reached + boxes.skippedCount(), boxes.total);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
    }

    // A customer code typed into a window's customer code box (CidEdt, its name beside it in
    // DBEditEh1) and left with Tab fills the name, as the picker's choice does; the report then
    // heads its page with that name. A box that takes no typing (its picker only) is counted as
    // such, a hidden one as out of reach.
    void everyTypedCustomerCodeFillsItsName()
    {
        QStringList unnamed;
        int boxes = 0, filled = 0;
        QMap<QString, int> skipped;
        bool seeded = false;
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            if (!seeded) {
                CommonConnection()->execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) "
                                                           "values ('KH9001', '星辰测试包装')"));
                seeded = true;
            }
            auto *code = w->findChild<QLineEdit *>(QStringLiteral("CidEdt"));
            auto *nameBox = w->findChild<QLineEdit *>(QStringLiteral("DBEditEh1"));
            if (!code || !nameBox || qobject_cast<QDialog *>(w) == nullptr)
                return;
            ++boxes;
            w->show();
            QApplication::setActiveWindow(w);
            if (!code->isVisibleTo(w)) {
                ++skipped[QStringLiteral("hidden")];
                return;
            }
            if (code->isReadOnly()) {
                ++skipped[QStringLiteral("read-only")];
                return;
            }
            code->clear();
            nameBox->clear();
            code->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(code, QStringLiteral("KH9001"));
            if (code->text().trimmed() != QStringLiteral("KH9001")) {
                ++skipped[QStringLiteral("takes only a pick")];
                return;
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : code, Qt::Key_Tab);
            if (nameBox->text().trimmed() == QStringLiteral("星辰测试包装"))
                ++filled;
            else
                unnamed << QStringLiteral("%1: typed KH9001, the name box holds \"%2\"").arg(name, nameBox->text());
        });
        int skippedCount = 0;
        QStringList why;
        for (auto it = skipped.cbegin(); it != skipped.cend(); ++it) {
            skippedCount += it.value();
            why << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        }
        qInfo("AllWindowsTest: %d of %d customer code boxes filled their name on a typed code (%d skipped: %s)", filled,
              boxes, skippedCount, qPrintable(why.join(QStringLiteral(", "))));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        QCOMPARE(filled + skippedCount, boxes);
        QVERIFY(filled >= 3);
    }

    // Every window shown modally comes up owned by the window it was opened from: a window
    // manager then stacks it above that window with the focus, instead of under it where the
    // clerk sees nothing happen. Opened as the menus open them, from an active opener.
    void everyModalWindowBelongsToItsOpener()
    {
        testsupport::ScratchDb sdb(db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        registerAll();
        QWidget opener;
        opener.resize(400, 300);
        opener.show();
        QVERIFY(QTest::qWaitForWindowActive(&opener));
        ScriptedDialogService dialogs;
        int checked = 0, panels = 0;
        const QStringList names = RegisteredWindows();
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                ++panels; // shown inside the main window, owned by it as its child
                continue;
            }
            // The clerk works in the opener when he opens the next window (the offscreen platform
            // leaves a hidden window active).
            QApplication::setActiveWindow(&opener);
            QVERIFY(QApplication::activeWindow() == &opener);
            QWindow *owner = nullptr, *expected = nullptr;
            bool transientKind = false, seen = false;
            // The modal show's own first step (its event loop is DialogsTest's): the window made
            // for the show is given its owner.
            dialogs.onModal([&](QWidget *w) {
                seen = true;
                BelongToOpener(w);
                owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
                expected = w->parentWidget() ? w->parentWidget()->window()->windowHandle() : opener.windowHandle();
                transientKind = w->windowType() == Qt::Dialog || w->parentWidget();
                w->close();
                return 0;
            });
            OpenRegisteredWindow(name);
            QVERIFY2(seen, qPrintable(name));
            QVERIFY2(owner && owner == expected,
                     qPrintable(name + QStringLiteral(": owned by ") + (owner ? owner->objectName() : QStringLiteral("nothing"))));
            QVERIFY2(transientKind, qPrintable(name));
            ++checked;
        }
        qInfo("AllWindowsTest: %d of %d registered windows reached modally (%d skipped: navigation panel)", checked,
              int(names.size()), panels);
        QCOMPARE(checked + panels, names.size());
        QVERIFY(checked > 100);
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
    }

private:
    // Opens every window the programs register, offscreen, and hands each shown one to check.
    // Returns how many it opened, which is every registered one or the test has failed.
    int forEveryRegisteredWindow(const std::function<void(const QString &, QWidget *)> &check)
    {
        int reached = 0;
        walkRegisteredWindows(check, reached);
        return reached;
    }

    void walkRegisteredWindows(const std::function<void(const QString &, QWidget *)> &check, int &reached)
    {
        // The document windows keep their bill on the common connection.
        testsupport::ScratchDb sdb(db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        registerAll();
        RegisterMasterDataWindows();
        RegisterSalesWindows();
        RegisterJobTicketWindows();
        RegisterPurchasingWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterSimNavigationWindows();
        RegisterUserControlWindows();
        const QStringList names = RegisteredWindows();
        QVERIFY(!names.isEmpty());
        QWidget host;
        QList<QWidget *> shownPanels;
        SetNavigationPanelHost([&](QWidget *panel, bool) {
            panel->setParent(&host);
            panel->show();
            shownPanels << panel;
        });
        ScriptedDialogService dialogs;
        QSet<QString> unreached(names.cbegin(), names.cend());
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                OpenRegisteredWindow(name);
                QVERIFY2(!shownPanels.isEmpty() && shownPanels.last()->isVisibleTo(&host), qPrintable(name));
                check(name, shownPanels.last());
                shownPanels.last()->close();
                ++reached;
                unreached.remove(name);
                continue;
            }
            bool seen = false;
            dialogs.onModal([&](QWidget *w) {
                seen = w != nullptr;
                if (w)
                    check(name, w);
                w->close();
                return 0;
            });
            OpenRegisteredWindow(name);
            QVERIFY2(seen, qPrintable(name + QStringLiteral(" did not open")));
            ++reached;
            unreached.remove(name);
        }
        qInfo("AllWindowsTest: %d of %d registered windows reached", reached, int(names.size()));
        QVERIFY2(unreached.isEmpty(), qPrintable(QStringLiteral("not reached: ") + unreached.values().join(u' ')));
        QCOMPARE(reached, names.size());
        SetNavigationPanelHost({});
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
    }
};

TAVREL_TEST(AllWindowsTest);
#include "AllWindowsTest.moc"
