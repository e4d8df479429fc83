/*
 * Tests the rules for part names, the stored word list and the prompt that asks for a name. Name
 * and key rules are plain functions checked by data rows. The word list runs against a migrated
 * scratch database, reached through the common connection. The prompt is modal, so its handler is
 * queued on a ModalDriver before Ask is called; the handler types and presses a button while Ask
 * is waiting, and only then can the results be compared.
 */
#include "core/CommonSql.h"
#include "core/PartWords.h"
#include "core/Syst_SelCusUnt.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Declare it after the scratch database: locals are destroyed in reverse order, so the common
// connection is cleared before the database it points to goes away.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Types into whatever has the focus in the shown prompt, as a person does.
std::function<void(QWidget *)> typeAndPress(const QString &text, const QString &button, bool tick = false)
{
    return [=](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("NamesEdt"));
        QWidget *focused = QApplication::focusWidget();
        // Typing goes to the focused widget, so this proves the prompt puts the focus in its edit
        // by itself.
        QVERIFY(focused == edit);
        // Selects the text already there, so the typed keys replace it instead of adding to it.
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(text);
        if (tick) {
            auto *box = w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
            QVERIFY(box->isVisible());
            // Clicks 5 pixels from the left, where the box itself is drawn; the centre of a wide
            // check box may lie outside its clickable part.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        }
        if (button == QLatin1String("enter"))
            QTest::keyClick(focused, Qt::Key_Return);
        else
            QTest::mouseClick(w->findChild<QWidget *>(button), Qt::LeftButton);
    };
}
} // namespace

class PartWordsTest : public QObject
{
    Q_OBJECT
private slots:
    // An empty message means the name is accepted. Blanks around a name do not count: three spaces
    // are an empty name, and a padded name collides with the same name already taken.
    void refusal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("fine") << "内页" << "";
        QTest::newRow("empty") << "   " << "'名称'不能为空";
        QTest::newRow("dash") << "封面-双面" << "不能输入\"-\"";
        QTest::newRow("taken, padded") << " 封面 " << "名称相同";
    }
    void refusal()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QCOMPARE(partwords::NameRefusal(name, {QStringLiteral("封面"), QStringLiteral("插页")}), message);
    }

    // The key is cut at its first dash: "内页-正面-1" gives "内页", and a key without a dash is returned
    // whole. This works because NameRefusal turns down names containing a dash.
    void partOfKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("part");
        QTest::newRow("plain") << "封面" << "封面";
        QTest::newRow("sides") << "封面-双面" << "封面";
        QTest::newRow("two dashes") << "内页-正面-1" << "内页";
        QTest::newRow("empty") << "" << "";
    }
    void partOfKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, part);
        QCOMPARE(partwords::PartOfKey(key), part);
    }

    // The word list on the shipped table: one trimmed row per word, whatever is typed twice.
    void wordList_data() { testsupport::addEngineRows(); }
    void wordList()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        const QStringList before = partwords::Words();
        partwords::Remember(QStringLiteral(" 封套 "));
        partwords::Remember(QStringLiteral("封套"));
        // The quote checks that a word reaches the SQL intact, both when stored and when removed
        // below.
        partwords::Remember(QStringLiteral("O'K"));
        // A word of 51 characters leaves no row, as the count below shows.
        partwords::Remember(QString(51, QLatin1Char('x')));
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from bjmemo where fstrmemo = :w"), QStringLiteral("n"),
                            {{QStringLiteral("w"), QStringLiteral("封套")}}),
                 1.0);
        QStringList words = partwords::Words();
        QVERIFY(words.contains(QStringLiteral("封套")));
        QVERIFY(words.contains(QStringLiteral("O'K")));
        // Four calls add two words: the padded and the plain "封套" share one row, "O'K" is the
        // second, and the long one is left out.
        QCOMPARE(words.size(), before.size() + 2);
        // Forget trims as Remember does, so the padded form removes the stored word.
        partwords::Forget(QStringLiteral(" O'K"));
        QVERIFY(!partwords::Words().contains(QStringLiteral("O'K")));
    }

    // On OK or Enter the trimmed text replaces the caller's value. On cancel the value stays "原名",
    // although something else was typed.
    void prompt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("askSame");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("same");
        QTest::newRow("OK") << " 封套 " << "BtnOk" << false << true << "封套" << false;
        QTest::newRow("Enter") << "内页" << "enter" << false << true << "内页" << false;
        QTest::newRow("cancel") << "内页" << "CancelBtn" << false << false << "原名" << false;
        QTest::newRow("same content ticked") << "封面2" << "BtnOk" << true << true << "封面2" << true;
    }
    void prompt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, askSame);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(bool, same);
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TSyst_SelCusFrm"), typeAndPress(typed, button, askSame));
        QString value = QStringLiteral("原名");
        bool sameContent = false;
        // The pointer decides whether the check box is offered: null asks for the name only,
        // otherwise the tick is written through it.
        QCOMPARE(TSyst_SelCusFrm::Ask(QStringLiteral("复制部件"), value, askSame ? &sameContent : nullptr), ok);
        QVERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(value, name);
        QCOMPARE(sameContent, same);
    }

    // The check box is one caller's: the next prompt starts without it.
    void checkBoxHiddenAgain()
    {
        ModalDriver driver;
        // Starts true, so the last check fails if the second handler never ran.
        bool checkBoxShown = true;
        driver.whenShown(QStringLiteral("TSyst_SelCusFrm"), typeAndPress(QStringLiteral("甲"), QStringLiteral("BtnOk"), true));
        driver.whenShown(QStringLiteral("TSyst_SelCusFrm"), [&](QWidget *w) {
            checkBoxShown = w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isVisible();
            QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("BtnOk")), Qt::LeftButton);
        });
        QString v;
        bool same = false;
        QVERIFY(TSyst_SelCusFrm::Ask(QStringLiteral("复制"), v, &same));
        QVERIFY(same);
        // v still holds the first prompt's answer, so the second handler can press OK without
        // typing.
        QVERIFY(TSyst_SelCusFrm::Ask(QStringLiteral("筛选"), v));
        QVERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!checkBoxShown);
    }
};

TAVREL_TEST(PartWordsTest);
#include "PartWordsTest.moc"
