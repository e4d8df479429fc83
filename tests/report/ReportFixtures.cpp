/*
 * Supplies the report tests with a small bill, the paths of the shipped templates and the
 * comparison with golden files. A test calls makeBill(), hands the result to setUp() and then
 * loads its template. The Report gets plain pointers into the Bill, so the Bill must live as long
 * as the Report is used. Files are found through TAVREL_SOURCE_DIR.
 */
#include "ReportFixtures.h"
#include <QDate>
#include <QDir>
#include <QFile>

namespace fixture {

// Line i has quantity i and price 1.5, so n lines total 1.5 * n * (n + 1) / 2: 9 for 3 lines.
// Record values follow the order of the addField() calls.
Bill makeBill(int lines)
{
    Bill b;
    b.master = std::make_unique<db::DataSet>();
    b.master->addField(QStringLiteral("TST"), QMetaType::QString);
    b.master->addField(QStringLiteral("fstrCustomerName"), QMetaType::QString);
    b.master->addField(QStringLiteral("fdatMakeDate"), QMetaType::QDate);
    b.master->addField(QStringLiteral("fstrMakePerson"), QMetaType::QString);
    b.master->open();
    b.master->appendRecord({QStringLiteral("TST0001"), QStringLiteral("华南彩印有限公司"), QDate(2026, 3, 9), QStringLiteral("张三")});
    b.detail = std::make_unique<db::DataSet>();
    b.detail->addField(QStringLiteral("TST"), QMetaType::QString);
    b.detail->addField(QStringLiteral("fintorder"), QMetaType::Int);
    b.detail->addField(QStringLiteral("fstrName"), QMetaType::QString);
    b.detail->addField(QStringLiteral("fdblQty"), QMetaType::Double);
    b.detail->addField(QStringLiteral("fdblPrice"), QMetaType::Double);
    b.detail->addField(QStringLiteral("fdblMoney"), QMetaType::Double);
    b.detail->open();
    for (int i = 1; i <= lines; ++i)
        b.detail->appendRecord({QStringLiteral("TST0001"), i, QStringLiteral("品名%1").arg(i), double(i), 1.5, 1.5 * i});
    return b;
}

QString sourceTemplate(const QString &name)
{
    return QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile/") + name);
}

void setUp(rpt::Report &r, Bill &bill)
{
    r.addDataSet(QStringLiteral("Master"), bill.master.get());
    r.addDataSet(QStringLiteral("Detail"), bill.detail.get());
    r.setVariable(QStringLiteral("Title"), QStringLiteral("测试单"));
    r.setVariable(QStringLiteral("BillNo"), QStringLiteral("TST0001"));
    // The tests call setUp() before they have a template, so the texts of named objects are left
    // to this callback.
    r.onLoadSettings = [](rpt::Report &rep) {
        rep.setObjectText(QStringLiteral("RptTitle"), QStringLiteral("泰瑞印刷厂"));
        rep.setObjectText(QStringLiteral("RptAdd"), QStringLiteral("地址:工业大道1号"));
    };
}

bool matchesGolden(const QString &text, const QString &name, QString *diff)
{
    const QString path = QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("tests/report/golden/") + name);
    // In this mode the text replaces the golden file and nothing is compared, so the test passes
    // with whatever the layout gave.
    if (qEnvironmentVariable("TAVREL_UPDATE_GOLDEN") == QLatin1String("1")) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(text.toUtf8());
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *diff = QStringLiteral("missing golden file %1").arg(path);
        return false;
    }
    const QStringList want = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList got = text.split(QLatin1Char('\n'));
    // Runs to the end of the longer text; value() gives an empty string past the end of the
    // shorter. Only the first difference is reported.
    for (int i = 0; i < std::max(want.size(), got.size()); ++i)
        if (want.value(i) != got.value(i)) {
            *diff = QStringLiteral("line %1\n want: %2\n got:  %3").arg(i + 1).arg(want.value(i), got.value(i));
            return false;
        }
    return true;
}

} // namespace fixture
