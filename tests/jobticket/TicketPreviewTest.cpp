// The job ticket preview as other windows open it: the ticket number written under any of its
// three names, the fixed template printed through its six sources with the sample picture of the
// first printed item (the placeholder without one), two tickets in turn compared with their
// golden dumps, the missing template reported, print and export by the ticket's print right.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "jobticket/Manu_WorkBillsView.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {
QString sourceFile(const QString &relative)
{
    return QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(relative);
}

// A program folder holding the shipped template and placeholder picture.
struct ProgramFolder
{
    QTemporaryDir dir;
    ProgramFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("ReportFile"));
        QDir(dir.path()).mkpath(QStringLiteral("ConfigFile"));
        QFile::copy(sourceFile(QStringLiteral("resources/ReportFile/GZDVIEW.RMF")), dir.filePath(QStringLiteral("ReportFile/GZDVIEW.RMF")));
        QFile::copy(sourceFile(QStringLiteral("resources/ConfigFile/FillImg.jpg")), dir.filePath(QStringLiteral("ConfigFile/FillImg.jpg")));
        sys::setProgramFolder(dir.path());
    }
    ~ProgramFolder() { sys::setProgramFolder({}); }
};

// The main window's print right of the ticket.
struct PrintRight
{
    QWidget main;
    explicit PrintRight(bool granted)
    {
        auto *act = new QAction(&main);
        act->setObjectName(QStringLiteral("Manu_Printing_DocuFrm_PrintAct"));
        act->setEnabled(granted);
        SetMainWindow(&main);
    }
    ~PrintRight() { SetMainWindow(nullptr); }
};

QByteArray jpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

void exec(db::Connection &con, const char *sql, const QVariantMap &p = {})
{
    con.execute(QString::fromUtf8(sql), p);
}

