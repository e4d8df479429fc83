-- Before the un-audit of a bill that took a material out of stock (an issue, a return to the
-- supplier, a count below the book) takes its movements away: where giving its pieces back would
-- leave the material (over all its sizes and warehouses) holding pieces worth less than nothing,
-- what is left is valued again. The pieces come back into a shortfall a later issue or return to
-- the supplier valued at its own line's price when it went past the stock (a stock that bills
-- since taken back had left it), and are worth less: the pieces left are worth this bill's price
-- of them (nothing, when none are left), and the difference comes off what the material's latest
-- issues and returns to the supplier took out, the latest first, none taking out less than
-- nothing (a count takes the cost price and never goes past the stock: it is left as it is). Only
-- those after the material's last movement in and last count are valued again: those valued what
-- they brought against the stock before them. The materials are locked in order, as the audits
-- lock them.
create or replace function stock_unissue_revalue(p_type varchar, p_djh varchar) returns void as $$
declare
    mv record;
    o record;
    held numeric;
    worth numeric;
    short numeric;
    eased numeric;
begin
    for mv in select k.fstrProductID as pid, -sum(coalesce(k.fdblSl, 0)) as q, -sum(coalesce(k.fdblMoney, 0)) as v
                from Kcgl_CalcKc k where k.fstrBillType = p_type and k.fstrBillNo = p_djh and k.fstrProductID is not null
               group by k.fstrProductID having sum(coalesce(k.fdblSl, 0)) < 0 order by 1 loop
        perform pg_advisory_xact_lock(hashtext('LLD:' || trim(mv.pid)));
        select coalesce(sum(s.fdblSl), 0) + mv.q, coalesce(sum(s.fdblMoney), 0) + mv.v into held, worth
          from Kcgl_StockLedger_View s where s.fstrProductID = mv.pid;
        if held < -0.00005 or worth >= -0.005 then
            continue;
        end if;
        short := case when held > 0.00005 then round(held * greatest(mv.v, 0) / mv.q, 4) else 0 end - worth;
        for o in select k.fintID, k.fdblMoney from Kcgl_CalcKc k
                  where k.fstrProductID = mv.pid and k.fstrBillType in ('LLD', 'RIW')
                    and coalesce(k.fdblSl, 0) < 0 and coalesce(k.fdblMoney, 0) < 0
                    and not (k.fstrBillType = p_type and k.fstrBillNo = p_djh)
                    and k.fintID > coalesce((select max(x.fintID) from Kcgl_CalcKc x where x.fstrProductID = mv.pid
                                                and (coalesce(x.fdblSl, 0) > 0 or x.fstrBillType = 'PDD')), 0)
                  order by k.fintID desc loop
            exit when short <= 0.00005;
            eased := least(short, -o.fdblMoney);
            update Kcgl_CalcKc set fdblMoney = fdblMoney + eased where fintID = o.fintID;
            short := short - eased;
        end loop;
    end loop;
end
$$ language plpgsql;
