// The receivables and profit summaries (a row per salesman, customer category, customer property or
// printed-item category) of a user who may see only some customers (客户查看权限) sum those
// customers only: each summary's total equals the total of the same report by customer as he sees
// it, and is less than the administrator's where another salesman's customers hold figures.
#include "core/LoginContext.h"
#include "finance/Finan_AR_Rules.h"
#include "finance/Finan_Profit_Rules.h"
#include "platform/data/Connection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QScopeGuard>
#include <QTest>
#include <functional>

namespace {

// A statement of the report: grouped by "by" (empty: by customer).
using Build = std::function<QPair<QString, QVariantMap>(const QString &by)>;

// The report becomes a subquery and its parameters pass through unchanged. The column name is
// spliced in because an identifier cannot be bound. The two-argument arg replaces both places in
// one pass, so a percent mark inside the report's SQL is left alone. An empty report sums to 0
// through coalesce.
double total(db::Connection &con, const QPair<QString, QVariantMap> &s, const QString &amount)
{
    auto r = con.exec(QStringLiteral("select coalesce(sum(x.%1), 0) from (%2) x").arg(amount, s.first), s.second);
    return r.next() ? r.value(0).toDouble() : qQNaN();
}

// With kStart this spans a century, so the result does not depend on the day the test runs.
const QString kClosing = QStringLiteral("2099-12-31");
const QString kStart = QStringLiteral("2000-01-01");

// The statement is built when the closure is called, not when the data row is added. The test
// calls it again after each change of the login globals, so the SQL is made anew under the login
// then in force.
Build receivables(arrep::Proc proc)
{
    return [proc](const QString &by) {
        const arrep::Statement s = arrep::Report(proc, kStart, kClosing, QString(), kClosing, QStringLiteral("送货单"),
                                                 by.isEmpty() ? QStringLiteral("按客户") : by, QDate(2099, 12, 31));
        return qMakePair(s.sql, s.params);
    };
}

// Here "by" merely chooses between the customer report (empty) and the captured summary; its text
// is not used otherwise. The closure keeps the bare pointer, so the argument must outlive the data
// rows, as the string literals do.
Build profit(const char *summary)
{
    return [summary](const QString &by) {
        const profitrep::Config *c = profitrep::Find(by.isEmpty() ? QStringLiteral("TFinan_CusProfitStatistics_ListRepFrm")
                                                                  : QLatin1String(summary));
        const profitrep::Statement s = profitrep::ReportStatement(*c, kStart, kClosing, QString(), QString());
        return qMakePair(s.sql, s.params);
    };
}

} // namespace

// Lets a Build travel through addColumn and QFETCH as a QVariant. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class SummaryVisibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void summariesSumVisibleCustomersOnly_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("customerAmount");
        // The names are UTF-8 literals, hence fromUtf8 for the value handed to the report.
        for (const char *by : {"按销售人员", "按客户分类", "按客户属性"}) {
            QTest::addRow("statistics %s", by) << receivables(arrep::Proc::YskList) << QString::fromUtf8(by) << "FDBLCQMYS" << "FDBLCQMYS";
            QTest::addRow("ageing %s", by) << receivables(arrep::Proc::YskZlfx) << QString::fromUtf8(by) << "FDBLQMYS" << "FDBLQMYS";
            QTest::addRow("by month %s", by) << receivables(arrep::Proc::ARDetail) << QString::fromUtf8(by) << "FDBLQMYS" << "FDBLQMYS";
        }
        // The item category summary calls its amount FdblProductMoney while the customer report
        // calls it FDBLMONEY, which is why the two column names are fetched separately.
        for (const char *summary : {"TFinan_CusAssortProfitStatistics_ListRepFrm", "TFinan_CusPropertyProfitStatistics_ListRepFrm",
                                    "TFinan_MarketerProfitStatistics_ListRepFrm", "TFinan_ProductAssortProfitStatistics_ListRepFrm"})
            QTest::addRow("%s", summary) << profit(summary) << QString::fromLatin1(summary)
                                          << (QLatin1String(summary).startsWith(QLatin1String("TFinan_ProductAssort")) ? "FdblProductMoney" : "FDBLMONEY")
                                          << "FDBLMONEY";
    }
    void summariesSumVisibleCustomersOnly()
    {
        QFETCH(Build, build);
        QFETCH(QString, by);
        QFETCH(QString, amount);
        QFETCH(QString, customerAmount);
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const QString user = LoginUserId;
        const bool super = IsSuperUser;
        // QVERIFY2 and QCOMPARE return from the test on failure, so the login globals are put back
        // by a guard rather than at the end. The user and the administrator flag get their saved
        // values; the customer filter is switched off and emptied.
        auto restore = qScopeGuard([&] {
            LoginUserId = user;
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        // The administrator's view.
        LoginUserId = QStringLiteral("9901");
        IsSuperUser = true;
        CustomerFilterOn = false;
        const double all = total(con, build(by), amount);
        // A clerk who sees 李明's customers only.
        const QStringList seen{QStringLiteral("DL0001"), QStringLiteral("KH0001"), QStringLiteral("KH0003")};
        // The same user 9901 turns from administrator into clerk. His customers go into the table
        // as well as into CustomerFilterIds below, so both hold the same three.
        for (const QString &c : seen)
            con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values (:u, :c)"),
                        {{QStringLiteral("u"), LoginUserId}, {QStringLiteral("c"), c}});
        IsSuperUser = false;
        CustomerFilterOn = true;
        CustomerFilterIds = seen;
        const double summed = total(con, build(by), amount);
        const double byCustomer = total(con, build(QString()), customerAmount);
        qInfo("%s: the administrator's %.2f, the clerk's %.2f, his customers' %.2f", qPrintable(by), all, summed, byCustomer);
        // Keeps the next comparison meaningful: if the three customers held the whole total, a
        // summary that ignored the filter would pass too.
        QVERIFY2(!qFuzzyCompare(all, byCustomer), "the demo's other customers hold no figures here");
        QCOMPARE(summed, byCustomer);
    }
};

TAVREL_TEST(SummaryVisibilityTest);
#include "SummaryVisibilityTest.moc"
