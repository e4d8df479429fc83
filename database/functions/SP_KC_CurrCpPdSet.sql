-- The finished-goods stock at the end of day CURDATE, one row per customer, product, size and
-- custom item whose stock is not zero, summed over the warehouses: the opening rows plus the
-- audited movements up to that day. ckid names the warehouse in the caller's form ("0": all);
-- product stock is kept and counted over all warehouses, so every value gives the same rows. An
-- item's name and unit are its customer catalogue's, else the general catalogue's, else its
-- opening's.
create or replace function SP_KC_CurrCpPdSet(CURDATE timestamp, ckid varchar)
returns table (fstrcustomerid varchar, fstrcustomername varchar, fstrproductid varchar, fstrproductname varchar,
               fstrproductstyle varchar, fstrproductunit varchar, fstrdefine varchar, qmsl numeric) as $$
begin
    return query
    select s.customer::varchar, coalesce(max(c.fstrCustomerName), '')::varchar, s.item::varchar,
           coalesce(max(p.fstrCpName), max(g.fstrCpName), max(s.name), '')::varchar, s.style::varchar,
           coalesce(max(p.fstrCpUnit), max(g.fstrCpUnit), max(s.unit), '')::varchar, s.define::varchar, sum(s.qty)::numeric
      from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,
                   coalesce(trim(i.fstrproductstyle), '') as style, coalesce(trim(i.fstrdefine), '') as define,
                   coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name, i.fstrProductunit as unit
              from CpStockInit i
             where trim(coalesce(i.fstrProductID, '')) <> ''
            union all
            select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),
                   coalesce(trim(k.fstrDefine), ''), coalesce(k.fdblSl, 0), null, null
              from Kcgl_CalcCPKc k
             where trim(coalesce(k.fstrProductID, '')) <> ''
               and k.fdatDate < cast(coalesce(CURDATE, localtimestamp) as date) + 1) s
      left join Customer c on c.fstrCustomerID = s.customer
      left join Base_CpName p on p.fstrCpid = s.item
      left join Base_CpName1 g on g.fstrCpid = s.item
     group by s.customer, s.item, s.style, s.define
    having sum(s.qty) <> 0
     order by 1, 3, 5, 7;
end
$$ language plpgsql stable;
