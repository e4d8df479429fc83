-- The figures a window works out as a bill is made, from the stock and prices of that moment:
-- a count's book stock, a requisition line's cost price, a job ticket's process-row costs and its
-- cost. The seeds type only what a person types (the quantities, what the counter found, the
-- process rows' cost quantities); each bill is planned as made (flag 'M') at its make time, or at
-- its first planned audit when that comes first, and the loader works the figures out then, in
-- time order with the audits, so they are those of the stock the audits before it booked. A count
-- is loaded when it is confirmed, the moment its window loads the book, or on its day when it is
-- still open.
insert into demo_audits (kind, no, flag, at)
select 'GZD', m.GZD, 'M', case when a.first is not null and a.first < m.fdatMakeDate then a.first else m.fdatMakeDate end
  from WorkBillMaster m
  left join (select no, min(at) as first from demo_audits where kind = 'GZD' group by no) a on a.no = m.GZD
 where m.fdatMakeDate is not null;
insert into demo_audits (kind, no, flag, at)
select 'LLD', m.LLD, 'M', case when a.first is not null and a.first < m.fdatMakedate then a.first else m.fdatMakedate end
  from DrawMatMaster m
  left join (select no, min(at) as first from demo_audits where kind = 'LLD' group by no) a on a.no = m.LLD
 where m.fdatMakedate is not null;
insert into demo_audits (kind, no, flag, at)
select 'PDD', m.PDD, 'M', coalesce(a.first, m.fdatMakeDate)
  from CheckBillMaster m
  left join (select no, min(at) as first from demo_audits where kind = 'PDD' group by no) a on a.no = m.PDD
 where m.fdatMakeDate is not null;
insert into demo_audits (kind, no, flag, at)
select 'CCP', m.CCP, 'M', coalesce(a.first, m.fdatMakeDate)
  from Kcgl_CpPDMaster m
  left join (select no, min(at) as first from demo_audits where kind = 'CCP' group by no) a on a.no = m.CCP
 where m.fdatMakeDate is not null;
-- An invoice's billing units, and a typed invoice's amounts, tax and totals, are completed by its
-- save: planned as made at its make time, before its audit.
insert into demo_audits (kind, no, flag, at)
select 'SSD', m.SSD, 'M', case when a.first is not null and a.first < m.fdatMakeDate then a.first else m.fdatMakeDate end
  from SaleBillMaster m
  left join (select no, min(at) as first from demo_audits where kind = 'SSD' group by no) a on a.no = m.SSD
 where m.fdatMakeDate is not null;
-- A delivery note's header figures (amount before discount, tax, total, local total) are its
-- lines' sums as its save works them out: planned as made at its make time, before its audit.
insert into demo_audits (kind, no, flag, at)
select 'CKD', m.CKD, 'M', case when a.first is not null and a.first < m.fdatMakeDate then a.first else m.fdatMakeDate end
  from OWarehouseMaster m
  left join (select no, min(at) as first from demo_audits where kind = 'CKD' group by no) a on a.no = m.CKD
 where m.fdatMakeDate is not null;
