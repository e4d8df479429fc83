-- Receivable items: "期初应收" and "期初预付" (the customer's opening row on the receivables
-- basis; the prepayment is held as a negative figure), "送货单" (fdblwq2, so that
-- fdblwq2 + fdblwq3 - fdblBillMoney = je), "销售发票" (fdblSkMoney, so that
-- fdblBillMoney - fdblSkMoney = je).
create or replace function SP_Sale_Opr_AlterWq(stype varchar, cid varchar, je varchar, djh varchar, makedate varchar,
                                    person varchar default null) returns void as $$
declare
    v_new numeric := cwgl_adjust_amount(je);
    v_old numeric;
    basis varchar := cwgl_receipt_basis();
    kind varchar := trim(coalesce(stype, ''));
begin
    if kind in ('期初应收', '期初预付') then
        select case when basis = '送货单' then coalesce(fdblbalancewai, 0) else coalesce(Fdbl1, 0) end into v_old
          from CustomerINIT where fstrCustomerID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', kind;
        end if;
        if kind = '期初预付' then
            v_old := -v_old;
        end if;
        if basis = '送货单' then
            update CustomerINIT set fdblbalancewai = case when kind = '期初预付' then -v_new else v_new end
             where fstrCustomerID = trim(cid);
        else
            update CustomerINIT set Fdbl1 = case when kind = '期初预付' then -v_new else v_new end
             where fstrCustomerID = trim(cid);
        end if;
    elsif kind = '送货单' then
        select coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - coalesce(fdblBillMoney, 0) into v_old
          from OWarehouseMaster where CKD = trim(djh) and fstrCustomerID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update OWarehouseMaster set fdblwq2 = v_new - coalesce(fdblwq3, 0) + coalesce(fdblBillMoney, 0)
         where CKD = trim(djh);
    elsif kind = '销售发票' then
        select coalesce(fdblBillMoney, 0) - coalesce(fdblSkMoney, 0) into v_old
          from SaleBillMaster where SSD = trim(djh) and fstrCustomerID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update SaleBillMaster set fdblSkMoney = coalesce(fdblBillMoney, 0) - v_new where SSD = trim(djh);
    else
        raise exception '源单类型不正确: %', kind;
    end if;
    perform cwgl_adjust_log('应收', kind, trim(cid), trim(djh), v_old, v_new, makedate, person);
end
$$ language plpgsql;
