-- Locks the receipts (purchase or outsourcing) an invoice's receipt lines name (fstr1 "rkd",
-- fstrSrcId), in key order. Answers the first one that is not audited or does not exist, null
-- when there is none.
create or replace function cfd_lock_receipts(djh varchar) returns varchar as $$
declare
    hit varchar;
begin
    perform 1 from IWarehouseMaster w
     where w.RKD in (select trim(d.fstrSrcId) from Cggl_CgglFareDetail d
                      where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd')
     order by w.RKD for update;
    select s.no into hit
      from (select distinct trim(d.fstrSrcId) as no from Cggl_CgglFareDetail d
             where d.CFD = djh and lower(trim(coalesce(d.fstr1, ''))) = 'rkd' and trim(coalesce(d.fstrSrcId, '')) <> '') s
      left join IWarehouseMaster w on w.RKD = s.no
     where coalesce(w.fbitIsCheck, 0) = 0
     order by s.no limit 1;
    return hit;
end
$$ language plpgsql;
