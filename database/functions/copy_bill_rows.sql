-- Copies the rows of one bill in a table under a new number: every column but the key column
-- (given the new number) and generated ones (identity, serial). Table and column names come from
-- the calling copy function, never from a user. Answers the number of rows copied.
create or replace function copy_bill_rows(p_table varchar, p_key varchar, p_old varchar, p_new varchar) returns integer as $$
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
