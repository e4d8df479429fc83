-- The sales analysis of the bills of one kind (DD orders, FP invoices, SH delivery notes) in the
-- range, summed per customer (grp 'C'), customer category ('S') or salesman ('P'): je1 the
-- money, je2 the part received, je3 = je1 − je2; id limits it to one customer.
create or replace function sale_xsfx_by(kind varchar, grp varchar, id varchar, startDate date, endDate date,
                                        uid varchar, viewstype varchar)
returns table (fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar, fstrSalePerson varchar,
               je1 numeric, je2 numeric, je3 numeric) as $$
    select case when grp = 'C' then b.fstrcustomerid else '' end::varchar,
           case when grp = 'C' then max(b.fstrcustomername) else '' end::varchar,
           case when grp = 'S' then b.customerSortName else '' end::varchar,
           case when grp = 'P' then b.fstrSalePerson else '' end::varchar,
           sum(b.je1)::numeric, sum(b.je2)::numeric, (sum(b.je1) - sum(b.je2))::numeric
      from sale_xsfx_bills(kind, startDate, endDate, uid, viewstype) b
     where coalesce(trim(id), '') = '' or b.fstrcustomerid = trim(id)
     group by 1, 3, 4
     order by 1, 3, 4;
$$ language sql stable;
alter function sale_xsfx_by(varchar, varchar, varchar, date, date, varchar, varchar) set jit = off;
