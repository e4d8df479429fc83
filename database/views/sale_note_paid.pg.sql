-- What was paid on each audited delivery note: the sum of its payments (columns as before).
create or replace view sale_note_paid as
select p.CKD, sum(p.fdblAmount)::numeric as fdblPaid
  from sale_note_payments p
 where p.CKD is not null and p.CKD <> ''
 group by p.CKD;
