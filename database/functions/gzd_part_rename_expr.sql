-- The select expression gzd_part_copy_rows uses for part column col: the part name $2 or a
-- sub-part "$2-…" renamed to $3 (the suffix kept), any other value left as it is.
create or replace function gzd_part_rename_expr(col text) returns text as $$
begin
    return format('case when %1$s = $2 then $3 when left(%1$s, length($2) + 1) = $2 || ''-'' '
                  || 'then $3 || substr(%1$s, length($2) + 1) else %1$s end', quote_ident(col));
end
$$ language plpgsql immutable;
