-- The function SP_Cwgl_Rpt_LrtjDetail2.
create or replace function SP_Cwgl_Rpt_LrtjDetail2(STARTDATE varchar, ENDDATE varchar)
returns table (FSTRSORTNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select * from cwgl_profit_by(STARTDATE, ENDDATE, 'sort');
$$ language sql stable set jit = off;
