// "自动排版" in the quotation content editor on PostgreSQL: the tick shows the machine, the layout
// type and the result button; a layout type starts the calculator with the part's figures (not
// without a quantity, not on a quotation audited meanwhile); the result button fills the part's
// boxes and the sheets follow them as a typed quantity makes them. Typed and clicked as a person does.
#include "core/LoginContext.h"
#include "core/costing/LayoutCalc.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/ContentEditorDriving.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace contentdriving;

namespace {
// Both numbers are built relative to the demo days, 13 days back, so they match the seeded
// quotations whatever day the tests run on.
const QString kOpen = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000002"));   // open, line 1: 1000 瓦楞纸箱
const QString kClosed = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000001")); // audited
// Sizes here are in centimetres while the blank boxes take millimetres, so 78.7 109.2 must show as
// 787 and 1092. The machine name has a blank on each side, and the rows below expect it without
// them.
const QString kResult = QStringLiteral("[BagNestParam]\r\nOriginSize=78.7 109.2\r\nUseSize=39.3 54.6\r\n"
                                       "OpenNumber=4\r\nPBnumber=4\r\nPrintMachine= 海德堡四色机 \r\n");

// The calculator's work folder in a throwaway program folder, its launches recorded instead of run.
struct Calculator
{
    // Declared first because folder is built from it; members initialise in declaration order. The
    // directory is deleted with the struct.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("case"));
    // Read before the constructor body redirects the program folder, so the destructor can put the
    // real one back.
    QString keptFolder = sys::programFolder();
    QStringList launched;
    // What the recorded launcher answers; false plays a program that cannot be started.
    bool starts = true;

