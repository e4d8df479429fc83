-- The name a user reads for a bill kind given by its number column (the document's own name, as
-- its window and print title give it): a refusal names the bill by it, never by the table's code.
-- A code without a name answers itself, so a refusal still names the bill.
create or replace function bill_kind_name(p_code varchar) returns varchar as $$
    select case upper(trim(p_code))
               when 'BGJ' then '报价单' when 'YWD' then '销售订单' when 'CKD' then '送货单' when 'ROW' then '退货单'
               when 'SSD' then '销售发票' when 'SKD' then '收款单' when 'SOD' then '采购订单' when 'RKD' then '入库单'
               when 'RIW' then '采购退货单' when 'CFD' then '采购发票' when 'FKD' then '付款单' when 'WXD' then '发外加工单'
               when 'GZD' then '工单' when 'LLD' then '领料单' when 'PDD' then '盘点单' when 'CCP' then '成品盘点单'
               when 'BFD' then '成品报废单' when 'PKD' then '成品入库单' when 'SWK' then '派工单' when 'FRN' then '质量事故报告'
               when 'XZD' then '内部协作单' when 'LDC' then '派车单' when 'CTD' then '转账单' when 'TJD' then '调整单'
               else trim(p_code) end::varchar;
$$ language sql immutable;
