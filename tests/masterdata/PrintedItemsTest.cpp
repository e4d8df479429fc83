/*
 * Checks the printed-item pickers, the size picker, the category dialogs and the common sizes list
 * against real scratch databases, on SQLite and PostgreSQL for nearly every database test. A
 * typical test opens a scratch database, makes it the common connection, seeds it, registers the
 * windows, then drives a form and reads the result both from the form's dataset and by plain SQL.
 * The helper objects undo their set-up in their destructors, so their declaration order matters:
 * database, connection, windows, then scripted dialogs. Modal windows are answered by callbacks
 * given to the dialog service beforehand. Login date and edition are global state, reset around
 * each test row.
 */
#include "core/CommonSql.h"
#include "core/DisplayParameters.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_CommonUseStandards_ListFrm.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_ProductRules.h"
#include "masterdata/Choice_SelStyle.h"
#include "masterdata/Syst_DailyStyleEdtFrm.h"
#include "masterdata/Syst_DailyStyle_Rules.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Makes a scratch connection the program's common one for the length of a scope. Declare it after
// the database, so that the pointer is reset before the connection it names is destroyed, also
// when a failed check returns early.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Two customers with items in a small category tree, a frozen customer, sizes of both uses, a
// general catalogue, and the sales-order and job-ticket line tables the in-use test reads.
void seed(db::Connection &con)
{
    // Later checks count on these numbers: five customer items, three of them of C1, two general
    // items, five categories and five sizes, two for 销售 and three for 生产. A row added here changes
    // the expected counts and possibly the next serials.
    const char *rows[] = {
        "insert into Customer (fstrCustomerID, fstr7, fstrCustomerName, FbitDongJie) values ('C1', '客户', '华南食品', 0)",
        "insert into Customer (fstrCustomerID, fstr7, fstrCustomerName, FbitDongJie) values ('C2', '客户', '绿源茶业', 0)",
        "insert into Customer (fstrCustomerID, fstr7, fstrCustomerName, FbitDongJie) values ('C3', '客户', '冻结客户', 1)",
        "insert into Psort (PsortId, PsortName) values ('01', '包装类')",
        "insert into Psort (PsortId, PsortName) values ('0101', '纸箱')",
        "insert into Psort (PsortId, PsortName) values ('0102', '彩盒')",
        "insert into Psort (PsortId, PsortName) values ('02', '标签类')",
        "insert into Psort (PsortId, PsortName) values ('03', '空分类')",
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)"
        " values ('C1-250105-00001', '月饼礼盒', 'C1', '0102', '200*150*80', '个', '烫金', '茶叶礼盒')",
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)"
        " values ('C1-250105-00002', '饼干外箱', 'C1', '0101', 'A4', '个', '五层', '')",
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)"
        " values ('C1-250312-00007', 'A4瓶贴', 'C1', '02', '60*40', '张', '', '')",
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)"
        " values ('C2-250210-00041', '茶叶罐标签', 'C2', '02', '90*60', '张', '', '')",
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)"
        " values ('C3-250210-00001', '冻结印件', 'C3', '02', '90*60', '张', '', '')",
        "insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpSortID, fstrCpStyle, fstrCpUnit) values ('250101-00001', '彩盒', '0102', '200*150*80', '个')",
        "insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpSortID, fstrCpStyle, fstrCpUnit) values ('250101-00003', '瓦楞纸箱', '0101', '400*300', '个')",
        "insert into Base_CpNameDetail (fstrCpid, fstr1) values ('250101-00003', '面纸')",
        "insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1)"
        " values ('A4彩页', '销售', '彩页', 210, 297, 0, 889, 1194, 4, 4, 44.4, 59.7)",
        "insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1)"
        " values ('茶叶礼盒', '销售', '盒', 200, 150, 80, 787, 1092, 1, 2, 0, 0)",
        "insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1)"
        " values ('大16K', '生产', '', 210, 285, 0, 787, 1092, 0, 16, 0, 0)",
        "insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1)"
        " values ('正度对开', '生产', '', 546, 787, 0, 787, 1092, 0, 2, 0, 0)",
        "insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1)"
        " values ('高210盒', '生产', '', 100, 100, 210, 787, 1092, 0, 8, 0, 0)",
    };
    // The literals are narrow strings with Chinese text, so they are decoded as UTF-8 explicitly;
    // the file has to stay UTF-8 encoded.
    for (const char *s : rows)
        con.execute(QString::fromUtf8(s));
}

// Walks the whole dataset and leaves it at the end. A caller that needs a current row afterwards
// has to locate it or move there again.
QStringList listed(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(field).toString();
    return out;
}

// Gives -1 when the query returns no row, so an empty result cannot be mistaken for an expected
// count of 0.
int count(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toInt() : -1;
}

// Registers the windows for one test and takes them down again. Declared after UseConnection, it
// is destroyed first, so the forms go while the common connection is still set.
struct Windows
{
    Windows() { RegisterMasterDataWindows(); }
    ~Windows()
    {
        // Clearing the registry is not relied on for the three forms below, which are reached
        // through their own accessor functions and deleted by hand so that none carries its state
        // into the next test.
        ClearWindowRegistry();
        delete PrintingSortForm();
        delete AlterAssortForm();
        delete SelStyleForm();
    }
};

// Supplies a main window that has just the named actions, for code that enables its buttons after
// an action of the main window.
struct FakeMainWindow
{
    QWidget window;
    explicit FakeMainWindow(const QStringList &actions)
    {
        // Each action is a child of the window and so is destroyed with it. The object name is set
        // as well as the text, because an action's text is no key to find it by.
        for (const QString &name : actions) {
            auto *a = new QAction(name, &window);
            a->setObjectName(name);
        }
        SetMainWindow(&window);
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the window still exists.
    ~FakeMainWindow() { SetMainWindow(nullptr); }
};

// Opens the customer picker for one customer. The customer is set before show(), since the tests
// read the list and the button states straight afterwards; calling it again switches the picker to
// another customer.
TChoice_Product1Frm *customerPicker(const QString &id, const QString &name)
{
    auto *p = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    p->CustomerId = id;
    p->CustomerName = name;
    p->show();
    return p;
}

// Makes the category with this code current and returns null when the tree lacks it, which is why
// callers wrap it in QVERIFY. It only sets the current node; a test that wants the list filtered
// calls SortTreeClick itself.
QTreeWidgetItem *node(widgets::CategoryTree *tree, const QString &code)
{
    QTreeWidgetItem *n = tree->findNode(code);
    if (n)
        tree->setCurrentItem(n);
    return n;
}
} // namespace

