-- Today's bills (made on the server's date) by kind: how many and their money. Requisitions and
-- returns count their lines' money (the bill keeps none).
create or replace function SP_Cwgl_Rpt_Cwfx_BillTjList()
returns table (sName varchar, sCount integer, sMoney numeric) as $$
    with d as (select current_date::timestamp as s, current_date::timestamp + interval '1 day' as e),
    k as (
        select 1 as pos, '报价单' as name, count(*) as n, sum(b.fdblBillMoney) as money
          from BGJMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 2, '销售订单', count(*), sum(b.fdblBillMoney) from OperationMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 3, '工艺单', count(*), sum(b.fdblBillMoney) from WorkBillMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 4, '送货单', count(*), sum(b.fdblBillMoney) from OWarehouseMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 5, '退货单', count(*), sum(b.fdblBillMoney) from ReOWarehouseMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 6, '销售发票', count(*), sum(b.fdblBillMoney) from SaleBillMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 7, '收款单', count(*), sum(b.fdblBillMoney) from SaleSettleMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 8, '采购订单', count(*), sum(b.fdblBillMoney) from StockOrderMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 9, '采购入库', count(*), sum(b.fdblBillMoney) from IWarehouseMaster b, d
         where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e and trim(coalesce(b.fstr4, '')) = '采购入库'
        union all
        select 10, '采购退货', count(*), sum(b.fdblBillMoney) from REIWarehouseMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 11, '采购发票', count(*), sum(b.fdblBillMoney) from Cggl_CgglFareMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 12, '付款单', count(*), sum(b.fdblBillMoney) from StockSettleMaster b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 13, '调整单', count(*), sum(b.fdblBILLMoney) from YsYfAdjust b, d where b.fdatMakeDate >= d.s and b.fdatMakeDate < d.e
        union all
        select 13 + r.flag, case r.flag when 1 then '生产领料' else '生产退料' end, count(b.LLD),
               sum((select sum(l.fdblProductMoney) from DrawMatDetail l where l.LLD = b.LLD))
          from (values (1, 0), (2, 1)) as r(flag, red)
          left join DrawMatMaster b on coalesce(b.fbitRedOrBlue, 0) = r.red
                                   and b.fdatMakedate >= (select s from d) and b.fdatMakedate < (select e from d)
         group by r.flag)
    select k.name::varchar, k.n::integer, round(coalesce(k.money, 0), 2) from k order by k.pos;
$$ language sql stable;
