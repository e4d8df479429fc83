// The sample card of a printed item as a person keeps it: opened from the customer's item
// picker ("制作样卡") on an item without a card (a new card carrying the item's values; closing it
// asks), then again on the saved card (edited, closed without a question); the post-press text
// from the process picker; a picture within 1 MB loaded and saved, a larger one refused, a save
// without loading one keeping the picture there is.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "jobticket/Manu_SamplePicture.h"
#include "jobticket/Manu_SamplePicture1.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_Technics.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Encodes a w by h picture to JPEG bytes in memory. The pixels come from a fixed formula, not a
// random source: (1, 0) is 7919 % 256 = 239, 31, 1. The same size and quality therefore give the
// same picture on each call, and tests that must tell two pictures apart use different sizes.
QByteArray jpeg(int w, int h, int quality = 80)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Noise, so a large picture stays large once compressed.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * 31 + y * 17) % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", quality);
    return bytes;
}

// Puts the bytes in a file inside the test's temporary directory and returns its path. The QFile
// is closed by its destructor on return, so the content is complete before anyone reads it. The
// path is good only while the QTemporaryDir lives.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Reads one card as a list in the order of the select, and the tests address it by position: 0 to
// 5 texts, 6 the make date, 7 the cut size, 8 the pieces, 9 the processes, 10 the sent date, 11
// the picture. Adding or moving a column shifts these numbers and the loop's 12. Without a card
// the list is empty, so at() may be used only once the row is known to exist.
QVariantList cardRow(db::Connection &con, const QString &id)
{
    auto r = con.exec(QStringLiteral("select fstrCpName, fstrCpStyle, fstrCustomerid, fstrCustomerName, fstr2, fstrMakePerson, "
                                     "fdatMakedate, fstr3, fdbl2, fstrGx, fdatSydate, fimg from Base_CpNameDetail1 "
                                     "where fstrCpid = :id"),
                      {{QStringLiteral("id"), id}});
    QVariantList out;
    if (r.next())
        for (int i = 0; i < 12; ++i)
            out << r.value(i);
    return out;
}

// Counts the cards. If the count gives no row the result is -1, which can't be mistaken for the 0
// that noItem expects.
int cards(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select count(*) from Base_CpNameDetail1"));
    return r.next() ? r.value(0).toInt() : -1;
}

// One customer, one sort, one item of that customer and three processes, but no card. The card
// tests compare against these literals, so a change here must be followed there.
void seed(db::Connection &con)
{
    // The value written for a set flag depends on the dialect: 1 on PostgreSQL, -1 otherwise.
    const int on = con.dialect() == db::Dialect::PostgreSQL ? 1 : -1;
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstr7, fstrCustomerName, FbitDongJie) values ('C1', '客户', '华南食品', 0)"));
    con.execute(QStringLiteral("insert into Psort (PsortId, PsortName) values ('01', '包装类')"));
    // The item's fstr2, '烫金', is what a new card is expected to show as its memo; it is not a
    // process ticked on the card.
    con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, "
                               "fstrCpUnit, fstr2, fstr4) values ('C1-0001', '月饼礼盒', 'C1', '01', '200*150*80', '个', '烫金', '华南食品')"));
    // The order values put 覆膜 (05) before 烫金 (06), which the expected process text "覆膜,烫金," relies
    // on.
    for (const auto &[id, name, order] : {std::tuple{"05", "覆膜", "05"}, std::tuple{"06", "烫金", "06"}, std::tuple{"08", "模切", "08"}})
        con.execute(QStringLiteral("insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj, fstr3) "
                                   "values (:i, :n, '印后', :o, :t, :t, '-1')"),
                    {{QStringLiteral("i"), QString::fromUtf8(id)}, {QStringLiteral("n"), QString::fromUtf8(name)},
                     {QStringLiteral("o"), QString::fromUtf8(order)}, {QStringLiteral("t"), on}});
}

// The customer's item picker with the item current, and its pop-up item "制作样卡" clicked.
void chooseMakeCard(TChoice_Product1Frm *picker)
{
    // The event is sent straight to the grid, with a local and a matching global position, as a
    // right click would give.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), picker->ItemGrd->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(picker->ItemGrd, &e);
    // The menu must be on screen before its action's rectangle is used for the click. A failure
    // here returns from this helper only; the calling test runs on, already marked as failed.
    QTRY_VERIFY(picker->ItemMenu->isVisible());
    QTest::mouseClick(picker->ItemMenu, Qt::LeftButton, {}, picker->ItemMenu->actionGeometry(picker->SampleCardAct).center());
}

