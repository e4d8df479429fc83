-- The bills of the touched dates worked again; each date locked first (one of 1024 buckets, in one
-- order) and read after the lock, as the tickets' figures.
create or replace function cwgl_common_fees_work() returns void as $$
declare
    ds timestamp[];
begin
    with d as (
        delete from Cwgl_CommonFeeStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.fdatDate)
    select array_agg(d.fdatDate) into ds from d;
    if ds is null then
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('Cwgl_CommonFeeBills'), x.h)
       from (select distinct abs(hashtext(d::text) % 1024) as h from unnest(ds) d order by 1) x;
    delete from Cwgl_CommonFeeBills b where b.fdatMakeDate = any(ds);
    -- A few dates (an audit, a save) are worked one by one; many (bills written in bulk) in one
    -- pass over their span.
    if cardinality(ds) <= 16 then
        insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
        select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
          from unnest(ds) d(d) cross join lateral cwgl_common_fee_bills_worked(d.d, d.d + interval '1 microsecond') f;
    else
        insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate)
        select f.DJH, f.FstrFeeName, f.FDBLMONEY, f.fstrMemo, f.fstrMakePerson, f.fdatmakedate
          from cwgl_common_fee_bills_worked((select min(d) from unnest(ds) d),
                                            (select max(d) from unnest(ds) d) + interval '1 microsecond') f
         where f.fdatmakedate in (select d from unnest(ds) d);
    end if;
end
$$ language plpgsql;
