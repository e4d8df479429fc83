// The simple edition's two stock queries over its stock views, opened from their condition
// dialogs: the material stock narrowed by the first condition given (material, category code,
// warehouse name), the finished-goods stock by customer and item name.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "stores/Choice_StockQueryFrm.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/StoresWindows.h"
#include "tests/stores/StockQueryFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;

namespace {
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(Edition::Simple);
        ClearWindowRegistry();
        RegisterStoresWindows();
    }
    ~Session()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

QStringList rowsOf(db::DataSet &rows, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields)
            cells << rows.valueAt(r, rows.fieldIndex(f)).toString().trimmed();
        out << cells.join(u'/');
    }
    return out;
}
} // namespace

class SimpleStockQueriesTest : public QObject
{
    Q_OBJECT
private slots:
    void materialStock_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<int>("sortDowns");
        QTest::addColumn<int>("warehouseDowns");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "" << 0 << 0 << "M1/原料仓/593/油墨 M1/成品仓/100/油墨 M2/原料仓/2.6/纸张";
        QTest::newRow("material first") << "M1" << 2 << 1 << "M1/原料仓/593/油墨 M1/成品仓/100/油墨";
        QTest::newRow("category code") << "" << 2 << 1 << "M2/原料仓/2.6/纸张";
        QTest::newRow("warehouse name") << "" << 0 << 2 << "M1/成品仓/100/油墨";
    }
    void materialStock()
    {
        QFETCH(QString, material);
        QFETCH(int, sortDowns);
        QFETCH(int, warehouseDowns);
        QFETCH(QString, expected);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        stockfixture::seed(con);
        Session session(con);
        ScriptedDialogService dlg;
        QStringList got;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_MaterialStorageFrm *>(w);
            testsupport::activate(f);
            f->MaterialIdEdt->setFocus();
            QTest::keyClicks(f->MaterialIdEdt, material);
            f->SortCbx->setFocus();
            for (int i = 0; i < sortDowns; ++i)
                QTest::keyClick(f->SortCbx, Qt::Key_Down);
            f->WarehouseCbx->setFocus();
            for (int i = 0; i < warehouseDowns; ++i)
                QTest::keyClick(f->WarehouseCbx, Qt::Key_Down);
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
            return 1;
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_MaterialStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            got = rowsOf(*list->listQuery(), {QStringLiteral("fstrProductID"), QStringLiteral("fstrOhName"),
                                              QStringLiteral("qmsl"), QStringLiteral("fstrPPname")});
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_MaterialStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(got.join(u' '), expected);
    }

    void productStock_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "" << "" << "C1/CP1/70 C2/CP2/50";
        QTest::newRow("customer") << "C2" << "" << "C2/CP2/50";
        QTest::newRow("name") << "" << "彩盒" << "C1/CP1/70";
        QTest::newRow("both") << "C2" << "彩盒" << "";
    }
    // The item's rows with stock not zero (CP3 is delivered out); the customer condition applies too.
    void productStock()
    {
        QFETCH(QString, customer);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrCustomerid, Fdblqcsl) "
                                   "values ('CP1', '彩盒', '', 'C1', 100), ('CP2', '手提袋', '', 'C2', 50), ('CP3', '吊牌', '', 'C1', 20)"));
        con.execute(QStringLiteral("insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fdatDate, fstrProductID, fstrProductStyle, "
                                   "fstrCustomerID, fdblSl) values ('CKD', 'D1', '2026-03-05 10:00:00', 'CP1', '', 'C1', -30), "
                                   "('CKD', 'D2', '2026-03-05 10:00:00', 'CP3', '', 'C1', -20)"));
        ScriptedDialogService dlg;
        QStringList got;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_ProductStorageFrm *>(w);
            testsupport::activate(f);
            f->CustomerIdEdt->setFocus();
            QTest::keyClicks(f->CustomerIdEdt, customer);
            f->ProductIdEdt->setFocus();
            testsupport::typeKeys(name);
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
            return 1;
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_ProductStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            got = rowsOf(*list->listQuery(), {QStringLiteral("fstrCustomerID"), QStringLiteral("fstrproductid"), QStringLiteral("qmjs")});
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_ProductStorageFrm"));
        QCOMPARE(got.join(u' '), expected);
    }
};

TAVREL_TEST(SimpleStockQueriesTest);
#include "SimpleStockQueriesTest.moc"
