-- Sales statistics: what each audited invoice, order and delivery note sold and how much of it is
-- settled, the same bills' lines, and the fifteen statistics that group them; the monthly bars of
-- one customer's bills.

-- What was paid on each audited delivery note: the write-offs of audited receipts naming it (a
-- note line, or an advance line matched to the note), plus, while the receivables basis is
-- "销售发票", each audited invoice's fdblSkMoney shared over the notes its lines name in proportion
-- to those lines' money.
create or replace view sale_note_paid as
select x.CKD, sum(x.amount)::numeric as fdblPaid
  from (select trim(d.fstrSrcId) as CKD, coalesce(d.fdblSkMoney, 0) as amount
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) = '送货单'
        union all
        select trim(d.fstrMemo), coalesce(d.fdblSkMoney, 0)
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
           and exists (select 1 from OWarehouseMaster o where o.CKD = trim(d.fstrMemo))
        union all
        select s.CKD, case when s.total = 0 then 0 else s.skmoney * s.part / s.total end
          from (select trim(d.fstrSrcId) as CKD, coalesce(b.fdblSkMoney, 0) as skmoney,
                       sum(coalesce(d.fdblProductMoney, 0)) as part,
                       (select sum(coalesce(a.fdblProductMoney, 0)) from SaleBillDetail a where a.ssd = b.SSD) as total
                  from SaleBillMaster b
                  join SaleBillDetail d on d.ssd = b.SSD
                 where coalesce(b.fbitIsCheck, 0) <> 0 and coalesce(b.fdblSkMoney, 0) <> 0
                   and cwgl_receipt_basis() = '销售发票'
                   and exists (select 1 from OWarehouseMaster o where o.CKD = trim(d.fstrSrcId))
                 group by trim(d.fstrSrcId), b.SSD, b.fdblSkMoney) s) x
 where x.CKD is not null and x.CKD <> ''
 group by x.CKD;

-- Whether user uid may see customer cid: always unless viewstype is '1', then by CustomerPower.
create or replace function sale_customer_visible(cid varchar, uid varchar, viewstype varchar) returns boolean as $$
    select coalesce(viewstype, '0') <> '1'
        or exists (select 1 from CustomerPower p where p.fstrUserid = uid and p.fstrCPID = cid);
$$ language sql stable;

