-- The demo catalogue's field items were written after the schema: each process group's item
-- counter starts after its highest item number, as the schema does for an existing catalogue.
update gxb g
   set fintItemLast = (select max(substr(i.fstrGxId, 3, 2)::integer) from gxb i
                        where length(i.fstrGxId) = 4 and substr(i.fstrGxId, 1, 2) = g.fstrGxId
                          and substr(i.fstrGxId, 3, 2) ~ '^[0-9]{2}$')
 where length(g.fstrGxId) = 2;

-- The purchase plan's demo ticket holds a laminating row: its route reads as a save leaves it.
update WorkBillMaster set fstrFlow = '覆膜  ', fdbl2 = 1
 where GZD = '4' || to_char(localtimestamp(0), 'YYYYMM') || '900057' and coalesce(fstrFlow, '') = '';
-- and it names the parts its material and process rows are for.
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, Fdbl2, fstr5, fbit5, fdbl6, fdbl7)
select m.GZD, v.o, v.bj, v.sheets, v.spare, '单面', 0, v.colours, 1
  from WorkBillMaster m,
       (values (1, '盒面', 2000, 100, 4), (2, '盒身', 1600, 80, 1)) as v(o, bj, sheets, spare, colours)
 where m.GZD = '4' || to_char(localtimestamp(0), 'YYYYMM') || '900057'
   and not exists (select 1 from WorkBillControlGx c where c.GZD = m.GZD);
