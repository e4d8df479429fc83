// Bills typed through their windows in the running program, saved and printed through the
// document's print command: the page a clerk hands out shows each line's quantity × price as
// its amount, every text whole, the names and units of its lines, a count beside its own unit,
// and each header value under its own caption.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "database/Schema.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "programs/DemoCompany.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_ReturnGoods_DocuUnt.h"
#include "sales/Market_Order_DocuUnt.h"
#include "shell/MainUnt.h"
#include "simple/SimMainUnt.h"
#include "stores/Stora_CheckMaterial_DocuUnt.h"
#include "stores/Stora_QuitMater_DocuUnt.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "tests/printing/PageChecks.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "platform/widgets/DbDateEdit.h"
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace road;
using testsupport::ScratchDb;

#define STEP(cond, step)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            QFAIL(qPrintable(QStringLiteral(step) + QStringLiteral(": ") + shownSince(dlg, seen)));          \
    } while (false)

namespace {

// The demo company on a scratch database of the edition, the program started on it from its
// folder and Admin logged in through the login window.
struct Office
{
    bool simple = false;
    std::unique_ptr<ScratchDb> sdb;
    db::Connection lite;
    ProgramFolder folder;
    std::unique_ptr<TMainFrm> main;
    std::unique_ptr<TSimMainFrm> simpleMain;
    rpt::PreparedReport lastPage; // the pages last printed, from the layout file at lastLayout
    QString lastLayout;

    db::Connection &con() { return simple ? lite : sdb->con(); }

    bool start(ScriptedDialogService &dlg)
    {
        if (simple) {
            const QString file = TDM::simpleDatabasePath(folder.path());
            if (!testsupport::createSqliteDatabase(file))
                return false;
            db::ConnectionSettings s;
            s.database = file;
            if (!lite.open(s))
                return false;
            plant::LoadDemo(lite);
            schema::ensureAccountPeriods(lite, QDate::currentDate());
            sys::setProgramFolder(folder.path());
            SetEdition(Edition::Simple);
            RegisterSimpleProgramWindows();
            simpleMain = std::make_unique<TSimMainFrm>();
            if (!simpleMain->start(folder.path()))
                return false;
            answerLogin(dlg);
            return simpleMain->login() && simpleMain->showAfterLogin() && LoginUserName == QStringLiteral("Admin");
        }
        sdb = std::make_unique<ScratchDb>(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        if (!sdb->ok())
            return false;
        const db::ConnectionSettings s = sdb->settings();
        folder.writeDatabase(s.host, s.port, s.database, s.user);
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Full);
        RegisterProgramWindows(Edition::Full);
        main = std::make_unique<TMainFrm>();
        if (!main->startProgram(folder.path()))
            return false;
        answerLogin(dlg);
        return main->runLogin() && LoginUserName == QStringLiteral("Admin");
    }

