/*
 * Drives the material list, the material card, the optional-suppliers dialog and the
 * category-rights window through their own widgets, then checks what they show and what reached
 * the tables. A database test takes a scratch database, makes its connection the common one, adds
 * the seed rows and only then builds a window, because the windows read through that shared
 * connection. Login data, options and the edition are global state, set before a test row and
 * reset after it. Messages and modal windows go to a ScriptedDialogService, whose handler or
 * answer has to be in place before the click that needs it.
 */
#include "masterdata/BaseData_GoodsAssortPowerControl_ListRepUnt.h"
#include "masterdata/BaseData_GoodsInfo_ListRepUnt.h"
#include "masterdata/BaseData_Goods_DocuUnt.h"
#include "masterdata/BaseData_OptionalProviderUnt.h"
#include "masterdata/BaseData_Partners.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "masterdata/MasterDataWindows.h"

#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include "tests/support/GridTyping.h"
#include <QScopeGuard>
#include <QPointer>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Makes a connection the common one for the length of a scope. Tests declare it after the scratch
// database, so it is destroyed first and the global pointer is cleared before the connection goes,
// also when a failed check returns early.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Seeds two categories with one material each, a warehouse, three price lists and one
// opening-stock row. The keys are fixed, so the tables must not hold them yet. Expected codes and
// counts in the tests follow from these rows; changing one here changes results there.
void addRows(db::Connection &con)
{
    // SortDefault is the prefix of the material codes in a category: with ZZ0001 and FL0001
    // present, the next codes are ZZ0002 and FL0002.
    con.execute(QStringLiteral("insert into productsort (ProductSortID, ProductSortName, SortDefault) values "
                               "('0001', '纸张', 'ZZ'), ('0002', '辅料', 'FL')"));
    con.execute(QStringLiteral("insert into Warehouse (WhCode, WhName) values ('01', '原料仓')"));
    con.execute(QStringLiteral("insert into ProductList (fstrpriceno, fstrpricelistname) values ('01', '采购价格'), "
                               "('02', '报价材料价'), ('04', '材料成本价')"));
    // Both materials are purchased (fbitCg 1) and name supplier GS0001, but no Supply row is added
    // here; a test that opens the supplier's card adds its own.
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrparentproductname, "
                               "fstrProductUnit, fstrProductUnit2, fstr8, fbitCg, fdblmcgsl, FstrCgSupplyId, fstrProductInPrice) "
                               "values ('ZZ0001', '157克双铜纸', '0001', '纸张', '吨', '吨', '吨', 1, 1, 'GS0001', 6800), "
                               "('FL0001', '光膜', '0002', '辅料', 'm2', 'm2', 'm2', 1, 1, 'GS0001', 0.35)"));
    // The quantity 12 makes FL0001 a material in use, which locks its units on the card and keeps
    // this stock row from being deleted. The date is bound as a parameter, so the statement needs
    // no date literal that suits both engines.
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrBatch, fstrOhID, fstrohname, "
                               "fdatPdDate, fdblQcsl) values ('FL0001', '1000*3000', '', '张', '01', '原料仓', :d, 12)"),
                {{QStringLiteral("d"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
}

// Replaces the whole content of a box: insert() overwrites the selection made just before it, so
// nothing of the old text remains. Text that has no simple key sequence, such as Chinese
// characters, can be entered this way.
void type(widgets::DbEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}
} // namespace

class MaterialWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not just once per test function, so a test may
    // change these globals without affecting the next row.
    void init()
    {
        LoginUserId = QStringLiteral("7");
        LoginDate = QDate(2026, 12, 13);
        IsSuperUser = true;
        // The value -1 switches the category tree on; without the entry the tree is hidden, which
        // listWithoutTree relies on.
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        AdhesiveMaterialUnit = QStringLiteral("mm");
    }
    // Qt Test also calls this after a failed row. The edition has to be put back because
    // simpleEdition and the SQLite row of copyFromCard switch it.
    void cleanup()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
    }

    // The tree and the name search filter the list; a new material from the list takes the
    // selected category, its next code, the base unit for all three units and the supplier.
    void listAndCard_data() { testsupport::addEngineRows(); }
    void listAndCard()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // The QPointer turns null if the window is destroyed early, so the delete at the end
        // cannot hit a window that is already gone.
        QPointer<TBaseData_GoodsInfo_ListRepFrm> list = new TBaseData_GoodsInfo_ListRepFrm;
        // The list is never shown in this test; calling FormShow directly does the loading that
        // showing it would do.
        list->FormShow();
        db::DataSet *ds = list->dataSet();
        QCOMPARE(ds->recordCount(), 2);
        // isVisibleTo asks whether the panel would appear if the list were shown. isVisible would
        // be false here, since the list itself is not on screen.
        QVERIFY(list->TreePnl->isVisibleTo(list));
        list->SortTree->setCurrentItem(list->SortTree->findNode(QStringLiteral("0002")));
        // Setting the current item does not emit itemClicked, so the signal is sent by hand to
        // apply the category filter as a user's click would.
        emit list->SortTree->itemClicked(list->SortTree->currentItem(), 0);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("FL0001"));
        // The surrounding blanks must be ignored, and the name search replaces the category
        // filter: 0002 is still the current node, yet the one hit is ZZ0001 from category 0001.
        list->filterByName(QStringLiteral(" 双铜 "));
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("ZZ0001"));
        list->filterByName(QString());
        QCOMPARE(ds->recordCount(), 2);

        // Only the current node changes and no click is sent, so the list stays unfiltered; the
        // new material takes its category from the node alone.
        list->SortTree->setCurrentItem(list->SortTree->findNode(QStringLiteral("0001")));
        ScriptedDialogService dialogs;
        // The handler gets the modal window in place of a user. It returns an int, so QVERIFY and
        // QCOMPARE, which return without a value, cannot be used inside; a wrong state returns 0
        // before saving, and the query for ZZ0002 below then finds no row.
        dialogs.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TBaseData_Goods_DocuFrm *>(w);
            if (!card || ds->state() != db::DataSet::State::Insert)
                return 0;
            card->show();
            if (ds->value(QStringLiteral("fstrParentProduct")).toString() != QLatin1String("0001"))
                return 0;
            card->chooseCategory(QStringLiteral("0001"));
            // The apostrophe checks that the name reaches the database intact; pasted unescaped
            // into an SQL string it would end the literal early.
            type(card->ProductNameEdt, QStringLiteral("O'Neil 白卡"));
            // Only the base unit is chosen. The other two units are expected to follow it, which
            // the stored fstrProductUnit2 and fstr8 show below.
            card->chooseBaseUnit(QStringLiteral("kg"));
            card->chooseSupplier(QStringLiteral("GS0001"), QStringLiteral("纸业"));
            card->SaveBtn->click();
            card->hide();
            return 1;
        });
        list->actNew->trigger();
        // Zero pending handlers proves that the card was really opened, so the checks below do not
        // pass on a dialog that never came.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        QCOMPARE(ds->state(), db::DataSet::State::Browse);
        // Reads the row with a fresh query instead of the list's data set, so the check covers
        // what was stored and not what is held in memory.
        auto r = sdb.con().exec(QStringLiteral("select fstrProductName, fstrProductUnit2, fstr8, FstrCgSupplyName, "
                                               "fstrparentproductname from Product where fstrProductID = 'ZZ0002'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("O'Neil 白卡"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("kg"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("kg"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("纸业"));
        QCOMPARE(r.value(4).toString(), QStringLiteral("纸张"));
        delete list.data();
    }

    // With the tree option at its default (off) the category tree is hidden; the name search
    // above the list stays and filters by what is typed, and a new material from the list starts
    // in no category.
    void listWithoutTree_data() { testsupport::addEngineRows(); }
    void listWithoutTree()
    {
        // init has switched the tree on, so the entry is removed to get back to the default.
        OptionList.remove(QStringLiteral("YbszCbm14"));
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        QPointer<TBaseData_GoodsInfo_ListRepFrm> list = new TBaseData_GoodsInfo_ListRepFrm;
        list->show();
        // The search is tested with real mouse and key events, which need a shown, active window;
        // FormShow alone would not be enough here.
        QVERIFY(testsupport::activate(list));
        db::DataSet *ds = list->dataSet();
        QCOMPARE(ds->recordCount(), 2);
        QVERIFY(!list->TreePnl->isVisible());
        QVERIFY(list->SearchEdt->isVisible());
        QTest::mouseClick(list->SearchEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("双铜"));
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("ZZ0001"));
        // Ctrl+A and Backspace empty the box by keyboard, and the empty search brings both
        // materials back.
        testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
        testsupport::pressKey(Qt::Key_Backspace);
        QCOMPARE(ds->recordCount(), 2);
        ScriptedDialogService dialogs;
        // The start value tells a card that opened without a category, which leaves an empty
        // string, from a card that never opened.
        QString category = QStringLiteral("<not opened>");
        dialogs.onModal([&](QWidget *w) {
            if (qobject_cast<TBaseData_Goods_DocuFrm *>(w) && ds->state() == db::DataSet::State::Insert)
                category = ds->value(QStringLiteral("fstrParentProduct")).toString();
            return 0;
        });
        list->actNew->trigger();
        QCOMPARE(category, QString());
        delete list.data();
    }

    // The warehouse page: a new stock row is read from its typed size, needs a warehouse, is
    // posted when the page changes; a row with stock shows it and is not deleted.
    void stockPage_data() { testsupport::addEngineRows(); }
    void stockPage()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        auto *card = new TBaseData_Goods_DocuFrm;
        db::DataSet *ds = card->dataSet();
        ds->open();
        // The data set is placed on FL0001 before the card is shown, so the card comes up on the
        // material that has stock.
        QVERIFY(ds->locate(QStringLiteral("fstrProductID"), QStringLiteral("FL0001")));
        card->show();
        // Opening stock is a use: code and units stay as they are.
        QVERIFY(!card->unitsChangeable());
        QVERIFY(!card->UnitCmb->isEnabled());
        card->PageCtl->setCurrentIndex(TBaseData_Goods_DocuFrm::WarehousePage);
        QCOMPARE(card->StockQry->recordCount(), 1);
        QCOMPARE(card->StockQry->value(QStringLiteral("KCSL")).toString(), QStringLiteral("12"));

        ScriptedDialogService dialogs;
        // The new row stays in Insert state through the size checks below; nothing is written
        // until the page is left with a warehouse chosen.
        card->StockAddAct->trigger();
        QCOMPARE(card->StockQry->state(), db::DataSet::State::Insert);
        QVERIFY(!card->StockGrd->columnByField(QStringLiteral("fstrproductstyle"))->isReadOnly());
        // The second number of the size decides the form: 787*4 is taken as sheets (张), 787*5000
        // as a roll (卷). Typing another size sets fstrBatch again, so the earlier result does not
        // stick.
        card->typeSize(QStringLiteral("787*4"));
        QCOMPARE(card->StockQry->value(QStringLiteral("fstrBatch")).toString(), QStringLiteral("张"));
        card->typeSize(QStringLiteral("787*5000"));
        QCOMPARE(card->StockQry->value(QStringLiteral("fstrproductstyle")).toString(), QStringLiteral("787*5000"));
        QCOMPARE(card->StockQry->value(QStringLiteral("fstrBatch")).toString(), QStringLiteral("卷"));
        // A size that is not numeric is refused with a message, and the row keeps the last valid
        // one, 787*5000.
        card->typeSize(QStringLiteral("78x*5000"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("无效规格")});
        QCOMPARE(card->StockQry->value(QStringLiteral("fstrproductstyle")).toString(), QStringLiteral("787*5000"));
        // Leaving the page without a warehouse is refused and keeps the row.
        card->PageCtl->setCurrentIndex(TBaseData_Goods_DocuFrm::PurchasePage);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("'仓库'不能为空"));
        QCOMPARE(card->StockQry->state(), db::DataSet::State::Insert);
        card->chooseWarehouse(QStringLiteral("01"), QStringLiteral("原料仓"));
        // With the warehouse set, changing the page posts the row: the state returns to Browse and
        // the query below finds the roll in StockInit.
        card->PageCtl->setCurrentIndex(TBaseData_Goods_DocuFrm::SalesPage);
        QCOMPARE(card->StockQry->state(), db::DataSet::State::Browse);
        QCOMPARE(QueryString(QStringLiteral("select fstrBatch from StockInit where fstrproductstyle = '787*5000'"),
                             QStringLiteral("fstrBatch")),
                 QStringLiteral("卷"));
        // The size can be typed only while the row is new; once posted, the same column is
        // read-only.
        QVERIFY(card->StockGrd->columnByField(QStringLiteral("fstrproductstyle"))->isReadOnly());

        // The row holding 12 stays, and says why.
        card->PageCtl->setCurrentIndex(TBaseData_Goods_DocuFrm::WarehousePage);
        QVERIFY(card->StockQry->locate(QStringLiteral("fstrproductstyle"), QStringLiteral("1000*3000")));
        // The answer must be given before the trigger, since the action runs to its end inside
        // that call. Even with a yes the row holding 12 stays, so two rows remain.
        dialogs.answerYesNo(true);
        card->StockDelAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), materials::StockRowHoldsStockMessage());
        QCOMPARE(card->StockQry->recordCount(), 2);
        QVERIFY(card->StockQry->locate(QStringLiteral("fstrproductstyle"), QStringLiteral("787*5000")));
        // The 787*5000 row was posted without a quantity, so the same yes deletes it and the count
        // drops from 2 to 1.
        dialogs.answerYesNo(true);
        card->StockDelAct->trigger();
        QCOMPARE(card->StockQry->recordCount(), 1);
        card->hide();
        delete card;
    }

    // Prices: the list chooses the box; the computed boxes show the purchase price until the
    // price look-ups are installed, the quotation price with its mark-up.
    void priceLists_data() { testsupport::addEngineRows(); }
    void priceLists()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        // This option is the mark-up in percent for the quotation price: 6800 plus 10 percent
        // gives the 7480 expected for list 02.
        OptionList.insert(QStringLiteral("YbszCbm5"), QStringLiteral("10"));
        auto *card = new TBaseData_Goods_DocuFrm;
        card->dataSet()->open();
        QVERIFY(card->dataSet()->locate(QStringLiteral("fstrProductID"), QStringLiteral("ZZ0001")));
        card->show();
        QCOMPARE(card->PriceListCmb->currentText(), QStringLiteral("采购价格"));
        // QCOMPARE needs both sides to have the same type, so the edit is cast to the QWidget
        // pointer that currentWidget returns.
        QCOMPARE(card->PriceStack->currentWidget(), static_cast<QWidget *>(card->InPriceEdt));
        card->choosePriceList(QStringLiteral("02"));
        QCOMPARE(card->PriceStack->currentWidget(), static_cast<QWidget *>(card->QuotePriceEdt));
        QCOMPARE(card->QuotePriceEdt->text().toDouble(), 7480.0);
        // The cost price carries no mark-up, so it equals the purchase price of 6800 although the
        // 10 percent option is still set.
        card->choosePriceList(QStringLiteral("04"));
        QCOMPARE(card->CostPriceEdt->text().toDouble(), 6800.0);
        card->choosePriceList(QStringLiteral("05"));
        QCOMPARE(card->PriceStack->currentWidget(), static_cast<QWidget *>(card->BatchOutPriceEdt));
        card->hide();
        delete card;
    }

    // The optional-suppliers dialog refuses OK without a price or a supplier; with both it adds
    // the row and stays open.
    // The main supplier's card is reached from the material card whether or not the user holds
    // the supplier list's Base_GysAct, as from the purchase documents: the card asks no right. It
    // shows on the material's supplier.
    void supplierCardAsksNoRight_data()
    {
        // Two engines times two states of the right give four rows, with names such as "sqlite no
        // right". The dialect is stored as a plain int, so the enum needs no registration with
        // Qt's type system.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("held");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const bool held : {true, false})
                QTest::addRow("%s %s", engine, held ? "right held" : "no right") << int(dialect) << held;
    }
    void supplierCardAsksNoRight()
    {
        QFETCH(bool, held);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        sdb.con().execute(QStringLiteral("insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0001', '纸张', 'GS')"));
        sdb.con().execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyName) values "
                                         "('GS0001', '0001', '纸业')"));
        // Stands in for the main window that carries the action Base_GysAct. It is declared before
        // the guard below, so the global pointer is cleared before this widget and its child
        // action are destroyed.
        QWidget main;
        auto *right = new QAction(QStringLiteral("供应商信息"), &main);
        right->setObjectName(QStringLiteral("Base_GysAct"));
        // A disabled action means the user does not hold the right. Both states must lead to the
        // same result.
        right->setEnabled(held);
        SetMainWindow(&main);
        // Registers a factory under the window's name, so that the supplier card can be created
        // when the material card asks for it.
        RegisterWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm"), WindowKind::Edit,
                       [] { return new TBaseData_SupplierCard_DocuFrm; });
        // The guard also runs when a check fails and returns early; otherwise the registry entry
        // and a pointer to a dead widget would reach the next test.
        const auto reset = qScopeGuard([] {
            SetMainWindow(nullptr);
            ClearWindowRegistry();
        });
        auto *card = new TBaseData_Goods_DocuFrm;
        db::DataSet *ds = card->dataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("fstrProductID"), QStringLiteral("ZZ0001")));
        QVERIFY(testsupport::activate(card));
        ScriptedDialogService dialogs;
        QString shownOn;
        // shownOn is filled only if the opened window really is a partner card, so it stays empty
        // when nothing or something else opens. The code is trimmed so that padding in the column
        // does not matter.
        dialogs.onModal([&](QWidget *w) {
            if (auto *supplier = qobject_cast<TPartnerCardFrm *>(w))
                shownOn = supplier->EdtDbs->dataSet()->value(QStringLiteral("fstrSupplyID")).toString().trimmed();
            return 0;
        });
        QTest::mouseClick(card->SupplyCardBtn, Qt::LeftButton);
        QCOMPARE(shownOn, QStringLiteral("GS0001"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        card->close();
        delete card;
    }

    void optionalSuppliers_data() { testsupport::addEngineRows(); }
    // The three OK clicks differ in one input each: a price of 6800 without a supplier, a supplier
    // without a price, then both. Only the last adds a row, and the dialog is still usable for the
    // checks that follow.
    void optionalSuppliers()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        auto *dlg = new TBaseData_OptionalProviderFrm;
        // The material is set before FormShow, after which the dialog shows its price unit and
        // offers its purchase price of 6800 as the starting price.
        dlg->setMaterial(QStringLiteral("ZZ0001"), QStringLiteral("元/吨"), 6800);
        dlg->FormShow();
        QCOMPARE(dlg->PriceLab->text(), QStringLiteral("元/吨"));
        QCOMPARE(dlg->PriceEdt->text(), QStringLiteral("6800"));
        ScriptedDialogService dialogs;
        dlg->OkBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("请选择供应商")});
        dlg->chooseSupplier(QStringLiteral("GS0001"), QStringLiteral("O'Neil 纸业"));
        dlg->PriceEdt->clear();
        dlg->OkBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("请输入价格"));
        QCOMPARE(dlg->ProviderQry->recordCount(), 0);
        dlg->PriceEdt->setText(QStringLiteral("6750.5"));
        dlg->OkBtn->click();
        QCOMPARE(dlg->ProviderQry->recordCount(), 1);
        QCOMPARE(dlg->ProviderQry->value(QStringLiteral("fstrSupplyName")).toString(), QStringLiteral("O'Neil 纸业"));
        QCOMPARE(dlg->ProviderQry->value(QStringLiteral("fdblProductPrice")).toDouble(), 6750.5);
        // A key typed into the supplier box clears the choice.
        QTest::keyClick(dlg->SupplyEdt, Qt::Key_A);
        QVERIFY(dlg->SupplyEdt->text().isEmpty());
        dlg->OkBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("请选择供应商"));
        dlg->DelAct->trigger();
        QCOMPARE(dlg->ProviderQry->recordCount(), 0);
        delete dlg;
    }

    // Category rights: buttons wait for a user; ">" with one tick adds the current category,
    // with several the ticked ones; adding twice leaves one row; "<<" clears.
    void categoryRights_data() { testsupport::addEngineRows(); }
    void categoryRights()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        sdb.con().execute(QStringLiteral("insert into productsort (ProductSortID, ProductSortName, SortDefault) values "
                                         "('0003', '油墨', 'YM')"));
        // User 7 is marked U and entry 8 is marked R; the user list shows only the former, hence
        // one row below.
        sdb.con().execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values "
                                         "(7, '张三', 'zhang', 'U'), (8, '管理员', 'admins', 'R')"));
        auto *w = new TBaseData_GoodsAssortPowerControl_ListRepFrm;
        w->FormShow();
        QCOMPARE(w->UserQry->recordCount(), 1);
        QVERIFY(!w->AddBtn->isEnabled());
        w->chooseCurrentUser();
        QVERIFY(w->AddBtn->isEnabled());
        QCOMPARE(w->PowerLab->text(), QStringLiteral("zhang的商品列表"));
        // The tick is on the first row while the cursor moves to 0002. With a single tick the
        // cursor wins, so 0002 is added and the ticked category is not.
        w->SortGrd->setTicked(0, true);
        QVERIFY(w->SortQry->locate(QStringLiteral("ProductSortID"), QStringLiteral("0002")));
        w->AddBtn->click();
        QCOMPARE(w->PowerQry->recordCount(), 1);
        QCOMPARE(w->PowerQry->value(QStringLiteral("ProductSortID")).toString(), QStringLiteral("0002"));
        // The first tick is still set, so two rows are ticked now and the ticked ones are added.
        // Together with 0002 from before that makes three rows; falling back to the current row
        // would have left one.
        w->SortGrd->setTicked(2, true);
        w->AddBtn->click();
        QCOMPARE(w->PowerQry->recordCount(), 3);
        // All three categories are granted already, so adding everything must not create
        // duplicates.
        w->AddAllBtn->click();
        QCOMPARE(w->PowerQry->recordCount(), 3);
        QVERIFY(w->PowerQry->locate(QStringLiteral("ProductSortID"), QStringLiteral("0003")));
        // Removes just the row the cursor was placed on, 0003, which leaves two.
        w->DelBtn->click();
        QCOMPARE(w->PowerQry->recordCount(), 2);
        w->DelAllBtn->click();
        QCOMPARE(w->PowerQry->recordCount(), 0);
        delete w;
    }

    // The rights window's help names the user list's columns as the window shows them.
    void categoryRightsHelpNamesItsColumns()
    {
        // The help page is read from the source tree, so TAVREL_SOURCE_DIR has to be set; when it
        // is empty, the path is taken from the working directory.
        QFile page(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR"))
                       .filePath(QStringLiteral("resources/help/BaseData_GoodsAssortPowerControl_ListRepFrm.htm")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Tags are removed first, so markup around a column name can neither break the match nor
        // end up in the captured names.
        const QString text = QString::fromUtf8(page.readAll()).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // The full-width brackets are ordinary characters to the pattern and the half-width ones
        // form the group, which therefore holds the text up to the first closing full-width
        // bracket.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("用户列表（([^）]*)）")).match(text);
        QVERIFY(m.hasMatch());
        // The window is neither shown nor given a connection, because its columns are already
        // there after construction.
        auto *w = new TBaseData_GoodsAssortPowerControl_ListRepFrm;
        QStringList shown;
        for (int c = 0; c < w->UserGrd->columnCount(); ++c)
            if (w->UserGrd->column(c)->isVisible())
                shown << w->UserGrd->column(c)->title();
        delete w;
        // Comparing lists makes the order and the number of columns count as well as their titles.
        QCOMPARE(m.captured(1).split(QStringLiteral("、")), shown);
    }

    // A new material typed in its card: the proposed code follows the group chosen last; a
    // purchased material without its main supplier is refused naming the box "主要供应商"; one
    // counted in sheets keeps the grammage typed for it.
    void newSheetMaterialTyped_data() { testsupport::addEngineRows(); }
    void newSheetMaterialTyped()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        addRows(sdb.con());
        ScriptedDialogService dialogs;
        auto *card = new TBaseData_Goods_DocuFrm;
        // Deletes the card on every way out of the test. It is declared after the dialogs object,
        // so the card goes first while the dialogs can still answer.
        auto cleanup = qScopeGuard([card] { delete card; });
        db::DataSet *ds = card->dataSet();
        ds->open();
        QVERIFY(testsupport::activate(card));
        card->AddBtn->click();
        QCOMPARE(ds->state(), db::DataSet::State::Insert);
        // Selects an entry with the arrow keys, as a user would, looking it up by item data or by
        // text. The limit of 20 presses ends the loop when the keys do not move the selection, and
        // the final compare then reports it.
        auto choose = [](QComboBox *box, const QString &text, bool byData) {
            const int to = byData ? box->findData(text) : box->findText(text);
            QVERIFY2(to >= 0, qPrintable(text));
            box->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 20 && box->currentIndex() != to; ++i)
                testsupport::pressKey(box->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(box->currentIndex(), to);
        };
        choose(card->SortCmb, QStringLiteral("0001"), true);
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("ZZ0002"));
        // Choosing another group proposes the code again: ZZ0002 gives way to FL0002, and no trace
        // of the first choice may remain.
        choose(card->SortCmb, QStringLiteral("0002"), true);
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("FL0002"));
        QTest::mouseClick(card->ProductNameEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("白板纸"));
        // The unit from the drop-down's list (opened with Alt+Down), with the mouse.
        const int sheets = card->UnitCmb->findText(QStringLiteral("张"));
        QVERIFY(sheets >= 0);
        card->UnitCmb->setFocus(Qt::MouseFocusReason);
        testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
        // The list may open with a delay, so the test waits for it; before that its rows have no
        // dependable position to click on.
        QTRY_VERIFY(card->UnitCmb->view()->isVisible());
        QAbstractItemView *units = card->UnitCmb->view();
        // visualRect is given in viewport coordinates, so the click has to go to the viewport and
        // not to the view itself.
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, units->visualRect(units->model()->index(sheets, 0)).center());
        QTRY_VERIFY(!units->isVisible());
        QCOMPARE(ds->value(QStringLiteral("fstrProductUnit")).toString(), QStringLiteral("张"));
        QTest::mouseClick(card->XsEdt, Qt::LeftButton);
        QTest::keyClick(card->XsEdt, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("250"));
        // Tab leaves the box and so hands over the typed 250. The click() call on the save button
        // does not move the focus and would not do this.
        testsupport::pressKey(Qt::Key_Tab);
        card->SaveBtn->click();
        // The refusal leaves the new row open for editing, so adding the supplier and saving again
        // is enough and the grammage need not be retyped.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("'主要供应商'不能为空")});
        card->chooseSupplier(QStringLiteral("GS0001"), QStringLiteral("纸业"));
        card->SaveBtn->click();
        QCOMPARE(ds->state(), db::DataSet::State::Browse);
        auto r = sdb.con().exec(QStringLiteral("select fdblXs, fstrProductUnit from Product where fstrProductID = 'FL0002'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 250.0);
        QCOMPARE(r.value(1).toString(), QStringLiteral("张"));
    }

    // The simple edition: "PR" codes, a "新增" row that edits the categories, no tax codes, no
    // stock flag and no purchase analysis; its list edits the categories from the bottom strip.
    void simpleEdition()
    {
        // This test has no data rows, so the scratch database is opened directly, for SQLite
        // alone, and its success is checked by hand.
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        UseConnection use(sdb.con());
        // The edition has to be set before the list is built: the category button is checked right
        // after construction.
        SetEdition(Edition::Simple);
        NewRowMarker = QStringLiteral("新增");
        addRows(sdb.con());
        auto *list = new TBaseData_GoodsInfo_ListRepFrm;
        QVERIFY(list->SortBtn);
        list->FormShow();
        // The card comes from the list, so only the list is deleted at the end.
        auto *card = list->card();
        card->show();
        QCOMPARE(card->SortCmb->itemText(card->SortCmb->count() - 1), QStringLiteral("新增"));
        QVERIFY(!card->ScChk->isVisibleTo(card));
        QVERIFY(!card->CgTaxCmb->isVisibleTo(card));
        QVERIFY(!card->AnalysisBtn->isVisibleTo(card));
        card->AddBtn->click();
        QCOMPARE(card->dataSet()->state(), db::DataSet::State::Insert);
        QCOMPARE(card->dataSet()->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("PR0001"));
        // A new material is marked as purchased with -1, while the seed rows use 1; code that
        // tests this flag should compare with zero and not with 1.
        QCOMPARE(card->dataSet()->value(QStringLiteral("fbitCg")).toInt(), -1);
        card->chooseCategory(QStringLiteral("0002"));
        // The simple edition's code does not depend on the category: choosing 0002 changes the
        // category name but leaves PR0001 in place.
        QCOMPARE(card->dataSet()->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("PR0001"));
        QCOMPARE(card->dataSet()->value(QStringLiteral("fstrparentproductname")).toString(), QStringLiteral("辅料"));
        // Drops the unsaved new material, so the card is hidden with no edit pending.
        card->dataSet()->cancel();
        card->hide();
        delete list;
    }

    // Copying (on the server in the full edition, in the program in the simple one): the card
    // then edits the copy; a failure says so and stays.
    void copyFromCard_data() { testsupport::addEngineRows(); }
    void copyFromCard()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        // Each engine covers one way of copying: SQLite runs the simple edition's copy in the
        // program, the other row the full edition's copy on the server.
        if (sdb.con().dialect() == db::Dialect::SQLite)
            SetEdition(Edition::Simple);
        addRows(sdb.con());
        auto *card = new TBaseData_Goods_DocuFrm;
        db::DataSet *ds = card->dataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("fstrProductID"), QStringLiteral("ZZ0001")));
        card->show();
        QVERIFY(card->CopyBtn->isEnabled());
        ScriptedDialogService dialogs;
        card->CopyBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList());
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("ZZ0002"));
        QCOMPARE(ds->state(), db::DataSet::State::Edit);
        QCOMPARE(ds->value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("157克双铜纸"));
        // Leaves only the edit. The copy was already stored before it was opened for editing, so
        // the card still stands on ZZ0002 afterwards.
        ds->cancel();
        // Without a prefix in its category no new code can be formed, which forces the failure.
        // The card then has to report it and stay on the material it was showing.
        sdb.con().execute(QStringLiteral("update productsort set SortDefault = null where ProductSortID = '0001'"));
        card->CopyBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{materials::CopyFailedMessage()});
        QCOMPARE(ds->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("ZZ0002"));
        card->hide();
        delete card;
    }
};

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file and not in a header.
TAVREL_TEST(MaterialWindowsTest);
#include "MaterialWindowsTest.moc"
