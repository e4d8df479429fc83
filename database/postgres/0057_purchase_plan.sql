-- The material needs of job tickets that purchase orders can take: per ticket, material and size,
-- the ticket's material rows and the post-press rows that name a material, leaving out rows
-- marked dealt with (fbitShow) and needs already on an audited purchase order line of that
-- ticket and material; tickets made between the two days (both included) when given. fstr1 is
-- the material's usual supplier, whose name is fstrSupplyName.
create or replace function SP_Scgl_GetGzdOrderMat(startdate timestamp default null, enddate timestamp default null)
returns table (fstrProductid varchar, fstrProductName varchar, fstrProductStyle varchar, fstrProductunit varchar,
               fdblQty numeric, fdblKc numeric, fstr1 varchar, fstrSupplyName varchar, fstr2 varchar,
               fdatjhdate timestamp, i integer, fstrDefine varchar, fstrorder varchar) as $$
    select n.pid, n.pname, n.style, n.unit, n.qty,
           coalesce((select sum(v.fdblJs) from Kcgl_StockLedger_View v
                      where v.fstrProductID = n.pid and v.fstrProductStyle = n.style), 0),
           cast(coalesce(p.FstrCgSupplyId, '') as varchar), cast(coalesce(p.FstrCgSupplyName, '') as varchar),
           n.gzd, n.jhdate,
           cast(row_number() over (order by n.gzd, n.pid, n.style) as integer), cast('' as varchar), n.manual
      from (select r.pid, max(r.pname) as pname, r.style, max(r.unit) as unit, sum(r.qty) as qty,
                   w.GZD as gzd, max(w.fdatFinishDate) as jhdate, max(coalesce(w.fstrManualID, '')) as manual
              from (select d.GZD, cast(trim(d.fstrProductID) as varchar) as pid, d.fstrProductName as pname,
                           cast(coalesce(d.fstrProductStyle, '') as varchar) as style, d.fstrproductUnit as unit,
                           coalesce(d.fdblProductQuantity, 0) as qty
                      from WorkBillDetail d
                     where trim(coalesce(d.fstrProductID, '')) <> '' and coalesce(d.fbitShow, 0) = 0
                    union all
                    select g.GZD, cast(trim(g.fstrProductId) as varchar), g.fstrProductName,
                           cast(coalesce(g.fstrProductStyle, '') as varchar), g.fstrproductUnit,
                           coalesce(g.fdblProductQuantity, 0)
                      from WorkbillGx g
                     where trim(coalesce(g.fstrProductId, '')) <> '' and coalesce(g.fbitShow, 0) = 0) r
              join WorkBillMaster w on w.GZD = r.GZD
             where (startdate is null or w.fdatMakeDate >= cast(startdate as date))
               and (enddate is null or w.fdatMakeDate < cast(enddate as date) + 1)
               and not exists (select 1 from StockOrderDetail o join StockOrderMaster om on om.SOD = o.SOD
                                where coalesce(om.fbitIsCheck, 0) <> 0 and o.FstrsrcID = r.GZD
                                  and trim(o.fstrProductID) = r.pid)
             group by w.GZD, r.pid, r.style) n
      left join Product p on p.fstrProductID = n.pid
     order by n.gzd, n.pid, n.style
$$ language sql stable;

-- The audit function of XZD (internal cooperation notes). Auditing asks the approval models: a
-- model that applies leaves the note open and its text in returnstr; else the note takes the
-- flag, the checker and the check date. Un-auditing clears all three and withdraws the note's
-- approvals. The note is locked first: a second audit, or an un-audit of an open note, changes
-- nothing and answers 1. Nothing is booked.
create function SP_CALC_XZD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    checked boolean;
begin
    returnstr := '';
    select coalesce(fbitIsCheck, 0) <> 0 into checked from Scgl_XzDMaster where XZD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    perform audit_period_guard('Scgl_XzDMaster', 'XZD', flag, djh, checkdate);
    if flag = '1' then
        if checked then
            return_value := 1;
            return;
        end if;
        returnstr := approval_models('XZD', djh, checkperson, kjqj, '{}'::jsonb, 'Scgl_XzDMaster', null);
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
        update Scgl_XzDMaster set fbitIsCheck = 1, fstrCheckPerson = checkperson, fdatCheckDate = checkdate
         where XZD = djh;
    elsif flag = '0' then
        if not checked then
            return_value := 1;
            return;
        end if;
        update Scgl_XzDMaster set fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null where XZD = djh;
        perform approval_withdraw(djh);
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(flag, '');
    end if;
    return_value := 0;
end
$$ language plpgsql;
