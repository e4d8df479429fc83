-- An audited bill cannot be deleted (audited_bill_delete_refusal). A sales order that a job
-- ticket was made from (a product line or the header names it), and a quotation that an order was
-- made from (a line, or only a process row of the order's content, names it), cannot be deleted
-- either: the ticket (the order) would go on naming a bill that is gone. The windows
-- refuse first with the same texts; the triggers hold them for every caller. A delivery note that
-- an invoice, a receipt or a return names (audited or not) stays likewise, and an invoice that a
-- receipt names. So do a sales order a delivery note names (in its header, as a line's order or
-- as the source of a line pushed from the order), a sales order a return names in its header, a
-- delivery note a vehicle dispatch note carries, and a finished-goods receipt a note line was
-- made from, the note audited or not: its audit would otherwise go through over a bill that is
-- gone. A receipt's advance line names two bills: the advance it uses and the note or invoice it
-- is matched to (fstrMemo); each stays while the line names it, and so does an advance a payment
-- pays back.
create or replace function sale_document_delete_guard() returns trigger as $$
declare
    no varchar := trim(coalesce(to_jsonb(old) ->> lower(TG_ARGV[0]), ''));
begin
    perform audited_bill_delete_refusal(to_jsonb(old), TG_ARGV[0]);
    if no = '' then
        return old;
    end if;
    if TG_ARGV[0] = 'YWD' then
        if exists (select 1 from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = no)
           or exists (select 1 from WorkBillMaster w where trim(w.YWD) = no) then
            raise exception '[YWD_IN_USE] 已被工单调用,不好删除';
        end if;
        if exists (select 1 from OWarehouseMaster o where trim(o.fstr2) = no)
           or exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                       where trim(d.fstrDdId) = no or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = no)) then
            raise exception '[YWD_IN_USE] 已被送货单调用,不好删除';
        end if;
        if exists (select 1 from ReOWarehouseMaster r where trim(r.fstr1) = no) then
            raise exception '[YWD_IN_USE] 已被退货单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'PKD' then
        if exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = no) then
            raise exception '[PKD_IN_USE] 已被送货单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'CKD' then
        if exists (select 1 from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD where trim(d.fstrSrcId) = no) then
            raise exception '[CKD_IN_USE] 已被销售发票调用,不好删除';
        end if;
        if exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = no)) then
            raise exception '[CKD_IN_USE] 已被收款单调用,不好删除';
        end if;
        if exists (select 1 from ReOWarehouseMaster r where trim(r.fstrSrcId) = no)
           or exists (select 1 from ReOWarehouseDetail d join ReOWarehouseMaster r on r.ROW = d.ROW where trim(d.fstrSrcId) = no) then
            raise exception '[CKD_IN_USE] 已被退货单调用,不好删除';
        end if;
        if exists (select 1 from Logistics_DispatchCarDetail d join Logistics_DispatchCarMaster m on m.LDC = d.LDC
                    where trim(d.fstrSrcID) = no) then
            raise exception '[CKD_IN_USE] 已被派车单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'SSD' then
        if exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = no or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = no)) then
            raise exception '[SSD_IN_USE] 已被收款单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'SKD' then
        if exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstr4) = '预收款' and trim(d.fstrSrcId) = no and d.SKD <> no) then
            raise exception '[SKD_IN_USE] 已被收款单调用,不好删除';
        end if;
        if exists (select 1 from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
                    where trim(d.fstr4) = '预收款' and trim(d.fstrSrcId) = no) then
            raise exception '[SKD_IN_USE] 已被付款单调用,不好删除';
        end if;
    elsif TG_ARGV[0] = 'BGJ' then
        if exists (select 1 from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = no)
           or exists (select 1 from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = no) then
            raise exception '[BGJ_IN_USE] 已被订单调用,不好删除';
        end if;
    end if;
    return old;
end
$$ language plpgsql;
