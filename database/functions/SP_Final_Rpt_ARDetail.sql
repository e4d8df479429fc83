-- Receivables by month made: FDBL0_30 the login month (LoginDate, Jzdate's month when not given)
-- or later, FDBL30_60 .. FDBL90_120 one to three months earlier, fdbl120 four or more, FDBLCur the
-- opening receivable still open. A user limited to some customers (viewstype '1',
-- sale_customer_visible) has the rows and sums of those customers only.
create or replace function SP_Final_Rpt_ARDetail(Jzdate varchar, sName varchar, sType varchar, tjType varchar,
                                                  LoginDate varchar default null, uid varchar default '',
                                                  viewstype varchar default '0')
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBL0_30 numeric, FDBL30_60 numeric, FDBL60_90 numeric,
               FDBL90_120 numeric, fdbl120 numeric, FDBLCur numeric) as $$
    select case when tjType in ('按客户', '按客户分类') then a.fstrkhsort else '' end::varchar,
           case when tjType in ('按客户', '按销售人员') then a.FSTRYWY else '' end::varchar,
           case when tjType = '按客户' then a.fstrcid else '' end::varchar,
           case when tjType = '按客户' then a.fstrcname else '' end::varchar,
           case when tjType = '按客户属性' then a.fstrkhsx else '' end::varchar,
           sum(a.fdblqp), sum(a.FDBLQMYS), sum(a.fdblM0), sum(a.fdblM1), sum(a.fdblM2), sum(a.fdblM3), sum(a.fdblM4),
           sum(a.fdblOpening)
      from cwgl_ar_ageing(Jzdate, sType, nullif(trim(coalesce(LoginDate, '')), '')::date) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) is not null
       and (tjType <> '按客户' or nullif(trim(coalesce(sName, '')), '') is null or a.fstrcname = trim(sName))
       and sale_customer_visible(a.fstrcid, uid, viewstype)
     group by 1, 2, 3, 4, 5
     order by 1, 2, 3, 5;
$$ language sql stable;
alter function SP_Final_Rpt_ARDetail set jit = off;