    // The window of the class, shown and active with a new bill.
    template <class W>
    W *newBillIn(const char *className)
    {
        auto *w = qobject_cast<W *>(RegisteredDocumentWindow(QString::fromLatin1(className)));
        if (!w)
            return nullptr;
        w->show();
        if (!testsupport::activate(w) || !newBill(*w))
            return nullptr;
        return w;
    }
};

// The printed page of the saved bill through the print command: the layout's checks, and the
// texts every line prints in the named columns (none blank). The page's text is returned.
QString printAndCheck(Office &office, TVazozodarir_OperationDocuFrm &w, ScriptedDialogService &dlg, const QStringList &namedColumns,
                      const QString &figure, const QString &way = {}, const QString &layout = {})
{
    rpt::PreparedReport prepared;
    QString file;
    const QString dump = printPreview(w, dlg, &prepared, &file, way, layout);
    [&] {
        QVERIFY2(!prepared.pages.isEmpty() && !file.isEmpty(), qPrintable(dump));
        QVERIFY2(layout.isEmpty() || file.compare(layout, Qt::CaseInsensitive) == 0, qPrintable(file));
        const QString layout = QDir(office.folder.path()).filePath(QStringLiteral("ReportFile/%1.rmf").arg(file));
        office.lastPage = prepared;
        office.lastLayout = layout;
        QVERIFY2(dump.contains(billNo(w)), qPrintable(dump));
        QVERIFY2(dump.contains(QLatin1Char('"') + figure + QLatin1Char('"')), qPrintable(figure + QStringLiteral(" not printed:\n") + dump));
        printcheck::verifyPageLayout(prepared, layout);
        if (QTest::currentTestFailed())
            return;
        // A size split over two lines reads as another size ("787*109" above "2"); a name or a
        // caption split in its row's box spills over the row's rules on the page.
        QStringList split;
        for (const char *field : {"fstrProductStyle", "fstrProductName", "fstrPrintName"})
            split << printcheck::wrappedLines(prepared, layout, QString::fromLatin1(field));
        for (const rpt::RenderPage &page : prepared.pages)
            for (const rpt::RenderObject &o : page.objects)
                if (o.type == rpt::ObjectType::Text && o.source == o.text && rpt::textLines(o) > 1)
                    split << o.text;
        QVERIFY2(split.isEmpty(), qPrintable(QStringLiteral("over two lines: ") + split.join(QLatin1Char('|'))));
        for (const QString &column : namedColumns) {
            const QStringList lines = printcheck::printedLines(prepared, layout, column);
            QVERIFY2(!lines.isEmpty() && !lines.contains(QString()),
                     qPrintable(column + QStringLiteral(" printed as [") + lines.join(QLatin1Char('|')) + QStringLiteral("]:\n") + dump));
        }
    }();
    return dump;
}

// In the material picker: its stock page, the material found by name and its first stock row.
int pickStockMaterial(QWidget *window, const QString &name)
{
    auto *picker = qobject_cast<TChoice_MaterialsFrm *>(window);
    if (!picker)
        return 0;
    picker->show();
    if (!QTest::qWaitForWindowExposed(picker))
        return 0;
    QTest::mouseClick(picker->StockRadio, Qt::LeftButton);
    typeInto(picker->Edit1, name);
    if (!clickListRow(picker->SelGrd, 0))
        return 0;
    QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
    picker->hide();
    return picker->result();
}

// In the material picker's job-ticket page: the first ticket needing a sheet material (a size
// like 787*1092) chosen with a click, that need ticked (a click on its row ticks it) and taken.
int pickTicketNeed(QWidget *window, QString *ticket, QString *material)
{
    auto *picker = qobject_cast<TChoice_MaterialsFrm *>(window);
    if (!picker)
        return 0;
    picker->show();
    if (!QTest::qWaitForWindowExposed(picker) || !testsupport::activate(picker))
        return 0;
    QTest::mouseClick(picker->GzdRadio, Qt::LeftButton);
    const int tickets = picker->TicketQry->isActive() ? picker->TicketQry->recordCount() : 0;
    for (int t = 0; t < tickets; ++t) {
        widgets::GridView *tv = picker->TicketGrd->view();
        const QRect cell = tv->visualRect(picker->TicketGrd->model()->index(t, 1));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, cell.center());
        for (int r = 0; picker->NeedsQry->isActive() && r < picker->NeedsQry->recordCount(); ++r) {
            if (!picker->NeedsQry->valueAt(r, picker->NeedsQry->fieldIndex(QStringLiteral("fstrProductStyle"))).toString().contains(u'*'))
                continue;
            *material = picker->NeedsQry->valueAt(r, picker->NeedsQry->fieldIndex(QStringLiteral("fstrProductName"))).toString().trimmed();
            widgets::GridView *nv = picker->NeedsGrd->view();
            QTest::mouseClick(nv->viewport(), Qt::LeftButton, {}, nv->visualRect(picker->NeedsGrd->model()->index(r, 0)).center());
            if (!picker->NeedsGrd->isTicked(r))
                return 0;
            *ticket = picker->ticketNo();
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        }
    }
    return 0;
}

// The grid's current cell moved with the arrow keys to the field's column, as a person comes
// to a read-only cell, and its plus button's key pressed.
bool f2In(widgets::DataGrid *grid, const QString &from, const QString &field)
{
    // A bill that opens without lines gets its first one by a click into the empty grid and Down.
    if (db::DataSet *d = grid->dataSet(); d && d->isEmpty()) {
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        testsupport::pressKey(Qt::Key_Down);
    }
    // A click into the line (the window may take the focus on to the cell a new line starts at).
    testsupport::clickCell(grid, 0, from);
    const widgets::GridColumn *target = grid->columnByField(field);
    if (!target)
        return false;
    const int to = grid->columnIndex(target);
    for (int i = 0; i < 40 && grid->currentColumn() != to; ++i)
        testsupport::pressKey(grid->currentColumn() > to ? Qt::Key_Left : Qt::Key_Right);
    if (grid->currentColumn() != to)
        return false;
    testsupport::pressKey(Qt::Key_F2);
    return true;
}

} // namespace

