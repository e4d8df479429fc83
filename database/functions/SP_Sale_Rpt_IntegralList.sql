-- The customer points list: a note's points rate is its payment terms' rate (the first terms by
-- code among those of that name); the few terms are read once and joined by name instead of
-- being looked up again for every note of the years shown.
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
    terms as materialized (
        select distinct on (trim(c.PCName)) trim(c.PCName) as name, c.fdbl2
          from PaymentCondition c
         order by trim(c.PCName), c.PCCode),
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
      left join terms t on t.name = trim(o.fstrFkModeid)
     where coalesce(v.visible, sale_customer_visible(o.fstrCustomerID, UID, ViewsType))
     order by o.fdatMakeDate, o.CKD;
$$ language sql stable;
alter function SP_Sale_Rpt_IntegralList(varchar, varchar, date, date) set jit = off;
