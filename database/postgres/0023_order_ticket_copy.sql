-- The content of a sales-order line (its parts and their process rows) copied into a job ticket
-- (see README.md, Job tickets).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The stage of an order's process row: its type when that names one, else the kind of its
-- process group in gxb (the two-character parent of its code), else printing for the process
-- "印刷", else post-press.
create function gzd_process_stage(p_type varchar, p_process varchar) returns varchar as $$
    select coalesce(
        case when trim(coalesce(p_type, '')) in ('印前', '印刷', '印后') then trim(p_type) end,
        (select case when trim(grp.fstr1) in ('印前', '印刷', '印后') then trim(grp.fstr1) end
           from gxb p join gxb grp on grp.fstrGxId = left(p.fstrGxId, 2)
          where p.fstrGxName = trim(p_process) order by p.fstrGxId limit 1),
        case when trim(coalesce(p_process, '')) = '印刷' then '印刷' end,
        '印后')
$$ language sql stable;

-- Appends the parts of order line YWDXH of order YWD, and their process rows, to ticket DJH. The
-- part columns are copied by name. A part name the ticket already has takes the next free number
-- ("封面" -> "封面2") and its process rows follow it. A process row goes to the prepress,
-- printing or post-press rows by its type fstr4 ("印前", "印刷", "印后"), else by the kind of its
-- process group in gxb, else to the post-press rows. Row order continues after the ticket's
-- highest in each table. Answers the number of parts copied.
create function SP_Scgl_Opr_CopyGZDFromOrder(YWD varchar, YWDXH varchar, DJH varchar) returns integer as $$
declare
    src varchar := trim(YWD);
    xh varchar := trim(YWDXH);
    dst varchar := trim(DJH);
    part record;
    map jsonb := '{}'::jsonb;
    name varchar;
    i integer;
    cols text;
    base integer;
    n integer;
begin
    if src is null or src = '' or xh is null or xh = '' or dst is null or dst = '' then
        raise exception '[GZD_COPY] 单号不能为空';
    end if;
    for part in select distinct trim(fstrBj) as bj from Sale_YWDControlGx g
                 where g.YWD = src and g.fstrYWDXh = xh and trim(coalesce(g.fstrBj, '')) <> '' loop
        name := part.bj;
        i := 1;
        while exists (select 1 from WorkBillControlGx w where w.GZD = dst and trim(w.fstrBj) = name) loop
            i := i + 1;
            name := part.bj || i::text;
        end loop;
        map := map || jsonb_build_object(part.bj, name);
    end loop;

    -- Parts: every column the two tables share by name, but the keys and row numbers.
    select string_agg(quote_ident(t.column_name), ', ' order by t.ordinal_position)
      into cols
      from information_schema.columns t
      join information_schema.columns s
        on s.table_schema = t.table_schema and s.table_name = 'sale_ywdcontrolgx' and s.column_name = t.column_name
     where t.table_schema = current_schema() and t.table_name = 'workbillcontrolgx'
       and t.column_name not in ('fintid', 'gzd', 'fintorder', 'fstrbj');
    select coalesce(max(w.fintOrder), 0) into base from WorkBillControlGx w where w.GZD = dst;
    execute format('insert into WorkBillControlGx (GZD, fintOrder, fstrBj, %s) '
                   || 'select $2, $4 + row_number() over (order by fintID), coalesce($3 ->> trim(fstrBj), fstrBj), %s '
                   || 'from Sale_YWDControlGx where YWD = $1 and fstrYWDXh = $5', cols, cols)
        using src, dst, map, base, xh;
    get diagnostics n = row_count;

    select coalesce(max(w.fintOrder), 0) into base from WorkBillDMGx w where w.GZD = dst;
    insert into WorkBillDMGx (GZD, fintOrder, fstrBj, fstr2, FstrGx, fstr1, Fstrbz, fdbl1)
    select dst, base + row_number() over (order by r.fintOrder, r.fintID), r.bj, r.bj, r.fstrGx, r.fstr1, r.FstrMemo, r.fdbl1
      from (select r.*, coalesce(map ->> trim(r.fstrBj), r.fstrBj) as bj from Sale_YWDGx r where r.YWD = src and r.fstrYWDXh = xh) r
     where gzd_process_stage(r.fstr4, r.fstrGx) = '印前';

    select coalesce(max(w.fintOrder), 0) into base from WorkBillPGx w where w.GZD = dst;
    insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, fstr4, Fstrbz)
    select dst, base + row_number() over (order by r.fintOrder, r.fintID), r.bj, r.fstrGx, r.fstr1, r.FstrMemo
      from (select r.*, coalesce(map ->> trim(r.fstrBj), r.fstrBj) as bj from Sale_YWDGx r where r.YWD = src and r.fstrYWDXh = xh) r
     where gzd_process_stage(r.fstr4, r.fstrGx) = '印刷';

    select coalesce(max(w.fintOrder), 0) into base from WorkbillGx w where w.GZD = dst;
    insert into WorkbillGx (GZD, fintOrder, fstrBj, fstr3, fstrGx, FstrMemo, fstrStyle, fstrGxMemo1, fbitLl,
                            fstrProductId, fstrProductName, fstrProductStyle, fdblProductQuantity, fstr4)
    select dst, base + row_number() over (order by r.fintOrder, r.fintID), r.bj, r.bj, r.fstrGx, r.FstrMemo, r.fstrStyle,
           r.fstr1, r.fbitLl, r.fstrProductId, r.fstrProductName, r.fstrProductStyle, r.fdbl1, r.fstr4
      from (select r.*, coalesce(map ->> trim(r.fstrBj), r.fstrBj) as bj from Sale_YWDGx r where r.YWD = src and r.fstrYWDXh = xh) r
     where gzd_process_stage(r.fstr4, r.fstrGx) = '印后';

    return n;
end
$$ language plpgsql;
