-- Figures carried from one document to the next: the delivered quantity of job-ticket lines
-- whichever push made the note, the material rows of parts copied from a sales order, and the
-- reported output of the one process row an output names (see README.md, Delivery notes, Job
-- tickets, Output reports).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- What audited notes delivered against each ticket line touched by note djh. A note line made
-- from the ticket ("GZD") or from one of its finished-goods receipts ("PKD", FstrSrcId the ticket)
-- counts on the ticket's first line of that item and style. A note line made from the sales order
-- ("YWD", FstrSrcId the order, FstrSrcOrder its line) counts on the ticket lines made from that
-- order line (fstrYWD, fstrYwdXh): in ticket and line order, each up to its quantity, the last one
-- taking what is left; its gift quantity goes to the first. The ticket lines are locked in key
-- order before anything is read, so two notes audited at once both count. Then the delivered
-- quantity fdbl5 of each receipt line the note names (as in 0052).
create or replace function ckd_recompute_tickets(djh varchar) returns void as $$
begin
    perform 1 from WorkbillProduct w
     where
           exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = w.GZD
                      and trim(x.fstrProductID) = trim(w.fstrProductID)
                      and coalesce(trim(x.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), ''))
        or exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType = 'YWD' and trim(coalesce(x.FstrSrcId, '')) <> ''
                      and trim(x.FstrSrcId) = trim(w.fstrYWD) and trim(x.FstrSrcOrder) = trim(w.fstrYwdXh))
     order by w.GZD, w.fintOrder
       for update;

    with lines as (
        select w.GZD as gzd, w.fintOrder as ord, trim(w.fstrProductID) as item,
               coalesce(trim(w.fstrProductStyle), '') as style, trim(coalesce(w.fstrYWD, '')) as ywd,
               trim(coalesce(w.fstrYwdXh, '')) as xh,
               w.fintOrder = (select min(p.fintOrder) from WorkbillProduct p
                               where p.GZD = w.GZD and trim(p.fstrProductID) = trim(w.fstrProductID)
                                 and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), ''))
                   as first_of_item
          from WorkbillProduct w
         where
               exists (select 1 from OWarehouseDetail x
                        where x.CKD = djh and x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = w.GZD
                          and trim(x.fstrProductID) = trim(w.fstrProductID)
                          and coalesce(trim(x.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), ''))
            or exists (select 1 from OWarehouseDetail x
                        where x.CKD = djh and x.fstrSrcType = 'YWD' and trim(coalesce(x.FstrSrcId, '')) <> ''
                          and trim(x.FstrSrcId) = trim(w.fstrYWD) and trim(x.FstrSrcOrder) = trim(w.fstrYwdXh))),
    direct as (
        select l.gzd, l.ord,
               coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) as qty,
               coalesce(sum(coalesce(d.fstrobligate2, 0)), 0) as gift
          from lines l
          join OWarehouseDetail d
            on l.first_of_item and d.fstrSrcType in ('GZD', 'PKD') and trim(d.FstrSrcId) = l.gzd
           and trim(d.fstrProductID) = l.item and coalesce(trim(d.fstrProductStyle), '') = l.style
          join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
         group by l.gzd, l.ord),
    ordered as (
        select trim(d.FstrSrcId) as ywd, trim(d.FstrSrcOrder) as xh,
               sum(coalesce(d.fdblProductQuantity, 0)) as qty, sum(coalesce(d.fstrobligate2, 0)) as gift
          from OWarehouseDetail d
          join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0
         where d.fstrSrcType = 'YWD'
           and (trim(d.FstrSrcId), trim(d.FstrSrcOrder)) in (select l.ywd, l.xh from lines l where l.ywd <> '')
         group by trim(d.FstrSrcId), trim(d.FstrSrcOrder)),
    shared as (
        select s.gzd, s.ord, s.cap, coalesce(o.qty, 0) as total, coalesce(o.gift, 0) as total_gift,
               coalesce(sum(s.cap) over (partition by s.ywd, s.xh order by s.gzd, s.ord
                                         rows between unbounded preceding and 1 preceding), 0) as before,
               row_number() over (partition by s.ywd, s.xh order by s.gzd, s.ord) as n,
               count(*) over (partition by s.ywd, s.xh) as lines_of_order_line
          from (select w.GZD as gzd, w.fintOrder as ord, trim(w.fstrYWD) as ywd, trim(w.fstrYwdXh) as xh,
                       greatest(coalesce(w.fdblProductQuantity, 0), 0) as cap
                  from WorkbillProduct w
                 where (trim(w.fstrYWD), trim(w.fstrYwdXh)) in
                       (select l.ywd, l.xh from lines l where l.ywd <> '' and l.xh <> '')) s
          left join ordered o on o.ywd = s.ywd and o.xh = s.xh),
    allotted as (
        select s.gzd, s.ord,
               case when s.n = s.lines_of_order_line then greatest(s.total - s.before, 0)
                    else least(greatest(s.total - s.before, 0), s.cap) end as qty,
               case when s.n = 1 then s.total_gift else 0 end as gift
          from shared s)
    update WorkbillProduct w
       set Fdbl3 = coalesce(d.qty, 0) + coalesce(a.qty, 0),
           Fdbl7 = coalesce(d.gift, 0) + coalesce(a.gift, 0)
      from lines l
      left join direct d on d.gzd = l.gzd and d.ord = l.ord
      left join allotted a on a.gzd = l.gzd and a.ord = l.ord
     where w.GZD = l.gzd and w.fintOrder = l.ord
       and (l.first_of_item or a.gzd is not null);

    update ProductIWDetail r
       set fdbl5 = coalesce((select sum(coalesce(d.fdblProductQuantity, 0))
                               from OWarehouseDetail d
                               join OWarehouseMaster m on m.CKD = d.CKD
                              where coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcType = 'PKD'
                                and trim(d.fstrSrcKey) = r.PKD and trim(d.FstrSrcOrder) = r.fintOrder::text), 0)
     where exists (select 1 from OWarehouseDetail x
                    where x.CKD = djh and x.fstrSrcType = 'PKD' and trim(x.fstrSrcKey) = r.PKD
                      and trim(x.FstrSrcOrder) = r.fintOrder::text);
