-- Payables: a hand change of a supplier's opening payable ("期初应付") moves the opening row of the
-- basis then in force, which the log now records. Receivables: the ageing and by-month reports
-- read the un-invoiced figure from per-customer running sums kept by triggers, and the open
-- items from narrow partial indexes. Payables: the uncleared list and the receipt lines not
-- invoiced as plain selects a list can page with a cursor.
-- See README.md, Receivables reports and Payables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The log of the open-item hand changes records the basis in force (the receipts' setting on
-- the side "应收", the payments' on the side "应付"): a change of an opening figure moves that
-- basis's opening only. The rows logged before it took the basis of today's setting, the only
-- one known.
create or replace function cwgl_adjust_log(side varchar, stype varchar, cid varchar, djh varchar, p_old numeric, p_new numeric,
                                           makedate varchar, person varchar) returns void as $$
begin
    insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, fdatMakeDate,
                                 fstrUser, fdatLogged, fstrBasis)
    values (side, stype, cid, djh, p_old, p_new, coalesce(nullif(trim(makedate), '')::date, current_date),
            coalesce(nullif(trim(person), ''), session_user), localtimestamp(0),
            case when side = '应付' then cwgl_payment_basis() else cwgl_receipt_basis() end);
end
$$ language plpgsql;

update Cwgl_AlterWqLog
   set fstrBasis = case when fstrSide = '应付' then cwgl_payment_basis() else cwgl_receipt_basis() end
 where fstrBasis is null;

-- The opening changes of each supplier on each basis: the sum of new − old of its logged
-- "期初应付" hand changes.
create or replace function cwgl_yfk_opening_changes(sid varchar default '')
returns table (fstrSupplyID varchar, fstrBasis varchar, fdblChange numeric) as $$
    select trim(l.fstrPartyID)::varchar, trim(l.fstrBasis)::varchar, sum(coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))
      from Cwgl_AlterWqLog l
     where l.fstrSide = '应付' and trim(l.fstrSourceType) = '期初应付'
       and (coalesce(sid, '') = '' or l.fstrPartyID = sid)
     group by 1, 2;
$$ language sql stable;

-- The payables' postings as in 0093; the opening row "期初应付" of the basis asked for reads the
-- opening as changed by hand on that basis (the open items read the changed figure too).
create or replace function cwgl_yfk_rows(stype varchar, sid varchar default '')
returns table (fstrSupplyID varchar, fstrSupplyName varchar, fstrKind varchar, fstrBillNo varchar,
               fdatMakeDate timestamp, fdatJsDate timestamp, fdblBillMoney numeric, fdblAmount numeric,
               fdblQp numeric) as $$
    select trim(v.fstrSupplyid)::varchar, v.fstrSupplyName::varchar, v.fstrKind::varchar, v.fstrBillNo::varchar,
           v.fdatMakedate::timestamp, coalesce(v.fdatJsDate, v.fdatMakedate)::timestamp, v.fdblBillMoney::numeric,
           case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end,
           v.fdblQpAmount
      from cwgl_calcyfk v
     where coalesce(v.fbitIscheck, 0) <> 0
       and v.fstrBillType <> '采购订单'
       and (v.fstrBillType <> '余额调整'
            or case when trim(coalesce(stype, '')) = '采购发票' then v.fdblFpAmount else v.fdblRkAmount end <> 0)
       and (coalesce(sid, '') = '' or v.fstrSupplyid = sid)
    union all
    select o.sid, o.sname, '期初应付'::varchar, ''::varchar, cwgl_yfk_opening_date(), cwgl_yfk_opening_date(),
           o.bill, o.amount, o.qp
      from (select trim(i.fstrSupplyID)::varchar as sid, i.fstrSupplyName::varchar as sname, coalesce(i.fdblQmsl, 0) as bill,
                   coalesce(i.fdblQmsl, 0)
                   + case when trim(coalesce(stype, '')) = '采购发票' then 0 else coalesce(i.fdblQmykp, 0) end
                   + coalesce((select sum(c.fdblChange) from cwgl_yfk_opening_changes(i.fstrSupplyID) c
                                where c.fstrBasis = case when trim(coalesce(stype, '')) = '采购发票' then '采购发票'
                                                         else '采购入库' end), 0) as amount,
                   coalesce(i.fdblQmykp, 0) as qp
              from SupplyINIT i
             where coalesce(sid, '') = '' or i.fstrSupplyID = sid) o
     where o.amount <> 0 or o.qp <> 0;
