-- Recomputes the reported quantity fdblSbQty of the process rows of part BJ and process GXNAME of
-- ticket GZD, under the lock of that ticket, part and process. An output row names
-- its process row by the row picked (fintGxID, the row's id, with its detail: two printing rows
-- of a part, front and back, may share the detail "四色"), else by part, process and detail (Fstr2, the row's detail as the output list shows
-- it: the prepress row's fstr3, the printing row's Fstrgy, the post-press row's fstrStyle); it
-- counts on the first such row in the list's order (prepress, printing, post-press, then row
-- order), and an output whose detail names no row of the part and process on the first row of
-- them. So each output row counts once, on one row, and a second printing row of the part (the
-- quotation's "印刷" beside the real one) is not credited with the other's output. Answers the
-- number of process rows of the part and process.
-- The lines it writes belong to audited bills: it writes them on the audit road (bill_lines_guard).
create or replace function SP_SCGL_Opr_ClsbUpdateGzd(GZD varchar, BJ varchar, GXNAME varchar) returns integer as $$
declare
    ticket varchar := trim(coalesce(GZD, ''));
    part varchar := trim(coalesce(BJ, ''));
    process varchar := coalesce(GXNAME, '');
    n integer;
    road text;
begin
    if ticket = '' then
        raise exception '[CLSB_NO_TICKET] 工艺单号不能为空';
    end if;
    road := audit_road_open();
    perform pg_advisory_xact_lock(hashtextextended('WorkerQty' || chr(31) || ticket || chr(31) || part || chr(31) || process, 0));
    with candidates as (
        select 1 as stage, d.fintID as id, d.fintOrder as ord, trim(coalesce(d.fstr3, '')) as detail
          from WorkBillDMGx d
         where d.GZD = ticket and d.FstrGx = process and gzd_base_part(d.fstrBj) = part
        union all
        select 2, p.fintID, p.fintOrder, trim(coalesce(p.Fstrgy, '')) from WorkBillPGx p
         where process = '印刷' and p.GZD = ticket and gzd_base_part(p.fstrBj) = part
        union all
        select 3, g.fintID, g.fintOrder, trim(coalesce(g.fstrStyle, '')) from WorkbillGx g
         where g.GZD = ticket and g.fstrGx = process and gzd_base_part(g.fstrBj) = part),
    credited as (
        select t.stage, t.id, sum(coalesce(w.Fdblqty, 0)) as qty
          from WorkerQty w
         cross join lateral (select c.stage, c.id from candidates c
                              order by (c.id = w.fintGxID and c.detail = trim(coalesce(w.Fstr2, ''))) desc,
                                       (c.detail = trim(coalesce(w.Fstr2, ''))) desc, c.stage, c.ord, c.id
                              limit 1) t
         where w.FstrTeamID = ticket and w.Fstrgx = process and trim(coalesce(w.Fstr1, '')) = part
         group by t.stage, t.id),
    reported as (
        select c.stage, c.id, coalesce(r.qty, 0) as qty
          from candidates c left join credited r on r.stage = c.stage and r.id = c.id),
    prepress as (
        update WorkBillDMGx d set fdblSbQty = r.qty from reported r where r.stage = 1 and d.fintID = r.id returning 1),
    printing as (
        update WorkBillPGx p set fdblSbQty = r.qty from reported r where r.stage = 2 and p.fintID = r.id returning 1),
    postpress as (
        update WorkbillGx g set fdblSbQty = r.qty from reported r where r.stage = 3 and g.fintID = r.id returning 1)
    select (select count(*) from prepress) + (select count(*) from printing) + (select count(*) from postpress) into n;
    perform audit_road_close(road);
    return n;
end
$$ language plpgsql;
