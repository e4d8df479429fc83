-- Purchase analysis of the purchase orders ("采购订单") in the range, one row per buyer: je1 their money
-- (cggl_analysis_by_buyer).
create or replace function SP_Cggl_Rpt_CgfxDd3(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstr2 varchar, je1 numeric) as $$
    select a.fstr2, a.je1 from cggl_analysis_by_buyer('采购订单', id, startDate, endDate) a;
$$ language sql stable;
