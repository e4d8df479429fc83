-- The columns of a bill's header or line table (p_table, any letter case) that the person making
-- the bill does not enter, in lower case: what the bill's own audit, a follow-up's audit or
-- un-audit, an open-item change, the sign-back, the running numbers or an approval write on it
-- (the table ApprovalWrittenBack, which the simple edition's digest reads too). The approval
-- digest leaves them out, so a figure another document writes back (a ticket deleted from an
-- approved order writes 0 where the order line held nothing) never makes an approved bill count
-- as changed. The audit marks every bill has are left out by the digest itself.
create or replace function approval_written_back(p_table varchar) returns text[] as $$
    select coalesce(array_agg(lower(w.fstrColumn) order by lower(w.fstrColumn)), array[]::text[])
      from ApprovalWrittenBack w
     where lower(w.fstrTable) = lower(trim(coalesce(p_table, '')))
$$ language sql stable;
