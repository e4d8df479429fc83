-- Closes line xh of bill djh for the open-task list of kind stype: a row in Base_WqClose. A line
-- closed before stays as it was (first user and time). The kind is the program's (its list of
-- kinds); an empty kind, bill or a line that is not a number is refused.
create or replace function SP_SYSTEM_ALTERWQ(djh varchar, xh varchar, stype varchar, person varchar default null)
    returns integer as $$
declare
    line integer;
begin
    if trim(coalesce(stype, '')) = '' or trim(coalesce(djh, '')) = '' then
        raise exception '调整的单据不能为空';
    end if;
    if trim(coalesce(xh, '')) !~ '^[0-9]+$' then
        raise exception '调整的序号无效: %', xh;
    end if;
    line := trim(xh)::integer;
    insert into Base_WqClose (fstrKind, fstrBill, fintLine, fstrUser, fdatTime)
    values (trim(stype), trim(djh), line, person, localtimestamp(0))
    on conflict do nothing;
    return 1;
end
$$ language plpgsql;
