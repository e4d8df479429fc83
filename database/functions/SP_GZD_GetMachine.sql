-- The machines the machine pickers list: every machine of SaleType for the post-press type JY
-- (or none given), else the machines of that category. The three schedule columns stay empty
-- until machine scheduling is kept.
create or replace function SP_GZD_GetMachine(machinetype varchar default 'JY')
    returns table (fstrMachinNo text, fstrMachinName text, fstrMachineSortDH text, MACHINEDATE varchar,
                   MACHINENextDATE varchar, MACHINEkxsj varchar) as $$
    select s.fstrMachinNo, s.fstrMachinName, s.fstrMachineSortDH, null::varchar, null::varchar, null::varchar
      from SaleType s
     where coalesce(machinetype, '') in ('', 'JY') or s.fstrMachineSortDH = machinetype
     order by s.fstrMachinNo;
$$ language sql stable;
