-- An audited transfer's money lines move the balances as a receipt's or payment's do.
create or replace function cwgl_bill_audited(no varchar) returns boolean as $$
    select exists (select 1 from cwgl_audited_money_bills() b where b.no = cwgl_bill_audited.no);
$$ language sql stable;
