-- The open figure of an item, its row locked; null when there is no such open item.
create or replace function cwgl_lock_open(kind varchar, ref varchar, basis varchar) returns numeric as $$
declare
    v numeric;
begin
    if kind in ('QCYS', 'QCYF') then
        select case when basis = '送货单' then coalesce(fdblbalancewai, 0) else coalesce(Fdbl1, 0) end into v
          from CustomerINIT where fstrCustomerID = ref for update;
        if found and kind = 'QCYF' then
            v := -v;
        end if;
    elsif kind = 'SKD' then
        select coalesce(fdbl4, 0) into v from SaleSettleMaster
         where SKD = ref and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 for update;
    elsif kind = 'CKD' then
        select coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - coalesce(fdblBillMoney, 0) into v from OWarehouseMaster
         where CKD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    elsif kind = 'SSD' then
        select coalesce(fdblBillMoney, 0) - coalesce(fdblSkMoney, 0) into v from SaleBillMaster
         where SSD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    elsif kind = 'QCYFK' then
        select case when basis = '采购发票' then coalesce(Fdbl1, 0) else coalesce(fdblbalancewai, 0) end into v
          from SupplyINIT where fstrSupplyID = ref for update;
    elsif kind = 'FKD' then
        select coalesce(fdbl4, 0) into v from StockSettleMaster
         where FKD = ref and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 for update;
    elsif kind = 'CFD' then
        select coalesce(fdblwqje1, 0) into v from Cggl_CgglFareMaster
         where CFD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    elsif kind = 'RKD' then
        select coalesce(fdblwqJE2, 0) into v from IWarehouseMaster
         where RKD = ref and coalesce(fbitIsCheck, 0) <> 0 for update;
    end if;
    return v;
end
$$ language plpgsql;
