-- Receivables statistics: one row per customer ("按客户", CNAME a customer name, empty for all)
-- or per salesman, category or property (summed); JZRQ is not used. A user limited to some customers
-- (viewstype '1', sale_customer_visible) has the rows and sums of those customers only.
create or replace function SP_Cwgl_Rpt_YskList(STARTDATE varchar, ENDDATE varchar, CNAME varchar, JZRQ varchar,
                                               sType varchar, tjType varchar, uid varchar default '',
                                               viewstype varchar default '0')
returns table (FSTRSORT varchar, FSTRYWY varchar, FSTRCID varchar, FSTRCNAME varchar, FSTRSX varchar,
               FDBLCQCYS numeric, FDBLCQCYKP numeric, FDBLCBQXS numeric, FDBLCBQTH numeric, FDBLCBQKP numeric,
               FDBLCBQSK numeric, FDBLCBQTK numeric, FDBLCBQTZ numeric, FDBLCBQFPTZ numeric, FDBLCQMYS numeric,
               FDBLCQMWKP numeric) as $$
    with r as (select * from cwgl_ar_statistics(STARTDATE, ENDDATE, sType))
    select case when tjType = '按客户' or tjType = '按客户分类' then r.FSTRSORT else '' end::varchar,
           case when tjType = '按客户' or tjType = '按销售人员' then r.FSTRYWY else '' end::varchar,
           case when tjType = '按客户' then r.FSTRCID else '' end::varchar,
           case when tjType = '按客户' then r.FSTRCNAME else '' end::varchar,
           case when tjType = '按客户属性' then r.FSTRSX else '' end::varchar,
           sum(r.FDBLCQCYS), sum(r.FDBLCQCYKP), sum(r.FDBLCBQXS), sum(r.FDBLCBQTH), sum(r.FDBLCBQKP), sum(r.FDBLCBQSK),
           sum(r.FDBLCBQTK), sum(r.FDBLCBQTZ), sum(r.FDBLCBQFPTZ), sum(r.FDBLCQMYS), sum(r.FDBLCQMWKP)
      from r
     where cwgl_ar_group(tjType, r.FSTRYWY, r.FSTRSORT, r.FSTRSX, r.FSTRCNAME) is not null
       and (tjType <> '按客户' or nullif(trim(coalesce(CNAME, '')), '') is null or r.FSTRCNAME = trim(CNAME))
       and sale_customer_visible(r.FSTRCID, uid, viewstype)
     group by 1, 2, 3, 4, 5
     order by 1, 2, 3, 5;
$$ language sql stable;
alter function SP_Cwgl_Rpt_YskList set jit = off;