class TypedBillPrintTest : public QObject
{
    Q_OBJECT
    // A new receipt typed: the paper supplier picked, its contact typed, 2000 sheets of 787*1092
    // paper at 6800 a tonne.
private:
    void typeReceipt(Office &office, ScriptedDialogService &dlg, qsizetype &seen, TPurc_InStorage_DocuFrm *&receipt)
    {
        receipt = office.newBillIn<TPurc_InStorage_DocuFrm>("TPurc_InStorage_DocuFrm");
        STEP(receipt, "a new receipt");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("东莞玖丰纸业贸易有限公司")); });
        QTest::mouseClick(receipt->findChild<QToolButton *>(QStringLiteral("SupplierBtn")), Qt::LeftButton);
        STEP(testsupport::activate(receipt), "receipt active after the pick");
        typeInto(receipt->findChild<QWidget *>(QStringLiteral("fstrManualIDEdt")), QStringLiteral("郑先生"));
        testsupport::pressKey(Qt::Key_Tab);
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("157克双铜纸")); });
        STEP(f2In(receipt->DBGridEh1, receipt->names.count, QStringLiteral("fstrProductID")), "the material cell's picker");
        STEP(receipt->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed() == QStringLiteral("ZZ0001"),
             "the line takes the paper");
        // The paper comes in sheets of 787*1092: the size typed, the count then in sheets.
        STEP(typeCell(receipt->DBGridEh1, 0, QStringLiteral("fstrProductStyle"), QStringLiteral("787*1092")), "size typed");
        STEP(receipt->detail()->value(receipt->names.countUnit).toString() == QStringLiteral("张"), "the count in sheets");
        STEP(typeCell(receipt->DBGridEh1, 0, receipt->names.count, QStringLiteral("2000"))
                 && typeCell(receipt->DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("6800")),
             "count and price typed");
    }

