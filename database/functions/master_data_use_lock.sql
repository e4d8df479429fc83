-- A row that names a master record (a use: tables/key_columns.txt, the view MasterDataUse) holds
-- that record against a delete until the row's transaction ends: the insert or the change of the
-- naming column takes a key-share lock on the record, which a delete of it waits for, and the
-- delete guard (master_data_delete_guard), run once the lock is free, then reads the committed
-- use and refuses. A save that meets a delete still running waits for it instead; when the
-- record it saw is gone once the delete commits, the save is refused ("[KIND_DELETED]"), so a
-- delete and a save naming the record never both commit. A code that names no record is left to
-- the windows, as before. TG_ARGV holds groups of four: the kind, the record's table, its key (or
-- name) column and the naming column of the row.
create or replace function master_data_use_lock() returns trigger as $$
declare
    row_now jsonb := to_jsonb(new);
    row_before jsonb := case when TG_OP = 'UPDATE' then to_jsonb(old) end;
    i integer := 0;
    code varchar;
    seen boolean;
    held integer;
begin
    while i + 3 < TG_NARGS loop
        code := trim(coalesce(row_now ->> lower(TG_ARGV[i + 3]), ''));
        -- (A record table that cannot be read, renamed away, holds nothing.)
        if code <> '' and (row_before is null or code is distinct from trim(coalesce(row_before ->> lower(TG_ARGV[i + 3]), '')))
           and to_regclass(lower(TG_ARGV[i + 1])) is not null then
            execute format('select exists (select 1 from %I where %I = $1)', lower(TG_ARGV[i + 1]), lower(TG_ARGV[i + 2]))
               into seen using code;
            if seen then
                execute format('select 1 from %I where %I = $1 for key share', lower(TG_ARGV[i + 1]), lower(TG_ARGV[i + 2]))
                   using code;
                get diagnostics held = row_count;
                if held = 0 then
                    raise exception '[%_DELETED] 资料"%"已被其他用户删除,不能保存', TG_ARGV[i], code;
                end if;
            end if;
        end if;
        i := i + 4;
    end loop;
    return new;
end
$$ language plpgsql;
