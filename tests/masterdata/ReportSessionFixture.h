#pragma once
// The login of the condition-dialog and user-report tests: the connection (a database of the
// demo company's schema when the test wants its rows), the edition of the engine, the registered
// windows and pickers, and login dates in another month than today. Everything is put back when
// it goes.
#include "core/CommonSql.h"
#include "core/CoreWindows.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "platform/system/ProgramFolder.h"
#include <QTemporaryDir>

namespace reportsession {

struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        sys::setProgramFolder(folder.path());
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        RegisterCoreWindows();
        RegisterMasterDataPickers();
        // The login date lies two months back, so it cannot be taken for today.
        const QDate back = QDate::currentDate().addMonths(-2);
        LoginDate = QDate(back.year(), back.month(), 3);
        schema::ensureAccountPeriods(con, LoginDate);
        PeriodStartDate = QDate(LoginDate.year(), LoginDate.month(), 1);
        PeriodEndDate = PeriodStartDate.addMonths(1).addDays(-1);
        LastMonthStartDate = PeriodStartDate.addMonths(-1);
    }
    ~Session()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
        sys::setProgramFolder(QString());
    }
    QTemporaryDir folder;
};

} // namespace reportsession
