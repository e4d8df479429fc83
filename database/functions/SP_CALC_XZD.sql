-- The audit function of XZD (internal cooperation notes). Auditing asks the approval models: a
-- model that applies leaves the note open and its text in returnstr; else the note takes the
-- flag, the checker and the check date. Un-auditing clears all three and withdraws the note's
-- approvals. The note is locked first: a second audit, or an un-audit of an open note, changes
-- nothing and answers 1. Nothing is booked.
create or replace function SP_CALC_XZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    checked boolean;
    road text;
begin
    returnstr := '';
    select coalesce(fbitIsCheck, 0) <> 0 into checked from Scgl_XzDMaster where XZD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Scgl_XzDMaster', 'XZD', flag, djh, checkdate);
    if flag = '1' then
        if checked then
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('XZD', djh, checkperson, kjqj, '{}'::jsonb, 'Scgl_XzDMaster', null);
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
        road := audit_road_open();
        update Scgl_XzDMaster set fbitIsCheck = 1, fstrCheckPerson = checkperson, fdatCheckDate = checkdate
         where XZD = djh;
        perform audit_road_close(road);
    elsif flag = '0' then
        if not checked then
            return_value := 1;
            return;
        end if;
        road := audit_road_open();
        update Scgl_XzDMaster set fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null where XZD = djh;
        perform audit_road_close(road);
        perform approval_withdraw(djh);
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
    return_value := 0;
end
$$ language plpgsql;
