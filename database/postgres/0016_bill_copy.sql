-- Copying a bill to a new bill (see ../tables/0016_bill_copy.sql and README.md, Copying bills).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Copies the rows of one bill in a table under a new number: every column but the key column
-- (given the new number) and generated ones (identity, serial). Table and column names come from
-- the calling copy function, never from a user. Answers the number of rows copied.
create function copy_bill_rows(p_table varchar, p_key varchar, p_old varchar, p_new varchar) returns integer as $$
declare
    cols text;
    n integer;
begin
    select string_agg(quote_ident(c.column_name), ', ' order by c.ordinal_position) into cols
      from information_schema.columns c
     where c.table_schema = current_schema() and c.table_name = lower(p_table)
       and c.column_name <> lower(p_key) and c.is_identity = 'NO'
       and coalesce(c.column_default, '') not like 'nextval(%';
    if cols is null then
        raise exception '[COPY_TABLE] 没有表%', p_table;
    end if;
    execute format('insert into %I (%I, %s) select $2, %s from %I where %I = $1',
                   lower(p_table), lower(p_key), cols, cols, lower(p_table), lower(p_key))
        using p_old, p_new;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;

-- The copy command of the bill windows. Only a (master, key, detail) triple of
-- Base_CopyBillKind is copied, by its function copy(djh, person) returning the new number
-- (null when the bill does not exist), in the caller's one transaction. return_value 0 and the
-- new number in square brackets in returnstr; 1 and the reason otherwise.
create function SP_SYSTEM_CopyBill(DJH varchar, MAKEPERSON varchar, MASTERTABLE varchar, KEYFIELD varchar,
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
