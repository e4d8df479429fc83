-- Stock, price and cost functions over the stock ledger (see ../tables/0013_stock_ledger.sql
-- and README.md, Stock ledger).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Stock at the end of a day: the ledger rows dated before the next day, summed per material,
-- size, custom item and warehouse. p_pid limits it to one material (all when null). The
-- simple edition runs the same statement in the program (StockAtDateSql).
create function Kcgl_StockAt(p_date timestamp, p_pid varchar default null)
returns table (fstrProductID varchar, fstrProductStyle varchar, fstrDefine varchar, fstrOhID varchar,
               fstrOhName varchar, fstrUnit varchar, fdblSl numeric, fdblJs numeric, fdblMoney numeric) as $$
    select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID,
           max(v.fstrOhName), max(v.fstrUnit), sum(v.fdblSl), sum(v.fdblJs), sum(v.fdblMoney)
      from Kcgl_StockLedger_View v
     where v.fdatDate < cast(coalesce(p_date, localtimestamp) as date) + 1
       and (p_pid is null or v.fstrProductID = p_pid)
     group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID
$$ language sql stable;

-- The stock list with names and units: one row per material, size, custom item and warehouse,
-- the unit of the stock row or else the material base unit.
create function Kcgl_StockList(p_date timestamp, p_pid varchar default null)
returns table (fstrproductid varchar, fstrproductname text, fstrProductUnit text, fstrPPname text,
               fstrParentProduct text, fstrproductstyle varchar, fstrdefine varchar, fstrOhid varchar,
               fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric) as $$
    select s.fstrProductID, p.fstrProductName, p.fstrProductUnit, p.fstrparentproductname, p.fstrParentProduct,
           s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit), s.fdblJs, s.fdblSl
      from Kcgl_StockAt(p_date, p_pid) s
      join Product p on p.fstrProductID = s.fstrProductID
$$ language sql stable;

-- Material stock of one size at a date, in the count (js) and in the base unit (sl); null
-- when the material has no stock row of that size.
create function SP_KC_GetCurSlByID(STARTDATE timestamp, pid varchar, pStyle varchar,
                                   inout js numeric default null, inout sl numeric default null) as $$
begin
    select sum(s.fdblJs), sum(s.fdblSl) into js, sl
      from Kcgl_StockAt(STARTDATE, pid) s
     where s.fstrProductStyle = coalesce(pStyle, '');
end
$$ language plpgsql stable;

-- The same for one custom item.
create function SP_KC_GetCurSlByDefineID(STARTDATE timestamp, pid varchar, pStyle varchar, define varchar,
                                         inout js numeric default null, inout sl numeric default null) as $$
begin
    select sum(s.fdblJs), sum(s.fdblSl) into js, sl
      from Kcgl_StockAt(STARTDATE, pid) s
     where s.fstrProductStyle = coalesce(pStyle, '') and s.fstrDefine = coalesce(define, '');
end
$$ language plpgsql stable;

-- The same in one warehouse.
create function SP_Stor_Opr_MatStorById(STARTDATE timestamp, ckid varchar, pid varchar, pStyle varchar,
                                        define varchar, inout js numeric default null,
                                        inout sl numeric default null) as $$
begin
    select sum(s.fdblJs), sum(s.fdblSl) into js, sl
      from Kcgl_StockAt(STARTDATE, pid) s
     where s.fstrProductStyle = coalesce(pStyle, '') and s.fstrDefine = coalesce(define, '')
       and s.fstrOhID = coalesce(ckid, '');
end
$$ language plpgsql stable;

-- Finished-goods stock of an item, size and custom item at a date: its audited movements.
create function SP_KC_GetCurCPSlByDefineID(STARTDATE timestamp, pid varchar, pStyle varchar, define varchar,
                                           inout sl numeric default null) as $$
begin
    select sum(coalesce(m.fdblSl, 0)) into sl
      from Kcgl_CalcCPKc m
     where m.fstrProductID = pid
       and coalesce(m.fstrProductStyle, '') = coalesce(pStyle, '')
       and coalesce(m.fstrDefine, '') = coalesce(define, '')
       and m.fdatDate < cast(coalesce(STARTDATE, localtimestamp) as date) + 1;
end
$$ language plpgsql stable;

-- The customer contract price of an item for a quantity on a day: the newest price valid on
-- that day whose minimum quantity the order reaches (the highest such minimum); null when the
-- customer has none.
create function SP_Customer_GetPrice(CUSTOMERID varchar, productid varchar, makeDate timestamp,
                                     Qty numeric, inout sPrice numeric default 0) as $$
begin
    select c.fdblPrice into sPrice
      from Sale_CustomerPrice c
     where c.fstrCustomerID = CUSTOMERID and c.fstrProductID = productid
       and (c.fdatStart is null or c.fdatStart < cast(coalesce(makeDate, localtimestamp) as date) + 1)
       and coalesce(c.fdblMinQty, 0) <= coalesce(Qty, 0)
     order by c.fdatStart desc nulls last, coalesce(c.fdblMinQty, 0) desc, c.fintID desc
     limit 1;
end
$$ language plpgsql stable;

