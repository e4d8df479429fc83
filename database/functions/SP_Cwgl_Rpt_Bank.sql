-- The bank journal of one bank account (its name as the money lines carry it); an empty name
-- takes every account of table Bank together, with one balance.
create or replace function SP_Cwgl_Rpt_Bank(STARTDATE varchar, ENDDATE varchar, BankInfo varchar default '')
returns table (IDS bigint, FdatMakeDate timestamp, fstrMemo varchar, CwName varchar, CwBankName varchar, CwNo varchar,
               CwInMoney numeric, CwOutMoney numeric, CwbalanceMoney numeric, fstrMakePerson varchar, BillNo varchar) as $$
    select * from cwgl_journal(
        case when trim(coalesce(BankInfo, '')) = ''
             then array(select coalesce(nullif(trim(k.BankName), ''), trim(k.Banks))::varchar from Bank k)
             else array[trim(BankInfo)]::varchar[] end,
        STARTDATE, ENDDATE);
$$ language sql stable;
alter function SP_Cwgl_Rpt_Bank set jit = off;
