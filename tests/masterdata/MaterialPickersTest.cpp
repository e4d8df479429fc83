/*
 * Drives the two material pickers through their own widgets on a scratch database and checks what
 * the grids show, what a choice hands back and what reaches StockInit. A database test makes the
 * scratch connection the common one and seeds it, then gets the picker by its registered name. The
 * edition has to be set before that, as registration and controls depend on it. The same picker
 * object is often shown several times in a test, so what one showing leaves behind is under test
 * too. init() and cleanup() reset the process-wide edition, login data and window registry between
 * runs.
 */
#include "StockFixture.h"
#include "core/CommonSql.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItem>

using testsupport::ScratchDb;

namespace {
// Scope guard for the process-wide common connection. Declare it after the scratch database:
// locals are destroyed in reverse order, so the pointer is null again before its connection goes,
// even when a failed QVERIFY leaves the test early.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Moves the dataset's own cursor and leaves it past the last row. A test that needs the current
// row has to read it before this call or locate it again afterwards.
QStringList listed(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(field).toString();
    return out;
}

template<class F>
F *makePicker(const char *name)
{
    // cleanup() empties the registry, so the first call of each run registers the pickers anew for
    // the edition then set. The check looks for the picker's own name, so another window the test
    // registered earlier does not prevent it.
    if (!IsWindowRegistered(QLatin1String(name)))
        RegisterMaterialPickers();
    return qobject_cast<F *>(EnsureRegisteredWindow(QLatin1String(name)));
}

// QVERIFY returns from this helper alone: a window that is never exposed is recorded as a failure,
// but the calling test carries on.
void showPicker(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// Sizes of the size grid as "size|warehouse|count|unit|custom item".
QStringList sizeRows(db::DataSet &ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(ds.value("fstrproductstyle").toString(), ds.value("fstrohname").toString())
                   .arg(ds.value("Fdbljs").toDouble())
                   .arg(ds.value("fstrShowUnit").toString(), ds.value("fstrdefine").toString());
    return out;
}

// Stands in for the material card: records what the pickers ask of it.
class FakeGoodsCard : public QDialog
{
    Q_OBJECT
public:
    QString located;
    int appended = 0;
    // Q_INVOKABLE makes both methods callable by name through the meta-object, which is what a
    // picker that cannot know this test class needs. A rename here would not show as a compile
    // error.
    Q_INVOKABLE void locateMaterial(const QString &id) { located = id; }
    Q_INVOKABLE void appendMaterial() { ++appended; }
};

// Stands in for the job ticket window: a document window over the tickets.
class FakeTicketWindow : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    FakeTicketWindow()
    {
        // The key, table and status names are in place before FormCreate() runs, so the base class
        // finds them when it sets itself up. The two TableStructor pieces read together as one
        // CREATE TABLE statement.
        auto *md = MasterDetailDataSet1;
        md->KeyField = QStringLiteral("GZD");
        md->MasterTableName = QStringLiteral("WorkBillMaster");
        md->TableStructor = {QStringLiteral("CREATE TABLE [#WorkBillProduct] ("), QStringLiteral("GZD varchar(15), fintOrder int)")};
        if (IsSimpleEdition())
            md->DTTableName = QStringLiteral("WorkBillProduct");
        StateField = QStringLiteral("fstrStatus");
        FormCreate();
    }
};

// The ticket rows the picker shows, by number, in the order shown.
QStringList tickets(TChoice_MaterialsFrm *p)
{
    // Reads by row index, so the picker's current ticket stays where it is, unlike with listed().
    // trimmed() keeps padding from a fixed-width column out of the comparison.
    QStringList out;
    const db::DataSet &q = *p->TicketQry;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, q.fieldIndex(QStringLiteral("GZD"))).toString().trimmed();
    return out;
}

