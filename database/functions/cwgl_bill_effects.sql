-- What bill djh (a receipt "SKD" or payment "FKD") writes off: one row per line effect, kind
-- "?" for a line that cannot be placed (an unknown source type, an advance line with an amount
-- but no matched document). Advance lines write off their source and their matched document.
create or replace function cwgl_bill_effects(side varchar, djh varchar)
returns table (kind varchar, ref varchar, amount numeric, line integer) as $$
begin
    if side = 'SKD' then
        return query
        with l as (
            select d.fintOrder, trim(coalesce(d.fstr4, '')) as st, trim(coalesce(d.fstrSrcId, '')) as src,
                   trim(coalesce(d.fstrMemo, '')) as memo, round(coalesce(d.fdblSkMoney, 0), 4) as amt, m.fstrCustomerID
              from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
             where d.SKD = djh and round(coalesce(d.fdblSkMoney, 0), 4) <> 0
        )
        select (case l.st when '期初应收' then 'QCYS' when '期初预付' then 'QCYF' when '预收款' then 'SKD'
                          when '送货单' then 'CKD' when '销售发票' then 'SSD' else '?' end)::varchar,
               (case when l.st in ('期初应收', '期初预付') then l.fstrCustomerID else l.src end)::varchar,
               l.amt, l.fintOrder
          from l
        union all
        select coalesce(cwgl_matched_kind('SKD', l.memo), '?')::varchar, l.memo::varchar, l.amt, l.fintOrder
          from l where l.st in ('预收款', '期初预付');
    else
        return query
        with l as (
            select d.fintOrder, trim(coalesce(d.fstr4, '')) as st, trim(coalesce(d.fstrSrcId, '')) as src,
                   trim(coalesce(d.fstr1, '')) as memo, round(coalesce(d.fdblFKMoney, 0), 4) as amt, m.fstrSupplyID
              from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD
             where d.FKD = djh and round(coalesce(d.fdblFKMoney, 0), 4) <> 0
        )
        select (case when l.st = '期初应付' then 'QCYFK' when l.st = '预付款' then 'FKD' when l.st = '预收款' then 'SKD'
                     when l.st = '采购发票' then 'CFD'
                     when exists (select 1 from IWarehouseMaster r where r.RKD = l.src) then 'RKD' else '?' end)::varchar,
               (case when l.st = '期初应付' then l.fstrSupplyID else l.src end)::varchar,
               l.amt, l.fintOrder
          from l
        union all
        select coalesce(cwgl_matched_kind('FKD', l.memo), '?')::varchar, l.memo::varchar, l.amt, l.fintOrder
          from l where l.st = '预付款';
    end if;
end
$$ language plpgsql stable;
