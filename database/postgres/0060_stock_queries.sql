-- Stock queries over the stock ledger (see README.md, Stock ledger): the finished-goods stock at a
-- date, the material stock list with the days since a row last went out, the movement journal of
-- one stock row, the in/out/balance report of a period and the rows outside their stock limits.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Finished-goods stock at the end of a day per customer, item, size and custom item: the opening
-- stock counted up to that day and the audited movements up to it; rows that are not zero. An
-- empty customer or item condition does not narrow.
create function SP_Kcgl_Rpt_CPKcfintList(ENDDATE timestamp default null, CIDS varchar default '',
                                         CPID varchar default '')
returns table (fstrCustomerName varchar, fstrcustomerid varchar, fstrproductid varchar, fstrproductNAME varchar,
               fstrproductstyle varchar, fstrdefine varchar, qmsl numeric, fstrProductUnit varchar,
               fstrunit varchar) as $$
begin
    return query
    select coalesce(max(c.fstrCustomerName), '')::varchar, s.customer::varchar, s.item::varchar,
           coalesce(max(p.fstrCpName), max(s.name), '')::varchar, s.style::varchar, s.define::varchar,
           sum(s.qty)::numeric, coalesce(max(p.fstrCpUnit), max(s.unit), '')::varchar,
           coalesce(max(p.fstrCpUnit), max(s.unit), '')::varchar
      from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,
                   coalesce(trim(i.fstrproductstyle), '') as style, coalesce(trim(i.fstrdefine), '') as define,
                   coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name, i.fstrProductunit as unit
              from CpStockInit i
             where trim(coalesce(i.fstrProductID, '')) <> ''
               and (i.fdatPdDate is null or i.fdatPdDate < cast(coalesce(ENDDATE, localtimestamp) as date) + 1)
            union all
            select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),
                   coalesce(trim(k.fstrDefine), ''), coalesce(k.fdblSl, 0), null, null
              from Kcgl_CalcCPKc k
             where trim(coalesce(k.fstrProductID, '')) <> ''
               and k.fdatDate < cast(coalesce(ENDDATE, localtimestamp) as date) + 1) s
      left join Customer c on c.fstrCustomerID = s.customer
      left join Base_CpName p on p.fstrCpid = s.item
     where (coalesce(CIDS, '') = '' or s.customer = trim(CIDS))
       and (coalesce(CPID, '') = '' or s.item = trim(CPID))
     group by s.customer, s.item, s.style, s.define
    having sum(s.qty) <> 0
     order by 2, 3, 5, 6;
end
$$ language plpgsql stable;

-- The stock list gains the material unit, the category name and FDBL1: the whole days from the
-- row's last outbound movement (a ledger row with a quantity below 0) to the date, empty when
-- the row never went out. The earlier columns keep their order for the callers reading them.
drop function SP_Stor_Rpt_MatStorList(varchar, varchar, varchar, timestamp);

create function SP_Stor_Rpt_MatStorList(ipid varchar default '', ipsortid varchar default '',
                                        ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrdefine varchar,
               fstrOhid varchar, fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric,
               fstrProductUnit text, fstrPPname text, FDBL1 integer) as $$
    select l.fstrproductid, l.fstrproductname, l.fstrproductstyle, l.fstrdefine, l.fstrOhid, l.fstrOhName,
           l.fstrunit, l.qmjs, l.qmsl, l.fstrProductUnit, l.fstrPPname,
           (select cast(coalesce(ENDDATE, localtimestamp) as date) - cast(max(k.fdatDate) as date)
              from Kcgl_CalcKc k
             where k.fstrProductID = l.fstrproductid and coalesce(k.fstrProductStyle, '') = l.fstrproductstyle
               and coalesce(k.fstrDefine, '') = l.fstrdefine and coalesce(k.fstrOhID, '') = l.fstrOhid
               and k.fdblSl < 0 and k.fdatDate < cast(coalesce(ENDDATE, localtimestamp) as date) + 1)
      from Kcgl_StockList(ENDDATE, nullif(ipid, '')) l
     where (coalesce(ipsortid, '') = '' or l.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or l.fstrOhid = ickid)
       and (l.qmsl > 0 or l.qmjs > 0)
     order by l.fstrproductid, l.fstrproductstyle, l.fstrdefine, l.fstrOhid
