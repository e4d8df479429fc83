#pragma once
// A small list as the export and print tests use it: a record-number column, texts with commas,
// quotes, line breaks, blanks and markup, two columns under one upper title, a hidden column,
// and footers (a text, a count and two sums).
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include <QStringList>

struct ExportFixture
{
    db::DataSet ds;
    widgets::DataGrid grid;
    explicit ExportFixture(int extraRows = 0);
};

// Splits CSV text (RFC 4180: quoted fields may hold commas, quotes and line breaks).
QList<QStringList> parseCsv(const QByteArray &bytes);

// One member of a zip file (an .xlsx workbook's sheet), read with the unzip tool; empty when it
// cannot be read.
QByteArray unzip(const QString &zip, const QString &member);
