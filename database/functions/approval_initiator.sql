-- Whether p_person may start model p_mbd: no initiator rows, or a row naming
-- the person, or a row naming only the department of the staff member of
-- the person's name.
create or replace function approval_initiator(p_mbd varchar, p_person varchar) returns boolean as $$
declare
    dept varchar;
begin
    if not exists (select 1 from CheckMBUserDetail u where u.MBD = p_mbd
                    and (trim(coalesce(u.FstrUserName, '')) <> '' or trim(coalesce(u.FstrDepartMent, '')) <> '')) then
        return true;
    end if;
    if exists (select 1 from CheckMBUserDetail u where u.MBD = p_mbd and trim(u.FstrUserName) = trim(p_person)) then
        return true;
    end if;
    select trim(c.fstrDepart) into dept from clerkinfo c where trim(c.fstrClerkName) = trim(p_person) limit 1;
    return dept is not null and dept <> '' and exists (
        select 1 from CheckMBUserDetail u where u.MBD = p_mbd and trim(coalesce(u.FstrUserName, '')) = ''
           and trim(u.FstrDepartMent) = dept);
end
$$ language plpgsql stable;
