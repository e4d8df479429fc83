-- Enterprise analysis, receivables page: fills Enterprise_ysk (the year of period kjqj) and
-- Enterprise_ysk1 (the year before) (cwgl_enterprise_balance_tables).
create or replace function SP_Cwgl_Enterprise_Yskanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_balance_tables('ysk', kjqj);
$$ language sql;
