-- The movement type of a ledger row as the stock reports name it. A requisition bill with its
-- return mark is a material return.
create or replace function Kcgl_MovementType(billtype varchar, billno varchar)
returns varchar as $$
    select case billtype
               when 'QC' then '期初库存'
               when 'RKD' then '采购入库'
               when 'RIW' then '采购退货'
               when 'PDD' then '材料盘点'
               when 'LLD' then case when coalesce((select coalesce(m.fbitRedOrBlue, 0) from DrawMatMaster m
                                                     where m.LLD = billno), 0) <> 0
                                    then '生产退料' else '生产领料' end
               else billtype
           end::varchar
$$ language sql stable;
