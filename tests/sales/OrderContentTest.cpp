// The sales order content editor on the demo company (PostgreSQL), opened by the content button
// of an order line: the summary OK writes back, a part and processes added, the process picks
// replacing the current row, the strict sales flow, and the orders stored before it opens.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_Technics.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "sales/Market_OrderContent_DocuUnt.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/ContentEditorDriving.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/Found.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using Editor = TMarket_OrderContent_DocuFrm;
using orderfixture::count;
using contentdriving::typeInto;

#define ORDER_CONTENT_ENV                                                                                              \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("orders are the full edition's: no PostgreSQL server in this run");                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                          \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    RegisterMasterDataWindows();                                                                                       \
    ScriptedDialogService dlg

namespace {
const QString kOpenOrder = testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000002"));   // KH0002, one line of 20000 labels
const QString kQuotedOrder = testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000003")); // lines from BGJ202511000003
const QString kStrictText = QStringLiteral("已经启用严格销售流程,不能中途修改单据");

// Clicks the content button of the order's line and runs steps in the editor.
int inOrderEditor(TMarket_Order_DocuFrm &w, ScriptedDialogService &dlg, const std::function<void(Editor &)> &steps, int row = 0)
{
    int result = -1;
    contentdriving::onEditor<Editor>(dlg, result, steps);
    if (!testsupport::clickCellButton(w.DBGridEh1, row, QStringLiteral("fstr2")))
        return -2;
    return result;
}

// The line's content replaced by part P (P count `colours`, paper ZZ0001 "157双铜") with three
// rows: P-正面 光膜 of material X, P 哑膜 of material Y, P 模切 without a price item.
void seedPartP(db::Connection &con, const QVariant &colours)
{
    const QVariantMap p{{QStringLiteral("n"), kOpenOrder}, {QStringLiteral("c"), colours}};
    con.execute(QStringLiteral("delete from Sale_YWDControlGx where YWD = :n"), {{QStringLiteral("n"), kOpenOrder}});
    con.execute(QStringLiteral("delete from Sale_YWDGx where YWD = :n"), {{QStringLiteral("n"), kOpenOrder}});
    con.execute(QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, fstrMatId, fstrMatNAME, fdblYsQty4, fdbl3, Fbit1) "
                               "values (:n, '1', 'P', 'ZZ0001', '157克双铜纸', :c, 20000, 1)"),
                p);
    con.execute(QStringLiteral("insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstrProductName, fbitLl) "
                               "values (:n, '1', 1, 'P-正面', '覆膜', '光膜', 'X', 0), (:n, '1', 2, 'P', '覆膜', '哑膜', 'Y', 0), "
                               "(:n, '1', 3, 'P', '模切', '', '', 0)"),
                {{QStringLiteral("n"), kOpenOrder}});
}

void clickPart(Editor &e, const QString &name)
{
    const auto found = e.CheckListBox1->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    QTest::mouseClick(e.CheckListBox1->viewport(), Qt::LeftButton, {}, e.CheckListBox1->visualItemRect(found.first()).center());
}

// Opens the widget's context menu and clicks the item.
void chooseFromMenu(QWidget *target, const QString &item)
{
    const QPoint at(4, 4);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &ev);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no context menu");
    QAction *chosen = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == item)
            chosen = a;
    QVERIFY2(chosen && chosen->isEnabled(), qPrintable(item));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

// Answers the next process picker by ticking the named processes.
void pickProcesses(ScriptedDialogService &dlg, const QStringList &names)
{
    dlg.onModal([names](QWidget *p) {
        auto *gx = qobject_cast<TChoice_Technics1Frm *>(p);
        if (!gx)
            return 0;
        gx->show();
        testsupport::activate(gx);
        db::DataSet &rows = *gx->GxbQry;
        for (const QString &name : names)
            for (int r = 0; r < rows.recordCount(); ++r)
                if (rows.valueAt(r, rows.fieldIndex(QStringLiteral("fstrGxName"))).toString().trimmed() == name)
                    testsupport::clickCell(gx->SelGrd, r, QStringLiteral("Fbit1"));
        gx->hide();
        return int(QDialog::Accepted);
    });
}

