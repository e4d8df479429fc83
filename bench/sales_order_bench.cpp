// Saving a sales order of 200 lines through the order window on PostgreSQL (TAVREL_TEST_PGPORT
// names the server): the new order's save (lines, staged content binding, header) without the
// audit. Prints the best of five runs and the statements one save sends.
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_Order_DocuUnt.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int Lines = 200;
constexpr int Runs = 5;

void run(db::Connection &con)
{
    schema::migrate(con);
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney) values ('B1', '基准客户', 100000);\n"));
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    qint64 best = INT64_MAX;
    int statements = 0;
    TMarket_Order_DocuFrm w;
    for (int run = 0; run < Runs; ++run) {
        db::DataSet &m = *w.master();
        db::DataSet &d = *w.detail();
        m.append();
        w.TakeCustomer(QStringLiteral("B1"));
        m.setValue(QStringLiteral("fstr3"), QStringLiteral("张三"));
        m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("现结"));
        m.setValue(QStringLiteral("fdatJhDate"), QDateTime(LoginDate.addDays(10), QTime(10, 0)));
        d.first();
        for (int i = 0; i < Lines; ++i) {
            if (i >= d.recordCount())
                d.append();
            else
                d.moveTo(i);
            if (!d.isEditing())
                d.edit();
            d.setValue(QStringLiteral("FstrproductId"), QStringLiteral("P%1").arg(i));
            d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("印件%1").arg(i));
            d.setValue(QStringLiteral("fdblsl"), 17.0);
            d.setValue(QStringLiteral("fstrPrintQuantity"), 1000.0 + i);
            d.setValue(QStringLiteral("fdblPrintPrice"), 0.35);
            w.RecalcLine(false);
            d.post();
        }
        const quint64 before = con.statementCount();
        QElapsedTimer t;
        t.start();
        const bool ok = m.post();
        const qint64 ns = t.nsecsElapsed();
        if (!ok) {
            std::fprintf(stderr, "save refused\n");
            return;
        }
        best = std::min(best, ns);
        statements = int(con.statementCount() - before);
    }
    std::printf("postgres: save of a %d-line sales order: best %.2f ms of %d runs, %d statements\n", Lines,
                double(best) / 1e6, Runs, statements);
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    if (qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        std::fprintf(stderr, "sales orders are full-edition only: set TAVREL_TEST_PGPORT\n");
        return 1;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = QStringLiteral("postgres");
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_sales_order_bench");
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        db::Connection pg;
        ps.database = name;
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run(pg);
    }
    admin.execute(QStringLiteral("drop database if exists ") + name);
    return 0;
}
