-- The next item id of the group named gxname of kind gxsort ("印前", "印刷", "印后"), drawn under
-- the group row's lock (held to the caller's commit), so two users adding at once get two ids.
-- The number follows the counter and any higher number already present; 99 is the last.
create or replace function gzd_next_item(gxname varchar, gxsort varchar) returns varchar as $$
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
