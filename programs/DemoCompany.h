#pragma once
// The demo company as the programs and tests load it: its rows, then its planned audits through
// the engine's own audit path (the server's audit functions, the simple edition's own audit).
namespace db {
class Connection;
}

namespace plant {

void LoadDemo(db::Connection &con);

} // namespace plant
