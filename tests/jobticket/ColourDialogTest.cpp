// The colour dialog typed into as a person does: the ticks, sequences and spot colours, the build
// button that writes the description and closes as "确定" does, also when nothing is ticked.
#include "jobticket/BaseData_Color_DocuFrm.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestRegistry.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Clicks near the left edge and types at the caret. Nothing is cleared first, so a field must
// start empty for its text to end up exactly as typed.
void typeInto(QLineEdit *e, const QString &text)
{
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4, e->height() / 2));
    testsupport::typeKeys(text);
}
// A click toggles, so the box is clicked only when its state differs. A failed QCOMPARE leaves
// just this helper; the calling test runs on, marked as failed.
void setTick(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    QCOMPARE(box->isChecked(), on);
}
} // namespace

class ColourDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void build_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("frontSeq");
        QTest::addColumn<QString>("frontSpot");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("backSeq");
        QTest::addColumn<QString>("backSpot");
        QTest::addColumn<QString>("result");
        // A side's sequence and spot colour are joined by "+", the two sides by "|". The back has
        // no spot colour here, so it adds a bare K.
        QTest::newRow("CMYK+金|K") << true << "CMYK" << "金" << true << "K" << "" << "CMYK+金|K";
        // The texts of an unticked side are typed in as well, to show that the tick decides and
        // not the text.
        QTest::newRow("back only, K+银") << false << "CMYK" << "金" << true << "K" << "银" << "K+银";
        QTest::newRow("nothing ticked") << false << "CMYK" << "金" << false << "K" << "银" << "";
    }
    void build()
    {
        QFETCH(bool, front);
        QFETCH(QString, frontSeq);
        QFETCH(QString, frontSpot);
        QFETCH(bool, back);
        QFETCH(QString, backSeq);
        QFETCH(QString, backSpot);
        QFETCH(QString, result);
        TBaseData_Color_DocuFrm d;
        QVERIFY(testsupport::activate(&d));
        // Old text in the result field lets the "nothing ticked" row tell an overwritten result
        // from one left alone: it must end empty, not as 旧.
        typeInto(d.Edit1, QStringLiteral("旧"));
        typeInto(d.Edit3, frontSeq);
        typeInto(d.Edit2, frontSpot);
        typeInto(d.Edit5, backSeq);
        typeInto(d.Edit4, backSpot);
        setTick(d.CheckBox1, front);
        setTick(d.CheckBox2, back);
        QTest::mouseClick(d.BuildBtn, Qt::LeftButton);
        QCOMPARE(d.Edit1->text(), result);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
    }

    // The result may be typed before "确定".
    void typedResult()
    {
        TBaseData_Color_DocuFrm d;
        QVERIFY(testsupport::activate(&d));
        typeInto(d.Edit1, QStringLiteral("四色+专金"));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Edit1->text(), QStringLiteral("四色+专金"));
    }
};

TAVREL_TEST(ColourDialogTest);
#include "ColourDialogTest.moc"
