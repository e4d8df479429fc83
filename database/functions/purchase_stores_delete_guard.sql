-- An audited bill cannot be deleted (audited_bill_delete_refusal). A purchase or outsourcing
-- order a receipt was made from, a receipt that a purchase invoice, a payment or a purchase return
-- names, a purchase invoice a payment names and a payment whose advance another payment takes
-- from cannot be deleted, whether the follow-up is audited or not (a finished-goods receipt under
-- a delivery note: sale_document_delete_guard): it would go on naming a bill that is gone, and
-- could later be audited over nothing. The windows
-- refuse first with the same texts (core/FollowUpDeleteRules); the triggers hold them for every
-- caller. A line counts only under a header of its own.
create or replace function purchase_stores_delete_guard() returns trigger as $$
declare
    no varchar := trim(coalesce(to_jsonb(old) ->> lower(TG_ARGV[0]), ''));
begin
    perform audited_bill_delete_refusal(to_jsonb(old), TG_ARGV[0]);
    if no = '' then
        return old;
    end if;
    if TG_ARGV[0] in ('SOD', 'WXD') then
        -- A receipt names its order in the header when pulled from it, and on the lines it took.
        if exists (select 1 from IWarehouseMaster r where trim(r.fstr3) = no)
           or exists (select 1 from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = no) then
            if TG_ARGV[0] = 'SOD' then
                raise exception '[SOD_IN_USE] 已生成相对应的入库单,无法删除!';
            end if;
            raise exception '[WXD_IN_USE] 已被发外入库单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'RKD' then
        if exists (select 1 from Cggl_CgglFareDetail d join Cggl_CgglFareMaster m on m.CFD = d.CFD
                    where lower(trim(coalesce(d.fstr1, ''))) = 'rkd' and trim(d.fstrSrcId) = no) then
            raise exception '[RKD_IN_USE] 已被采购发票调用,不好删除';
        end if;
        if exists (select 1 from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) = '预付款' and trim(d.fstr1) = no)) then
            raise exception '[RKD_IN_USE] 已被付款单调用,不好删除';
        end if;
        if exists (select 1 from REIWarehouseMaster r where trim(r.fstrSrcId) = no)
           or exists (select 1 from REIWarehouseDetail d join REIWarehouseMaster r on r.RIW = d.RIW where trim(d.fstrSrcId) = no) then
            raise exception '[RKD_IN_USE] 已被退货单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'CFD' then
        if exists (select 1 from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) = '预付款' and trim(d.fstr1) = no)) then
            raise exception '[CFD_IN_USE] 已被付款单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'FKD' then
        -- Another payment's advance line takes from this payment's advance.
        if exists (select 1 from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstrSrcId) = no and trim(d.FKD) <> no) then
            raise exception '[FKD_IN_USE] 已被付款单调用,不好删除';
        end if;
    end if;
    return old;
end
$$ language plpgsql;
