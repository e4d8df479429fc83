-- What a job ticket gets back of a material stays within what it was issued of it: the audit of
-- a material return (flag '1' on a bill with fbitRedOrBlue), and the un-audit of a requisition
-- (flag '0' on one without; the refusal names the ticket's latest audited return of the
-- material, to be un-audited first), answer a refusal when, for a ticket and material the bill's lines
-- name, the audited returns (this return with them) come to more than the audited issues (this
-- requisition no longer among them); null when the bill may go on. The tickets are locked first,
-- in key order, so of two bills meeting on a ticket the second waits and then counts the first.
create or replace function lld_ticket_return_refusal(djh varchar, flag varchar) returns varchar as $$
declare
    red boolean;
    t varchar;
    hit varchar;
begin
    select coalesce(fbitRedOrBlue, 0) <> 0 into red from DrawMatMaster where LLD = djh;
    if red is null or red <> (flag = '1') then
        return null;
    end if;
    for t in select distinct trim(fstr1) from DrawMatDetail
              where LLD = djh and trim(coalesce(fstr1, '')) <> '' and trim(coalesce(fstrProductID, '')) <> ''
              order by 1 loop
        perform pg_advisory_xact_lock(hashtext('LLD-GZD:' || t));
    end loop;
    select case when red
                then '第' || k.line || '行(' || k.pname || ')的退料数量超出工单' || k.gzd || '的领料数量'
                else '单据已被退料单调用,不能消审,请先消审退料单号：'
                     || (select trim(o.LLD) from DrawMatDetail x join DrawMatMaster o on o.LLD = x.LLD
                          where trim(coalesce(x.fstr1, '')) = k.gzd and trim(x.fstrProductID) = k.pid
                            and coalesce(o.fbitRedOrBlue, 0) <> 0 and coalesce(o.fbitIsCheck, 0) <> 0
                          order by o.fdatCheckDate desc, o.LLD desc limit 1) end
      into hit
      from (select trim(d.fstr1) as gzd, trim(d.fstrProductID) as pid, min(d.fintOrder) as line,
                   coalesce(max(trim(d.fstrProductName)), trim(d.fstrProductID)) as pname
              from DrawMatDetail d
             where d.LLD = djh and trim(coalesce(d.fstr1, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
             group by 1, 2) k
     where round(coalesce((select sum(case when coalesce(o.fbitRedOrBlue, 0) <> 0 then coalesce(x.fdblProductQuantity, 0)
                                           else -coalesce(x.fdblProductQuantity, 0) end)
                             from DrawMatDetail x join DrawMatMaster o on o.LLD = x.LLD
                            where trim(coalesce(x.fstr1, '')) = k.gzd and trim(x.fstrProductID) = k.pid
                              and case when o.LLD = djh then red else coalesce(o.fbitIsCheck, 0) <> 0 end), 0), 6) > 0
     order by k.line
     limit 1;
    return hit;
end
$$ language plpgsql;
