-- Purchase analysis of the purchase orders ("采购订单") in the range, one row per supplier (id: one
-- supplier, empty all): je1 their money (cggl_analysis_by_supplier).
create or replace function SP_Cggl_Rpt_CgfxDd1(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstrcustomerid varchar, fstrcustomername varchar, je1 numeric) as $$
    select a.fstrcustomerid, a.fstrcustomername, a.je1 from cggl_analysis_by_supplier('采购订单', id, startDate, endDate) a;
$$ language sql stable;
