-- Finished-goods stock counts (CCP) and product scrap (BFD) on the server: the book stock a
-- count loads, the two line views of the registers and the two audit functions (see
-- ../tables/0044_product_count_scrap.sql and README.md, Stock ledger).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The finished-goods stock at the end of day CURDATE, one row per customer, product, size and
-- custom item whose stock is not zero, summed over the warehouses: the opening rows plus the
-- audited movements up to that day. ckid names the warehouse in the caller's form ("0": all);
-- product stock is kept and counted over all warehouses, so every value gives the same rows.
create function SP_KC_CurrCpPdSet(CURDATE timestamp, ckid varchar)
returns table (fstrcustomerid varchar, fstrcustomername varchar, fstrproductid varchar, fstrproductname varchar,
               fstrproductstyle varchar, fstrproductunit varchar, fstrdefine varchar, qmsl numeric) as $$
begin
    return query
    select s.customer::varchar, coalesce(max(c.fstrCustomerName), '')::varchar, s.item::varchar,
           coalesce(max(p.fstrCpName), max(s.name), '')::varchar, s.style::varchar,
           coalesce(max(p.fstrCpUnit), max(s.unit), '')::varchar, s.define::varchar, sum(s.qty)::numeric
      from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,
                   coalesce(trim(i.fstrproductstyle), '') as style, coalesce(trim(i.fstrdefine), '') as define,
                   coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name, i.fstrProductunit as unit
              from CpStockInit i
             where trim(coalesce(i.fstrProductID, '')) <> ''
            union all
            select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),
                   coalesce(trim(k.fstrDefine), ''), coalesce(k.fdblSl, 0), null, null
              from Kcgl_CalcCPKc k
             where trim(coalesce(k.fstrProductID, '')) <> ''
               and k.fdatDate < cast(coalesce(CURDATE, localtimestamp) as date) + 1) s
      left join Customer c on c.fstrCustomerID = s.customer
      left join Base_CpName p on p.fstrCpid = s.item
     group by s.customer, s.item, s.style, s.define
    having sum(s.qty) <> 0
     order by 1, 3, 5, 7;
end
$$ language plpgsql stable;

-- One row per count line with its bill's header, under the names the count register reads:
-- fddbl1 the book stock, fddbl2 the difference, fdstr5 the custom item, fdstrMemo the line's remark.
create view Kcgl_CCP_View as
select m.CCP, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrstatus, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstrmemo, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstrProductID,
       d.fstrProductName, d.fstrProductStyle, d.fstr5 as fdstr5, d.fstrProductUnit, d.FDBL1 as fddbl1,
       d.fdblProductQuantity, d.fdbl2 as fddbl2, d.fstrMemo as fdstrMemo
  from Kcgl_CpPDMaster m
  join Kcgl_CpPDDetail d on d.CCP = m.CCP;

-- One row per scrap line with its bill's header: fdstrMemo the reason, fstrMemo the bill's remark.
create view Kcgl_BFD_View as
select m.BFD, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrstatus, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstrmemo as fstrMemo, d.fstr1 as fdstr1, d.fstr2 as fdstr2,
       d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstr5 as fdstr5, d.fdblProductQuantity,
       d.fstrProductUnit, d.fdblProductMoney, d.fstrMemo as fdstrMemo
  from Kcgl_CpbfMaster m
  join Kcgl_CpbfDetail d on d.BFD = m.BFD;

-- Confirm (flag 1) and un-confirm (flag 0) of a product count, in the caller's one transaction,
-- the count locked. Confirming refuses a confirmed count, then books one movement per counted
-- line with a product: the difference shown, counted less the book stock loaded (a line typed
-- without book stock counts from 0), for the line's customer, product, size and custom item,
-- without a warehouse and without a value. A line never counted (NULL) books nothing; a counted
-- 0 writes its book stock down. Un-confirming removes the count's movements.
create function SP_CALC_CCP(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Kcgl_CpPDMaster;
begin
    returnstr := '';
    select * into m from Kcgl_CpPDMaster where CCP = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' and coalesce(m.fbitIsCheck, 0) <> 0 then
        returnstr := '单据已审核';
        return_value := 1;
        return;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    return_value := audit_bill('Kcgl_CpPDMaster', 'CCP', 'fstrstatus', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'CCP', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), trim(coalesce(d.fstr1, '')), '',
               d.fdblProductQuantity - coalesce(d.FDBL1, 0), 0
          from Kcgl_CpPDDetail d
         where d.CCP = djh and trim(coalesce(d.fstrProductID, '')) <> '' and d.fdblProductQuantity is not null
           and d.fdblProductQuantity - coalesce(d.FDBL1, 0) <> 0
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'CCP' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;

-- Audit (flag 1) and un-audit (flag 0) of a product scrap, in the caller's one transaction, the
-- bill locked. Auditing refuses an audited bill, then books one outbound movement per line with
-- a product and a quantity (customer fstr1, product, size, custom item fstr5, warehouse; value
-- the line's money, negative). Un-auditing removes them.
create function SP_CALC_BFD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m Kcgl_CpbfMaster;
begin
    returnstr := '';
    select * into m from Kcgl_CpbfMaster where BFD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' and coalesce(m.fbitIsCheck, 0) <> 0 then
        returnstr := '单据已审核';
        return_value := 1;
        return;
    elsif flag = '0' and coalesce(m.fbitIsCheck, 0) = 0 then
        returnstr := '单据未审核';
        return_value := 1;
        return;
    end if;
    return_value := audit_bill('Kcgl_CpbfMaster', 'BFD', 'fstrstatus', flag, djh, checkperson, checkdate);
    if return_value <> 0 then
        return;
    end if;
    if flag = '1' then
        insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,
                                   fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney)
        select 'BFD', djh, d.fintOrder, checkdate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''),
               coalesce(trim(d.fstr5), ''), trim(coalesce(d.fstr1, '')), coalesce(trim(d.fstrckid), ''),
               -d.fdblProductQuantity, -coalesce(d.fdblProductMoney, 0)
          from Kcgl_CpbfDetail d
         where d.BFD = djh and trim(coalesce(d.fstrProductID, '')) <> '' and coalesce(d.fdblProductQuantity, 0) <> 0
         order by d.fintOrder;
    else
        delete from Kcgl_CalcCPKc where fstrBillType = 'BFD' and fstrBillNo = djh;
    end if;
end
$$ language plpgsql;