$$ language sql stable;

-- ---------------------------------------------------------------------------------------------
-- Receivables: the un-invoiced figure by month (Cwgl_YskMonth), kept by triggers on the bills
-- that move it. Each change of a bill takes out what its old row counted (when it was audited)
-- and puts in what its new row counts (when it is audited), so an audit, an un-audit, a change
-- of the amount, the date or the customer and a deletion keep the months exact.
-- ---------------------------------------------------------------------------------------------

create or replace function cwgl_ysk_month_add(cid varchar, made timestamp, amount numeric) returns void as $$
begin
    if cid is null or made is null or coalesce(amount, 0) = 0 then
        return;
    end if;
    insert into Cwgl_YskMonth as m (fstrCustomerID, fdatMonth, fdblQp)
    values (cid, date_trunc('month', made), amount)
    on conflict (fstrCustomerID, fdatMonth) do update set fdblQp = m.fdblQp + excluded.fdblQp;
end
$$ language plpgsql;

-- What one row of a bill moves the un-invoiced figure by (as the postings cwgl_calcysk count it):
-- its customer, make date and signed amount, or nothing when it is not audited.
create or replace function cwgl_ysk_month_trigger() returns trigger as $$
declare
    sign numeric := case TG_TABLE_NAME when 'owarehousemaster' then 1 when 'ysyfadjust' then 1 else -1 end;
begin
    if TG_OP in ('UPDATE', 'DELETE') then
        if coalesce(old.fbitIsCheck, 0) = 0 then
            null;
        elsif TG_TABLE_NAME = 'ysyfadjust' then
            if trim(old.fstrBillType) = '销售欠票' then
                perform cwgl_ysk_month_add(old.fstrID, old.fdatMakeDate, -coalesce(old.fdblBILLMoney, 0));
            end if;
        else
            perform cwgl_ysk_month_add(old.fstrCustomerID, old.fdatMakeDate, -sign * coalesce(old.fdblBillMoney, 0));
        end if;
    end if;
    if TG_OP in ('UPDATE', 'INSERT') then
        if coalesce(new.fbitIsCheck, 0) = 0 then
            null;
        elsif TG_TABLE_NAME = 'ysyfadjust' then
            if trim(new.fstrBillType) = '销售欠票' then
                perform cwgl_ysk_month_add(new.fstrID, new.fdatMakeDate, coalesce(new.fdblBILLMoney, 0));
            end if;
        else
            perform cwgl_ysk_month_add(new.fstrCustomerID, new.fdatMakeDate, sign * coalesce(new.fdblBillMoney, 0));
        end if;
    end if;
    return null;
end
$$ language plpgsql;

create trigger OWarehouseMaster_YskMonth after insert or delete on OWarehouseMaster
    for each row execute function cwgl_ysk_month_trigger();
create trigger OWarehouseMaster_YskMonthUpdate after update of fbitIsCheck, fstrCustomerID, fdatMakeDate, fdblBillMoney
    on OWarehouseMaster for each row
    when ((old.fbitIsCheck, old.fstrCustomerID, old.fdatMakeDate, old.fdblBillMoney)
          is distinct from (new.fbitIsCheck, new.fstrCustomerID, new.fdatMakeDate, new.fdblBillMoney))
    execute function cwgl_ysk_month_trigger();
create trigger ReOWarehouseMaster_YskMonth after insert or delete on ReOWarehouseMaster
    for each row execute function cwgl_ysk_month_trigger();
create trigger ReOWarehouseMaster_YskMonthUpdate after update of fbitIsCheck, fstrCustomerID, fdatMakeDate, fdblBillMoney
    on ReOWarehouseMaster for each row
    when ((old.fbitIsCheck, old.fstrCustomerID, old.fdatMakeDate, old.fdblBillMoney)
          is distinct from (new.fbitIsCheck, new.fstrCustomerID, new.fdatMakeDate, new.fdblBillMoney))
    execute function cwgl_ysk_month_trigger();
create trigger SaleBillMaster_YskMonth after insert or delete on SaleBillMaster
    for each row execute function cwgl_ysk_month_trigger();
create trigger SaleBillMaster_YskMonthUpdate after update of fbitIsCheck, fstrCustomerID, fdatMakeDate, fdblBillMoney
    on SaleBillMaster for each row
    when ((old.fbitIsCheck, old.fstrCustomerID, old.fdatMakeDate, old.fdblBillMoney)
          is distinct from (new.fbitIsCheck, new.fstrCustomerID, new.fdatMakeDate, new.fdblBillMoney))
    execute function cwgl_ysk_month_trigger();
