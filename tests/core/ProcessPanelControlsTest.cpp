#include "core/ProcessPanelControls.h"
#include "platform/data/Connection.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace processpanel;
using testsupport::ScratchDb;

namespace {
void addItem(db::Connection &con, const QString &id, const QString &caption, int left, int top, int width, int height,
             const QString &right, int captionIsShow, int pos)
{
    con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname, Edtleft, Edttop, EdtWidth, EdtHeight, Lblwidth, "
                               "Lblleft, Edtcaption, captionIsShow, fintPos, EdtName) values (:id, :c, :l, :t, :w, :h, 40, "
                               ":ll, :r, :s, :p, :n)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("c"), caption},
                 {QStringLiteral("l"), left},
                 {QStringLiteral("t"), top},
                 {QStringLiteral("w"), width},
                 {QStringLiteral("h"), height},
                 {QStringLiteral("ll"), left - 42},
                 {QStringLiteral("r"), right},
                 {QStringLiteral("s"), captionIsShow},
                 {QStringLiteral("p"), pos},
                 {QStringLiteral("n"), QStringLiteral("S") + id}});
}

void addChoice(db::Connection &con, const QString &id, const QString &text)
{
    con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname) values (:id, :t)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("t"), text}});
}

// Group 71 with three items: a drop-down with one choice shown with its caption (2nd by
// position), an input with a right caption and a hidden caption (1st), a plain input (3rd).
void catalogue(db::Connection &con)
{
    con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname, fstr1, fbitSc) values ('71', '测试覆膜', '印后', 1)"));
    addItem(con, QStringLiteral("7101"), QStringLiteral("膜类"), 60, 10, 80, 16, QString(), 0, 2);
    addItem(con, QStringLiteral("7102"), QStringLiteral("厚度"), 60, 40, 50, 40, QStringLiteral("丝"), -1, 1);
    addItem(con, QStringLiteral("7103"), QStringLiteral("要求"), 200, 10, 90, 16, QString(), 0, 3);
    addChoice(con, QStringLiteral("710101"), QStringLiteral("光膜"));
}

// Clicks into the control (the inner edit of a drop-down) and types into the focused widget.
void typeInto(QWidget *w, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(w);
    QWidget *target = combo && combo->lineEdit() ? combo->lineEdit() : w;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
    testsupport::typeKeys(text);
}

QRect boundsOf(db::Connection &con, const QString &id)
{
    auto r = con.exec(QStringLiteral("select Edtleft, Edttop, EdtWidth, EdtHeight from gxb where fstrgxid = :id"),
                      {{QStringLiteral("id"), id}});
    if (!r.next())
        return {};
    return QRect(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
}
} // namespace

class ProcessPanelControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void zones_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("zone");
        // A control 100 wide and 40 high.
        QTest::newRow("left edge") << 8 << 20 << 40 << 1;
        QTest::newRow("right edge") << 92 << 20 << 40 << 2;
        QTest::newRow("top edge") << 50 << 8 << 40 << 3;
        QTest::newRow("top-left") << 8 << 8 << 40 << 4;
        QTest::newRow("top-right") << 95 << 0 << 40 << 5;
        QTest::newRow("bottom edge") << 50 << 32 << 40 << 6;
        QTest::newRow("bottom-left") << 0 << 39 << 40 << 7;
        QTest::newRow("bottom-right") << 99 << 35 << 40 << 8;
        QTest::newRow("move") << 50 << 20 << 40 << 9;
        QTest::newRow("just inside the border") << 9 << 20 << 40 << 9;
        // 16 high: every row is within 8 of the top or of the bottom; the move zone is unreachable.
        QTest::newRow("16 high middle is top") << 50 << 8 << 16 << 3;
        QTest::newRow("16 high below middle is bottom") << 50 << 9 << 16 << 6;
        QTest::newRow("16 high left side is a corner") << 2 << 8 << 16 << 4;
    }
    void zones()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, h);
        QFETCH(int, zone);
        QCOMPARE(AdjustZone(x, y, 100, h), zone);
    }

    // A caption wider than its stored label width ("印刷方式" in 30 pixels) is shown whole,
    // from where it was placed.
    void captionNeverCut()
    {
        QWidget panel;
        panel.resize(300, 100);
        auto *e = new TYbEdit(&panel, QStringLiteral("S0402"), QStringLiteral("印刷方式"), QString(), QStringLiteral("0"), 89, 20,
                              40, 60, 30, 5);
        panel.show();
        QVERIFY(e->CaptionLabel->width() >= e->CaptionLabel->fontMetrics().horizontalAdvance(QStringLiteral("印刷方式")));
        QCOMPARE(e->CaptionLabel->x(), 5);
    }

    void buildsTheGroup_data() { testsupport::addEngineRows(); }
    void buildsTheGroup()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        catalogue(con);
        QWidget panel;
        panel.resize(400, 100);
        // An earlier build's controls go.
        new TYbEdit(&panel, QStringLiteral("Sold"), QStringLiteral("旧"), QString(), QStringLiteral("0"), 10, 16, 0, 0, 10, 0);
        QCOMPARE(BuildProcessPanel(&panel, con, QStringLiteral("71"), ItemOrder::ByPos, NameSource::ItemId), 3);
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("Sold")));
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("SoldLbl")));
        const QVector<TYbRunTimeControl *> cs = RunTimeControls(&panel);
        QCOMPARE(cs.size(), 3);
        QCOMPARE(cs.at(0)->ItemId, QStringLiteral("7102"));
        QCOMPARE(cs.at(1)->ItemId, QStringLiteral("7101"));
        // One choice row makes a drop-down with one choice.
        auto *combo = qobject_cast<TYbComboxEdit *>(cs.at(1)->widget());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->objectName(), QStringLiteral("S7101"));
        // A stored height of 40 is built 16 high; the right caption is as wide as the caption
        // label and starts 2 pixels right of the input.
        auto *edit = qobject_cast<TYbEdit *>(cs.at(0)->widget());
        QVERIFY(edit);
        QCOMPARE(edit->geometry(), QRect(60, 40, 50, 16));
        QVERIFY(edit->RightLabel);
        QCOMPARE(edit->RightLabel->geometry(), QRect(112, 40, 40, 16));
        QCOMPARE(edit->RightLabel->objectName(), QStringLiteral("S7102LRbl"));
        QCOMPARE(edit->CaptionLabel->geometry(), QRect(18, 40, 40, 16));
        // By id for the printing panel.
        BuildProcessPanel(&panel, con, QStringLiteral("71"), ItemOrder::ById, NameSource::ItemId);
        QCOMPARE(RunTimeControls(&panel).at(0)->ItemId, QStringLiteral("7101"));
        // Removing the last choice makes an input at the next build.
        con.execute(QStringLiteral("delete from gxb where fstrgxid = '710101'"));
        BuildProcessPanel(&panel, con, QStringLiteral("71"), ItemOrder::ById, NameSource::ItemId);
        QVERIFY(qobject_cast<TYbEdit *>(RunTimeControls(&panel).at(0)->widget()));
        // A group without items leaves the panel empty.
        QCOMPARE(BuildProcessPanel(&panel, con, QStringLiteral("72"), ItemOrder::ById, NameSource::ItemId), 0);
        QVERIFY(RunTimeControls(&panel).isEmpty());
        QVERIFY(!panel.findChild<TYbLabel *>());
    }

    void itemText_data() { testsupport::addEngineRows(); }
    void itemText()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        catalogue(con);
        QWidget panel;
        panel.resize(400, 100);
        QVERIFY(testsupport::activate(&panel));
        BuildProcessPanel(&panel, con, QStringLiteral("71"), ItemOrder::ByPos, NameSource::ItemId);
        const QVector<TYbRunTimeControl *> cs = RunTimeControls(&panel);
        typeInto(cs.at(0)->widget(), QStringLiteral("12"));
        typeInto(cs.at(1)->widget(), QStringLiteral("光膜"));
        QCOMPARE(ItemPairs(&panel), QStringLiteral("7102=12\n7101=光膜"));
        const QString pairs = ItemPairs(&panel);
        // Hidden caption with a right caption: value and caption together; a shown caption:
        // caption:value; the empty third item adds nothing.
        QCOMPARE(TakeItemText(&panel), QStringLiteral("12丝 膜类:光膜 "));
        for (TYbRunTimeControl *c : cs)
            QVERIFY(c->text().isEmpty());
        // The pairs come back by id after a rebuild in another order.
        BuildProcessPanel(&panel, con, QStringLiteral("71"), ItemOrder::ById, NameSource::EdtName);
        QCOMPARE(RestoreItemPairs(&panel, pairs), 2);
        const QVector<TYbRunTimeControl *> again = RunTimeControls(&panel);
        QCOMPARE(again.at(0)->text(), QStringLiteral("光膜"));
        QCOMPARE(again.at(1)->text(), QStringLiteral("12"));
        QVERIFY(again.at(2)->text().isEmpty());
    }

    // "调整位置" shows the captions; a left-button drag on the right edge widens the input, a drag
    // in the move zone of a taller label moves it; a drag with Shift held does nothing; "保存格式"
    // empties the inputs and stores the new bounds.
    void adjustAndSave_data() { testsupport::addEngineRows(); }
    void adjustAndSave()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        catalogue(con);
        QWidget panel;
        panel.resize(400, 120);
        QVERIFY(testsupport::activate(&panel));
        BuildProcessPanel(&panel, con, QStringLiteral("71"), ItemOrder::ByPos, NameSource::ItemId);
        auto *edit = qobject_cast<TYbEdit *>(RunTimeControls(&panel).at(0)->widget());
        typeInto(edit, QStringLiteral("9"));
        BeginAdjust(&panel);
        QCOMPARE(edit->text(), QStringLiteral("厚度"));
        QVERIFY(edit->AdjustMode);

        // Shift held: no drag.
        QTest::mousePress(edit, Qt::LeftButton, Qt::ShiftModifier, QPoint(48, 8));
        QTest::mouseMove(edit, QPoint(70, 8));
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::ShiftModifier, QPoint(70, 8));
        QCOMPARE(edit->geometry(), QRect(60, 40, 50, 16));

        // The bottom-right corner of the 16 high input grows it both ways.
        QTest::mouseMove(edit, QPoint(47, 12));
        QCOMPARE(edit->PendingCommand, quint16(8));
        QCOMPARE(edit->cursor().shape(), Qt::SizeFDiagCursor);
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(47, 12));
        QTest::mouseMove(edit, QPoint(67, 22));
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(67, 22));
        QCOMPARE(edit->geometry(), QRect(60, 40, 70, 26));

        // Now 26 high: the middle moves the control.
        QTest::mouseMove(edit, QPoint(35, 13));
        QCOMPARE(edit->PendingCommand, quint16(9));
        QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(35, 13));
        QTest::mouseMove(edit, QPoint(45, 18));
        QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(45, 18));
        QCOMPARE(edit->geometry(), QRect(70, 45, 70, 26));
        // The caption label moves on its own: its top-left corner, dragged sideways, widens it.
        TYbLabel *caption = edit->CaptionLabel;
        QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, QPoint(2, 8));
        QTest::mouseMove(caption, QPoint(-8, 8));
        QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, QPoint(-8, 8));
        QCOMPARE(caption->geometry(), QRect(8, 40, 50, 16));

        SaveLayout(&panel, con);
        QVERIFY(!edit->AdjustMode);
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(boundsOf(con, QStringLiteral("7102")), QRect(70, 45, 70, 26));
        auto r = con.exec(QStringLiteral("select Lblwidth, Lblleft from gxb where fstrgxid = '7102'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 50);
        QCOMPARE(r.value(1).toInt(), 8);
        // An untouched item keeps its place, and its stored height of 16 is what it was built.
        QCOMPARE(boundsOf(con, QStringLiteral("7103")), QRect(200, 10, 90, 16));
    }
};

TAVREL_TEST(ProcessPanelControlsTest);
#include "ProcessPanelControlsTest.moc"
