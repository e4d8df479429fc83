-- The copy command of the bill windows. Only a (master, key, detail) triple of
-- Base_CopyBillKind is copied, by its function copy(djh, person) returning the new number
-- (null when the bill does not exist), in the caller's one transaction. return_value 0 and the
-- new number in square brackets in returnstr; 1 and the reason otherwise.
create or replace function SP_SYSTEM_CopyBill(DJH varchar, MAKEPERSON varchar, MASTERTABLE varchar, KEYFIELD varchar,
                                   DETAILTABLE varchar, inout returnstr varchar default null,
                                   out return_value integer) as $$
declare
    k Base_CopyBillKind;
    newno varchar;
begin
    select * into k from Base_CopyBillKind
     where fstrKeyField = upper(trim(KEYFIELD))
       and lower(fstrMasterTable) = lower(trim(MASTERTABLE))
       and lower(fstrDetailTable) = lower(trim(DETAILTABLE));
    if not found then
        returnstr := '此类单据不能复制';
        return_value := 1;
        return;
    end if;
    execute format('select %I($1, $2)', lower(k.fstrFunction)) into newno using trim(DJH), MAKEPERSON;
    if newno is null then
        returnstr := '单据' || coalesce(trim(DJH), '') || '不存在';
        return_value := 1;
        return;
    end if;
    returnstr := '复制成功,新单号为[' || newno || ']';
    return_value := 0;
end
$$ language plpgsql;
