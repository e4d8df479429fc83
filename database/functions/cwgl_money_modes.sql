-- The settlement kinds of a bill's money lines, in the order they were first entered.
create or replace function cwgl_money_modes(djh varchar) returns varchar as $$
    select coalesce(string_agg(k.name, ',' order by k.first), '')
      from (select trim(CwName) as name, min(WasteID) as first from WasteBook
             where BillNo = djh and trim(coalesce(CwName, '')) <> '' group by trim(CwName)) k;
$$ language sql stable;
