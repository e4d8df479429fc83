-- The approval evaluation works out the bill's figures only once a model of the bill's kind may
-- apply to it (active, not yet approved, the person may start it). The answer is the same; an
-- audit of a kind without an active model no longer reads the type's other bills for the price
-- deviations, which made every audit of a plant's ten years slow.
create or replace function approval_models(p_code varchar, p_djh varchar, p_person varchar, p_kjqj varchar,
                                           p_measures jsonb default '{}'::jsonb, p_master varchar default null,
                                           p_state varchar default null) returns varchar as $$
declare
    k record;
    m record;
    j jsonb;
    i integer;
    ok boolean;
    fig numeric;
    item varchar;
    txt varchar;
    figures jsonb;
    answer varchar := '';
begin
    select * into k from CheckBillKind where upper(fstrBillCode) = upper(trim(p_code));
    if not found then
        return '';
    end if;
    for m in select * from CheckMBMaster where coalesce(FbitJiHuo, 0) <> 0 order by MBD loop
        j := to_jsonb(m);
        if coalesce((j ->> lower(k.fstrKindFlag))::integer, 0) = 0 then
            continue;
        end if;
        -- An approval holds only for the bill as it was handed off: a bill changed since asks again.
        -- A request that records no bill (no header table, no digest) approved nothing that can
        -- still be shown to stand, so it does not count.
        if exists (select 1 from CheckBillRequest r where r.fstrBillNumber = p_djh and r.MBD = m.MBD
                      and (r.fstrState = '已批准' or (r.fstrState = '审批中' and coalesce(r.fbitTempPass, 0) <> 0))
                      and r.fstrMasterTable is not null
                      and r.fstrBillDigest = approval_bill_digest(r.fstrMasterTable, r.fstrBillNumber, r.fstrStateField)) then
            continue;
        end if;
        if not approval_initiator(m.MBD, p_person) then
            continue;
        end if;
        -- The bill's figures only once a model of its kind may apply: most bills have none, and
        -- the figures read the other bills of the type.
        if figures is null then
            figures := coalesce(p_measures, '{}'::jsonb) || approval_bill_figures(p_code, p_djh);
        end if;
        ok := true;
        for i in 1..6 loop
            if coalesce((j ->> ('fbitchoose' || i))::integer, 0) = 0 then
                continue;
            end if;
            item := trim(coalesce(j ->> ('fstritem' || i), ''));
            txt := figures ->> item;
            fig := case when txt ~ '^\s*[-+]?[0-9]+(\.[0-9]+)?\s*$' then trim(txt)::numeric else null end;
            if fig is null then
                raise exception '[APPROVAL_CONDITION] 审核模板"%"的条件"%"无法计算,单据未审核', m.fstrMBName, item;
            end if;
            if not approval_condition_reads(j ->> ('fstrcode' || i), j ->> ('fstrvalue' || i)) then
                raise exception '[APPROVAL_CONDITION] 审核模板"%"的条件"%"无法计算(比较"%",值"%"),单据未审核', m.fstrMBName,
                    item, coalesce(j ->> ('fstrcode' || i), ''), coalesce(j ->> ('fstrvalue' || i), '');
            end if;
            if not approval_condition(fig, j ->> ('fstrcode' || i), j ->> ('fstrvalue' || i)) then
                ok := false;
                exit;
            end if;
        end loop;
        if not ok then
            continue;
        end if;
        insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrKindName, fstrMasterTable,
                                      fstrStateField, fstrPeriodID, fstrRequester, fstrState)
        values (p_djh, m.MBD, m.fstrMBName, upper(trim(p_code)), k.fstrKindName, p_master, p_state, p_kjqj, p_person,
                '待送审')
        on conflict (fstrBillNumber, MBD) do update
            set fstrMBName = excluded.fstrMBName, fstrBillCode = excluded.fstrBillCode,
                fstrKindName = excluded.fstrKindName, fstrMasterTable = excluded.fstrMasterTable,
                fstrStateField = excluded.fstrStateField, fstrPeriodID = excluded.fstrPeriodID,
                fstrRequester = excluded.fstrRequester,
                fstrState = case when CheckBillRequest.fstrState = '审批中' then '审批中' else '待送审' end;
        answer := answer || '[' || m.MBD || ']' || coalesce(m.fstrMBName, '') || '|';
    end loop;
    return answer;
end
$$ language plpgsql;
