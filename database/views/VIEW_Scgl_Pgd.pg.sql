-- One row per dispatch line with its note. The note keeps its own column names, and the columns
-- of the note that no window of the dispatch fills come as nulls; the line columns whose names
-- the note also has are renamed (fDstrIsSel, fDstrMemo, fdstr1 to fdstr5, fDdbl1 to fDdbl5,
-- fddatCheckDate, fDstrCheckPerson). Nothing writes a line as done, so the view derives it:
-- fDstrIsSel is 已完工 when the line says so or when the process row it was made from
-- (fstrSrcKey) has been reported in full (its cost quantity, rounded to two decimals and times
-- the open-item tolerance, no longer above the reported quantity rounded the same way, with some
-- output reported), that is once the row left the open output list. The actual start and finish
-- are the first and last report days of the output rows of the same ticket, part and process.
create view VIEW_Scgl_Pgd as
select m.SWK, m.fstrGxName, m.fstrWorkerCenter, m.fstrMemo, m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson,
       m.fdatCheckDate, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf,
       m.fstr1, null::varchar(50) as fstr2, null::varchar(50) as fstr3, null::varchar(50) as fstr4,
       null::varchar(50) as fstr5,
       null::numeric(18,6) as fdbl1, null::numeric(18,6) as fdbl2, null::numeric(18,6) as fdbl3,
       null::numeric(18,6) as fdbl4, null::numeric(18,6) as fdbl5,
       null::varchar(50) as fstrPTaskNo, null::varchar(50) as fstrPiNo, null::varchar(50) as fstrGXPlanNO,
       null::numeric(18,6) as fdblGXPlanQuantity, null::numeric(18,6) as fdblInceptQuantity,
       null::timestamp(0) as fdatGXPlanStart, null::timestamp(0) as fdatGXPlanComplete,
       null::numeric(18,6) as fdblAlreadyQuantity, null::varchar(50) as fstrIsSel,
       d.fintOrder,
       (case when trim(coalesce(d.fstrIsSel, '')) = '已完工'
                  or (pr.qty is not null and round(coalesce(pr.done, 0), 2) > 0
                      and round(coalesce(pr.qty, 0), 2) * scgl_open_tolerance() <= round(coalesce(pr.done, 0), 2))
             then '已完工' else d.fstrIsSel end)::varchar(50) as fDstrIsSel,
       d.fstrBianHao, d.fstrBanCi, d.fstrLiuZNo, d.fstrBanGroup, d.fstrOperator, d.fstrEquipment, d.fdblPlanQuantity,
       d.fstrCheckPerson as fDstrCheckPerson, d.fdatPlanStart, d.fdatPlanComplete,
       d.fstrMemo as fDstrMemo, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4,
       d.fstr5 as fdstr5, d.fdbl1 as fDdbl1, d.fdbl2 as fDdbl2, d.fdbl3 as fDdbl3, d.fdbl4 as fDdbl4,
       d.fdbl5 as fDdbl5, d.fstr6, d.fstr7, d.fstr8, d.fstr9, d.fstr10,
       w.first_day as fdatActuallyStart, w.last_day as fdatActuallyComplete,
       d.fstrSrcKey, d.fdatCheckDate as fddatCheckDate
  from Scgl_SendWorkerMaster m
  join Scgl_SendWorkerDetail d on d.SWK = m.SWK
  left join lateral (
        select r.GZD, gzd_base_part(r.fstrBj) as part, r.FstrGx as gx, r.fdblCostQty as qty, r.fdblSbQty as done
          from WorkBillDMGx r
         where r.fintID = scgl_process_row_id(d.fstrSrcKey, 'WorkBillDMGx')
        union all
        select r.GZD, gzd_base_part(r.fstrBj), '印刷', r.fdblCostQty, r.fdblSbQty
          from WorkBillPGx r
         where r.fintID = scgl_process_row_id(d.fstrSrcKey, 'WorkBillPGx')
        union all
        select r.GZD, gzd_base_part(r.fstrBj), r.fstrGx, coalesce(r.fdblCostQty, r.fdblProductQuantity), r.fdblSbQty
          from WorkbillGx r
         where r.fintID = scgl_process_row_id(d.fstrSrcKey, 'WorkbillGx')
        limit 1) pr on true
  left join lateral (
        select min(q.fdatWorkdate) as first_day, max(q.fdatWorkdate) as last_day
          from WorkerQty q
         where q.FstrTeamID = coalesce(pr.GZD, d.fstrBianHao)
           and q.Fstrgx = coalesce(pr.gx, d.fstr4)
           and trim(coalesce(q.Fstr1, '')) = coalesce(pr.part, gzd_base_part(trim(coalesce(d.fstr2, ''))))) w on true;
