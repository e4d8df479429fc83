// The rules without a window: which row column fills which line column of a dispatch note and of
// an outsourcing order, the stamp of a new note and the job-number text of the lists.
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "production/Manu_Dispatching_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>

using namespace production;

namespace {
// An unscheduled-process row whose every column holds its own name (dates and numbers aside).
void processRow(db::DataSet &row)
{
    // Each name becomes a column and, further down, that column's own value, so a text found in a
    // filled line tells which row column it came from. The names must stay distinct for that to
    // work.
    const QStringList texts{"GZD", "fstrGxName", "fstrBjName", "fstrMachineName", "fstrProductNames", "Fstr1", "Fstr2",
                            "fstrMakePerson", "fstrCustomerName", "fstrUnit", "fstr3", "fstrMat", "fstrWlinfo",
                            "fstrProductGG", "fstrSrcKey"};
    for (const QString &f : texts)
        row.addField(f, QMetaType::QString);
    // fdbl1 here and fdatMakeDate below get a column but no value, so they stay null in the posted
    // row.
    for (const char *f : {"fdblQty", "fdbl1", "fdbl2"})
        row.addField(QLatin1String(f), QMetaType::Double);
    for (const char *f : {"fdatStart", "fdatEnd", "fdatFinishDate", "fdatMakeDate"})
        row.addField(QLatin1String(f), QMetaType::QDateTime);
    row.open();
    row.append();
    for (const QString &f : texts)
        row.setValue(f, f);
    // The quantity and the amount differ, so a line column that took the wrong one of them shows
    // up as 150 against 12.5.
    row.setValue(QStringLiteral("fdblQty"), 150.0);
    row.setValue(QStringLiteral("fdbl2"), 12.5);
    // Start, end and finish each fall on their own day, so two swapped dates cannot compare equal.
    row.setValue(QStringLiteral("fdatStart"), QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    row.setValue(QStringLiteral("fdatEnd"), QDateTime(QDate(2025, 1, 3), QTime(17, 0)));
    row.setValue(QStringLiteral("fdatFinishDate"), QDateTime(QDate(2025, 1, 9), QTime(0, 0)));
    row.post();
}

// Builds a line that holds just the fields asked for, typed by their names. FillLine gets the
// whole column map against such a narrow line, so the tests also need it to cope with mapped
// columns the line does not have.
void lineOf(db::DataSet &line, const QStringList &fields)
{
    // The order of the checks matters: fdblJiaoHuoTime starts with fdbl but holds a date, so it
    // has to be caught by its full name before the fdbl prefix would make it a double. A name that
    // matches no check becomes text.
    for (const QString &f : fields)
        line.addField(f, f.startsWith(QLatin1String("fdat")) || f == QLatin1String("fdblJiaoHuoTime") ? QMetaType::QDateTime
                         : f.startsWith(QLatin1String("fdbl"))                                         ? QMetaType::Double
                         : f == QLatin1String("fintOrder")                                             ? QMetaType::Int
                                                                                                       : QMetaType::QString);
    // The new record is left unposted, so FillLine writes into a line still being entered and the
    // tests read the values back from that same record.
    line.open();
    line.append();
}
} // namespace

class DispatchRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected value is a QVariant because text, numbers, dates and "stays null" share one
    // table; an invalid QVariant stands for the last of these.
    void dispatchLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariant>("expected");
        // Each pair is the line column first, then the row column. {"fstrMemo", "Fstr2"} means
        // that the line's fstrMemo must hold the text "Fstr2", which is what processRow stored in
        // the column of that name.
        const QList<QPair<const char *, const char *>> texts{
            {"fstrBianHao", "GZD"},   {"fstrEquipment", "fstrMachineName"}, {"fstrMemo", "Fstr2"},
            {"fstr1", "fstrProductNames"}, {"fstr2", "fstrBjName"},       {"fstr3", "Fstr1"},
            {"fstr4", "fstrGxName"},  {"fstr5", "fstrUnit"},                {"fstr7", "fstrMat"},
            {"fstr8", "fstrWlinfo"},  {"fstr9", "fstrProductGG"},           {"fstrBanCi", "fstr3"},
            {"fstr6", "fstrCustomerName"}, {"fstrSrcKey", "fstrSrcKey"}};
        for (const auto &[line, from] : texts)
            QTest::newRow(line) << QString::fromLatin1(line) << QVariant(QString::fromLatin1(from));
        // Two line columns draw on the one row quantity: both fdblPlanQuantity and fdbl3 expect
        // the 150 of fdblQty.
        QTest::newRow("fdblPlanQuantity") << QStringLiteral("fdblPlanQuantity") << QVariant(150.0);
        QTest::newRow("fdbl3") << QStringLiteral("fdbl3") << QVariant(150.0);
        QTest::newRow("fdatPlanStart") << QStringLiteral("fdatPlanStart") << QVariant(QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
        QTest::newRow("fdatPlanComplete") << QStringLiteral("fdatPlanComplete")
                                          << QVariant(QDateTime(QDate(2025, 1, 3), QTime(17, 0)));
        QTest::newRow("fdatCheckDate") << QStringLiteral("fdatCheckDate") << QVariant(QDateTime(QDate(2025, 1, 9), QTime(0, 0)));
        // Not from the row: the operator and the sequence stay for the user.
        QTest::newRow("fstrOperator") << QStringLiteral("fstrOperator") << QVariant();
        QTest::newRow("fdbl1") << QStringLiteral("fdbl1") << QVariant();
    }
    // Fills a fresh line with one column per case, so a failure names the exact column whose
    // mapping is off.
    void dispatchLine()
    {
        QFETCH(QString, line);
        QFETCH(QVariant, expected);
        db::DataSet row;
        processRow(row);
        db::DataSet lines;
        QStringList fields{line};
        lineOf(lines, fields);
        FillLine(DispatchLineColumns(), row, lines);
        const QVariant got = lines.value(line);
        // Validity is tested first, since an invalid QVariant has no type to choose by. Dates
        // compare as QDateTime; the rest compare as text, so the double 150.0 on both sides
        // becomes "150".
        if (!expected.isValid())
            QVERIFY(got.isNull());
        else if (expected.metaType().id() == QMetaType::QDateTime)
            QCOMPARE(got.toDateTime(), expected.toDateTime());
        else
            QCOMPARE(got.toString(), expected.toString());
    }

