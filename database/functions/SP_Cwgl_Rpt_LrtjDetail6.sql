-- Profit totals of the job tickets finished in the range, one row per customer property
-- (cwgl_profit_by).
create or replace function SP_Cwgl_Rpt_LrtjDetail6(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRSORTNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select * from cwgl_profit_by(STARTDATE, ENDDATE, 'sx');
$$ language sql stable set jit = off;
