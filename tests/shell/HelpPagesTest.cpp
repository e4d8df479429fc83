#include "core/CommonSql.h"
#include "core/CoreWindows.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "jobticket/JobTicketWindows.h"
#include "login/SIM_Xtdh_XsglUnt.h"
#include "login/UserAdminForms.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/system/HelpService.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/widgets/DataGrid.h"
#include "printing/Choice_ReportUnt.h"
#include "production/ProductionWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/SalesWindows.h"
#include "shell/ShellRegistry.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// The windows each program registers, in the order the programs register them.
void registerEditionWindows(Edition edition)
{
    SetEdition(edition);
    if (edition == Edition::Full) {
        RegisterShellWindows();
        RegisterMasterDataWindows();
        RegisterPurchasingWindows();
        RegisterSalesWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterJobTicketWindows();
    } else {
        RegisterCoreWindows();
        RegisterMasterDataWindows();
        RegisterPurchasingWindows();
        RegisterSalesWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterApprovalHandOffWindow();
        RegisterReportChoice();
        RegisterSimNavigationWindows();
    }
    // The login session registers the user-administration windows in both editions.
    RegisterUserControlWindows();
}

// The page a window's help names: its component name, the class name without the leading T.
// The approval model and phase windows share the model list's page.
QString expectedTopic(const QString &className)
{
    static const QStringList approvalTools{QStringLiteral("TUserDefine_CheckModelListFrm"), QStringLiteral("TUserDefine_CheckModelFrm"),
                                           QStringLiteral("TUserDefine_CheckPhaseFrm"), QStringLiteral("TUserDefine_CheckPhaseListFrm")};
    if (approvalTools.contains(className))
        return QStringLiteral("UserDefine_CheckModelListFrm.htm");
    return className.mid(1) + QStringLiteral(".htm");
}

// The cost panel takes no keys at all; its page opens from the main window's panels only.
bool takesNoKeys(const QString &className)
{
    return className == QLatin1String("TXtdh_CostFrm");
}

QString shippedHelpFolderOwner()
{
    return QDir(QStringLiteral(QT_TESTCASE_BUILDDIR "/../../programs")).absolutePath();
}

// F1 goes where a person's key would go: the focused widget of the active window, or the window
// itself when nothing in it has the focus.
void pressF1(QWidget *window, QWidget *topLevel = nullptr)
{
    testsupport::activate(topLevel ? topLevel : window);
    QWidget *target = QApplication::focusWidget();
    if (!target || (target != window && !window->isAncestorOf(target)))
        target = window;
    QTest::keyClick(target, Qt::Key_F1);
}

} // namespace

