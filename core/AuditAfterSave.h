#pragma once

// Whether the audit under way is the one a document's save runs by itself after storing the bill
// (not the clerk's own audit command): a refusal there leaves the bill open without a word.
bool AuditFollowsSave();

// Marks the audit a save runs by itself, for as long as it lives.
class AuditAfterSaveScope
{
public:
    AuditAfterSaveScope();
    ~AuditAfterSaveScope();
    AuditAfterSaveScope(const AuditAfterSaveScope &) = delete;
    AuditAfterSaveScope &operator=(const AuditAfterSaveScope &) = delete;

private:
    bool m_was;
};
