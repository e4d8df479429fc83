-- Profit totals of the job tickets finished in the range, one row per salesman (cwgl_profit_by).
create or replace function SP_Cwgl_Rpt_LrtjDetail3(STARTDATE varchar, ENDDATE varchar, uid varchar default '',
                                                   viewstype varchar default '0')
returns table (FSTRNAME varchar, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric, FDBLLR numeric,
               fdbl1 numeric) as $$
    select * from cwgl_profit_by(STARTDATE, ENDDATE, 'ywy', uid, viewstype);
$$ language sql stable set jit = off;
