-- Output reports on the server (tables in ../tables/0026_output.sql): the job ticket's process
-- rows with their reported quantity, the recompute of that quantity and the output row numbers
-- (see README.md, Output reports).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The part a process row belongs to: its part label up to the first "-" ("盒身-1" is "盒身").
create function gzd_base_part(p_bj varchar) returns varchar as $$
    select case when position('-' in coalesce(p_bj, '')) = 0 then coalesce(p_bj, '')
                else left(p_bj, position('-' in p_bj) - 1) end;
$$ language sql immutable;

-- The in-house process rows of a ticket: prepress, printing ("印刷") and post-press, with part
-- (up to its first "-"), process, detail, cost quantity and amount, unit, remark and the
-- quantity reported so far.
create function SP_SCGL_Rpt_GetGzdSBInfo(GZD varchar)
    returns table (fstrBjName varchar, fstrGxName varchar, Fstr1 varchar, fdblQty numeric, fdbl1 numeric,
                   fstrUnit varchar, Fstr2 varchar, fdblMoney numeric, fintStage integer, fintOrder integer) as $$
    select r.bj, r.gx, r.detail, r.qty, r.reported, r.unit, r.memo, r.money, r.stage, r.ord
      from (select gzd_base_part(d.fstrBj)::varchar as bj, d.FstrGx::varchar as gx, d.fstr3::varchar as detail,
                   d.fdblCostQty::numeric as qty, coalesce(d.fdblSbQty, 0)::numeric as reported,
                   d.fstrCostUnit::varchar as unit, left(d.Fstrbz, 200)::varchar as memo,
                   d.fdblCostMoney::numeric as money, 1 as stage, d.fintOrder as ord
              from WorkBillDMGx d
             where d.GZD = $1 and coalesce(d.fbitFw, 0) = 0 and coalesce(d.FstrGx, '') <> ''
            union all
            select gzd_base_part(p.fstrBj), '印刷', p.Fstrgy, p.fdblCostQty, coalesce(p.fdblSbQty, 0),
                   p.fstrCostUnit, left(p.Fstrbz, 200), p.fdblCostMoney, 2, p.fintOrder
              from WorkBillPGx p
             where p.GZD = $1 and coalesce(p.fbitFw, 0) = 0
            union all
            select gzd_base_part(g.fstrBj), g.fstrGx, g.fstrStyle, g.fdblCostQty, coalesce(g.fdblSbQty, 0),
                   g.fstrCostUnit, g.FstrMemo, g.fdblCostMoney, 3, g.fintOrder
              from WorkbillGx g
             where g.GZD = $1 and coalesce(g.fbitFw, 0) = 0 and coalesce(g.fstrGx, '') <> '') r
     order by r.bj, r.stage, r.ord;
$$ language sql stable;

-- Sets the reported quantity of the ticket's process rows of one part (a row's part label up to
-- its first "-") and process to the sum of the output rows of that ticket, part and process. It
-- recomputes from the stored rows, so running it twice, or after a delete, gives the same figure.
-- "印刷" names every printing row of the part. Answers the number of process rows set.
create function SP_SCGL_Opr_ClsbUpdateGzd(GZD varchar, BJ varchar, GXNAME varchar) returns integer as $$
declare
    ticket varchar := trim(coalesce(GZD, ''));
    part varchar := trim(coalesce(BJ, ''));
    process varchar := coalesce(GXNAME, '');
    total numeric;
    n integer := 0;
    k integer;
begin
    if ticket = '' then
        raise exception '[CLSB_NO_TICKET] 工艺单号不能为空';
    end if;
    select coalesce(sum(w.Fdblqty), 0) into total
      from WorkerQty w
     where w.FstrTeamID = ticket and w.Fstrgx = process and trim(coalesce(w.Fstr1, '')) = part;
    update WorkBillDMGx d set fdblSbQty = total
     where d.GZD = ticket and d.FstrGx = process and gzd_base_part(d.fstrBj) = part;
    get diagnostics k = row_count;
    n := n + k;
    if process = '印刷' then
        update WorkBillPGx p set fdblSbQty = total
         where p.GZD = ticket and gzd_base_part(p.fstrBj) = part;
        get diagnostics k = row_count;
        n := n + k;
    end if;
    update WorkbillGx g set fdblSbQty = total
     where g.GZD = ticket and g.fstrGx = process and gzd_base_part(g.fstrBj) = part;
    get diagnostics k = row_count;
    n := n + k;
    return n;
end
$$ language plpgsql;

-- The next output row number, drawn under the counter row's lock (held until the caller's
-- transaction ends) and never below the largest number already stored.
create function SP_SCGL_Opr_NextWwd() returns bigint as $$
declare
    stored bigint;
    next_no bigint;
begin
    perform 1 from WorkerQtyCounter where fintID = 1 for update;
    if not found then
        insert into WorkerQtyCounter (fintID, fintLast) values (1, 0) on conflict do nothing;
        perform 1 from WorkerQtyCounter where fintID = 1 for update;
    end if;
    select coalesce(max(wwd::bigint), 0) into stored
      from (select wwd from WorkerQty where wwd ~ '^[0-9]{10}$' order by wwd desc limit 1) w;
    update WorkerQtyCounter set fintLast = greatest(fintLast, stored) + 1 where fintID = 1
    returning fintLast into next_no;
    if next_no > 9999999999 then
        raise exception '[WWD_FULL] 产量记录编号已用完';
    end if;
    return next_no;
end
$$ language plpgsql;
