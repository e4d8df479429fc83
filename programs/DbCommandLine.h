#pragma once
// The connection options of the administration tool and the plant bench:
//   --engine pg|sqlite, --file F (SQLite), --host, --port, --database, --user (PostgreSQL).
// The PostgreSQL password comes from libpq's password file or PGPASSWORD, never the command line.
#include "platform/data/Connection.h"

class QCommandLineParser;

void AddConnectionOptions(QCommandLineParser &parser, const QString &defaultEngine);
// The settings the options name; an SQLite file left out stays empty (the caller says so).
db::ConnectionSettings ConnectionFromOptions(const QCommandLineParser &parser);
