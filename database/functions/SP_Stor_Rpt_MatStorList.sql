-- The material stock list: every key whose balance is not 0.
create or replace function SP_Stor_Rpt_MatStorList(ipid varchar default '', ipsortid varchar default '',
                                                   ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrdefine varchar,
               fstrOhid varchar, fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric,
               fstrProductUnit text, fstrPPname text, FDBL1 integer) as $$
    select s.fstrProductID, p.fstrProductName::text, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit)::text, s.fdblJs, s.fdblSl, p.fstrProductUnit::text,
           p.fstrparentproductname::text, cast(coalesce(ENDDATE, localtimestamp) as date) - cast(s.fdatLastOut as date)
      from kcgl_stock_rows(ENDDATE, nullif(ipid, '')) s
      join Product p on p.fstrProductID = s.fstrProductID
     where (coalesce(ipsortid, '') = '' or p.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or s.fstrOhID = ickid)
       and (s.fdblSl <> 0 or s.fdblJs <> 0)
     order by s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID
$$ language sql stable set jit = off;
