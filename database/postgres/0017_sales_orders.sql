-- Sales orders on the server: the order-line view, the audit function, the binding of staged
-- content at save, the removal of an order's content and the customer's receivable figures
-- (see README.md, Sales orders and Receivables).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per order line with its header.
create view Sale_YWD_View as
select m.YWD, d.fintOrder, m.fbitIsCheck, m.fdatMakeDate, m.fstrMakePerson, m.fdatCheckDate,
       m.fstrCustomerID, m.fstrCustomerName, m.fstr3, m.fstrBaseRMBType, m.fstr5,
       d.FstrproductId, d.fstrPrintName, d.fstrPrintStyle, d.fstrPrintUnit, d.fstrPrintQuantity,
       d.fdblPrintPrice, d.fdblMoney, m.fdatJhDate, d.fdblsendSl, d.fdblxs2,
       d.fstr1 as fDstr1, d.fstr2 as Fdstr2, d.fstrgz, d.fstrdz, d.fstr3 as fdstr3, d.fdbl4 as fddbl4
  from OperationMaster m
  join OperationDetail d on d.YWD = m.YWD;

-- The connection session that staged order content belongs to: the backend and its start, so
-- a later connection that reuses the process id is another session.
create function order_content_session() returns varchar as $$
    select pg_backend_pid()::text || '@' || coalesce((select extract(epoch from backend_start)::bigint::text
                                                        from pg_stat_activity where pid = pg_backend_pid()), '');
$$ language sql stable;

-- Quantity taken into sales orders of each quotation line the order names: the audited order
-- lines' quantities, plus what a manual close of the quotation line keeps apart in its own
-- column fdblWqClose (when the quotation table has it). Does nothing while the quotation table
-- is not installed.
create function recompute_quote_taken(p_ywd varchar) returns void as $$
declare
    closecol boolean;
begin
    if to_regclass('bgjdetail') is null then
        return;
    end if;
    select exists (select 1 from information_schema.columns
                    where table_schema = current_schema() and table_name = 'bgjdetail' and column_name = 'fdblwqclose')
      into closecol;
    execute format(
        'update bgjdetail b set fdbl1 = coalesce((select sum(d.fstrPrintQuantity) from OperationDetail d '
        || 'join OperationMaster m on m.YWD = d.YWD where coalesce(m.fbitIsCheck, 0) <> 0 '
        || 'and d.fstr3 = b.bgj and d.fdbl4 = b.fintorder), 0)%s '
        || 'where exists (select 1 from OperationDetail o where o.YWD = $1 and o.fstr3 = b.bgj and o.fdbl4 = b.fintorder)',
        case when closecol then ' + coalesce(b.fdblwqclose, 0)' else '' end)
        using p_ywd;
end
$$ language plpgsql;

-- Audit ("1") and un-audit ("0") of a sales order. Before auditing it asks the approval
-- evaluation; an answer hands the order to approval instead.
create function SP_CALC_YWD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m OperationMaster;
    limitmoney numeric;
    receivable numeric;
begin
    returnstr := '';
    select * into m from OperationMaster where YWD = djh for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        select coalesce(fdblwarningMoney, 0) into limitmoney from Customer where fstrCustomerID = m.fstrCustomerID;
        select coalesce(QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(m.fstrCustomerID, to_char(coalesce(checkdate, now()), 'YYYY-MM-DD'), '销售发票');
        returnstr := approval_models('YWD', djh, checkperson, kjqj,
            jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0),
                               '单据折扣(%)', coalesce(m.fdbl3, 0),
                               '偏离信用限额(元)', coalesce(receivable, 0) + coalesce(m.fdblBillMoney, 0) - coalesce(limitmoney, 0)),
            'OperationMaster', 'fstr5');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    end if;
    return_value := audit_bill('OperationMaster', 'YWD', 'fstr5', flag, djh, checkperson, checkdate);
    if return_value = 0 then
        update OperationMaster set fintVersion = coalesce(fintVersion, 0) + 1 where YWD = djh;
        perform recompute_quote_taken(djh);
    end if;
end
$$ language plpgsql;

-- Binds the content staged in this user's connection session to the saved order, inside the
-- save's transaction, after its lines are written. Each order line that came from a quotation
-- line (fstr3, fdbl4) for which content is staged gets that content in place of its own;
-- content of line numbers the order no longer has is dropped; the session's staging is
-- cleared. BJD is not used: every line names its own source.
create function SP_Sale_Opr_UpYWDGx(BJD varchar, YWD varchar, UID varchar, out return_value integer) as $$
declare
    sess varchar := order_content_session();
    no varchar := trim(SP_Sale_Opr_UpYWDGx.YWD);
    l record;
