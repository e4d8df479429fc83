#pragma once
// What a person checks on a printed bill, read from the pages the report engine prepared: every
// text whole in its box, a line's quantity × price = its amount as printed, totals over one unit
// adding their printed lines, and the texts a column printed on the bill's lines.
#include "platform/report/Report.h"
#include <QString>
#include <QStringList>

namespace printcheck {

// Fails the running test, naming each cut text, wrong line and wrong total of the pages printed
// from the layout at `layoutPath`.
void verifyPageLayout(const rpt::PreparedReport &printed, const QString &layoutPath);

// The texts the detail column that prints `field` alone (as "[field]" or "[field:format]", or
// the column whose template text is `field` itself) printed, line by line, on every page; empty
// when the layout has no such column.
QStringList printedLines(const rpt::PreparedReport &printed, const QString &layoutPath, const QString &field);

// The texts of that column that wrap over more than one line in their boxes.
QStringList wrappedLines(const rpt::PreparedReport &printed, const QString &layoutPath, const QString &field);

} // namespace printcheck
