-- The tickets' rows of the given day-and-ticket keys worked again, then the day figures and the
-- month figures of every worker whose rows were there before or are now summed again from the
-- rows below them (a worker left without rows keeps no row).
create or replace function scgl_output_keys_work(keys varchar[]) returns void as $$
declare
    days timestamp[];
    gzds varchar[];
    gd timestamp[];
    gi varchar[];
    gn varchar[];
    nd timestamp[];
    ni varchar[];
    nn varchar[];
begin
    select array_agg(scgl_output_key_day(k.k)), array_agg(scgl_output_key_gzd(k.k))
      into days, gzds
      from (select distinct k from unnest(keys) k) k;
    with gone as (
        delete from Scgl_OutputTicketDay o
         using unnest(days, gzds) k(d, g)
         where o.fdatDay = k.d and o.GZD = k.g
        returning o.fdatDay, o.fstrWorkerID, o.fstrWorkerName)
    select array_agg(g.fdatDay), array_agg(g.fstrWorkerID), array_agg(g.fstrWorkerName) into gd, gi, gn from gone g;
    with made as (
        insert into Scgl_OutputTicketDay (fdatDay, GZD, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
        select o.fdatDay, o.GZD, row_number() over (partition by o.fdatDay, o.GZD order by o.fstrWorkerID, o.fstrWorkerName),
               o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from scgl_output_ticket_days_worked(days, gzds) o
        returning fdatDay, fstrWorkerID, fstrWorkerName)
    select array_agg(m.fdatDay), array_agg(m.fstrWorkerID), array_agg(m.fstrWorkerName) into nd, ni, nn from made m;
    gd := coalesce(gd, '{}') || coalesce(nd, '{}');
    gi := coalesce(gi, '{}') || coalesce(ni, '{}');
    gn := coalesce(gn, '{}') || coalesce(nn, '{}');
    if cardinality(gd) = 0 then
        return;
    end if;
    -- the workers' days
    delete from Scgl_OutputDay o
     using (select distinct u.d, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
     where o.fdatDay = g.d and o.fstrWorkerID is not distinct from g.i and o.fstrWorkerName is not distinct from g.n;
    insert into Scgl_OutputDay (fdatDay, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
    select s.d, coalesce((select max(o.fintNo) from Scgl_OutputDay o where o.fdatDay = s.d), 0)
                + row_number() over (partition by s.d order by s.i, s.n), s.i, s.n, s.wage, s.merit
      from (select g.d, g.i, g.n, sum(t.fdblWage) as wage, sum(t.fdblMerit) as merit
              from (select distinct u.d, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
              join Scgl_OutputTicketDay t on t.fdatDay = g.d and coalesce(t.fstrWorkerID, '') = coalesce(g.i, '')
                                         and coalesce(t.fstrWorkerName, '') = coalesce(g.n, '')
                                         and t.fstrWorkerID is not distinct from g.i and t.fstrWorkerName is not distinct from g.n
             group by 1, 2, 3) s;
    -- the workers' months
    delete from Scgl_OutputMonth o
     using (select distinct date_trunc('month', u.d) as m, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
     where o.fdatMonth = g.m and o.fstrWorkerID is not distinct from g.i and o.fstrWorkerName is not distinct from g.n;
    insert into Scgl_OutputMonth (fdatMonth, fintNo, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit)
    select s.m, coalesce((select max(o.fintNo) from Scgl_OutputMonth o where o.fdatMonth = s.m), 0)
                + row_number() over (partition by s.m order by s.i, s.n), s.i, s.n, s.wage, s.merit
      from (select g.m, g.i, g.n, sum(o.fdblWage) as wage, sum(o.fdblMerit) as merit
              from (select distinct date_trunc('month', u.d) as m, u.i, u.n from unnest(gd, gi, gn) u(d, i, n)) g
              join Scgl_OutputDay o on coalesce(o.fstrWorkerID, '') = coalesce(g.i, '')
                                   and coalesce(o.fstrWorkerName, '') = coalesce(g.n, '')
                                   and o.fdatDay >= g.m and o.fdatDay < g.m + interval '1 month'
                                   and o.fstrWorkerID is not distinct from g.i and o.fstrWorkerName is not distinct from g.n
             group by 1, 2, 3) s;
end
$$ language plpgsql;
