-- The uncleared due payables at JzDate: the stored open items of the basis (cwgl_yfk_open_items's
-- rows) settled by the end of that day, of supplier sid (every supplier when empty), by supplier
-- and settlement date. fstrSalePerson is the buyer of the supplier card. A plain SQL function:
-- the list's statement plans it inside and reads it through a cursor from the index in its order.
create or replace function SP_Cggl_Rpt_Whk(sid varchar default '', stype varchar default '', JzDate varchar default '')
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp, fstrSupplyID varchar, fstrSupplyName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp,
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp) as $$
    select o.DJH::varchar, o.fstrsType::varchar, o.fdatMakeDate::timestamp, o.fstrSupplyID::varchar,
           o.fstrSupplyName::varchar, o.fdblBillMoney::numeric, o.fdblwq::numeric, p.fstrCgName::varchar,
           o.fstrFkModeID::varchar, o.fdatjsDate::timestamp, o.fstrMakePerson::varchar, o.fstrCheckPerson::varchar,
           o.fdatCheckDate::timestamp
      from Cwgl_YfkOpenItem o
      left join Supply p on p.fstrSupplyID = o.fstrSupplyID
     where o.fstrBasis = case when trim(coalesce(stype, '')) = '采购发票' then '采购发票' else '采购入库' end
       and (trim(coalesce(sid, '')) = '' or o.fstrSupplyID = trim(coalesce(sid, '')))
       and o.fdatjsDate < coalesce(cast(nullif(trim(JzDate), '') as date), current_date) + 1
     order by o.fstrBasis, o.fstrSupplyID, o.fdatjsDate, o.DJH;
$$ language sql stable;
