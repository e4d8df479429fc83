#include "login/Syst_Login_Rules.h"

namespace loginrules {

QString LoginNamesSql()
{
    return QStringLiteral("select LoginName from %1 where LoginName is not null order by IdUser");
}

} // namespace loginrules
