-- The function SP_Cwgl_Enterprise_YWanalysise.
create or replace function SP_Cwgl_Enterprise_YWanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_year_tables('ratio', kjqj);
$$ language sql;