$$ language sql stable;

-- The movement type of a ledger row as the stock reports name it. A requisition bill with its
-- return mark is a material return.
create function Kcgl_MovementType(billtype varchar, billno varchar)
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

-- The movements of one stock row (material, size, custom item, warehouse; empty texts are the
-- empty size, custom item and warehouse) from startdate to the end of enddate, after an opening
-- row holding the stock before startdate; each row carries the running balance. Ins are the
-- rows with a quantity above 0 (or, without a quantity, a count above 0).
create function SP_KC_MatKcDetail(ProductID varchar, Pstyle varchar default '', define varchar default '',
                                  Ohid varchar default '', startdate timestamp default null,
                                  enddate timestamp default null)
returns table (IDS bigint, fdatMakedate timestamp, BillType varchar, djh varchar, fstrMemo varchar,
               fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fdblinjs numeric,
               fdblinsl numeric, fdbloutjs numeric, fdbloutsl numeric, fdblqmjs numeric, fdblqmsl numeric,
               fstrProductUnit text, fstrUnit text, fstrdefine varchar) as $$
    with rows as (
        select v.fstrBillType, v.fstrBillNo, v.fdatDate, v.fdblSl, v.fdblJs, v.fstrUnit
          from Kcgl_StockLedger_View v
         where v.fstrProductID = trim(ProductID) and v.fstrProductStyle = coalesce(Pstyle, '')
           and v.fstrDefine = coalesce(define, '') and v.fstrOhID = coalesce(Ohid, '')
    ), opening as (
        select coalesce(sum(r.fdblSl), 0) as sl, coalesce(sum(r.fdblJs), 0) as js from rows r
         where r.fdatDate < cast(coalesce(startdate, '1900-01-01') as date)
    ), moves as (
        select r.*, row_number() over (order by r.fdatDate, r.fstrBillType, r.fstrBillNo) as n from rows r
         where r.fdatDate >= cast(coalesce(startdate, '1900-01-01') as date)
           and r.fdatDate < cast(coalesce(enddate, localtimestamp) as date) + 1
    ), head as (
        select p.fstrProductName, p.fstrProductUnit,
               coalesce((select max(nullif(r.fstrUnit, '')) from rows r), p.fstrProductUnit) as unit
          from Product p where p.fstrProductID = trim(ProductID)
    )
    select cast(0 as bigint), cast(cast(coalesce(startdate, '1900-01-01') as date) as timestamp), cast('上期结存' as varchar),
           cast('' as varchar), cast('' as varchar), cast(trim(ProductID) as varchar), h.fstrProductName,
           cast(coalesce(Pstyle, '') as varchar), cast(null as numeric), cast(null as numeric), cast(null as numeric),
           cast(null as numeric), o.js, o.sl, h.fstrProductUnit, h.unit, cast(coalesce(define, '') as varchar)
      from opening o left join head h on true
    union all
    select m.n, m.fdatDate, Kcgl_MovementType(m.fstrBillType, m.fstrBillNo), cast(m.fstrBillNo as varchar),
           cast('' as varchar), cast(trim(ProductID) as varchar), h.fstrProductName, cast(coalesce(Pstyle, '') as varchar),
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then m.fdblJs end,
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then m.fdblSl end,
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then null else -m.fdblJs end,
           case when m.fdblSl > 0 or (m.fdblSl = 0 and m.fdblJs > 0) then null else -m.fdblSl end,
           o.js + sum(m.fdblJs) over (order by m.n), o.sl + sum(m.fdblSl) over (order by m.n),
           h.fstrProductUnit, h.unit, cast(coalesce(define, '') as varchar)
      from moves m cross join opening o left join head h on true
     order by 1
