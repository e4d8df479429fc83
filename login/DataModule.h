#pragma once
#include <functional>
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include <QObject>
#include <memory>

// The data module: the program's one database connection and the data components that several
// windows share. Two windows bound to one of its datasets share its current row.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Opens the connection for the running edition: the simple edition's file "Morvane.mdb" in
    // programFolder (which must exist: the program never creates it), or the full edition's server named
    // in the settings file. Creates or upgrades the schema. On failure shows the connection
    // message and returns false; the program goes on without a connection.
    bool connectDatabase(const QString &programFolder);
    // Opens the connection with explicit settings (tests, tools); throws DbError on failure.
    void connectWith(const db::ConnectionSettings &settings);

    db::Connection CON;

    db::Query *KjqjQry;
    db::Query *CustomerQry;
    db::Query *ProductQry;
    db::Query *SupplyQry;
    db::Query *ClerkQry;
    db::Query *CwTranListQry;
    db::Query *YsYfAdjustQry;
    db::Query *Scgl_XzdMasterQry;
    db::Query *StyleQry;
    db::Query *DmInfoQry;
    db::Query *CheckisUseQry;
    db::Query *TempCalcQry;

    db::StoredProc *GetMaxProc;
    db::StoredProc *ExecProcs;
    db::StoredProc *CopyBillProc;
    db::StoredProc *Copy_Product;
    db::StoredProc *GetCustomerPricePrc;
    db::StoredProc *GetSupplyPricePrc;
    db::StoredProc *GetCpKcPrc;
    db::StoredProc *GetMatPrice;
    db::StoredProc *Get_MatKcPro;
    db::StoredProc *Get_MatKcByCkidPro;
    db::StoredProc *Get_MatKcByDefinePro;
    db::StoredProc *GetCostMatPricePro;

    static QString connectFailedMessage();
    // The path of the simple edition's database file in a program folder.
    static QString simpleDatabasePath(const QString &programFolder);

private:
    static db::ConnectionSettings settingsFor(const QString &programFolder);
    static void prepareSchemaOn(db::Connection &con);
    static void openPrepared(db::Connection &con, const db::ConnectionSettings &settings);
    friend class EarlyConnection;
    db::Query *makeQuery(const char *name, const QString &sql);
    db::StoredProc *makeProc(const char *name, const QString &proc);
    void prepareSchema(bool freshFile);
};

// The one instance, reachable from every window; null before the start routine made it.
extern TDM *DM;

// The program's connection opened, with the schema check of connectDatabase, on a worker
// thread, so that the server's session start (or SQLite's reading of the schema) does not hold
// the window that waits for it. TDM::connectDatabase takes it over (or rethrows its failure,
// which is then reported as a failure to connect is) instead of connecting again; a connection
// to other settings is not taken. done, when given, is called on the worker once the connection
// is open or has failed. While one lives nothing else may use the connection it opens; its end
// waits for the worker and closes what was not taken over.
class EarlyConnection
{
public:
    explicit EarlyConnection(const QString &programFolder, std::function<void()> done = {});
    ~EarlyConnection();
    EarlyConnection(const EarlyConnection &) = delete;
    EarlyConnection &operator=(const EarlyConnection &) = delete;

    struct State;

private:
    std::unique_ptr<State> d;
};
