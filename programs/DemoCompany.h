#pragma once
// The demo company as the programs and tests load it: its rows, then its planned audits through
// the engine's own audit path (the server's audit functions, the simple edition's own audit).
#include <QString>

namespace db {
class Connection;
}
namespace schema {
struct DemoAudit;
}

namespace plant {

void LoadDemo(db::Connection &con);
// One planned step of the demo through that path: an audit or un-audit, or a bill made (flag
// "M": the figures its window works out at that moment, from the stock and prices then); empty
// when done, else why it was refused.
QString RunDemoAudit(db::Connection &con, const schema::DemoAudit &audit);
// Before a seed file that draws bill numbers: the counters raised past the numbers the files
// before it stored, so each draw follows them as a clerk's would.
void RaiseCountersBeforeDraws(db::Connection &con);

} // namespace plant
