-- Purchase analysis of the purchase invoices ("采购发票") in the range, one row per supplier (id: one
-- supplier, empty all): je1 their money, je3 the open figure, je2 = je1 − je3 the part paid
-- (cggl_analysis_by_supplier).
create or replace function SP_Cggl_Rpt_CgfxFp1(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select * from cggl_analysis_by_supplier('采购发票', id, startDate, endDate);
$$ language sql stable;
