-- Adding field items to a process group from the job ticket's panels (column in
-- ../tables/0064_field_items.sql). Statements end with a semicolon at the end of a line (see ../README.md).

-- The counters start after the highest item number each group already has.
update gxb g
   set fintItemLast = (select max(substr(i.fstrGxId, 3, 2)::integer) from gxb i
                        where length(i.fstrGxId) = 4 and substr(i.fstrGxId, 1, 2) = g.fstrGxId
                          and substr(i.fstrGxId, 3, 2) ~ '^[0-9]{2}$')
 where length(g.fstrGxId) = 2;

-- The next item id of the group named gxname of kind gxsort ("印前", "印刷", "印后"), drawn under
-- the group row's lock (held to the caller's commit), so two users adding at once get two ids.
-- The number follows the counter and any higher number already present; 99 is the last.
create function gzd_next_item(gxname varchar, gxsort varchar) returns varchar as $$
declare
    grp varchar;
    lastno integer;
    used integer;
begin
    select fstrGxId, coalesce(fintItemLast, 0) into grp, lastno from gxb
     where fstrGxName = gxname and trim(fstr1) = trim(gxsort) and length(fstrGxId) = 2
     order by fstrGxId limit 1 for update;
    if grp is null then
        raise exception '找不到工序: %', gxname;
    end if;
    select coalesce(max(substr(fstrGxId, 3, 2)::integer), 0) into used from gxb
     where length(fstrGxId) = 4 and substr(fstrGxId, 1, 2) = grp and substr(fstrGxId, 3, 2) ~ '^[0-9]{2}$';
    lastno := greatest(lastno, used) + 1;
    if lastno > 99 then
        raise exception '此工序的控件编号已用完，不能再增加';
    end if;
    update gxb set fintItemLast = lastno where fstrGxId = grp;
    return grp || lpad(lastno::text, 2, '0');
end
$$ language plpgsql;

-- Writes a new item row id under its group: caption labelname, the text right of the input
-- rlblname, after the group's other items. It is placed in one of eight slots (two rows of four)
-- that every panel shows whatever its size; the user moves it from there.
create function gzd_insert_item(id varchar, labelname varchar, rlblname varchar) returns void as $$
declare
    n integer;
    pos integer;
begin
    select count(*), coalesce(max(fintPos), 0) into n, pos from gxb
     where length(fstrGxId) = 4 and substr(fstrGxId, 1, 2) = substr(id, 1, 2);
    insert into gxb (fstrGxId, fstrGxName, Edtcaption, captionIsShow, fintPos, EdtName,
                     Edtleft, Edttop, EdtWidth, EdtHeight, Lblwidth, Lblleft)
    values (id, labelname, nullif(rlblname, ''), 0, pos + 1, 'S' || id,
            60 + (n % 8 / 2) * 200, 5 + (n % 2) * 27, 100, 21, 50, 5 + (n % 8 / 2) * 200);
end
$$ language plpgsql;

-- A new input box; returns its id.
create function SP_GZD_AddEdit(gxname varchar, labelname varchar, gxsort varchar, rlblname varchar)
    returns varchar as $$
declare
    id varchar;
begin
    id := gzd_next_item(gxname, gxsort);
    perform gzd_insert_item(id, labelname, rlblname);
    return id;
end
$$ language plpgsql;

-- A new drop-down: content holds the choices separated by "|" (an empty piece is an empty
-- choice); they become rows id + "01", "02", ... in their order. Returns the item's id.
create function SP_GZD_AddCombox(gxname varchar, labelname varchar, content varchar, gxsort varchar)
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
