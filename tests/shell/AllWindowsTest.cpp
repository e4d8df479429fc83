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
        forEveryRegisteredWindow([](const QString &, QWidget *) {});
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
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            if (!qobject_cast<QDialog *>(w))
                return;
            const bool onBase = std::any_of(std::begin(bases), std::end(bases), [w](const char *b) { return w->inherits(b); });
            if (onBase == plain.contains(name))
                offPlain << name + (onBase ? QStringLiteral(" (listed as plain)") : QString());
        });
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
        int cards = 0;
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            QList<TVazozodarir_BaseDataEdtFrm *> found;
            if (auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(w))
                found << card;
            if (auto *list = qobject_cast<TVazozodarir_BaseDataListFrm *>(w))
                if (auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(list->EditForm.data()))
                    found << card;
            for (TVazozodarir_BaseDataEdtFrm *card : found) {
                ++cards;
                if (card->Checkbtn->isVisibleTo(card) && ActionPeek::handlers(card->CheckAct) == 0)
                    dead << name + QLatin1Char('/') + card->objectName();
            }
        });
        QVERIFY(cards >= 6);
        QVERIFY2(dead.isEmpty(), qPrintable(QStringLiteral("审核 does nothing: ") + dead.join(QStringLiteral(", "))));
    }

    // Tab and Shift+Tab leave every date box of every window, as they leave its other boxes: a
    // date box that walked its year, month and day first took the clerk's next figure into the
    // month.
    void everyDateBoxLetsTabOn()
    {
        QStringList kept;
        int boxes = 0;
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            const QList<QDateTimeEdit *> edits = w->findChildren<QDateTimeEdit *>();
            if (edits.isEmpty())
                return;
            w->show();
            QApplication::setActiveWindow(w);
            for (QDateTimeEdit *e : edits) {
                if (!e->isVisibleTo(w) || !e->isEnabled() || !(e->focusPolicy() & Qt::TabFocus))
                    continue;
                for (const bool back : {false, true}) {
                    e->setFocus(Qt::OtherFocusReason);
                    if (QApplication::focusWidget() != e)
                        continue;
                    ++boxes;
                    QTest::keyClick(e, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
                    if (QApplication::focusWidget() == e)
                        kept << QStringLiteral("%1/%2 (%3)").arg(name, e->objectName(), back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
                }
            }
        });
        QVERIFY(boxes >= 10);
        QVERIFY2(kept.isEmpty(), qPrintable(QStringLiteral("Tab stays in the date box: ") + kept.join(QStringLiteral(", "))));
    }

    // A clerk who clicks into a date box and types a day takes it, in every date box of every
    // window, wherever in the box the click fell: the digits fill the date from its first part,
    // as after Tab. A box that kept the clicked part took the year's digits into the month and
    // changed nothing.
    void everyDateBoxTakesADayTypedAfterAClick()
    {
        QStringList missed;
        int boxes = 0;
        forEveryRegisteredWindow([&](const QString &name, QWidget *w) {
            const QList<QDateTimeEdit *> edits = w->findChildren<QDateTimeEdit *>();
            if (edits.isEmpty())
                return;
            w->show();
            QApplication::setActiveWindow(w);
            for (QDateTimeEdit *e : edits) {
                const QDateTimeEdit::Sections parts = e->displayedSections();
                auto *line = e->findChild<QLineEdit *>();
                if (!e->isVisibleTo(w) || !e->isEnabled() || e->isReadOnly() || !line
                    || parts != (QDateTimeEdit::YearSection | QDateTimeEdit::MonthSection | QDateTimeEdit::DaySection))
                    continue;
                QDate day(2026, 12, 11);
                if (e->date() == day)
                    day = QDate(2027, 11, 12);
                if (day < e->minimumDate() || day > e->maximumDate())
                    continue;
                QString digits = day.toString(e->displayFormat());
                digits.removeIf([](QChar c) { return !c.isDigit(); });
                for (const double across : {0.5, 0.9}) {
                    e->setDate(day.addYears(-3));
                    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(int(line->width() * across), line->height() / 2));
                    if (QApplication::focusWidget() != e && QApplication::focusWidget() != line)
                        continue;
                    ++boxes;
                    for (const QChar c : std::as_const(digits))
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    if (e->date() != day)
                        missed << QStringLiteral("%1/%2 clicked at %3%: typed %4, holds %5")
                                      .arg(name, e->objectName())
                                      .arg(int(across * 100))
                                      .arg(digits, e->date().toString(Qt::ISODate));
                }
            }
        });
        QVERIFY(boxes >= 10);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
    }

private:
    // Opens every window the programs register, offscreen, and hands each shown one to check.
    void forEveryRegisteredWindow(const std::function<void(const QString &, QWidget *)> &check)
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
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                OpenRegisteredWindow(name);
                QVERIFY2(!shownPanels.isEmpty() && shownPanels.last()->isVisibleTo(&host), qPrintable(name));
                check(name, shownPanels.last());
                shownPanels.last()->close();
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
            QVERIFY2(seen, qPrintable(name));
        }
        SetNavigationPanelHost({});
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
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
        int checked = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) == WindowKind::Panel)
                continue;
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
        QVERIFY(checked > 100);
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
    }
};

TAVREL_TEST(AllWindowsTest);
#include "AllWindowsTest.moc"
