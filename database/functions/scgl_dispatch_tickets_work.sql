-- The stored columns of the given tickets replaced by those worked now. The tickets are locked
-- first (by one of 1024 buckets, in one order) and the sources read after the lock, so of two
-- transactions changing one ticket the later sees the earlier's committed lines and writes last.
create or replace function scgl_dispatch_tickets_work(gzds varchar[]) returns void as $$
begin
    if coalesce(cardinality(gzds), 0) = 0 then
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('Scgl_DispatchTickets'), x.h)
       from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
    delete from Scgl_DispatchTicketProducts p where p.GZD = any(gzds);
    insert into Scgl_DispatchTicketProducts (GZD, fstrProductNames, fstrProductStyle, fdatJhdate)
    select p.* from scgl_dispatch_products_worked(gzds) p;
    delete from Scgl_DispatchTicketParts p where p.GZD = any(gzds);
    insert into Scgl_DispatchTicketParts (GZD, fstrBj, Fstr2, fstrMatNames)
    select p.* from scgl_dispatch_parts_worked(gzds) p;
end
$$ language plpgsql;
