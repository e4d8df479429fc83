-- Purchase analysis of the purchase receipts ("采购入库") in the range, one row per buyer: je1 their money,
-- je3 the open figure, je2 = je1 − je3 the part paid (cggl_analysis_by_buyer).
create or replace function SP_Cggl_Rpt_CgfxRk3(id varchar default '', startDate varchar default '', endDate varchar default '')
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select * from cggl_analysis_by_buyer('采购入库', id, startDate, endDate);
$$ language sql stable;