// T1: two product lines (the first item CP1 has a card with a 20x10 picture), a material line and
// one row of each process kind. T2: one line of item CP2 without a card, nothing else.
void seedTickets(db::Connection &con)
{
    exec(con, "insert into WorkBillMaster (GZD, fstrbilltype, fdatMakeDate, fstrCustomerName, fstrManualID, fstrFlow) "
              "values ('T1', '工单', :d, '甲印务', 'M-1', '开料-印刷-过油')",
         {{QStringLiteral("d"), QDateTime(QDate(2026, 3, 2), QTime(9, 0))}});
    exec(con, "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
              "fdblProductQuantity, fstrproductUnit) values ('T1', 2, 'CP9', '说明书', 'A4', 500, '张')");
    exec(con, "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
              "fdblProductQuantity, fstrproductUnit) values ('T1', 1, 'CP1', '彩盒', '100*80', 1000, '个')");
    exec(con, "insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductName, fstrProductStyle) "
              "values ('T1', 1, '盒身', '白卡纸', '787*1092')");
    exec(con, "insert into WorkBillDMGx (GZD, fintOrder, fstrBj, FstrGx, fstr1) values ('T1', 1, '盒身', '出菲林', '四色')");
    exec(con, "insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrjt, Fstrys) values ('T1', 1, '盒身', '正反', '海德堡', '4+0')");
    exec(con, "insert into WorkbillGx (GZD, fintOrder, fstrBj, fstrGx, fstrGxMemo1) values ('T1', 1, '盒身', '过油', '哑油')");
    exec(con, "insert into Base_CpNameDetail1 (fstrCpid, fimg) values ('CP1', :img)", {{QStringLiteral("img"), jpeg(20, 10)}});
    exec(con, "insert into WorkBillMaster (GZD, fstrbilltype, fdatMakeDate, fstrCustomerName) values ('T2', '打样', :d, '乙包装')",
         {{QStringLiteral("d"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});
    exec(con, "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity) "
              "values ('T2', 1, 'CP2', '手提袋', 20)");
}

QString golden(const QString &name)
{
    QFile f(sourceFile(QStringLiteral("tests/jobticket/golden/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(name);
}

TManu_WorkBillsViewFrm *showPreview(const char *property, const QString &ticket)
{
    auto *w = qobject_cast<TManu_WorkBillsViewFrm *>(EnsureRegisteredWindow(QStringLiteral("TManu_WorkBillsViewFrm")));
    if (!w)
        return nullptr;
    w->hide();
    w->setProperty(property, ticket);
    w->show();
    return w;
}
} // namespace

class TicketPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ClearWindowRegistry();
        RegisterJobTicketWindows();
    }
    void cleanup() { ClearWindowRegistry(); }

    void twoTickets_data() { testsupport::addEngineRows(); }
    // T1 then T2 in the one window, each as its golden dump: nothing of T1 stays; T2's item has
    // no card, so the placeholder shows.
    void twoTickets()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        seedTickets(con);
        ProgramFolder folder;
        PrintRight right(true);
        ScriptedDialogService dlg;
        TManu_WorkBillsViewFrm *w = showPreview("JobTicketNo", QStringLiteral("T1"));
        QVERIFY(w);
        QCOMPARE(w->BillNo, QStringLiteral("T1"));
        QCOMPARE(w->Preview->prepared().dump(), golden(QStringLiteral("preview_T1.txt")));
        QVERIFY(w->Preview->PrintBtn->isEnabled());
        QVERIFY(w->Preview->ExportBtn->isEnabled());
        w = showPreview("PreviewTicketNo", QStringLiteral("T2"));
        QCOMPARE(w->BillNo, QStringLiteral("T2"));
        QCOMPARE(w->Preview->prepared().dump(), golden(QStringLiteral("preview_T2.txt")));
        QVERIFY(w->Preview->prepared().find(QStringLiteral("彩盒")).isEmpty());
        w = showPreview("BillNo", QStringLiteral("T1"));
        QCOMPARE(w->Preview->prepared().dump(), golden(QStringLiteral("preview_T1.txt")));
        QVERIFY(dlg.shown().isEmpty());
        w->hide();
    }

    void placeholder_data()
    {
        QTest::addColumn<QString>("card"); // "none", "empty", "picture"
        QTest::addColumn<QSize>("shown");
        QTest::newRow("no card") << "none" << QSize(360, 280);
        QTest::newRow("card without picture") << "empty" << QSize(360, 280);
        QTest::newRow("card with picture") << "picture" << QSize(20, 10);
    }
    // The first item's card picture, else the placeholder.
    void placeholder()
    {
        QFETCH(QString, card);
        QFETCH(QSize, shown);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        exec(con, "insert into WorkBillMaster (GZD) values ('T3')");
        exec(con, "insert into WorkbillProduct (GZD, fintOrder, fstrProductID) values ('T3', 1, 'CP3')");
        if (card != QLatin1String("none"))
            exec(con, "insert into Base_CpNameDetail1 (fstrCpid, fimg) values ('CP3', :img)",
                 {{QStringLiteral("img"), card == QLatin1String("picture") ? jpeg(20, 10) : QByteArray()}});
        ProgramFolder folder;
        PrintRight right(true);
        ScriptedDialogService dlg;
        TManu_WorkBillsViewFrm *w = showPreview("BillNo", QStringLiteral("T3"));
        QVERIFY(w);
        const QString expected = QStringLiteral("#pImg image %1x%2").arg(shown.width()).arg(shown.height());
        QVERIFY2(w->Preview->prepared().dump().contains(expected), qPrintable(w->Preview->prepared().dump()));
        w->hide();
    }

    // Without the template the preview stays empty, opens no dataset and says why; without the
    // print right nothing is printed or exported.
    void missingTemplateAndRight()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        seedTickets(con);
        ProgramFolder folder;
        PrintRight right(false);
        ScriptedDialogService dlg;
        TManu_WorkBillsViewFrm *w = showPreview("BillNo", QStringLiteral("T1"));
        QVERIFY(w);
        QVERIFY(w->Preview->pageCount() > 0);
        QVERIFY(!w->Preview->PrintBtn->isEnabled());
        QVERIFY(!w->Preview->ExportBtn->isEnabled());
        QVERIFY(!w->Preview->printToPdfFile(folder.dir.filePath(QStringLiteral("t.pdf"))));
        QVERIFY(QFile::remove(folder.dir.filePath(QStringLiteral("ReportFile/GZDVIEW.RMF"))));
        w = showPreview("BillNo", QStringLiteral("T2"));
        QCOMPARE(w->Preview->pageCount(), 0);
        for (db::Query *q : {w->Mrdb, w->detailRdb, w->matrdb, w->Yqrdb, w->ysrdb, w->yhrdb})
            QVERIFY(!q->isActive());
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Error).size(), 1);
        QVERIFY(dlg.texts(ScriptedDialogService::Kind::Error).first().contains(QStringLiteral("GZDVIEW.RMF")));
        w->hide();
    }
};

TAVREL_TEST(TicketPreviewTest);
#include "TicketPreviewTest.moc"
