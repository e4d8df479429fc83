-- Uncleared receivables of a customer at EndDate (StartDate, when given, keeps items made on or
-- after it).
create or replace function SP_Final_Rpt_ARPhaseAnalysiseDetail(stype varchar, cid varchar, StartDate varchar, EndDate varchar)
returns table (DJH varchar, fstrsType varchar, fdatMakeDate timestamp(0), fstrCustomerID varchar, fstrCustomerName varchar,
               fdblBillMoney numeric, fdblwq numeric, fstrSalePerson varchar, fstrFkModeID varchar, fdatjsDate timestamp(0),
               fstrMakePerson varchar, fstrCheckPerson varchar, fdatCheckDate timestamp(0), fstr1 varchar, fstr2 varchar,
               fdbl1 numeric, fdbl2 numeric) as $$
    select i.*
      from cwgl_ar_open_items(stype, cid, coalesce(nullif(trim(EndDate), '')::date, current_date)) i
     where nullif(trim(coalesce(StartDate, '')), '') is null or i.fdatMakeDate >= trim(StartDate)::date
     order by i.fdatMakeDate, i.DJH;
$$ language sql stable;
