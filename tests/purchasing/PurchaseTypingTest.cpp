#include "core/AppErrorHandler.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "purchasing/Purc_ReturnGoods_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "core/Choice_DocumentFrm.h"
#include "stores/Stora_QuitMater_DocuUnt.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace purchasefixture;
using Kind = ScriptedDialogService::Kind;

namespace {

// Material M1 counted in pieces ("个", purchase factor 1), and the line a material pick leaves:
// code, name, units, tax 13 %, no quantity or price yet.
void seedMaterial(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                               "fdblmcgsl) values ('M1', '胶水', '个', '个', 0, 1)"));
}

void pickedLine(TPurc_DocuFrm &w)
{
    db::DataSet &d = *w.detail();
    d.moveTo(0);
    d.edit();
    d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M1"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("胶水"));
    d.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
    d.setValue(w.names.countUnit, QStringLiteral("个"));
    d.setValue(QStringLiteral("fdblsl"), 13.0);
    d.setValue(QStringLiteral("fstrgrrz"), QStringLiteral("J13"));
    d.post();
}

// One step of typing: "field=text" (field "count" is the edition's count column); "{BS}" in the
// text is a Backspace. An empty text empties the cell.
void typeStep(TPurc_DocuFrm &w, const QString &step)
{
    const int eq = int(step.indexOf(u'='));
    QString field = step.left(eq);
    if (field == QLatin1String("count"))
        field = w.names.count;
    const QString text = step.mid(eq + 1);
    if (text.isEmpty()) {
        QVERIFY2(testsupport::typeIntoCell(w.DBGridEh1, 0, field, QString()), qPrintable(field));
        return;
    }
    QVERIFY2(testsupport::clickCell(w.DBGridEh1, 0, field), qPrintable(field));
    const QStringList parts = text.split(QStringLiteral("{BS}"));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            testsupport::pressKey(Qt::Key_Backspace);
        testsupport::typeKeys(parts[i]);
    }
    testsupport::pressKey(Qt::Key_Tab);
}

QString figures(const db::DataSet &d, const TPurc_DocuFrm &w)
{
    auto n = [&](const QString &f) { return QString::number(d.value(f).toDouble(), 'f', 2); };
    return QStringLiteral("count=%1 qty=%2 price=%3 amount=%4 tax=%5")
        .arg(n(w.names.count), n(QStringLiteral("fdblProductQuantity")), n(QStringLiteral("fdblProductPrice")),
             n(w.names.amount), n(QStringLiteral("fdblslMoney")));
}

QString totals(const db::DataSet &m)
{
    auto n = [&](const char *f) { return QString::number(m.value(QLatin1String(f)).toDouble(), 'f', 2); };
    return QStringLiteral("before=%1 tax=%2 total=%3").arg(n("fdbl1"), n("fdbl5"), n("fdblWbMoney"));
}

// The four purchase documents by name.
std::unique_ptr<TPurc_DocuFrm> makeDocument(const QString &kind)
{
    if (kind == QLatin1String("order"))
        return std::make_unique<TPurc_Order_DocuFrm>();
    if (kind == QLatin1String("receipt"))
        return std::make_unique<TPurc_InStorage_DocuFrm>();
    if (kind == QLatin1String("invoice"))
        return std::make_unique<TPurc_Invoice_EdtFrm>();
    return std::make_unique<TPurc_ReturnGoods_DocuFrm>();
}

// A new bill of supplier S001 in the shown window, its first line with material M1.
void newBillWithLine(TPurc_DocuFrm &w, const QString &kind)
{
    QVERIFY(testsupport::activate(&w));
    QVERIFY(w.master()->append());
    db::DataSet &m = *w.master();
    m.setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
    m.setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
    if (kind == QLatin1String("order"))
        m.setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate, QTime(0, 0)));
    if (w.detail()->isEmpty()) {
        w.detail()->append();
        w.detail()->post();
    }
    pickedLine(w);
}

void addDocumentRows(bool withInvoice, bool withOrder)
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("kind");
    for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
        for (const char *kind : {"order", "receipt", "return", "invoice"}) {
            const bool simple = engine == int(db::Dialect::SQLite);
            // The invoice and the return are the full edition's.
            if ((simple || !withInvoice) && QLatin1String(kind) == QLatin1String("invoice"))
                continue;
            if (simple && QLatin1String(kind) == QLatin1String("return"))
                continue;
            if (!withOrder && QLatin1String(kind) == QLatin1String("order"))
                continue;
            QTest::addRow("%s/%s", ename, kind) << engine << QString::fromLatin1(kind);
        }
}

double num(const db::DataSet &d, const QString &field)
{
    return d.value(field).toDouble();
}

} // namespace

class PurchaseTypingTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    void typing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sums");
        QTest::addColumn<QString>("refused"); // the text whose conversion error is shown, or ""
        struct Case
        {
            const char *name;
            QStringList steps;
            const char *line, *sums, *refused;
        };
        const QList<Case> cases{
            {"quantity then price", {"fdblProductQuantity=10", "fdblProductPrice=11.3"},
             "count=10.00 qty=10.00 price=11.30 amount=113.00 tax=13.00", "before=113.00 tax=13.00 total=113.00", ""},
            {"price then quantity", {"fdblProductPrice=11.3", "fdblProductQuantity=10"},
             "count=10.00 qty=10.00 price=11.30 amount=113.00 tax=13.00", "before=113.00 tax=13.00 total=113.00", ""},
            {"count then price", {"count=10", "fdblProductPrice=11.3"},
             "count=10.00 qty=10.00 price=11.30 amount=113.00 tax=13.00", "before=113.00 tax=13.00 total=113.00", ""},
            {"backspace correction", {"fdblProductQuantity=100{BS}", "fdblProductPrice=2"},
             "count=10.00 qty=10.00 price=2.00 amount=20.00 tax=2.30", "before=20.00 tax=2.30 total=20.00", ""},
            {"full-width stop", {"fdblProductQuantity=12。5", "fdblProductPrice=2"},
             "count=12.50 qty=12.50 price=2.00 amount=25.00 tax=2.88", "before=25.00 tax=2.88 total=25.00", ""},
            {"comma refused", {"fdblProductQuantity=10", "fdblProductPrice=1,5"},
             "count=10.00 qty=10.00 price=1.00 amount=10.00 tax=1.15", "before=10.00 tax=1.15 total=10.00", "1,"},
            {"emptied cell", {"fdblProductQuantity=10", "fdblProductPrice=2", "fdblProductQuantity="},
             "count=0.00 qty=0.00 price=2.00 amount=0.00 tax=0.00", "before=0.00 tax=0.00 total=0.00", ""},
        };
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (bool receipt : {false, true})
                for (const Case &c : cases)
                    QTest::addRow("%s/%s/%s", ename, receipt ? "receipt" : "order", c.name)
                        << engine << receipt << c.steps << QString::fromUtf8(c.line) << QString::fromUtf8(c.sums)
                        << QString::fromUtf8(c.refused);
    }
    // Quantity, price and count typed with real keys into the line grid of an order and of a
    // receipt (the material counted in its own unit, so a typed quantity is its count too): the
    // line's amount and tax and the document totals follow at once, in the window
    // and in the database after the save button; a text that is no number is refused naming the
    // column that takes only figures, and the line keeps the figures of the last number.
    void typing()
    {
        QFETCH(bool, receipt);
        QFETCH(QStringList, steps);
        QFETCH(QString, line);
        QFETCH(QString, sums);
        QFETCH(QString, refused);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        seedMaterial(con);
        std::unique_ptr<TPurc_DocuFrm> w;
        if (receipt)
            w = std::make_unique<TPurc_InStorage_DocuFrm>();
        else
            w = std::make_unique<TPurc_Order_DocuFrm>();
        QVERIFY(testsupport::activate(w.get()));
        // A new bill, as the main window's add action opens it.
        QVERIFY(w->master()->append());
        QCOMPARE(w->master()->state(), db::DataSet::State::Insert);
        db::DataSet &m = *w->master();
        m.setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        m.setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        if (!receipt)
            m.setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate, QTime(0, 0)));
        pickedLine(*w);

        for (const QString &step : steps)
            typeStep(*w, step);
        db::DataSet &d = *w->detail();
        d.moveTo(0);
        QCOMPARE(figures(d, *w), line);
        QCOMPARE(totals(m), sums);
        const QStringList messages = dlg.texts(Kind::Message);
        if (refused.isEmpty())
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        else
            QVERIFY2(!messages.isEmpty() && messages.filter(QStringLiteral("只能输入数字")).size() == messages.size()
                         && messages.filter(QStringLiteral("操作错误")).isEmpty(),
                     qPrintable(messages.join(u'|')));

        // The save button stores what the window shows; a line emptied to nothing would book (or
        // order) a movement of nothing, and the save refuses it by its number.
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        if (num(d, QStringLiteral("fdblProductQuantity")) == 0) {
            QVERIFY(m.isEditing());
            QVERIFY2(dlg.texts(Kind::Message).contains(QStringLiteral("第1行(胶水)数量必须大于0")),
                     qPrintable(dlg.texts(Kind::Message).join(u'|')));
            return;
        }
        QVERIFY2(!m.isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString key = receipt ? QStringLiteral("RKD") : QStringLiteral("SOD");
        const QString no = m.value(key).toString().trimmed();
        const QString detailTable = receipt ? QStringLiteral("IWarehouseDetail") : QStringLiteral("StockOrderDetail");
        const QString masterTable = receipt ? QStringLiteral("IWarehouseMaster") : QStringLiteral("StockOrderMaster");
        auto r = con.exec(QStringLiteral("select coalesce(%1, 0), coalesce(fdblProductQuantity, 0), coalesce(fdblProductPrice, 0), "
                                         "coalesce(%2, 0), coalesce(fdblslMoney, 0) from %3 where %4 = :no and fstrProductID = 'M1'")
                              .arg(w->names.count, w->names.amount, detailTable, key),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        QCOMPARE(QStringLiteral("count=%1 qty=%2 price=%3 amount=%4 tax=%5")
                     .arg(QString::number(r.value(0).toDouble(), 'f', 2), QString::number(r.value(1).toDouble(), 'f', 2),
                          QString::number(r.value(2).toDouble(), 'f', 2), QString::number(r.value(3).toDouble(), 'f', 2),
                          QString::number(r.value(4).toDouble(), 'f', 2)),
                 line);
        auto t = con.exec(QStringLiteral("select coalesce(fdbl1, 0), coalesce(fdbl5, 0), coalesce(fdblWbMoney, 0) from %1 "
                                         "where %2 = :no")
                              .arg(masterTable, key),
                          {{QStringLiteral("no"), no}});
        QVERIFY(t.next());
        QCOMPARE(QStringLiteral("before=%1 tax=%2 total=%3")
                     .arg(QString::number(t.value(0).toDouble(), 'f', 2), QString::number(t.value(1).toDouble(), 'f', 2),
                          QString::number(t.value(2).toDouble(), 'f', 2)),
                 sums);
    }

    void lineDropDowns_data() { addDocumentRows(true, true); }
    // Every purchase document's line chooses its tax code and its auxiliary unit from their
    // drop-downs (button or F2): the tax codes of purchases only, the material's purchase and
    // packing units; a choice sets the line and its money. Typing into either column is dropped.
    void lineDropDowns()
    {
        QFETCH(QString, kind);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, "
                                   "fstrCgBzUnit, fdblXs, fdblmcgsl, fdblCgBz) values ('M1', '胶水', '个', '令', '件', 0, 2, 5)"));
        con.execute(QStringLiteral("insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) "
                                   "values ('1', 'J13', '进项税', '进项13', 13), ('2', 'J06', '进项税', '进项6', 6), "
                                   "('3', 'X13', '销项税', '销项', 13)"));
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        auto *listGrd = w->findChild<widgets::DataGrid *>(QStringLiteral("ListGrd"));
        auto *listBox = w->findChild<QListWidget *>(QStringLiteral("ListBox"));
        QVERIFY(listGrd && listBox);
        db::DataSet &d = *w->detail();
        d.edit();
        d.setValue(w->names.count, 3.0);
        d.setValue(QStringLiteral("fdblProductQuantity"), 3.0);
        d.setValue(QStringLiteral("fdblProductPrice"), 10.6);
        d.post();

        // Keys typed into the two columns change nothing.
        for (const QString &field : {w->names.countUnit, QStringLiteral("fstrgrrz")}) {
            const QString before = d.value(field).toString();
            QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, field));
            testsupport::typeKeys(QStringLiteral("abc"));
            testsupport::pressKey(Qt::Key_Escape);
            QCOMPARE(d.value(field).toString(), before);
        }

        // The grid's line cell (its editor or the grid itself) holds the focus.
        auto focusInLines = [&] {
            QWidget *f = QApplication::focusWidget();
            return f && (f == w->DBGridEh1 || w->DBGridEh1->isAncestorOf(f));
        };
        QVERIFY(testsupport::clickCellButton(w->DBGridEh1, 0, QStringLiteral("fstrgrrz")));
        QVERIFY(listGrd->isVisible());
        QCOMPARE(listGrd->dataSet()->recordCount(), 2); // the sales code is not offered
        // The list opened under the grid's right-hand columns shows whole inside the window.
        QVERIFY2(w->rect().contains(listGrd->geometry()),
                 qPrintable(QStringLiteral("list at %1,%2 %3 wide, window %4 wide")
                                .arg(listGrd->x()).arg(listGrd->y()).arg(listGrd->width()).arg(w->width())));
        QVERIFY(testsupport::clickCell(listGrd, 1, QStringLiteral("fstr1")));
        QVERIFY(!listGrd->isVisible());
        // After a choice by click the clerk types on in the line, not in the header.
        QVERIFY2(focusInLines(), qPrintable(testsupport::focusName()));
        QCOMPARE(w->DBGridEh1->currentColumn(), w->DBGridEh1->columnIndex(w->DBGridEh1->columnByField(QStringLiteral("fstrgrrz"))));
        QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString().trimmed(), QStringLiteral("J06"));
        QCOMPARE(num(d, QStringLiteral("fdblsl")), 6.0);
        QCOMPARE(num(d, QStringLiteral("fdblbhsPrice")), 10.0);
        QCOMPARE(num(d, w->names.amount), 31.8);
        QCOMPARE(num(d, QStringLiteral("fdblslMoney")), 1.8);

        // F2 in the unit column opens the unit list; the packing unit counts 5 each.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, w->names.countUnit));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(listBox->isVisible());
        QCOMPARE(listBox->count(), 2);
        const QList<QListWidgetItem *> items = listBox->findItems(QStringLiteral("件"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(listBox->viewport(), Qt::LeftButton, {}, listBox->visualItemRect(items.first()).center());
        QVERIFY(!listBox->isVisible());
        QVERIFY2(focusInLines(), qPrintable(testsupport::focusName()));
        QCOMPARE(d.value(w->names.countUnit).toString(), QStringLiteral("件"));
        QCOMPARE(num(d, QStringLiteral("fdblProductQuantity")), 15.0);
        QCOMPARE(num(d, w->names.amount), 159.0);
        QCOMPARE(num(*w->master(), QStringLiteral("fdbl1")), 159.0);

        // Both lists taken by keys typed where the focus is: Escape closes and keeps the line,
        // Up and Return take the row above.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, w->names.countUnit));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(listBox->isVisible());
        testsupport::pressKey(Qt::Key_Up);
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!listBox->isVisible());
        QCOMPARE(d.value(w->names.countUnit).toString(), QStringLiteral("件"));
        QVERIFY2(focusInLines(), qPrintable(testsupport::focusName()));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(listBox->isVisible());
        testsupport::pressKey(Qt::Key_Up);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!listBox->isVisible());
        QCOMPARE(d.value(w->names.countUnit).toString(), QStringLiteral("令"));
        QVERIFY2(focusInLines(), qPrintable(testsupport::focusName()));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fstrgrrz")));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(listGrd->isVisible());
        testsupport::pressKey(Qt::Key_Up);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!listGrd->isVisible());
        QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString().trimmed(), QStringLiteral("J13"));
        QCOMPARE(num(d, QStringLiteral("fdblsl")), 13.0);
        QVERIFY2(focusInLines(), qPrintable(testsupport::focusName()));

        // F2 on the cell without its editor (as on a closed bill) opens the list under the cell,
        // not at the grid's corner.
        w->DBGridEh1->closeEditor();
        w->DBGridEh1->view()->setFocus();
        QVERIFY(!w->DBGridEh1->isEditorOpen());
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(listGrd->isVisible());
        const int gridLeft = w->DBGridEh1->mapTo(w.get(), QPoint(0, 0)).x();
        QVERIFY2(listGrd->x() > gridLeft + 200, qPrintable(QStringLiteral("list at %1, grid at %2").arg(listGrd->x()).arg(gridLeft)));
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!listGrd->isVisible());
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
    }

    void unitFactorKeepsTheLinesPlaces_data() { addDocumentRows(false, false); }
    // A packing unit of 0.0344 stock units picked for a count of 3 gives 0.1032: the line takes
    // it at its six places, not at the two the quantity is shown with.
    void unitFactorKeepsTheLinesPlaces()
    {
        QFETCH(QString, kind);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, "
                                   "fstrCgBzUnit, fdblXs, fdblmcgsl, fdblCgBz) values ('M1', '胶水', '个', '令', '件', 0, 1, 0.0344)"));
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        auto *listBox = w->findChild<QListWidget *>(QStringLiteral("ListBox"));
        QVERIFY(listBox);
        typeStep(*w, QStringLiteral("count=3"));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, w->names.countUnit));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(listBox->isVisible());
        const QList<QListWidgetItem *> items = listBox->findItems(QStringLiteral("件"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(listBox->viewport(), Qt::LeftButton, {}, listBox->visualItemRect(items.first()).center());
        db::DataSet &d = *w->detail();
        d.moveTo(0);
        QCOMPARE(d.value(w->names.countUnit).toString(), QStringLiteral("件"));
        QCOMPARE(QString::number(num(d, QStringLiteral("fdblProductQuantity")), 'f', 6), QStringLiteral("0.103200"));
    }

    void receiptDiscountTyped_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const auto &[edit, text] : {std::pair{"fdbl3Edt", "5"}, std::pair{"fdbl4Edt", "5"}, std::pair{"fdblWbMoneyEdt", "95"}})
                QTest::addRow("%s/%s", ename, edit) << engine << QString::fromLatin1(edit) << QString::fromLatin1(text);
    }
    // While payments are made from receipts, a receipt's discount rate, discount amount or total
    // typed into its footer gives the other two at once (100 less 5 % is 95), each line's tax
    // becomes the tax of its discounted amount, and the save keeps them.
    void receiptDiscountTyped()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        seedMaterial(con);
        PaymentSourceType = QStringLiteral("采购入库");
        TPurc_InStorage_DocuFrm w;
        newBillWithLine(w, QStringLiteral("receipt"));
        typeStep(w, QStringLiteral("fdblProductQuantity=10"));
        typeStep(w, QStringLiteral("fdblProductPrice=10"));
        auto *box = w.findChild<QLineEdit *>(edit);
        QVERIFY(box && box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        db::DataSet &m = *w.master();
        auto header = [](double before, double rate, double discount, double tax, double total) {
            return QStringLiteral("before=%1 rate=%2 discount=%3 tax=%4 total=%5")
                .arg(QString::number(before, 'f', 2), QString::number(rate, 'f', 2), QString::number(discount, 'f', 2),
                     QString::number(tax, 'f', 2), QString::number(total, 'f', 2));
        };
        // 13 % of 95 within 95: 10.93.
        const QString expected = header(100, 5, 5, 10.93, 95);
        auto n = [&m](const char *f) { return m.value(QLatin1String(f)).toDouble(); };
        QCOMPARE(header(n("fdbl1"), n("fdbl3"), n("fdbl4"), n("fdbl5"), n("fdblWbMoney")), expected);
        w.detail()->moveTo(0);
        QCOMPARE(num(*w.detail(), QStringLiteral("fdblslMoney")), 10.93);

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!m.isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        auto t = con.exec(QStringLiteral("select fdbl1, fdbl3, fdbl4, fdbl5, fdblWbMoney from IWarehouseMaster where RKD = :no"),
                          {{QStringLiteral("no"), m.value(QStringLiteral("RKD")).toString().trimmed()}});
        QVERIFY(t.next());
        QCOMPARE(header(t.value(0).toDouble(), t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(),
                        t.value(4).toDouble()),
                 expected);
    }

    void discountRateTakesDigits_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("kind");
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const char *kind : {"order", "receipt"})
                QTest::addRow("%s/%s", ename, kind) << engine << QString::fromLatin1(kind);
    }
    // The order's and the receipt's discount rate is a whole percent: a letter or a point typed
    // into it is dropped, the digits stay and work out the discount.
    void discountRateTakesDigits()
    {
        QFETCH(QString, kind);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        seedMaterial(con);
        PaymentSourceType = QStringLiteral("采购入库");
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        typeStep(*w, QStringLiteral("fdblProductQuantity=10"));
        typeStep(*w, QStringLiteral("fdblProductPrice=10"));
        auto *box = w->findChild<QLineEdit *>(QStringLiteral("fdbl3Edt"));
        QVERIFY(box && box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("1a.5"));
        QCOMPARE(box->text(), QStringLiteral("15"));
        const db::DataSet &m = *w->master();
        QCOMPARE(m.value(QStringLiteral("fdbl3")).toDouble(), 15.0);
        QCOMPARE(m.value(QStringLiteral("fdbl4")).toDouble(), 15.0);
    }

    void lineOfNothingRefused_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("kind");
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const char *kind : {"receipt", "order"})
                QTest::addRow("%s/%s", ename, kind) << engine << QString::fromLatin1(kind);
    }
    // A receipt line typed at nothing would book a movement of nothing (one below it, as a pull
    // carried it before, would take stock away at its own money); an order line of nothing is one
    // its receipt would refuse. The save refuses it, naming the line, the cursor on it, and writes
    // nothing; a line left wholly empty beside it is no line and refuses nothing.
    void lineOfNothingRefused()
    {
        QFETCH(QString, kind);
        const QString count = QStringLiteral("0");
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        seedMaterial(con);
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        typeStep(*w, QStringLiteral("fdblProductPrice=10"));
        typeStep(*w, QStringLiteral("count=") + count);
        QCOMPARE(num(*w->detail(), QStringLiteral("fdblProductQuantity")), count.toDouble());
        // A blank line after it, and the cursor left there.
        w->detail()->append();
        w->detail()->post();
        QVERIFY(w->detail()->currentRow() != 0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        const QStringList shown = dlg.texts(Kind::Message);
        QVERIFY2(shown.contains(QStringLiteral("第1行(胶水)数量必须大于0")), qPrintable(shown.join(u'|')));
        QVERIFY(w->master()->isEditing());
        QCOMPARE(w->detail()->currentRow(), 0);
        auto r = con.exec(kind == QLatin1String("order") ? QStringLiteral("select count(*) from StockOrderDetail")
                                                         : QStringLiteral("select count(*) from IWarehouseDetail"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        // Counted after all, the bill saves, the blank line dropped or kept as the edition keeps it.
        typeStep(*w, QStringLiteral("count=5"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w->master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
    }

    void stockTakesTheBillsPlaces_data() { addDocumentRows(false, false); }
    // Paper bought by the sheet and stocked by weight: 2,400 sheets of 787*1092 at 100 g are
    // 0.206257 t. The receipt's line, its stock quantity and the stock its audit books all hold
    // that figure at the bill's six places, not at the two the quantity is shown with; a return
    // of the same sheets weighs what came.
    void stockTakesTheBillsPlaces()
    {
        QFETCH(QString, kind);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                                   "fdblmcgsl) values ('P1', '双胶纸', '吨', '吨', 100, 1)"));
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        db::DataSet &d = *w->detail();
        d.moveTo(0);
        d.edit();
        d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("P1"));
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("双胶纸"));
        d.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("吨"));
        d.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("吨"));
        d.setValue(QStringLiteral("fdblkcz"), 100.0);
        d.setValue(w->names.countUnit, QStringLiteral("吨"));
        d.setValue(QStringLiteral("fstrckid"), QStringLiteral("CK1"));
        d.setValue(QStringLiteral("fstrckName"), QStringLiteral("原料仓"));
        d.post();
        for (const QString &step : {QStringLiteral("fstrProductStyle=787*1092"), QStringLiteral("count=2400"),
                                    QStringLiteral("fdblProductPrice=7300")})
            typeStep(*w, step);
        d.moveTo(0);
        QCOMPARE(QString::number(num(d, QStringLiteral("fdblProductQuantity")), 'f', 6), QStringLiteral("0.206257"));
        if (kind != QLatin1String("receipt"))
            return;
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w->master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString no = w->master()->value(QStringLiteral("RKD")).toString().trimmed();
        auto r = con.exec(QStringLiteral("select fdblProductQuantity, fdbl4 from IWarehouseDetail where RKD = :no"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        QCOMPARE(QString::number(r.value(0).toDouble(), 'f', 6), QStringLiteral("0.206257"));
        QCOMPARE(QString::number(r.value(1).toDouble(), 'f', 6), QStringLiteral("0.206257"));
        // The receipt is audited at its save.
        auto audited = con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from IWarehouseMaster where RKD = :no"),
                                {{QStringLiteral("no"), no}});
        QVERIFY(audited.next());
        QVERIFY(audited.value(0).toInt() != 0);
        // The movement is the line's stock quantity, to the places the ledger keeps.
        const QStringList moved = movements(con, no);
        QCOMPARE(moved.size(), 1);
        QVERIFY2(qAbs(moved.at(0).section(u':', 1, 1).toDouble() - 0.206257) < 0.00005, qPrintable(moved.at(0)));
    }

    void orderKeepsTheWeight_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("steps");
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const char *kind : {"order", "receipt"}) {
                QTest::addRow("%s/%s/sheets", ename, kind)
                    << engine << QString::fromLatin1(kind)
                    << QStringList{QStringLiteral("fstrProductStyle=787*1092"), QStringLiteral("count=1000"),
                                   QStringLiteral("fdblProductPrice=6800")};
                QTest::addRow("%s/%s/weight typed", ename, kind)
                    << engine << QString::fromLatin1(kind)
                    << QStringList{QStringLiteral("fdblProductPrice=6800"), QStringLiteral("fdblProductQuantity=0.134926")};
            }
    }
    // Coated paper bought by the sheet and kept by weight: 1,000 sheets of 787*1092 at 157 g are
    // 0.134926 t. The order keeps that weight at the bill's six places, as its receipt does, both
    // when it is worked from the sheets and when it is typed; the amount is that weight times
    // the price, in the window and as saved.
    void orderKeepsTheWeight()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, steps);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                                   "fdblmcgsl) values ('P1', '157克双铜纸', '吨', '吨', 157, 1)"));
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        db::DataSet &d = *w->detail();
        d.moveTo(0);
        d.edit();
        d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("P1"));
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("157克双铜纸"));
        d.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("吨"));
        d.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("吨"));
        d.setValue(QStringLiteral("fdblkcz"), 157.0);
        d.setValue(w->names.countUnit, QStringLiteral("吨"));
        d.setValue(QStringLiteral("fstrckid"), QStringLiteral("CK1"));
        d.setValue(QStringLiteral("fstrckName"), QStringLiteral("原料仓"));
        d.post();
        for (const QString &step : steps)
            typeStep(*w, step);
        d.moveTo(0);
        const auto shown = [&] {
            return QStringLiteral("qty=%1 amount=%2")
                .arg(QString::number(num(d, QStringLiteral("fdblProductQuantity")), 'f', 6),
                     QString::number(num(d, w->names.amount), 'f', 2));
        };
        QCOMPARE(shown(), QStringLiteral("qty=0.134926 amount=917.50"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w->master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const bool order = kind == QLatin1String("order");
        const QString key = order ? QStringLiteral("SOD") : QStringLiteral("RKD");
        // A receipt's stock quantity too (the simple edition's order keeps none).
        auto r = con.exec(QStringLiteral("select fdblProductQuantity, %1, %2 from %3 where %4 = :no and fstrProductID = 'P1'")
                              .arg(w->names.amount, order ? QStringLiteral("fdblProductQuantity") : QStringLiteral("fdbl4"),
                                   order ? QStringLiteral("StockOrderDetail") : QStringLiteral("IWarehouseDetail"), key),
                          {{QStringLiteral("no"), w->master()->value(key).toString().trimmed()}});
        QVERIFY(r.next());
        QCOMPARE(QStringLiteral("qty=%1 amount=%2 stock=%3")
                     .arg(QString::number(r.value(0).toDouble(), 'f', 6), QString::number(r.value(1).toDouble(), 'f', 2),
                          QString::number(r.value(2).toDouble(), 'f', 6)),
                 QStringLiteral("qty=0.134926 amount=917.50 stock=0.134926"));
    }

    void amountTyped_data() { addDocumentRows(false, false); }
    // A typed tax-inclusive amount is what the line costs, in every purchase document that takes
    // one (the receipt and the return; the order's amount follows its price, the invoice's its
    // lines): the price and the tax are worked back from it and the footer follows at once.
    void amountTyped()
    {
        QFETCH(QString, kind);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        seedMaterial(con);
        std::unique_ptr<TPurc_DocuFrm> w = makeDocument(kind);
        newBillWithLine(*w, kind);
        typeStep(*w, QStringLiteral("count=2.5"));
        typeStep(*w, QStringLiteral("fdblProductPrice=5900"));
        db::DataSet &d = *w->detail();
        d.moveTo(0);
        QCOMPARE(num(d, w->names.amount), 14750.0);
        typeStep(*w, w->names.amount + QStringLiteral("=14800"));
        d.moveTo(0);
        QCOMPARE(figures(d, *w), QStringLiteral("count=2.50 qty=2.50 price=5920.00 amount=14800.00 tax=1702.65"));
        QCOMPARE(num(d, QStringLiteral("fdblProductMoney")), 14800.0);
        QCOMPARE(totals(*w->master()), QStringLiteral("before=14800.00 tax=1702.65 total=14800.00"));
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
    }

    // A line of paper bought by the tonne and counted in tonnes (its auxiliary unit is its base
    // unit), without a size: its count and its quantity are one figure, so typing either one,
    // with the keys, sets the other, in every bill that converts a count into a quantity (the
    // purchase documents and the store's requisition and material return) of both editions.
    // With a size the count is sheets and the quantity their weight: a typed quantity leaves the
    // sheets alone.
    void countAndQuantityAgree_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("pickedSize"); // a size the line holds from its material's pick
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("line"); // count, unit and quantity after the steps
        struct Case
        {
            const char *name, *size, *pickedSize;
            QStringList steps;
            const char *line;
        };
        const QList<Case> cases{
            {"count typed", "", "", {"count=1000"}, "1000.000 吨 1000.000"},
            {"quantity typed", "", "", {"fdblProductQuantity=2"}, "2.000 吨 2.000"},
            {"count then quantity", "", "", {"count=1000", "fdblProductQuantity=2"}, "2.000 吨 2.000"},
            {"quantity then count", "", "", {"fdblProductQuantity=2", "count=3.5"}, "3.500 吨 3.500"},
            {"sheets then weight", "1000*1000", "", {"count=1000", "fdblProductQuantity=0.2"}, "1000.000 张 0.200"},
            {"quantity in tonnes beside a size", "", "787*1092", {"fdblProductQuantity=2"}, "2.000 吨 2.000"},
        };
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const char *kind : {"order", "receipt", "return", "invoice", "requisition", "material return"}) {
                const QLatin1String k(kind);
                const bool simple = engine == int(db::Dialect::SQLite);
                if (simple && (k == QLatin1String("invoice") || k == QLatin1String("return")))
                    continue;
                for (const Case &c : cases) {
                    // The invoice takes its lines, counts and sizes from receipts: there the
                    // quantity is typed only.
                    if (k == QLatin1String("invoice") && (QByteArray(c.name).contains("count") || *c.size))
                        continue;
                    QTest::addRow("%s/%s/%s", ename, kind, c.name)
                        << engine << QString::fromLatin1(kind) << QString::fromUtf8(c.size) << QString::fromUtf8(c.pickedSize) << c.steps << QString::fromUtf8(c.line);
                }
            }
    }
    void countAndQuantityAgree()
    {
        QFETCH(QString, kind);
        QFETCH(QString, size);
        QFETCH(QString, pickedSize);
        QFETCH(QStringList, steps);
        QFETCH(QString, line);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        OptionList.insert(QStringLiteral("YbszCbm31"), QStringLiteral("-1")); // the requisition's size can be typed
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                                   "fdblmcgsl) values ('P1', '双胶纸', '吨', '吨', 100, 1)"));
        std::unique_ptr<TVazozodarir_OperationDocuFrm> w;
        QString count = QStringLiteral("fdbl5"), unit = QStringLiteral("fstr5");
        if (kind == QLatin1String("requisition") || kind == QLatin1String("material return")) {
            if (kind == QLatin1String("requisition"))
                w = std::make_unique<TStora_RecMater_DocuFrm>();
            else
                w = std::make_unique<TStora_QuitMater_DocuFrm>();
            QVERIFY(testsupport::activate(w.get()));
            QVERIFY(w->master()->append());
            if (w->detail()->isEmpty()) {
                w->detail()->append();
                w->detail()->post();
            }
        } else {
            auto purchase = makeDocument(kind);
            newBillWithLine(*purchase, kind);
            count = purchase->names.count;
            unit = purchase->names.countUnit;
            w.reset(purchase.release());
        }
        db::DataSet &d = *w->detail();
        d.moveTo(0);
        d.edit();
        d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("P1"));
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("双胶纸"));
        d.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("吨"));
        d.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("吨"));
        d.setValue(QStringLiteral("fdblkcz"), 100.0);
        d.setValue(unit, QStringLiteral("吨"));
        if (!pickedSize.isEmpty())
            d.setValue(QStringLiteral("fstrProductStyle"), pickedSize);
        d.post();
        QStringList typed = steps;
        if (!size.isEmpty())
            typed.prepend(QStringLiteral("fstrProductStyle=") + size);
        for (const QString &step : typed) {
            const int eq = int(step.indexOf(u'='));
            const QString field = step.left(eq) == QLatin1String("count") ? count : step.left(eq);
            QVERIFY2(testsupport::clickCell(w->DBGridEh1, 0, field), qPrintable(field));
            testsupport::typeKeys(step.mid(eq + 1));
            testsupport::pressKey(Qt::Key_Tab);
        }
        d.moveTo(0);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(QString::number(num(d, count), 'f', 3), d.value(unit).toString().trimmed(),
                          QString::number(num(d, QStringLiteral("fdblProductQuantity")), 'f', 3)),
                 line);
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
    }

    // The supplier button sits right beside the supplier code's edit, on its row, not beside the
    // bill number.
    void supplierButtonBesideSupplier_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        QTest::newRow("order") << int(db::Dialect::SQLite) << false;
        QTest::newRow("receipt") << int(db::Dialect::SQLite) << true;
    }
    void supplierButtonBesideSupplier()
    {
        QFETCH(bool, receipt);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Session session(sdb.con());
        ScriptedDialogService dlg;
        std::unique_ptr<TPurc_DocuFrm> w;
        if (receipt)
            w = std::make_unique<TPurc_InStorage_DocuFrm>();
        else
            w = std::make_unique<TPurc_Order_DocuFrm>();
        w->resize(1000, 700);
        QVERIFY(testsupport::activate(w.get()));
        auto *supplier = w->findChild<widgets::DbEdit *>(QStringLiteral("fstrSupplyIDEdt"));
        auto *number = w->findChild<widgets::DbEdit *>(receipt ? QStringLiteral("RKDEdt") : QStringLiteral("SODEdt"));
        auto *button = w->findChild<QToolButton *>(QStringLiteral("SupplierBtn"));
        QVERIFY(supplier && number && button && button->isVisible());
        const QRect s(supplier->mapTo(w.get(), QPoint(0, 0)), supplier->size());
        const QRect b(button->mapTo(w.get(), QPoint(0, 0)), button->size());
        const QRect n(number->mapTo(w.get(), QPoint(0, 0)), number->size());
        // Right of the supplier edit, a few pixels away, on the same line.
        QVERIFY2(b.left() >= s.right() && b.left() - s.right() <= 6,
                 qPrintable(QStringLiteral("supplier %1..%2, button at %3").arg(s.left()).arg(s.right()).arg(b.left())));
        QVERIFY(b.top() < s.bottom() && b.bottom() > s.top());
        // Left of everything that follows on the row, the bill number included.
        QVERIFY(b.right() < n.left());
        // A click on it opens the supplier picker (closed here without a choice).
        RegisterMasterDataPickers();
        QString shown;
        dlg.onModal([&shown](QWidget *picker) {
            shown = QString::fromLatin1(picker->metaObject()->className());
            return 0;
        });
        QVERIFY(w->master()->append());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("TChoice_SupplyFrm"));
    }

    // Every purchase window with a supplier box: a code typed into it and left with Tab takes that
    // supplier as the picker would; an unknown code says so and the bill keeps its supplier.
    void typedSupplierCodeIsTaken_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("window");
        const int sqlite = int(db::Dialect::SQLite), postgres = int(db::Dialect::PostgreSQL);
        QTest::newRow("order, simple") << sqlite << 0;
        QTest::newRow("receipt, simple") << sqlite << 1;
        QTest::newRow("order") << postgres << 0;
        QTest::newRow("receipt") << postgres << 1;
        // The full edition's own windows.
        QTest::newRow("invoice") << postgres << 2;
        QTest::newRow("return") << postgres << 3;
    }
    void typedSupplierCodeIsTaken()
    {
        QFETCH(int, window);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Session session(sdb.con());
        sdb.con().execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrSupplyContactName) values "
                                         "('G7', '七星纸业', '王七'), ('G8', '八方纸业', '李八')"));
        ScriptedDialogService dlg;
        std::unique_ptr<TPurc_DocuFrm> w;
        switch (window) {
        case 0: w = std::make_unique<TPurc_Order_DocuFrm>(); break;
        case 1: w = std::make_unique<TPurc_InStorage_DocuFrm>(); break;
        case 2: w = std::make_unique<TPurc_Invoice_EdtFrm>(); break;
        default: w = std::make_unique<TPurc_ReturnGoods_DocuFrm>(); break;
        }
        w->resize(1000, 700);
        QVERIFY(testsupport::activate(w.get()));
        QVERIFY(w->master()->append());
        auto *box = w->findChild<widgets::DbEdit *>(QStringLiteral("fstrSupplyIDEdt"));
        QVERIFY(box && box->isVisible() && box->isEnabled());
        auto type = [&](const QString &code) {
            QTest::mouseClick(box, Qt::LeftButton);
            testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(code);
            testsupport::pressKey(Qt::Key_Tab);
        };
        type(QStringLiteral("G7"));
        QCOMPARE(w->master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed(), QStringLiteral("G7"));
        QCOMPARE(w->master()->value(QStringLiteral("fstrSupplyName")).toString().trimmed(), QStringLiteral("七星纸业"));
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        type(QStringLiteral("G9"));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("供应商不存在,请重新选择供应商")});
        QCOMPARE(w->master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed(), QStringLiteral("G7"));
        QCOMPARE(w->master()->value(QStringLiteral("fstrSupplyName")).toString().trimmed(), QStringLiteral("七星纸业"));
        type(QStringLiteral("G8"));
        QCOMPARE(w->master()->value(QStringLiteral("fstrSupplyName")).toString().trimmed(), QStringLiteral("八方纸业"));
        w->master()->cancel();
    }

    // The supplier's terms "月结1个月,付款日期25号/月" give the receipt its settlement date when
    // the supplier is typed; copying an order of that supplier into the receipt (复制从 采购订单)
    // leaves the date as the same terms give it, in both editions (the simple edition's order
    // keeps no payment day of its own).
    void pulledOrderKeepsTheSettlementDate_data() { testsupport::addEngineRows(); }
    void pulledOrderKeepsTheSettlementDate()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        RegisterPurchasingWindows();
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrPayDate, fdbl5, fdbl4) values "
                                   "('S001', '供应商一', '月结', 1, 25)"));
        purchasefixture::insertOrder(con, QStringLiteral("SOD0001"), {100}, true);
        con.execute(QStringLiteral("update StockOrderMaster set fstrFkMode = '月结', fdblFkMonth = 1 where SOD = 'SOD0001'"));
        if (con.dialect() == db::Dialect::PostgreSQL)
            con.execute(QStringLiteral("update StockOrderMaster set fdblFkTs = 25 where SOD = 'SOD0001'"));
        ScriptedDialogService dlg;
        TPurc_InStorage_DocuFrm w;
        w.resize(1000, 700);
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        auto *box = w.findChild<widgets::DbEdit *>(QStringLiteral("fstrSupplyIDEdt"));
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton);
        testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("S001"));
        testsupport::pressKey(Qt::Key_Tab);
        const QDate bySupplier = w.master()->value(QStringLiteral("fdatJsdate")).toDate();
        QVERIFY(bySupplier.isValid());
        QCOMPARE(bySupplier.day(), 25);
        dlg.onModal([](QWidget *shown) {
            auto *picker = qobject_cast<TChoice_DocumentFrm *>(shown);
            if (!picker)
                return int(QDialog::Rejected);
            picker->show();
            testsupport::activate(picker);
            if (!testsupport::clickCell(picker->SelGrd, 0, QStringLiteral("SOD")) || !picker->LineGrd
                || !testsupport::clickCell(picker->LineGrd, 0, QStringLiteral("fintOrder")))
                return int(QDialog::Rejected);
            testsupport::pressKey(Qt::Key_Space); // the line ticked
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return int(QDialog::Accepted);
        });
        emit w.CopyFrmPop->aboutToShow();
        w.OrderItm->trigger();
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString().trimmed(), QStringLiteral("SOD0001"));
        QCOMPARE(w.master()->value(QStringLiteral("fdatJsdate")).toDate(), bySupplier);
        QCOMPARE(w.master()->value(QStringLiteral("fdblFkTs")).toDouble(), 25.0);
        w.master()->cancel();
    }
};

TAVREL_TEST(PurchaseTypingTest);
#include "PurchaseTypingTest.moc"
