#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/FinanceWindows.h"
#include "jobticket/JobTicketWindows.h"
#include "production/ProductionWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/SalesWindows.h"
#include "stores/StoresWindows.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "printing/Choice_ReportUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Clicks the print command as a person does: the simple edition's print button, or the full
// edition's function button and then the print item of its menu (and, where the print item
// offers several ways, the one named `entry` of its own menu).
void clickPrint(TVazozodarir_OperationDocuFrm &w, const QString &entry)
{
    if (w.PrintBtn && w.PrintBtn->isVisible()) {
        QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
        return;
    }
    QTest::mouseClick(w.FunBtn, Qt::LeftButton);
    QMenu *menu = qobject_cast<QMenu *>(w.PrintItm->parent());
    QVERIFY(menu && menu->isVisible());
    QVERIFY(w.PrintItm->isVisible() && w.PrintItm->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w.PrintItm).center());
    if (QMenu *ways = w.PrintItm->menu()) {
        QTRY_VERIFY(ways->isVisible());
        QAction *way = nullptr;
        for (QAction *a : ways->actions())
            if (a->text() == entry)
                way = a;
        QVERIFY2(way && way->isEnabled(), qPrintable(entry));
        QTest::mouseClick(ways, Qt::LeftButton, {}, ways->actionGeometry(way).center());
    }
}
} // namespace

