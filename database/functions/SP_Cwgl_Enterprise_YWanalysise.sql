-- Enterprise analysis, profit page: fills Enterprise_Ratio (the year of period kjqj) and
-- Enterprise_Ratio1 (the year before) (cwgl_enterprise_year_tables).
create or replace function SP_Cwgl_Enterprise_YWanalysise(kjqj varchar) returns void as $$
    select cwgl_enterprise_year_tables('ratio', kjqj);
$$ language sql;
