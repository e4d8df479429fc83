-- The billing units go with their invoice, in the delete's transaction.
create or replace function salebill_delete_units() returns trigger as $$
begin
    delete from SaleBillKp where SSD = old.SSD;
    return old;
end
$$ language plpgsql;
