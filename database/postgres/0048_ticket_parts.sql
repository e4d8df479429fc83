-- Copying a part of a job ticket under a new name: the part record, its prepress, printing and
-- post-press rows and its material rows. A row belongs to the part when its part value is the
-- name itself or the name, a "-" and a suffix; the copy carries the new name and the same
-- suffix. Every column is copied, whatever later migrations add, by reading the column list from
-- the catalogue at run time; only the row id (new), the row number (the ticket's next ones) and
-- the part values change. The ticket must still be open ("未定"); a missing header is a new
-- ticket whose rows are written before its first save. One statement, so one transaction.

create function gzd_part_rename_expr(col text) returns text as $$
begin
    return format('case when %1$s = $2 then $3 when left(%1$s, length($2) + 1) = $2 || ''-'' '
                  || 'then $3 || substr(%1$s, length($2) + 1) else %1$s end', quote_ident(col));
end
$$ language plpgsql immutable;

create function gzd_part_copy_rows(tbl text, partcols text[], gzd varchar, oldname varchar, newname varchar)
returns integer as $$
declare
    cols text;
    vals text;
    keycol text := partcols[1];
    base integer;
    n integer;
begin
    select string_agg(quote_ident(a.attname), ', ' order by a.attnum),
           string_agg(case when a.attname = 'fintorder' then '$4 + row_number() over (order by fintOrder, fintID)'
                           when a.attname = any (partcols) then gzd_part_rename_expr(a.attname)
                           else quote_ident(a.attname) end, ', ' order by a.attnum)
      into cols, vals
      from pg_attribute a
     where a.attrelid = tbl::regclass and a.attnum > 0 and not a.attisdropped and a.attname <> 'fintid';
    execute format('select coalesce(max(fintOrder), 0) from %s where GZD = $1', tbl) into base using gzd;
    execute format('insert into %s (%s) select %s from %s where GZD = $1 and (%I = $2 or left(%I, length($2) + 1) = $2 || ''-'')',
                   tbl, cols, vals, tbl, keycol, keycol)
        using gzd, oldname, newname, base;
    get diagnostics n = row_count;
    return n;
end
$$ language plpgsql;

create function SP_GZD_CopyBjGx(GZD varchar, OLDNAME varchar, NEWNAME varchar) returns integer as $$
declare
    no varchar := trim(GZD);
    src varchar := trim(OLDNAME);
    dst varchar := trim(NEWNAME);
    st varchar;
    n integer := 0;
begin
    perform pg_advisory_xact_lock(hashtext('WorkBillMaster:' || no));
    select trim(coalesce(m.fstrStatus, '')) into st from WorkBillMaster m where m.GZD = no for update;
    if found and st <> '未定' then
        raise exception '[GZD_CLOSED] 不能修改，请先消审单据';
    end if;
    if src is null or src = '' or dst is null or dst = '' then
        raise exception '[GZD_PART] 请输入部件名称';
    end if;
    if position('-' in dst) > 0 then
        raise exception '[GZD_PART] 不能输入"-"';
    end if;
    if exists (select 1 from WorkBillControlGx w where w.GZD = no and trim(w.fstrBj) = dst) then
        raise exception '[GZD_PART] 名称相同';
    end if;
    n := n + gzd_part_copy_rows('workbillcontrolgx', array['fstrbj'], no, src, dst);
    n := n + gzd_part_copy_rows('workbilldmgx', array['fstrbj', 'fstr2'], no, src, dst);
    n := n + gzd_part_copy_rows('workbillpgx', array['fstrbj'], no, src, dst);
    n := n + gzd_part_copy_rows('workbillgx', array['fstrbj', 'fstr3'], no, src, dst);
    n := n + gzd_part_copy_rows('workbilldetail', array['fstr2'], no, src, dst);
    return n;
end
$$ language plpgsql;
