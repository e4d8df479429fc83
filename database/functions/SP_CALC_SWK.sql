-- Audit and un-audit of a dispatch note, with the period guard run right after the
-- bill is locked, before the approval evaluation can hand the bill over.
create or replace function SP_CALC_SWK(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                                       inout returnstr varchar default null, out return_value integer) as $$
declare
    k varchar;
begin
    returnstr := '';
    perform 1 from Scgl_SendWorkerMaster where SWK = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Scgl_SendWorkerMaster', 'SWK', flag, djh, checkdate);
    if flag = '1' then
        returnstr := approval_models('SWK', djh, checkperson, kjqj, '{}'::jsonb, 'Scgl_SendWorkerMaster', 'fstr1');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    end if;
    return_value := audit_bill('Scgl_SendWorkerMaster', 'SWK', 'fstr1', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    for k in select distinct d.fstrSrcKey from Scgl_SendWorkerDetail d
              where d.SWK = djh and d.fstrSrcKey is not null order by 1 loop
        perform scgl_process_row_mark(k);
    end loop;
end
$$ language plpgsql;
