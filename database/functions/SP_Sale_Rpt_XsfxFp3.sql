-- Sales analysis of the audited sales invoices in the range (id: one customer's only, empty all),
-- one row per salesman: je1 their money, je2 the part received, je3 = je1 − je2 (sale_xsfx_by).
create or replace function SP_Sale_Rpt_XsfxFp3(id varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstr2 varchar, je1 numeric, je2 numeric, je3 numeric) as $$
    select x.fstrSalePerson, x.je1, x.je2, x.je3 from sale_xsfx_by('FP', 'P', id, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
