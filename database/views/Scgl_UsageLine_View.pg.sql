-- One row per audited requisition or material-return line with a material: the ledger's LLD
-- movement (only audited bills have one) with its line and bill. Counts and money are signed as
-- usage: an issue positive, a return negative; the day is the movement's (the check date).
create view Scgl_UsageLine_View as
select k.fdatDate, d.LLD, d.fintOrder, coalesce(trim(m.fstrManualID), '') as fstrKind,
       case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else 0 end as fintReturn,
       d.fstr1 as GZD, trim(d.fstrProductID) as fstrProductID, d.fstrProductName,
       coalesce(trim(d.fstrProductStyle), '') as fstrProductStyle, coalesce(d.fstr5, '') as fstr5,
       coalesce(trim(d.fstrjch), '') as fstrPart, coalesce(trim(d.fstrXh), '') as fstrMachine,
       coalesce(trim(d.fstrMemo), '') as fstrReason,
       -coalesce(k.fdblJs, 0) as fdblCount, -coalesce(k.fdblMoney, 0) as fdblMoney
  from Kcgl_CalcKc k
  join DrawMatDetail d on d.LLD = k.fstrBillNo and d.fintOrder = k.fintOrder
  join DrawMatMaster m on m.LLD = d.LLD
 where k.fstrBillType = 'LLD';
