/*
 * Checks that grid layouts, window bounds and control values saved to an ini file come back in
 * newly made widgets. The round trips save inside an inner block, whose widgets are gone before
 * the second set is built, so what returns can only have come through the file. Both sides need
 * the same section, letter case aside, and the same object names. One temporary folder serves all
 * the tests, so each writes to a path of its own.
 */
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridLayoutStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/widgets/GridFixtures.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using widgets::DataGrid;
using widgets::GridLayoutStore;

class GridLayoutStoreTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Lists the fields by their present column position, so a moved column shows up as a changed
    // list.
    static QStringList order(const DataGrid &g)
    {
        QStringList out;
        for (int i = 0; i < g.columnCount(); ++i)
            out << g.column(i)->fieldName();
        return out;
    }
    // The designed layout of the grid: code, name, qty, price, amount.
    static void design(DataGrid &g)
    {
        // The name is set here so that the saving and the restoring grid agree on it.
        g.setObjectName(QStringLiteral("DBGridEh1"));
        for (const char *f : {"code", "name", "qty", "price", "amount"})
            g.addColumn(QLatin1String(f), {}, 64);
    }

private slots:
    void gridAndBoundsRoundTrip()
    {
        const QString file = m_dir.filePath(QStringLiteral("ReportSet.ini"));
        db::DataSet ds;
        gridtest::fillItems(ds, 3);
        {
            QWidget window;
            window.setGeometry(40, 50, 640, 420);
            DataGrid g(&window);
            g.setDataSet(&ds);
            design(g);
            // The columns still stand as designed here, so 1 is name and 3 is price. These two
            // calls must come before the move, which shifts the positions.
            g.column(1)->setUserWidth(150); // dragged
            g.column(3)->setVisible(false);
            g.moveColumn(4, 1); // amount second
            QFont f(QStringLiteral("Noto Sans CJK SC"), 11);
            g.setFont(f);
            QFont tf(QStringLiteral("Noto Sans CJK SC"), 10, QFont::Bold);
            g.setTitleFont(tf);
            GridLayoutStore store(file, QStringLiteral("Finan_Account_ListRepFrm"));
            store.saveGrid(&g);
            store.saveBounds(&window);
            QVERIFY(store.save());
        }
        QWidget window;
        DataGrid g(&window);
        g.setDataSet(&ds);
        design(g);
        GridLayoutStore store(file, QStringLiteral("finan_account_listrepfrm")); // sections ignore case
        QVERIFY(store.restoreGrid(&g));
        QVERIFY(store.restoreBounds(&window));
        // The move put amount second and pushed name, qty and price one place on. The checks that
        // follow therefore look columns up by field instead of by position.
        QCOMPARE(order(g), QStringList({"code", "amount", "name", "qty", "price"}));
        QCOMPARE(g.columnByField(QStringLiteral("name"))->width(), 150);
        QVERIFY(!g.columnByField(QStringLiteral("price"))->isVisible());
        QVERIFY(g.columnByField(QStringLiteral("qty"))->isVisible());
        QCOMPARE(g.font().pointSize(), 11);
        QCOMPARE(g.titleFont().pointSize(), 10);
        QVERIFY(g.titleFont().bold());
        QCOMPARE(window.geometry(), QRect(40, 50, 640, 420));
        // Another window's section is left alone.
        GridLayoutStore other(file, QStringLiteral("Market_Order_ListFrm"));
        QWidget w2;
        DataGrid g2(&w2);
        design(g2);
        // A section without entries reports false, and the grid keeps its designed order.
        QVERIFY(!other.restoreGrid(&g2));
        QVERIFY(!other.restoreBounds(&w2));
        QCOMPARE(order(g2), QStringList({"code", "name", "qty", "price", "amount"}));
    }

    void columnsAddedLaterKeepTheirPlace()
    {
        const QString file = m_dir.filePath(QStringLiteral("MDBillSet.ini"));
        {
            DataGrid g;
            design(g);
            g.moveColumn(0, 4); // code last
            GridLayoutStore store(file, QStringLiteral("Market_Order_DocuFrm"));
            store.saveGrid(&g, false);
            QVERIFY(store.save());
        }
        DataGrid g;
        design(g);
        // The file knows the order name, qty, price, amount, code. The new column was designed
        // between name and qty and stays between them, although its index falls from 2 to 1
        // because code moves to the end.
        g.insertColumn(2, QStringLiteral("memo")); // a column the file does not know
        GridLayoutStore store(file, QStringLiteral("Market_Order_DocuFrm"));
        QVERIFY(store.restoreGrid(&g, false));
        QCOMPARE(order(g), QStringList({"name", "memo", "qty", "price", "amount", "code"}));
    }

    void repeatedColumnNamesAreKeptApart()
    {
        const QString file = m_dir.filePath(QStringLiteral("SelSet.ini"));
        {
            DataGrid g;
            // Both columns show the same field, so the field name alone cannot be the key. The
            // widths 30 and 70 differ from each other and from the designed 64, which exposes a
            // swap, an overwritten entry and a restore that did nothing.
            g.addColumn(QStringLiteral("code"))->setUserWidth(30);
            g.addColumn(QStringLiteral("code"))->setUserWidth(70);
            GridLayoutStore store(file, QStringLiteral("Choice_CustomerFrm"));
            store.saveGrid(&g, false);
            QVERIFY(store.save());
        }
        DataGrid g;
        g.addColumn(QStringLiteral("code"), {}, 64);
        g.addColumn(QStringLiteral("code"), {}, 64);
        GridLayoutStore store(file, QStringLiteral("Choice_CustomerFrm"));
        QVERIFY(store.restoreGrid(&g, false));
        QCOMPARE(g.column(0)->width(), 30);
        QCOMPARE(g.column(1)->width(), 70);
    }

    void controlValuesRoundTrip()
    {
        const QString file = m_dir.filePath(QStringLiteral("Cond.ini"));
        {
            QLineEdit edit;
            edit.setObjectName(QStringLiteral("CustomerEdt"));
            edit.setText(QStringLiteral("上海印刷厂"));
            QComboBox combo;
            combo.setObjectName(QStringLiteral("KindCbx"));
            combo.addItems({QStringLiteral("全部"), QStringLiteral("已审核"), QStringLiteral("未审核")});
            // The saved values differ from those of a new control, which starts with index 0 and
            // no tick, so a restore without effect cannot pass.
            combo.setCurrentIndex(2);
            QCheckBox check;
            check.setObjectName(QStringLiteral("DetailChk"));
            check.setChecked(true);
            QDateEdit date;
            date.setObjectName(QStringLiteral("StartDte"));
            date.setDate(QDate(2026, 3, 31));
            GridLayoutStore store(file, QStringLiteral("Cond"));
            // The list type is spelled out because pointers to four different classes give the
            // compiler no common element type to deduce.
            for (QWidget *w : std::initializer_list<QWidget *>{&edit, &combo, &check, &date})
                store.saveControl(w);
            QVERIFY(store.save());
        }
        QLineEdit edit;
        edit.setObjectName(QStringLiteral("CustomerEdt"));
        QComboBox combo;
        combo.setObjectName(QStringLiteral("KindCbx"));
        // The entries are filled in before restoring, since an empty combo box has no third entry
        // to select.
        combo.addItems({QStringLiteral("全部"), QStringLiteral("已审核"), QStringLiteral("未审核")});
        QCheckBox check;
        check.setObjectName(QStringLiteral("DetailChk"));
        QDateEdit date;
        date.setObjectName(QStringLiteral("StartDte"));
        // A control without an entry in the file must report false and keep the text it had.
        QLineEdit unknown;
        unknown.setObjectName(QStringLiteral("NeverSaved"));
        unknown.setText(QStringLiteral("keep"));
        GridLayoutStore store(file, QStringLiteral("Cond"));
        for (QWidget *w : std::initializer_list<QWidget *>{&edit, &combo, &check, &date})
            QVERIFY(store.restoreControl(w));
        QVERIFY(!store.restoreControl(&unknown));
        QCOMPARE(edit.text(), QStringLiteral("上海印刷厂"));
        QCOMPARE(combo.currentIndex(), 2);
        QVERIFY(check.isChecked());
        QCOMPARE(date.date(), QDate(2026, 3, 31));
        QCOMPARE(unknown.text(), QStringLiteral("keep"));
    }

    void configFileLiesInTheProgramsConfigFolder()
    {
        sys::setProgramFolder(m_dir.path());
        const QString path = GridLayoutStore::configFile(QStringLiteral("ReportSet.ini"));
        // The program folder is shared by the whole process. It is set again before the first
        // check because a failed QCOMPARE returns at once and would leave the temporary folder in
        // place for later tests.
        sys::setProgramFolder(QString());
        QCOMPARE(path, m_dir.filePath(QStringLiteral("ConfigFile/ReportSet.ini")));
        DataGrid g;
        design(g);
        GridLayoutStore store(path, QStringLiteral("W"));
        store.saveGrid(&g, false);
        QVERIFY(store.save()); // the folder is made when missing
        QVERIFY(QFile::exists(path));
    }
};

TAVREL_TEST(GridLayoutStoreTest);
#include "GridLayoutStoreTest.moc"
