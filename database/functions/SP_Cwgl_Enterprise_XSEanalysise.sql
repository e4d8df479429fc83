-- Enterprise analysis, sales page: fills Enterprise_Sale (the year of period kjqj) and
-- Enterprise_Sale1 (the year before) (cwgl_enterprise_year_tables).
create or replace function SP_Cwgl_Enterprise_XSEanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_year_tables('sale', kjqj);
$$ language sql;
