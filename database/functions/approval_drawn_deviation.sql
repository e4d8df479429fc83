-- The largest deviation of the lines of bill p_djh from the bill lines they were drawn from:
--   CKD/YWD  delivery-note lines from their order line (FstrSrcId, FstrSrcOrder);
--   CKD/GZD  delivery-note lines from the job ticket line of the same item and size;
--   SSD      invoice lines from their delivery-note line (fstrSrcId, fstrSrcOrder);
--   RIW      purchase-return lines from their receipt line (fstrSrcId, fstrSrcIdOrder; without a
--            line number the first receipt line of the same material);
--   CFD      purchase-invoice lines from the first receipt line of the same material and size
--            (the invoice keeps the receipt, fstrSrcId, not its line);
--   WXD      the outsourcing line price from the process price of the job ticket at the time the
--            ticket was costed: its process amount (fdbl4) over its process quantity
--            (fdblJiaoHuoQuantity).
-- A line whose source is missing, or has no price, counts 0.
create or replace function approval_drawn_deviation(p_kind varchar, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    if p_kind = 'CKD/YWD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select o.fdblPrintPrice from OperationDetail o
                     where o.YWD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)))) into dev
          from OWarehouseDetail d
         where d.CKD = p_djh and trim(coalesce(d.FstrSrcId, '')) <> '';
    elsif p_kind = 'CKD/GZD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select w.fdblProductPrice from WorkbillProduct w
                     where w.GZD = trim(d.FstrSrcId) and trim(w.fstrProductID) = trim(d.fstrProductID)
                       and coalesce(trim(w.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
                     order by w.fintOrder limit 1))) into dev
          from OWarehouseDetail d
         where d.CKD = p_djh and trim(coalesce(d.FstrSrcId, '')) <> '';
    elsif p_kind = 'SSD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select n.fdblProductPrice from OWarehouseDetail n
                     where n.CKD = trim(d.fstrSrcId) and n.fintOrder::text = trim(d.fstrSrcOrder)))) into dev
          from SaleBillDetail d
         where d.SSD = p_djh and trim(coalesce(d.fstrSrcId, '')) <> '';
    elsif p_kind = 'RIW' then
        select max(approval_pct(d.fdblProductPrice,
                   (select i.fdblProductPrice from IWarehouseDetail i
                     where i.RKD = trim(d.fstrSrcId)
                       and (i.fintOrder::text = trim(d.fstrSrcIdOrder)
                            or (trim(coalesce(d.fstrSrcIdOrder, '')) = '' and trim(i.fstrProductID) = trim(d.fstrProductID)))
                     order by i.fintOrder limit 1))) into dev
          from REIWarehouseDetail d
         where d.RIW = p_djh and trim(coalesce(d.fstrSrcId, '')) <> '';
    elsif p_kind = 'CFD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select i.fdblProductPrice from IWarehouseDetail i
                     where i.RKD = trim(d.fstrSrcId) and trim(i.fstrProductID) = trim(d.fstrProductID)
                       and coalesce(trim(i.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
                     order by i.fintOrder limit 1))) into dev
          from Cggl_CgglFareDetail d
         where d.CFD = p_djh and trim(coalesce(d.fstrSrcId, '')) <> '';
    elsif p_kind = 'WXD' then
        select max(approval_pct(d.fdblProductPrice,
                   case when coalesce(d.fdblJiaoHuoQuantity, 0) <> 0 then d.fdbl4 / d.fdblJiaoHuoQuantity end)) into dev
          from Scgl_WaixieDetail d
         where d.WXD = p_djh;
    end if;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;
