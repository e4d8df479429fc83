/*
 * Holds the application's database connection with its shared queries and stored procedures, and
 * opens it at login. EarlyConnection can start the same work on a worker thread beforehand;
 * connectDatabase then takes that connection over if its settings match, and otherwise connects
 * directly. Both roads go through openPrepared, which opens the database and brings its schema up
 * to date. Failures travel as exceptions, from the worker through a stored exception pointer,
 * until connectDatabase turns a DbError into a message and false. The link between the two is
 * s_early, which is handed out once.
 */
#include "login/DataModule.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "database/Schema.h"
#include "platform/data/DbError.h"
#include "platform/system/AppSettings.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <thread>
#include <utility>

// Neither the constructor nor the destructor writes this pointer, so whoever creates and deletes
// the module has to keep it current.
TDM *DM = nullptr;

using Dir = db::StoredProc::Direction;

// Prepares the datasets without opening any; CON gets its settings later, in connectDatabase. The
// object names equal the member names.
TDM::TDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM"));
    CON.setObjectName(QStringLiteral("CON"));
    KjqjQry = makeQuery("KjqjQry", QStringLiteral("select * from AccountPeriod"));
    // The period list is edited as a whole in the options window and saved in one batch.
    KjqjQry->setCachedUpdates(true);
    CustomerQry = makeQuery("CustomerQry", QStringLiteral("select * from Customer"));
    ProductQry = makeQuery("ProductQry", QStringLiteral("select * from Product"));
    SupplyQry = makeQuery("SupplyQry", QStringLiteral("select * from Supply"));
    ClerkQry = makeQuery("ClerkQry", QStringLiteral("select * from clerkinfo order by fstrzw"));
    CwTranListQry = makeQuery("CwTranListQry", QStringLiteral("select * from CwTran"));
    YsYfAdjustQry = makeQuery("YsYfAdjustQry", QStringLiteral("select * from YsYfAdjust"));
    Scgl_XzdMasterQry = makeQuery("Scgl_XzdMasterQry", QStringLiteral("select * from Scgl_XzDMaster"));
    StyleQry = makeQuery("StyleQry", QStringLiteral("select * from Base_Style"));
    DmInfoQry = makeQuery("DmInfoQry", QStringLiteral("select * from Dminfo"));
    CheckisUseQry = makeQuery("CheckisUseQry", QStringLiteral("select * from salebillkp"));
    // Has no fixed statement; the user of this query sets one before opening it.
    TempCalcQry = makeQuery("TempCalcQry", QString());

    const auto S = QMetaType::QString;
    const auto D = QMetaType::Double;
    const auto T = QMetaType::QDateTime;
    // Parameter names belong to the procedure's interface and must agree with it. In this and the
    // following procedures the InputOutput parameters carry the results back, here @maxdjh.
    GetMaxProc = makeProc("GetMaxProc", QStringLiteral("Getmaxdjh;1"));
    GetMaxProc->addParam(QStringLiteral("@djlx"), Dir::Input, S, 3);
    GetMaxProc->addParam(QStringLiteral("@maxdjh"), Dir::InputOutput, S, 20);

    ExecProcs = makeProc("ExecProcs", QStringLiteral("SP_CALC_RKD;1"));
    ExecProcs->addParam(QStringLiteral("@FLAG"), Dir::Input, S, 1);
    ExecProcs->addParam(QStringLiteral("@KJQJ"), Dir::Input, S, 6);
    ExecProcs->addParam(QStringLiteral("@DJH"), Dir::Input, S, 15);
    ExecProcs->addParam(QStringLiteral("@CHECKPERSON"), Dir::Input, S, 10);
    ExecProcs->addParam(QStringLiteral("@CHECKDATE"), Dir::Input, T);
    ExecProcs->addParam(QStringLiteral("@returnstr"), Dir::InputOutput, S, 30);

    CopyBillProc = makeProc("CopyBillProc", QStringLiteral("SP_SYSTEM_CopyBill;1"));
    CopyBillProc->addParam(QStringLiteral("@DJH"), Dir::Input, S, 15);
    CopyBillProc->addParam(QStringLiteral("@MAKEPERSON"), Dir::Input, S, 30);
    CopyBillProc->addParam(QStringLiteral("@MASTERTABLE"), Dir::Input, S, 30);
    CopyBillProc->addParam(QStringLiteral("@KEYFIELD"), Dir::Input, S, 3);
    CopyBillProc->addParam(QStringLiteral("@DETAILTABLE"), Dir::Input, S, 30);
    CopyBillProc->addParam(QStringLiteral("@returnstr"), Dir::InputOutput, S, 100);

    Copy_Product = makeProc("Copy_Product", QStringLiteral("SP_System_CopyProduct;1"));
    Copy_Product->addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
    Copy_Product->addParam(QStringLiteral("@sortid"), Dir::Input, S, 30);
    Copy_Product->addParam(QStringLiteral("@returnstr"), Dir::InputOutput, S, 10);

    GetCustomerPricePrc = makeProc("GetCustomerPricePrc", QStringLiteral("SP_Customer_GetPrice;1"));
    GetCustomerPricePrc->addParam(QStringLiteral("@CUSTOMERID"), Dir::Input, S, 10);
    GetCustomerPricePrc->addParam(QStringLiteral("@productid"), Dir::Input, S, 10);
    GetCustomerPricePrc->addParam(QStringLiteral("@makeDate"), Dir::Input, T);
    GetCustomerPricePrc->addParam(QStringLiteral("@Qty"), Dir::Input, D);
    GetCustomerPricePrc->addParam(QStringLiteral("@sPrice"), Dir::InputOutput, D);

    GetSupplyPricePrc = makeProc("GetSupplyPricePrc", QStringLiteral("SP_Supply_GetPrice;1"));
    GetSupplyPricePrc->addParam(QStringLiteral("@SupplyID"), Dir::Input, S, 10);
    GetSupplyPricePrc->addParam(QStringLiteral("@productid"), Dir::Input, S, 10);
    GetSupplyPricePrc->addParam(QStringLiteral("@Price"), Dir::InputOutput, D);

    GetCpKcPrc = makeProc("GetCpKcPrc", QStringLiteral("SP_KC_GetCurCPSlByDefineID"));
    GetCpKcPrc->addParam(QStringLiteral("@STARTDATE"), Dir::Input, T);
    GetCpKcPrc->addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
    GetCpKcPrc->addParam(QStringLiteral("@pStyle"), Dir::Input, S, 50);
    GetCpKcPrc->addParam(QStringLiteral("@define"), Dir::Input, S, 50);
    GetCpKcPrc->addParam(QStringLiteral("@sl"), Dir::InputOutput, D);

    GetMatPrice = makeProc("GetMatPrice", QStringLiteral("SP_Cwgl_Opr_GetMatPrice;1"));
    GetMatPrice->addParam(QStringLiteral("@ProductID"), Dir::Input, S, 20);
    GetMatPrice->addParam(QStringLiteral("@sprice"), Dir::InputOutput, D);

    Get_MatKcPro = makeProc("Get_MatKcPro", QStringLiteral("SP_KC_GetCurSlByID;1"));
    Get_MatKcPro->addParam(QStringLiteral("@STARTDATE"), Dir::Input, T);
    Get_MatKcPro->addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
    Get_MatKcPro->addParam(QStringLiteral("@pStyle"), Dir::Input, S, 50);
    // Two results come back from this procedure, @js and @sl, as from the two stock procedures
    // after it.
    Get_MatKcPro->addParam(QStringLiteral("@js"), Dir::InputOutput, D);
    Get_MatKcPro->addParam(QStringLiteral("@sl"), Dir::InputOutput, D);

    Get_MatKcByCkidPro = makeProc("Get_MatKcByCkidPro", QStringLiteral("SP_Stor_Opr_MatStorById;1"));
    Get_MatKcByCkidPro->addParam(QStringLiteral("@STARTDATE"), Dir::Input, T);
    Get_MatKcByCkidPro->addParam(QStringLiteral("@ckid"), Dir::Input, S, 30);
    Get_MatKcByCkidPro->addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
    Get_MatKcByCkidPro->addParam(QStringLiteral("@pStyle"), Dir::Input, S, 50);
    Get_MatKcByCkidPro->addParam(QStringLiteral("@define"), Dir::Input, S, 50);
    Get_MatKcByCkidPro->addParam(QStringLiteral("@js"), Dir::InputOutput, D);
    Get_MatKcByCkidPro->addParam(QStringLiteral("@sl"), Dir::InputOutput, D);

    Get_MatKcByDefinePro = makeProc("Get_MatKcByDefinePro", QStringLiteral("SP_KC_GetCurSlByDefineID;1"));
    Get_MatKcByDefinePro->addParam(QStringLiteral("@STARTDATE"), Dir::Input, T);
    Get_MatKcByDefinePro->addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
    Get_MatKcByDefinePro->addParam(QStringLiteral("@pStyle"), Dir::Input, S, 50);
    Get_MatKcByDefinePro->addParam(QStringLiteral("@define"), Dir::Input, S, 50);
    Get_MatKcByDefinePro->addParam(QStringLiteral("@js"), Dir::InputOutput, D);
    Get_MatKcByDefinePro->addParam(QStringLiteral("@sl"), Dir::InputOutput, D);

    GetCostMatPricePro = makeProc("GetCostMatPricePro", QStringLiteral("SP_Final_Opr_GetMatCostPrice;1"));
    GetCostMatPricePro->addParam(QStringLiteral("@matID"), Dir::Input, S, 30);
    GetCostMatPricePro->addParam(QStringLiteral("@KCQTY"), Dir::Input, D);
    GetCostMatPricePro->addParam(QStringLiteral("@Price"), Dir::InputOutput, D);

    // Must stay below the last makeProc: the loop finds the procedures as children of this object,
    // and one created later would miss its return value.
    for (db::StoredProc *p : findChildren<db::StoredProc *>())
        p->addParam(QStringLiteral("@RETURN_VALUE"), Dir::ReturnValue, QMetaType::Int);
    SetCommonConnection(&CON);
}