end
$$ language plpgsql;

-- Recomputes the reported quantity fdblSbQty of the process rows of part BJ and process GXNAME of
-- ticket GZD, under the lock of that ticket, part and process (as in 0031). An output row names
-- its process row by part, process and detail (Fstr2, the row's detail as the output list shows
-- it: the prepress row's fstr3, the printing row's Fstrgy, the post-press row's fstrStyle); it
-- counts on the first such row in the list's order (prepress, printing, post-press, then row
-- order), and an output whose detail names no row of the part and process on the first row of
-- them. So each output row counts once, on one row, and a second printing row of the part (the
-- quotation's "印刷" beside the real one) is not credited with the other's output. Answers the
-- number of process rows of the part and process.
create or replace function SP_SCGL_Opr_ClsbUpdateGzd(GZD varchar, BJ varchar, GXNAME varchar) returns integer as $$
declare
    ticket varchar := trim(coalesce(GZD, ''));
    part varchar := trim(coalesce(BJ, ''));
    process varchar := coalesce(GXNAME, '');
    n integer;
begin
    if ticket = '' then
        raise exception '[CLSB_NO_TICKET] 工艺单号不能为空';
    end if;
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
                              order by (c.detail = trim(coalesce(w.Fstr2, ''))) desc, c.stage, c.ord, c.id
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
    return n;
end
$$ language plpgsql;

-- Two size figures as the part window shows them side by side: each without trailing zeros (an
-- empty figure as nothing), joined by "*".
create or replace function gzd_size_text(a numeric, b numeric) returns varchar as $$
    select coalesce(trim_scale(a)::text, '') || '*' || coalesce(trim_scale(b)::text, '')
$$ language sql immutable;

-- Appends the parts of order line YWDXH of order YWD, and their process rows, to ticket DJH. The
-- part columns are copied by name. A part name the ticket already has takes the next free number
-- ("封面" -> "封面2") and its process rows follow it. A process row goes to the prepress,
-- printing or post-press rows by its type fstr4 ("印前", "印刷", "印后"), else by the kind of its
-- process group in gxb, else to the post-press rows. Row order continues after the ticket's
-- highest in each table. Each copied part gets its material rows as the part's save makes them
-- (jobticket's part rules): a paper row when the part names a paper (fstrMatNAME), a corrugated
-- board row when it names a board (fstr7), so the materials list, the requisition and the purchase
-- plan see them without the part being saved again. Answers the number of parts copied.
create or replace function SP_Scgl_Opr_CopyGZDFromOrder(YWD varchar, YWDXH varchar, DJH varchar) returns integer as $$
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
    first_part integer;
    divisor numeric;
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
    select string_agg(quote_ident(t.attname), ', ' order by t.attnum)
      into cols
      from pg_attribute t
     where t.attrelid = 'workbillcontrolgx'::regclass and t.attnum > 0 and not t.attisdropped
       and t.attname not in ('fintid', 'gzd', 'fintorder', 'fstrbj')
       and exists (select 1 from pg_attribute s where s.attrelid = 'sale_ywdcontrolgx'::regclass
                      and s.attname = t.attname and s.attnum > 0 and not s.attisdropped);
    select coalesce(max(w.fintOrder), 0) into base from WorkBillControlGx w where w.GZD = dst;
    first_part := base;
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

    -- The material rows of the copied parts. The paper row: cut sheets of the paper at its purchase
    -- price, "张" for an offset part and "卷" for a web part; its amount by the paper's unit as the
    -- part's paper row amount is worked out (by area for "m2", per square centimetre or, with the
    -- adhesive unit option XsCbm14 "mm", per square millimetre; by weight for a paper with a weight
    -- factor not sold by the sheet).
    divisor := case when (select trim(c.CodeRuls) from CodeRuls c where c.ProjName = 'XsCbm14' limit 1) = 'mm'
                    then 1000 else 100 end;
    insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fdblProductQuantity,
                                fstrproductUnit, fstrSjStyle, fstrProductStyle, fbitFw, fdblProductPrice, FdblMoney,
                                FdblKs, Fdbl1, fdblSfQuantity, fdblActiveQuantity)
    select dst, coalesce((select max(x.fintOrder) from WorkBillDetail x where x.GZD = dst), 0)
                + row_number() over (order by r.part_order, r.kind),
           r.part, r.id, r.name, r.qty, r.unit, r.press_size, r.cut_size, r.supplied, r.price, r.money, r.cuts, r.ups,
           r.spoilage, r.active
      from (select c.fintOrder as part_order, 1 as kind, trim(c.fstrBj) as part, trim(c.fstrMatId) as id,
                   trim(c.fstrMatNAME) as name, coalesce(c.fdblMatQty5, 0) as qty, u.sheet_unit as unit,
                   gzd_size_text(c.fdblMatQty2, c.fdblMatQty1) as press_size,
                   gzd_size_text(c.fdblMatQty3, c.fdblMatQty4) as cut_size,
                   case when coalesce(c.fbit4, 0) <> 0 then 1 else 0 end as supplied, coalesce(p.fstrProductInPrice, 0) as price,
                   round(case when u.sheet_unit <> '张' then
                                  case when trim(coalesce(p.fstrProductUnit, '')) = 'm2'
                                       then coalesce(c.fdblMatQty4, 0) * coalesce(p.fstrProductInPrice, 0)
                                            * coalesce(c.fdblMatQty5, 0) / divisor
                                       else coalesce(p.fstrProductInPrice, 0) * coalesce(c.fdblMatQty5, 0) end
                              when trim(coalesce(p.fstrProductUnit, '')) = 'm2'
                              then coalesce(c.fdblMatQty3, 0) * coalesce(c.fdblMatQty4, 0) * coalesce(p.fstrProductInPrice, 0)
                                   * coalesce(c.fdblMatQty5, 0) / divisor
                              when trim(coalesce(p.fstrProductUnit, '')) <> '张' and coalesce(p.fdblXs, 0) <> 0
                              then p.fdblXs * coalesce(c.fdblMatQty5, 0) * coalesce(c.fdblMatQty3, 0)
                                   * coalesce(c.fdblMatQty4, 0) / 1e12 * coalesce(p.fstrProductInPrice, 0)
                              else coalesce(p.fstrProductInPrice, 0) * coalesce(c.fdblMatQty5, 0) end, 2) as money,
                   case when u.sheet_unit = '张' then coalesce(c.fdblMatQty6, 0) end as cuts,
                   case when u.sheet_unit = '张' then coalesce(c.fdblMatQty7, 0) end as ups,
                   coalesce(c.Fdbl2, 0) as spoilage, coalesce(c.fdblYsQty3, 0) as active
              from WorkBillControlGx c
             cross join lateral (select case when coalesce(c.Fbit1, 0) <> 0 then '张' else '卷' end as sheet_unit) u
              left join Product p on p.fstrProductID = trim(c.fstrMatId)
             where c.GZD = dst and c.fintOrder > first_part and trim(coalesce(c.fstrMatNAME, '')) <> ''
            union all
            select c.fintOrder, 2, trim(c.fstrBj), trim(c.fstr6), trim(c.fstr7), coalesce(c.fdblMatQty8, 0), '张',
                   gzd_size_text(c.fdbl17, c.fdbl18), gzd_size_text(c.fdbl17, c.fdbl18),
                   case when coalesce(c.fbit4, 0) <> 0 then 1 else 0 end, null, null, 1, coalesce(c.fdblMatQty7, 0),
                   null, coalesce(c.fdblMatQty8, 0)
              from WorkBillControlGx c
             where c.GZD = dst and c.fintOrder > first_part and trim(coalesce(c.fstr7, '')) <> '') r;

    return n;
end
$$ language plpgsql;
