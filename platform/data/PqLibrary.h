#pragma once
// The PostgreSQL client library, loaded when the first server connection is opened rather than
// mapped at every start: the simple edition never loads it, and its chain of security and
// directory libraries no longer weighs on start-up. Only the PostgreSQL driver includes this.
#include "platform/data/RuntimeLibrary.h"
#include <libpq-fe.h>

namespace db::pq {

// Every libpq function the driver calls.
#define TAVREL_PQ_FUNCTIONS(X)                                                                                 \
    X(PQconnectdbParams) X(PQfinish) X(PQstatus) X(PQerrorMessage) X(PQreset) X(PQtransactionStatus)         \
    X(PQsocket) X(PQconsumeInput) X(PQisBusy) X(PQgetCancel) X(PQcancel) X(PQfreeCancel) X(PQexec)             \
    X(PQexecParams) X(PQprepare) X(PQexecPrepared) X(PQsendPrepare) X(PQsendQueryParams)                     \
    X(PQsendQueryPrepared) X(PQgetResult) X(PQenterPipelineMode) X(PQexitPipelineMode) X(PQpipelineSync)      \
    X(PQresultStatus) X(PQresultErrorField) X(PQresultErrorMessage) X(PQclear) X(PQntuples) X(PQnfields)    \
    X(PQfname) X(PQftype) X(PQgetvalue) X(PQgetlength) X(PQgetisnull) X(PQcmdTuples) X(PQunescapeBytea)     \
    X(PQfreemem) X(PQdescribePrepared) X(PQnparams) X(PQparamtype)

TAVREL_RUNTIME_TABLE(Api, TAVREL_PQ_FUNCTIONS);

// The library's file name as the loader looks it up: TAVREL_LIBPQ when set, else the name the
// build linked against.
QString libraryName();

// The process's library, loaded on the first call (thread-safe); null and a message naming the
// library when it could not be loaded, so that opening a connection reports it like any failed
// connection.
const Api *shared(QString *error = nullptr);

} // namespace db::pq
