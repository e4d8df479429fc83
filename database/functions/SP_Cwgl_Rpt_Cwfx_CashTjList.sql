-- The money accounts and their balances at the end of the server's date.
create or replace function SP_Cwgl_Rpt_Cwfx_CashTjList()
returns table (CwName varchar, CwMoney numeric) as $$
    select b.CwName, b.CwMoney from SP_CW_BALANCEall() b;
$$ language sql stable;
