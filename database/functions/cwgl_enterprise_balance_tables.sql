-- Receivables page: Enterprise_ysk, Enterprise_ysk1 (ID, ysk); payables page: Enterprise_yfk,
-- Enterprise_yfk1 (ID, yfk). Both years come from one reading of the postings.
create or replace function cwgl_enterprise_balance_tables(side varchar, kjqj varchar) returns void as $$
declare
    b record;
begin
    for b in select w.back, array_agg(w.ID order by w.ID) as ids, array_agg(w.v order by w.ID) as vals
               from cwgl_enterprise_balances(side, kjqj) w group by w.back loop
        perform cwgl_enterprise_table('enterprise_' || side || case b.back when 0 then '' else '1' end, side, b.ids, b.vals);
    end loop;
end
$$ language plpgsql set jit = off;