$$ language sql stable;

-- The in/out/balance report of a period per material, size and custom item over all warehouses:
-- the stock before STARTDATE, the purchase receipts, purchase returns, requisitions and material
-- returns of the period (as positive figures), and the stock at the end of ENDDATE. Counts and
-- opening rows dated in the period change the balance only, so closing = opening + receipts −
-- returns − requisitions + material returns + those other movements. IPID narrows to one
-- material, PType to a category code prefix; rows without stock or movement are left out.
create function SP_Kcgl_Rpt_CKZ(STARTDATE timestamp, ENDDATE timestamp, IPID varchar default '',
                                 PType varchar default '')
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               fstrshowunit text, fstrdefine varchar, qcjs numeric, qcsl numeric, rkdjs numeric, rkd numeric,
               riwjs numeric, riw numeric, lldjs numeric, lld numeric, tldjs numeric, tld numeric,
               qmjs numeric, qmsl numeric) as $$
    with led as (
        select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fdblSl, v.fdblJs, v.fstrUnit,
               case when v.fdatDate < cast(STARTDATE as date) then 'QC'
                    when v.fstrBillType = 'LLD' then
                        case when Kcgl_MovementType(v.fstrBillType, v.fstrBillNo) = '生产退料' then 'TLD' else 'LLD' end
                    when v.fstrBillType in ('RKD', 'RIW') then v.fstrBillType
                    else 'OTHER' end as kind
          from Kcgl_StockLedger_View v
          join Product p on p.fstrProductID = v.fstrProductID
         where v.fdatDate < cast(ENDDATE as date) + 1
           and (coalesce(IPID, '') = '' or v.fstrProductID = trim(IPID))
           and (coalesce(PType, '') = '' or p.fstrParentProduct like PType || '%')
    )
    select l.fstrProductID::varchar, max(p.fstrProductName), l.fstrProductStyle::varchar, max(p.fstrProductUnit),
           coalesce(max(nullif(l.fstrUnit, '')), max(p.fstrProductUnit)), l.fstrDefine::varchar,
           sum(case when kind = 'QC' then l.fdblJs else 0 end), sum(case when kind = 'QC' then l.fdblSl else 0 end),
           sum(case when kind = 'RKD' then l.fdblJs else 0 end), sum(case when kind = 'RKD' then l.fdblSl else 0 end),
           -sum(case when kind = 'RIW' then l.fdblJs else 0 end), -sum(case when kind = 'RIW' then l.fdblSl else 0 end),
           -sum(case when kind = 'LLD' then l.fdblJs else 0 end), -sum(case when kind = 'LLD' then l.fdblSl else 0 end),
           sum(case when kind = 'TLD' then l.fdblJs else 0 end), sum(case when kind = 'TLD' then l.fdblSl else 0 end),
           sum(l.fdblJs), sum(l.fdblSl)
      from led l join Product p on p.fstrProductID = l.fstrProductID
     group by l.fstrProductID, l.fstrProductStyle, l.fstrDefine
    having sum(case when kind = 'QC' then abs(l.fdblSl) + abs(l.fdblJs) else 0 end) <> 0
        or bool_or(kind <> 'QC')
     order by 1, 3, 6
$$ language sql stable;