// Members are destroyed before the QObject base deletes its children, so without the explicit
// deletion the datasets would outlive CON and hold a dangling pointer to it. The shared connection
// is withdrawn just when it is still this one, so a connection set by someone else stays.
TDM::~TDM()
{
    if (CommonConnection() == &CON)
        SetCommonConnection(nullptr);
    // Datasets go before the connection they run on.
    qDeleteAll(findChildren<db::DataSet *>(Qt::FindDirectChildrenOnly));
}

db::Query *TDM::makeQuery(const char *name, const QString &sql)
{
    // The parent matters beyond ownership: the destructor finds the datasets to delete among the
    // direct children.
    auto *q = new db::Query(&CON, sql, this);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

db::StoredProc *TDM::makeProc(const char *name, const QString &proc)
{
    auto *p = new db::StoredProc(&CON, proc, this);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

QString TDM::connectFailedMessage()
{
    return QStringLiteral("连接数据库失败！请重新选择登陆服务器");
}

QString TDM::simpleDatabasePath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Morvane.mdb"));
}

void TDM::connectWith(const db::ConnectionSettings &settings)
{
    openPrepared(CON, settings);
}

// Leaves con open and migrated, or throws. It works on the connection passed in and not on CON,
// which lets EarlyConnection run it on another thread. A failure during the schema step can leave
// con open, so callers close it: connectDatabase in its handler, EarlyConnection in its
// destructor.
void TDM::openPrepared(db::Connection &con, const db::ConnectionSettings &settings)
{
    // A missing file is not made here: a new empty database would hide a file that was moved or
    // lost. The run command and tavrel-db create it.
    if (settings.dialect == db::Dialect::SQLite && !QFileInfo(settings.database).isFile())
        throw db::DbError(QStringLiteral("数据库文件%1不存在").arg(settings.database));
    if (!con.open(settings))
        throw db::DbError(con.lastError());
    prepareSchemaOn(con);
}

void TDM::prepareSchema(bool freshFile)
{
    Q_UNUSED(freshFile);
    prepareSchemaOn(CON);
}

void TDM::prepareSchemaOn(db::Connection &con)
{
    // Comes first, because the count below needs the AccountPeriod table to exist.
    schema::migrate(con);
    // A new database gets its account periods, so that the first login finds one.
    auto q = con.exec(QStringLiteral("select count(*) from AccountPeriod"));
    // One existing period is enough to skip this, so periods already kept by the user are not
    // added to.
    if (q.next() && q.value(0).toInt() == 0)
        schema::ensureAccountPeriods(con, QDate::currentDate());
}

// Both the early and the direct connection get their settings here. With the same edition and
// stored settings two calls give equal results, which is what lets sameServer accept the early
// one.
db::ConnectionSettings TDM::settingsFor(const QString &programFolder)
{
    db::ConnectionSettings s;
    if (IsSimpleEdition()) {
        s.dialect = db::Dialect::SQLite;
        s.database = simpleDatabasePath(programFolder);
    } else {
        const sys::AppSettings settings(programFolder);
        s.dialect = db::Dialect::PostgreSQL;
        s.host = settings.databaseServer();
        s.port = settings.databasePort();
        s.database = settings.databaseName();
        s.user = settings.databaseUser();
    }
    s.connectTimeout = 60;
    return s;
}

// Lives on the heap so that its address stays fixed while the worker uses it. The worker fills con
// and failure, and other threads read them after join, which makes a lock unnecessary.
struct EarlyConnection::State
{
    db::ConnectionSettings settings;
    db::Connection con;
    std::exception_ptr failure;
    std::thread worker;

    void join()
    {
        // The joinable test allows a second call: the takeover joins first and the destructor
        // joins again. Destroying a thread that is still joinable would end the program.
        if (worker.joinable())
            worker.join();
    }
};

namespace {
// Borrowed, not owned. Set by the EarlyConnection constructor and cleared by the takeover or by
// the destructor of the object it points to.
EarlyConnection::State *s_early = nullptr;

// Timeouts count as well as the address and the login, so a connection made with a different
// timeout is not reused.
bool sameServer(const db::ConnectionSettings &a, const db::ConnectionSettings &b)
{
    return a.dialect == b.dialect && a.host == b.host && a.port == b.port && a.database == b.database
        && a.user == b.user && a.password == b.password && a.connectTimeout == b.connectTimeout
        && a.statementTimeout == b.statementTimeout;
}

// Waits for the early connection and takes it over into con when it was made to settings;
// rethrows its failure. False when there is none for these settings.
bool takeEarlyConnection(const db::ConnectionSettings &settings, db::Connection &con)
{
    // Cleared before anything else, so an early connection gets one chance. After a failed login
    // the next attempt finds none and connects afresh.
    EarlyConnection::State *early = std::exchange(s_early, nullptr);
    if (!early)
        return false;
    // Blocks until the worker has finished, including its done callback.
    early->join();
    // Tested before the failure, so an error from a server the user no longer chose is dropped
    // along with its connection.
    if (!sameServer(early->settings, settings)) {
        early->con.close();
        return false;
    }
    if (early->failure)
        std::rethrow_exception(std::exchange(early->failure, nullptr));
    con.adopt(early->con);
    return true;
}
} // namespace

EarlyConnection::EarlyConnection(const QString &programFolder, std::function<void()> done)
    : d(std::make_unique<State>())
{
    // Settings are read on the calling thread, before the worker starts.
    d->settings = TDM::settingsFor(programFolder);
    State *state = d.get();
    state->worker = std::thread([state, done = std::move(done)] {
        // An exception leaving a thread function ends the program, so whatever is thrown is stored
        // for the takeover to rethrow.
        try {
            TDM::openPrepared(state->con, state->settings);
        } catch (...) {
            state->failure = std::current_exception();
        }
        // Runs on the worker thread, after success and failure alike. It stands outside the try,
        // so it must not throw, and it must not wait for this connection, since the join waits for
        // it to return.
        if (done)
            done();
    });
    s_early = state;
}

EarlyConnection::~EarlyConnection()
{
    // The comparison protects a newer EarlyConnection that has registered itself in the meantime.
    if (s_early == d.get())
        s_early = nullptr;
    // Has to finish before State is freed, as the worker still writes to it. Destruction can
    // therefore take as long as the pending connection attempt.
    d->join();
    d->con.close();
}

// A failed early connection is not retried within the same call: its error goes straight to the
// handler. The technical text goes to the log, while the user is asked to choose the server again.
// Exceptions other than DbError pass through to the caller.
bool TDM::connectDatabase(const QString &programFolder)
{
    const db::ConnectionSettings s = settingsFor(programFolder);
    try {
        if (!takeEarlyConnection(s, CON))
            connectWith(s);
        return true;
    } catch (const db::DbError &e) {
        // Clears up a connection that opened but failed in the schema step, so the next attempt
        // starts from a closed one.
        CON.close();
        qWarning("database connection failed: %s", qPrintable(e.message()));
        ShowMsg(connectFailedMessage());
        return false;
    }
}