// The document's print command through the real chooser, wired as the program wires it.
class DocumentPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
        SetMainWindow(nullptr);
        FreeReportChoice();
        ClearWindowRegistry();
        sys::setProgramFolder({});
    }

    void printMarksTheBillPrinted_data() { testsupport::addEngineRows(); }
    void printMarksTheBillPrinted()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::createTables(con);
        docfixture::Session session(con);
        QTemporaryDir folder;
        sys::setProgramFolder(folder.path());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ReportFile")));
        TVazozodarir_OperationDocuFrm::SetReportChoice([](const QString &f, const QString &c, const QString &m,
                                                          const QString &d, const QString &k, const QString &b) {
            ShowReportChoice(f, c, m, d, k, b);
        });
        const int yes = IsSimpleEdition() ? -1 : 1;
        for (const char *no : {"TSD1", "TSD2"})
            con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState, fbitIsCheck, fbitPrint, fstrMakePerson) "
                                       "values (:no, '已审', :yes, 0, 'x')"),
                        {{QStringLiteral("no"), QString::fromLatin1(no)}, {QStringLiteral("yes"), yes}});

        // The print right, which the simple edition's print command asks for.
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Test_Bill_DocuFrm_PrintAct"));
        SetMainWindow(&main);
        ScriptedDialogService dlg;
        docfixture::TTest_Bill_DocuFrm w;
        w.OpenBill(QStringLiteral("TSD1"));
        QStringList chooser;
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("bill.pdf"));
        dlg.onModal([&](QWidget *window) {
            auto *f = qobject_cast<TChoice_ReportFrm *>(window);
            if (!f)
                return 0;
            chooser = {f->TemplateFormName, f->TemplateCaption, f->TemplateMasterTable, f->TemplateDetailTable,
                       f->TemplateKeyField, f->TemplateBillNo};
            f->SpeedButton1->click();
            f->RepotrNameEdt->setText(QStringLiteral("标准格式"));
            if (f->saveLayout())
                f->printCurrent();
            return 0;
        });
        dlg.onModal([&](QWidget *window) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window))
                preview->printToPdfFile(pdf);
            return 0;
        });
        w.PrintActExecute();

        QCOMPARE(chooser, (QStringList{QStringLiteral("Test_Bill_DocuFrm"), QStringLiteral("测试单"), QStringLiteral("TestBillMaster"),
                                       QStringLiteral("TestBillDetail"), QStringLiteral("TSD"), QStringLiteral("TSD1")}));
        QVERIFY(QFile(pdf).size() > 0);
        QCOMPARE(docfixture::count(con, QStringLiteral("select fbitPrint from TestBillMaster where TSD = 'TSD1'")), yes);
        QCOMPARE(docfixture::count(con, QStringLiteral("select fbitPrint from TestBillMaster where TSD = 'TSD2'")), 0);
        // The window shows the stored mark at once.
        QVERIFY(w.master()->fieldByName(QStringLiteral("fbitPrint"))->asBoolean());
        QCOMPARE(dlg.pending(), 0);
    }

    // Every document window prints its demo bill in its default layout: the chooser lists the
    // layout first, a double-click previews it, and the pages carry the company heading, the
    // bill number, the partner, the lines, the total and, where the bill has amounts, the total
    // in capitals; the bill goes to PDF and its first page to PNG.
    void printsTheDemoBill_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QStringList>("texts"); // partner, line values, total, capitals
        QTest::addColumn<int>("layout");        // the row of the chooser printed: 0 the default
        const int pg = int(db::Dialect::PostgreSQL), lite = int(db::Dialect::SQLite);
        const QString meiwei = QStringLiteral("深圳市美味食品有限公司"), paper = QStringLiteral("东莞华南纸品有限公司");
        QTest::newRow("YWD") << pg << "TMarket_Order_DocuFrm" << "3202511000001"
                             << QStringList{meiwei, "月饼礼盒", "200*150*80", "6,750.00", "8,150.00", "捌仟壹佰伍拾元整"} << 0;
        QTest::newRow("BGJ") << pg << "TMarket_Quotation_DocuFrm" << "BGJ202511000001"
                             << QStringList{meiwei, "彩盒", "3,167.00", "A4彩页", "4,067.00", "肆仟零陆拾柒元整",
                                            "工序：覆膜", "部件：盒身-正面"} << 0;
        QTest::newRow("CKD") << pg << "TMarket_DeliverGoods_DocuFrm" << "CKD202511000001"
                             << QStringList{meiwei, "月饼礼盒", "1000.00", "1,350.00", "壹仟叁佰伍拾元整"} << 0;
        QTest::newRow("SSD") << pg << "TMarket_Invoice_DocuFrm" << "SSD202511000001"
                             << QStringList{meiwei, "饼干外箱", "1,400.00", "8,150.00", "捌仟壹佰伍拾元整"} << 0;
        QTest::newRow("SOD") << pg << "TPurc_Order_DocuFrm" << "2251100001"
                             << QStringList{paper, "铜版不干胶", "224.00", "2,355.33", "贰仟叁佰伍拾伍元叁角叁分"} << 0;
        QTest::newRow("RKD") << pg << "TPurc_InStorage_DocuFrm" << "RKD202511000001"
                             << QStringList{paper, "铜版不干胶", "224.00", "2,355.33", "贰仟叁佰伍拾伍元叁角叁分"} << 0;
        QTest::newRow("LLD") << pg << "TStora_RecMater_DocuFrm" << "LLD202511000001"
                             << QStringList{"张师傅", "四色油墨(黑)", "4202501000001", "438.13"} << 0;
        QTest::newRow("WXD") << pg << "TManu_OutProcess_DocuFrm" << "WXD202503000001"
                             << QStringList{"东莞精工刀模厂", "礼品手提袋", "300.00", "叁佰元整"} << 0;
        QTest::newRow("SWK") << pg << "TManu_Dispatching_DocuFrm" << "SWK202501000001"
                             << QStringList{"覆膜机一号", "马超", "4202501000001", "2500.00"} << 0;
        QTest::newRow("GZD") << pg << "TManu_Printing_DocuFrm" << "4202501000001"
                             << QStringList{meiwei, "月饼礼盒", "200*150*80", "5000", "印前", "工序：菲林", "部件：盒身",
                                            "工序：四色", "海德堡四色机", "部件：内托", "印后", "工序：糊盒"} << 0;
        QTest::newRow("SKD") << pg << "TFinan_Gathering_DocuFrm" << "SKD202512000001"
                             << QStringList{meiwei, "CKD202501000001", "5,000.00", "5,500.00", "伍仟伍佰元整"} << 0;
        QTest::newRow("PKD") << pg << "TStora_ProductInStorage_DocuFrm" << "PKD202501000001"
                             << QStringList{meiwei, "月饼礼盒", "3000", "10,500.00", "4202501000001"} << 0;
        QTest::newRow("PDD") << pg << "TStora_CheckMaterial_DocuFrm" << "PDD202511000001"
                             << QStringList{"原料仓", "赵强", "四色油墨(青)", "UV光油", "58", "-2"} << 0;
        // A count prints before it is confirmed.
        QTest::newRow("PDD open") << pg << "TStora_CheckMaterial_DocuFrm" << "PDD202512000001"
                                  << QStringList{"原料仓", "E瓦楞纸板", "1200*900", "1795", "-5"} << 0;
        QTest::newRow("FKD") << pg << "TFinan_Payment_DocuFrm" << "FKD202512000001"
                             << QStringList{paper, "RKD202511000002", "1,000.00", "壹仟元整"} << 0;
        QTest::newRow("RIW") << pg << "TPurc_ReturnGoods_DocuFrm" << "6202511000041"
                             << QStringList{paper, "铜版不干胶", "16.00", "44.80", "肆拾肆元捌角", "RKD202511000041"} << 0;
        QTest::newRow("LDC") << pg << "TLogistics_DispatchCarDocuFrm" << "LDC202512000001"
                             << QStringList{"周建国", "粤S·A1234", "13800138011", "本厂司机", "CKD202511000001", meiwei,
                                            "黄小姐", "0755-26661234", "上午装车"} << 0;
        // The variants beside the defaults.
        QTest::newRow("CKD1") << pg << "TMarket_DeliverGoods_DocuFrm" << "CKD202511000001"
                              << QStringList{"送货单", meiwei, "月饼礼盒 200*150*80", "1000 个"} << 1;
        QTest::newRow("CKD2") << pg << "TMarket_DeliverGoods_DocuFrm" << "CKD202511000001"
                              << QStringList{meiwei, "月饼礼盒", "1,350.00", "壹仟叁佰伍拾元整"} << 2;
        QTest::newRow("SOD1") << pg << "TPurc_Order_DocuFrm" << "2251100001" << QStringList{paper, "铜版不干胶"} << 1;
        // The return's print entry "无金额": its own layouts, the default without prices and amounts.
        QTest::newRow("RIW1") << pg << "TPurc_ReturnGoods_DocuFrm" << "6202511000041"
                              << QStringList{paper, "铜版不干胶", "16.00", "原料仓"} << 0;
        QTest::newRow("SWK1") << pg << "TManu_Dispatching_DocuFrm" << "SWK202501000001"
                              << QStringList{"覆膜机一号", "马超", "2500"} << 1;
        QTest::newRow("LLD1") << pg << "TStora_RecMater_DocuFrm" << "LLD202511000001" << QStringList{"生产补料单", "张师傅"} << 1;
        QTest::newRow("LLD2") << pg << "TStora_RecMater_DocuFrm" << "LLD202511000001" << QStringList{"材料报废单", "张师傅"} << 2;
        QTest::newRow("SOD simple") << lite << "TPurc_Order_DocuFrm" << "2251100001"
                                    << QStringList{paper, "铜版不干胶", "224.00", "2,355.33", "贰仟叁佰伍拾伍元叁角叁分"} << 0;
        QTest::newRow("RKD simple") << lite << "TPurc_InStorage_DocuFrm" << "RKD202511000001"
                                    << QStringList{paper, "铜版不干胶", "224.00", "2,355.33", "贰仟叁佰伍拾伍元叁角叁分"} << 0;
        QTest::newRow("LLD simple") << lite << "TStora_RecMater_DocuFrm" << "LLD202511000001"
                                    << QStringList{"张师傅", "四色油墨(黑)", "438.13"} << 0;
        QTest::newRow("CKD simple") << lite << "TMarket_DeliverGoods_DocuFrm" << "CKD202511000001"
                                    << QStringList{meiwei, "饼干外箱", "700.00", "柒佰元整"} << 0;
        QTest::newRow("PKD simple") << lite << "TStora_ProductInStorage_DocuFrm" << "PKD202501000001"
                                    << QStringList{meiwei, "月饼礼盒", "3000", "10,500.00"} << 0;
        QTest::newRow("WXD simple") << lite << "TManu_OutProcess_DocuFrm" << "WXD202503000001"
                                    << QStringList{"东莞精工刀模厂", "礼品手提袋", "300.00", "叁佰元整"} << 0;
    }
    void printsTheDemoBill()
    {
        QFETCH(int, layout);
        QFETCH(QString, window);
        QFETCH(QString, bill);
        QFETCH(QStringList, texts);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // The company heading as the login reads it.
        const auto company = [](const char *field) {
            return QueryString(QStringLiteral("select %1 from Base_CompanyInfo order by fstrBCD").arg(QLatin1String(field)),
                               QString::fromLatin1(field));
        };
        PrintHeading = company("fstrGPrintHand");
        CompanyAddress = company("fstrGCompanyAddress");
        CompanyPhone1 = company("fstrGTel1");
        QVERIFY(!PrintHeading.isEmpty() && !CompanyAddress.isEmpty());
        // The program's folder holds the shipped templates.
        sys::setProgramFolder(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources")));
        RegisterReportChoice();
        RegisterSalesWindows();
        RegisterPurchasingWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterJobTicketWindows();
        auto *w = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(window));
        QVERIFY2(w, qPrintable(window));
        // The print right, granted as the demo role grants it.
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(w->objectName() + QStringLiteral("_PrintAct"));
        SetMainWindow(&main);

        ScriptedDialogService dlg;
        w->OpenBill(bill);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QStringList listed;
        QString dump;
        QStringList unknown;
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("bill.pdf"));
        // Pictures of the pages to look at: TAVREL_PRINT_PNG_DIR keeps them.
        const QString pngDir = qEnvironmentVariableIsSet("TAVREL_PRINT_PNG_DIR") ? qEnvironmentVariable("TAVREL_PRINT_PNG_DIR")
                                                                                 : out.path();
        const QString png = QDir(pngDir).filePath(QStringLiteral("%1_%2.png").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                                         .replace(QLatin1Char(' '), QLatin1Char('_')),
                                                                                     bill));
        dlg.onModal([&](QWidget *window) {
            auto *f = qobject_cast<TChoice_ReportFrm *>(window);
            if (!f)
                return 0;
            f->show();
            if (!QTest::qWaitForWindowExposed(f))
                return 0;
            for (int r = 0; r < f->rowCount(); ++r)
                listed << f->rowName(r) + (f->rowIsDefault(r) ? QStringLiteral("*") : QString());
            QTableWidget *grid = f->Report_GridEh;
            if (layout >= grid->rowCount())
                return 0;
            // A double-click as the mouse makes it: press and release, then the second press.
            const QPoint at = grid->visualItemRect(grid->item(layout, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            f->hide();
            return 0;
        });
        dlg.onModal([&](QWidget *window) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window);
            if (!preview)
                return 0;
            dump = preview->prepared().dump();
            unknown = preview->prepared().unknownNames;
            preview->printToPdfFile(pdf);
            QString err;
            rpt::PreparedReport first;
            first.pages = {preview->prepared().pages.value(0)};
            rpt::exportImages(first, png, 100, nullptr, &err);
            return 0;
        });
        const bool withoutAmounts = QTest::currentDataTag() == QByteArray("RIW1");
        clickPrint(*w, withoutAmounts ? QStringLiteral("无金额") : QStringLiteral("有金额"));

        QStringList shown;
        for (const auto &e : dlg.shown())
            shown << e.text;
        QVERIFY2(dlg.pending() == 0, qPrintable(shown.join(QLatin1Char(',')) + QLatin1Char('|') + listed.join(QLatin1Char(','))));
        QVERIFY2(!listed.isEmpty() && listed.first().endsWith(QLatin1Char('*')), qPrintable(listed.join(QLatin1Char(','))));
        // The delivery note without heading leaves the company out.
        const QStringList heading = QTest::currentDataTag() == QByteArray("CKD2")
                                         ? QStringList()
                                         : QStringList{PrintHeading, QStringLiteral("地址:") + CompanyAddress};
        QVERIFY(QTest::currentDataTag() != QByteArray("CKD2") || !dump.contains(PrintHeading));
        for (const QString &t : heading + QStringList{bill} + texts)
            QVERIFY2(dump.contains(t), qPrintable(t + QStringLiteral(" missing from:\n") + dump));
        QVERIFY2(!withoutAmounts || !dump.contains(QStringLiteral("44.80")), qPrintable(dump));
        // Every field the layout names is one of the bill's.
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(','))));
        QVERIFY2(dump.contains(QStringLiteral("第1页 共1页")), qPrintable(dump));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.read(5) == "%PDF-");
        const QImage page(png);
        QVERIFY(!page.isNull());
        // The bill was marked printed.
        const int printed = docfixture::count(con,
                                              QStringLiteral("select count(*) from %1 where %2 = :b and fbitPrint <> 0")
                                                  .arg(w->MasterDetailDataSet1->MasterTableName, w->KeyField()),
                                              {{QStringLiteral("b"), bill}});
        QCOMPARE(printed, 1);
        w->close();
        ClearWindowRegistry();
    }
};

TAVREL_TEST(DocumentPrintTest);
#include "DocumentPrintTest.moc"
