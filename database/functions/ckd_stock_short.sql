-- The stock check of note djh, with the stock it reads locked: each job-ticket line ("GZD") is
-- measured against what the ticket line received less what audited notes delivered of it
-- (quantity and gift), every other line against the finished-goods stock of its item, size and
-- custom item at day d. Lines of one key count together. The ticket rows are locked in key
-- order and the stock keys by a transaction lock taken in key order, so two notes checked at
-- once are checked one after the other. Answers the first short key as the refusal names it (the
-- note, its first line of the key, the item, the quantity and what covers it), null when all pass.
create or replace function ckd_stock_short(djh varchar, d timestamp) returns varchar as $$
declare
    k record;
    avail numeric;
begin
    for k in select trim(x.FstrSrcId) as gzd, trim(x.fstrProductID) as item,
                    coalesce(trim(x.fstrProductStyle), '') as style, min(x.fintOrder) as line,
                    round(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 4) as q
               from OWarehouseDetail x
              where x.CKD = djh and x.fstrSrcType = 'GZD' and trim(coalesce(x.fstrProductID, '')) <> ''
              group by 1, 2, 3 order by 1, 2, 3 loop
        select coalesce(p.Fdbl1, 0) - coalesce(p.Fdbl3, 0) - coalesce(p.Fdbl7, 0) into avail
          from WorkbillProduct p
         where p.GZD = k.gzd and trim(p.fstrProductID) = k.item and coalesce(trim(p.fstrProductStyle), '') = k.style
         order by p.fintOrder limit 1
           for update;
        if coalesce(avail, 0) < k.q then
            return format('送货单 单号%s 第%s行 产品%s 数量%s,工单%s可送数量%s', trim(djh), k.line, k.item, trim_scale(k.q),
                          k.gzd, trim_scale(round(coalesce(avail, 0), 4)));
        end if;
    end loop;
    for k in select trim(x.fstrProductID) as item, coalesce(trim(x.fstrProductStyle), '') as style,
                    coalesce(trim(x.fstr4), '') as define, min(x.fintOrder) as line,
                    round(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 4) as q
               from OWarehouseDetail x
              where x.CKD = djh and coalesce(x.fstrSrcType, '') <> 'GZD' and trim(coalesce(x.fstrProductID, '')) <> ''
              group by 1, 2, 3 order by 1, 2, 3 loop
        perform pg_advisory_xact_lock(hashtext('CKD-stock'), hashtext(k.item || chr(1) || k.style || chr(1) || k.define));
        avail := coalesce(SP_KC_GetCurCPSlByDefineID(d, k.item, k.style, k.define), 0);
        if avail < k.q then
            return format('送货单 单号%s 第%s行 产品%s 数量%s,库存数量%s', trim(djh), k.line, k.item, trim_scale(k.q),
                          trim_scale(round(avail, 4)));
        end if;
    end loop;
    return null;
end
$$ language plpgsql;