// Qt Test runs each private slot as a test, once for each row its matching _data slot adds, with
// init and cleanup around every row. The tests share no database content: each one seeds what it
// needs and may change it freely.
class PrintedItemsTest : public QObject
{
    Q_OBJECT
private slots:
    // The category tree's refusals go through the dialog service, as in the program.
    void initTestCase() { ApplyDisplayParametersToWidgets(); }
    // Runs before every data row. The fixed login date is where the 261213 in the expected new
    // codes comes from: 2026-12-13 written as yymmdd.
    void init()
    {
        SetEdition(Edition::Full);
        LoginDate = QDate(2026, 12, 13);
    }
    // Runs after every row, also when a check failed and the test returned early, so a test may
    // switch to the simple edition without switching back.
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
    }

    // The serial is read from the last five characters, or from the whole text if it is shorter:
    // C1-250105-00007 style codes give 7 and then 00008, while 12 gives 00013. Text that is no
    // number counts as zero.
    void serials_data()
    {
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << "" << "00001";
        QTest::newRow("customer code") << "KH0001-250105-00007" << "00008";
        QTest::newRow("short code") << "12" << "00013";
        // 99999 plus one is 100000, of which five digits are kept: the serial stays five wide and
        // starts again at 00000.
        QTest::newRow("wraps") << "C1-250101-99999" << "00000";
        QTest::newRow("not a number") << "C1-250101-0000X" << "00001";
    }
    void serials()
    {
        QFETCH(QString, highest);
        QFETCH(QString, next);
        QCOMPARE(printed::NextSerial(highest), next);
    }

    void sizeTexts_data()
    {
        QTest::addColumn<QList<double>>("v"); // width, length, height, fdbl2, fdbl1, klwidth, kllength
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("material");
        // A height of 0 drops the third part of the style text. With no machine size of its own
        // (both values 0) the row falls back to the material size, 787*1092.
        QTest::newRow("flat") << QList<double>{210, 285, 0, 0, 0, 787, 1092} << "210*285" << "787*1092" << "787*1092";
        QTest::newRow("box") << QList<double>{200, 150, 80, 54.6, 78.7, 787, 1092} << "200*150*80" << "54.6*78.7" << "787*1092";
        // Decimals appear without padding. A machine size of 0 and 5 is not shown as 0*5: one
        // missing side is enough to fall back to the material size, which is 0*0 in this row.
        QTest::newRow("decimals") << QList<double>{210.5, 297, 0.25, 0, 5, 0, 0} << "210.5*297*0.25" << "0*0" << "0*0";
    }
    void sizeTexts()
    {
        QFETCH(QList<double>, v);
        QFETCH(QString, style);
        QFETCH(QString, machine);
        QFETCH(QString, material);
        // The style takes the first three values, the machine size its own pair followed by the
        // material pair as fallback, and the material size the last pair.
        QCOMPARE(printed::StyleText(v[0], v[1], v[2]), style);
        QCOMPARE(printed::MachineSizeText(v[3], v[4], v[5], v[6]), machine);
        QCOMPARE(printed::MaterialSizeText(v[5], v[6]), material);
    }

    // A customer's first item gets serial one; later ones continue the customer's highest code
    // with the login date, whatever date that code carries. Other customers do not count.
    void newCodes_data() { testsupport::addEngineRows(); }
    void newCodes()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        seed(sdb.con());
        const QDate day(2026, 12, 13);
        using printed::Catalogue;
        // C1's highest code is C1-250312-00007, so serial 8 follows; the 250312 in it is replaced
        // by the login date and does not restart the count.
        QCOMPARE(printed::NewItemCode(sdb.con(), Catalogue::Customer, QStringLiteral("C1"), day), QStringLiteral("C1-261213-00008"));
        QCOMPARE(printed::NewItemCode(sdb.con(), Catalogue::Customer, QStringLiteral("C2"), day), QStringLiteral("C2-261213-00042"));
        // C9 has no items, and is no seeded customer either, so numbering starts at one.
        QCOMPARE(printed::NewItemCode(sdb.con(), Catalogue::Customer, QStringLiteral("C9"), day), QStringLiteral("C9-261213-00001"));
        // The general catalogue has its own table and count: 250101-00003 is its highest, giving
        // 00004. It takes no customer, hence the empty argument.
        QCOMPARE(printed::NewItemCode(sdb.con(), Catalogue::General, {}, day), QStringLiteral("261213-00004"));
    }

    // The customer picker lists that customer's items only and returns the chosen row.
    void customerPickerReturnsTheCustomersItems_data()
    {
        // Tests with columns of their own have to add the dialect column themselves, where
        // addEngineRows serves those without. The test bodies do not fetch it.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QStringList>("codes");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // The order is by name, not by code: A4瓶贴, 月饼礼盒, 饼干外箱. This is code point order (月
            // U+6708 before 饼 U+997C) and has to be the same on both engines; sorting by pinyin
            // would swap the last two.
            QTest::addRow("%s C1", e) << d << "C1" << QStringList{"C1-250312-00007", "C1-250105-00001", "C1-250105-00002"};
            QTest::addRow("%s C2", e) << d << "C2" << QStringList{"C2-250210-00041"};
            QTest::addRow("%s none", e) << d << "C9" << QStringList{};
        }
    }
    void customerPickerReturnsTheCustomersItems()
    {
        QFETCH(QString, customer);
        QFETCH(QStringList, codes);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = customerPicker(customer, QStringLiteral("客户"));
        // show() only asks for the window; on a real window system it appears a little later.
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QCOMPARE(p->windowTitle(), QStringLiteral("印件名称"));
        // Sorted by name, as the list is reopened.
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCpid")), codes);
        // With no rows there is nothing to pick, so the remaining checks do not apply.
        if (codes.isEmpty()) {
            p->close();
            return;
        }
        // The double click below is emitted by hand and no mouse touches the grid, so the test
        // first moves the dataset to the row it is going to name.
        p->SelQry->last();
        emit p->ItemGrd->cellDoubleClicked(codes.size() - 1, 1);
        QCOMPARE(p->result(), int(QDialog::Accepted));
        // Accepting must leave the dataset on the chosen row, because callers read the picked item
        // from there.
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpid")).toString(), codes.last());
        QVERIFY(!p->SelQry->value(QStringLiteral("fstrCpName")).toString().isEmpty());
        QVERIFY(!p->SelQry->value(QStringLiteral("fstrCpUnit")).toString().isEmpty());
    }

    // The size column shows the picked common size's name; the filters replace each other.
    void customerPickerFilters_data() { testsupport::addEngineRows(); }
    void customerPickerFilters()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-250105-00001")));
        // The shown size is the item's size followed by the size name in brackets. The next item
        // has an empty size name and so shows A4 without brackets.
        QCOMPARE(p->SelQry->value(QStringLiteral("ShowStyle")).toString(), QStringLiteral("200*150*80[茶叶礼盒]"));
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-250105-00002")));
        QCOMPARE(p->SelQry->value(QStringLiteral("ShowStyle")).toString(), QStringLiteral("A4"));

        // A category shows its items and those of its sub-categories.
        QVERIFY(node(p->SortTree, QStringLiteral("01")));
        p->SortTreeClick();
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCpid")), (QStringList{"C1-250105-00001", "C1-250105-00002"}));
        // The name box replaces the category filter, the size box the name filter.
        p->NameFindEdt->setText(QStringLiteral("A4"));
        // A4瓶贴 is in category 02, so it can only turn up here if the filter on category 01 is
        // gone.
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCpid")), QStringList{"C1-250312-00007"});
        p->StyleFindEdt->setText(QStringLiteral("A4"));
        // Typing in one box has to empty the other. Were both filters kept, the list would be
        // empty, since A4瓶贴 measures 60*40 and the only A4 item has another name.
        QVERIFY(p->NameFindEdt->text().isEmpty());
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCpid")), QStringList{"C1-250105-00002"});
        // The remark search finds 烫金 on an item whose size is not A4, which shows that the size
        // filter was replaced too.
        p->RemarkFindEdt->setText(QStringLiteral("烫"));
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCpid")), QStringList{"C1-250105-00001"});
        p->RemarkFindEdt->clear();
        QCOMPARE(p->SelQry->recordCount(), 3);
        p->NameFindEdt->setText(QStringLiteral("礼"));
        // Showing all has to empty the search box as well as the list's filter, or the box would
        // claim a filter that no longer applies.
        p->ShowAllBtn->click();
        QCOMPARE(p->SelQry->recordCount(), 3);
        QVERIFY(p->NameFindEdt->text().isEmpty());
        p->close();
    }

    // New items: the category must be a leaf; the panel's checks; the stored row.
    void newItem_data()
    {
        // An empty message stands for a successful save. The other rows name the one message that
        // has to appear.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            auto row = [&](const char *tag, const char *cat, const QString &name, const QString &size, const QString &unit,
                           const QString &msg) {
                QTest::addRow("%s %s", e, tag) << d << QString::fromLatin1(cat) << name << size << unit << msg;
            };
            // The name carries spaces and the size an ideographic full stop, as a Chinese input
            // method types it; the stored row has to hold 新纸箱 and 300.5*200.
            row("stored", "0101", QStringLiteral(" 新纸箱 "), QStringLiteral("300。5*200"), QStringLiteral("个"), {});
            row("no category", "", QStringLiteral("x"), {}, QStringLiteral("个"), QStringLiteral("请选择分类"));
            row("parent category", "01", QStringLiteral("x"), {}, QStringLiteral("个"), QStringLiteral("请选择具体的分类"));
            row("no name", "0101", {}, {}, QStringLiteral("个"), QStringLiteral("'印件名称'不能为空"));
            row("no unit", "0101", QStringLiteral("x"), {}, {}, QStringLiteral("'单位'不能为空"));
            // Name and size equal those of C1-250105-00002 while the unit differs, so the unit
            // does not make an item distinct.
            row("same name and size", "0101", QStringLiteral("饼干外箱"), QStringLiteral("A4"), QStringLiteral("箱"),
                QStringLiteral("此名称规格存在，请修改名称"));
        }
    }
    void newItem()
    {
        QFETCH(QString, category);
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        ScriptedDialogService dialogs;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        // With no category code the tree is left without a choice made by the test, which is the
        // case the first message covers.
        if (!category.isEmpty())
            QVERIFY(node(p->SortTree, category));
        p->NewBtn->click();
        // The two category messages come from the new button, before the panel opens. The other
        // messages come from the save button and leave the panel open for correction.
        if (message.startsWith(QStringLiteral("请选择"))) {
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{message});
            QVERIFY(!p->NewPnl->isVisible());
            return;
        }
        QVERIFY(p->NewPnl->isVisible());
        // The code is proposed when the panel opens and is read-only: C1's highest serial 7 plus
        // one, with the login date.
        QCOMPARE(p->CodeEdt->text(), QStringLiteral("C1-261213-00008"));
        QVERIFY(p->CodeEdt->isReadOnly());
        p->NameEdt->setText(name);
        p->SizeEdt->setText(size);
        p->UnitEdt->setText(unit);
        p->RemarkEdt->setText(QStringLiteral("备注"));
        p->SaveBtn->click();
        // Counted after the save attempt over all customers: the five seeded items stay five when
        // the save is refused and become six when it succeeds.
        const int items = count(sdb.con(), QStringLiteral("select count(*) from Base_CpName"));
        if (!message.isEmpty()) {
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{message});
            QVERIFY(p->NewPnl->isVisible());
            QCOMPARE(items, 5);
            return;
        }
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).isEmpty());
        QVERIFY(!p->NewPnl->isVisible());
        QCOMPARE(items, 6);
        // Positioned on the new item; name trimmed, full stop stored as a dot, customer kept.
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpid")).toString(), QStringLiteral("C1-261213-00008"));
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpName")).toString(), QStringLiteral("新纸箱"));
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpStyle")).toString(), QStringLiteral("300.5*200"));
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpSortID")).toString(), QStringLiteral("0101"));
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCustomerid")).toString(), QStringLiteral("C1"));
        // The customer's name is stored with the item too, taken from the name the picker was
        // opened with.
        QCOMPARE(p->SelQry->value(QStringLiteral("fstr4")).toString(), QStringLiteral("华南食品"));
        p->close();
    }

    // The size button writes the picked sales size and its name into the panel.
    void sizeButton_data() { testsupport::addEngineRows(); }
    void sizeButton()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        // 0102 has no sub-categories; without such a leaf the new button would refuse and the
        // panel would not open.
        QVERIFY(node(p->SortTree, QStringLiteral("0102")));
        p->NewBtn->click();
        ScriptedDialogService dialogs;
        QString sizeUse;
        // The callback takes the place of the user in the modal window: it picks a row and returns
        // the dialog result. The size use is copied out and compared later, because QCOMPARE
        // returns without a value and this lambda returns int.
        dialogs.onModal([&](QWidget *w) {
            auto *s = qobject_cast<TChoice_SelStyleFrm *>(w);
            sizeUse = s->SizeUse;
            // The list is loaded by showing the window, so this has to come before locate; the row
            // stays current after hide, and that is where the panel reads the size.
            s->show();
            s->SelQry->locate(QStringLiteral("fstrStyleName"), QStringLiteral("茶叶礼盒"));
            s->hide();
            return int(QDialog::Accepted);
        });
        p->SizeBtn->click();
        QCOMPARE(sizeUse, QStringLiteral("销售"));
        // The seeded size is 200 wide, 150 long and 80 high, hence the three parts.
        QCOMPARE(p->SizeEdt->text(), QStringLiteral("200*150*80"));
        QCOMPARE(p->SizeNameLbl->text(), QStringLiteral("茶叶礼盒"));
        p->close();
    }

    // A frozen customer's items are listed and returned, but not added or deleted.
    // The clerk takes an item with the keys: Down to it in the list and Enter take it, as a
    // double click does.
    void enterTakesTheItem_data() { testsupport::addEngineRows(); }
    void enterTakesTheItem()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("客户"));
        QVERIFY(QTest::qWaitForWindowExposed(p));
        widgets::GridView *view = p->ItemGrd->view();
        // A real click on the first row gives the list the keyboard focus and a known starting
        // row; without it Down could start anywhere.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(p->ItemGrd->model()->index(0, 2)).center());
        // The keys go to whichever widget has the focus, not to a fixed one, so the test also
        // fails if the focus is somewhere a clerk would not expect.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->result(), int(QDialog::Accepted));
        // One step down from A4瓶贴 in name order is 月饼礼盒.
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpid")).toString(), QStringLiteral("C1-250105-00001"));
    }

    // Down from a find box goes into the list at the row it shows, not on to the next find box:
    // a name typed, Down and Enter take the item found.
    void downFromFindBoxIntoList_data() { testsupport::addEngineRows(); }
    void downFromFindBoxIntoList()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("客户"));
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // Each box is tried in turn; clicking the next one also takes the focus back out of the
        // list.
        for (QLineEdit *box : {p->NameFindEdt, p->StyleFindEdt, p->RemarkFindEdt}) {
            QVERIFY(box);
            QTest::mouseClick(box, Qt::LeftButton);
            // Focus may change a moment after the click, so this waits for it instead of checking
            // once.
            QTRY_COMPARE(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_Down);
            // On failure the message names the box and the widget that got the focus, or none,
            // which would otherwise be hard to tell from a failed loop pass.
            QVERIFY2(QApplication::focusWidget() == p->ItemGrd->view(),
                     qPrintable(box->objectName() + QStringLiteral(" -> ")
                                + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"))));
        }
        QTest::mouseClick(p->NameFindEdt, Qt::LeftButton);
        // Only 饼干外箱 contains the typed text, so the list has one row. Down must enter at that row,
        // since Enter then takes it without any further movement.
        testsupport::typeKeys(QStringLiteral("饼干"));
        QTest::keyClick(p->NameFindEdt, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpid")).toString(), QStringLiteral("C1-250105-00002"));
    }

    void frozenCustomer_data() { testsupport::addEngineRows(); }
    void frozenCustomer()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        ScriptedDialogService dialogs;
        auto *p = customerPicker(QStringLiteral("C3"), QStringLiteral("冻结客户"));
        // The frozen customer's one item is still listed; freezing limits changes, not choosing.
        QCOMPARE(p->SelQry->recordCount(), 1);
        QVERIFY(!p->NewBtn->isEnabled());
        QVERIFY(!p->DeleteItemAct->isEnabled());
        QVERIFY(!p->ModifyItemAct->isEnabled());
        // Triggering a disabled action does nothing, so the handler is called directly: it has to
        // refuse by itself and not rely on the action being disabled.
        p->DeleteItemClick();
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Base_CpName where fstrCustomerid = 'C3'")), 1);
        p->BtnOk->click();
        QCOMPARE(p->result(), int(QDialog::Accepted));
        // Another customer of the same picker may add again.
        p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        // The button state belongs to the customer shown, so it has to be worked out afresh when
        // the picker is opened for another one.
        QVERIFY(p->NewBtn->isEnabled());
        p->close();
    }

    // An item that something refers to is refused with the reason; nothing is deleted.
    void deleteInUseIsRefused_data()
    {
        // Each row adds one record that refers to the item and gives the message that names it.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("message");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // The bill type PKD has to be turned into its name, 成品入库单, while the bill number is
            // quoted as stored.
            QTest::addRow("%s stock movement", e)
                << d
                << "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fstrProductID, fdblSl) values ('PKD', 'PKD0001', 'C1-250105-00002', 5)"
                << "产品已被系统调用,详情:成品入库单 单号PKD0001";
            // It is the quantity of 3 that blocks the delete. The delete test further down shows
            // that an opening stock row with quantity 0 does not.
            QTest::addRow("%s opening stock", e)
                << d << "insert into CpStockInit (fstrProductID, Fdblqcsl) values ('C1-250105-00002', 3)"
                << "产品已被系统调用,详情:期初库存中数据不为零";
            QTest::addRow("%s order line", e) << d << "insert into OperationDetail (YWD, fintOrder, FstrproductId) values ('3202612000001', 1, 'C1-250105-00002')"
                                              << "产品已被销售订单调用,详情:单号3202612000001";
            QTest::addRow("%s job ticket", e) << d << "insert into WorkbillProduct (GZD, fintOrder, FstrproductId) values ('4202612000002', 1, 'C1-250105-00002')"
                                              << "产品已被印刷工单调用,详情:单号4202612000002";
        }
    }
    void deleteInUseIsRefused()
    {
        QFETCH(QString, reference);
        QFETCH(QString, message);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        // The reference is added before the delete is tried, and to an item that the seed leaves
        // unreferenced, so the refusal can only come from this record.
        sdb.con().execute(reference);
        Windows windows;
        ScriptedDialogService dialogs;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-250105-00002")));
        p->DeleteItemAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{message});
        // The in-use test comes before the question: a user is not asked to confirm a delete that
        // cannot happen.
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::YesNo).isEmpty());
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Base_CpName where fstrCpid = 'C1-250105-00002'")), 1);
        QCOMPARE(p->SelQry->recordCount(), 3);
        p->close();
    }

    // Deleting asks first; the item, its empty stock rows and its picture go together.
    void deleteAsksAndRemovesTheStockRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("answer");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s yes", e) << d << true;
            QTest::addRow("%s no", e) << d << false;
        }
    }
    void deleteAsksAndRemovesTheStockRows()
    {
        QFETCH(bool, answer);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        auto &con = sdb.con();
        // A stock row with quantity 0 does not count as use and has to go with the item. The row
        // of the other item below must survive, which catches a delete that is not limited to one
        // code.
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, Fdblqcsl) values ('C1-250105-00002', 0)"));
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, Fdblqcsl) values ('C1-250105-00001', 0)"));
        con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fstrCpid) values ('C1-250105-00002')"));
        Windows windows;
        ScriptedDialogService dialogs;
        // The answer is set before the delete is triggered, because the question is asked and
        // answered inside that call.
        dialogs.answerYesNo(answer);
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-250105-00002")));
        p->DeleteItemAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo).size(), 1);
        // Answering no keeps the item and both dependent rows, so one expected number, 0 or 1,
        // serves all three counts.
        const int left = answer ? 0 : 1;
        QCOMPARE(count(con, QStringLiteral("select count(*) from Base_CpName where fstrCpid = 'C1-250105-00002'")), left);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CpStockInit where fstrProductID = 'C1-250105-00002'")), left);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Base_CpNameDetail1 where fstrCpid = 'C1-250105-00002'")), left);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CpStockInit where fstrProductID = 'C1-250105-00001'")), 1);
        QCOMPARE(p->SelQry->recordCount(), 3 - (answer ? 1 : 0));
        p->close();
    }

    // A delete that fails part-way leaves the stock rows and the item as they were.
    void deleteIsOneTransaction_data() { testsupport::addEngineRows(); }
    void deleteIsOneTransaction()
    {
        // Checks the delete ends its own transaction: a database of its own.
        testsupport::ownScratchDbForNextRow();
        // The macro opens the database that the call above asked for; a wrapping test transaction
        // would hide whether the delete ends its own.
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        auto &con = sdb.con();
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, Fdblqcsl) values ('C1-250105-00002', 0)"));
        // The picture table is gone: its delete fails after the stock rows were deleted.
        con.execute(QStringLiteral("alter table Base_CpNameDetail1 rename to Base_CpNameDetail1_gone"));
        // The flag separates a delete that failed, as intended, from one that went through: the
        // counts below only mean something after a failure.
        bool threw = false;
        try {
            printed::DeleteItem(con, printed::Catalogue::Customer, QStringLiteral("C1-250105-00002"));
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
        // The failed delete has to roll back before the exception leaves it. An open transaction
        // would make later work on the connection part of the abandoned delete.
        QVERIFY(!con.inTransaction());
        // The stock row was already deleted when the failure came, so finding it here shows that
        // it was rolled back.
        QCOMPARE(count(con, QStringLiteral("select count(*) from CpStockInit where fstrProductID = 'C1-250105-00002'")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Base_CpName where fstrCpid = 'C1-250105-00002'")), 1);
    }

    // The simple edition shows no stock grid, but an item its opening stock or a document names
    // stays there too (the server's guard refuses the same delete); once nothing holds it, it
    // goes with its empty stock rows.
    void simpleEditionDeletes_data() { testsupport::addEngineRows(); }
    void simpleEditionDeletes()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        // Set before the windows are registered, because the edition decides which are: the
        // general catalogue is missing from the registry here.
        SetEdition(Edition::Simple);
        auto &con = sdb.con();
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, Fdblqcsl) values ('C1-250105-00002', 7)"));
        Windows windows;
        QVERIFY(!IsWindowRegistered(QStringLiteral("TChoice_ProductFrm")));
        ScriptedDialogService dialogs;
        dialogs.answerYesNo(true);
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        // isVisibleTo asks whether the widget would show together with the picker, so a hidden
        // grid is told apart from one whose window is simply not up yet.
        QVERIFY(!p->StockGrd->isVisibleTo(p));
        QVERIFY(!p->HistoryBtn->isVisibleTo(p));
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-250105-00002")));
        p->DeleteItemAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("产品已被系统调用,详情:期初库存中数据不为零")});
        QCOMPARE(count(con, QStringLiteral("select count(*) from Base_CpName where fstrCpid = 'C1-250105-00002'")), 1);
        // With the quantity at 0 nothing holds the item any more. The second trigger works on the
        // same row, so the refusal must have left the dataset where it was.
        con.execute(QStringLiteral("update CpStockInit set Fdblqcsl = 0 where fstrProductID = 'C1-250105-00002'"));
        p->DeleteItemAct->trigger();
        QCOMPARE(count(con, QStringLiteral("select count(*) from Base_CpName where fstrCpid = 'C1-250105-00002'")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CpStockInit where fstrProductID = 'C1-250105-00002'")), 0);
        p->close();
    }

    // The stock of an item per custom variant at the end of the login day, on both engines.
    void itemStock_data()
    {
        // Each expected row reads variant=quantity, with nothing before the sign for the plain
        // item.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("rows");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // Opening stock 500 plus the receipt of 3000 on 10 January gives 3500. The 红 variant
            // has no movements and keeps its opening 10.
            QTest::addRow("%s before the delivery", e) << d << QDate(2025, 1, 14) << "200*150*80" << QStringList{"=3500", "红=10"};
            // The delivery of 2000 is stamped 16:30 that day and still counts, giving 1500: the
            // limit is the end of the day, not its midnight start.
            QTest::addRow("%s on the delivery day", e) << d << QDate(2025, 1, 15) << "200*150*80" << QStringList{"=1500", "红=10"};
            QTest::addRow("%s opening only", e) << d << QDate(2025, 1, 1) << "200*150*80" << QStringList{"=500", "红=10"};
            // Stock is kept per size, so the same item in another size has no rows at all rather
            // than a row with zero.
            QTest::addRow("%s other size", e) << d << QDate(2025, 1, 15) << "A4" << QStringList{};
        }
    }
    void itemStock()
    {
        QFETCH(QDate, day);
        QFETCH(QString, style);
        QFETCH(QStringList, rows);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        // P2 has the same size and is there to show that its 99 is not added to P1's stock.
        const char *stock[] = {
            "insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, Fdblqcsl) values ('P1', '200*150*80', '', 500)",
            "insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, Fdblqcsl) values ('P1', '200*150*80', '红', 10)",
            "insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, Fdblqcsl) values ('P2', '200*150*80', '', 99)",
            "insert into Kcgl_CalcCPKc (fstrProductID, fstrproductstyle, fstrDefine, fdatDate, fdblSl)"
            " values ('P1', '200*150*80', '', '2025-01-10 00:00:00', 3000)",
            "insert into Kcgl_CalcCPKc (fstrProductID, fstrproductstyle, fstrDefine, fdatDate, fdblSl)"
            " values ('P1', '200*150*80', '', '2025-01-15 16:30:00', -2000)",
        };
        for (const char *s : stock)
            con.execute(QString::fromUtf8(s));
        // ItemStockSql returns the statement and fills this map with the values it refers to, so
        // both have to be passed on together.
        QVariantMap params;
        const QString sql = printed::ItemStockSql(con, params, day, QStringLiteral("P1"), style);
        auto r = con.exec(sql, params);
        QStringList got;
        // QString::number keeps six significant digits by default, enough for these quantities;
        // from 1000000 up it would give text like 1e+06 and the comparison would need another
        // format.
        while (r.next())
            got << r.value(QStringLiteral("fstrdefine")).toString() + u'=' + QString::number(r.value(QStringLiteral("fdblqmsl")).toDouble());
        QCOMPARE(got, rows);
    }

    // Clicking an item shows its picture panel and, in the full edition, its stock.
    void itemClickShowsStockAndPicture_data() { testsupport::addEngineRows(); }
    void itemClickShowsStockAndPicture()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        // The stock row carries the same size as the item, since the stock is looked up by code
        // and size together.
        sdb.con().execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, Fdblqcsl)"
                                         " values ('C1-250105-00001', '200*150*80', '', 12)"));
        Windows windows;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        QVERIFY(!p->PicPnl->isVisible());
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-250105-00001")));
        // The dataset is placed first because the click handler takes its item from the current
        // row.
        p->ItemClick();
        QVERIFY(p->PicPnl->isVisible());
        QCOMPARE(p->StockQry->recordCount(), 1);
        QCOMPARE(p->StockQry->value(QStringLiteral("fdblqmsl")).toDouble(), 12.0);
        QVERIFY(p->PicImg->pixmap().isNull());

        // A loaded picture is stored with the item and shown again at the next click.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sample.jpg"));
        // The picture is made on the spot, so the test needs no sample file; saving fails, and the
        // check with it, if Qt has no JPEG support.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(file, "JPG"));
        p->LoadPicture(file);
        // Loading a second time has to replace the stored picture: one row is expected, not two.
        p->LoadPicture(file);
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Base_CpNameDetail1 where fstrCpid = 'C1-250105-00001'")), 1);
        // Emptying the label first means that the picture seen after the click can only have come
        // from the database.
        p->PicImg->clear();
        p->ItemClick();
        QVERIFY(!p->PicImg->pixmap().isNull());
        p->close();
    }

    // The size picker lists the sizes of one use; both searches; the computed size columns.
    void sizePicker_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("sizeUse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("names");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            auto row = [&](const char *tag, const QString &use, const QString &name, const QString &number, const QStringList &names) {
                QTest::addRow("%s %s", e, tag) << d << use << name << number << names;
            };
            row("production", QStringLiteral("生产"), {}, {}, {"大16K", "正度对开", "高210盒"});
            row("sales", QStringLiteral("销售"), {}, {}, {"A4彩页", "茶叶礼盒"});
            // 生产 is the only use with a list of its own; any other text, such as 采购 here, gives
            // the sales sizes.
            row("anything else is sales", QStringLiteral("采购"), {}, {}, {"A4彩页", "茶叶礼盒"});
            // The number is looked for in each dimension: 大16K has 210 as its width, 高210盒 as its
            // height, while 正度对开 with 546 and 787 drops out.
            row("production 210", QStringLiteral("生产"), {}, QStringLiteral("210"), {"大16K", "高210盒"});
            row("sales 210", QStringLiteral("销售"), {}, QStringLiteral("210"), {"A4彩页"});
            row("name", QStringLiteral("生产"), QStringLiteral("对开"), {}, {"正度对开"});
            // The quote has to be matched as plain text. Were it to end the string in the SQL, the
            // condition would be true for every row instead of none.
            row("quote in name", QStringLiteral("生产"), QStringLiteral("' or '1'='1"), {}, {});
        }
    }
    void sizePicker()
    {
        QFETCH(QString, sizeUse);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QStringList, names);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = qobject_cast<TChoice_SelStyleFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelStyleFrm")));
        QVERIFY(p);
        // The use has to be set before show(), which loads the list for it.
        p->SizeUse = sizeUse;
        p->show();
        QCOMPARE(p->windowTitle(), QStringLiteral("选择规格"));
        if (!name.isEmpty())
            p->Edit1->setText(name);
        if (!number.isEmpty())
            p->NumEdt->setText(number);
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrStyleName")), names);
        // With both boxes empty the full list of that use has to return: three sizes for 生产, two
        // for the sales sizes.
        p->Edit1->clear();
        p->NumEdt->clear();
        QCOMPARE(p->SelQry->recordCount(), sizeUse == QStringLiteral("生产") ? 3 : 2);
        p->close();
    }

    void sizeColumns_data() { testsupport::addEngineRows(); }
    void sizeColumns()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        auto *p = SelStyleForm();
        p->SizeUse = QStringLiteral("销售");
        p->show();
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrStyleName"), QStringLiteral("A4彩页")));
        QCOMPARE(p->SelQry->value(QStringLiteral("style")).toString(), QStringLiteral("210*297"));
        // The machine size comes from fdbl2 and fdbl1, in that order: 44.4 and 59.7.
        QCOMPARE(p->SelQry->value(QStringLiteral("sjStyle")).toString(), QStringLiteral("44.4*59.7"));
        QCOMPARE(p->SelQry->value(QStringLiteral("clstyle")).toString(), QStringLiteral("889*1194"));
        QVERIFY(p->SelQry->locate(QStringLiteral("fstrStyleName"), QStringLiteral("茶叶礼盒")));
        QCOMPARE(p->SelQry->value(QStringLiteral("style")).toString(), QStringLiteral("200*150*80"));
        // This size has 0 for both machine values, so the column shows the material size 787*1092
        // instead.
        QCOMPARE(p->SelQry->value(QStringLiteral("sjStyle")).toString(), QStringLiteral("787*1092"));
        // Picked: the caller reads the current row.
        emit p->SelGrd->cellDoubleClicked(1, 1);
        // Row 1 of the sales list is 茶叶礼盒, the row located above, so the signal and the dataset
        // agree on what was picked.
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrStyleName")).toString(), QStringLiteral("茶叶礼盒"));
        QCOMPARE(p->SelQry->value(QStringLiteral("fdblKs")).toDouble(), 2.0);

        // Shown again for production sizes: the ticked rows come back in list order.
        p->SizeUse = QStringLiteral("生产");
        p->show();
        // Ticked from the bottom up on purpose: the values have to come back as rows 0 and 2, not
        // in the order of ticking.
        p->SelGrd->setTicked(2, true);
        p->SelGrd->setTicked(0, true);
        p->BtnOk->click();
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(p->tickedValues(QStringLiteral("fstrStyleName")), (QVariantList{"大16K", "高210盒"}));
        QCOMPARE(p->tickedValues(QStringLiteral("style")), (QVariantList{"210*285", "100*100*210"}));
    }

    // The size picker's new button follows the common sizes action and opens the size editor.
    void sizePickerNewButton()
    {
        // Runs on SQLite alone and without data rows, so it opens its database directly and checks
        // it by hand.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        // Has to exist before the picker is shown, since the button takes its state from the
        // action at that moment.
        FakeMainWindow main({QStringLiteral("Base_StyleAct")});
        auto *p = SelStyleForm();
        p->show();
        QVERIFY(p->NewBtn->isEnabled());
        ScriptedDialogService dialogs;
        bool newSize = false;
        dialogs.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(w);
            // The editor must open on a new record, not on an existing size. The null check keeps
            // a wrong window from crashing the test; it then fails at the check of this flag.
            newSize = card && card->dataSet()->state() == db::DataSet::State::Insert;
            // The callback writes the row itself in place of the editor's save. The picker has to
            // read its list again after Accepted to reach three: two seeded sales sizes and this
            // one.
            sdb.con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength) values ('新规格', '销售', 1, 2)"));
            return int(QDialog::Accepted);
        });
        p->NewBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Modal).size(), 1);
        QVERIFY(newSize);
        QCOMPARE(p->SelQry->recordCount(), 3);
        MainAction(QStringLiteral("Base_StyleAct"))->setEnabled(false);
        // The action's state is read when the window is shown, so the picker is hidden and shown
        // again to pick up the change.
        p->hide();
        p->show();
        QVERIFY(!p->NewBtn->isEnabled());
        p->close();
        // The editor's dataset is shared and outlives the editor, so it is released here while the
        // scratch database is still open.
        dailystyle::ReleaseStyleDataSet();
    }

    // The general catalogue: every item; a new item starts with its category's name and needs a
    // size; its code has no customer part.
    void generalCatalogue_data() { testsupport::addEngineRows(); }
    void generalCatalogue()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        ScriptedDialogService dialogs;
        auto *p = qobject_cast<TChoice_ProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_ProductFrm")));
        QVERIFY(p);
        p->show();
        // This picker has no size search box and leaves the pointer null, so code that serves both
        // pickers has to test it before use.
        QVERIFY(!p->StyleFindEdt);
        QCOMPARE(listed(*p->SelQry, QStringLiteral("fstrCpid")), (QStringList{"250101-00001", "250101-00003"}));
        // Only the item with a row in Base_CpNameDetail is marked.
        QCOMPARE(p->markedItems(), QStringList{"250101-00003"});
        QVERIFY(node(p->SortTree, QStringLiteral("0102")));
        p->NewBtn->click();
        QCOMPARE(p->CodeEdt->text(), QStringLiteral("261213-00004"));
        // The proposed name is that of the chosen category 0102, 彩盒.
        QCOMPARE(p->NameEdt->text(), QStringLiteral("彩盒"));
        p->UnitEdt->setText(QStringLiteral("个"));
        p->SaveBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("'规格'不能为空"));
        // Together with the proposed name this equals the seeded item 250101-00001, so the save
        // has to be refused as a duplicate.
        p->SizeEdt->setText(QStringLiteral("200*150*80"));
        p->SaveBtn->click();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("此名称规格存在，请修改名称或规格"));
        p->SizeEdt->setText(QStringLiteral("300*200*100"));
        p->SaveBtn->click();
        // Two refused saves have not used up a serial: the item is stored under the code first
        // proposed.
        QCOMPARE(p->SelQry->value(QStringLiteral("fstrCpid")).toString(), QStringLiteral("261213-00004"));
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Base_CpName1")), 3);
        // Deleting asks first, with no in-use test.
        dialogs.answerYesNo(true);
        // The saved item is still the current row, so it is the one deleted.
        p->DeleteItemAct->trigger();
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Base_CpName1 where fstrCpid = '261213-00004'")), 0);
        p->close();
    }

    // Categories: add through the dialog (tree rules apply), rename, and delete only when empty.
    void categories_data() { testsupport::addEngineRows(); }
    void categories()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        ScriptedDialogService dialogs;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        // Prepares the answer to the next add dialog and so has to be called before the action is
        // triggered. Code and name are captured by value, because the callback runs after this
        // lambda has returned.
        auto fill = [&](const QString &code, const QString &name) {
            dialogs.onModal([code, name](QWidget *w) {
                if (auto *d = qobject_cast<TChoice_PrintingSortFrm *>(w)) {
                    d->Edit1->setText(code);
                    d->Edit2->setText(name);
                }
                return int(QDialog::Accepted);
            });
        };
        fill(QStringLiteral(" 0201 "), QStringLiteral(" 彩页 "));
        p->AddSortAct->trigger();
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Psort where PsortId = '0201' and PsortName = '彩页'")), 1);
        // The rule 2222 means two digits for each level, so a code has an even length; the three
        // digits of 030 fit no level.
        fill(QStringLiteral("030"), QStringLiteral("坏编码"));
        p->AddSortAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Plain), QStringList{"请按照编码规则:2222进行输入！"});
        // Five seeded categories and 0201 make six, so the badly coded one was not stored.
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Psort")), 6);

        QVERIFY(node(p->SortTree, QStringLiteral("0101")));
        dialogs.onModal([](QWidget *w) {
            auto *d = qobject_cast<TBaseData_AlterAssort_DocuFrm *>(w);
            // The dialog has to come up with the code locked and both fields filled from the
            // chosen category. Otherwise 0 is returned, which is Rejected, nothing is renamed and
            // the count below fails.
            if (!d || d->Edit1->isEnabled() || d->Edit1->text() != QStringLiteral("0101") || d->Edit2->text() != QStringLiteral("纸箱"))
                return 0;
            d->Edit2->setText(QStringLiteral(" 瓦楞纸箱 "));
            return int(QDialog::Accepted);
        });
        p->RenameSortAct->trigger();
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Psort where PsortId = '0101' and PsortName = '瓦楞纸箱'")), 1);

        // The service keeps every message so far, so the check looks only at those added after
        // this point.
        const int before = dialogs.texts(ScriptedDialogService::Kind::Message).size();
        // The renamed category 0101 is still current and holds 饼干外箱, so it cannot go; 03 has
        // neither items nor sub-categories.
        p->DeleteSortAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).mid(before), QStringList{"此分类有信息存在,不能删除！"});
        QVERIFY(node(p->SortTree, QStringLiteral("03")));
        p->DeleteSortAct->trigger();
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("分类删除成功"));
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Psort where PsortId = '03'")), 0);
        p->close();
    }


    // The common sizes list, opened as the main window's action opens it, shows every size.
    void commonSizesList_data() { testsupport::addEngineRows(); }
    void commonSizesList()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        Windows windows;
        ScriptedDialogService dialogs;
        QStringList names;
        // The list is modal, so its content has to be read inside the callback, while it is open;
        // the names are kept for the checks after it has closed.
        dialogs.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TBaseData_CommonUseStandards_ListFrm *>(w);
            if (!list)
                return 0;
            list->show();
            names = listed(*list->StyleQry, QStringLiteral("fstrStyleName"));
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TBaseData_CommonUseStandards_ListFrm"));
        // Sizes of both uses are listed here, three for 生产 and two for 销售, unlike in the picker.
        QCOMPARE(names.size(), 5);
        QVERIFY(names.contains(QStringLiteral("大16K")));
        QVERIFY(names.contains(QStringLiteral("A4彩页")));
    }

    // The simple edition's categories follow the rule 422 and need a name of their own.
    void simpleEditionCategories_data() { testsupport::addEngineRows(); }
    void simpleEditionCategories()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        SetEdition(Edition::Simple);
        // The seed is left out: its two-digit categories do not fit the rule 422, in which the
        // first level has four digits and each later one two.
        sdb.con().execute(QStringLiteral("insert into Psort (PsortId, PsortName) values ('0001', '包装')"));
        sdb.con().execute(QStringLiteral("insert into Psort (PsortId, PsortName) values ('0002', '标签')"));
        Windows windows;
        ScriptedDialogService dialogs;
        auto *p = customerPicker(QStringLiteral("C1"), QStringLiteral("华南食品"));
        // Answers the add dialog and triggers the action in one step, so a refused entry shows up
        // as a message and an accepted one as a row.
        auto add = [&](const QString &code, const QString &name) {
            dialogs.onModal([code, name](QWidget *w) {
                auto *d = qobject_cast<TChoice_PrintingSortFrm *>(w);
                d->Edit1->setText(code);
                d->Edit2->setText(name);
                return int(QDialog::Accepted);
            });
            p->AddSortAct->trigger();
        };
        add(QStringLiteral("0003"), QStringLiteral("  "));
        // The name is trimmed before it is compared, so spaces around 包装 do not make it a new
        // name.
        add(QStringLiteral("0003"), QStringLiteral(" 包装 "));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 (QStringList{"'印件名称'不能为空", "'分类名称'重复，不能保存"}));
        // 0001 is the parent and 01 the second level, which fits four digits and then two.
        add(QStringLiteral("000101"), QStringLiteral("纸盒"));
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Psort where PsortId = '000101'")), 1);
        // Renaming to another category's name is refused; keeping its own name is not.
        QVERIFY(node(p->SortTree, QStringLiteral("0002")));
        // Works on the category that is current in the tree, so the node has to be chosen before
        // the first call, and a refused rename must leave it current for the second.
        auto rename = [&](const QString &name) {
            dialogs.onModal([name](QWidget *w) {
                qobject_cast<TBaseData_AlterAssort_DocuFrm *>(w)->Edit2->setText(name);
                return int(QDialog::Accepted);
            });
            p->RenameSortAct->trigger();
        };
        rename(QStringLiteral("包装"));
        // Two messages came from the refused additions, so the third is the refusal of this
        // rename; the count stays at three after the next one.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), 3);
        rename(QStringLiteral("标签"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).size(), 3);
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from Psort where PsortName = '包装'")), 1);
        p->close();
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source file
// and not in a header; without it the class's meta-object code would be missing at link time.
TAVREL_TEST(PrintedItemsTest);
#include "PrintedItemsTest.moc"
