-- Purchase analysis of the purchase invoices ("采购发票") in the range: quantity and money of their
-- lines per material category, split by supplier (sType "0"), by buyer ("1") or not at all
-- (cggl_analysis_materials).
create or replace function SP_Cggl_Rpt_Cgfx_WL_Fp2(id varchar default '', sType varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrproductname varchar, PsortName varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select * from cggl_analysis_materials('采购发票', true, id, sType, startDate, endDate);
$$ language sql stable;
