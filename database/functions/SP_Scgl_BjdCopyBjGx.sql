-- Copies the part oldname of line bjdxh of quotation gzd to newname. stype '1' copies the part
-- record and its process rows (a row keyed "old" or "old-<sides>" becomes "new" or
-- "new-<sides>", appended after the line's last row in their order); '0' copies the record only.
-- Part names repeat across the lines of a quotation, so the line is required. Refuses (1, nothing
-- written) a quotation that is not open, a missing line, a missing source part, an empty new name,
-- one holding "-" or one the line already has. One call is one transaction.
create or replace function SP_Scgl_BjdCopyBjGx(stype varchar, gzd varchar, bjdxh varchar, oldname varchar, newname varchar,
                                    out return_value integer) as $$
declare
    st varchar;
    nextorder integer;
begin
    return_value := 1;
    if coalesce(trim(bjdxh), '') = '' or coalesce(trim(newname), '') = '' or position('-' in newname) > 0 then
        return;
    end if;
    select fstr4 into st from BGJMaster where BGJ = trim(gzd) for update;
    if not found or coalesce(trim(st), '') <> '未定' then
        return;
    end if;
    if not exists (select 1 from BJDControlGx c
                    where c.BGJ = trim(gzd) and c.fstrBjdXh = trim(bjdxh) and c.fstrBj = trim(oldname))
       or exists (select 1 from BJDControlGx c
                   where c.BGJ = trim(gzd) and c.fstrBjdXh = trim(bjdxh) and c.fstrBj = trim(newname)) then
        return;
    end if;
    create temporary table if not exists bjd_copy_part on commit drop as
        select * from BJDControlGx where false;
    delete from bjd_copy_part;
    insert into bjd_copy_part
        select * from BJDControlGx c
         where c.BGJ = trim(gzd) and c.fstrBjdXh = trim(bjdxh) and c.fstrBj = trim(oldname);
    update bjd_copy_part set fstrBj = trim(newname);
    insert into BJDControlGx select * from bjd_copy_part;
    if stype = '1' then
        select coalesce(max(g.FintOrder), 0) into nextorder
          from BJDYqGx g where g.BGJ = trim(gzd) and g.fstrBjdXh = trim(bjdxh);
        insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstr2, fstr3, fstr4, fstr5,
                             fstrNo, fdat1, fdbl1, fdbl2, fdbl3, fdbl4, fdblQty, fstrUnit, fdblPrice, fdblMoney, fstrbz)
        select g.BGJ, g.fstrBjdXh,
               nextorder + row_number() over (order by g.FintOrder, g.fintID),
               trim(newname) || substr(trim(g.fstrBj), length(trim(oldname)) + 1),
               g.fstrGx, g.FstrStyle, g.fstr1, g.fstr2, g.fstr3, g.fstr4, g.fstr5, g.fstrNo, g.fdat1, g.fdbl1, g.fdbl2,
               g.fdbl3, g.fdbl4, g.fdblQty, g.fstrUnit, g.fdblPrice, g.fdblMoney, g.fstrbz
          from BJDYqGx g
         where g.BGJ = trim(gzd) and g.fstrBjdXh = trim(bjdxh)
           and (trim(g.fstrBj) = trim(oldname) or left(trim(g.fstrBj), length(trim(oldname)) + 1) = trim(oldname) || '-');
    end if;
    return_value := 0;
end
$$ language plpgsql;
