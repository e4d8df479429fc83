-- Sales analysis of the audited delivery notes in the range (id: one customer's only, empty all),
-- one row per customer category: je1 their money, je2 the part received, je3 = je1 − je2 (sale_xsfx_by).
create or replace function SP_Sale_Rpt_XsfxSh2(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (customerSortName varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.customerSortName, x.je1, x.je2, x.je3 from sale_xsfx_by('SH', 'S', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
