-- The function SP_Cwgl_Enterprise_Yskanalysise.
create or replace function SP_Cwgl_Enterprise_Yskanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_balance_tables('ysk', kjqj);
$$ language sql;
