-- The sources a bill names, per kind, trimmed, each once. Lines naming a source of another kind
-- are left out.
create or replace function follow_up_sources(p_code varchar, p_djh varchar, p_kind varchar) returns varchar[] as $$
    select coalesce(array_agg(distinct s.no order by s.no), '{}'::varchar[])
      from (
        -- an order's lines name their quotation
        select trim(d.fstr3)::varchar as no from OperationDetail d
         where p_code = 'YWD' and p_kind = 'BGJ' and d.YWD = p_djh
        -- a ticket's product lines name their order
        union all
        select trim(p.fstrYWD) from WorkbillProduct p
         where p_code = 'GZD' and p_kind = 'YWD' and p.GZD = p_djh
        -- a finished-goods receipt's lines name their ticket
        union all
        select trim(d.fstr1) from ProductIWDetail d
         where p_code = 'PKD' and p_kind = 'GZD' and d.PKD = p_djh
        -- a delivery note names its order in the header and on order lines, its ticket on ticket
        -- and receipt lines, its finished-goods receipt on receipt lines
        union all
        select trim(o.fstr2) from OWarehouseMaster o
         where p_code = 'CKD' and p_kind = 'YWD' and o.CKD = p_djh
        union all
        select trim(d.fstrDdId) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'YWD' and d.CKD = p_djh
        union all
        select trim(d.FstrSrcId) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'YWD' and d.CKD = p_djh and d.fstrSrcType = 'YWD'
        union all
        select trim(d.FstrSrcId) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'GZD' and d.CKD = p_djh and d.fstrSrcType in ('GZD', 'PKD')
        union all
        select trim(d.fstrSrcKey) from OWarehouseDetail d
         where p_code = 'CKD' and p_kind = 'PKD' and d.CKD = p_djh and d.fstrSrcType = 'PKD'
        -- an invoice's lines name their delivery note
        union all
        select trim(d.fstrSrcId) from SaleBillDetail d
         where p_code = 'SSD' and p_kind = 'CKD' and d.SSD = p_djh
        -- a return names its delivery note in the header and on its lines
        union all
        select trim(r.fstrSrcId) from ReOWarehouseMaster r
         where p_code = 'ROW' and p_kind = 'CKD' and r.ROW = p_djh
        union all
        select trim(d.fstrSrcId) from ReOWarehouseDetail d
         where p_code = 'ROW' and p_kind = 'CKD' and d.ROW = p_djh
      ) s
     where coalesce(s.no, '') <> '';
$$ language sql stable;
