-- Copies part OLDNAME of job ticket GZD, within the ticket, as part NEWNAME: the part record
-- (WorkBillControlGx), its prepress, printing and post-press rows and its material rows, those of
-- its sub-parts "OLDNAME-…" too, renamed and appended after the ticket's last row of each table.
-- The ticket is locked first; refused unless it is open ("未定"), for an empty name, a new name
-- holding "-" or one the ticket already has. Answers the number of rows copied.
create or replace function SP_GZD_CopyBjGx(GZD varchar, OLDNAME varchar, NEWNAME varchar) returns integer as $$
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
