-- Lowers the open figure of an item by amount (a negative amount raises it).
create or replace function cwgl_lower_open(kind varchar, ref varchar, basis varchar, amount numeric) returns void as $$
begin
    if kind = 'QCYS' then
        if basis = '送货单' then
            update CustomerINIT set fdblbalancewai = coalesce(fdblbalancewai, 0) - amount where fstrCustomerID = ref;
        else
            update CustomerINIT set Fdbl1 = coalesce(Fdbl1, 0) - amount where fstrCustomerID = ref;
        end if;
    elsif kind = 'QCYF' then
        if basis = '送货单' then
            update CustomerINIT set fdblbalancewai = coalesce(fdblbalancewai, 0) + amount where fstrCustomerID = ref;
        else
            update CustomerINIT set Fdbl1 = coalesce(Fdbl1, 0) + amount where fstrCustomerID = ref;
        end if;
    elsif kind = 'SKD' then
        update SaleSettleMaster set fdbl4 = coalesce(fdbl4, 0) - amount where SKD = ref;
    elsif kind = 'CKD' then
        update OWarehouseMaster set fdblwq2 = coalesce(fdblwq2, 0) - amount where CKD = ref;
    elsif kind = 'SSD' then
        update SaleBillMaster set fdblSkMoney = coalesce(fdblSkMoney, 0) + amount where SSD = ref;
    elsif kind = 'QCYFK' then
        if basis = '采购发票' then
            update SupplyINIT set Fdbl1 = coalesce(Fdbl1, 0) - amount where fstrSupplyID = ref;
        else
            update SupplyINIT set fdblbalancewai = coalesce(fdblbalancewai, 0) - amount where fstrSupplyID = ref;
        end if;
    elsif kind = 'FKD' then
        update StockSettleMaster set fdbl4 = coalesce(fdbl4, 0) - amount where FKD = ref;
    elsif kind = 'CFD' then
        update Cggl_CgglFareMaster set fdblwqje1 = coalesce(fdblwqje1, 0) - amount where CFD = ref;
    elsif kind = 'RKD' then
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) - amount, fdblwqJE2 = coalesce(fdblwqJE2, 0) - amount
         where RKD = ref;
    end if;
end
$$ language plpgsql;
