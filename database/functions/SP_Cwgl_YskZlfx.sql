-- Ageing summary: per customer (sName a customer name, empty for all) or summed per salesman,
-- category or property. A user limited to some customers (viewstype '1', sale_customer_visible) has
-- the rows and sums of those customers only.
create or replace function SP_Cwgl_YskZlfx(Jzdate varchar, sName varchar, sType varchar, tjType varchar,
                                           uid varchar default '', viewstype varchar default '0')
returns table (fstrkhsort varchar, FSTRYWY varchar, fstrcid varchar, fstrcname varchar, fstrkhsx varchar,
               fdblqp numeric, FDBLQMYS numeric, FDBLCur numeric, FDBLCur30 numeric, FDBL0_30 numeric, FDBL30_60 numeric,
               FDBL60_90 numeric, FDBL90_120 numeric, fdbl120 numeric) as $$
    select case when tjType in ('按客户', '按客户分类') then a.fstrkhsort else '' end::varchar,
           case when tjType in ('按客户', '按销售人员') then a.FSTRYWY else '' end::varchar,
           case when tjType = '按客户' then a.fstrcid else '' end::varchar,
           case when tjType = '按客户' then a.fstrcname else '' end::varchar,
           case when tjType = '按客户属性' then a.fstrkhsx else '' end::varchar,
           sum(a.fdblqp), sum(a.FDBLQMYS), sum(a.FDBLCur), sum(a.FDBLCur30), sum(a.FDBL0_30), sum(a.FDBL30_60),
           sum(a.FDBL60_90), sum(a.FDBL90_120), sum(a.fdbl120)
      from cwgl_ar_ageing(Jzdate, sType, null) a
     where cwgl_ar_group(tjType, a.FSTRYWY, a.fstrkhsort, a.fstrkhsx, a.fstrcname) is not null
       and (tjType <> '按客户' or nullif(trim(coalesce(sName, '')), '') is null or a.fstrcname = trim(sName))
       and sale_customer_visible(a.fstrcid, uid, viewstype)
     group by 1, 2, 3, 4, 5
     order by 1, 2, 3, 5;
$$ language sql stable;
alter function SP_Cwgl_YskZlfx set jit = off;
