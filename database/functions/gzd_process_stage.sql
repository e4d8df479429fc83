-- The stage of an order's process row: its type when that names one, else the kind of its
-- process group in gxb (the two-character parent of its code), else printing for the process
-- "印刷", else post-press.
create or replace function gzd_process_stage(p_type varchar, p_process varchar) returns varchar as $$
    select coalesce(
        case when trim(coalesce(p_type, '')) in ('印前', '印刷', '印后') then trim(p_type) end,
        (select case when trim(grp.fstr1) in ('印前', '印刷', '印后') then trim(grp.fstr1) end
           from gxb p join gxb grp on grp.fstrGxId = left(p.fstrGxId, 2)
          where p.fstrGxName = trim(p_process) order by p.fstrGxId limit 1),
        case when trim(coalesce(p_process, '')) = '印刷' then '印刷' end,
        '印后')
$$ language sql stable;
