-- Enterprise analysis, payables page: fills Enterprise_yfk (the year of period kjqj) and
-- Enterprise_yfk1 (the year before) (cwgl_enterprise_balance_tables).
create or replace function SP_Cwgl_Enterprise_Yfkanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_balance_tables('yfk', kjqj);
$$ language sql;
