#pragma once
// A fixture bill in memory: a master row and n lines, and the generic bill template.
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include <memory>

namespace fixture {

struct Bill
{
    std::unique_ptr<db::DataSet> master;
    std::unique_ptr<db::DataSet> detail;
};

// Lines i = 1..lines: name "品名i", quantity i, price 1.5, money 1.5 * i.
Bill makeBill(int lines);
// resources/ReportFile/<name> of the source tree.
QString sourceTemplate(const QString &name);
// A report on the generic bill template with the bill's datasets, variables and heading.
void setUp(rpt::Report &r, Bill &bill);
// Compares text with tests/report/golden/<name>; TAVREL_UPDATE_GOLDEN=1 rewrites the file.
bool matchesGolden(const QString &text, const QString &name, QString *diff);

} // namespace fixture
