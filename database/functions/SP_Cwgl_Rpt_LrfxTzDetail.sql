-- The alterations that count in the range's tickets (one row per alteration, its part in Tz).
create or replace function SP_Cwgl_Rpt_LrfxTzDetail(stType varchar, STARTDATE varchar, ENDDATE varchar)
returns table (tallyDATE timestamp, MAKEPERSON varchar, cName varchar, DJH varchar, YSMONEY numeric, GZDMONEY numeric,
               Tz numeric) as $$
    select g.fdatMakeDate::timestamp, g.fstrUser::varchar,
           coalesce(n.fstrCustomerName, s.fstrCustomerName, '')::varchar, g.fstrBillNo::varchar,
           g.fdblOld, g.fdblNew, sum(a.Tz)
      from cwgl_ticket_alterations(STARTDATE, ENDDATE,
                                   case when coalesce(trim(stType), '') = '送货单' then '送货单' else '销售发票' end) a
      join Cwgl_AlterWqLog g on g.fintID = a.fintID
      left join OWarehouseMaster n on n.CKD = g.fstrBillNo
      left join SaleBillMaster s on s.SSD = g.fstrBillNo
     group by g.fintID, g.fdatMakeDate, g.fstrUser, n.fstrCustomerName, s.fstrCustomerName, g.fstrBillNo, g.fdblOld, g.fdblNew
     order by g.fdatMakeDate, g.fintID;
$$ language sql stable set jit = off;
