-- The opening changes of each supplier on each basis: the sum of new − old of its logged
-- "期初应付" hand changes.
create or replace function cwgl_yfk_opening_changes(sid varchar default '')
returns table (fstrSupplyID varchar, fstrBasis varchar, fdblChange numeric) as $$
    select trim(l.fstrPartyID)::varchar, trim(l.fstrBasis)::varchar, sum(coalesce(l.fdblNew, 0) - coalesce(l.fdblOld, 0))
      from Cwgl_AlterWqLog l
     where l.fstrSide = '应付' and trim(l.fstrSourceType) = '期初应付'
       and (coalesce(sid, '') = '' or l.fstrPartyID = sid)
     group by 1, 2;
$$ language sql stable;
