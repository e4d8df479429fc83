-- The cash journal.
create or replace function SP_Cwgl_Rpt_Cash(STARTDATE varchar, ENDDATE varchar)
returns table (IDS bigint, FdatMakeDate timestamp, fstrMemo varchar, CwName varchar, CwBankName varchar, CwNo varchar,
               CwInMoney numeric, CwOutMoney numeric, CwbalanceMoney numeric, fstrMakePerson varchar, BillNo varchar) as $$
    select * from cwgl_journal(array['现金']::varchar[], STARTDATE, ENDDATE);
$$ language sql stable;
alter function SP_Cwgl_Rpt_Cash set jit = off;
