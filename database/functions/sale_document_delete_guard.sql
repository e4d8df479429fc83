-- An audited bill cannot be deleted (audited_bill_delete_refusal). A sales order that a job
-- ticket was made from (a product line or the header names it), and a quotation that an order was
-- made from (a line, or only a process row of the order's content, names it), cannot be deleted
-- either: the ticket (the order) would go on naming a bill that is gone. The windows
-- refuse first with the same texts; the triggers hold them for every caller, naming the first
-- bill that names this one. A delivery note that
-- an invoice, a receipt or a return names (audited or not) stays likewise, and an invoice that a
-- receipt names. So do a sales order a delivery note names (in its header, as a line's order or
-- as the source of a line pushed from the order), a sales order a return names in its header, a
-- delivery note a vehicle dispatch note carries, and a finished-goods receipt a note line was
-- made from, the note audited or not: its audit would otherwise go through over a bill that is
-- gone. A receipt's advance line names two bills: the advance it uses and the note or invoice it
-- is matched to (fstrMemo); each stays while the line names it, and so does an advance a payment
-- pays back.
-- A change of the number is refused by the same checks with its own text (bill_key_change_refusal):
-- the bill's name and number, the later bill's name and number.
create or replace function sale_document_delete_guard() returns trigger as $$
declare
    no varchar := trim(coalesce(to_jsonb(old) ->> lower(TG_ARGV[0]), ''));
    hit varchar; -- the first bill that names this one, named in the refusal
begin
    perform audited_bill_delete_refusal(to_jsonb(old), TG_ARGV[0], tg_op);
    if no = '' then
        return old;
    end if;
    if TG_ARGV[0] = 'YWD' then
        hit := coalesce((select w.GZD from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = no order by 1 limit 1),
                        (select w.GZD from WorkBillMaster w where trim(w.YWD) = no order by 1 limit 1));
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '工单', hit);
            raise exception '[YWD_IN_USE] 已被工单调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := coalesce((select o.CKD from OWarehouseMaster o where trim(o.fstr2) = no order by 1 limit 1),
                        (select o.CKD from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                       where trim(d.fstrDdId) = no or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = no) order by 1 limit 1));
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '送货单', hit);
            raise exception '[YWD_IN_USE] 已被送货单调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := (select r.ROW from ReOWarehouseMaster r where trim(r.fstr1) = no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '退货单', hit);
            raise exception '[YWD_IN_USE] 已被退货单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'PKD' then
        hit := (select o.CKD from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '送货单', hit);
            raise exception '[PKD_IN_USE] 已被送货单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'CKD' then
        hit := (select m.SSD from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD where trim(d.fstrSrcId) = no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '销售发票', hit);
            raise exception '[CKD_IN_USE] 已被销售发票调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := (select m.SKD from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = no) order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '收款单', hit);
            raise exception '[CKD_IN_USE] 已被收款单调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := coalesce((select r.ROW from ReOWarehouseMaster r where trim(r.fstrSrcId) = no order by 1 limit 1),
                        (select r.ROW from ReOWarehouseDetail d join ReOWarehouseMaster r on r.ROW = d.ROW where trim(d.fstrSrcId) = no order by 1 limit 1));
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '退货单', hit);
            raise exception '[CKD_IN_USE] 已被退货单调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := (select m.LDC from Logistics_DispatchCarDetail d join Logistics_DispatchCarMaster m on m.LDC = d.LDC
                    where trim(d.fstrSrcID) = no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '派车单', hit);
            raise exception '[CKD_IN_USE] 已被派车单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'SSD' then
        hit := (select m.SKD from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = no) order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '收款单', hit);
            raise exception '[SSD_IN_USE] 已被收款单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'SKD' then
        hit := (select m.SKD from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstr4) = '预收款' and trim(d.fstrSrcId) = no and d.SKD <> no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '收款单', hit);
            raise exception '[SKD_IN_USE] 已被收款单调用,不好删除,详情:单号%', trim(hit);
        end if;
        hit := (select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstr4) = '预收款' and trim(d.fstrSrcId) = no order by 1 limit 1);
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '付款单', hit);
            raise exception '[SKD_IN_USE] 已被付款单调用,不好删除,详情:单号%', trim(hit);
        end if;
    elsif TG_ARGV[0] = 'BGJ' then
        hit := coalesce((select o.YWD from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = no order by 1 limit 1),
                        (select o.YWD from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = no order by 1 limit 1));
        if hit is not null then
            perform bill_key_change_refusal(tg_op, TG_ARGV[0], no, '销售订单', hit);
            raise exception '[BGJ_IN_USE] 已被订单调用,不好删除,详情:单号%', trim(hit);
        end if;
    end if;
    return old;
end
$$ language plpgsql;
