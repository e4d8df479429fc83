/*
 * Drives the part panel of the job ticket window by mouse and keyboard and checks both what the
 * boxes show and what the database holds afterwards. PARTS_ENV opens the window on a ticket that
 * is already saved, with one product line of 1000 pieces; a test then adds or clicks a part, fills
 * boxes and usually presses the save button, Button5. Dialogs are answered by
 * ScriptedDialogService, whose answers and modal handlers have to be queued before the click that
 * raises the dialog. Rows put straight into the tables show in the window after OpenDetailSets or
 * OpenBill. The entries in OptionList, the main window pointer, the program folder and the layout
 * launcher outlive a single statement's scope, so a test that changes them has to mind what runs
 * next.
 */
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/Syst_SelCusUnt.h"
#include "core/costing/LayoutCalc.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketProcess.h"
#include "jobticket/Manu_TicketParts.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/MaterialDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/core/DocFixture.h"
#include "tests/jobticket/TicketDriving.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QDir>
#include <QFile>
#include <QToolButton>

using testsupport::ScratchDb;
using ticketdriving::answerName;
using ticketdriving::clickPart;
using ticketdriving::typeInto;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
// The one message a closed ticket gives to the part commands and picks tried below, so the tests
// compare against this text.
const QString kClosed = QStringLiteral("不能修改，请先消审单据");

// A bare widget set as the main window for the length of a test, carrying four actions under the
// object names of the ticket window's edit, delete, add and check rights. It has to exist before
// the ticket window is built and outlive it, which its place in PARTS_ENV ensures.
struct Rights
{
    QWidget main;
    Rights()
    {
        for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_DelAct",
                              "Manu_Printing_DocuFrm_AddAct", "Manu_Printing_DocuFrm_CheckAct"}) {
            // The widget owns the actions as their parent, so they go with it and need no delete.
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
        }
        SetMainWindow(&main);
    }
    // Clears the pointer before the member widget is destroyed, so that nothing can reach a dead
    // main window between two tests.
    ~Rights() { SetMainWindow(nullptr); }
};

// No row gives an invalid QVariant, which converts to 0. A null column also reads as 0, so a
// caller cannot tell a missing row from a stored 0 by the number alone.
QVariant one(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0) : QVariant();
}
// The second value is bound as :g whatever it stands for: ticket numbers in most calls, a part
// word in the queries on bjmemo.
int count(db::Connection &con, const QString &sql, const QString &gzd)
{
    return one(con, sql, {{QStringLiteral("g"), gzd}}).toInt();
}

// The four papers differ in how they are priced: P1 by the sheet, P2 by the square metre, P3 by
// the ton through its gram factor, P4 by the sheet with a batch price. The spoilage settings are
// updated and not inserted, so the row has to come with the schema.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C01', '华彩包装')"));
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductInPrice, fdblXs) "
                               "values ('P1', '157克铜版纸', '张', 2.5, 0), ('P2', '不干胶', 'm2', 3, 0)"));
    // Priced per ton with its gram factor; a card whose batch price lies above its purchase price.
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductInPrice, fdblXs, "
                               "fstrProductBatchOutPrice) values ('P3', '157克双胶纸', '吨', 6800, 157, 0), ('P4', '250克白卡', '张', 1.2, 0, 1.5)"));
    // Spoilage: 50 sheets a sheetwise form, 30 a work-and-turn form.
    con.execute(QStringLiteral("update Base_FzSet set fbitYb1 = 1, fdblYb1as = 50, fdblYb1bs = 30, fbitYb2 = 0, fbitYb = 0"));
}

// A saved ticket with one product line of 1000 pieces, size 210*285.
QString savedTicket(TManu_Printing_DocuFrm &w, ScriptedDialogService &dlg)
{
    // The number is there as soon as the master row is appended, before anything is saved, so it
    // can be read here and returned at the end.
    w.master()->append();
    const QString no = w.ticketNo();
    w.AddItmClick();
    db::DataSet &d = *w.detail();
    // edit is called just when adding the line has not already left the set in an editing state.
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C01"));
    d.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("华彩包装"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("画册"));
    d.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("210*285"));
    d.setValue(QStringLiteral("fdblProductQuantity"), 1000);
    d.setValue(QStringLiteral("fstrproductUnit"), QStringLiteral("本"));
    d.post();
    // The save asks a yes/no question, so the answer has to be waiting before SaveCommand runs.
    dlg.answerYesNo(true);
    w.SaveCommand();
    return no;
}

// Types the name and presses the add button, the way a clerk adds a part. It does not save: the
// part record is written by Button5.
void typePart(TManu_Printing_DocuFrm &w, const QString &name)
{
    typeInto(w.Parts->Panel->ComboBox18, name);
    QTest::mouseClick(w.Parts->Panel->SpeedButton7, Qt::LeftButton);
}

// The next modal is the material picker: the row of the id is clicked, then OK.
void pickMaterial(ScriptedDialogService &dlg, const QString &id)
{
    // Queues the handler and returns at once; the picker opens later, on the caller's click. The
    // id is therefore captured by value, since the argument is gone by then.
    dlg.onModal([id](QWidget *win) {
        // A window of another kind, or a material that is not listed, ends the dialog as rejected,
        // so the paper box stays as it was and the caller's next check fails.
        auto *p = qobject_cast<TChoice_SelProductFrm *>(win);
        if (!p)
            return int(QDialog::Rejected);
        // The handler is given the window to act on, so it shows it itself before clicking into
        // the grid.
        p->show();
        if (!p->SelProductQry->locate(QStringLiteral("fstrProductID"), id))
            return int(QDialog::Rejected);
        testsupport::clickCell(p->SelGrd, p->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return p->result();
    });
}

void chooseFromList(TManu_Printing_DocuFrm &w, QToolButton *button, const QString &item)
{
    // The button fills the panel's shared list ListBox1, and the click goes to the middle of the
    // wanted row. Mouse events belong to the list's viewport, not to the list widget.
    QTest::mouseClick(button, Qt::LeftButton);
    const auto found = w.Parts->ListBox1->findItems(item, Qt::MatchExactly);
    // Inside a helper QVERIFY returns from the helper alone: the failure is recorded, but the
    // calling test goes on to its next statement.
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(w.Parts->ListBox1->viewport(), Qt::LeftButton, {},
                      w.Parts->ListBox1->visualItemRect(found.first()).center());
}

// Inserts rows of a part straight into the ticket's sets.
void seedPartRows(db::Connection &con, const QString &gzd, const QString &part, int order)
{
    // The one order number goes into all four tables, so a caller has to give a different one for
    // each part name of the same ticket.
    const QVariantMap p{{QStringLiteral("g"), gzd}, {QStringLiteral("b"), part}, {QStringLiteral("o"), order}};
    con.execute(QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fstrBj, fstr2) values (:g, :o, '制版', :b, :b)"), p);
    con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstrgy, fstrBj) values (:g, :o, '四色', :b)"), p);
    con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrBj, fstr3) values (:g, :o, '覆膜', :b, :b)"), p);
    con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductName) values (:g, :o, :b, '铜版纸')"), p);
}
} // namespace

// Written as a macro so that the skip and the checks leave the test itself and the objects stay in
// its scope. The order matters: papers and options have to be in place before the window is built,
// and dlg and rights are declared ahead of w so that the window is destroyed first. The three
// options are put back to 0 in each test because quotationCheck changes one of them. At the end
// the ticket is saved and in browse state, and p is short for its part panel.
#define PARTS_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    RegisterMaterialPickers();                                                                                         \
    seed(con);                                                                                                         \
    OptionList.insert(QStringLiteral("YbszCbm6"), QStringLiteral("0"));                                               \
    OptionList.insert(QStringLiteral("YbszCbm8"), QStringLiteral("0"));                                               \
    OptionList.insert(QStringLiteral("YbszCbm5"), QStringLiteral("0"));                                               \
    ScriptedDialogService dlg;                                                                                         \
    Rights rights;                                                                                                     \
    TManu_Printing_DocuFrm w;                                                                                          \
    QVERIFY(testsupport::activate(&w));                                                                                \
    const QString no = savedTicket(w, dlg);                                                                            \
    QCOMPARE(w.master()->state(), State::Browse);                                                                      \
    TManu_TicketPartPanel *p = w.Parts->Panel;                                                                         \
    Q_UNUSED(p)