private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        delete DM;
        DM = nullptr;
        ResetLoginContext();
        sys::setProgramFolder({});
        SetEdition(Edition::Full);
    }

    // A sales order of 4000 boxes at 0.3778: the page reads 4000 × its printed price as the
    // printed amount, and each line's quantity beside its unit.
    void salesOrder()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        db::Connection &con = office.con();
        // The user's column settings open the order's quantity and price for typing.
        con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible) "
                                   "values (:u, 'YWD', 'fstrPrintQuantity', 1, 1), (:u, 'YWD', 'fdblPrintPrice', 1, 1)"),
                    {{"u", LoginUserId}});
        auto *order = office.newBillIn<TMarket_Order_DocuFrm>("TMarket_Order_DocuFrm");
        STEP(order, "a new order");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("深圳市美味食品有限公司")); });
        QTest::mouseClick(order->CustomerBtn, Qt::LeftButton);
        STEP(testsupport::activate(order), "order active after the pick");
        typeInto(order->JhDateEdt, QStringLiteral("2030-01-15 10"));
        QTest::keyClick(order->JhDateEdt, Qt::Key_Tab);
        dlg.onModal([&](QWidget *w) { return pickPrintedItem(w, QStringLiteral("月饼礼盒")); });
        STEP(clickCellButton(order->DBGridEh1, 0, QStringLiteral("fstrPrintName")), "the line's item picked");
        STEP(typeCell(order->DBGridEh1, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("4000"))
                 && typeCell(order->DBGridEh1, 0, QStringLiteral("fdblPrintPrice"), QStringLiteral("0.3778")),
             "quantity and price typed");
        STEP(saveBill(*order, dlg), "order saved");
        // The page prints the price the bill holds, whatever places the company keeps for prices.
        const QString held = QString::number(order->detail()->valueAt(0, order->detail()->fieldIndex(QStringLiteral("fdblPrintPrice"))).toDouble());
        printAndCheck(office, *order, dlg, {QStringLiteral("fstrPrintName"), QStringLiteral("fstrPrintUnit")}, QStringLiteral("4000.00"));
        if (QTest::currentTestFailed())
            return;
        const QStringList prices = printcheck::printedLines(office.lastPage, office.lastLayout, QStringLiteral("fdblPrintPrice"));
        QVERIFY2(!prices.isEmpty() && prices.first().toDouble() == held.toDouble(), qPrintable(prices.join(u'|') + QStringLiteral(" for ") + held));
    }

    // A purchase receipt of 2000 sheets of paper kept in tonnes, with the supplier's contact:
    // the page prints the sheets beside 张, the tonnes beside 吨, and the contact as the contact.
    void purchaseReceipt_data() { testsupport::addEngineRows(); }
    void purchaseReceipt()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        office.simple = db::Dialect(dialect) == db::Dialect::SQLite;
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        TPurc_InStorage_DocuFrm *receipt = nullptr;
        typeReceipt(office, dlg, seen, receipt);
        if (QTest::currentTestFailed())
            return;
        STEP(saveBill(*receipt, dlg), "receipt saved");
        const QString dump = printAndCheck(office, *receipt, dlg,
                                           {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductUnit"),
                                            QStringLiteral("[fdbl5|fddbl5:0.####]"), QStringLiteral("[fstr5|fdstr5]")},
                                           QStringLiteral("2000"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(dump.contains(QStringLiteral("联系人：郑先生")), qPrintable(dump));
        QVERIFY2(!dump.contains(QStringLiteral("手工单号")), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("\"张\"")) && dump.contains(QStringLiteral("\"吨\"")), qPrintable(dump));
    }

    // The receipt pushed to a purchase return of 500 of its sheets: the return prints the
    // sheets beside 张, the tonnes beside 吨, and quantity × price as its amount.
    void purchaseReturn()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        TPurc_InStorage_DocuFrm *receipt = nullptr;
        typeReceipt(office, dlg, seen, receipt);
        if (QTest::currentTestFailed())
            return;
        STEP(saveBill(*receipt, dlg), "receipt saved");
        QString dump;
        bool saved = false;
        dlg.onModal([&](QWidget *w) {
            auto *ret = qobject_cast<TPurc_ReturnGoods_DocuFrm *>(w);
            if (!ret)
                return 0;
            ret->show();
            if (testsupport::activate(ret) && typeCell(ret->DBGridEh1, 0, ret->names.count, QStringLiteral("500")) && saveBill(*ret, dlg)) {
                saved = true;
                // Both ways of printing it: with its amounts and without them.
                for (const QString &way : {QStringLiteral("有金额"), QStringLiteral("无金额")})
                    if (!QTest::currentTestFailed())
                        dump += printAndCheck(office, *ret, dlg,
                                              {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductUnit"), QStringLiteral("fdbl5"),
                                               QStringLiteral("fstr5")},
                                              QStringLiteral("500"), way);
            }
            ret->hide();
            return 0;
        });
        STEP(clickMenuItem(receipt->CopyToBtn, receipt->N_Purc_ReturnGoods_DocuFrm), "the receipt pushed to a return");
        STEP(saved, "return typed and saved");
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(dump.contains(QStringLiteral("\"张\"")) && dump.contains(QStringLiteral("\"吨\"")), qPrintable(dump));
    }

    // A count of the raw-material store with the book stock loaded and one line counted: the
    // page prints each line's name, its count beside the count's unit and its quantity beside its own.
    void stockCount()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        auto *count = office.newBillIn<TStora_CheckMaterial_DocuFrm>("TStora_CheckMaterial_DocuFrm");
        STEP(count, "a new count");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("原料仓")); });
        dlg.answerYesNo(true);
        QTest::mouseClick(count->WarehouseBtn, Qt::LeftButton);
        STEP(testsupport::activate(count), "count active after the pick");
        STEP(count->detail()->recordCount() > 1, "the book stock loaded");
        STEP(typeCell(count->DBGridEh1, 0, QStringLiteral("fdblCheckJs"), QStringLiteral("80")), "the first line counted");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("赵强")); });
        QTest::mouseClick(count->CheckerBtn, Qt::LeftButton);
        STEP(testsupport::activate(count), "count active after the checker");
        STEP(saveBill(*count, dlg), "count saved");
        printAndCheck(office, *count, dlg,
                      {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductBatch"), QStringLiteral("fstrproductUnit")},
                      QStringLiteral("80"));
    }

    // A material return of 300 sheets of paper kept in tonnes, at the cost the store valued it:
    // the page prints the sheets beside 张 and the tonnes beside 吨, and its quantity × price is
    // its amount.
    void materialReturn()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        auto *ret = office.newBillIn<TStora_QuitMater_DocuFrm>("TStora_QuitMater_DocuFrm");
        STEP(ret, "a new material return");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("赵强")); });
        QTest::mouseClick(ret->DrawerBtn, Qt::LeftButton);
        STEP(testsupport::activate(ret), "return active after the pick");
        dlg.onModal([&](QWidget *w) { return pickStockMaterial(w, QStringLiteral("157克双铜纸")); });
        STEP(f2In(ret->DBGridEh1, QStringLiteral("fdbl5"), QStringLiteral("fstrProductID")), "the material cell's picker");
        STEP(ret->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed() == QStringLiteral("ZZ0001"),
             "the line takes the paper");
        STEP(typeCell(ret->DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("300")), "count typed");
        STEP(saveBill(*ret, dlg), "return saved");
        STEP(ret->detail()->value(QStringLiteral("fstr5")).toString() == QStringLiteral("张"), "the count in sheets");
        // The sheets counted back print beside 张, the tonnes they weigh beside 吨.
        const QString dump = printAndCheck(office, *ret, dlg,
                                           {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductUnit"), QStringLiteral("fdbl5"),
                                            QStringLiteral("fstr5")},
                                           QStringLiteral("300"));
        QVERIFY2(dump.contains(QStringLiteral("\"张\"")) && dump.contains(QStringLiteral("\"吨\"")), qPrintable(dump));
    }

    // A requisition of a job ticket's sheets, the ticket and its need chosen in the material picker
    // and the count typed, printed in each of the requisition's layouts (领料, 补料, 报废): the
    // ticket's number and the paper's size each print on one line and every caption whole.
    void requisition_data()
    {
        QTest::addColumn<QString>("layout");
        for (const char *l : {"LLD", "LLD1", "LLD2"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void requisition()
    {
        QFETCH(QString, layout);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        auto *req = office.newBillIn<TStora_RecMater_DocuFrm>("TStora_RecMater_DocuFrm");
        STEP(req, "a new requisition");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("赵强")); });
        QTest::mouseClick(req->DrawerBtn, Qt::LeftButton);
        STEP(testsupport::activate(req), "requisition active after the pick");
        QString ticket, material;
        dlg.onModal([&](QWidget *w) { return pickTicketNeed(w, &ticket, &material); });
        // The demo has issued this ticket's sheets before: the window asks to issue more.
        dlg.answerYesNo(true);
        dlg.answerYesNo(true);
        STEP(f2In(req->DBGridEh1, QStringLiteral("fdbl5"), QStringLiteral("fstrProductID")), "the material cell's picker");
        const db::DataSet &lines = *req->detail();
        STEP(!ticket.isEmpty() && lines.valueAt(0, lines.fieldIndex(QStringLiteral("fstr1"))).toString().trimmed() == ticket
                 && lines.valueAt(0, lines.fieldIndex(QStringLiteral("fstrProductName"))).toString().trimmed() == material,
             "the line takes the ticket's paper");
        STEP(testsupport::activate(req), "requisition active after the picker");
        STEP(typeCell(req->DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("300")), "count typed");
        STEP(saveBill(*req, dlg), "requisition saved");
        printAndCheck(office, *req, dlg, {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductStyle"), QStringLiteral("fstr1")},
                      QStringLiteral("300"), {}, layout);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(printcheck::printedLines(office.lastPage, office.lastLayout, QStringLiteral("fstr1")).value(0), ticket);
        const QStringList split = printcheck::wrappedLines(office.lastPage, office.lastLayout, QStringLiteral("fstr1"));
        QVERIFY2(split.isEmpty(), qPrintable(QStringLiteral("ticket over two lines: ") + split.join(u'|')));
    }
};

TAVREL_TEST(TypedBillPrintTest);
#include "TypedBillPrintTest.moc"
