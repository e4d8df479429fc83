/*
 * Keeps one process-wide flag; nested scopes each restore the value they found on entry.
 */
#include "core/AuditAfterSave.h"

namespace {
bool s_underWay = false;
}

bool AuditFollowsSave()
{
    return s_underWay;
}

AuditAfterSaveScope::AuditAfterSaveScope() : m_was(s_underWay)
{
    s_underWay = true;
}

AuditAfterSaveScope::~AuditAfterSaveScope()
{
    s_underWay = m_was;
}
