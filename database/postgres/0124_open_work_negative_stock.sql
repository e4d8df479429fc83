-- Three readings made one (see README.md, Stock ledger, Balances; Production registers; Dispatch
-- notes; Job ticket cost):
-- - the material stock lists show every key whose balance is not 0, a negative one included (an
--   issue beyond the stock leaves the key below 0, and the list is where it has to be seen);
-- - a job ticket is in production while it is open: its audit is the finishing ("单据完工"),
--   so the unreported output list and the dispatch and outsourcing pulls list the processes of
--   open, not closed tickets only, as the progress report shows an audited ticket as finished;
-- - a job ticket starts cost approved (FBIT5): the default is 1, and the tickets that never went
--   through cost approval (no approval request, no hand-off row) are approved.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The open, not closed tickets: few beside years of finished ones, so the lists start from them.
create index WorkBillMaster_InProduction on WorkBillMaster (GZD)
    where coalesce(fbitIsCheck, 0) = 0 and coalesce(fbitbillzf, 0) = 0;

-- A new ticket is cost approved until a save finds its cost over the allowed excess.
alter table WorkBillMaster alter column FBIT5 set default 1;

update WorkBillMaster t set FBIT5 = 1
 where coalesce(t.FBIT5, 0) = 0
   and not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = t.GZD)
   and not exists (select 1 from Base_CheckTemp h where h.fstrBillNumber = t.GZD);