    Calculator()
    {
        // Must precede any start or result click, so that the settings file written next is looked
        // up in the throwaway folder.
        sys::setProgramFolder(dir.path());
        QFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(("[Layout]\r\nFolder=" + folder + "\r\nCodePage=UTF-8\r\nBox=boxcalc\r\nBag=bagcalc\r\n").toUtf8());
        // The launcher captures this, so the struct has to outlive every click that may start a
        // program. An attempt is recorded as program@folder, for example boxcalc@ followed by the
        // work folder, and is recorded even when starts is false.
        layoutcalc::SetLauncher([this](const QString &program, const QStringList &, const QString &in) {
            launched << program + u'@' + in;
            return starts;
        });
    }
    ~Calculator()
    {
        // Dropped first because the lambda points into this object. The program folder is restored
        // before the temporary directory goes, as members are destroyed after this body.
        layoutcalc::SetLauncher({});
        sys::setProgramFolder(keptFolder);
    }
    QString file(const char *name) const { return folder + u'/' + QLatin1String(name); }
    void leaveResult(const QString &text) const
    {
        // The constructor only names the work folder, and QFile does not create missing
        // directories.
        QDir().mkpath(folder);
        QFile f(file(layoutcalc::ResultFileName));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    QString parameters() const
    {
        // A missing file and an empty one both give an empty string, so tests that no file was
        // written use QFile::exists instead. The file is opened without text mode, which keeps the
        // \r\n visible to the comparison.
        QFile f(file(layoutcalc::ParameterFileName));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Clicks the list button and the item of the drop-down list it opens.
void chooseType(Editor &e, const QString &type)
{
    // A failing QVERIFY in this helper leaves only the helper; the calling test runs on with the
    // failure recorded.
    QTest::mouseClick(e.TypeBtn, Qt::LeftButton);
    QVERIFY(e.LayoutLst->isVisible());
    const auto found = e.LayoutLst->findItems(type, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(type));
    // Items are painted on the viewport and visualItemRect is in its coordinates, so the click
    // goes there and not to the list widget itself.
    QTest::mouseClick(e.LayoutLst->viewport(), Qt::LeftButton, {}, e.LayoutLst->visualItemRect(found.first()).center());
    QVERIFY(e.LayoutLst->isHidden());
}

void tickLayout(Editor &e)
{
    // A check box reacts only on its indicator and label, so the default click in the centre could
    // miss on a wide box. Five pixels from the left hits the indicator. Each call toggles, so a
    // second one would take the tick away.
    QTest::mouseClick(e.CheckBox2, Qt::LeftButton, {}, QPoint(5, e.CheckBox2->height() / 2));
}

double number(QLineEdit *box)
{
    // Empty or non-numeric text gives 0, so a box left blank counts as zero in the sums below.
    return box->text().toDouble();
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY2 must return from the test itself and the
// objects must live in its scope. They are destroyed in reverse order: the form goes before the
// calculator, dialogs, session and connection. The product size is set before OpenBill so the form
// loads 21*28.5. The last check has no semicolon; the caller supplies it.
#define LAYOUT_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                          \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg;                                                                                         \
    Calculator calc;                                                                                                   \
    con.execute(QStringLiteral("update BGJDetail set fstrProductStyle = '21*28.5', Fstr3 = null where BGJ = :b"), \
                {{"b", kOpen}});                                                                                       \
    TMarket_Quotation_DocuFrm w;                                                                                       \
    w.OpenBill(kOpen);                                                                                                 \
    QVERIFY(testsupport::activate(&w))

class QuotationLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after every test function and every data row, so entries in the shared
    // OptionList do not carry over to the next one.
    void cleanup() { OptionList.clear(); }

    // The tick shows the row; an empty quantity stops the start with the focus on the quantity;
    // the machine comes from the printing machines; a start writes the parameter line, launches the
    // type's program in the work folder and removes the last result; a failed launch is reported.
    void startCalculator()
    {
        LAYOUT_ENV;
        // The checks run inside the lambda while the editor is open; a failing one returns from
        // the lambda only, and the test goes on after inEditor.
        const int r = inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("盒身"));
            QVERIFY(e.BitBtn1->isHidden());
            QVERIFY(e.sTypeEdt->isHidden());
            tickLayout(e);
            QVERIFY(e.BitBtn1->isVisible());
            QVERIFY(e.DBEditEh1->isVisible());
            typeInto(e.KlLenEdt, QStringLiteral("787"));
            typeInto(e.KlWidEdt, QStringLiteral("1092"));
            typeInto(e.ProductEdt, QString());
            chooseType(e, QStringLiteral("包装盒开版"));
            // value() with an index of -1 gives an empty string when no message came, so the
            // comparison fails cleanly where last() would be invalid on an empty list.
            QCOMPARE(dlg.texts(Kind::Message).value(dlg.texts(Kind::Message).size() - 1), QStringLiteral("数量不为空"));
            QCOMPARE(QApplication::focusWidget(), e.ProductEdt);
            QVERIFY(calc.launched.isEmpty());
            QVERIFY(!QFile::exists(calc.file(layoutcalc::ParameterFileName)));
            // A refused start must not keep the chosen type either.
            QCOMPARE(e.sTypeEdt->text(), QString());

            typeInto(e.ProductEdt, QStringLiteral("3000"));
            QTest::mouseClick(e.MachineBtn, Qt::LeftButton);
            QVERIFY(e.MachineGrd->isVisible());
            db::DataSet *machines = e.MachineGrd->dataSet();
            QVERIFY(machines && machines->locate(QStringLiteral("fstrMachinName"), QStringLiteral("海德堡四色机")));
            // recNo counts from 1 and grid rows from 0, so record 3 is row 2. The cursor then goes
            // back to the first record, so that the click and not the locate picks the machine.
            const int row = machines->recNo() - 1;
            machines->first();
            QVERIFY(testsupport::clickCell(e.MachineGrd, row, QStringLiteral("fstrMachinName")));
            QVERIFY(e.MachineGrd->isHidden());
            QCOMPARE(e.DBEditEh1->text(), QStringLiteral("海德堡四色机"));
            // An old result lies in the folder before the start, so the result click further down
            // proves that the start removed it.
            calc.leaveResult(kResult);
            chooseType(e, QStringLiteral("包装盒开版"));
            QCOMPARE(calc.launched, QStringList{QStringLiteral("boxcalc@") + calc.folder});
            QCOMPARE(e.sTypeEdt->text(), QStringLiteral("包装盒开版"));
            // The typed 787 and 1092 go out in centimetres as 78.7 and 109.2, 3000 is the
            // quantity, and 21 and 28.5 come from the product style 21*28.5 set in LAYOUT_ENV.
            QCOMPARE(calc.parameters(), QStringLiteral("\"海德堡四色机 3000 78.7 109.2 0 21 28.5 0\"\r\n"));
            // The layout left before this start is not taken for the new one.
            QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
            QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("没有排版结果"));
            QCOMPARE(e.Pedt->text(), QString());

            calc.starts = false;
            chooseType(e, QStringLiteral("拎袋开版"));
            QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能启动排版程序：bagcalc"));
            // Unlike a start refused for want of a quantity, a failed launch leaves the chosen
            // type in the box.
            QCOMPARE(e.sTypeEdt->text(), QStringLiteral("拎袋开版"));
        });
        // The editor was left without accepting.
        QCOMPARE(r, int(QDialog::Rejected));
    }

