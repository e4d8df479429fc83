-- Material requisitions on the server: the requisition line view, the serial of each type, the
-- audit function and the job-ticket material needs of requisitions and purchase orders (see
-- ../tables/0027_requisition.sql and README.md, Requisitions).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per requisition line with its bill's header; fdstr1 is the line's job ticket.
create view Kcgl_LLD_View as
select m.LLD, m.fstrManualID, m.fstr1 as fstrSerial, m.fbitRedOrBlue, m.fbitIsCheck, m.fbitPrint, m.fstrWorkPeriod,
       m.fdatCheckDate, m.fdatMakedate, m.fstrMakePerson, m.fstrCheckPerson, m.fstrDrawMatId, m.fstrDrawMatName,
       m.FstrStockDepartName, m.fstrFLName, m.fstrMemo as fstrBillMemo,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fdbl5, d.fstr5,
       d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney, d.fstrWarehouseID,
       d.fstrWarehouseName, d.fstrjch, d.fstrXh, d.fstrWorkBillID, d.fstrMemo, d.fstrxsdd, d.fstrcogm, d.fstrslx,
       d.fdblxs1, d.fstr1 as fdstr1
  from DrawMatMaster m
  join DrawMatDetail d on d.LLD = m.LLD;

-- A bill stored without a serial takes the next one of its type ("000000" first). The counter
-- row is updated in the storing transaction, so two bills saved at once never share a serial;
-- a type without a counter row starts after the highest serial its bills already have.
create function DrawMatMaster_Serial() returns trigger as $$
declare
    n integer;
    kind varchar := coalesce(NEW.fstrManualID, '');
begin
    if coalesce(trim(NEW.fstr1), '') <> '' then
        return NEW;
    end if;
    insert into DrawMatSerial (fstrManualID, fintNext)
    select kind, coalesce(max(cast(fstr1 as bigint)) + 1, 0)
      from DrawMatMaster
     where coalesce(fstrManualID, '') = kind and fstr1 ~ '^[0-9]{1,18}$'
    on conflict (fstrManualID) do nothing;
    update DrawMatSerial set fintNext = fintNext + 1 where fstrManualID = kind returning fintNext - 1 into n;
    NEW.fstr1 := right('000000' || n::text, greatest(6, length(n::text)));
    return NEW;
end
$$ language plpgsql;

-- Audit of a requisition or material return, in the caller's one transaction. Auditing books
-- one movement per line with a material into the stock ledger: out (negative) for a
-- requisition, in for a return (fbitRedOrBlue = 1); quantity in the base unit, count in the
-- line's unit, value at the price fixed at save, dated the check date. With option YbszCbm4
-- ("库存不足限制领料") on, an issue that would take the stock of a material, size, custom item
-- and warehouse below 0 is refused, checked under a lock per material, so two requisitions of
-- the last sheets audited at once cannot both pass. The stock is the ledger's (opening stock plus
-- movements), read from its two tables so the movements' index on material and size serves it.
-- Un-auditing deletes the bill's movements.
create function SP_CALC_LLD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m DrawMatMaster;
    sign integer;
    short record;
    pid varchar;
begin
    returnstr := '';
    select * into m from DrawMatMaster where LLD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    sign := case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else -1 end;
    if flag = '1' then
        returnstr := approval_models('LLD', djh, checkperson, kjqj,
                                     jsonb_build_object('单据总额(元)',
                                         coalesce((select sum(abs(coalesce(fdblProductMoney, 0))) from DrawMatDetail
                                                    where LLD = djh), 0)),
                                     'DrawMatMaster', 'fstrWorkPeriod');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
        if sign < 0 and coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm4'), '') = '-1' then
            for pid in select distinct trim(fstrProductID) from DrawMatDetail
                        where LLD = djh and trim(coalesce(fstrProductID, '')) <> '' order by 1 loop
                perform pg_advisory_xact_lock(hashtext('LLD:' || pid));
            end loop;
            select b.fstrProductID, b.fstrProductName into short
              from (select trim(d.fstrProductID) as fstrProductID, max(d.fstrProductName) as fstrProductName,
                           coalesce(trim(d.fstrProductStyle), '') as style, coalesce(trim(d.fstrmlbh), '') as define,
                           coalesce(trim(d.fstrWarehouseID), '') as ohid,
                           sum(coalesce(d.fdblProductQuantity, 0)) as q
                      from DrawMatDetail d
                     where d.LLD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
                     group by 1, 3, 4, 5) b
             where b.q > 0
               and coalesce((select sum(s.fdblQcsl) from StockInit s
                              where s.FSTRPRODUCTID = b.fstrProductID and coalesce(s.fstrproductstyle, '') = b.style
                                and coalesce(s.fstr1, '') = b.define and coalesce(s.fstrOhID, '') = b.ohid), 0)
                 + coalesce((select sum(k.fdblSl) from Kcgl_CalcKc k
                              where k.fstrProductID = b.fstrProductID and k.fstrProductStyle = b.style
                                and coalesce(k.fstrDefine, '') = b.define and coalesce(k.fstrOhID, '') = b.ohid), 0)
                 - b.q < -0.000001
             limit 1;
            if found then
                returnstr := '库存不足,不能审核:' || coalesce(short.fstrProductName, short.fstrProductID);
                return_value := 1;
                return;
            end if;
        end if;
    end if;
    return_value := audit_bill('DrawMatMaster', 'LLD', 'fstrWorkPeriod', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                 fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)
        select 'LLD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrWarehouseID), ''), d.fstrWarehouseName,
               sign * coalesce(d.fdblProductQuantity, 0), sign * coalesce(d.fdbl5, 0), d.fdblProductPrice,
               sign * abs(coalesce(d.fdblProductMoney, 0))
          from DrawMatDetail d
         where d.LLD = djh and trim(coalesce(d.fstrProductID, '')) <> ''
         order by d.fintOrder;
    else
        delete from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;

