-- Rate of a profit over a sales amount, in percent; empty without sales.
create or replace function cwgl_profit_rate(profit numeric, sales numeric) returns numeric as $$
    select round(profit / nullif(sales, 0) * 100, 2);
$$ language sql immutable;
