-- The value a bill bringing a material into stock (a purchase receipt, a material return) books
-- for a line of quantity p_q worth p_money: the line's money, unless the material's stock (over
-- all its sizes and warehouses, the moving average the cost price is worked from) stands below
-- nothing and the line lifts it to nothing or above: the line then takes the shortfall's value away and books
-- what is left at its own price. The pieces issued past the stock were valued when they went;
-- booking the line's whole money on top of that value would leave the pieces now held worth the
-- line's money less the shortfall's (below nothing, when the shortfall went at a higher price).
-- The caller holds the material's lock, so the stock read is the one the line lands on.
create or replace function kcgl_inbound_money(p_pid varchar, p_q numeric, p_money numeric) returns numeric as $$
declare
    held numeric;
    worth numeric;
begin
    if coalesce(p_q, 0) <= 0 then
        return p_money;
    end if;
    select coalesce(sum(v.fdblSl), 0), coalesce(sum(v.fdblMoney), 0) into held, worth
      from Kcgl_StockLedger_View v where v.fstrProductID = p_pid;
    if held < -0.00005 and held + p_q >= -0.00005 then
        return round(-worth + (held + p_q) * coalesce(p_money, 0) / p_q, 4);
    end if;
    return p_money;
end
$$ language plpgsql stable;
