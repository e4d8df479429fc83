/*
 * Drives the outsourcing order window against a freshly migrated scratch database, with message
 * boxes and modal windows answered by a script. Each test sets up its surroundings with
 * WINDOW_ENV, writes the ticket or order it needs, and installs its answers before the click that
 * opens a dialog, because that click returns after the dialog has closed. The results are then
 * read from the window's data sets, from the recorded messages or from the tables. The data slots
 * choose the engine and with it the edition: some tests run on PostgreSQL alone, the others on the
 * rows of addEngineRows().
 */
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QLineEdit>
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include "production/ProductionWindows.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QCheckBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace outprocessfixture;
using Kind = ScriptedDialogService::Kind;

// A macro and not a function, because it declares sdb, con, session and dlg in the test's own
// scope. They are destroyed in reverse order, so the session ends before its database goes, and a
// window declared after the macro goes before all of them. The last statement has no semicolon;
// the caller writes it.
#define WINDOW_ENV                                                                                                     \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg;                                                                                         \
    RegisterProductionWindows()

namespace {
const QString G = QStringLiteral("4202612000901");

// The empty case matters because last() must not be called on an empty list, and failure texts ask
// for the message even when none was shown.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Ticks the rows of a picker whose given column holds one of the values, then confirms.
template <typename Picker>
int tickAndConfirm(QWidget *w, const QString &column, const QStringList &values)
{
    auto *p = qobject_cast<Picker *>(w);
    if (!p)
        return 0;
    p->FormShow();
    db::DataSet *q = p->dataSet();
    const int idx = q->fieldIndex(column);
    for (int r = 0; r < q->recordCount(); ++r)
        if (values.contains(q->valueAt(r, idx).toString()))
            p->SelGrd->setTicked(r, true);
    return QDialog::Accepted;
}

// Writes number and name straight into the bill, so the supplier button with its picker and its
// overdue check plays no part in tests that merely need a supplier.
void fillSupplier(db::DataSet &m)
{
    m.setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("WX0001"));
    m.setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("精工刀模"));
}
} // namespace

class OutProcessWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test and data row, so a window registered by one test, such as the replaced
    // supplier picker, does not reach the next.
    void cleanup() { ClearWindowRegistry(); }

    // The one row stands for the full edition. Other tests of that edition call this function for
    // their own rows; the engine is stored as an int to match the column's type.
    void fullOrder_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    // Full edition: a new line starts with "."; the save refuses without a processing unit; the
    // pull takes the ticked outsourced processes of the remark's process; saved and audited, the
    // process row leaves the list and comes back on un-audit.
    void fullOrder()
    {
        WINDOW_ENV;
        insertTicket(con, G);
        TManu_OutProcess_DocuFrm w;
        // The bill is in insert state from here on and is not stored until the second
        // DataSetPost1Execute().
        QVERIFY(w.master()->append());
        QCOMPARE(w.detail()->recordCount(), 0);
        w.detail()->append();
        QCOMPARE(w.detail()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("."));
        // The trial line is dropped, or it would count beside the pulled one below.
        w.detail()->cancel();
        // Entering the lines without a processing unit.
        QFocusEvent focus(QEvent::FocusIn);
        // The event is sent directly, so the window need not be shown, and sendEvent() returns
        // after the handler has run, so the message can be read on the next line.
        QCoreApplication::sendEvent(w.DBGridEh1, &focus);
        QCOMPARE(lastMessage(dlg), QStringLiteral("供应商不为空"));
        // The remark narrows the pull: the ticket also has 覆膜 outsourced, but 烫金 alone may be
        // listed.
        w.master()->setValue(QStringLiteral("fstrMemo"), QStringLiteral("烫金"));
        QStringList listed;
        QString caption;
        // Has to be in place before the trigger below, which opens the list and waits for its end.
        // The locals are captured by reference, so they must outlive that call. Returning 1 means
        // accepted; another window than the expected one gives -1.
        dlg.onModal([&listed, &caption](QWidget *p) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListing2Frm *>(p);
            if (!l || !testsupport::activate(l))
                return -1;
            caption = l->windowTitle();
            // The names are read before the clicks, so they show what the list offered and not
            // what was taken.
            db::DataSet *q = l->listQuery();
            for (int i = 0; i < q->recordCount(); ++i)
                listed << q->valueAt(i, q->fieldIndex(QStringLiteral("fstrGxName"))).toString();
            // Ticks by the check box and confirms by the button, as a user would, so the window's
            // own code carries the row into the order.
            QTest::mouseClick(l->CheckBox1, Qt::LeftButton);
            QTest::mouseClick(l->sbtn_print, Qt::LeftButton);
            return 1;
        });
        w.N1->trigger();
        QCOMPARE(caption, QStringLiteral("未派工列表"));
        QCOMPARE(listed, QStringList{QStringLiteral("烫金")});
        QCOMPARE(w.detail()->recordCount(), 1);
        // value() reads the current record, so the cursor is set on the pulled line first.
        w.detail()->moveTo(0);
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("手提袋"));
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductQuantity")).toDouble(), 1500.0);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 450.0);
        // Sheets typed in the grid with the size 60*90: 540 m2, the amount kept.
        w.detail()->edit();
        // The size must be in the line before the sheets are typed, because the area is worked out
        // from both. It is set through the data set, so no typing rule runs for it.
        w.detail()->setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("60*90"));
        w.detail()->post();
        // The column is found by its field, so a change in the order of the columns does not break
        // the test.
        int sheetsColumn = -1;
        for (int i = 0; i < w.DBGridEh1->columnCount(); ++i)
            if (w.DBGridEh1->column(i)->fieldName() == QLatin1String("fdblFaliaoQuantity"))
                sheetsColumn = i;
        w.DBGridEh1->setCurrentColumn(sheetsColumn);
        w.DBGridEh1->openEditor();
        QVERIFY(w.DBGridEh1->editor());
        // The rule runs with the keys, not on leaving the cell: the sheets grow 1, 10, 100, 1000
        // and end at 60 * 90 / 10000 * 1000 = 540. The checks below read the data set while the
        // editor is still open.
        QTest::keyClicks(w.DBGridEh1->editor(), QStringLiteral("1000"));
        QCOMPARE(w.detail()->value(QStringLiteral("fdblFaliaoQuantity")).toDouble(), 1000.0);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductQuantity")).toDouble(), 540.0);
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductUnit")).toString(), QStringLiteral("m2"));
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 450.0);
        w.DBGridEh1->closeEditor();
        w.detail()->post();
        // The yes is prepared before the save in case it asks, and again before the second one.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        // This is the save's own check, with another wording than the message on entering the
        // lines. A refused save must leave the bill in editing, so that the supplier can be filled
        // in and the save repeated.
        QCOMPARE(lastMessage(dlg), QStringLiteral("供应商不能为空"));
        QVERIFY(w.master()->isEditing());
        fillSupplier(*w.master());
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        // Read after the save has succeeded, when the bill's number is settled.
        const QString no = w.master()->value(QStringLiteral("WXD")).toString().trimmed();
        auto r = con.exec(QStringLiteral("select m.fstr4, m.fdbl1, m.fdblWbMoney, d.fstrSrcKey from Scgl_WaixieMaster m "
                                         "join Scgl_WaixieDetail d on d.WXD = m.WXD where m.WXD = :no"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        // The order is audited by the save itself; CheckActExecute() has not been called yet.
        QCOMPARE(r.value(0).toString(), QStringLiteral("已审核"));
        // Both sums of the bill equal the amount of its single line, which the typed sheets left
        // at 450.
        QCOMPARE(r.value(1).toDouble(), 450.0);
        QCOMPARE(r.value(2).toDouble(), 450.0);
        // The key ties the line to the process row it was pulled from.
        QVERIFY(r.value(3).toString().startsWith(QStringLiteral("WorkbillGx:")));
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:0", "2:1", "3:0"}));
        // On an audited order the same action takes the audit back, and row 2 is free to be
        // ordered again.
        w.CheckActExecute();
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:0", "2:0", "3:0"}));
    }

    void pulledLineQuantity_data() { fullOrder_data(); }
    // A part made outside as a whole carries no quantity on its process row: the pulled line
    // takes the part's quantity ("部件数量"), not 0; a row with its own quantity keeps it.
    void pulledLineQuantity()
    {
        WINDOW_ENV;
        insertTicket(con, G);
        // Flags are stored differently by the engines, so the value is asked from the dialect.
        const int t = db::dialect::trueFlag(con.dialect());
        // The part 插页 with its quantity of 2000. The process row inserted next names the same
        // ticket and part but has no quantity of its own.
        con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, Fstr2, fdbl3) values (:g, 2, '插页', '210*285', 2000)"),
                    {{QStringLiteral("g"), G}});
        con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, fbitPg, fstrBj, Fstrgy, fstr4) values "
                                   "(:g, 2, :t, 0, '插页', '整体发外', '部件整体发外')"),
                    {{QStringLiteral("g"), G}, {QStringLiteral("t"), t}});
        TManu_OutProcess_DocuFrm w;
        QVERIFY(w.master()->append());
        fillSupplier(*w.master());
        // No remark is set in this test, so the pull is not narrowed to one process and brings
        // lines of both parts.
        dlg.onModal([](QWidget *p) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListing2Frm *>(p);
            if (!l || !testsupport::activate(l))
                return -1;
            QTest::mouseClick(l->CheckBox1, Qt::LeftButton);
            QTest::mouseClick(l->sbtn_print, Qt::LeftButton);
            return 1;
        });
        w.N1->trigger();
        // Keyed by process and part, so the checks do not depend on the order of the lines.
        QMap<QString, double> byProcess;
        db::DataSet &d = *w.detail();
        for (int r = 0; r < d.recordCount(); ++r) {
            d.moveTo(r);
            byProcess.insert(d.value(QStringLiteral("fstr2")).toString() + u'/' + d.value(QStringLiteral("fstr1")).toString(),
                             d.value(QStringLiteral("fdblProductQuantity")).toDouble());
        }
        // The line of the whole part is named 印刷, although its row says 整体发外. The default of -1
        // tells a missing line from one with the quantity 0.
        QCOMPARE(byProcess.value(QStringLiteral("印刷/插页"), -1), 2000.0);
        QCOMPARE(byProcess.value(QStringLiteral("烫金/袋身"), -1), 1500.0);
    }

    void gridTitles_data() { fullOrder_data(); }
    // The figures of the work done outside (from 规格 to 自带物料清单) stand under one
    // upper title, and the grid draws its titles on two levels.
    void gridTitles()
    {
        WINDOW_ENV;
        TManu_OutProcess_DocuFrm w;
        QStringList titles;
        // The columns are there as soon as the window is built; no bill is opened.
        for (int c = 0; c < w.DBGridEh1->columnCount(); ++c)
            titles << w.DBGridEh1->column(c)->title();
        // The text before the bar is the upper title. The eight neighbouring columns that share it
        // stand together, so their order is part of what is checked.
        QCOMPARE(titles, (QStringList{"#", "工序名称", "印件名称", "部件", "工单号", "手工单号", "客户名称", "交货日期",
                                      "参考数据", "实际发外加工|规格", "实际发外加工|张数", "实际发外加工|数量",
                                      "实际发外加工|单位", "实际发外加工|单价", "实际发外加工|金额",
                                      "实际发外加工|具体要求", "实际发外加工|自带物料清单", "入库数"}));
        QVERIFY(w.DBGridEh1->hasTwoLevelTitles());
    }

    void currencyWithItsRate_data() { fullOrder_data(); }
    // 币别 shows the bill's currency and, beside it in the same place, its exchange rate; both
    // are shown only.
    void currencyWithItsRate()
    {
        WINDOW_ENV;
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1});
        // Written before OpenBill(), so the window loads the currency and the rate with the bill.
        con.execute(QStringLiteral("update Scgl_WaixieMaster set fstrRMBType = 'USD', fdblRMBHL = 7.15 where WXD = 'WXD1'"));
        TManu_OutProcess_DocuFrm w;
        w.OpenBill(QStringLiteral("WXD1"));
        QVERIFY(testsupport::activate(&w));
        auto *currency = w.findChild<QLineEdit *>(QStringLiteral("fstrRMBTypeEdt"));
        // Looked up as a plain widget, because the rate box may be a line edit itself or hold one
        // inside; both cases are resolved below.
        auto *rate = w.findChild<QWidget *>(QStringLiteral("fdblRMBHLEdt"));
        QVERIFY(currency && rate);
        QVERIFY(rate->isVisible());
        QCOMPARE(currency->text(), QStringLiteral("USD"));
        auto *rateEdit = qobject_cast<QLineEdit *>(rate) ? qobject_cast<QLineEdit *>(rate) : rate->findChild<QLineEdit *>();
        QVERIFY(rateEdit);
        QCOMPARE(rateEdit->text().toDouble(), 7.15);
        QVERIFY(!currency->isEnabled() && !rate->isEnabled());
        // Side by side on the row of 币别.
        const QRect c(currency->mapTo(&w, QPoint(0, 0)), currency->size());
        // Both rectangles are mapped to the window, since the boxes may have different parents.
        // The window has to be shown first, or the layout would not have placed them.
        const QRect r(rate->mapTo(&w, QPoint(0, 0)), rate->size());
        // The rate must start to the right of the currency, and their centres may differ by two
        // pixels, which allows for boxes of unequal height.
        QVERIFY2(r.left() > c.left() && qAbs(r.center().y() - c.center().y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2 / %3,%4").arg(c.x()).arg(c.y()).arg(r.x()).arg(r.y())));
    }

    void supplierCard_data() { testsupport::addEngineRows(); }
    // The picture beside the processing unit opens the supplier card on the bill's supplier, at
    // its first page, even when the card was last left on another page.
    void supplierCard()
    {
        WINDOW_ENV;
        // The supplier card belongs to the master data windows, which WINDOW_ENV does not
        // register.
        RegisterMasterDataWindows();
        // With a second supplier in the table, a card that opened on some other record would be
        // noticed.
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('WX0001', '精工刀模'), ('WX9', '外协九')"));
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1});
        auto *card = qobject_cast<TPartnerCardFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm")));
        QVERIFY(card);
        // Leaves the card on another page on purpose; without this, page 0 below would prove
        // nothing.
        card->PageCtl->setCurrentIndex(TPartnerCardFrm::ContactsPage);
        TManu_OutProcess_DocuFrm w;
        w.OpenBill(QStringLiteral("WXD1"));
        QVERIFY(testsupport::activate(&w));
        auto *picture = w.findChild<QToolButton *>(QStringLiteral("SupplierCardImg"));
        QVERIFY(picture);
        QVERIFY(picture->isVisible());
        QStringList shown;
        // Notes class, supplier and page in one text and closes the card again. The class name is
        // read from the meta object because the cast would accept a derived card as well. As the
        // result is a list, a second opening would also fail the comparison.
        dlg.onModal([&shown](QWidget *s) {
            auto *c = qobject_cast<TPartnerCardFrm *>(s);
            // The casts to int give the lambda a single return type.
            if (!c)
                return int(QDialog::Rejected);
            shown << QString::fromLatin1(c->metaObject()->className()) + u'|'
                         + c->EdtDbs->dataSet()->value(QStringLiteral("fstrSupplyID")).toString().trimmed() + u':'
                         + QString::number(c->PageCtl->currentIndex());
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(shown, QStringList{QStringLiteral("TBaseData_SupplierCard_DocuFrm|WX0001:0")});
    }

    void overdueBlocksSupplier_data() { testsupport::addEngineRows(); }
    // With the overdue option on and an overdue audited order, the supplier pick takes nothing.
    void overdueBlocksSupplier()
    {
        WINDOW_ENV;
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD0"), G, {1});
        // "0|" is the value 0 with an empty answer, so the audit went through.
        QCOMPARE(audit(QStringLiteral("WXD0"), true), QStringLiteral("0|"));
        OpenItemTolerance = 1;
        // The option is shared by the whole program, so it is taken out again below, which also
        // gives the counter-check.
        OptionList.insert(QStringLiteral("YbszCbm25"), QStringLiteral("-1"));
        // Registers a plain list of the Supply table under the name the window asks for. The query
        // is a child of the picker and is deleted with it.
        RegisterWindow(QStringLiteral("TChoice_SupplyFrm"), WindowKind::Picker, [] {
            auto *p = new TVazozodarir_FormatSelFrm;
            p->SelSrc->setDataSet(new db::Query(p));
            p->PickerSQL = QStringLiteral("select * from Supply order by fstrSupplyID");
            p->FindField = QStringLiteral("fstrSupplyName");
            p->FormCreate();
            return p;
        });
        // The overdue order belongs to WX0001, yet WX9 is the one picked: the block does not
        // depend on whose order is overdue.
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('WX9', '外协九')"));
        TManu_OutProcess_DocuFrm w;
        QVERIFY(w.master()->append());
        // Loads the list before searching it, puts the cursor on WX9 and accepts. The handler is
        // installed anew before each click.
        auto pickWx9 = [](QWidget *p) {
            auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(p);
            picker->FormShow();
            picker->dataSet()->locate(QStringLiteral("fstrSupplyID"), QStringLiteral("WX9"));
            return int(QDialog::Accepted);
        };
        dlg.onModal(pickWx9);
        w.SupplierBtnClick();
        QCOMPARE(lastMessage(dlg), QStringLiteral("存在超期未到货的发外加工单,\r请在未清任务\"未到货发外加工单\"中,及时开发外入库单"));
        // The picker was accepted, but the refusal must leave the bill without a supplier.
        QVERIFY(w.master()->value(QStringLiteral("fstrSupplyID")).toString().isEmpty());
        OptionList.remove(QStringLiteral("YbszCbm25"));
        // The overdue order is still there; with the option gone, the same pick goes through and
        // fills in the name.
        dlg.onModal(pickWx9);
        w.SupplierBtnClick();
        QCOMPARE(w.master()->value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("外协九"));
    }
};

TAVREL_TEST(OutProcessWindowTest);
#include "OutProcessWindowTest.moc"
