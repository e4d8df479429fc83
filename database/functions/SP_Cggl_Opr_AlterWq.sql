-- Payable items: "期初应付" (the supplier's opening row on the payables basis), "采购发票"
-- (fdblwqje1), any other source type a purchase receipt (fdblwqJE2 := je, fdblwqJE1 moved by the
-- same difference).
create or replace function SP_Cggl_Opr_AlterWq(stype varchar, cid varchar, je varchar, djh varchar, makedate varchar,
                                    person varchar default null) returns void as $$
declare
    v_new numeric := cwgl_adjust_amount(je);
    v_old numeric;
    basis varchar := cwgl_payment_basis();
    kind varchar := trim(coalesce(stype, ''));
begin
    if kind = '期初应付' then
        select case when basis = '采购发票' then coalesce(Fdbl1, 0) else coalesce(fdblbalancewai, 0) end into v_old
          from SupplyINIT where fstrSupplyID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', kind;
        end if;
        if basis = '采购发票' then
            update SupplyINIT set Fdbl1 = v_new where fstrSupplyID = trim(cid);
        else
            update SupplyINIT set fdblbalancewai = v_new where fstrSupplyID = trim(cid);
        end if;
    elsif kind = '采购发票' then
        select coalesce(fdblwqje1, 0) into v_old
          from Cggl_CgglFareMaster where CFD = trim(djh) and fstrSupplyID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update Cggl_CgglFareMaster set fdblwqje1 = v_new where CFD = trim(djh);
    elsif kind <> '' and kind not in ('预付款', '预收款') then
        select coalesce(fdblwqJE2, 0) into v_old
          from IWarehouseMaster where RKD = trim(djh) and fstrSupplyID = trim(cid) for update;
        if not found then
            raise exception '单据不存在: %', djh;
        end if;
        update IWarehouseMaster
           set fdblwqJE1 = coalesce(fdblwqJE1, 0) + (v_new - v_old), fdblwqJE2 = v_new
         where RKD = trim(djh);
    else
        raise exception '源单类型不正确: %', kind;
    end if;
    perform cwgl_adjust_log('应付', kind, trim(cid), trim(djh), v_old, v_new, makedate, person);
end
$$ language plpgsql;
