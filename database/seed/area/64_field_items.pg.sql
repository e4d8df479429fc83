-- The demo catalogue's field items were written after the schema: each process group's item
-- counter starts after its highest item number, as the schema does for an existing catalogue.
update gxb g
   set fintItemLast = (select max(substr(i.fstrGxId, 3, 2)::integer) from gxb i
                        where length(i.fstrGxId) = 4 and substr(i.fstrGxId, 1, 2) = g.fstrGxId
                          and substr(i.fstrGxId, 3, 2) ~ '^[0-9]{2}$')
 where length(g.fstrGxId) = 2;
