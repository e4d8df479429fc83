-- Locks the stored source documents of one kind (key order) and answers the first of them that
-- is not audited, or null. A number that names no stored document is no source (a typed line),
-- except a delivery note's: invoices and returns name only notes.
create or replace function follow_up_unaudited_source(p_kind varchar, p_nos varchar[]) returns varchar as $$
declare
    hit varchar;
begin
    if coalesce(cardinality(p_nos), 0) = 0 then
        return null;
    end if;
    if p_kind = 'BGJ' then
        perform 1 from BGJMaster where BGJ = any(p_nos) order by BGJ for update;
        select BGJ into hit from BGJMaster where BGJ = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by BGJ limit 1;
    elsif p_kind = 'YWD' then
        perform 1 from OperationMaster where YWD = any(p_nos) order by YWD for update;
        select YWD into hit from OperationMaster where YWD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by YWD limit 1;
    elsif p_kind = 'GZD' then
        perform 1 from WorkBillMaster where GZD = any(p_nos) order by GZD for update;
        select GZD into hit from WorkBillMaster where GZD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by GZD limit 1;
    elsif p_kind = 'PKD' then
        perform 1 from ProductIWMaster where PKD = any(p_nos) order by PKD for update;
        select PKD into hit from ProductIWMaster where PKD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by PKD limit 1;
    elsif p_kind = 'CKD' then
        perform 1 from OWarehouseMaster where CKD = any(p_nos) order by CKD for update;
        select CKD into hit from OWarehouseMaster where CKD = any(p_nos) and coalesce(fbitIsCheck, 0) = 0 order by CKD limit 1;
        -- An invoice or return line naming a note that is gone (deleted while the follow-up was
        -- open) bills or takes back goods no note delivered: refused as well. The opening lines
        -- of an invoice name "QCQP", no note.
        if hit is null then
            select n.no into hit from unnest(p_nos) as n(no)
             where n.no <> 'QCQP' and not exists (select 1 from OWarehouseMaster o where o.CKD = n.no)
             order by n.no limit 1;
        end if;
    else
        raise exception '[FOLLOW_UP_KIND] %', p_kind;
    end if;
    return hit;
end
$$ language plpgsql;
