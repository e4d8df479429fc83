-- The customer points list with the same rows and columns (see README.md, Sales statistics): the
-- payments of the notes are summed and their last day taken in one grouped pass over
-- sale_note_payments and joined by note, instead of a join the planner took for 200 rows (each
-- note compared with every paid note) and a second look-up of the payments per note for the day;
-- whether the user may see a customer is asked once per customer. Compiling the plan (jit) took
-- longer than running it.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A quotation's un-audit asks which sales order lines name it by their trimmed quotation number:
-- read from this index instead of every order line.
create index if not exists OperationDetail_QuoteTrim on OperationDetail (trim(fstr3));
analyze OperationDetail;

-- The filters on these expressions were guessed (a few dozen rows where there are thousands, or
-- every invoice where a handful have money received), which turned the payments' joins round.
create statistics if not exists SaleBillMaster_SkMoney on (coalesce(fdblSkMoney, 0)) from SaleBillMaster;
create statistics if not exists SaleSettleDetail_Kind on (trim(coalesce(fstr4, ''))) from SaleSettleDetail;
create statistics if not exists SaleSettleMaster_Check on (coalesce(fbitIsCheck, 0)) from SaleSettleMaster;
analyze SaleBillMaster;
analyze SaleSettleDetail;
analyze SaleSettleMaster;

create or replace function SP_Sale_Rpt_IntegralList(UID varchar, ViewsType varchar, StartDate date, EndDate date)
returns table (ckd varchar, fdatMakeDate timestamp(0), fstrMakePerson varchar, fstrCustomerID varchar,
               fstrCustomerName varchar, fdblBillMoney numeric, fdblfkMoney numeric, fdatfkdate timestamp(0),
               fdblIntergal numeric, fstrFkModeID varchar, fdatjsDate timestamp(0), fstrSalePerson varchar,
               fstr1 varchar) as $$
    with notes as materialized (
        select o.CKD, o.fdatMakeDate, o.fstrMakePerson, o.fstrCustomerID, o.fstrCustomerName, o.fdblBillMoney,
               o.fstrFkModeid, o.fdatJsdate, o.fstrSalePerson
          from OWarehouseMaster o
         where coalesce(o.fbitIsCheck, 0) <> 0
           and o.fdatMakeDate >= StartDate and o.fdatMakeDate < EndDate),
    customers as materialized (
        select c.cid, sale_customer_visible(c.cid, UID, ViewsType) as visible
          from (select distinct n.fstrCustomerID as cid from notes n where n.fstrCustomerID is not null) c),
    paid as materialized (
        select x.CKD, sum(x.fdblAmount)::numeric as fdblPaid, max(x.fdatPaid) as fdatLast
          from sale_note_payments x
         where x.CKD is not null and x.CKD <> ''
         group by x.CKD)
    select o.CKD::varchar, o.fdatMakeDate, o.fstrMakePerson::varchar, o.fstrCustomerID::varchar,
           o.fstrCustomerName::varchar, o.fdblBillMoney::numeric, round(coalesce(p.fdblPaid, 0), 2)::numeric,
           p.fdatLast::timestamp(0),
           round(coalesce(p.fdblPaid, 0) * coalesce(t.fdbl2, 0) / 100, 2)::numeric,
           o.fstrFkModeid::varchar, o.fdatJsdate, o.fstrSalePerson::varchar, coalesce(k.Fstr1, '')::varchar
      from notes o
      left join paid p on p.CKD = o.CKD
      left join Customer k on k.fstrCustomerID = o.fstrCustomerID
      left join customers v on v.cid = o.fstrCustomerID
      left join lateral (select c.fdbl2 from PaymentCondition c
                          where trim(c.PCName) = trim(o.fstrFkModeid)
                          order by c.PCCode limit 1) t on true
     where coalesce(v.visible, sale_customer_visible(o.fstrCustomerID, UID, ViewsType))
     order by o.fdatMakeDate, o.CKD;
$$ language sql stable;

alter function SP_Sale_Rpt_IntegralList(varchar, varchar, date, date) set jit = off;
