/*
 * Cuts the machine's host name to its first 64 characters.
 */
#include "platform/system/Workstation.h"
#include <QSysInfo>

namespace sys {

QString workstationName()
{
    return QSysInfo::machineHostName().left(64);
}

} // namespace sys