create trigger YsYfAdjust_YskMonth after insert or delete on YsYfAdjust
    for each row execute function cwgl_ysk_month_trigger();
create trigger YsYfAdjust_YskMonthUpdate after update of fbitIsCheck, fstrID, fdatMakeDate, fdblBILLMoney, fstrBillType
    on YsYfAdjust for each row
    when ((old.fbitIsCheck, old.fstrID, old.fdatMakeDate, old.fdblBILLMoney, old.fstrBillType)
          is distinct from (new.fbitIsCheck, new.fstrID, new.fdatMakeDate, new.fdblBILLMoney, new.fstrBillType))
    execute function cwgl_ysk_month_trigger();

-- The months of the bills already there, from the postings themselves.
insert into Cwgl_YskMonth (fstrCustomerID, fdatMonth, fdblQp)
select v.fstrCustomerid, date_trunc('month', v.fdatMakedate), sum(v.fdblQpSigned)
  from cwgl_calcysk v
 where coalesce(v.fbitIscheck, 0) <> 0 and v.fstrBillType in ('送货单', '退货单', '销售发票', '发票调整')
   and v.fstrCustomerid is not null and v.fdatMakedate is not null
 group by 1, 2
having sum(v.fdblQpSigned) <> 0;

-- The un-invoiced receivable of every customer at the end of day c: the months before c's month
-- from Cwgl_YskMonth, c's month to the end of c from the bills, and the opening rows.
create or replace function cwgl_ysk_qp_at(c date)
returns table (fstrCustomerID varchar, fdblQp numeric) as $$
    select x.cid::varchar, sum(x.qp)
      from (select m.fstrCustomerID as cid, m.fdblQp as qp
              from Cwgl_YskMonth m
             where m.fdatMonth < date_trunc('month', c::timestamp)
            union all
            select v.fstrCustomerid, v.fdblQpSigned
              from cwgl_calcysk v
             where v.fstrBillType in ('送货单', '退货单', '销售发票', '发票调整') and coalesce(v.fbitIscheck, 0) <> 0
               and v.fdatMakedate >= date_trunc('month', c::timestamp) and v.fdatMakedate < (c + 1)::timestamp
               and v.fdblQpSigned <> 0 and v.fstrCustomerid is not null
            union all
            select v.fstrCustomerid, v.fdblQpSigned
              from cwgl_calcysk v
             where v.fstrBillType = '期初应收' and v.fdatMakedate < (c + 1)::timestamp and v.fdblQpSigned <> 0) x
     group by x.cid;
$$ language sql stable;