QStringList rowProcesses(db::Connection &con, const QString &order)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fstrGx from Sale_YWDGx where YWD = :n order by fintOrder"), {{QStringLiteral("n"), order}});
    while (r.next())
        out << r.value(0).toString().trimmed();
    return out;
}
} // namespace

class OrderContentTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
    }

    // OK writes the line's summary: per part its P count, paper and the coded rows.
    void summary_data()
    {
        QTest::addColumn<QVariant>("colours");
        QTest::addColumn<QString>("summary");
        QTest::newRow("4 colours") << QVariant(4) << QStringLiteral("【P 4P】:157双铜 GM X,YM Y,");
        QTest::newRow("0 colours") << QVariant(0) << QStringLiteral("【P 】:157双铜 GM X,YM Y,");
        QTest::newRow("no colours") << QVariant() << QStringLiteral("【P 】:157双铜 GM X,YM Y,");
    }
    void summary()
    {
        ORDER_CONTENT_ENV;
        QFETCH(QVariant, colours);
        seedPartP(con, colours);
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        const int r = inOrderEditor(w, dlg, [&](Editor &e) {
            QCOMPARE(e.CheckListBox1->count(), 1);
            QCOMPARE(e.PQry->recordCount(), 3);
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        });
        QCOMPARE(r, int(QDialog::Accepted));
        QFETCH(QString, summary);
        QCOMPARE(w.detail()->value(QStringLiteral("fstr2")).toString(), summary);
        QCOMPARE(w.LineContentEdt->text(), summary);
        // Nothing is priced: the line's amount stays.
        QCOMPARE(w.detail()->value(QStringLiteral("fdblMoney")).toDouble(), 1200.0);
    }

    void quantityZeroRefused()
    {
        ORDER_CONTENT_ENV;
        con.execute(QStringLiteral("update OperationDetail set fstrPrintQuantity = 0 where YWD = :n"), {{QStringLiteral("n"), kOpenOrder}});
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstr2")));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("'数量'不能为空")});
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());
    }

    // A person adds a part with its paper, saves it, adds a row and picks two processes into it;
    // OK writes the summary back.
    void addPartAndProcesses()
    {
        ORDER_CONTENT_ENV;
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        const int r = inOrderEditor(w, dlg, [&](Editor &e) {
            typeInto(e.ComboBox18, QStringLiteral("封面"));
            QTest::mouseClick(e.SpeedButton3, Qt::LeftButton);
            QCOMPARE(e.SelectedPart(), QStringLiteral("封面"));
            QCOMPARE(e.ProductEdt->text(), QStringLiteral("20000"));
            // Without paper the part is refused.
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("'纸张名称'不能为空"));
            dlg.onModal([&](QWidget *win) {
                auto *picker = qobject_cast<TChoice_SelProductFrm *>(win);
                if (!picker)
                    return int(QDialog::Rejected);
                picker->show();
                if (!picker->SelProductQry->locate(QStringLiteral("fstrProductID"), QStringLiteral("ZZ0001")))
                    return int(QDialog::Rejected);
                testsupport::clickCell(picker->SelGrd, picker->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
                QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
                return picker->result();
            });
            QTest::mouseClick(e.PaperBtn, Qt::LeftButton);
            QCOMPARE(e.DBEditEh3->text(), QStringLiteral("157克双铜纸"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n and fstrBj = '封面' "
                                               "and fstrMatId = 'ZZ0001' and fdbl3 = 20000"),
                           {{QStringLiteral("n"), kOpenOrder}}),
                     1);
            chooseFromMenu(e.PGrdEh, QStringLiteral("增加"));
            pickProcesses(dlg, {QStringLiteral("烫金"), QStringLiteral("模切")});
            QVERIFY(testsupport::clickCellButton(e.PGrdEh, e.PQry->recNo() - 1, QStringLiteral("fstrGx")));
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        });
        QCOMPARE(r, int(QDialog::Accepted));
        const QStringList rows = rowProcesses(con, kOpenOrder);
        QVERIFY2(rows.contains(QStringLiteral("烫金")) && rows.contains(QStringLiteral("模切")),
                 testsupport::lookedFor(QStringLiteral("the order's rows to hold 烫金 and 模切"), rows, QStringLiteral(",")).constData());
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n and fstrBj = '封面'"),
                       {{QStringLiteral("n"), kOpenOrder}}),
                 2);
        // The demo line's part first, then the new one with the processes in the picker's order.
        QCOMPARE(w.detail()->value(QStringLiteral("fstr2")).toString(),
                 QStringLiteral("【标签 4P】:157双铜 YM 哑光膜,【封面 】:157双铜 TJ ,MQ ,"));
    }

    // Two processes picked on the second of three rows replace it: four rows.
    void twoPicksReplaceTheRow()
    {
        ORDER_CONTENT_ENV;
        seedPartP(con, 4);
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        inOrderEditor(w, dlg, [&](Editor &e) {
            clickPart(e, QStringLiteral("P"));
            QCOMPARE(e.PQry->recordCount(), 3);
            pickProcesses(dlg, {QStringLiteral("烫金"), QStringLiteral("糊盒")});
            QVERIFY(testsupport::clickCellButton(e.PGrdEh, 1, QStringLiteral("fstrGx")));
            QCOMPARE(e.PQry->recordCount(), 4);
            e.done(QDialog::Rejected);
        });
        const QStringList rows = rowProcesses(con, kOpenOrder);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.mid(0, 2), (QStringList{QStringLiteral("覆膜"), QStringLiteral("模切")}));
        QVERIFY(rows.contains(QStringLiteral("烫金")) && rows.contains(QStringLiteral("糊盒")));
        // Each new row has its own number after the line's highest.
        QCOMPARE(count(con, QStringLiteral("select count(distinct fintOrder) from Sale_YWDGx where YWD = :n"), {{QStringLiteral("n"), kOpenOrder}}),
                 4);
    }

    // "增加" on the grid, the arrow keys to the new row's process cell, F2 opening the real picker
    // and three processes ticked there by clicks: three new rows, the blank one gone, stored.
    void threePicksNoBlankRow()
    {
        ORDER_CONTENT_ENV;
        seedPartP(con, 4);
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        const QStringList picked{QStringLiteral("UV上光"), QStringLiteral("烫金"), QStringLiteral("糊盒")};
        QStringList shown;
        inOrderEditor(w, dlg, [&](Editor &e) {
            clickPart(e, QStringLiteral("P"));
            QCOMPARE(e.PQry->recordCount(), 3);
            chooseFromMenu(e.PGrdEh, QStringLiteral("增加"));
            QCOMPARE(e.PQry->recordCount(), 4);
            // The menu closed leaves no widget focused; the person is back in the editor.
            QVERIFY(testsupport::activate(&e));
            // The new row's process cell, reached with the arrow keys: F2 is its "+" button.
            contentdriving::tickInProcessPicker(dlg, picked);
            contentdriving::f2OnProcessCell(e.PGrdEh);
            QCOMPARE(dlg.texts(Kind::Modal).size(), 2);
            for (e.PQry->first(); !e.PQry->eof(); e.PQry->next())
                shown << e.PQry->value(QStringLiteral("fstrGx")).toString().trimmed();
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        });
        QCOMPARE(shown, (QStringList{QStringLiteral("覆膜"), QStringLiteral("覆膜"), QStringLiteral("模切")} + picked));
        const QVariantMap k{{QStringLiteral("n"), kOpenOrder}};
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n"), k), 6);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n and coalesce(trim(fstrGx), '') = ''"), k), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n and fstrGx = '烫金' and fstrBj = 'P'"), k), 1);
    }

    // With the strict sales flow a part is not saved and rows are neither added nor deleted from
    // the grid's menu; a part can still be deleted.
    void strictSalesFlow()
    {
        ORDER_CONTENT_ENV;
        OptionList.insert(QStringLiteral("YbszCbm8"), QStringLiteral("-1"));
        seedPartP(con, 4);
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        inOrderEditor(w, dlg, [&](Editor &e) {
            clickPart(e, QStringLiteral("P"));
            typeInto(e.ProductEdt, QStringLiteral("500"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            chooseFromMenu(e.PGrdEh, QStringLiteral("增加"));
            chooseFromMenu(e.PGrdEh, QStringLiteral("删除"));
            QCOMPARE(e.PQry->recordCount(), 3);
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("删除部件"));
            e.done(QDialog::Rejected);
        });
        QCOMPARE(dlg.texts(Kind::Message), (QStringList{kStrictText, kStrictText, kStrictText}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n"), {{QStringLiteral("n"), kOpenOrder}}), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n"), {{QStringLiteral("n"), kOpenOrder}}), 0);
    }

    // A new order is stored before the editor opens, so its content is kept under its number.
    void newOrderStoredFirst()
    {
        ORDER_CONTENT_ENV;
        TMarket_Order_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        db::DataSet &m = *w.master();
        m.append();
        QVERIFY(w.TakeCustomer(QStringLiteral("KH0002")));
        m.setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
        db::DataSet &d = *w.detail();
        d.first();
        d.edit();
        d.setValue(QStringLiteral("FstrproductId"), testsupport::demoItem(QStringLiteral("KH0002"), -22, 10, QStringLiteral("00001")));
        d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("茶叶罐标签"));
        d.setValue(QStringLiteral("fstrPrintQuantity"), 500.0);
        d.post();
        QString editedBill;
        const int r = inOrderEditor(w, dlg, [&](Editor &e) {
            editedBill = e.OrderBillNo;
            QCOMPARE(e.OrderLineNo, QStringLiteral("1"));
            e.done(QDialog::Rejected);
        });
        QCOMPARE(r, int(QDialog::Rejected));
        QVERIFY(!editedBill.isEmpty());
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationMaster where YWD = :n and fstr5 = '未定'"),
                       {{QStringLiteral("n"), editedBill}}),
                 1);
        QCOMPARE(w.master()->state(), db::DataSet::State::Edit);
    }

    // Quotation content staged since the order's last save is bound first: the editor shows it
    // and the next save cannot replace what was edited.
    void stagedContentBoundFirst()
    {
        ORDER_CONTENT_ENV;
        TMarket_Order_DocuFrm w;
        w.OpenBill(kQuotedOrder);
        QVERIFY(testsupport::activate(&w));
        w.master()->edit();
        const QVariantMap p{{QStringLiteral("u"), LoginUserId},
                            {QStringLiteral("q"), testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000003"))}};
        con.execute(QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, fstrUserId, fstrSession, fstrBJD, fstrBJDXh) "
                                   "values ('', '1', '衬纸', :u, order_content_session(), :q, '1')"),
                    p);
        QStringList parts;
        inOrderEditor(w, dlg, [&](Editor &e) {
            for (int i = 0; i < e.CheckListBox1->count(); ++i)
                parts << e.CheckListBox1->item(i)->text();
            e.done(QDialog::Rejected);
        });
        QVERIFY2(parts.contains(QStringLiteral("衬纸")), testsupport::lookedFor(QStringLiteral("衬纸 among the parts"), parts, QStringLiteral(",")).constData());
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n and fstrBj = '衬纸'"),
                       {{QStringLiteral("n"), kQuotedOrder}}),
                 1);
    }
};

TAVREL_TEST(OrderContentTest);
#include "OrderContentTest.moc"
