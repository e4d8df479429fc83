-- The supplier statement: the opening payable is part of the opening balance whatever day the
-- statement starts on (also on or before the payables' opening date: the period's rows leave the
-- opening out).
create or replace function SP_Cwgl_Rpt_SupplyDzbDetail(SUPPLYID varchar, stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, tallyDATE timestamp, BILLNO varchar, billtype varchar, PSTYLE varchar, PQUANTITY numeric,
               PUNIT varchar, Pprice numeric, PMONEY numeric, PJNO varchar, KPMONEY numeric, YSMONEY numeric,
               SKMONEY numeric, QMMONEY numeric) as $$
declare
    v_sid varchar := trim(coalesce(SUPPLYID, ''));
    v_s timestamp := cast(nullif(trim(STARTDATE), '') as date);
    v_e timestamp := cast(nullif(trim(ENDDATE), '') as date) + 1;
    v_open numeric;
begin
    if v_sid = '' then
        return;
    end if;
    select coalesce(sum(r.fdblAmount), 0) into v_open
      from cwgl_yfk_rows(stType, v_sid) r
     where r.fdatMakeDate < v_s or (r.fstrKind = '期初应付' and r.fdatMakeDate < v_e);
    return query
    with bills as (
        select r.*, row_number() over (order by r.fdatMakeDate, r.fstrBillNo, r.fstrKind) as n
          from cwgl_yfk_rows(stType, v_sid) r
         where r.fdatMakeDate >= v_s and r.fdatMakeDate < v_e and r.fstrKind <> '期初应付'
    ), running as (
        select bl.*, v_open + sum(bl.fdblAmount) over (order by bl.n) as qm from bills bl
    ), lines as (
        select d.RKD as no, d.fintOrder as ord, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), '') as style,
               d.fdblProductQuantity as qty, d.fstrProductUnit as unit, d.fdblProductPrice as price, d.fdblProductMoney as money
          from IWarehouseDetail d where d.RKD in (select b.fstrBillNo from bills b)
        union all
        select d.RIW, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from REIWarehouseDetail d where d.RIW in (select b.fstrBillNo from bills b)
        union all
        select d.CFD, d.fintOrder, d.fstrProductName || coalesce(' ' || nullif(trim(d.fstrProductStyle), ''), ''),
               d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney
          from Cggl_CgglFareDetail d where d.CFD in (select b.fstrBillNo from bills b)
    )
    select x.* from (
        select 0::bigint as k, v_s as d, ''::varchar, '期初余额'::varchar, null::varchar, null::numeric,
               null::varchar, null::numeric, null::numeric, null::varchar, null::numeric, null::numeric, null::numeric,
               round(v_open, 2)
        union all
        select rn.n * 10000, rn.fdatMakeDate, rn.fstrBillNo, rn.fstrKind, null, null, null, null, null, null,
               case when rn.fstrKind = '采购发票' then round(rn.fdblBillMoney, 2) end,
               case when rn.fstrKind in ('付款单') then null else round(rn.fdblAmount, 2) end,
               case when rn.fstrKind in ('付款单') then round(-rn.fdblAmount, 2) end,
               round(rn.qm, 2)
          from running rn
        union all
        select rn.n * 10000 + l.ord, null, null, null, l.style::varchar, l.qty, l.unit::varchar, l.price, l.money, null,
               null, null, null, null
          from running rn join lines l on l.no = rn.fstrBillNo
         where rn.fstrKind in ('采购入库', '发外入库', '采购退货', '采购发票')
    ) x order by x.k;
end
$$ language plpgsql stable;
alter function SP_Cwgl_Rpt_SupplyDzbDetail set jit = off;
