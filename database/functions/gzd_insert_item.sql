-- Writes a new item row id under its group: caption labelname, the text right of the input
-- rlblname, after the group's other items. It is placed in one of eight slots (two rows of four)
-- that every panel shows whatever its size; the user moves it from there.
create or replace function gzd_insert_item(id varchar, labelname varchar, rlblname varchar) returns void as $$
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
