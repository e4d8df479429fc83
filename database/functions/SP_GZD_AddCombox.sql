-- A new drop-down: content holds the choices separated by "|" (an empty piece is an empty
-- choice); they become rows id + "01", "02", ... in their order. Returns the item's id.
create or replace function SP_GZD_AddCombox(gxname varchar, labelname varchar, content varchar, gxsort varchar)
    returns varchar as $$
declare
    id varchar;
    pieces varchar[];
begin
    pieces := string_to_array(coalesce(content, ''), '|');
    if coalesce(array_length(pieces, 1), 0) > 99 then
        raise exception '下拉框内容不能超过99行';
    end if;
    id := gzd_next_item(gxname, gxsort);
    perform gzd_insert_item(id, labelname, null);
    insert into gxb (fstrGxId, fstrGxName)
    select id || lpad(t.n::text, 2, '0'), t.piece
      from unnest(pieces) with ordinality as t(piece, n);
    return id;
end
$$ language plpgsql;