    // Expected values are plain text here, so numbers are written as QVariant prints them ("150",
    // "12.5") and the date in ISO form with milliseconds.
    void outsourcingLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fstrSrcId") << "fstrSrcId" << "GZD";
        QTest::newRow("fstrProductID") << "fstrProductID" << "GZD";
        QTest::newRow("fstr5") << "fstr5" << "fstr3";
        QTest::newRow("fstrSrcType") << "fstrSrcType" << "fstrCustomerName";
        QTest::newRow("fstr2") << "fstr2" << "fstrGxName";
        QTest::newRow("fstrMemo") << "fstrMemo" << "Fstr2";
        QTest::newRow("fstrProductName") << "fstrProductName" << "fstrProductNames";
        QTest::newRow("fstr1") << "fstr1" << "fstrBjName";
        QTest::newRow("fstr3") << "fstr3" << "Fstr1";
        QTest::newRow("fstrProductUnit") << "fstrProductUnit" << "fstrUnit";
        QTest::newRow("fdblProductQuantity") << "fdblProductQuantity" << "150";
        QTest::newRow("fdblJiaoHuoQuantity") << "fdblJiaoHuoQuantity" << "150";
        // fdblProductMoney and fdbl4 both take the row's fdbl2, 12.5.
        QTest::newRow("fdblProductMoney") << "fdblProductMoney" << "12.5";
        QTest::newRow("fdbl4") << "fdbl4" << "12.5";
        QTest::newRow("fdblJiaoHuoTime") << "fdblJiaoHuoTime" << "2025-01-09T00:00:00.000";
    }
    void outsourcingLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        db::DataSet row;
        processRow(row);
        db::DataSet lines;
        // fintOrder joins the column under test in every case, so each one can also prove that the
        // fill leaves the order number alone.
        lineOf(lines, {line, QStringLiteral("fintOrder")});
        FillLine(OutsourcingLineColumns(), row, lines);
        const QVariant got = lines.value(line);
        QCOMPARE(got.metaType().id() == QMetaType::QDateTime ? got.toDateTime().toString(Qt::ISODateWithMs) : got.toString(),
                 expected);
        QVERIFY(lines.value(QStringLiteral("fintOrder")).isNull()); // the window numbers its lines
    }

    // Seconds and milliseconds are cut off, not rounded: 14:37:52.120 becomes 14:37, and 00:00:59
    // stays at 00:00 of the same day.
    void stamp()
    {
        QCOMPARE(NoteStamp(QDate(2025, 6, 30), QTime(14, 37, 52, 120)), QDateTime(QDate(2025, 6, 30), QTime(14, 37)));
        QCOMPARE(NoteStamp(QDate(2025, 1, 1), QTime(0, 0, 59)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    }

    // With a source key, the part before the colon decides the kind; the process name counts when
    // the key is empty. The last column lists the machines that must remain on offer for that
    // kind.
    void machineKind_data()
    {
        QTest::addColumn<QString>("srcKey");
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fits"); // of press, JY, untyped
        const int press = int(MachineKind::Press), other = int(MachineKind::Other), any = int(MachineKind::Any);
        QTest::newRow("printing row") << "WorkBillPGx:7" << "印刷" << press << QStringList{"press"};
        // The lower-case key still gives Press although the process is not 印刷, so the key is
        // matched without regard to case and the name is not consulted.
        QTest::newRow("printing row, key's case") << "workbillpgx:7" << "四色" << press << QStringList{"press"};
        QTest::newRow("post-press row") << "WorkbillGx:3" << "覆膜" << other << QStringList{"JY", "untyped"};
        QTest::newRow("prepress row") << "WorkBillDMGx:2" << "菲林" << any << QStringList{"press", "JY", "untyped"};
        // The blanks around 印刷 must not matter: the name is still recognised as printing.
        QTest::newRow("no key, printing by name") << "" << " 印刷 " << press << QStringList{"press"};
        QTest::newRow("no key, other process") << "" << "模切" << other << QStringList{"JY", "untyped"};
        // With neither key nor process there is nothing to narrow by, so all three machines fit.
        QTest::newRow("nothing known") << "" << "" << any << QStringList{"press", "JY", "untyped"};
    }
    // The kind of machine a line's process runs on, and which machines are of that kind.
    void machineKind()
    {
        QFETCH(QString, srcKey);
        QFETCH(QString, process);
        QFETCH(int, kind);
        QFETCH(QStringList, fits);
        const MachineKind k = LineMachineKind(srcKey, process);
        QCOMPARE(int(k), kind);
        QStringList got;
        // The second text is the machine's sort, and the empty one belongs to a machine without a
        // type. It fits Other and Any but not Press. The order of this list is also the order in
        // which fits must name the machines.
        const QList<QPair<QString, QString>> machines{{"press", "印刷设备"}, {"JY", "JY"}, {"untyped", ""}};
        for (const auto &[name, sort] : machines)
            if (MachineFitsKind(sort, k))
                got << name;
        QCOMPARE(got, fits);
    }

    // Traced: "4202501000123" ends in the six digits 000123, read as the number 123 and shown
    // behind three blanks. Outer blanks go first, so " 4202501000007 " gives "   7". "G01" is
    // shorter than six and no number, so it is kept whole behind the blanks. An empty ticket gives
    // an empty text without blanks.
    void ticketText_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("text");
        QTest::newRow("last six as a number") << "4202501000123" << "   123";
        QTest::newRow("padded blanks") << " 4202501000007 " << "   7";
        QTest::newRow("short number") << "G01" << "   G01";
        QTest::newRow("empty") << "" << "";
    }
    void ticketText()
    {
        QFETCH(QString, ticket);
        QFETCH(QString, text);
        QCOMPARE(TicketDisplayText(ticket), text);
    }
};

TAVREL_TEST(DispatchRulesTest);
#include "DispatchRulesTest.moc"
