-- The function SP_Cwgl_Enterprise_Yfkanalysise.
create or replace function SP_Cwgl_Enterprise_Yfkanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_balance_tables('yfk', kjqj);
$$ language sql;
