-- What the money lines of the audited receipts, payments and transfers (cwgl_audited_money_bills)
-- moved, per bill, account (an empty one is "现金") and day entered: CwInMoney − CwOutMoney. The
-- balances add these up; a caller names the bills it wants by a condition on BillNo, which reaches
-- the money lines' bill index, and each line asks for its own bill (an index look-up per kind of
-- bill, not a pass over every bill).
create or replace function cwgl_money_moved()
returns table (BillNo varchar, CwBankName varchar, FdatMakeDate timestamp, fdblAmount numeric) as $$
    select w.BillNo::varchar, coalesce(nullif(trim(w.CwBankName), ''), '现金')::varchar, w.FdatMakeDate::timestamp,
           sum(coalesce(w.CwInMoney, 0) - coalesce(w.CwOutMoney, 0))
      from WasteBook w
     where cwgl_bill_audited(w.BillNo)
     group by 1, 2, 3;
$$ language sql stable;
