-- Appends the parts of order line YWDXH of order YWD, and their process rows, to ticket DJH. The
-- part columns are copied by name. A part name the ticket already has takes the next free number
-- ("封面" -> "封面2") and its process rows follow it. A process row goes to the prepress,
-- printing or post-press rows by its type fstr4 ("印前", "印刷", "印后"), else by the kind of its
-- process group in gxb, else to the post-press rows. Row order continues after the ticket's
-- highest in each table. Each copied part gets its material rows as the part's save makes them
-- (jobticket's part rules): a paper row when the part names a paper (fstrMatNAME), a corrugated
-- board row when it names a board (fstr7), so the materials list, the requisition and the purchase
-- plan see them without the part being saved again. Every copied process row carries a cost
-- quantity, as a row typed on the ticket does (output is reported against it): a prepress row its
-- own quantity when it has one, else the order line's quantity. Answers the number of parts copied.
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
    line_qty numeric;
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

    select o.fstrPrintQuantity into line_qty from OperationDetail o where o.YWD = src and cast(o.fintOrder as varchar) = xh;

    select coalesce(max(w.fintOrder), 0) into base from WorkBillDMGx w where w.GZD = dst;
    insert into WorkBillDMGx (GZD, fintOrder, fstrBj, fstr2, FstrGx, fstr1, Fstrbz, fdbl1, fdblCostQty)
    select dst, base + row_number() over (order by r.fintOrder, r.fintID), r.bj, r.bj, r.fstrGx, r.fstr1, r.FstrMemo, r.fdbl1,
           coalesce(nullif(r.fdbl1, 0), line_qty)
      from (select r.*, coalesce(map ->> trim(r.fstrBj), r.fstrBj) as bj from Sale_YWDGx r where r.YWD = src and r.fstrYWDXh = xh) r
     where gzd_process_stage(r.fstr4, r.fstrGx) = '印前';

    select coalesce(max(w.fintOrder), 0) into base from WorkBillPGx w where w.GZD = dst;
    -- A printing row takes the colours its part was costed with: the process colours as its front
    -- colours, the spot colours as its front spot colours (none left empty).
    insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrys, fstr6, fstr4, Fstrbz, fdblCostQty)
    select dst, base + row_number() over (order by r.fintOrder, r.fintID), r.bj, r.fstrGx,
           (select trim_scale(c.fdblYsQty1)::text from Sale_YWDControlGx c
             where c.YWD = src and c.fstrYWDXh = xh and trim(c.fstrBj) = r.part and c.fdblYsQty1 > 0
             order by c.fintID limit 1),
           (select trim_scale(c.fdblYsQty2)::text from Sale_YWDControlGx c
             where c.YWD = src and c.fstrYWDXh = xh and trim(c.fstrBj) = r.part and c.fdblYsQty2 > 0
             order by c.fintID limit 1),
           r.fstr1, r.FstrMemo, line_qty
      from (select r.*, coalesce(map ->> trim(r.fstrBj), r.fstrBj) as bj,
                   split_part(trim(coalesce(r.fstrBj, '')), '-', 1) as part
              from Sale_YWDGx r where r.YWD = src and r.fstrYWDXh = xh) r
     where gzd_process_stage(r.fstr4, r.fstrGx) = '印刷';

    select coalesce(max(w.fintOrder), 0) into base from WorkbillGx w where w.GZD = dst;
    insert into WorkbillGx (GZD, fintOrder, fstrBj, fstr3, fstrGx, FstrMemo, fstrStyle, fstrGxMemo1, fbitLl,
                            fstrProductId, fstrProductName, fstrProductStyle, fdblProductQuantity, fstr4, fdblCostQty)
    select dst, base + row_number() over (order by r.fintOrder, r.fintID), r.bj, r.bj, r.fstrGx, r.FstrMemo, r.fstrStyle,
           r.fstr1, r.fbitLl, r.fstrProductId, r.fstrProductName, r.fstrProductStyle, r.fdbl1, r.fstr4, line_qty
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