-- The material needs of one job ticket for a requisition: one row per material line of the
-- ticket, with its part (fstrbj), whether the customer supplies it (fbitll) and the machine of
-- the part's printing row (fstrJt).
create function SP_Scgl_GetGzdLlMat(GZD varchar)
returns table (gzd varchar, fstrProductID varchar, fstrProductName varchar, fstrProductStyle varchar,
               fstrproductUnit varchar, fdblQty numeric, fstrJt varchar, fbitll boolean, fstrdefine varchar,
               fstrbj varchar) as $$
    select d.GZD, trim(d.fstrProductID), d.fstrProductName, coalesce(d.fstrProductStyle, ''),
           d.fstrproductUnit, coalesce(d.fdblProductQuantity, 0),
           coalesce((select p.Fstrjt from WorkBillPGx p where p.GZD = d.GZD and p.fstrBj = d.Fstr2
                      order by p.fintOrder limit 1), ''),
           coalesce(d.fbitFw, 0) <> 0 or coalesce(d.Fstr1, '') = '客户来料',
           cast('' as varchar), coalesce(d.Fstr2, '')
      from WorkBillDetail d
     where d.GZD = SP_Scgl_GetGzdLlMat.GZD and trim(coalesce(d.fstrProductID, '')) <> ''
     order by d.fintOrder, d.fintID
$$ language sql stable;

-- The material needs of job tickets that purchase orders can take: per ticket and material,
-- the ticket's material lines not marked dealt with (fbitShow) and not yet on an audited purchase
-- order line of that ticket and material; tickets made between the two dates when given.
create function SP_Scgl_GetGzdOrderMat(startdate timestamp default null, enddate timestamp default null)
returns table (fstrProductid varchar, fstrProductName varchar, fstrProductStyle varchar, fstrProductunit varchar,
               fdblQty numeric, fdblKc numeric, fstr1 varchar, fstrSupplyName varchar, fstr2 varchar,
               fdatjhdate timestamp, i integer, fstrDefine varchar, fstrorder varchar) as $$
    select n.pid, n.pname, n.style, n.unit, n.qty,
           coalesce((select sum(v.fdblJs) from Kcgl_StockLedger_View v
                      where v.fstrProductID = n.pid and v.fstrProductStyle = n.style), 0),
           n.part, coalesce(p.FstrCgSupplyName, ''), n.gzd, n.jhdate,
           cast(row_number() over (order by n.gzd, n.pid, n.style) as integer), cast('' as varchar), n.manual
      from (select trim(d.fstrProductID) as pid, max(d.fstrProductName) as pname,
                   coalesce(d.fstrProductStyle, '') as style, max(d.fstrproductUnit) as unit,
                   sum(coalesce(d.fdblProductQuantity, 0)) as qty, max(coalesce(d.Fstr2, '')) as part,
                   w.GZD as gzd, max(w.fdatFinishDate) as jhdate, max(coalesce(w.fstrManualID, '')) as manual
              from WorkBillDetail d
              join WorkBillMaster w on w.GZD = d.GZD
             where trim(coalesce(d.fstrProductID, '')) <> '' and coalesce(d.fbitShow, 0) = 0
               and (startdate is null or w.fdatMakeDate >= cast(startdate as date))
               and (enddate is null or w.fdatMakeDate < cast(enddate as date) + 1)
               and not exists (select 1 from StockOrderDetail o join StockOrderMaster om on om.SOD = o.SOD
                                where coalesce(om.fbitIsCheck, 0) <> 0 and o.FstrsrcID = d.GZD
                                  and trim(o.fstrProductID) = trim(d.fstrProductID))
             group by w.GZD, trim(d.fstrProductID), coalesce(d.fstrProductStyle, '')) n
      left join Product p on p.fstrProductID = n.pid
     order by n.gzd, n.pid, n.style
$$ language sql stable;

-- The stock that requisitions can issue, with the part of the job ticket a custom item names.
create or replace function SP_Stor_Rpt_DrawMatStorList()
returns table (fstrproductid varchar, fstrproductNAME text, fstrProductUnit text, fstrproductstyle varchar,
               fstrunit text, fstrPPname text, fstrOhid varchar, fstrOhName varchar, fstrdefine varchar,
               fstrbj text, qmjs numeric, qmsl numeric) as $$
    select l.fstrproductid, l.fstrproductname, l.fstrProductUnit, l.fstrproductstyle, l.fstrunit, l.fstrPPname,
           l.fstrOhid, l.fstrOhName, l.fstrdefine,
           coalesce((select cast(d.Fstr2 as text) from WorkBillDetail d
                      where l.fstrdefine <> '' and d.GZD = l.fstrdefine and trim(d.fstrProductID) = l.fstrproductid
                      order by d.fintOrder limit 1), ''),
           l.qmjs, l.qmsl
      from Kcgl_StockList(localtimestamp, null) l
     where l.qmsl > 0 or l.qmjs > 0
     order by l.fstrproductid, l.fstrproductstyle
$$ language sql stable;

-- Last in the file: the script reader takes a trigger statement up to its end.
create trigger DrawMatMaster_Serial before insert on DrawMatMaster
    for each row execute function DrawMatMaster_Serial();
