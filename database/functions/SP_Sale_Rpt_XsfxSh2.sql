-- The function SP_Sale_Rpt_XsfxSh2.
create or replace function SP_Sale_Rpt_XsfxSh2(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (customerSortName varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.customerSortName, x.je1, x.je2, x.je3 from sale_xsfx_by('SH', 'S', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
