-- The demo tickets that never went through cost approval are cost approved, as a new ticket is
-- (the ticket rows above are written before that rule with the flag cleared).
update WorkBillMaster set FBIT5 = 1
 where coalesce(FBIT5, 0) = 0
   and not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = WorkBillMaster.GZD)
   and not exists (select 1 from Base_CheckTemp h where h.fstrBillNumber = WorkBillMaster.GZD)
   and not exists (select 1 from demo_audits d where d.kind = 'GZD' and d.no = WorkBillMaster.GZD and d.flag = 'S');