// Every window either program registers has its help page beside the program, and F1 in it
// opens that page.
class HelpPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        SetNavigationPanelHost({});
        sys::setDesktopOpener({});
        sys::setProgramFolder({});
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
    }

    void everyRegisteredWindowHasItsPage_data()
    {
        QTest::addColumn<int>("edition");
        QTest::newRow("full") << int(Edition::Full);
        QTest::newRow("simple") << int(Edition::Simple);
    }

    void everyRegisteredWindowHasItsPage()
    {
        QFETCH(int, edition);
        ClearWindowRegistry();
        registerEditionWindows(Edition(edition));
        const QStringList names = RegisteredWindows();
        QVERIFY(names.size() > 10);
        sys::setProgramFolder(shippedHelpFolderOwner());
        QStringList missing;
        for (const QString &name : names) {
            const QString path = sys::HelpService::pagePath(expectedTopic(name));
            if (!QFileInfo(path).isFile())
                missing << expectedTopic(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no page: ") + missing.join(u' ')));
    }

    // F1 in each window opens the window's own page, not another window's and not the base form's.
    void f1OpensTheWindowsPage_data()
    {
        everyRegisteredWindowHasItsPage_data();
    }

    void f1OpensTheWindowsPage()
    {
        QFETCH(int, edition);
        // The full edition's windows read the server's functions: they open on PostgreSQL.
        const bool full = Edition(edition) == Edition::Full;
        if (full && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ScratchDb sdb(full ? db::Dialect::PostgreSQL : db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        ClearWindowRegistry();
        registerEditionWindows(Edition(edition));
        sys::setProgramFolder(shippedHelpFolderOwner());
        QList<QUrl> opened;
        sys::setDesktopOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QWidget host;
        SetNavigationPanelHost([&](QWidget *panel, bool) {
            panel->setParent(&host);
            panel->show();
            pressF1(panel, &host);
            panel->close();
        });
        ScriptedDialogService dialogs;
        QStringList wrong;
        for (const QString &name : RegisteredWindows()) {
            opened.clear();
            dialogs.onModal([&](QWidget *w) {
                pressF1(w);
                w->close();
                return 0;
            });
            OpenRegisteredWindow(name);
            if (takesNoKeys(name)) {
                if (!opened.isEmpty())
                    wrong << name + QStringLiteral(" takes F1");
                continue;
            }
            const QUrl want = QUrl::fromLocalFile(sys::HelpService::pagePath(expectedTopic(name)));
            if (opened != QList<QUrl>{want}) {
                QStringList pages;
                for (const QUrl &url : opened)
                    pages << QFileInfo(url.toLocalFile()).fileName();
                wrong << name + QStringLiteral(" -> ") + (pages.isEmpty() ? QStringLiteral("nothing") : pages.join(u','));
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
        for (const ScriptedDialogService::Entry &e : dialogs.shown())
            QVERIFY2(e.text != sys::HelpService::brokenHelpMessage(), "a page is missing");
    }

    // A clerk typing a remark into a new delivery note's line presses F1: the note's own page opens,
    // once, and the typing goes on where it was. Without the page the message says so.
    void f1WhileTypingInADocument_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("pageShipped");
        QTest::newRow("full") << int(Edition::Full) << true;
        QTest::newRow("simple") << int(Edition::Simple) << true;
        QTest::newRow("no page") << int(Edition::Full) << false;
    }

    void f1WhileTypingInADocument()
    {
        QFETCH(int, edition);
        QFETCH(bool, pageShipped);
        const bool full = Edition(edition) == Edition::Full;
        if (full && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ScratchDb sdb(full ? db::Dialect::PostgreSQL : db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        ClearWindowRegistry();
        registerEditionWindows(Edition(edition));
        QTemporaryDir empty;
        sys::setProgramFolder(pageShipped ? shippedHelpFolderOwner() : empty.path());
        QList<QUrl> opened;
        sys::setDesktopOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        ScriptedDialogService dialogs;
        QString typed;
        QString editorText;
        dialogs.onModal([&](QWidget *w) {
            testsupport::activate(w);
            auto *addBtn = w->findChild<QToolButton *>(QStringLiteral("addBtn"));
            auto *grid = w->findChild<widgets::DataGrid *>(QStringLiteral("DBGridEh1"));
            if (addBtn && grid) {
                QTest::mouseClick(addBtn, Qt::LeftButton);
                if (testsupport::typeIntoCell(grid, 0, QStringLiteral("fstrMemo"), QStringLiteral("加急"), Qt::Key_unknown)) {
                    typed = testsupport::focusName();
                    testsupport::pressKey(Qt::Key_F1);
                    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                        editorText = editor->text();
                }
            }
            w->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
        QVERIFY2(!typed.isEmpty(), "the remark cell took no typing");
        QCOMPARE(editorText, QStringLiteral("加急"));
        const QStringList broken = dialogs.texts(ScriptedDialogService::Kind::Plain);
        if (pageShipped) {
            const QString page = QDir(shippedHelpFolderOwner()).filePath(QStringLiteral("help/Market_DeliverGoods_DocuFrm.htm"));
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(page)});
            QVERIFY(broken.isEmpty());
        } else {
            QVERIFY(opened.isEmpty());
            QCOMPARE(broken, QStringList{sys::HelpService::brokenHelpMessage()});
        }
    }
};

TAVREL_TEST(HelpPagesTest);
#include "HelpPagesTest.moc"