// A slot whose name ends in _data feeds the slot of the same name. Slots that take data fetch it
// before PARTS_ENV, since the macro then uses the names w, p, no and dlg.
class TicketPartsTest : public QObject
{
    Q_OBJECT
private slots:
    // Adding a name twice lists it once, ticked, with one word; the panel shows the product
    // line's figures. A name with a dash is refused.
    void addPart()
    {
        PARTS_ENV;
        // Two adds of one name test three places at once: the list on the window, the tick, and
        // the table of part words.
        typePart(w, QStringLiteral("封面"));
        typePart(w, QStringLiteral("封面"));
        QCOMPARE(w.PartChk->count(), 1);
        QCOMPARE(w.PartChk->item(0)->checkState(), Qt::Checked);
        QCOMPARE(w.Parts->GetCheckedPart(), QStringLiteral("封面"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from bjmemo where fstrmemo = :g"), QStringLiteral("封面")), 1);
        QCOMPARE(p->ProductEdt->text(), QStringLiteral("1000"));
        QCOMPARE(p->StyleEdt->text(), QStringLiteral("210*285"));
        // The area comes from the line's size: 210 x 285 / 10000 = 5.985.
        QCOMPARE(p->PMjLbl->text(), QStringLiteral("5.985"));
        // Adding writes no part record.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 0);
        typePart(w, QStringLiteral("内-页"));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能输入\"-\""));
        // The refused name must not have joined the list, which still holds just the first part.
        QCOMPARE(w.PartChk->count(), 1);
    }

