-- An audited bill cannot be deleted (audited_bill_delete_refusal). A purchase or outsourcing
-- order a receipt was made from, a receipt that a purchase invoice, a payment or a purchase return
-- names, a purchase invoice a payment names and a payment whose advance another payment takes
-- from cannot be deleted, whether the follow-up is audited or not (a finished-goods receipt under
-- a delivery note: sale_document_delete_guard): it would go on naming a bill that is gone, and
-- could later be audited over nothing. The windows
-- refuse first with the same texts (core/FollowUpDeleteRules); the triggers hold them, naming the
-- first bill that names this one, for every
-- caller. A line counts only under a header of its own.
-- A change of the number is refused by the same checks with its own text (bill_key_change_refusal):
-- the bill's name and number, the later bill's name and number.
create or replace function purchase_stores_delete_guard() returns trigger as $$
declare
    no varchar := trim(coalesce(to_jsonb(old) ->> lower(TG_ARGV[0]), ''));
    hit varchar; -- the first bill that names this one, named in the refusal
begin
    perform audited_bill_delete_refusal(to_jsonb(old), TG_ARGV[0], tg_op);
    if no = '' then
        return old;
    end if;
    if TG_ARGV[0] in ('SOD', 'WXD') then
        -- A receipt names its order in the header when pulled from it, and on the lines it took.
        hit := coalesce((select r.RKD from IWarehouseMaster r where trim(r.fstr3) = no order by 1 limit 1),
                        (select r.RKD from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = no order by 1 limit 1));
        if hit is not null then
            if TG_ARGV[0] = 'SOD' then
                perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '入库单', hit);
                raise exception '[SOD_IN_USE] 已生成相对应的入库单,无法删除!详情:单号%', trim(hit);
            end if;
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '发外入库单', hit);
            raise exception '[WXD_IN_USE] 已被发外入库单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'RKD' then
        hit := (select m.CFD from Cggl_CgglFareDetail d join Cggl_CgglFareMaster m on m.CFD = d.CFD
                    where lower(trim(coalesce(d.fstr1, ''))) = 'rkd' and trim(d.fstrSrcId) = no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '采购发票', hit);
            raise exception '[RKD_IN_USE] 已被采购发票调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := (select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) = '预付款' and trim(d.fstr1) = no) order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '付款单', hit);
            raise exception '[RKD_IN_USE] 已被付款单调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := coalesce((select r.RIW from REIWarehouseMaster r where trim(r.fstrSrcId) = no order by 1 limit 1),
                        (select r.RIW from REIWarehouseDetail d join REIWarehouseMaster r on r.RIW = d.RIW where trim(d.fstrSrcId) = no order by 1 limit 1));
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '采购退货单', hit);
            raise exception '[RKD_IN_USE] 已被退货单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'CFD' then
        hit := (select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) = '预付款' and trim(d.fstr1) = no) order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '付款单', hit);
            raise exception '[CFD_IN_USE] 已被付款单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'FKD' then
        -- Another payment's advance line takes from this payment's advance.
        hit := (select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstrSrcId) = no and trim(d.FKD) <> no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '付款单', hit);
            raise exception '[FKD_IN_USE] 已被付款单调用,不好删除,详情:单号%', trim(hit);
        end if;
    end if;
    return old;
end
$$ language plpgsql;