// Sends a real mouse click to the header's viewport, the widget that receives mouse events. The
// point lies 20 pixels inside the section, away from the border where a press would start
// resizing. The column has to be scrolled into view, or the point falls outside the viewport.
void clickTitle(widgets::DataGrid *grid, const QString &field)
{
    const int col = grid->columnIndex(grid->columnByField(field));
    QHeaderView *h = grid->view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 20, h->height() / 2));
}

QString stockRowBatch(db::Connection &con, const QString &material, const QString &size)
{
    auto r = con.exec("select fstrBatch from StockInit where FSTRPRODUCTID = :p and fstrproductstyle = :s",
                      {{"p", material}, {"s", size}});
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}
} // namespace

class MaterialPickersTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before every data row. newSize() depends on this login date, because a new stock
        // row is dated one day before it.
        SetEdition(Edition::Full);
        LoginDate = stockfixture::monthEnd();
    }
    void cleanup()
    {
        // Also runs after a failed test. materialCard() registers a factory that refers to one of
        // its local variables, so the registry must not keep it for the next run.
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
    }

    void newSizeBatch_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("adhesiveUnit");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<bool>("drop");
        // For base unit m2, in either letter case, the number after the star decides: 300 cm lies
        // below the limit of 400 and gives 张, while 400 itself gives 卷. In millimetres the same
        // limit is 4000, so 3999 is still a sheet.
        QTest::newRow("cm sheet") << "50*300" << "M2" << 0.0 << "cm" << "张" << false;
        QTest::newRow("cm roll at the threshold") << "50*400" << "m2" << 0.0 << "cm" << "卷" << false;
        QTest::newRow("mm sheet") << "500*3999" << "M2" << 0.0 << "mm" << "张" << false;
        QTest::newRow("mm roll at the threshold") << "500*4000" << "M2" << 0.0 << "mm" << "卷" << false;
        // A missing or unreadable length gives an empty unit and raises the drop flag. In
        // newSize() the same "50*" leaves the panel open.
        QTest::newRow("adhesive without length") << "50*" << "M2" << 0.0 << "cm" << "" << true;
        QTest::newRow("adhesive length not a number") << "50*长" << "M2" << 0.0 << "cm" << "" << true;
        // With the factor 157 and unit 令 the adhesive limit no longer applies: 1092 would be far
        // past 400 cm, yet the size is a sheet. The size written with letters is the roll.
        QTest::newRow("paper sheet size") << "787*1092" << "令" << 157.0 << "cm" << "张" << false;
        QTest::newRow("paper roll size") << "157g*88cm" << "令" << 157.0 << "cm" << "卷" << false;
        QTest::newRow("other material keeps its unit") << "200ml" << "kg" << 0.0 << "cm" << "kg" << false;
    }
    void newSizeBatch()
    {
        QFETCH(QString, size);
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(QString, adhesiveUnit);
        QFETCH(QString, batch);
        QFETCH(bool, drop);
        // Starts as the opposite of the expected flag, so the comparison passes only if
        // NewSizeBatch() writes it in both cases.
        bool dropped = !drop;
        QCOMPARE(NewSizeBatch(size, unit, factor, adhesiveUnit, &dropped), batch);
        QCOMPARE(dropped, drop);
    }

    void materialsBySupplier_data() { testsupport::addEngineRows(); }
    void materialsBySupplier()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        auto *p = makePicker<TChoice_SelProductFrm>("TChoice_SelProductFrm");
        QVERIFY(p);
        // No supplier: every material, no "显示全部物料".
        showPicker(p);
        QVERIFY(!p->CheckBox1->isVisible());
        QCOMPARE(listed(*p->SelProductQry, "fstrProductID").size(), 4);
        p->CancelBtn->click();

        // The supplier is set while the window is hidden; the next showing then narrows the list
        // to M001 and offers the box that lifts the restriction.
        p->PurchaseSupplierId = QStringLiteral("S001");
        showPicker(p);
        QVERIFY(p->CheckBox1->isVisible());
        QVERIFY(!p->CheckBox1->isChecked());
        QCOMPARE(listed(*p->SelProductQry, "fstrProductID"), QStringList{"M001"});
        p->CheckBox1->click();
        QCOMPARE(listed(*p->SelProductQry, "fstrProductID").size(), 4);
        p->CancelBtn->click();
        // Closing clears the supplier. The window object is reused, and the next caller would
        // otherwise get the list of S001.
        QVERIFY(p->PurchaseSupplierId.isEmpty());
    }

    void stockBySizeAndChosenRows_data() { testsupport::addEngineRows(); }
    void stockBySizeAndChosenRows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        auto *p = makePicker<TChoice_SelProductFrm>("TChoice_SelProductFrm");
        showPicker(p);
        QVERIFY(!p->GgBtn->isEnabled());
        // locate() just moves the cursor. MaterialClick() does what a user's click does: it opens
        // the sizes of the current material and enables the button.
        QVERIFY(p->SelProductQry->locate("fstrProductID", "M001"));
        p->MaterialClick();
        QVERIFY(p->GgBtn->isEnabled());
        QCOMPARE(sizeRows(*p->GgQry), (QStringList{"787*1092|原料仓|4500|张|", "787*1092|辅料仓|1000|张|A",
                                                   "889*1194|原料仓|4|令|"}));
        // Sheets and reams: the count column adds no sum over two units.
        QVERIFY(p->DBGridEh4->footerDisplayText(p->DBGridEh4->columnIndex(p->DBGridEh4->columnByField(QStringLiteral("Fdbljs")))).isEmpty());
        p->Edit2->setText("889");
        QCOMPARE(p->GgQry->recordCount(), 1);
        p->Edit2->clear();

        // A material chosen without a size row: Tag 0.
        p->BtnOk->click();
        QCOMPARE(p->result(), int(QDialog::Accepted));
        // Both kinds of choice end as Accepted, so a caller needs OkTag to tell them apart: 0 for
        // the material alone, 10 when a size row was chosen and GgQry's current row counts as
        // well.
        QCOMPARE(p->OkTag, 0);
        QCOMPARE(p->SelProductQry->value("fstrProductID").toString(), QStringLiteral("M001"));

        // Shown again: the size grid starts closed; a double click on a size row chooses it.
        showPicker(p);
        QVERIFY(!p->GgQry->isActive());
        QVERIFY(p->SelProductQry->locate("fstrProductID", "M001"));
        p->MaterialClick();
        // The signal is emitted by hand, without the view's own click handling, so the cursor is
        // first put on the second row: 787*1092 in 辅料仓 with item A.
        p->GgQry->moveTo(1);
        emit p->DBGridEh4->cellDoubleClicked(1, 0);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(p->OkTag, 10);
        QCOMPARE(p->GgQry->value("fstrdefine").toString(), QStringLiteral("A"));
        QCOMPARE(p->GgQry->value("fstrOhid").toString(), QStringLiteral("02"));

        // Ticked materials come back in list order.
        showPicker(p);
        // Row 3 is ticked before row 0 so that tick order and list order differ.
        p->SelGrd->setTicked(3, true);
        p->SelGrd->setTicked(0, true);
        p->BtnOk->click();
        const QStringList all = listed(*p->SelProductQry, "fstrProductID");
        QCOMPARE(p->tickedValues("fstrProductID"), (QVariantList{all[0], all[3]}));
    }

    void stockColours_data() { testsupport::addEngineRows(); }
    void stockColours()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        auto *p = makePicker<TChoice_SelProductFrm>("TChoice_SelProductFrm");
        showPicker(p);
        QVERIFY(!p->markedWithoutStock("M003"));
        // The mark needs both the checkbox and missing stock: M003 has none throughout, yet is
        // unmarked before this click and again after the box is switched off.
        p->CheckBox2->click();
        QVERIFY(!p->markedWithoutStock("M001"));
        QVERIFY(!p->markedWithoutStock("M002"));
        QVERIFY(p->markedWithoutStock("M003"));
        QVERIFY(p->markedWithoutStock("M004")); // received and issued: nothing left
        p->CheckBox2->click();
        QVERIFY(!p->markedWithoutStock("M003"));
    }

    void newSize_data() { testsupport::addEngineRows(); }
    void newSize()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        ScriptedDialogService dialogs;
        AdhesiveMaterialUnit = QStringLiteral("cm");
        auto *p = makePicker<TChoice_SelProductFrm>("TChoice_SelProductFrm");
        showPicker(p);
        // Esc before a material was clicked: nothing opens, the window stays.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // A plain QDialog rejects itself on Esc. The picker has to take the key over, and once a
        // material was clicked the same key opens the panel for a new size.
        QApplication::sendEvent(p, &esc);
        QVERIFY(p->isVisible());
        QVERIFY(!p->CountPnl->isVisibleTo(p));

        QVERIFY(p->SelProductQry->locate("fstrProductID", "M002"));
        p->MaterialClick();
        QApplication::sendEvent(p, &esc);
        QVERIFY(p->isVisible());
        QVERIFY(p->CountPnl->isVisibleTo(p));
        // The newest stock row's warehouse is proposed; the hint reads the adhesive size unit.
        QCOMPARE(p->CountPnl->ckIdLbl->text(), QStringLiteral("01"));
        QCOMPARE(p->CountPnl->StyleNamelbl->text(), QStringLiteral("宽幅cm * 长度cm"));

        auto count = [&] {
            auto r = sdb.con().exec("select count(*) from StockInit where FSTRPRODUCTID = 'M002'");
            return r.next() ? r.value(0).toInt() : -1;
        };
        // Required size and warehouse.
        QVERIFY(!p->CountPnl->confirm());
        // The first refusal was for the empty size, the next is for the cleared warehouse. Each
        // gives one message, hence two texts, and the row count stays at the seeded 1.
        p->CountPnl->StyleEdt->setText("50*400");
        p->CountPnl->setWarehouse({}, {});
        QVERIFY(!p->CountPnl->confirm());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), 2);
        QCOMPARE(count(), 1);

        // An adhesive size without a length stays open and stores nothing.
        p->CountPnl->setWarehouse("02", "辅料仓");
        p->CountPnl->StyleEdt->setText("50*");
        QVERIFY(!p->CountPnl->confirm());
        QVERIFY(p->CountPnl->isVisibleTo(p));
        QCOMPARE(count(), 1);

        // A roll: stored with the day before the login date and shown at once without stock.
        p->CountPnl->StyleEdt->setText("50*400");
        // 400 reaches the centimetre limit, so the row is stored as 卷 although no unit was
        // entered. The size grid is refreshed without another MaterialClick() and lists the new
        // size with a count of 0.
        QVERIFY(p->CountPnl->confirm());
        QVERIFY(!p->CountPnl->isVisibleTo(p));
        QCOMPARE(count(), 2);
        QCOMPARE(stockRowBatch(sdb.con(), "M002", "50*400"), QStringLiteral("卷"));
        QVERIFY(sizeRows(*p->GgQry).contains("50*400|辅料仓|0|卷|"));
        auto r = sdb.con().exec("select fdatPdDate, fstrOhID from StockInit where fstrproductstyle = '50*400'");
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDate(), LoginDate.addDays(-1));
        QCOMPARE(r.value(1).toString(), QStringLiteral("02"));

        // An existing size stores nothing and hides the panel.
        p->GgBtn->click();
        p->CountPnl->StyleEdt->setText("50*300");
        // True means that the panel is finished, not that a row was written: the count stays 2 and
        // the row of 50*300 keeps its 张.
        QVERIFY(p->CountPnl->confirm());
        QVERIFY(!p->CountPnl->isVisibleTo(p));
        QCOMPARE(count(), 2);
        QCOMPARE(stockRowBatch(sdb.con(), "M002", "50*300"), QStringLiteral("张"));
        p->CancelBtn->click();
    }

    void requisitionStock_data() { testsupport::addEngineRows(); }
    void requisitionStock()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        auto *p = makePicker<TChoice_MaterialsFrm>("TChoice_MaterialsFrm");
        QVERIFY(p);
        showPicker(p);
        // It opens on the job tickets; the stock page is the other choice.
        QVERIFY(p->jobTicketMode());
        QVERIFY(p->TicketPnl->isVisibleTo(p));
        p->StockRadio->setChecked(true);
        QVERIFY(!p->jobTicketMode());
        QVERIFY(!p->TicketPnl->isVisibleTo(p));
        // Rows with stock today only: not M003 (none) nor M004 (issued to nothing).
        QCOMPARE(listed(*p->Kcgl_KcfindQry, "fstrproductid"), (QStringList{"M001", "M001", "M001", "M002"}));
        // 铜版 stands in the middle of 157g铜版纸 and still matches, so this name filter searches
        // anywhere in the name. It combines with the item and size edits, each of which narrows
        // the 铜版 rows to one.
        p->Edit1->setText("铜版");
        p->Edit3->setText("A");
        QCOMPARE(p->Kcgl_KcfindQry->recordCount(), 1);
        p->Edit3->clear();
        p->Edit2->setText("889");
        QCOMPARE(p->Kcgl_KcfindQry->recordCount(), 1);
        p->BtnOk->click();
        QCOMPARE(p->result(), int(QDialog::Accepted));
        // After closing, the caller takes its values from the current row of this query, so these
        // field names are part of what the picker promises.
        db::DataSet &row = *p->Kcgl_KcfindQry;
        QCOMPARE(row.value("fstrProductName").toString(), QStringLiteral("157g铜版纸"));
        QCOMPARE(row.value("fstrproductstyle").toString(), QStringLiteral("889*1194"));
        QCOMPARE(row.value("fstrOHID").toString(), QStringLiteral("01"));
        QCOMPARE(row.value("fstrOHNAME").toString(), QStringLiteral("原料仓"));
        QCOMPARE(row.value("fstrunit").toString(), QStringLiteral("令"));
        QCOMPARE(row.value("qmjs").toDouble(), 4.0);
        QCOMPARE(row.value("fstrProductUnit").toString(), QStringLiteral("令"));
        QVERIFY(row.findField("fstrbj"));
        QVERIFY(row.findField("fstrdefine"));
    }

    // The ticket page: the tickets not yet audited; a title click sorts by its column (marker
    // down); 工单号 and 手工单号 each search their own column; only the labels of the page's own
    // edits show; the arrow before a ticket number opens that job ticket, modally.
    // The requisition picker is the full edition's (its tickets' needs come from the server).
    void requisitionTickets_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void requisitionTickets()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        // The values make each order recognisable. By number, newest first, ticket 2 leads; by
        // manual number A-17 puts ticket 1 first; by customer A包装 puts ticket 2 first again.
        // Ticket 3 is audited and must appear in none of the lists, although its manual number
        // would sort last.
        sdb.con().execute("insert into WorkBillMaster (GZD, fstrManualID, fstrCustomerName, fbitIsCheck, fdatMakeDate) values "
                          "('GZD202501000001', 'A-17', 'B印务', 0, '2025-01-05 00:00:00'), "
                          "('GZD202501000002', 'B-27', 'A包装', 0, '2025-01-06 08:30:15'), "
                          "('GZD202501000003', 'A-37', '丙纸品', 1, '2025-01-07 00:00:00')");
        ScriptedDialogService dialogs;
        RegisterWindow("TManu_Printing_DocuFrm", WindowKind::Document, [] { return new FakeTicketWindow; });
        auto *p = makePicker<TChoice_MaterialsFrm>("TChoice_MaterialsFrm");
        QVERIFY(p);
        showPicker(p);
        QVERIFY(p->jobTicketMode());
        auto *styleLbl = p->findChild<QLabel *>(QStringLiteral("StyleLbl"));
        auto *defineLbl = p->findChild<QLabel *>(QStringLiteral("DefineLbl"));
        QVERIFY(styleLbl && defineLbl);
        QCOMPARE(tickets(p), (QStringList{"GZD202501000002", "GZD202501000001"}));
        // Every label shown stands before its own edit, shown too.
        QCOMPARE(p->Label1->text(), QStringLiteral("工单号"));
        QCOMPARE(styleLbl->text(), QStringLiteral("手工单号"));
        const QList<QLabel *> labels = p->Panel1->findChildren<QLabel *>();
        for (QLabel *l : labels) {
            auto *row = qobject_cast<QBoxLayout *>(p->Panel1->layout());
            QVERIFY(row);
            // A label outside the layout, or last in it, leaves next null and fails the check with
            // the label's own text as the message.
            const int at = row->indexOf(l);
            QWidget *next = at >= 0 && at + 1 < row->count() ? row->itemAt(at + 1)->widget() : nullptr;
            QVERIFY2(next && qobject_cast<QLineEdit *>(next), qPrintable(l->text()));
            QCOMPARE(l->isVisible(), next->isVisible());
        }
        QVERIFY(!defineLbl->isVisible());
        // The bill date shows as a day, whatever the time it was made at.
        {
            // Reads the text the view displays, not the dataset's value: ticket 2 was made at
            // 08:30:15 and must still show as a bare day.
            widgets::GridView *tv = p->TicketGrd->view();
            const int dateCol = p->TicketGrd->columnIndex(p->TicketGrd->columnByField("fdatMakeDate"));
            QStringList days;
            for (int r = 0; r < tv->model()->rowCount(); ++r)
                days << tv->model()->index(r, dateCol).data().toString();
            QCOMPARE(days, (QStringList{"2025-01-06", "2025-01-05"}));
        }
        // The needs grid: name, size, the hidden defined item, requisition state, quantity, stock,
        // unit and part, in that order.
        {
            QStringList columns;
            // Hidden columns are listed by field name in brackets, so one comparison covers both
            // the order and what is hidden.
            for (int i = 0; i < p->NeedsGrd->columnCount(); ++i) {
                widgets::GridColumn *c = p->NeedsGrd->column(i);
                columns << (c->isVisible() ? c->title() : QStringLiteral("(%1)").arg(c->fieldName()));
            }
            QCOMPARE(columns, (QStringList{"物料名称", "规格", "(fstrdefine)", "领料", "数量", "库存", "单位", "部件"}));
        }

        clickTitle(p->TicketGrd, "fstrManualID");
        QCOMPARE(tickets(p), (QStringList{"GZD202501000001", "GZD202501000002"}));
        QCOMPARE(p->TicketGrd->columnByField("fstrManualID")->sortMarker(), widgets::SortMarker::Ascending);
        clickTitle(p->TicketGrd, "fstrCustomerName");
        QCOMPARE(tickets(p), (QStringList{"GZD202501000002", "GZD202501000001"}));
        QCOMPARE(p->TicketGrd->columnByField("fstrCustomerName")->sortMarker(), widgets::SortMarker::Ascending);

        p->Edit2->setFocus();
        // "B-" is found in the manual number B-27. The customer B印务 of ticket 1 plays no part.
        // Adding "0001" as the ticket number leaves nothing, since no ticket meets both; with the
        // manual number cleared, ticket 1 remains.
        QTest::keyClicks(p->Edit2, QStringLiteral("B-"));
        QCOMPARE(tickets(p), QStringList{"GZD202501000002"});
        p->Edit1->setFocus();
        QTest::keyClicks(p->Edit1, QStringLiteral("0001"));
        QCOMPARE(tickets(p), QStringList());
        p->Edit2->setFocus();
        // Clearing by keystrokes makes the edit report user input; QLineEdit emits no textEdited
        // for setText() or clear().
        QTest::keyClick(p->Edit2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(p->Edit2, Qt::Key_Backspace);
        QCOMPARE(tickets(p), QStringList{"GZD202501000001"});
        QTest::keyClick(p->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(p->Edit1, Qt::Key_Backspace);

        // The arrow before a ticket's number opens that ticket; a click on the number itself only
        // chooses the ticket.
        QString shown;
        dialogs.onModal([&shown](QWidget *w) {
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w))
                shown = doc->master()->value(QStringLiteral("GZD")).toString().trimmed();
            return 0;
        });
        widgets::GridView *v = p->TicketGrd->view();
        const int col = p->TicketGrd->columnIndex(p->TicketGrd->columnByField("GZD"));
        // The row is looked up because the title clicks above have changed the order.
        const int second = int(tickets(p).indexOf(QStringLiteral("GZD202501000002")));
        QVERIFY(second >= 0);
        const QRect cell = v->visualRect(v->model()->index(second, col));
        // The right end of the cell holds the number, the left end the arrow. The number is
        // clicked first, while shown is still empty, so an opening by the wrong click cannot hide
        // behind the right one.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 5, cell.center().y()));
        QCOMPARE(shown, QString());
        QCOMPARE(p->ticketNo(), QStringLiteral("GZD202501000002"));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
        QCOMPARE(shown, QStringLiteral("GZD202501000002"));

        // The stock page has its own labels and edits.
        p->StockRadio->setChecked(true);
        QCOMPARE(styleLbl->text(), QStringLiteral("规格"));
        QVERIFY(defineLbl->isVisible() && p->Edit3->isVisible());
        // Back on the tickets, with a stock row current on the hidden page, Esc registers no size.
        QVERIFY(!p->Kcgl_KcfindQry->isEmpty());
        p->GzdRadio->setChecked(true);
        p->TicketGrd->view()->setFocus();
        QTest::keyClick(p->TicketGrd->view(), Qt::Key_Escape);
        QVERIFY(!p->CountPnl->isVisible());
        QVERIFY(p->isVisible());
        p->CancelBtn->click();
    }

    void materialCard_data() { testsupport::addEngineRows(); }
    void materialCard()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        ScriptedDialogService dialogs;
        auto *p = makePicker<TChoice_SelProductFrm>("TChoice_SelProductFrm");
        // Without the card "新记录" cannot be used.
        showPicker(p);
        // The button follows the registry as it stands at each showing, which is why the card is
        // registered between two showings of the same window.
        QVERIFY(!p->NewBtn->isEnabled());
        p->CancelBtn->click();

        FakeGoodsCard *card = nullptr;
        // The factory stores its product in card, so the pointer stays null until the picker first
        // asks for the window. The scripted answer then acts as the saving user: it inserts M005
        // and accepts for this card alone.
        RegisterWindow("TBaseData_Goods_DocuFrm", WindowKind::Edit, [&card] { return card = new FakeGoodsCard; });
        showPicker(p);
        QVERIFY(p->NewBtn->isEnabled());
        QVERIFY(p->SelProductQry->locate("fstrProductID", "M002"));
        // The card is saved with a new material: the list shows it, the picker stays on M002.
        dialogs.onModal([&](QWidget *w) {
            sdb.con().execute("insert into Product (fstrProductID, fstrProductName, fstrProductUnit) values ('M005', '新材料', 'kg')");
            return w == card ? 1 : 0;
        });
        p->NewBtn->click();
        QVERIFY(card);
        QCOMPARE(card->appended, 1);
        // Read before listed() moves the cursor. The list was reloaded to show M005, so the picker
        // must have returned to M002 by itself.
        QCOMPARE(p->SelProductQry->value("fstrProductID").toString(), QStringLiteral("M002"));
        QVERIFY(listed(*p->SelProductQry, "fstrProductID").contains("M005"));
        // The arrow opens the card on the material.
        QVERIFY(p->SelProductQry->locate("fstrProductID", "M001"));
        dialogs.onModal([](QWidget *) { return 0; });
        p->ArrowClick();
        QCOMPARE(card->located, QStringLiteral("M001"));
        // Nothing pending proves that the arrow really ran the card modally and used the scripted
        // answer, beyond calling locateMaterial().
        QCOMPARE(dialogs.pending(), 0);
        p->CancelBtn->click();
    }

    // Simple edition: "多选" combines the category and the name filter (name from its start);
    // without it each replaces the other.
    void simpleEditionFilters()
    {
        SetEdition(Edition::Simple);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        auto *p = makePicker<TChoice_SelProductFrm>("TChoice_SelProductFrm");
        QVERIFY(p && p->CheckBox3 && p->SortBtn);
        showPicker(p);
        // A tree item without a tree is enough, as the handler is called directly with the
        // category code in the user role.
        QTreeWidgetItem auxiliaries;
        auxiliaries.setData(0, Qt::UserRole, QStringLiteral("02"));
        p->TreeClick(&auxiliaries);
        QStringList inCategory = listed(*p->SelProductQry, "fstrProductID");
        inCategory.sort();
        QCOMPARE(inCategory, (QStringList{"M002", "M003", "M004"}));
        QCOMPARE(p->FilterLbl->text(), QStringLiteral("物料组: 02"));
        // The name replaces the category.
        p->Edit1->setText("157g");
        QCOMPARE(listed(*p->SelProductQry, "fstrProductID"), QStringList{"M001"});
        // The text stands inside 157g铜版纸, not at its start, so nothing matches here; the
        // requisition picker finds it.
        p->Edit1->setText("铜版");
        QCOMPARE(p->SelProductQry->recordCount(), 0); // the name must start with the text
        // Combined.
        p->CheckBox3->setChecked(true);
        // The category is clicked again because the name filter had replaced it.
        p->TreeClick(&auxiliaries);
        p->Edit1->setText("黑");
        QCOMPARE(listed(*p->SelProductQry, "fstrProductID"), QStringList{"M003"});
        QCOMPARE(p->FilterLbl->text(), QStringLiteral("物料组: 02 , 物料名称: 黑"));
        // M001 does start with this text but lies outside category 02, so an empty list proves
        // that both conditions hold together.
        p->Edit1->setText("157g");
        QCOMPARE(p->SelProductQry->recordCount(), 0);
        // Without "多选" a category click drops the name.
        p->CheckBox3->setChecked(false);
        p->TreeClick(&auxiliaries);
        QVERIFY(p->Edit1->text().isEmpty());
        QCOMPARE(p->SelProductQry->recordCount(), 3);
        p->CancelBtn->click();
    }

    // The simple edition has no stock by size and no requisition picker.
    void simpleEdition()
    {
        SetEdition(Edition::Simple);
        RegisterMaterialPickers();
        QVERIFY(IsWindowRegistered("TChoice_SelProductFrm"));
        QVERIFY(!IsWindowRegistered("TChoice_MaterialsFrm"));
        auto *p = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow("TChoice_SelProductFrm"));
        QVERIFY(p);
        // The window is never shown, so isVisible() would be false for every control.
        // isVisibleTo(p) tells whether the control itself was hidden.
        QVERIFY(!p->DBGridEh4->isVisibleTo(p));
        QVERIFY(!p->GgBtn->isVisibleTo(p));
        QVERIFY(!p->CheckBox2->isVisibleTo(p));
    }
};

TAVREL_TEST(MaterialPickersTest);
#include "MaterialPickersTest.moc"