    // The save refuses in order: no paper, no cut sheets (asked), cut length, cut width, press
    // width, length and sheets; then the record and the paper row with its price and amount.
    void saveRefusals()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        // Nothing but the name is filled in, so the first rule in the order, the paper, answers.
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请选择纸张"));
        // Queued ahead of the paper button's click, which opens the picker and does not return
        // until the picker is closed.
        pickMaterial(dlg, QStringLiteral("P1"));
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w)); // back from the picker
        QCOMPARE(p->DBEditEh3->text(), QStringLiteral("157克铜版纸"));
        // With the paper chosen the save goes one rule further and asks about the empty cut
        // sheets; No stops it there.
        dlg.answerYesNo(false);
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("材料数为空，确定保存吗"));
        // The answer was used up, so the question really was asked and no leftover can answer a
        // later one.
        QCOMPARE(dlg.pending(), 0);
        const QStringList order{QStringLiteral("'开料尺寸长'不能为空"), QStringLiteral("'开料尺寸宽'不能为空"),
                                QStringLiteral("'上机尺寸宽'不能为空"), QStringLiteral("'上机尺寸长'不能为空"),
                                QStringLiteral("'印张数'不能为空")};
        // The boxes stand in the order of the messages above. The names run against the labels:
        // KlWidEdt holds the cut length (开料尺寸长) and KlLenEdt the cut width (开料尺寸宽).
        QLineEdit *fill[] = {p->KlWidEdt, p->KlLenEdt, p->PwidEdt, p->PlenEdt, p->PqtyEdt};
        const char *values[] = {"1092", "787", "546", "787", "1000"};
        // Each pass meets the question about the cut sheets again, because they are still empty,
        // and answers Yes. The save then stops at the first box not filled, puts the focus there
        // and has written nothing; filling that box moves the next pass one rule on.
        for (int i = 0; i < order.size(); ++i) {
            dlg.answerYesNo(true);
            QTest::mouseClick(p->Button5, Qt::LeftButton);
            QCOMPARE(dlg.texts(Kind::Message).last(), order.at(i));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fill[i]));
            QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 0);
            typeInto(fill[i], QString::fromLatin1(values[i]));
        }
        // The cuts give the cut sheets a figure, so the following save is not asked about them and
        // needs no queued answer.
        typeInto(p->KsEdt, QStringLiteral("2"));
        QCOMPARE(p->KlQtyEdt->text(), QStringLiteral("500")); // (1000 + 0) / 2
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = '内页'"), no), 1);
        // The paper row is compared column by column in the order of this select, from r.value(0)
        // on.
        auto r = con.exec(QStringLiteral("select fstrProductID, fdblProductQuantity, fdblProductPrice, FdblMoney, fstrSjStyle, "
                                         "fstrProductStyle, FdblKs, Fdbl1, fdblActiveQuantity, fintOrder from WorkBillDetail where GZD = :g"),
                          {{QStringLiteral("g"), no}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("P1"));
        QCOMPARE(r.value(1).toDouble(), 500.0);
        QCOMPARE(r.value(2).toDouble(), 2.5);
        QCOMPARE(r.value(3).toDouble(), 1250.0);
        // The press size reads width by length, 546 from PwidEdt and 787 from PlenEdt; the paper
        // size next to it reads 787*1092, from KlLenEdt and KlWidEdt.
        QCOMPARE(r.value(4).toString(), QStringLiteral("546*787"));
        QCOMPARE(r.value(5).toString(), QStringLiteral("787*1092"));
        QCOMPARE(r.value(6).toDouble(), 2.0);
        QCOMPARE(r.value(7).toDouble(), 1.0); // ups default to 1
        QCOMPARE(r.value(8).toDouble(), 1000.0);
        // The ticket had no material row before, so the numbering starts at 1.
        QCOMPARE(r.value(9).toInt(), 1);
        // A second row would mean that the save appended where it should have built one row for
        // the part.
        QVERIFY(!r.next());
        // The paper cost: 500 sheets at 2.5.
        QCOMPARE(one(con, QStringLiteral("select fdbl14 from WorkBillControlGx where GZD = :g"), {{QStringLiteral("g"), no}}).toDouble(), 1250.0);
        // A second save rebuilds the material rows: still one.
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g"), no), 1);
        // The window's own set has to agree with the table, so the save must also have refreshed
        // it.
        QCOMPARE(w.MatQry->recordCount(), 1);
    }

    // The paper cost (fdbl14) and the paper row by the paper's unit, typed through the part panel:
    // 1000 press sheets at 2 cuts give 500 cut sheets of the typed cut size.
    void paperKinds_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("cutWidth");  // "开料尺寸宽" (KlLenEdt)
        QTest::addColumn<QString>("cutLength"); // "开料尺寸长" (KlWidEdt)
        // The cost on the part record and the amount on the material row are worked out
        // separately, so they are expected separately: for tonnes they differ in decimals, for the
        // batch price in the price itself.
        QTest::addColumn<double>("paperCost");
        QTest::addColumn<double>("rowPrice");
        QTest::addColumn<double>("rowMoney");
        // Sheets: 500 x 2.5.
        QTest::newRow("sheets") << "P1" << "787" << "1092" << 1250.0 << 2.5 << 1250.0;
        // Square metres, sizes in cm: the ticket counts area per 100, 500 x 30 x 50 / 100 = 7500,
        // at 3 = 22500; the row the same: 30 x 3 x 50 x 500 / 100.
        QTest::newRow("square metres") << "P2" << "30" << "50" << 22500.0 << 3.0 << 22500.0;
        // Tonnes: 157 x 500 x 787 x 1092 / 10^12 = 0.067463214 t at 6800 = 458.7498552, stored
        // with 4 decimals; the row's amount with 2.
        QTest::newRow("tonnes") << "P3" << "787" << "1092" << 458.7499 << 6800.0 << 458.75;
        // Batch price: the cost takes the batch price 1.5 over the purchase price 1.2,
        // 500 x 1.5 = 750; the row keeps the purchase price: 500 x 1.2 = 600.
        QTest::newRow("batch price") << "P4" << "787" << "1092" << 750.0 << 1.2 << 600.0;
    }
    void paperKinds()
    {
        // paperCost is not fetched here because QTEST further down reads that column itself.
        QFETCH(QString, paper);
        QFETCH(QString, cutWidth);
        QFETCH(QString, cutLength);
        QFETCH(double, rowPrice);
        QFETCH(double, rowMoney);
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        pickMaterial(dlg, paper);
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w)); // back from the picker
        // The sizes go in first and the cuts last, so the cut sheets are worked out from figures
        // that are all present: 1000 / 2 = 500.
        for (auto [box, text] : {std::pair{p->KlLenEdt, cutWidth}, {p->KlWidEdt, cutLength}, {p->PwidEdt, QStringLiteral("546")},
                                 {p->PlenEdt, QStringLiteral("787")}, {p->PqtyEdt, QStringLiteral("1000")}, {p->KsEdt, QStringLiteral("2")}})
            typeInto(box, text);
        QCOMPARE(p->KlQtyEdt->text(), QStringLiteral("500"));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QTEST(one(con, QStringLiteral("select fdbl14 from WorkBillControlGx where GZD = :g"), {{QStringLiteral("g"), no}}).toDouble(),
              "paperCost");
        auto r = con.exec(QStringLiteral("select fstrProductID, fdblProductQuantity, fdblProductPrice, FdblMoney from WorkBillDetail where GZD = :g"),
                          {{QStringLiteral("g"), no}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), paper);
        QCOMPARE(r.value(1).toDouble(), 500.0);
        // The row carries the purchase price even for P4, whose cost on the part record was worked
        // out from the batch price.
        QCOMPARE(r.value(2).toDouble(), rowPrice);
        QCOMPARE(r.value(3).toDouble(), rowMoney);
    }

    // A ticket typed today prints its part as typed: press size, cuts, sheets, spoilage and the
    // colours, from the ticket window's print; a part on the customer's paper (no paper row) too.
    void aTypedPartPrints_data()
    {
        QTest::addColumn<bool>("customerPaper");
        QTest::newRow("our paper") << false;
        QTest::newRow("the customer's paper") << true;
    }
    void aTypedPartPrints()
    {
        QFETCH(bool, customerPaper);
        PARTS_ENV;
        // The print reads its form from the ReportFile folder under the program folder, so a
        // temporary folder with a copy of that one form takes its place. It must live until the
        // print has run.
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("ReportFile")));
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/GZD.rmf")),
                            QDir(folder.path()).filePath(QStringLiteral("ReportFile/GZD.rmf"))));
        sys::setProgramFolder(folder.path());
        typePart(w, QStringLiteral("内页"));
        if (customerPaper) {
            // CheckBox5 marks the paper as the customer's. No picker opens on this path, so none
            // is queued.
            QTest::mouseClick(p->CheckBox5, Qt::LeftButton);
        } else {
            pickMaterial(dlg, QStringLiteral("P1"));
            QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
            QVERIFY(testsupport::activate(&w)); // back from the picker
        }
        for (auto [box, text] : {std::pair{p->KlLenEdt, "787"}, {p->KlWidEdt, "1092"}, {p->PwidEdt, "546"}, {p->PlenEdt, "787"},
                                 {p->PqtyEdt, "2000"}, {p->FzEdt, "100"}, {p->KsEdt, "2"}})
            typeInto(box, QString::fromLatin1(text));
        // Without a paper of ours the cut sheets are typed by hand: (2000 + 100) / 2 = 1050.
        if (customerPaper)
            typeInto(p->KlQtyEdt, QStringLiteral("1050"));
        // The tick has to come before the two boxes, which take no typing while it is off. One set
        // gives a spoilage of 2 x 50 = 100, the same figure as typed above, so the expected 100
        // holds either way.
        QTest::mouseClick(p->zhenfanCmb, Qt::LeftButton);
        typeInto(p->Zhengfan1Edt, QStringLiteral("4"));
        typeInto(p->Zhengfan2Edt, QStringLiteral("1"));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        QString dump;
        // The preview is modal, so its content has to be taken inside the handler: once the
        // handler returns, the window closes. A different window leaves dump empty.
        dlg.onModal([&dump](QWidget *win) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(win);
            if (!preview)
                return int(QDialog::Rejected);
            dump = preview->prepared().dump();
            return int(QDialog::Accepted);
        });
        w.Print1Itm->trigger();
        // An empty dump means that no preview came up; the error texts collected by the dialogs
        // are then the message of the failure.
        QVERIFY2(!dump.isEmpty(), qPrintable(dlg.texts(Kind::Error).join(u'\n')));
        // The part's row: 上机尺寸 546*787, 开数 2, 正数 2000, 放数 100, 4 colours.
        for (const QString &shown : {QStringLiteral("\"内页\""), QStringLiteral("\"546*787\""), QStringLiteral("\"2\""),
                                     QStringLiteral("\"2000\""), QStringLiteral("\"100\""), QStringLiteral("\"4/0\"")})
            QVERIFY2(dump.contains(shown), qPrintable(shown + QStringLiteral(" missing from:\n") + dump));
    }

    // A customer-supplied part saves without a paper and stores a paper cost of 0; the plates
    // are 2 x sheetwise sets + spot colours + work-and-turn sets.
    void customerSuppliedPlates()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("封套"));
        QTest::mouseClick(p->CheckBox5, Qt::LeftButton);
        // No paper is picked. The rule about the missing paper does not apply to a part on the
        // customer's paper, but the sizes, press sheets and cut sheets are still filled in.
        for (auto [box, text] : {std::pair{p->KlWidEdt, "1092"}, {p->KlLenEdt, "787"}, {p->PwidEdt, "546"},
                                 {p->PlenEdt, "787"}, {p->PqtyEdt, "1000"}, {p->KlQtyEdt, "520"}})
            typeInto(box, QString::fromLatin1(text));
        // Each plate group is ticked before its boxes are typed into. The 4 in Zhengfan1Edt is the
        // number of colours and does not enter the plates; the 2 in Zhengfan2Edt is the number of
        // sets.
        QTest::mouseClick(p->zhenfanCmb, Qt::LeftButton);
        typeInto(p->Zhengfan1Edt, QStringLiteral("4"));
        typeInto(p->Zhengfan2Edt, QStringLiteral("2"));
        QTest::mouseClick(p->ZsCmb, Qt::LeftButton);
        typeInto(p->Zs1Edt, QStringLiteral("1"));
        QTest::mouseClick(p->ZifanCmb, Qt::LeftButton);
        typeInto(p->Zifan3Edt, QStringLiteral("1"));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        auto r = con.exec(QStringLiteral("select fdbl16, fdbl14, fbit4, fdbl7, fdbl15, fdbl9 from WorkBillControlGx where GZD = :g"),
                          {{QStringLiteral("g"), no}});
        QVERIFY(r.next());
        // 2 x 2 sheetwise sets + 1 spot colour + 1 work-and-turn set = 6 plates.
        QCOMPARE(r.value(0).toDouble(), 6.0);
        QCOMPARE(r.value(1).toDouble(), 0.0);
        QCOMPARE(r.value(2).toInt(), 1);
        // The customer's paper is not taken from stock, so the save makes no material row for it.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g"), no), 0);
    }

    // With the strict sales flow a paper cost 10 above the quotation's saves; 0.01 more is
    // refused before anything is written.
    void quotationCheck_data()
    {
        // The limit is reached through the price: 100 cut sheets at 1.1 cost 110, at 1.1001 they
        // cost 110.01.
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("saved");
        QTest::newRow("110 saves") << QStringLiteral("1.1") << true;
        QTest::newRow("110.01 refused") << QStringLiteral("1.1001") << false;
    }
    void quotationCheck()
    {
        QFETCH(QString, price);
        QFETCH(bool, saved);
        PARTS_ENV;
        // Set after PARTS_ENV, which has just put the option back to 0; with 0 the save would not
        // compare against the quotation.
        OptionList.insert(QStringLiteral("YbszCbm8"), QStringLiteral("-1"));
        // The price has to change before the paper is picked, because the pick brings it into the
        // panel.
        con.execute(QStringLiteral("update Product set fstrProductInPrice = :p where fstrProductID = 'P1'"),
                    {{QStringLiteral("p"), price.toDouble()}});
        // The part came from a quoted order: its quotation paper cost is 100.
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl5, fdblMatQty5, Fbit1) values (:g, 1, '封面', 100, 0, 1)"),
                    {{QStringLiteral("g"), no}});
        // The part record was inserted behind the window's back, so the sets are read again before
        // the part can be clicked in the list.
        w.OpenDetailSets();
        clickPart(w, QStringLiteral("封面"));
        pickMaterial(dlg, QStringLiteral("P1"));
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w)); // back from the picker
        // Pedt 5 agrees with the press sheets typed before it: 1000 pieces at 5 up are 200, so a
        // recalculation leaves the 200 standing. With 2 cuts that makes the 100 cut sheets below.
        for (auto [box, text] : {std::pair{p->KlWidEdt, "1092"}, {p->KlLenEdt, "787"}, {p->PwidEdt, "546"},
                                 {p->PlenEdt, "787"}, {p->PqtyEdt, "200"}, {p->Pedt, "5"}, {p->KsEdt, "2"}})
            typeInto(box, QString::fromLatin1(text));
        QCOMPARE(p->KlQtyEdt->text(), QStringLiteral("100"));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        // The inserted record has no fdbl14, which reads as 0 here, so 0 after a refused save
        // means that the record was not touched.
        const double stored = one(con, QStringLiteral("select fdbl14 from WorkBillControlGx where GZD = :g"), {{QStringLiteral("g"), no}}).toDouble();
        if (saved) {
            QCOMPARE(stored, 110.0);
            QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g"), no), 1);
        } else {
            QCOMPARE(dlg.texts(Kind::Message).last(),
                     QStringLiteral("材料费用大于报价时的材料费用,请修改报价单,或重新选择价格低的材料"));
            QCOMPARE(stored, 0.0);
            // The material row belongs to the same save, so a refusal must leave the table without
            // it.
            QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g"), no), 0);
        }
    }

    // A click narrows the five sets to the part (its suffixed rows included); a second click
    // shows the whole ticket again. Two ticked items and a click leave only the clicked one.
    void selectNarrowsSets()
    {
        PARTS_ENV;
        for (const char *part : {"A", "AB"})
            con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values (:g, 1, :b)"),
                        {{QStringLiteral("g"), no}, {QStringLiteral("b"), QString::fromLatin1(part)}});
        // A-2 is a row of part A, while AB is another part whose name starts with the same letter;
        // the counts below tell the two cases apart.
        seedPartRows(con, no, QStringLiteral("A"), 1);
        seedPartRows(con, no, QStringLiteral("A-2"), 2);
        seedPartRows(con, no, QStringLiteral("AB"), 3);
        w.OpenDetailSets();
        // The list is built from the part records, so the suffixed rows of A-2 do not make a third
        // entry.
        QCOMPARE(w.PartChk->count(), 2);
        clickPart(w, QStringLiteral("A"));
        QCOMPARE(w.Parts->GetCheckedPart(), QStringLiteral("A"));
        // Two rows in each set, A and A-2. A filter on the first letter alone would give three.
        for (db::Query *q : {w.MatQry, w.PreQry, w.PrintQry, w.PostQry})
            QCOMPARE(q->recordCount(), 2);
        QCOMPARE(w.PartQry->recordCount(), 2); // the part grid lists every part
        clickPart(w, QStringLiteral("A"));
        // The second click took the tick off, and with no part ticked the filter falls away.
        QCOMPARE(w.Parts->CountCheckedParts(), 0);
        for (db::Query *q : {w.MatQry, w.PreQry, w.PrintQry, w.PostQry})
            QCOMPARE(q->recordCount(), 3);
        // The second of these clicks goes to another part, which takes over the tick; the sets
        // then follow AB and show its single row.
        clickPart(w, QStringLiteral("A"));
        clickPart(w, QStringLiteral("AB"));
        QCOMPARE(w.Parts->CountCheckedParts(), 1);
        QCOMPARE(w.Parts->GetCheckedPart(), QStringLiteral("AB"));
        QCOMPARE(w.MatQry->recordCount(), 1);
    }

    // What is typed for a part and not saved stays with it while other parts are added, shown
    // and removed: each part shows again what was typed for it, a new part starts from the
    // line's defaults.
    void typedFiguresStayWithTheirPart()
    {
        PARTS_ENV;
        // Reads the boxes as name=text, so that the state of the whole panel can be kept, compared
        // in one step and named box by box when it differs.
        const auto shown = [p] {
            QStringList texts;
            for (QLineEdit *box : {p->DBEditEh3, p->KlLenEdt, p->KlWidEdt, p->PwidEdt, p->PlenEdt, p->PqtyEdt, p->Pedt, p->KsEdt,
                                   p->FzEdt, p->KlQtyEdt, p->ProductEdt})
                texts << box->objectName() + u'=' + box->text();
            return texts;
        };
        typePart(w, QStringLiteral("封面"));
        // Taken right after the add, before anything is typed: these are the defaults a new part
        // starts from.
        const QStringList fresh = shown();
        pickMaterial(dlg, QStringLiteral("P1"));
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w));
        for (auto [box, text] : {std::pair{p->KlLenEdt, "787"}, {p->KlWidEdt, "1092"}, {p->PwidEdt, "546"}, {p->PlenEdt, "787"},
                                 {p->PqtyEdt, "2000"}, {p->Pedt, "2"}, {p->KsEdt, "2"}, {p->FzEdt, "100"}})
            typeInto(box, QString::fromLatin1(text));
        // Taken after typing, so it also holds what the panel worked out, the cut sheets (2000 +
        // 100) / 2 = 1050.
        const QStringList cover = shown();
        QCOMPARE(p->DBEditEh3->text(), QStringLiteral("157克铜版纸"));

        typePart(w, QStringLiteral("内页"));
        // A default that mentions the part's name would differ between the two parts, so the name
        // is exchanged before comparing. The change is made on a copy; fresh stays as it was for
        // the check further down.
        QCOMPARE(shown(), QStringList(fresh).replaceInStrings(QStringLiteral("封面"), QStringLiteral("内页")));
        typeInto(p->FzEdt, QStringLiteral("60"));
        const QStringList inner = shown();
        typePart(w, QStringLiteral("插页"));
        // Picks the default spoilage out of the kept state, the text after the equals sign, and so
        // shows that the 60 typed for the part before did not carry over.
        QCOMPARE(p->FzEdt->text(), fresh.filter(QStringLiteral("FzEdt=")).first().section(u'=', 1));

        // Neither part has been saved at this point, so what comes back can come from nowhere but
        // the figures the window kept for it.
        clickPart(w, QStringLiteral("封面"));
        QCOMPARE(w.Parts->GetCheckedPart(), QStringLiteral("封面"));
        QCOMPARE(shown(), cover);
        clickPart(w, QStringLiteral("内页"));
        QCOMPARE(shown(), inner);
        // Removing another part keeps them.
        clickPart(w, QStringLiteral("插页"));
        // The part ticked is the one just clicked, and the delete works on that. It was added but
        // not saved, so it has no part record to remove.
        w.Parts->DeleteItm->trigger();
        QCOMPARE(w.PartChk->count(), 2);
        clickPart(w, QStringLiteral("封面"));
        QCOMPARE(shown(), cover);
        // Saved, the part shows its record; nothing typed is held over it.
        typeInto(p->KlQtyEdt, QStringLiteral("1050"));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        // Fdbl2 is the column of the spoilage typed into FzEdt.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = '封面' and Fdbl2 = 100"), no), 1);
        // Going to another part and back makes the panel load the saved part afresh, now from its
        // record.
        clickPart(w, QStringLiteral("内页"));
        clickPart(w, QStringLiteral("封面"));
        QCOMPARE(p->FzEdt->text(), QStringLiteral("100"));
        QCOMPARE(p->DBEditEh3->text(), QStringLiteral("157克铜版纸"));
    }

    // Figures typed into the panel before the first part is added (its name typed, then the
    // boxes, then 增加部件) are that part's: they stay over its defaults, and stay with it when
    // another part is added and it is shown again.
    void figuresTypedBeforeTheAdd()
    {
        PARTS_ENV;
        // The product quantity is left out of the list because the add fills it with the line's
        // 1000, and so are the two sheet counts that are calculated from it.
        const auto shown = [p] {
            QStringList texts;
            for (QLineEdit *box : {p->DBEditEh3, p->KlLenEdt, p->KlWidEdt, p->PwidEdt, p->PlenEdt, p->Pedt, p->KsEdt, p->FzEdt})
                texts << box->objectName() + u'=' + box->text();
            return texts;
        };
        typeInto(p->ComboBox18, QStringLiteral("封面"));
        // The paper is picked while no part has been added yet, so the panel has to hold it
        // without a part to belong to.
        pickMaterial(dlg, QStringLiteral("P1"));
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w));
        for (auto [box, text] : {std::pair{p->KlLenEdt, "787"}, {p->KlWidEdt, "1092"}, {p->PwidEdt, "546"}, {p->PlenEdt, "787"},
                                 {p->Pedt, "2"}, {p->KsEdt, "2"}, {p->FzEdt, "100"}})
            typeInto(box, QString::fromLatin1(text));
        const QStringList typed = shown();
        // Just the button is pressed: typePart would type the name again, and the name standing in
        // the box since the start is part of what is tested.
        QTest::mouseClick(p->SpeedButton7, Qt::LeftButton);
        QCOMPARE(w.Parts->GetCheckedPart(), QStringLiteral("封面"));
        QCOMPARE(shown(), typed);
        QCOMPARE(p->ProductEdt->text(), QStringLiteral("1000"));
        typePart(w, QStringLiteral("内页"));
        // The figures were filed under the first part, so the next one starts with an empty cut
        // width.
        QCOMPARE(p->KlLenEdt->text(), QString());
        clickPart(w, QStringLiteral("封面"));
        QCOMPARE(shown(), typed);
    }

    // A box of the part panel emptied with Backspace may come back at once with the figure its
    // rule gives an empty box (the spoilage's 0); the figure typed next replaces it, never
    // follows it ("0100"). Every box of the panel that takes typing is tried.
    void anEmptiedBoxTakesTheFigureTyped()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        // Faults are collected and reported together at the end, so one bad box does not hide the
        // others.
        QStringList faults, reached;
        for (QLineEdit *box : p->findChildren<QLineEdit *>()) {
            // Leaves out boxes a clerk could not type into, and the edit line inside a QComboBox.
            // Boxes narrower than 4 pixels are left out too, since the click below aims 4 pixels
            // from the right edge.
            if (!box->isVisibleTo(&w) || !box->isEnabled() || box->isReadOnly() || box->width() < 4
                || qobject_cast<QComboBox *>(box->parentWidget()))
                continue;
            // The click or typing in the box before may have opened something over the window, so
            // it is brought back to the front for each box.
            QVERIFY(testsupport::activate(&w));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
            // A box that hands the focus on when clicked does not take typing itself and is not
            // counted as reached.
            if (QApplication::focusWidget() != box)
                continue;
            reached << box->objectName();
            // The number of messages so far, so that a message raised by this box can be told from
            // earlier ones.
            const qsizetype said = dlg.texts(Kind::Message).size();
            // Emptying takes two steps, as a clerk does it: select the whole text, then Backspace.
            // The panel may put a figure back between that and the first digit typed.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QStringLiteral("100"));
            // A box that answers in words (a pick-only box says how it is filled) has told the clerk.
            const bool answered = dlg.texts(Kind::Message).size() != said || box->property("pickOnlySaid").toBool();
            if (box->text() != u"100" && !answered)
                faults << box->objectName() + QStringLiteral(" reads ") + box->text();
        }
        // qsizetype does not have the same width on all platforms, so it is cast to fit the %lld
        // of the format.
        qInfo("%lld boxes of the part panel emptied and typed into: %s", qlonglong(reached.size()),
              qPrintable(reached.join(u',')));
        // Guards the loop itself: if the conditions above skipped too much, no fault could be
        // found and the test would prove nothing.
        QVERIFY(reached.contains(QStringLiteral("FzEdt")) && reached.size() >= 10);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A ticket closed and opened again shows nothing in its part panel that was typed before the
    // close and never filed under a part (a 增加部件 would file it under the next part named).
    void aReopenedTicketShowsNoFiguresLeftByTheClose()
    {
        PARTS_ENV;
        // The part is added but not saved, so neither it nor its figures are in the database when
        // the window closes.
        typePart(w, QStringLiteral("内页"));
        for (auto [box, text] : {std::pair{p->KlLenEdt, "787"}, {p->PwidEdt, "546"}, {p->FzEdt, "100"}})
            typeInto(box, QString::fromLatin1(text));
        QTest::mouseClick(w.sbtn_close, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // The same window object opens the same number again, so whatever it kept in memory from
        // before the close could still show up.
        w.OpenBill(no);
        w.show();
        QVERIFY(testsupport::activate(&w));
        // No part is ticked after opening, so a figure left in the boxes would belong to nobody.
        QCOMPARE(w.Parts->GetCheckedPart(), QString());
        for (QLineEdit *box : {p->KlLenEdt, p->PwidEdt, p->FzEdt})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + u'=' + box->text()));
    }

    // The colours and sets of a sheetwise form take typing only while it is ticked; unticked,
    // its boxes hold nothing (the save stores them only for a ticked form).
    void sheetwiseBoxesFollowTheirTick()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        // The test relies on the tick being off for a new part; otherwise the first round of
        // typing would be accepted.
        QVERIFY(!p->zhenfanCmb->isChecked());
        typeInto(p->Zhengfan1Edt, QStringLiteral("4"));
        typeInto(p->Zhengfan2Edt, QStringLiteral("1"));
        // The two texts are joined with an asterisk, so a lone asterisk means that both boxes are
        // empty.
        QCOMPARE(p->Zhengfan1Edt->text() + u'*' + p->Zhengfan2Edt->text(), QStringLiteral("*"));
        QTest::mouseClick(p->zhenfanCmb, Qt::LeftButton);
        typeInto(p->Zhengfan1Edt, QStringLiteral("4"));
        typeInto(p->Zhengfan2Edt, QStringLiteral("1"));
        QCOMPARE(p->Zhengfan1Edt->text() + u'*' + p->Zhengfan2Edt->text(), QStringLiteral("4*1"));
        // Taking the tick off empties the boxes as well as closing them, so the 4 and the 1 do not
        // wait there for the next tick.
        QTest::mouseClick(p->zhenfanCmb, Qt::LeftButton);
        QCOMPARE(p->Zhengfan1Edt->text() + u'*' + p->Zhengfan2Edt->text(), QStringLiteral("*"));
    }

    // Another ticket shown in the window (one a push stored, without parts) leaves nothing of the
    // last ticket's part or printing boxes, which a save would store as its own.
    void anotherTicketClearsPanels()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        QCOMPARE(p->ProductEdt->text(), QStringLiteral("1000"));
        // The printing panel is a second place that keeps typed values, so two of its boxes are
        // filled as well.
        typeInto(w.Process->Edit2, QStringLiteral("2"));
        typeInto(w.Process->ComboBox2, QStringLiteral("四色印刷"));
        // The ticket is written straight to the table and has a master row alone: with no parts or
        // lines to load, the panels have nothing that would overwrite old texts.
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fstrCustomerName) "
                                   "values ('GZD-PUSHED', '未定', 0, '华彩包装')"));
        w.OpenBill(QStringLiteral("GZD-PUSHED"));
        QCOMPARE(w.ticketNo(), QStringLiteral("GZD-PUSHED"));
        QCOMPARE(w.PartChk->count(), 0);
        // The element type is spelled out because the boxes come from two panels and the
        // combo-like ones may be of another class; as QLineEdit pointers they fit one list.
        for (QLineEdit *box : std::initializer_list<QLineEdit *>{p->ProductEdt, p->ComboBox18, w.Process->Edit2, w.Process->ComboBox2})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + u'=' + box->text()));
    }

    // Rename, copy and delete through the part list's menu, each in the database at once.
    void renameCopyDelete()
    {
        PARTS_ENV;
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl3) values (:g, 1, 'A', 500)"),
                    {{QStringLiteral("g"), no}});
        // Suffixed rows and the look-alike AB-2 go in without part records, so the list shows A
        // alone while the row tables hold three names.
        seedPartRows(con, no, QStringLiteral("A"), 1);
        seedPartRows(con, no, QStringLiteral("A-2"), 2);
        seedPartRows(con, no, QStringLiteral("AB-2"), 3);
        w.OpenDetailSets();
        // Tried before a part is ticked: the command then answers with a message and asks for no
        // name.
        w.Parts->RenameItm->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请选择要修改的部件"));
        clickPart(w, QStringLiteral("A"));
        // The rename asks for the new name in a dialog, so the answer has to be queued before the
        // menu item is triggered.
        answerName(dlg, QStringLiteral("B"));
        w.Parts->RenameItm->trigger();
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.PartChk->item(0)->text(), QStringLiteral("B"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 = 'B-2'"), no), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 = 'AB-2'"), no), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g and fstr2 = 'B-2'"), no), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :g and fstr3 = 'B'"), no), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = 'B'"), no), 1);
        // The part stays ticked under its new name, and the set follows it: B and B-2, without
        // AB-2.
        QCOMPARE(w.MatQry->recordCount(), 2);

        // B is still ticked, so the copy works on it. The new entry comes second in the list and
        // is not ticked, which leaves B as the part the next commands work on.
        answerName(dlg, QStringLiteral("C"));
        w.Parts->CopyItm->trigger();
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.PartChk->count(), 2);
        QCOMPARE(w.PartChk->item(1)->checkState(), Qt::Unchecked);
        // fdbl3 = 500 came with the first part record, through the rename and the copy.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = 'C' and fdbl3 = 500"), no), 1);
        for (const char *t : {"WorkBillDMGx", "WorkBillPGx", "WorkbillGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where GZD = :g and fstrBj in ('C', 'C-2')").arg(QLatin1String(t)), no), 2);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 in ('C', 'C-2')"), no), 2);
        // A copy under a used name is refused.
        answerName(dlg, QStringLiteral("C"));
        // C exists by now, so the refusal is about the name; the count after it shows the two
        // records B and C and no third.
        w.Parts->CopyItm->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("名称相同"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 2);

        // Removes B and B-2. The ticked part is gone with them, so the filter falls away and the
        // material set shows the whole ticket again.
        w.Parts->DeleteItm->trigger();
        QCOMPARE(w.PartChk->count(), 1);
        QCOMPARE(w.PartChk->item(0)->text(), QStringLiteral("C"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g"), no), 3); // C, C-2, AB-2
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = 'B'"), no), 0);
        QCOMPARE(w.MatQry->recordCount(), 3);
    }

    // A finished ticket refuses every part command and every choice; nothing is written.
    void finishedTicketRefuses()
    {
        PARTS_ENV;
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values (:g, 1, 'A')"), {{QStringLiteral("g"), no}});
        seedPartRows(con, no, QStringLiteral("A"), 1);
        w.OpenDetailSets();
        // The part is ticked while the ticket is still open, so rename, delete, copy and save have
        // a part to work on and stop at the closed ticket, not at a missing choice.
        clickPart(w, QStringLiteral("A"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fstrStatus = '已审核', fbitIsCheck = 1 where GZD = :g"), {{QStringLiteral("g"), no}});
        // The status was changed in the table, so the ticket is read again to let the window know
        // of it.
        w.MasterDetailDataSet1->OpenBill(no);
        // Earlier steps may have raised messages too; the count lets the check below look at the
        // new ones alone.
        const int before = dlg.texts(Kind::Message).size();
        typePart(w, QStringLiteral("B"));
        QTest::mouseClick(p->Button5, Qt::LeftButton);
        w.Parts->RenameItm->trigger();
        w.Parts->DeleteItm->trigger();
        w.Parts->CopyItm->trigger();
        // No handler is queued for the picker, because the refusal comes in its place.
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w)); // back from the picker
        chooseFromList(w, p->BmBtn, QStringLiteral("双面"));
        const QStringList shown = dlg.texts(Kind::Message).mid(before);
        // Seven tries, one message each: add, save, rename, delete, copy, the paper button and the
        // choice from a list. A command that kept silent or spoke twice would change the count.
        QCOMPARE(shown, QStringList(7, kClosed));
        QCOMPARE(p->BmEdt->text(), QString());
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g"), no), 1);
        // An add also files the name among the part words, so the refused B must be missing there
        // too.
        QCOMPARE(count(con, QStringLiteral("select count(*) from bjmemo where fstrmemo = :g"), QStringLiteral("B")), 0);
    }

    // F2 typed into a box with a list of its own opens that list; in the paper box it opens the
    // paper picker, the key the paper button holds over the window.
    void openKeys_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("opens"); // a list's name, or "picker"
        // Three of the four boxes open something inside the ticket window, two of them the same
        // grid; the paper box opens a modal window.
        QTest::newRow("part name") << "ComboBox18" << "PartDropGrd";
        QTest::newRow("sides") << "BmEdt" << "PartListBox";
        QTest::newRow("cut sheet") << "KlLenEdt" << "PartDropGrd";
        QTest::newRow("paper") << "DBEditEh3" << "picker";
    }
    void openKeys()
    {
        QFETCH(QString, box);
        QFETCH(QString, opens);
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        int pickers = 0;
        // Queued for every data row, though the list cases should leave it unused. It counts the
        // pickers and closes them at once, so a wrong one cannot block the test.
        dlg.onModal([&pickers](QWidget *win) {
            pickers += qobject_cast<TChoice_SelProductFrm *>(win) != nullptr;
            return int(QDialog::Rejected);
        });
        auto *edit = p->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        // The key press below names no target and goes where the focus is, so the focus has to be
        // right first.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        testsupport::pressKey(Qt::Key_F2);
        QCOMPARE(pickers, opens == QLatin1String("picker") ? 1 : 0);
        if (opens != QLatin1String("picker")) {
            // Looked up from the window and not from the panel, so that the list is found wherever
            // it hangs inside the window.
            auto *list = w.findChild<QWidget *>(opens);
            QVERIFY(list);
            QVERIFY(list->isVisible());
        }
    }

    // At the window's first size the process tree shows more than its three kinds: room for
    // six rows, the part list beside it.
    void processTreeRows()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        // The tree gets its place in the layout after the part is added, so the test waits for it
        // instead of asking once.
        QTRY_VERIFY(w.GxTree->isVisible());
        const int row = w.GxTree->visualItemRect(w.GxTree->topLevelItem(0)).height();
        // A row height of 0 would make the next check pass for any tree.
        QVERIFY(row > 0);
        QVERIFY2(w.GxTree->viewport()->height() >= 6 * row,
                 qPrintable(QStringLiteral("%1 pixels for rows of %2").arg(w.GxTree->viewport()->height()).arg(row)));
    }

    // Sides "反面" makes the sheetwise box "单面" and drops work-and-turn; "双面" brings back
    // "正反版". Web printing keeps the spoilage at 0.
    void panelDisplay()
    {
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        // Work-and-turn is ticked and filled first, so that there is something for the change of
        // sides to take away.
        QTest::mouseClick(p->ZifanCmb, Qt::LeftButton);
        typeInto(p->Zifan3Edt, QStringLiteral("1"));
        chooseFromList(w, p->BmBtn, QStringLiteral("反面"));
        QCOMPARE(p->BmEdt->text(), QStringLiteral("反面"));
        QCOMPARE(p->zhenfanCmb->text(), QStringLiteral("单面"));
        QVERIFY(!p->ZifanCmb->isChecked());
        // isHidden asks about the widget's own flag and not about the windows around it, so it
        // tells whether the panel itself put the box away.
        QVERIFY(p->ZifanCmb->isHidden());
        // The set typed before is cleared with the tick; otherwise it would come back when the box
        // is shown again.
        QCOMPARE(p->Zifan3Edt->text(), QString());
        chooseFromList(w, p->BmBtn, QStringLiteral("双面"));
        QCOMPARE(p->zhenfanCmb->text(), QStringLiteral("正反版"));
        QVERIFY(!p->ZifanCmb->isHidden());
        // The tick was lost with the change of sides and does not return by itself, so it is set
        // again before the turn method is chosen.
        QTest::mouseClick(p->ZifanCmb, Qt::LeftButton);
        chooseFromList(w, p->Zifan1Btn, QStringLiteral("天地翻"));
        QCOMPARE(p->Zifan1Edt->text(), QStringLiteral("天地翻"));
        // The grids' sheet columns: shown for offset printing, left out for web printing.
        const QStringList partSheets{"fdblYsQty3", "fdblMatQty6", "fdblMatQty7", "Fdbl2"};
        const QStringList matSheets{"fstrSjStyle", "fdblActiveQuantity", "FdblKs"};
        // Returns the fields that have a column and show it, in the order asked for. Equality with
        // the full list thus proves that the columns exist, which the empty list after the switch
        // could not tell alone.
        auto shownColumns = [](widgets::DataGrid *g, const QStringList &fields) {
            QStringList out;
            for (const QString &f : fields)
                if (g->columnByField(f) && g->columnByField(f)->isVisible())
                    out << f;
            return out;
        };
        QCOMPARE(shownColumns(w.PartGrd, partSheets), partSheets);
        QCOMPARE(shownColumns(w.MatGrd, matSheets), matSheets);
        // RadioButton5 is web printing and RadioButton4, further down, offset. The captions and
        // the grids follow the choice at once, without a save.
        QTest::mouseClick(p->RadioButton5, Qt::LeftButton);
        QCOMPARE(shownColumns(w.PartGrd, partSheets), QStringList());
        QCOMPARE(shownColumns(w.MatGrd, matSheets), QStringList());
        // Just the sheet columns go; the part's name and the product's name have to stay.
        QVERIFY(w.PartGrd->columnByField(QStringLiteral("fstrBj"))->isVisible());
        QVERIFY(w.MatGrd->columnByField(QStringLiteral("fstrProductName"))->isVisible());
        QCOMPARE(p->PaperLbl->text(), QStringLiteral("带料名称"));
        QCOMPARE(p->KlUnitLbl->text(), QStringLiteral("卷"));
        QVERIFY(p->CheckBox2->isHidden());
        // Typed key by key into the focused box, since the box is expected to refuse the figure:
        // 50 goes in and 0 remains.
        QTest::mouseClick(p->FzEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("50"));
        QCOMPARE(p->FzEdt->text(), QStringLiteral("0"));
        // Back to offset, to show that the switch works both ways and restores the columns it took
        // away.
        QTest::mouseClick(p->RadioButton4, Qt::LeftButton);
        QCOMPARE(shownColumns(w.PartGrd, partSheets), partSheets);
        QCOMPARE(shownColumns(w.MatGrd, matSheets), matSheets);
        QCOMPARE(p->PedtLbl->text(), QStringLiteral("排版数"));
        QVERIFY(!p->PagesGrp->isHidden()); // the line is counted in "本"
        QCOMPARE(p->PagesLbl2->text(), QStringLiteral("页/本"));
        // As a booklet the part is counted in pages, so the layout box gets another caption and
        // the pages per copy go.
        QTest::mouseClick(p->CheckBox2, Qt::LeftButton);
        QCOMPARE(p->PedtLbl->text(), QStringLiteral("单面P数"));
        QVERIFY(p->PagesGrp->isHidden());
    }

    // Every recalculation trigger through its box. Preset boxes are typed first (their own
    // triggers run too), then the trigger's keys; spoilage: 50 a sheetwise form, 30 a
    // work-and-turn form.
    void triggers_data()
    {
        // Steps run in the order written, so a check box stands before the boxes that take typing
        // just while it is ticked.
        QTest::addColumn<QStringList>("preset"); // "Box=text" or a check box name to click
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("expected"); // "Box=text"
        // One sheetwise set is two forms: 2 x 50 = 100 spoilage, and (1000 + 100) / 2 = 550 cut
        // sheets.
        QTest::newRow("press sheets") << QStringList{"KsEdt=2", "zhenfanCmb", "Zhengfan2Edt=1"} << "PqtyEdt" << "1000"
                                      << QStringList{"FzEdt=100", "KlQtyEdt=550", "MemoLbl=1付正反版"};
        // Two sets give 2 x 2 x 50 = 200, and the cuts then (900 + 200) / 4 = 275.
        QTest::newRow("cuts") << QStringList{"PqtyEdt=900", "zhenfanCmb", "Zhengfan2Edt=2"} << "KsEdt" << "4"
                              << QStringList{"FzEdt=200", "KlQtyEdt=275"};
        // No form is ticked, so the typed spoilage stands: (1000 + 40) / 2 = 520.
        QTest::newRow("spoilage") << QStringList{"PqtyEdt=1000", "KsEdt=2"} << "FzEdt" << "40"
                                  << QStringList{"KlQtyEdt=520"};
        // The cut sheets are a calculated figure: the typed 7 gives way to 1000 / 2 = 500.
        QTest::newRow("cut sheets replaced") << QStringList{"PqtyEdt=1000", "KsEdt=2"} << "KlQtyEdt" << "7"
                                             << QStringList{"KlQtyEdt=500"};
        // 2000 pieces at 4 up are 500 press sheets, at 2 cuts 250 cut sheets.
        QTest::newRow("ups") << QStringList{"ProductEdt=2000", "KsEdt=2"} << "Pedt" << "4"
                             << QStringList{"PqtyEdt=500", "KlQtyEdt=250"};
        // The same chain started from the quantity: 4000 / 4 = 1000, then 1000 / 2 = 500.
        QTest::newRow("quantity") << QStringList{"Pedt=4", "KsEdt=2"} << "ProductEdt" << "4000"
                                  << QStringList{"PqtyEdt=1000", "KlQtyEdt=500"};
        // Two pages per copy double the work: 1000 x 2 / 4 = 500 press sheets, 250 cut sheets.
        QTest::newRow("pages per copy") << QStringList{"Pedt=4", "KsEdt=2"} << "DBNumberEditEh5" << "2"
                                        << QStringList{"PqtyEdt=500", "KlQtyEdt=250"};
        // With 4 pages a side a sheet carries 8, so 18 pages need 1000 x 18 / 8 = 2250 sheets. 18
        // is 2 x 8 and 2 over: two sheetwise sets and one work-and-turn set, spoilage 2 x 2 x 50 +
        // 30 = 230, cut sheets at one cut 2250 + 230 = 2480.
        QTest::newRow("P count booklet") << QStringList{"CheckBox2", "ZifanCmb", "Pedt=4", "KsEdt=1"} << "PsEdt" << "18"
                                         << QStringList{"PqtyEdt=2250", "Zhengfan2Edt=2", "Zifan3Edt=1", "FzEdt=230",
                                                        "MemoLbl=2付正反版,1付自翻版,多2P,建议16P", "KlQtyEdt=2480"};
        // Press sheets 1000 / 4 = 250, spoilage 2 x 2 x 50 = 200, cut sheets (250 + 200) / 2 =
        // 225.
        QTest::newRow("sheetwise sets") << QStringList{"Pedt=4", "KsEdt=2", "zhenfanCmb"} << "Zhengfan2Edt" << "2"
                                        << QStringList{"PqtyEdt=250", "FzEdt=200", "KlQtyEdt=225"};
        // One work-and-turn set is a single form of 30: (250 + 30) / 2 = 140.
        QTest::newRow("work-and-turn sets") << QStringList{"Pedt=4", "KsEdt=2", "ZifanCmb"} << "Zifan3Edt" << "1"
                                            << QStringList{"PqtyEdt=250", "FzEdt=30", "MemoLbl=1付自翻版", "KlQtyEdt=140"};
    }
    void triggers()
    {
        QFETCH(QStringList, preset);
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QStringList, expected);
        PARTS_ENV;
        typePart(w, QStringLiteral("内页"));
        // The worked figures above start from this quantity unless a preset replaces it.
        QCOMPARE(p->ProductEdt->text(), QStringLiteral("1000"));
        for (const QString &step : preset) {
            // A step without an equals sign names a check box, which is clicked; the others are
            // typed, so that each runs its own recalculation.
            if (!step.contains(u'=')) {
                auto *check = p->findChild<QCheckBox *>(step);
                QVERIFY2(check, qPrintable(step));
                QTest::mouseClick(check, Qt::LeftButton);
                continue;
            }
            auto *edit = p->findChild<QLineEdit *>(step.section(u'=', 0, 0));
            QVERIFY2(edit, qPrintable(step));
            typeInto(edit, step.section(u'=', 1));
        }
        auto *edit = p->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        typeInto(edit, keys);
        for (const QString &e : expected) {
            const QString name = e.section(u'=', 0, 0);
            // Looked up as a plain QWidget because an expected name may be a box or, as with
            // MemoLbl, a label; the cast below decides how its text is read.
            const QWidget *target = p->findChild<QWidget *>(name);
            QVERIFY2(target, qPrintable(name));
            const QString text = qobject_cast<const QLineEdit *>(target) ? qobject_cast<const QLineEdit *>(target)->text()
                                                                          : qobject_cast<const QLabel *>(target)->text();
            QCOMPARE(name + u'=' + text, e);
        }
    }

    // 自动排版: a layout type starts the calculator in the user's folder with the part's figures
    // (not without a quantity); the result button takes its layout and the sheets follow it.
    void layoutCalculator()
    {
        PARTS_ENV;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("case"));
        // Kept so that the program folder, which is shared by the whole process, can be put back
        // before the last comparisons.
        const QString before = sys::programFolder();
        sys::setProgramFolder(dir.path());
        {
            // The calculator's settings are an ini text read from the program folder under this
            // file name. The braces end the QFile's life, so the text is written out before the
            // panel reads it.
            QFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(("[Layout]\r\nFolder=" + folder + "\r\nCodePage=UTF-8\r\nBox=boxcalc\r\n").toUtf8());
        }
        // The calculator's unit is centimetres, so the 787 x 1092 typed into the boxes is handed
        // over as 78.7 109.2.
        OptionList.insert(QStringLiteral("XsCbm15"), QStringLiteral("cm"));
        QStringList launched;
        // Stands in for starting a program: it notes the program with its folder and reports
        // success. It refers to launched, so it has to be removed before that list goes out of
        // scope.
        layoutcalc::SetLauncher([&](const QString &program, const QStringList &, const QString &in) {
            launched << program + u'@' + in;
            return true;
        });
        typePart(w, QStringLiteral("内页"));
        // The layout button belongs to the box-type part and shows up with the tick of CheckBox1.
        QVERIFY(p->LayoutBtn->isHidden());
        QTest::mouseClick(p->CheckBox1, Qt::LeftButton);
        QVERIFY(!p->LayoutBtn->isHidden());
        typeInto(p->KlLenEdt, QStringLiteral("787"));
        typeInto(p->KlWidEdt, QStringLiteral("1092"));
        // Empties the quantity that came with the product line, to reach the refusal: message,
        // focus on the empty box, and nothing launched.
        typeInto(p->ProductEdt, QString());
        chooseFromList(w, p->LayoutBtn, QStringLiteral("包装盒开版"));
        QCOMPARE(dlg.texts(Kind::Message).value(dlg.texts(Kind::Message).size() - 1), QStringLiteral("数量不为空"));
        QCOMPARE(QApplication::focusWidget(), p->ProductEdt);
        QVERIFY(launched.isEmpty());
        typeInto(p->ProductEdt, QStringLiteral("1000"));
        chooseFromList(w, p->LayoutBtn, QStringLiteral("包装盒开版"));
        QCOMPARE(launched, QStringList{QStringLiteral("boxcalc@") + folder});
        QCOMPARE(p->LayoutEdt->text(), QStringLiteral("包装盒开版"));
        // The parameters are one quoted line: quantity, the two sizes in cm, a 0, then the product
        // size with blanks for the asterisks. A size of two figures is filled up with a 0, so
        // 210*285 becomes 210 285 0.
        QFile param(folder + QStringLiteral("/OutParameter.txt"));
        QVERIFY(param.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(param.readAll()), QStringLiteral("\"| 1000 78.7 109.2 0 ") + p->StyleEdt->text().replace(u'*', u' ')
                                                         + (p->StyleEdt->text().count(u'*') == 1 ? QStringLiteral(" 0") : QString())
                                                         + QStringLiteral("\"\r\n"));
        // No result yet: nothing changes.
        QTest::mouseClick(p->LayoutResultBtn, Qt::LeftButton);
        // Asking before the calculator has left its result file gives a message, and the ups stay
        // empty.
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("没有排版结果"));
        QCOMPARE(p->Pedt->text(), QString());
        {
            // Plays the calculator's part by writing the result file into the folder it was
            // started in. The block closes the file before the button reads it.
            QFile result(folder + QStringLiteral("/temp.ini"));
            QVERIFY(result.open(QIODevice::WriteOnly));
            result.write(QStringLiteral("[BagNestParam]\r\nOriginSize=78.7 109.2\r\nUseSize=39.3 54.6\r\nOpenNumber=4\r\n"
                                        "PBnumber=4\r\nPrintMachine= 海德堡 \r\n").toUtf8());
        }
        QTest::mouseClick(p->LayoutResultBtn, Qt::LeftButton);
        // The launcher and the program folder are put back ahead of the comparisons, because a
        // failing QCOMPARE returns at once and would leave them changed.
        layoutcalc::SetLauncher({});
        sys::setProgramFolder(before);
        // The cut size still reads 787 x 1092, the press size is taken as written in the file, and
        // the machine's name loses the blanks around it. Cuts and ups are both 4 in this result.
        QCOMPARE((QStringList{p->KlLenEdt->text(), p->KlWidEdt->text(), p->PwidEdt->text(), p->PlenEdt->text(), p->KsEdt->text(),
                              p->Pedt->text(), p->DBEditEh7->text()}),
                 (QStringList{"787", "1092", "39.3", "54.6", "4", "4", "海德堡"}));
        QCOMPARE(p->PqtyEdt->text(), QStringLiteral("250")); // 1000 at 4 up
        // 250 / 4 = 62.5, rounded up to whole sheets.
        QCOMPARE(p->KlQtyEdt->text(), QStringLiteral("63"));  // 250 press sheets, 4 from each material sheet
    }

    // The part panel's pick grids: part words (tag 1), purchase sizes (tag 6, the name shown, 110
    // wide) and printing machines (tag 11, also the printing panel's machine); a closed ticket
    // answers a pick with its message and keeps the grid open.
    void pickGrids()
    {
        PARTS_ENV;
        // Two sizes are for purchase and one is a finished size, which must not be offered for the
        // cut sheet.
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength) values "
                                   "('大度', '采购', 889, 1194), ('正度', '采购', 787, 1092), ('A4', '成品', 210, 297)"));
        // One machine prints and one does not, so the machine grid is expected to show a single
        // row.
        con.execute(QStringLiteral("insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values "
                                   "('J1', '海德堡四色', '印刷设备'), ('J2', '切纸机', '印后设备')"));
        // With the word that adding 封面 files by itself this makes the two rows expected in the
        // word grid.
        con.execute(QStringLiteral("insert into bjmemo (fstrmemo) values ('内页')"));
        typePart(w, QStringLiteral("封面"));
        widgets::DataGrid *grid = w.Parts->DropGrd;
        // One grid serves the different lists, so the row is found by the first column of whatever
        // set it shows at the moment, and clicked there.
        auto pick = [&](const QString &value) {
            db::DataSet *rows = grid->dataSet();
            QVERIFY(rows->locate(rows->field(0)->name(), value));
            QVERIFY(testsupport::clickCell(grid, rows->currentRow(), rows->field(0)->name()));
        };
        QTest::mouseClick(p->WordBtn, Qt::LeftButton);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->dataSet()->recordCount(), 2);
        pick(QStringLiteral("内页"));
        // An accepted pick closes the grid; the refused one at the end of the test leaves it open.
        QVERIFY(!grid->isVisible());
        QCOMPARE(p->ComboBox18->text(), QStringLiteral("内页"));
        QTest::mouseClick(p->KlBtn, Qt::LeftButton);
        QCOMPARE(grid->dataSet()->recordCount(), 2);
        QCOMPARE(grid->width(), 110);
        // The second column carries a value that the pick may use but the clerk is not shown.
        QVERIFY(!grid->column(1)->isVisible());
        // One pick fills two boxes: the width 787 goes to KlLenEdt and the length 1092 to
        // KlWidEdt.
        pick(QStringLiteral("正度"));
        QCOMPARE(p->KlLenEdt->text(), QStringLiteral("787"));
        QCOMPARE(p->KlWidEdt->text(), QStringLiteral("1092"));
        // The machine box of the part panel appears with this tick, so it has to be set before the
        // machine is picked.
        QTest::mouseClick(p->CheckBox1, Qt::LeftButton);
        QVERIFY(p->DBEditEh7->isVisible());
        QTest::mouseClick(p->MachineBtn, Qt::LeftButton);
        QCOMPARE(grid->dataSet()->recordCount(), 1);
        pick(QStringLiteral("海德堡四色"));
        QCOMPARE(p->DBEditEh7->text(), QStringLiteral("海德堡四色"));
        // DBEditEh5 is looked up from the window because it is not on the part panel; the same
        // pick has to reach it.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("DBEditEh5"))->text(), QStringLiteral("海德堡四色"));
        // A closed ticket.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fstrStatus = '已审核', fbitIsCheck = 1 where GZD = :g"),
                    {{QStringLiteral("g"), no}});
        // Opening the ticket again makes the window see the status that was changed in the table.
        w.OpenBill(no);
        // The grid still opens on a closed ticket; the refusal comes with the pick.
        QTest::mouseClick(p->KlBtn, Qt::LeftButton);
        pick(QStringLiteral("大度"));
        QCOMPARE(dlg.texts(Kind::Message).last(), kClosed);
        QVERIFY(grid->isVisible());
    }

    // A press on the paper card picture opens the material card on the part's paper.
    void paperCard()
    {
        PARTS_ENV;
        // The material card is opened through the register of master data windows, so they have to
        // be registered before the picture is pressed.
        RegisterMasterDataWindows();
        typePart(w, QStringLiteral("内页"));
        // Without a paper there is no card to open, and the picture is not shown.
        QVERIFY(!p->Image2->isVisible());
        pickMaterial(dlg, QStringLiteral("P1"));
        QTest::mouseClick(p->PaperBtn, Qt::LeftButton);
        QVERIFY(testsupport::activate(&w));
        QVERIFY(p->Image2->isVisible());
        QString shownOn;
        // The record is read while the card is open, since the handler is the one moment at which
        // the test holds control. Another window, or none, leaves shownOn empty and fails the last
        // check.
        dlg.onModal([&](QWidget *win) {
            if (win->objectName() == QLatin1String("TBaseData_Goods_DocuFrm"))
                shownOn = materials::MaterialDataSet()->value(QStringLiteral("fstrProductID")).toString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(p->Image2, Qt::LeftButton);
        QCOMPARE(shownOn, QStringLiteral("P1"));
    }

    // The P count, the sets and the booklet box need a ticked part.
    void triggersNeedPart()
    {
        PARTS_ENV;
        // The tick comes first even without a part, because the sets box takes no typing while it
        // is off and the rule about the missing part would not be reached.
        QTest::mouseClick(p->zhenfanCmb, Qt::LeftButton);
        typeInto(p->Zhengfan2Edt, QStringLiteral("2"));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请选择部件"));
        // Takes the tick off again, so that the plate ticks found after the add come from the
        // booklet box alone.
        QTest::mouseClick(p->zhenfanCmb, Qt::LeftButton);
        // "封面" ticks work-and-turn with 4 pages, 4 colours and one set.
        typePart(w, QStringLiteral("封面"));
        // One click on the booklet box fills four places, and they follow from the part's name 封面.
        QTest::mouseClick(p->CheckBox2, Qt::LeftButton);
        QVERIFY(p->ZifanCmb->isChecked());
        QCOMPARE(p->PsEdt->text(), QStringLiteral("4"));
        QCOMPARE(p->Zifan2Edt->text(), QStringLiteral("4"));
        QCOMPARE(p->Zifan3Edt->text(), QStringLiteral("1"));
    }
};

// Registers the class with the test program. The .moc include below has to follow the class, as
// its Q_OBJECT stands in this .cpp file.
TAVREL_TEST(TicketPartsTest);
#include "TicketPartsTest.moc"
