-- Receipts and payments settle only the bills of the basis in force, and money a stored receipt or
-- payment wrote off a bill of the other basis is read the same way by every receivables and
-- payables report: as money of the partner not applied on the basis read. An invoice's open item
-- names its salesman (fstr2), not its remark.
-- See README.md, Receipts and payments, Receivables reports and Payables.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The advance lines by the bill they are matched to, so that a statement on a delivery note, an
-- invoice or a purchase receipt or invoice finds the receipts' and payments' items that read it.
create index SaleSettleDetail_Matched on SaleSettleDetail ((trim(coalesce(fstrMemo, ''))))
    where trim(coalesce(fstr4, '')) in ('预收款', '期初预付');
create index StockSettleDetail_Matched on StockSettleDetail ((trim(coalesce(fstr1, ''))))
    where trim(coalesce(fstr4, '')) = '预付款';
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_matched_kind.sql
-- needs: functions/cwgl_ysk_items_refresh.sql
-- needs: functions/cwgl_ysk_unapplied.sql
-- needs: functions/cwgl_ar_open_items_of_bills.sql
-- A receipt's or payment's item now reads its lines too: a statement on the lines works the
-- bill's stored items again.
select cwgl_open_items_triggers('cwgl_ysk_items_refresh', '_YskOpen', array['SaleSettleDetail'], array['SKD'], array['r.SKD']);
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_yfk_items_refresh.sql
-- needs: functions/cwgl_yfk_unapplied.sql
-- needs: functions/cwgl_yfk_open_items.sql
select cwgl_open_items_triggers('cwgl_yfk_items_refresh', '_YfkOpen', array['StockSettleDetail'], array['FKD'], array['r.FKD']);

-- The stored items of the receipts, invoices and payments as now defined.
select cwgl_ysk_items_refresh('SKD', null);
select cwgl_ysk_items_refresh('SSD', null);
select cwgl_yfk_items_refresh('FKD', null);
