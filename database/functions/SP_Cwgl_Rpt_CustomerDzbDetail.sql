-- The customer statement: the balance before STARTDATE, then each audited bill of the basis made
-- up to ENDDATE (inclusive) by date with its printed-item lines under it, and the running balance.
create or replace function SP_Cwgl_Rpt_CustomerDzbDetail(CUSTOMERID varchar, stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (IDS integer, tallyDATE timestamp(0), BILLNO varchar, billtype varchar, PSTYLE varchar, PQUANTITY numeric,
               PUNIT varchar, PMONEY numeric, YSMONEY numeric, FPNO varchar, SKMONEY numeric, QMMONEY numeric,
               FPMONEY numeric, fstrmemo varchar) as $$
declare
    basis varchar := case when trim(coalesce(stType, '')) = '送货单' then '送货单' else '销售发票' end;
    s timestamp := coalesce(nullif(trim(STARTDATE), '')::date, date '1900-01-01')::timestamp;
    e timestamp := (coalesce(nullif(trim(ENDDATE), '')::date, current_date) + 1)::timestamp;
    opening numeric := round(cwgl_ar_balance(trim(CUSTOMERID), stType, s), 2);
begin
    return query
    with bills as (
        select v.fstrBillNo, v.fstrBillType, v.fdatMakedate, v.fdblSigned, v.fstrmemo,
               row_number() over (order by v.fdatMakedate, v.fstrBillNo, v.fstrBillType) as seq
          from cwgl_calcysk v
         where v.fstrCustomerid = trim(CUSTOMERID) and coalesce(v.fbitIscheck, 0) <> 0
           and v.fdatMakedate >= s and v.fdatMakedate < e and coalesce(v.fstrBasis, '') in ('', basis)
           and v.fdblSigned <> 0
    ), lines as (
        select b.seq, d.fintOrder as ln, d.fstrProductStyle::varchar as st, d.fdblProductQuantity as q,
               d.fstrproductUnit::varchar as u, d.fdblProductMoney as m
          from bills b join OWarehouseDetail d on d.CKD = b.fstrBillNo where b.fstrBillType = '送货单'
        union all
        select b.seq, d.fintOrder, d.fstrProductStyle::varchar, d.fdblProductQuantity, d.fstrProductUnit::varchar,
               d.fdblProductMoney
          from bills b join ReOWarehouseDetail d on d.ROW = b.fstrBillNo where b.fstrBillType = '退货单'
        union all
        select b.seq, d.fintOrder, d.fstrProductStyle::varchar, d.fdblproductquantity, d.fstrProductUnit::varchar,
               d.fdblProductMoney
          from bills b join SaleBillDetail d on d.ssd = b.fstrBillNo where b.fstrBillType = '销售发票'
    ), rows as (
        select 0::bigint as seq, 0 as ln, s::timestamp(0) as dt, ''::varchar as no, '期初余额'::varchar as kind,
               null::varchar as st, null::numeric as q, null::varchar as u, null::numeric as m,
               null::numeric as ys, null::numeric as sk, opening as bal, null::varchar as memo
        union all
        select b.seq, 0, b.fdatMakedate, b.fstrBillNo::varchar, b.fstrBillType::varchar, null, null, null, null,
               case when b.fstrBillType = '收款单' then null else b.fdblSigned end,
               case when b.fstrBillType = '收款单' then -b.fdblSigned else null end,
               round(opening + sum(b.fdblSigned) over (order by b.seq), 2), b.fstrmemo::varchar
          from bills b
        union all
        select l.seq, l.ln, null, null, null, l.st, l.q, l.u, l.m, null, null, null, null from lines l
    )
    select (row_number() over (order by r.seq, r.ln))::integer, r.dt, r.no, r.kind, r.st, r.q, r.u, r.m, r.ys,
           null::varchar, r.sk, r.bal, null::numeric, r.memo
      from rows r
     order by r.seq, r.ln;
end
$$ language plpgsql stable;
alter function SP_Cwgl_Rpt_CustomerDzbDetail set jit = off;
