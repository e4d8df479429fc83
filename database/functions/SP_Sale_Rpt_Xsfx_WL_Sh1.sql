-- Sales analysis of the audited delivery notes in the range: quantity and money of their lines
-- per item, split by customer (sType "0"), by salesman ("1") or not at all (sale_xsfx_items).
create or replace function SP_Sale_Rpt_Xsfx_WL_Sh1(id varchar, sType varchar, startDate date, endDate date, uid varchar default '', viewstype varchar default '0')
returns table (fstrproductname varchar, fstrcustomername varchar, fstr2 varchar, sl numeric, je numeric) as $$
    select x.fstrproductname, x.fstrcustomername, x.fstr2, x.sl, x.je from sale_xsfx_items('SH', 'I', sType, startDate, endDate, uid, viewstype) x;
$$ language sql stable;