// Finds a process by name, so the tests need not know the row order of the picker. Gives -1 when
// no row has the name.
int rowOf(db::DataSet &ds, const QString &name)
{
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstrGxName"))).toString() == name)
            return r;
    return -1;
}
} // namespace

// Qt Test runs each private slot as a test, once per row of its _data slot, with init and cleanup
// around every run. The windows are fetched by registered name, and a ScriptedDialogService
// answers questions and plays the user in modal windows.
class SampleCardTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The registry is emptied before registering, so a run doesn't meet windows left from an
        // earlier one.
        ClearWindowRegistry();
        RegisterMasterDataWindows();
        RegisterJobTicketWindows();
    }
    void cleanup()
    {
        // The picture chooser is set globally and returns a path in the test's temporary
        // directory, which is gone once the test ends. cleanup also runs after a failed test, so
        // the next one can't inherit it.
        SetSamplePictureChooser({});
        ClearWindowRegistry();
    }

    void newThenEdited_data() { testsupport::addEngineRows(); }
    void newThenEdited()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // Fixes the login date so the new card's make date can be compared with a known day,
        // 2026-03-15.
        LoginDate = QDate(2026, 3, 15);
        seed(con);
        QTemporaryDir dir;
        const QByteArray small = jpeg(40, 30);
        const QString smallFile = writeFile(dir, QStringLiteral("small.jpg"), small);
        ScriptedDialogService dlg;
        auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
        QVERIFY(picker);
        // The customer is set before the picker is activated, and the item is then made current,
        // because the pop-up item acts on the current row.
        picker->CustomerId = QStringLiteral("C1");
        picker->CustomerName = QStringLiteral("华南食品");
        QVERIFY(testsupport::activate(picker));
        QVERIFY(picker->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-0001")));

        // No card yet: a new one with the item's values; the first close is cancelled, the second
        // saves it after a cut size was typed.
        dlg.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TManu_SamplePicture1Frm *>(w);
            if (!card)
                return 0;
            // The handler shows the card itself: the clicks need a visible window, and isVisible()
            // is later the sign of whether a close went through.
            card->show();
            if (!testsupport::activate(card))
                return 0;
            // QCOMPARE and QVERIFY leave a function with a plain return, which a lambda returning
            // int can't have, hence the inner void lambda. A failed check ends only this block;
            // the outer handler goes on and still closes the card.
            [&] {
                QCOMPARE(card->state(), TManu_SamplePicture1Frm::State::Inserting);
                QCOMPARE(card->CpIdEdt->text(), QStringLiteral("C1-0001"));
                QCOMPARE(card->CpNameEdt->text(), QStringLiteral("月饼礼盒"));
                QCOMPARE(card->CpStyleEdt->text(), QStringLiteral("200*150*80"));
                QCOMPARE(card->CustomerIdEdt->text(), QStringLiteral("C1"));
                QCOMPARE(card->CustomerNameEdt->text(), QStringLiteral("华南食品"));
                QCOMPARE(card->MemoEdt->text(), QStringLiteral("烫金"));
                QVERIFY(card->SaveBtn->isEnabled());
                QVERIFY(!card->Image1->isVisible());
            }();
            QTest::keyClicks(card->CutSizeEdt, QStringLiteral("787*546"));
            QTest::keyClicks(card->PiecesEdt, QStringLiteral("4"));
            QTest::keyClicks(card->SentDateEdt, QStringLiteral("2026-03-20"));
            // The answer has to be set before the click, since the question is asked while the
            // click is being handled.
            dlg.answerYesNoCancel(AnswerCancel);
            QTest::mouseClick(card->CloseBtn, Qt::LeftButton);
            if (!card->isVisible())
                return -1; // the cancelled close must keep it open
            dlg.answerYesNoCancel(AnswerYes);
            QTest::mouseClick(card->CloseBtn, Qt::LeftButton);
            return card->isVisible() ? -2 : 0;
        });
        chooseMakeCard(picker);
        QTRY_COMPARE(cards(con), 1);
        // One question for the cancelled close and one for the close that saved.
        QCOMPARE(dlg.texts(Kind::YesNoCancel), (QStringList{"当前数据正在编辑，保存吗？", "当前数据正在编辑，保存吗？"}));
        QVariantList row = cardRow(con, QStringLiteral("C1-0001"));
        QCOMPARE(row.mid(0, 6), (QVariantList{"月饼礼盒", "200*150*80", "C1", "华南食品", "烫金", "测试员"}));
        QCOMPARE(row.at(6).toDate(), QDate(2026, 3, 15));
        QCOMPARE(row.at(7).toString(), QStringLiteral("787*546"));
        // The typed texts are stored as values: "4" comes back as the number 4.0 and "2026-03-20"
        // below as a date.
        QCOMPARE(row.at(8).toDouble(), 4.0);
        QCOMPARE(row.at(10).toDate(), QDate(2026, 3, 20));
        QVERIFY(row.at(11).toByteArray().isEmpty());

        // The card again: edited, a picture loaded and saved, two processes ticked in reverse order
        // give picker order with a trailing comma; closing asks nothing.
        SetSamplePictureChooser([smallFile] { return smallFile; });
        dlg.onModal([&](QWidget *w) {
            auto *card = qobject_cast<TManu_SamplePicture1Frm *>(w);
            if (!card)
                return 0;
            card->show();
            if (!testsupport::activate(card))
                return 0;
            // The saved card must now open for editing with the cut size of the first round;
            // otherwise the handler gives up before changing anything.
            if (card->state() != TManu_SamplePicture1Frm::State::Editing || card->CutSizeEdt->text() != QLatin1String("787*546"))
                return -1;
            // The process picker is itself modal and opens from within the card's handler, so its
            // own handler is set here, before the click on GxBtn.
            dlg.onModal([&](QWidget *p) {
                auto *gx = qobject_cast<TChoice_Technics1Frm *>(p);
                if (!gx)
                    return 0;
                gx->show();
                testsupport::activate(gx);
                db::DataSet &rows = *gx->GxbQry;
                testsupport::clickCell(gx->SelGrd, rowOf(rows, QStringLiteral("烫金")), QStringLiteral("Fbit1"));
                testsupport::clickCell(gx->SelGrd, rowOf(rows, QStringLiteral("覆膜")), QStringLiteral("Fbit1"));
                gx->hide();
                // Accepted stands for the user's confirmation; the ticks are taken over without
                // clicking a button in the picker.
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(card->GxBtn, Qt::LeftButton);
            QTest::mouseClick(card->LoadBtn, Qt::LeftButton);
            if (!card->Image1->isVisible())
                return -3;
            // Saving first leaves no open edit, so the close that follows has nothing to ask.
            QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
            QTest::mouseClick(card->CloseBtn, Qt::LeftButton);
            return card->isVisible() ? -2 : 0;
        });
        chooseMakeCard(picker);
        QTRY_COMPARE(cardRow(con, QStringLiteral("C1-0001")).at(9).toString(), QStringLiteral("覆膜,烫金,"));
        // The dialog service keeps the texts of the whole test, so a count still at 2 means the
        // second round asked nothing.
        QCOMPARE(dlg.texts(Kind::YesNoCancel).size(), 2);
        // The stored picture equals the file byte for byte; a card that re-encoded the image would
        // fail here.
        QCOMPARE(cardRow(con, QStringLiteral("C1-0001")).at(11).toByteArray(), small);
        // The ticket's sample picture reads the card's picture.
        bool found = false;
        QCOMPARE(jobticket::SamplePicture(con, QStringLiteral("C1-0001"), &found), small);
        QVERIFY(found);
        // Still one card: the second save changed the existing row.
        QCOMPARE(cards(con), 1);
        picker->close();
    }

    // Shown without an item (as the window list opens it): nothing to save, nothing asked.
    void noItem()
    {
        // Runs on SQLite only. No CardProductId is set and no picker is involved, so the card
        // stays in Browsing.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        docfixture::Session session(sdb.con());
        ScriptedDialogService dlg;
        auto *card = qobject_cast<TManu_SamplePicture1Frm *>(EnsureRegisteredWindow(QStringLiteral("TManu_SamplePicture1Frm")));
        QVERIFY(card);
        QVERIFY(testsupport::activate(card));
        QCOMPARE(card->state(), TManu_SamplePicture1Frm::State::Browsing);
        QVERIFY(!card->SaveBtn->isEnabled());
        QTest::mouseClick(card->CloseBtn, Qt::LeftButton);
        QVERIFY(!card->isVisible());
        QVERIFY(dlg.shown().isEmpty());
        QCOMPARE(cards(sdb.con()), 0);
    }

    void pictures_data()
    {
        // The kind selects the file built in pictures(). An empty message means no message box at
        // all, and replaced tells whether the new picture or the old one must be in the card after
        // saving.
        QTest::addColumn<int>("kind"); // 0 none loaded, 1 within 1 MB, 2 over 1 MB, 3 not a JPEG
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("saved without loading one") << 0 << "" << false;
        QTest::newRow("within 1 MB") << 1 << "" << true;
        QTest::newRow("over 1 MB") << 2 << "样图只能是不超过1MB的JPG图片" << false;
        QTest::newRow("not a JPEG") << 3 << "样图只能是不超过1MB的JPG图片" << false;
    }
    // A card with a picture: what a load and save leaves in it. Processes: none ticked clears them.
    void pictures()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, replaced);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        seed(con);
        const QByteArray old = jpeg(10, 10);
        // The card starts with a process and a picture, so both a kept picture and cleared
        // processes can be seen afterwards.
        con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fstrCpid, fstrGx, fimg) values ('C1-0001', '覆膜,', :img)"),
                    {{QStringLiteral("img"), old}});
        QTemporaryDir dir;
        QByteArray fresh;
        if (kind == 1)
            fresh = jpeg(50, 50);
        else if (kind == 2)
            fresh = jpeg(1400, 1400, 100);
        else if (kind == 3)
            fresh = QByteArray("GIF89a not a jpeg");
        // Guards the test's own premise: if the noise ever compressed to 1048576 bytes or less,
        // the "over 1 MB" row would no longer test the limit.
        QVERIFY(kind != 2 || fresh.size() > 1024 * 1024);
        // Each kind gets the same .jpg name, so the text starting with GIF89a can be refused only
        // by its content. For kind 0 the file is empty and is never loaded.
        const QString file = writeFile(dir, QStringLiteral("p.jpg"), fresh);
        SetSamplePictureChooser([file] { return file; });
        ScriptedDialogService dlg;
        auto *card = qobject_cast<TManu_SamplePicture1Frm *>(EnsureRegisteredWindow(QStringLiteral("TManu_SamplePicture1Frm")));
        QVERIFY(card);
        // Without the customer's picker, the item is handed over through this property, which must
        // be set before the card is activated.
        card->setProperty("CardProductId", QStringLiteral("C1-0001"));
        QVERIFY(testsupport::activate(card));
        QVERIFY(card->Image1->isVisible());
        QCOMPARE(card->GxEdt->text(), QStringLiteral("覆膜,"));
        // The shared process picker as a quotation's booklet part left it: the card offers the
        // variants of other products all the same.
        auto *shared = qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics1Frm")));
        QVERIFY(shared);
        shared->SampleBook = true;
        // Starts as true, so the check below also fails if the picker never opened and the handler
        // never ran.
        bool booklet = true;
        dlg.onModal([&booklet](QWidget *p) {
            if (auto *gx = qobject_cast<TChoice_Technics1Frm *>(p)) {
                booklet = gx->SampleBook;
                gx->show();
                gx->hide();
            }
            // Accepted with no row ticked, which must empty the process text rather than leave
            // "覆膜," in place.
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(card->GxBtn, Qt::LeftButton);
        QVERIFY(!booklet);
        QCOMPARE(card->GxEdt->text(), QString());
        if (kind != 0)
            QTest::mouseClick(card->LoadBtn, Qt::LeftButton);
        // Checked before saving: the refusal comes when the picture is loaded. Kinds 0 and 1
        // expect an empty list.
        QCOMPARE(dlg.texts(Kind::Message), message.isEmpty() ? QStringList() : QStringList{message});
        QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
        // For the refused kinds the save still goes through, as the cleared processes show, but
        // the old picture stays.
        QCOMPARE(cardRow(con, QStringLiteral("C1-0001")).at(11).toByteArray(), replaced ? fresh : old);
        QCOMPARE(cardRow(con, QStringLiteral("C1-0001")).at(9).toString(), QString());
        QTest::mouseClick(card->CloseBtn, Qt::LeftButton);
        QVERIFY(!card->isVisible());
        QVERIFY(dlg.texts(Kind::YesNoCancel).isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output is included after it.
TAVREL_TEST(SampleCardTest);
#include "SampleCardTest.moc"
