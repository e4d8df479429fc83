-- Adding field items to a process group from the job ticket's panels (column in
-- ../tables/0064_field_items.sql). Statements end with a semicolon at the end of a line (see ../README.md).

-- The counters start after the highest item number each group already has.
update gxb g
   set fintItemLast = (select max(substr(i.fstrGxId, 3, 2)::integer) from gxb i
                        where length(i.fstrGxId) = 4 and substr(i.fstrGxId, 1, 2) = g.fstrGxId
                          and substr(i.fstrGxId, 3, 2) ~ '^[0-9]{2}$')
 where length(g.fstrGxId) = 2;