-- The stock rows (StockInit) with a minimum (maximum) above 0 whose count at the date, the
-- stock in the row's own unit, lies below (above) it.
create function Kcgl_StockOutsideLimits(ENDDATE timestamp, p_max boolean)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdbllimit numeric) as $$
    select i.FSTRPRODUCTID::varchar, p.fstrProductName, coalesce(i.fstrproductstyle, '')::varchar, p.fstrProductUnit,
           coalesce(s.fdblJs, 0), coalesce(s.fdblSl, 0), coalesce(nullif(i.fstrBatch, ''), p.fstrProductUnit),
           coalesce(i.fstr1, '')::varchar, case when p_max then i.fdblmax else i.fdblmin end
      from StockInit i
      join Product p on p.fstrProductID = i.FSTRPRODUCTID
      left join Kcgl_StockAt(ENDDATE, null) s
        on s.fstrProductID = i.FSTRPRODUCTID and s.fstrProductStyle = coalesce(i.fstrproductstyle, '')
       and s.fstrDefine = coalesce(i.fstr1, '') and s.fstrOhID = coalesce(i.fstrOhID, '')
     where case when p_max then coalesce(i.fdblmax, 0) > 0 and coalesce(s.fdblJs, 0) > i.fdblmax
                else coalesce(i.fdblmin, 0) > 0 and coalesce(s.fdblJs, 0) < i.fdblmin end
     order by 1, 3, 8
$$ language sql stable;

create function SP_Stor_Rpt_WarningMin(ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdblmin numeric) as $$
    select * from Kcgl_StockOutsideLimits(ENDDATE, false)
$$ language sql stable;

create function SP_Stor_Rpt_WarningMax(ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               qmjs numeric, qmsl numeric, fstrunit text, fstrdefine varchar, fdblmax numeric) as $$
    select * from Kcgl_StockOutsideLimits(ENDDATE, true)
$$ language sql stable;

-- The simple edition's stock views (../sqlite/0060_stock_queries.sql), the same rows here: the
-- stock as it stands per material, size, custom item and warehouse (fdbl1 the days since the
-- newest inbound row), and the finished-goods stock per customer, item and size.
create view Stor_Mat_View as
select s.fstrProductID as fstrProductID, p.fstrProductName as fstrProductName,
       s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,
       s.fstrOhName as fstrOhName, s.fstrBatch as fstrBatch, p.fstrProductUnit as fstrProductUnit,
       p.fstrparentproductname as fstrPPname, p.fstrParentProduct as fstrPPid, s.qmjs as qmjs, s.qmsl as qmsl,
       current_date - cast(s.lastin as date) as fdbl1
  from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,
               coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.fdblJs) as qmjs, sum(v.fdblSl) as qmsl,
               max(case when v.fdblSl > 0 or v.fstrBillType = 'QC' then v.fdatDate end) as lastin
          from Kcgl_StockLedger_View v
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s
  join Product p on p.fstrProductID = s.fstrProductID
 where s.qmsl > 0 or s.qmjs > 0;

create view Stor_Product_View as
select s.customer as fstrCustomerID, coalesce(c.fstrCustomerName, '') as fstrCustomerName,
       s.item as fstrproductid, coalesce(p.fstrCpName, s.name, '') as fstrproductNAME,
       s.style as fstrproductstyle, coalesce(p.fstrCpUnit, s.unit, '') as fstrProductUnit, s.qmjs as qmjs,
       current_date - cast(s.lastin as date) as fdbl1
  from (select u.customer, u.item, u.style, max(u.name) as name, max(u.unit) as unit, sum(u.qty) as qmjs,
               max(case when u.qty > 0 then u.at end) as lastin
          from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,
                       coalesce(trim(i.fstrproductstyle), '') as style, coalesce(i.Fdblqcsl, 0) as qty,
                       i.fstrproductname as name, i.fstrProductunit as unit,
                       coalesce(i.fdatPdDate, '1900-01-01 00:00:00') as at
                  from CpStockInit i
                 where trim(coalesce(i.fstrProductID, '')) <> ''
                union all
                select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),
                       coalesce(k.fdblSl, 0), null, null, k.fdatDate
                  from Kcgl_CalcCPKc k
                 where trim(coalesce(k.fstrProductID, '')) <> '') u
         group by u.customer, u.item, u.style) s
  left join Customer c on c.fstrCustomerID = s.customer
  left join Base_CpName p on p.fstrCpid = s.item
 where s.qmjs <> 0;