-- The supplier price of a material: the first optional-supplier row of the pair, and when it
-- has no price (or there is none) the material purchase price.
create function SP_Supply_GetPrice(SupplyID varchar, productid varchar, inout Price numeric default null) as $$
begin
    Price := (select ps.fdblProductPrice from ProductSupply ps
               where ps.fstrproductid = SP_Supply_GetPrice.productid and ps.fstrSupplyid = SP_Supply_GetPrice.SupplyID
               order by ps.fintID limit 1);
    if coalesce(Price, 0) = 0 then
        Price := (select p.fstrProductInPrice from Product p where p.fstrProductID = SP_Supply_GetPrice.productid);
    end if;
end
$$ language plpgsql stable;

-- The material price: the price of its newest audited purchase receipt, else its purchase
-- price; null when it has neither.
create function SP_Cwgl_Opr_GetMatPrice(ProductID varchar, inout sprice numeric default null) as $$
begin
    sprice := (select m.fdblPrice from Kcgl_CalcKc m
                where m.fstrProductID = SP_Cwgl_Opr_GetMatPrice.ProductID and m.fstrBillType = 'RKD'
                  and m.fdblSl > 0 and m.fdblPrice is not null
                order by m.fdatDate desc, m.fintID desc limit 1);
    if sprice is null then
        sprice := (select p.fstrProductInPrice from Product p where p.fstrProductID = SP_Cwgl_Opr_GetMatPrice.ProductID);
    end if;
end
$$ language plpgsql stable;

-- The cost price of a material (moving average): once it has an audited purchase receipt, the
-- value of its stock divided by the quantity, over every size and warehouse (issues are valued
-- at this price when audited, so the average moves with receipts only); when the stock is not
-- above 0, the newest receipt price. Without receipts, its purchase price. KCQTY, the quantity
-- to be issued, does not change an average price.
create function SP_Final_Opr_GetMatCostPrice(matID varchar, KCQTY numeric default 0,
                                             inout Price numeric default null) as $$
declare
    v_sl numeric;
    v_money numeric;
begin
    if exists (select 1 from Kcgl_CalcKc m
                where m.fstrProductID = matID and m.fstrBillType = 'RKD' and m.fdblSl > 0) then
        select sum(v.fdblSl), sum(v.fdblMoney) into v_sl, v_money
          from Kcgl_StockLedger_View v where v.fstrProductID = matID;
        if coalesce(v_sl, 0) > 0 then
            Price := round(v_money / v_sl, 6);
        else
            Price := (select m.fdblPrice from Kcgl_CalcKc m
                       where m.fstrProductID = matID and m.fstrBillType = 'RKD' and m.fdblSl > 0
                       order by m.fdatDate desc, m.fintID desc limit 1);
        end if;
    else
        Price := (select p.fstrProductInPrice from Product p where p.fstrProductID = matID);
    end if;
end
$$ language plpgsql stable;

-- The material picker: the stock of one material at a date per size, warehouse and custom
-- item, rows without stock included (a size just registered shows at once).
create function SP_Stor_Rpt_StorSetByID(CURRDATE timestamp, PID varchar)
returns table (fstrproductstyle varchar, fstrohname varchar, fstrOhid varchar, fstrdefine varchar,
               fstrShowUnit text, Fdbljs numeric, fdblsl numeric) as $$
    select l.fstrproductstyle, l.fstrOhName, l.fstrOhid, l.fstrdefine, l.fstrunit, l.qmjs, l.qmsl
      from Kcgl_StockList(CURRDATE, PID) l
     order by l.fstrproductstyle, l.fstrOhid, l.fstrdefine
$$ language sql stable;

-- The stock list at a date: the rows with stock, of one material, category (code prefix) and
-- warehouse when given (empty texts: all).
create function SP_Stor_Rpt_MatStorList(ipid varchar default '', ipsortid varchar default '',
                                        ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrdefine varchar,
               fstrOhid varchar, fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric) as $$
    select l.fstrproductid, l.fstrproductname, l.fstrproductstyle, l.fstrdefine, l.fstrOhid, l.fstrOhName,
           l.fstrunit, l.qmjs, l.qmsl
      from Kcgl_StockList(ENDDATE, nullif(ipid, '')) l
     where (coalesce(ipsortid, '') = '' or l.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or l.fstrOhid = ickid)
       and (l.qmsl > 0 or l.qmjs > 0)
$$ language sql stable;

-- The stock that requisitions can issue: the rows with stock today.
create function SP_Stor_Rpt_DrawMatStorList()
returns table (fstrproductid varchar, fstrproductNAME text, fstrProductUnit text, fstrproductstyle varchar,
               fstrunit text, fstrPPname text, fstrOhid varchar, fstrOhName varchar, fstrdefine varchar,
               fstrbj text, qmjs numeric, qmsl numeric) as $$
    select l.fstrproductid, l.fstrproductname, l.fstrProductUnit, l.fstrproductstyle, l.fstrunit, l.fstrPPname,
           l.fstrOhid, l.fstrOhName, l.fstrdefine, cast('' as text), l.qmjs, l.qmsl
      from Kcgl_StockList(localtimestamp, null) l
     where l.qmsl > 0 or l.qmjs > 0
     order by l.fstrproductid, l.fstrproductstyle
$$ language sql stable;
