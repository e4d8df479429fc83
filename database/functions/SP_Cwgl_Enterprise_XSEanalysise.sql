-- The function SP_Cwgl_Enterprise_XSEanalysise.
create or replace function SP_Cwgl_Enterprise_XSEanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_year_tables('sale', kjqj);
$$ language sql;
