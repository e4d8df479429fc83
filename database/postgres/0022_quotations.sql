-- Quotations on the server (tables in ../tables/0022_quotations.sql): the audit function, the
-- removal of a quotation's content and its copy to a new quotation (see README.md, Quotations).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Audit ("1", which closes the quotation) and un-audit ("0", which reopens it) of a quotation.
-- Before auditing it asks the approval evaluation; an answer hands the quotation to approval
-- instead. Nothing is booked: a quotation moves no stock and no money.
create function SP_CALC_BGJ(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
declare
    m BGJMaster;
begin
    returnstr := '';
    select * into m from BGJMaster where BGJ = trim(djh) for update;
    if not found then
        return_value := 1;
        return;
    end if;
    if flag = '1' then
        returnstr := approval_models('BGJ', m.BGJ, checkperson, kjqj,
            jsonb_build_object('单据总额(元)', coalesce(m.fdblBillMoney, 0)), 'BGJMaster', 'fstr4');
        if returnstr <> '' then
            return_value := 0;
            return;
        end if;
    end if;
    return_value := audit_bill('BGJMaster', 'BGJ', 'fstr4', flag, m.BGJ, checkperson, checkdate);
    if return_value = 0 then
        update BGJMaster set fintVersion = coalesce(fintVersion, 0) + 1 where BGJ = m.BGJ;
    end if;
end
$$ language plpgsql;

-- The content of a deleted quotation (its parts and process rows), in the delete's transaction.
create function SP_Scgl_Opr_DelBjd(BJD varchar, out return_value integer) as $$
begin
    delete from BJDControlGx c where c.BGJ = trim(SP_Scgl_Opr_DelBjd.BJD);
    delete from BJDYqGx g where g.BGJ = trim(SP_Scgl_Opr_DelBjd.BJD);
    return_value := 0;
end
$$ language plpgsql;

-- The BGJ copy of SP_SYSTEM_CopyBill: header, lines, parts and process rows under a new
-- number. The copy is open, unaudited, unprinted, copying open, made and checked by person now;
-- its lines have taken nothing into orders yet (Fdbl1, fdblWqClose 0).
create function copy_bill_bgj(p_djh varchar, p_person varchar) returns varchar as $$
declare
    newno varchar;
    t varchar;
begin
    if not exists (select 1 from BGJMaster where BGJ = p_djh) then
        return null;
    end if;
    newno := (Getmaxdjh('BGJ')).maxdjh;
    perform copy_bill_rows('BGJMaster', 'BGJ', p_djh, newno);
    foreach t in array array['BGJDetail', 'BJDControlGx', 'BJDYqGx'] loop
        perform copy_bill_rows(t, 'BGJ', p_djh, newno);
    end loop;
    update BGJMaster
       set fstr4 = '未定', fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, fintVersion = 0,
           fstrMakePerson = p_person, fstrCheckPerson = p_person,
           fdatMakeDate = localtimestamp(0), fdatCheckDate = localtimestamp(0)
     where BGJ = newno;
    update BGJDetail set Fdbl1 = 0, fdblWqClose = 0 where BGJ = newno;
    return newno;
end
$$ language plpgsql;
