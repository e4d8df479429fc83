-- The follow-up masters that name a bill, locked in the one order before the bill itself, so an
-- audit of one of them running now is waited for and then seen.
create or replace function follow_up_lock_users(p_code varchar, p_djh varchar) returns void as $$
declare
    no varchar := trim(p_djh);
begin
    if p_code = 'CKD' then
        perform 1 from SaleBillMaster s
         where s.SSD in (select d.SSD from SaleBillDetail d where d.fstrSrcId = no)
         order by s.SSD for update;
        perform 1 from ReOWarehouseMaster r
         where r.ROW in (select d.ROW from ReOWarehouseDetail d where d.fstrSrcId = no) or trim(r.fstrSrcId) = no
         order by r.ROW for update;
    elsif p_code = 'PKD' then
        -- The notes made from the receipt, and those delivering its tickets' goods.
        perform 1 from OWarehouseMaster o
         where o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = no)
            or o.CKD in (select d.CKD from OWarehouseDetail d
                          where d.fstrSrcType in ('GZD', 'PKD')
                            and trim(d.FstrSrcId) in (select trim(r.fstr1) from ProductIWDetail r
                                                       where r.PKD = no and trim(coalesce(r.fstr1, '')) <> ''))
         order by o.CKD for update;
    elsif p_code = 'GZD' then
        perform 1 from OWarehouseMaster o
         where o.CKD in (select d.CKD from OWarehouseDetail d where trim(d.FstrSrcId) = no)
         order by o.CKD for update;
        perform 1 from ProductIWMaster r
         where r.PKD in (select d.PKD from ProductIWDetail d where d.fstr1 = no)
         order by r.PKD for update;
    elsif p_code = 'YWD' then
        perform 1 from OWarehouseMaster o
         where trim(o.fstr2) = no or o.CKD in (select d.CKD from OWarehouseDetail d where d.fstrDdId = no)
         order by o.CKD for update;
        perform 1 from WorkBillMaster w
         where w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = no)
         order by w.GZD for update;
    elsif p_code = 'BGJ' then
        perform 1 from OperationMaster o
         where o.YWD in (select d.YWD from OperationDetail d where trim(d.fstr3) = no)
         order by o.YWD for update;
    end if;
end
$$ language plpgsql;
