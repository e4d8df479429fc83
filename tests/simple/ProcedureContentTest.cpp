// The process-content editor typed into as a person does: the process's fields laid out from the
// catalogue and filled from the line's requirement, the standard requirements ticked, OK joining
// them; "修改" keeping the requirement list with the process's price row.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/ProcessPanelControls.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "simple/Market_ProcedureContent_ListUnt.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using testsupport::ScratchDb;

namespace {

// 覆膜 (07): "L" written with its caption, "层数" alone, "膜类" a drop-down; 压纹 (08): "深度" with
// the unit "mm"; 糊盒 (09) without fields. Their standard requirements: 覆膜 "R;S", 糊盒 "牢固;不溢胶",
// 模切 "A" (too short to offer).
void seed(db::Connection &con)
{
    // Ids nest by prefix: 07 is a process, 0701 to 0703 are its fields, and 070301 is a choice of
    // field 0703. A captionIsShow of 0 on a field puts its caption into the joined text, so 'L'
    // gives "L:100" while 层数, with 1, gives a bare "2". 模切 has a price row but no row in gxb,
    // hence no fields.
    con.executeScript(QStringLiteral(
        "insert into gxb (fstrGxId, fstrGxName, fintPos, captionIsShow, Edtcaption, Edtleft, Edttop, EdtWidth, EdtHeight, "
        "Lblwidth, Lblleft) values "
        "('07', '覆膜', 0, 1, null, 0, 0, 0, 0, 0, 0), "
        "('0701', 'L', 1, 0, null, 60, 10, 80, 22, 40, 10), "
        "('0702', '层数', 2, 1, null, 60, 40, 80, 22, 40, 10), "
        "('0703', '膜类', 3, 1, null, 60, 70, 100, 22, 40, 10), "
        "('070301', '光膜', null, null, null, null, null, null, null, null, null), "
        "('070302', '哑膜', null, null, null, null, null, null, null, null, null), "
        "('08', '压纹', 0, 1, null, 0, 0, 0, 0, 0, 0), "
        "('0801', '深度', 1, 0, 'mm', 60, 10, 80, 22, 40, 10), "
        "('09', '糊盒', 0, 1, null, 0, 0, 0, 0, 0, 0);\n"
        "insert into Gxprice (fstrGxName, fstrGxName2, fstrmemo) values ('覆膜', '光膜', 'R;S'), ('糊盒', '糊盒', '牢固;不溢胶'), "
        "('模切', '模切', 'A');\n"));
}

// Gives the i-th control of the field panel, or nullptr past the last one, which lets a caller
// loop until it gets null. The controls are fetched at each call, so the answer stays right after
// the window lays out another process. The index must not be negative.
TYbRunTimeControl *field(TMarket_ProcedureContent_ListFrm &w, int i)
{
    const QVector<TYbRunTimeControl *> all = processpanel::RunTimeControls(w.FieldPnl);
    return i < all.size() ? all.at(i) : nullptr;
}

} // namespace

// The window takes its input through the properties ProcessName and Content, set before it is
// shown, and hands back Tag and Result when it closes. The tests drive it only by these and by
// mouse and keys.
class ProcedureContentTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScratchDb> m_db;

