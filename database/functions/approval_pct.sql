-- How far a price lies from its reference, in percent of the reference, either way; null when
-- there is no reference to deviate from.
create or replace function approval_pct(p_price numeric, p_ref numeric) returns numeric as $$
    select case when p_ref is null or p_ref = 0 then null
                else abs(coalesce(p_price, 0) - p_ref) / abs(p_ref) * 100 end;
$$ language sql immutable;
