// The spoilage settings dialog on both engines: the methods shown from the row's flags, saved
// from the buttons clicked, the first row made by typing, and the simple edition leaving the
// method flags alone.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "masterdata/Manu_DisplaySet_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {

// Drives the real settings dialog by mouse and keyboard against a scratch database and checks what
// reaches Base_FzSet. Session binds the connection and the edition for one test, setFlags or a
// plain delete puts the table in a known state, click and typeInto work the dialog, and row reads
// the table back as text. The order of the locals matters: database, then Session, then dialog, so
// on the way out the dialog goes first, while the common connection is still set.
struct Session
{
    // The edition is chosen apart from the engine, so the simple edition is tested on PostgreSQL
    // as well.
    Session(db::Connection &c, bool simple) : con(c)
    {
        SetCommonConnection(&c);
        SetEdition(simple ? Edition::Simple : Edition::Full);
    }
    ~Session()
    {
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
    db::Connection &con;
    ScriptedDialogService dlg;
};

// The row as "column=value" texts, flags read as on/off, to compare whole.
QStringList row(db::Connection &con)
{
    QStringList out;
    // Values are read by position below, so this column order and the one in names must stay the
    // same.
    auto r = con.exec(QStringLiteral("select fintID, fbitYb1, fbitYb2, fbitnYb1, fbitnYb2, fbitYb, fbitnYb, fdblYbXb, fdblYb1ab "
                                     "from Base_FzSet order by fintID"));
    const QStringList names{"fintID", "fbitYb1", "fbitYb2", "fbitnYb1", "fbitnYb2", "fbitYb", "fbitnYb", "fdblYbXb", "fdblYb1ab"};
    while (r.next())
        for (int i = 0; i < names.size(); ++i) {
            const QVariant v = r.value(i);
            // Any nonzero flag becomes 1, so an engine answering true and one answering 1 compare
            // equal. A null reads as 0, in flags and figures alike. Figures keep six significant
            // digits: 120.0 gives "fdblYbXb=120".
            const QString shown = names.at(i).startsWith(QLatin1String("fbit")) ? QString::number(v.toInt() != 0 ? 1 : 0)
                                                                                  : QString::number(v.toDouble());
            out << names.at(i) + QLatin1Char('=') + shown;
        }
    return out;
}

// There is no where clause, so every row gets the flags, and an empty table stays empty.
void setFlags(db::Connection &con, int yb1, int yb2, int nyb1, int nyb2)
{
    con.execute(QStringLiteral("update Base_FzSet set fbitYb1 = :a, fbitYb2 = :b, fbitnYb1 = :c, fbitnYb2 = :d"),
                {{"a", yb1}, {"b", yb2}, {"c", nyb1}, {"d", nyb2}});
}

// A failed check leaves only this helper; the test is marked failed but its next lines still run.
// A null widget is reported as "missing".
void click(QWidget *w)
{
    QVERIFY2(w && w->isVisible() && w->isEnabled(), w ? qPrintable(w->objectName()) : "missing");
    QTest::mouseClick(w, Qt::LeftButton);
}

void typeInto(QWidget *dialog, const QString &editName, const QString &text)
{
    auto *e = dialog->findChild<QWidget *>(editName);
    QVERIFY2(e && e->isVisible(), qPrintable(editName));
    QTest::mouseClick(e, Qt::LeftButton);
    // The key helpers are given no widget, so the focus has to be on this edit before anything is
    // typed.
    QCOMPARE(QApplication::focusWidget(), e);
    // Selecting all makes the new text replace the old; otherwise 80 typed over 120 could end up
    // as a mix of both.
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(text);
    testsupport::pressKey(Qt::Key_Tab);
}

} // namespace

class SpoilageSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // The flags set the buttons when the dialog shows; a row with a method on opens in edit
    // state. Cancel leaves the row as it was.
    void opensWithTheRowsMethods_data() { testsupport::addEngineRows(); }
    void opensWithTheRowsMethods()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Session s(sdb.con(), false);
        setFlags(s.con, 1, 0, 0, 0);
        // Taken after setFlags, so the comparison at the end shows only what the dialog did.
        const QStringList before = row(s.con);
        TManu_DisplaySet_DocuFrm d;
        QVERIFY(testsupport::activate(&d));
        QCOMPARE(d.PageControl1->currentIndex(), 0);
        QVERIFY(d.FormsBtn->isChecked());
        QVERIFY(!d.FixedBtn->isChecked() && !d.WebLengthBtn->isChecked() && !d.WebFixedBtn->isChecked());
        // Save shown and Close hidden is how these tests recognise the edit state.
        QVERIFY(d.SaveBtn->isVisible());
        QVERIFY(!d.CloseBtn->isVisible());
        click(d.CancelBtn);
        QVERIFY(!d.isVisible());
        QCOMPARE(row(s.con), before);
    }

    // The buttons of a group exclude each other; saving writes all four flags from them.
    void savesTheMethodsClicked_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("flags");
        // Clicks run in the order listed, starting from a row with only fbitYb1 on. FixedBtn and
        // FormsBtn come after TabHeader2 because click needs a visible widget. In the last case
        // FormsBtn is already checked, so clicking it turns it off and leaves its group with no
        // method.
        const QList<std::tuple<const char *, QStringList, QStringList>> cases{
            {"fixed sheets", {"TabHeader2", "FixedBtn"}, {"fbitYb1=0", "fbitYb2=1", "fbitnYb1=0", "fbitnYb2=0"}},
            {"fixed length and forms", {"WebFixedBtn", "TabHeader2", "FixedBtn", "FormsBtn"},
             {"fbitYb1=1", "fbitYb2=0", "fbitnYb1=0", "fbitnYb2=1"}},
            {"forms clicked off", {"TabHeader2", "FormsBtn"}, {"fbitYb1=0", "fbitYb2=0", "fbitnYb1=0", "fbitnYb2=0"}},
        };
        for (db::Dialect dialect : {db::Dialect::SQLite, db::Dialect::PostgreSQL})
            for (const auto &[name, clicks, flags] : cases)
                QTest::addRow("%s %s", dialect == db::Dialect::SQLite ? "sqlite" : "pg", name)
                    << int(dialect) << clicks << flags;
    }
    void savesTheMethodsClicked()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, flags);
        Session s(sdb.con(), false);
        setFlags(s.con, 1, 0, 0, 0);
        TManu_DisplaySet_DocuFrm d;
        QVERIFY(testsupport::activate(&d));
        for (const QString &name : clicks)
            click(d.findChild<QWidget *>(name));
        QCOMPARE(d.PageControl1->currentIndex(), 1);
        click(d.SaveBtn);
        QVERIFY(d.CloseBtn->isVisible());
        QStringList got = row(s.con);
        // Keeps the four method flags in select order. fbitYb and fbitnYb drop out because they
        // have no digit, fdblYb1ab because of its prefix.
        got = got.filter(QRegularExpression(QStringLiteral("^fbitn?Yb[12]=")));
        QCOMPARE(got, flags);
    }

    // An empty table: typing a figure makes the row under the fixed key, with the "at least"
    // boxes off; a second showing edits that row.
    void typingIntoEmptyTableMakesTheRow_data() { testsupport::addEngineRows(); }
    void typingIntoEmptyTableMakesTheRow()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Session s(sdb.con(), false);
        s.con.execute(QStringLiteral("delete from Base_FzSet"));
        TManu_DisplaySet_DocuFrm d;
        QVERIFY(testsupport::activate(&d));
        click(d.TabHeader2);
        // No edit button is clicked first; the typing alone has to bring up Save.
        typeInto(&d, QStringLiteral("fdblYbXbEdt"), QStringLiteral("120"));
        QVERIFY(d.SaveBtn->isVisible());
        click(d.SaveBtn);
        QCOMPARE(row(s.con), (QStringList{"fintID=1", "fbitYb1=0", "fbitYb2=0", "fbitnYb1=0", "fbitnYb2=0", "fbitYb=0", "fbitnYb=0",
                                          "fdblYbXb=120", "fdblYb1ab=0"}));
        click(d.CloseBtn);
        // The same dialog object is shown again, so nothing left from the first showing may lead
        // it to insert a second row.
        QVERIFY(testsupport::activate(&d));
        click(d.TabHeader2);
        typeInto(&d, QStringLiteral("fdblYbXbEdt"), QStringLiteral("80"));
        click(d.SaveBtn);
        QCOMPARE(row(s.con).filter(QStringLiteral("fdblYbXb")), QStringList{"fdblYbXb=80"});
        // One row yields nine texts, so 9 means a single row; a duplicate would give 18.
        QCOMPARE(row(s.con).size(), 9);
    }

    // The simple edition: one formula line for offset work, no method buttons there, and a save
    // that never changes the four method flags.
    void simpleEditionKeepsTheFlags_data() { testsupport::addEngineRows(); }
    void simpleEditionKeepsTheFlags()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Session s(sdb.con(), true);
        // One flag of each pair is on, so a save that cleared or swapped them would show.
        setFlags(s.con, 1, 0, 1, 0);
        TManu_DisplaySet_DocuFrm d;
        QVERIFY(testsupport::activate(&d));
        QVERIFY(!d.FormsBtn && !d.FixedBtn);
        QVERIFY(!d.WebLengthBtn->isChecked());
        QVERIFY(!d.findChild<QWidget *>(QStringLiteral("fdblYbXsEdt")));
        // This click must not reach the table: fbitnYb2 is still expected to be 0 after the save.
        click(d.WebFixedBtn);
        QVERIFY(!d.WebLengthBtn->isChecked());
        click(d.TabHeader2);
        typeInto(&d, QStringLiteral("fdblYb1abEdt"), QStringLiteral("35"));
        click(d.SaveBtn);
        const QStringList got = row(s.con);
        // The new figure proves that the save did write, so the unchanged flags below are not just
        // the result of nothing being saved.
        QVERIFY(got.contains(QStringLiteral("fdblYb1ab=35")));
        QCOMPARE(got.filter(QRegularExpression(QStringLiteral("^fbitn?Yb[12]="))),
                 (QStringList{"fbitYb1=1", "fbitYb2=0", "fbitnYb1=1", "fbitnYb2=0"}));
    }
};

// The class with Q_OBJECT lives in a cpp file, so its moc output has to be included after it.
TAVREL_TEST(SpoilageSettingsTest);
#include "SpoilageSettingsTest.moc"