-- The open receivable items at the end of asof, as in 0071, written as one statement: the
-- reports that sum them (the ageing, the by-month report) plan it inside their own statement and
-- read each bill table once, without copying the items out first.
create or replace function cwgl_ar_open_items(sType varchar, cid varchar, asof date)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
    select ''::varchar, '期初应收'::varchar, cwgl_opening_date_ysk(), c.fstrCustomerID::varchar, c.fstrCustomerName::varchar,
           x.v, x.v, null::varchar, null::varchar, cwgl_opening_date_ysk(), null::varchar, null::varchar, null::timestamp(0),
           null::varchar, null::varchar, null::numeric, null::numeric
      from CustomerINIT c
     cross join lateral (select (case when trim(coalesce(sType, '')) = '送货单' then coalesce(c.fdblbalancewai, 0)
                                      else coalesce(c.Fdbl1, 0) end)::numeric as v) x
     where (nullif(trim(coalesce(cid, '')), '') is null or c.fstrCustomerID = nullif(trim(coalesce(cid, '')), '')) and x.v <> 0
    union all
    select o.CKD::varchar, '送货单'::varchar, o.fdatMakeDate, o.fstrCustomerID::varchar, o.fstrCustomerName::varchar,
           o.fdblBillMoney::numeric, coalesce(o.fdblwq2, 0)::numeric, o.fstrSalePerson::varchar, o.fstrFkModeid::varchar,
           o.fdatJsdate, o.fstrMakePerson::varchar, o.fstrCheckPerson::varchar, o.fdatCheckDate, o.fstr1::varchar,
           o.fstr2::varchar, o.fdbl1::numeric, o.fdbl2::numeric
      from OWarehouseMaster o
     where trim(coalesce(sType, '')) = '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or o.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(o.fbitIsCheck, 0) <> 0 and coalesce(o.fdblwq2, 0) <> 0
       and o.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select r.ROW::varchar, '退货单'::varchar, r.fdatMakeDate, r.fstrCustomerID::varchar, r.fstrCustomerName::varchar,
           r.fdblBillMoney::numeric, coalesce(r.fdblwq2, 0)::numeric, r.fstrSalePerson::varchar, r.fstrFkModeid::varchar,
           r.fdatJsdate, r.fstrMakePerson::varchar, r.fstrCheckPerson::varchar, r.fdatCheckDate, r.fstr1::varchar,
           null::varchar, r.fdbl1::numeric, r.fdbl2::numeric
      from ReOWarehouseMaster r
     where trim(coalesce(sType, '')) = '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or r.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(r.fbitIsCheck, 0) <> 0 and coalesce(r.fdblwq2, 0) <> 0
       and r.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select s.SSD::varchar, '销售发票'::varchar, s.fdatMakeDate, s.fstrCustomerID::varchar, s.fstrCustomerName::varchar,
           s.fdblBillMoney::numeric, (coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0))::numeric,
           s.fstrStockPerson::varchar, s.fstrFkModeid::varchar, s.fdatjsDate, s.fstrMakePerson::varchar,
           s.fstrCheckPerson::varchar, s.fdatCheckDate, s.fstr1::varchar, s.fstr2::varchar, s.fdbl1::numeric, s.fdbl2::numeric
      from SaleBillMaster s
     where trim(coalesce(sType, '')) <> '送货单'
       and (nullif(trim(coalesce(cid, '')), '') is null or s.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(s.fbitIsCheck, 0) <> 0 and coalesce(s.fdblBillMoney, 0) - coalesce(s.fdblSkMoney, 0) <> 0
       and s.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select k.SKD::varchar, '收款单'::varchar, k.fdatMakeDate, k.fstrCustomerID::varchar, k.fstrCustomerName::varchar,
           k.fdblBillMoney::numeric, -coalesce(k.fdbl4, 0)::numeric, null::varchar, null::varchar, k.fdatMakeDate,
           k.fstrMakePerson::varchar, k.fstrCheckPerson::varchar, k.fdatCheckDate, k.fstr1::varchar, k.fstr2::varchar,
           k.fdbl1::numeric, k.fdbl2::numeric
      from SaleSettleMaster k
     where (nullif(trim(coalesce(cid, '')), '') is null or k.fstrCustomerID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(k.fbitIsCheck, 0) <> 0 and coalesce(k.fbitFk, 0) <> 0 and coalesce(k.fdbl4, 0) <> 0
       and k.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp
    union all
    select a.TJD::varchar, '调整单'::varchar, a.fdatMakeDate, a.fstrID::varchar, a.fstrName::varchar,
           a.fdblBILLMoney::numeric, coalesce(a.fdblBILLMoney, 0)::numeric, null::varchar, null::varchar, a.fdatMakeDate,
           a.fstrMakePerSon::varchar, a.fstrCheckPerson::varchar, a.fdatCheckDate, null::varchar, null::varchar,
           null::numeric, null::numeric
      from YsYfAdjust a
     where (nullif(trim(coalesce(cid, '')), '') is null or a.fstrID = nullif(trim(coalesce(cid, '')), ''))
       and coalesce(a.fbitIsCheck, 0) <> 0 and trim(a.fstrBillType) = '应收款' and coalesce(a.fdblBILLMoney, 0) <> 0
       and a.fdatMakeDate < (coalesce(asof, current_date) + 1)::timestamp;
$$ language sql stable;

-- One customer's uncleared items: without settings of its own the function is planned inside
-- the window's statement with the customer it is given, so each bill table is read through its
-- customer index (planned on its own, its body would have read every customer's bills).
alter function SP_Final_Rpt_ARPhaseAnalysiseDetail reset all;

-- The open notes and the receipts' unused advances as the ageing reads them: by customer, with
-- their dates and open amounts in the index (the part of each table still open).
create index if not exists OWarehouseMaster_OpenItems on OWarehouseMaster (fstrCustomerID, fdatMakeDate)
    include (fdatJsdate, fdblwq2) where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fdblwq2, 0) <> 0;
create index if not exists SaleSettleMaster_OpenAdvances on SaleSettleMaster (fstrCustomerID, fdatMakeDate)
    include (fdbl4) where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 and coalesce(fdbl4, 0) <> 0;

-- The receivables ageing and by-month figures as in 0090; the un-invoiced figure from the months
-- kept above (cwgl_ysk_qp_at), the open items planned inside this statement.
create or replace function cwgl_ar_ageing(Jzdate varchar, sType varchar, month0 date)
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric,
               fdblOpening numeric, fdblM0 numeric, fdblM1 numeric, fdblM2 numeric, fdblM3 numeric, fdblM4 numeric) as $$
declare
    v_c date := coalesce(nullif(trim(Jzdate), '')::date, current_date);
    v_upto timestamp := v_c + 1;
    v_next date := cast(date_trunc('month', v_c) + interval '1 month' as date);
    v_m0 date := cast(date_trunc('month', coalesce(month0, v_c)) as date);
    v_m1 timestamp := v_m0 - interval '1 month';
    v_m2 timestamp := v_m0 - interval '2 month';
    v_m3 timestamp := v_m0 - interval '3 month';
begin
    return query
    with i as (
        select o.fstrCustomerID as cid, o.fstrsType as kind, o.fdblwq as v, o.fdatMakeDate as made,
               coalesce(o.fdatjsDate, o.fdatMakeDate)::date as js
          from cwgl_ar_open_items(sType, null, v_c) o
    ), a as (
        select i.cid,
               sum(i.v) as qmys,
               sum(case when i.js >= v_next then i.v else 0 end) as cur30,
               sum(case when i.js > v_c and i.js < v_next then i.v else 0 end) as cur,
               sum(case when i.js <= v_c and i.js >= v_c - 30 then i.v else 0 end) as b0,
               sum(case when i.js <= v_c - 31 and i.js >= v_c - 60 then i.v else 0 end) as b30,
               sum(case when i.js <= v_c - 61 and i.js >= v_c - 90 then i.v else 0 end) as b60,
               sum(case when i.js <= v_c - 91 and i.js >= v_c - 120 then i.v else 0 end) as b90,
               sum(case when i.js < v_c - 120 then i.v else 0 end) as b120,
               sum(case when i.kind = '期初应收' then i.v else 0 end) as op,
               sum(case when i.kind <> '期初应收' and i.made >= v_m0 then i.v else 0 end) as m0,
               sum(case when i.kind <> '期初应收' and i.made >= v_m1 and i.made < v_m0 then i.v else 0 end) as m1,
               sum(case when i.kind <> '期初应收' and i.made >= v_m2 and i.made < v_m1 then i.v else 0 end) as m2,
               sum(case when i.kind <> '期初应收' and i.made >= v_m3 and i.made < v_m2 then i.v else 0 end) as m3,
               sum(case when i.kind <> '期初应收' and i.made < v_m3 then i.v else 0 end) as m4
          from i group by i.cid
    ), q as (
        select t.fstrCustomerID as cid, t.fdblQp as qp from cwgl_ysk_qp_at(v_c) t
    )
    select coalesce(k.fstrCustomerParentID, '')::varchar, coalesce(k.Fstrobligate2, '')::varchar,
           coalesce(a.cid, q.cid)::varchar, coalesce(k.fstrCustomerName, '')::varchar, coalesce(k.fstrProperty1, '')::varchar,
           round(coalesce(q.qp, 0), 2), round(coalesce(a.qmys, 0), 2), round(coalesce(a.cur, 0), 2), round(coalesce(a.cur30, 0), 2),
           round(coalesce(a.b0, 0), 2), round(coalesce(a.b30, 0), 2), round(coalesce(a.b60, 0), 2), round(coalesce(a.b90, 0), 2),
           round(coalesce(a.b120, 0), 2), round(coalesce(a.op, 0), 2), round(coalesce(a.m0, 0), 2), round(coalesce(a.m1, 0), 2),
           round(coalesce(a.m2, 0), 2), round(coalesce(a.m3, 0), 2), round(coalesce(a.m4, 0), 2)
      from a full join q on q.cid = a.cid
      left join Customer k on k.fstrCustomerID = coalesce(a.cid, q.cid)
     where coalesce(a.qmys, 0) <> 0 or coalesce(q.qp, 0) <> 0 or coalesce(a.op, 0) <> 0;
end
$$ language plpgsql stable;

alter function cwgl_ar_ageing set work_mem = '32MB';
alter function cwgl_ar_ageing set jit = off;

-- The uncleared due payables as a plain select: without settings of its own the function is
-- planned inside the list's statement, so the list reads it through a cursor a page at a time
-- and the footer's count and sum come from the server (it was run whole before the first row).
alter function SP_Cggl_Rpt_Whk reset all;