-- One row per audited bill of a kind ("FP" invoices, "DD" orders, "SH" delivery notes) made in
-- [startDate, endDate + 1 day) of a customer the user may see: je1 its fdblBillMoney, je2 what is
-- settled of it (invoices fdblSkMoney; orders the delivered share of each line's base money,
-- min(fdblsendSl, quantity) / quantity; notes what was paid, sale_note_paid), with the customer's
-- category name and the bill's salesman.
create or replace function sale_xsfx_bills(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrBillNo varchar, fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar,
               fstrSalePerson varchar, je1 numeric, je2 numeric) as $$
    with b as (
        select m.SSD as no, m.fstrCustomerID as cid, m.fstrCustomerName as cname, m.fstr2 as person,
               coalesce(m.fdblBillMoney, 0) as je1, coalesce(m.fdblSkMoney, 0) as je2
          from SaleBillMaster m
         where kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.YWD, m.fstrCustomerID, m.fstrCustomerName, m.fstr3, coalesce(m.fdblBillMoney, 0),
               coalesce((select sum(case when coalesce(d.fstrPrintQuantity, 0) = 0 then 0
                                         else coalesce(d.fdblMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
                                              * greatest(0, least(coalesce(d.fdblsendSl, 0), d.fstrPrintQuantity))
                                              / d.fstrPrintQuantity end)
                           from OperationDetail d where d.YWD = m.YWD), 0)
          from OperationMaster m
         where kind = 'DD' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.CKD, m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, coalesce(m.fdblBillMoney, 0),
               coalesce(p.fdblPaid, 0)
          from OWarehouseMaster m
          left join sale_note_paid p on p.CKD = m.CKD
         where kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
    )
    select b.no::varchar, coalesce(b.cid, '')::varchar, coalesce(b.cname, '')::varchar,
           coalesce(s.CustomerSortName, k.fstrCustomerParentID, '')::varchar, coalesce(b.person, '')::varchar,
           b.je1::numeric, round(b.je2, 2)::numeric
      from b
      left join Customer k on k.fstrCustomerID = b.cid
      left join CustomerSort s on s.CustomerSortID = k.fstrCustomerParentID
     where sale_customer_visible(b.cid, uid, viewstype);
$$ language sql stable;

-- The lines of the same bills: quantity and base money (line money times the bill's rate), with
-- the item, its category name (Psort of the printed item), the customer and the salesman.
create or replace function sale_xsfx_lines(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrproductid varchar, fstrproductname varchar, PsortName varchar, fstrcustomername varchar,
               fstrSalePerson varchar, sl numeric, je numeric) as $$
    with l as (
        select m.fstrCustomerID as cid, m.fstrCustomerName as cname, m.fstr2 as person, d.fstrProductID as pid,
               d.fstrProductName as pname, coalesce(d.fdblProductQuantity, 0) as sl,
               coalesce(d.fdblProductMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1) as je
          from SaleBillMaster m join SaleBillDetail d on d.ssd = m.SSD
         where kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.fstrCustomerID, m.fstrCustomerName, m.fstr3, d.FstrproductId, d.fstrPrintName,
               coalesce(d.fstrPrintQuantity, 0), coalesce(d.fdblMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
          from OperationMaster m join OperationDetail d on d.YWD = m.YWD
         where kind = 'DD' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, d.fstrProductID, d.fstrProductName,
               coalesce(d.fdblProductQuantity, 0), coalesce(d.fdblProductMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
          from OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD
         where kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
    )
    select coalesce(l.pid, '')::varchar, coalesce(l.pname, '')::varchar, coalesce(s.PsortName, '')::varchar,
           coalesce(l.cname, '')::varchar, coalesce(l.person, '')::varchar, l.sl::numeric, l.je::numeric
      from l
      left join Base_CpName c on c.fstrCpid = l.pid
      left join Psort s on s.PsortId = c.fstrCpSortID
     where sale_customer_visible(l.cid, uid, viewstype);
$$ language sql stable;

-- ---- the customer page: one row per customer, category or salesman ----

create or replace function sale_xsfx_by(kind varchar, grp varchar, id varchar, startDate date, endDate date,
                                        uid varchar, viewstype varchar)
returns table (fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar, fstrSalePerson varchar,
               je1 numeric, je2 numeric, je3 numeric) as $$
    select case when grp = 'C' then b.fstrcustomerid else '' end::varchar,
           case when grp = 'C' then max(b.fstrcustomername) else '' end::varchar,
           case when grp = 'S' then b.customerSortName else '' end::varchar,
           case when grp = 'P' then b.fstrSalePerson else '' end::varchar,
           sum(b.je1)::numeric, sum(b.je2)::numeric, (sum(b.je1) - sum(b.je2))::numeric
      from sale_xsfx_bills(kind, startDate, endDate, uid, viewstype) b
     where coalesce(trim(id), '') = '' or b.fstrcustomerid = trim(id)
     group by 1, 3, 4
     order by 1, 3, 4;
$$ language sql stable;

create or replace function SP_Sale_Rpt_XsfxFp1(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrcustomerid, x.fstrcustomername, x.je1, x.je2, x.je3 from sale_xsfx_by('FP', 'C', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxFp2(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (customerSortName varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.customerSortName, x.je1, x.je2, x.je3 from sale_xsfx_by('FP', 'S', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxFp3(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrSalePerson, x.je1, x.je2, x.je3 from sale_xsfx_by('FP', 'P', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxDd1(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrcustomerid, x.fstrcustomername, x.je1, x.je2, x.je3 from sale_xsfx_by('DD', 'C', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxDd2(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (customerSortName varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.customerSortName, x.je1, x.je2, x.je3 from sale_xsfx_by('DD', 'S', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxDd3(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstr3 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrSalePerson, x.je1, x.je2, x.je3 from sale_xsfx_by('DD', 'P', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxSh1(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrcustomerid, x.fstrcustomername, x.je1, x.je2, x.je3 from sale_xsfx_by('SH', 'C', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxSh2(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (customerSortName varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.customerSortName, x.je1, x.je2, x.je3 from sale_xsfx_by('SH', 'S', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_XsfxSh3(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrSalePerson varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrSalePerson, x.je1, x.je2, x.je3 from sale_xsfx_by('SH', 'P', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;

-- ---- the item page: by item ("I") or item category ("S"); sType "0" split by customer, "1" by
-- salesman, anything else one row per item or category ----

create or replace function sale_xsfx_items(kind varchar, grp varchar, sType varchar, startDate date, endDate date,
                                           uid varchar, viewstype varchar)
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select case when grp = 'I' then l.fstrproductname else '' end::varchar,
           case when grp = 'S' then l.PsortName else '' end::varchar,
           case when trim(coalesce(sType, '')) = '0' then l.fstrcustomername else '' end::varchar,
           case when trim(coalesce(sType, '')) = '1' then l.fstrSalePerson else '' end::varchar,
           sum(l.sl)::numeric, round(sum(l.je), 2)::numeric
      from sale_xsfx_lines(kind, startDate, endDate, uid, viewstype) l
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4;
$$ language sql stable;

create or replace function SP_Sale_Rpt_Xsfx_WL_Fp1(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrproductname varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.fstrproductname, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('FP', 'I', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_Xsfx_WL_Fp2(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.PsortName, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('FP', 'S', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_Xsfx_WL_Dd1(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrproductname varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.fstrproductname, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('DD', 'I', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_Xsfx_WL_Dd2(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.PsortName, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('DD', 'S', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_Xsfx_WL_Sh1(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrproductname varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.fstrproductname, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('SH', 'I', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
create or replace function SP_Sale_Rpt_Xsfx_WL_Sh2(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.PsortName, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('SH', 'S', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;

-- ---- the monthly bars of one customer ----

-- One bar per month "yyyymm" of the twelve ending at Accperiod (oldest first): the sum of
-- fdblBillMoney of the customer's audited bills of kind sType (as cwgl_calcysk names them) made in
-- that account period (its AccountPeriod row's [fdatStart, fdatEnd + 1 day), else the calendar month).
create or replace function SP_Sale_Rpt_XsfxDetail(Accperiod varchar, CID varchar, sType varchar)
returns table (ID varchar, Ratio numeric) as $$
    with last as (
        select coalesce(to_date(nullif(trim(Accperiod), '') || '01', 'YYYYMMDD'), date_trunc('month', current_date)::date) as m
    ), months as (
        select to_char((l.m - make_interval(months => k))::date, 'YYYYMM') as id,
               (l.m - make_interval(months => k))::date as first, 11 - k as pos
          from last l, generate_series(0, 11) as k
    ), spans as (
        select mo.id, mo.pos,
               coalesce(p.fdatStart, mo.first::timestamp) as lo,
               coalesce(p.fdatEnd::date + 1, (mo.first + interval '1 month')::date)::timestamp as hi
          from months mo
          left join AccountPeriod p on p.fstrPeriodID = mo.id
    )
    select s.id::varchar,
           coalesce((select sum(coalesce(v.fdblBillMoney, 0)) from cwgl_calcysk v
                      where v.fstrCustomerid = CID and v.fstrBillType = trim(coalesce(sType, ''))
                        and coalesce(v.fbitIscheck, 0) <> 0 and v.fdatMakedate >= s.lo and v.fdatMakedate < s.hi), 0)::numeric
      from spans s
     order by s.pos;
$$ language sql stable;

create index if not exists OperationMaster_Made on OperationMaster (fdatMakeDate);
create index if not exists OWarehouseMaster_Made on OWarehouseMaster (fdatMakeDate);
create index if not exists SaleBillMaster_Made on SaleBillMaster (fdatMakeDate);
create index if not exists SaleSettleDetail_Src on SaleSettleDetail (fstrSrcId);
create index if not exists SaleBillDetail_Src on SaleBillDetail (fstrSrcId);