begin
    for l in select d.fintOrder::text as xh, d.fstr3 as src, trim(to_char(d.fdbl4, 'FM999999990')) as srcxh
               from OperationDetail d
              where d.YWD = no and coalesce(d.fstr3, '') <> ''
                and exists (select 1 from Sale_YWDControlGx s where s.YWD = '' and s.fstrUserId = UID
                               and s.fstrSession = sess and s.fstrBJD = d.fstr3
                               and s.fstrBJDXh = trim(to_char(d.fdbl4, 'FM999999990')))
    loop
        delete from Sale_YWDControlGx c where c.YWD = no and c.fstrYWDXh = l.xh;
        delete from Sale_YWDGx g where g.YWD = no and g.fstrYWDXh = l.xh;
        insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fstr1, Fstr2, fstr3, fstr4, fstr5, fstr6, fstr7, fstr8,
               fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, Fdbl1, Fdbl2, fdbl3, fdbl4, fdbl5, fdbl6,
               fdbl7, fdbl8, fdbl9, fdbl10, fdbl11, fdbl12, fdbl13, fdbl14, fdbl15, fdbl16, fdbl17, fdbl18,
               fdblYsQty1, fdblYsQty2, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4,
               fdblMatQty5, fdblMatQty6, fdblMatQty7, fdblMatQty8, fdblMatQty9, fstrMemo, fstrBJD, fstrBJDXh)
        select no, l.xh, fstrBj, Fstr1, Fstr2, fstr3, fstr4, fstr5, fstr6, fstr7, fstr8,
               fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, Fdbl1, Fdbl2, fdbl3, fdbl4, fdbl5, fdbl6,
               fdbl7, fdbl8, fdbl9, fdbl10, fdbl11, fdbl12, fdbl13, fdbl14, fdbl15, fdbl16, fdbl17, fdbl18,
               fdblYsQty1, fdblYsQty2, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4,
               fdblMatQty5, fdblMatQty6, fdblMatQty7, fdblMatQty8, fdblMatQty9, fstrMemo, fstrBJD, fstrBJDXh
          from Sale_YWDControlGx s
         where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess and s.fstrBJD = l.src and s.fstrBJDXh = l.srcxh;
        insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl,
               fstrProductId, fstrProductName, fstrProductStyle, fdbl1, fstr1, fstr2, fstr3, fdbl2, fdbl3, fdbl4,
               fstrBJD, fstrBJDXh)
        select no, l.xh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl,
               fstrProductId, fstrProductName, fstrProductStyle, fdbl1, fstr1, fstr2, fstr3, fdbl2, fdbl3, fdbl4,
               fstrBJD, fstrBJDXh
          from Sale_YWDGx s
         where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess and s.fstrBJD = l.src and s.fstrBJDXh = l.srcxh
         order by s.fintOrder, s.fintID;
    end loop;
    delete from Sale_YWDControlGx c where c.YWD = no
       and c.fstrYWDXh not in (select d.fintOrder::text from OperationDetail d where d.YWD = no);
    delete from Sale_YWDGx g where g.YWD = no
       and g.fstrYWDXh not in (select d.fintOrder::text from OperationDetail d where d.YWD = no);
    delete from Sale_YWDControlGx s where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess;
    delete from Sale_YWDGx s where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess;
    return_value := 0;
end
$$ language plpgsql;

-- The content of a deleted order (its parts and process rows), in the delete's transaction.
create function SP_Scgl_Opr_DelYwd(YWD varchar, out return_value integer) as $$
begin
    delete from Sale_YWDControlGx c where c.YWD = trim(SP_Scgl_Opr_DelYwd.YWD);
    delete from Sale_YWDGx g where g.YWD = trim(SP_Scgl_Opr_DelYwd.YWD);
    return_value := 0;
end
$$ language plpgsql;

-- A customer's receivable as of a date (README.md, Receivables): QMYS the closing receivable,
-- DQYS the part of it due by then. sType ("销售发票" or "送货单") chooses which documents make
-- up the receivable. Each document kind adds its term here when it is installed.
create function SP_Cwgl_YskzlfxDetail(CID varchar, JzDATE varchar, sType varchar)
returns table (FstrCustomerId varchar, QMYS numeric, DQYS numeric) as $$
declare
    opening numeric := 0;
    asof date := coalesce(nullif(trim(JzDATE), '')::date, current_date);
begin
    -- Opening term: the opening open balance of the customer. On the invoice basis only what was
    -- invoiced counts; on the delivery basis what was delivered, invoiced or not. It is older
    -- than any period, so all of it is due.
    if to_regclass('customerinit') is not null then
        execute 'select coalesce(sum(coalesce(fdblQmsl, 0) + case when $2 = ''送货单'' then coalesce(fdblQmykp, 0) else 0 end), 0) '
                || 'from CustomerInit where fstrCustomerID = $1'
            into opening using CID, sType;
    end if;
    FstrCustomerId := CID;
    QMYS := round(opening, 2);
    DQYS := round(opening, 2);
    -- asof limits the document terms added later.
    perform asof;
    return next;
end
$$ language plpgsql stable;