private slots:
    // Runs before each data row as well, so a price row changed by one case is not seen by the
    // next.
    void init()
    {
        m_db = std::make_unique<ScratchDb>(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        SetCommonConnection(&m_db->con());
        // The edition is process-wide; cleanup() puts Full back.
        SetEdition(Edition::Simple);
        seed(m_db->con());
    }
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
        // The database goes last, after the common connection has stopped pointing at it.
        m_db.reset();
    }

    void joins_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("startValues"); // what the fields hold when shown
        // Entries are matched to fields by position, and a list shorter than the fields leaves the
        // remaining ones as they are.
        QTest::addColumn<QStringList>("typed");       // typed into the fields in order ("" leaves one)
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("result");
        // The fields hold 100, 2 and nothing. Joined with spaces they give "L:100 2 " and then a
        // further space comes before the ticked R, hence the two spaces in the result.
        QTest::newRow("caption, value, tick") << "覆膜" << "" << QStringList{"", "", ""} << QStringList{"100", "2"}
                                              << QStringList{"R", "S"} << QStringList{"R"} << "L:100 2  R";
        // The reverse way: the earlier text is split back into three fields. With nothing typed or
        // ticked it comes out the same but for the trailing space that separates the requirements.
        QTest::newRow("starting values") << "覆膜" << "L:100 X 光膜" << QStringList{"100", "X", "光膜"} << QStringList{}
                                         << QStringList{"R", "S"} << QStringList{} << "L:100 X 光膜 ";
        // Caption and unit are both taken off for the field, leaving "3", and put back once on
        // joining; otherwise the text would grow to "3mmmm" when edited again.
        QTest::newRow("unit not doubled") << "压纹" << "深度:3mm" << QStringList{"3"} << QStringList{} << QStringList{}
                                          << QStringList{} << "深度:3mm ";
        // With no field text the separating space still comes first, so the result begins with a
        // space.
        QTest::newRow("no fields") << "糊盒" << "" << QStringList{} << QStringList{} << QStringList{"牢固", "不溢胶"}
                                   << QStringList{"不溢胶"} << " 不溢胶";
        // Here there are neither fields nor offered requirements, and the result is empty without
        // even the separator.
        QTest::newRow("short list not offered") << "模切" << "" << QStringList{} << QStringList{} << QStringList{}
                                                << QStringList{} << "";
    }
    void joins()
    {
        QFETCH(QString, process);
        QFETCH(QString, content);
        QFETCH(QStringList, startValues);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, ticks);
        QFETCH(QString, result);
        TMarket_ProcedureContent_ListFrm w;
        // Both properties are set before the window is activated, because the fields are laid out
        // and filled for that showing.
        w.setProperty("ProcessName", process);
        w.setProperty("Content", content);
        QVERIFY(testsupport::activate(&w));
        QVERIFY(!w.MemoPnl->isVisible());
        QStringList shown;
        for (int i = 0; field(w, i); ++i)
            shown << field(w, i)->text();
        QCOMPARE(shown, startValues);
        QStringList items;
        for (int i = 0; i < w.CheckListBox1->count(); ++i)
            items << w.CheckListBox1->item(i)->text();
        QCOMPARE(items, offered);
        for (int i = 0; i < typed.size(); ++i) {
            if (typed.at(i).isEmpty())
                continue;
            // Typing works on line edits only. For a drop-down the cast gives null and the check
            // below stops the case, so a row must leave such a field out.
            auto *edit = qobject_cast<QLineEdit *>(field(w, i)->widget());
            QVERIFY(edit);
            QTest::mouseClick(edit, Qt::LeftButton);
            testsupport::typeKeys(typed.at(i));
        }
        for (const QString &tick : ticks) {
            QListWidgetItem *item = w.CheckListBox1->findItems(tick, Qt::MatchExactly).value(0);
            QVERIFY(item);
            // The tick is made with the space bar on the current item, so the list needs the focus
            // and the right current row first.
            w.CheckListBox1->setFocus();
            w.CheckListBox1->setCurrentItem(item);
            QTest::keyClick(w.CheckListBox1, Qt::Key_Space);
            QCOMPARE(item->checkState(), Qt::Checked);
        }
        QTest::mouseClick(w.OkBtn, Qt::LeftButton);
        // Tag tells how the window was closed: 1 for OK, and 0 for Cancel as the next test shows.
        QCOMPARE(w.property("Tag").toInt(), 1);
        QCOMPARE(w.property("Result").toString(), result);
    }

    // Cancel closes with tag 0; the next showing starts from the new content.
    void cancelAndShowAgain()
    {
        // One window object serves both showings. A value left over from the first, here "5",
        // would show up in the second.
        TMarket_ProcedureContent_ListFrm w;
        w.setProperty("ProcessName", QStringLiteral("覆膜"));
        w.setProperty("Content", QStringLiteral("L:5"));
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(field(w, 0)->text(), QStringLiteral("5"));
        QTest::mouseClick(w.CancelBtn, Qt::LeftButton);
        QCOMPARE(w.property("Tag").toInt(), 0);
        w.setProperty("Content", QString());
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(field(w, 0)->text(), QString());
    }

    // "修改": the list of the process's price row is edited and saved, and offered at once; a
    // process without a price row gets one holding its name and the list.
    void editRequirements_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("rows"); // price rows of the process afterwards
        // One row afterwards means that the existing row was updated; an insert would leave two.
        QTest::newRow("existing row") << "覆膜" << "R;S;T" << QStringList{"R", "S", "T"} << 1;
        QTest::newRow("no row") << "压纹" << "深压;浅压" << QStringList{"深压", "浅压"} << 1;
    }
    void editRequirements()
    {
        QFETCH(QString, process);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(int, rows);
        TMarket_ProcedureContent_ListFrm w;
        w.setProperty("ProcessName", process);
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.EditBtn, Qt::LeftButton);
        QVERIFY(w.MemoPnl->isVisible());
        QTest::mouseClick(w.MemoEdt, Qt::LeftButton);
        // The old list is selected and deleted first. Otherwise the typed text would be added to
        // "R;S" instead of replacing it.
        QTest::keyClick(w.MemoEdt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.MemoEdt, Qt::Key_Delete);
        testsupport::typeKeys(typed);
        QTest::mouseClick(w.MemoSaveBtn, Qt::LeftButton);
        QVERIFY(!w.MemoPnl->isVisible());
        // The list box is read in the same showing, so the new requirements must arrive without
        // closing the window.
        QStringList items;
        for (int i = 0; i < w.CheckListBox1->count(); ++i)
            items << w.CheckListBox1->item(i)->text();
        QCOMPARE(items, offered);
        // An aggregate query returns a row even when nothing matches, so a missing price row shows
        // up as a count of 0 and not at next(). With a count of 1, max() is simply that row's
        // text.
        auto r = m_db->con().exec(QStringLiteral("select count(*), max(fstrmemo) from Gxprice where fstrGxName = :n"),
                                  {{QStringLiteral("n"), process}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), rows);
        QCOMPARE(r.value(1).toString(), typed);
    }
};

TAVREL_TEST(ProcedureContentTest);
#include "ProcedureContentTest.moc"