    // The result fills the boxes in the press-size unit; then, as a typed quantity does: offset
    // with ups and cuts the sheets (a booklet only with its P count), web its length, a zero
    // quantity nothing. A missing or bad result changes no box.
    void takeResult_data()
    {
        // Steps and expected values are lists parted by semicolons: Name=text types into or checks
        // a box, click:Name clicks a control. Steps run in order, before the result is fetched.
        QTest::addColumn<QString>("pressUnit");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("follows"); // "sheets", "web" or nothing
        const QString none;
        // What each complete offset result must leave, whatever the press unit: 78.7 cm becomes
        // 787, and the machine name loses its blanks.
        const QString filled = QStringLiteral("KlLenEdt=787;KlWidEdt=1092;KsEdt=4;Pedt=4;DBEditEh1=海德堡四色机;");
        // 1000 pieces at 4 up make 250 press sheets.
        QTest::newRow("offset, 1000 at 4 up") << "cm" << "ProductEdt=1000" << kResult << none
                                              << filled + "PwidEdt=39.3;PlenEdt=54.6;PqtyEdt=250" << "sheets";
        // Only the press size follows the unit: 39.3 cm shows as 393. 1001 / 4 is 250.25 and shows
        // as 250, so the sheet count is not rounded up.
        QTest::newRow("press size in mm") << "mm" << "ProductEdt=1001" << kResult << none
                                          << filled + "PwidEdt=393;PlenEdt=546;PqtyEdt=250" << "sheets";
        // The typed 77 shows that the sheet count is left alone, not recalculated to 0.
        QTest::newRow("zero quantity") << "cm" << "ProductEdt=0;PqtyEdt=77" << kResult << none << filled + "PqtyEdt=77" << none;
        QTest::newRow("booklet without P count") << "cm" << "ProductEdt=1000;click:CheckBox1;PqtyEdt=77" << kResult << none
                                                 << filled + "PqtyEdt=77" << none;
        // With 8 P the same 1000 at 4 up come to 1000 sheets instead of 250.
        QTest::newRow("booklet of 8 P") << "cm" << "ProductEdt=1000;click:CheckBox1;PsEdt=8" << kResult << none
                                        << filled + "PqtyEdt=1000" << "sheets";
        // KlWidEdt is missing from the list because on web it holds the calculated length, which
        // the test body checks, and not the 1092 of the result.
        QTest::newRow("web") << "cm" << "ProductEdt=1000;click:RadioButton5;Ppwid1Edt=2;Pplen1Edt=4;PplenEdt=30" << kResult
                             << none << "KlLenEdt=787;KsEdt=1;KlQtyEdt=1;Pedt=4;PwidEdt=39.3" << "web";
        QTest::newRow("no result") << "cm" << "ProductEdt=1000;Pedt=2;KsEdt=3" << QString() << "没有排版结果"
                                   << "Pedt=2;KsEdt=3;DBEditEh1=" << none;
        // PBnumber=6 is usable by itself, yet Pedt must stay 2: one bad size refuses the whole
        // result.
        QTest::newRow("size without blank") << "cm" << "ProductEdt=1000;Pedt=2;KlLenEdt=500"
                                            << "[BagNestParam]\r\nOriginSize=78.7\r\nPBnumber=6\r\n" << "排版结果的尺寸不正确"
                                            << "Pedt=2;KlLenEdt=500" << none;
        // The blank size is good here, and KlLenEdt still keeps 500, so the numbers have to be
        // checked before the first box is filled.
        QTest::newRow("cuts not a number") << "cm" << "ProductEdt=1000;Pedt=2;KlLenEdt=500"
                                           << "[BagNestParam]\r\nOriginSize=78.7 109.2\r\nOpenNumber=四\r\n"
                                           << "排版结果的开数或拼版数不正确" << "Pedt=2;KlLenEdt=500" << none;
    }
    void takeResult()
    {
        QFETCH(QString, pressUnit);
        QFETCH(QString, steps);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QFETCH(QString, follows);
        const QString keptUnit = PressSizeUnit;
        // Set before LAYOUT_ENV so that the form is created under this unit. The guard also comes
        // first, because the macro may return early on a skip or failure and the shared unit must
        // be restored then too.
        PressSizeUnit = pressUnit;
        auto restore = qScopeGuard([keptUnit] { PressSizeUnit = keptUnit; });
        LAYOUT_ENV;
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("内页"));
            tickLayout(e);
            runSteps(e, steps);
            // An empty result means no file at all, not an empty file.
            if (!result.isEmpty())
                calc.leaveResult(result);
            // Messages shown while the part was added or the steps ran are left out; the click
            // itself must add exactly the expected one, or none.
            const int before = dlg.texts(Kind::Message).size();
            QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
            QCOMPARE(dlg.texts(Kind::Message).mid(before), message.isEmpty() ? QStringList() : QStringList{message});
            checkExpected(e, expected);
            const double spoilage = number(e.FzEdt);
            // Spoilage is added before the cuts divide: 250 sheets with a spoilage of 50 at 4 cuts
            // need 75 blanks. Halves round up, so 250 without spoilage gives 62.5 and then 63.
            if (follows == QLatin1String("sheets"))
                QCOMPARE(number(e.KlQtyEdt), std::round((number(e.PqtyEdt) + spoilage) / number(e.KsEdt)));
            else if (follows == QLatin1String("web"))
                QCOMPARE(number(e.KlWidEdt), spoilage + 100.0 * 30 * 1000 / (4 * 2));
        });
    }

    // A quotation audited while the editor is open refuses the start and the result; a closed
    // one offers neither button.
    void closedQuotationRefuses()
    {
        LAYOUT_ENV;
        // Kept outside the lambda because the messages are compared after the editor has closed.
        qsizetype before = 0;
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("内页"));
            tickLayout(e);
            typeInto(e.ProductEdt, QStringLiteral("1000"));
            typeInto(e.Pedt, QStringLiteral("2"));
            calc.leaveResult(kResult);
            before = dlg.texts(Kind::Message).size();
            // Written straight to the database behind the open editor, so the refusal has to come
            // from the stored state and not from what the form loaded.
            con.execute(QStringLiteral("update BGJMaster set fstr4 = '已审核' where BGJ = :b"), {{"b", kOpen}});
            chooseType(e, QStringLiteral("包装盒开版"));
            QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
            // The waiting result would have put 4 here.
            QCOMPARE(e.Pedt->text(), QStringLiteral("2"));
            QCOMPARE(e.sTypeEdt->text(), QString());
        });
        // Two equal messages, one for the start and one for the result click; closing the editor
        // may add no other.
        QCOMPARE(dlg.texts(Kind::Message).mid(before), QStringList(2, QStringLiteral("不能修改，请先消审单据")));
        QVERIFY(calc.launched.isEmpty());
        QVERIFY(!QFile::exists(calc.file(layoutcalc::ParameterFileName)));
        // A second form on the quotation audited from the outset; here the buttons are disabled
        // beforehand, where the editor above answers with a message.
        TMarket_Quotation_DocuFrm closed;
        closed.OpenBill(kClosed);
        QVERIFY(testsupport::activate(&closed));
        inEditor(closed, dlg, [&](Editor &e) {
            tickLayout(e);
            QVERIFY(!e.TypeBtn->isEnabled());
            QVERIFY(!e.BitBtn1->isEnabled());
        }, 0, true);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
TAVREL_TEST(QuotationLayoutTest);
#include "QuotationLayoutTest.moc"
