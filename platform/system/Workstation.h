#pragma once
#include <QString>

namespace sys {

// The computer's host name, at most 64 characters; written into operation-log rows.
QString workstationName();

} // namespace sys
