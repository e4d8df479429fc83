-- The open-item tolerance the program reads from option XsCbm12 (a percentage short of the full
-- quantity that still counts as done): 1 - XsCbm12 / 100, and 1 when the option is missing or not
-- a number.
create or replace function scgl_open_tolerance() returns numeric as $$
    select coalesce((select case when trim(c.CodeRuls) ~ '^-?[0-9]+([.][0-9]+)?$'
                                 then 1 - trim(c.CodeRuls)::numeric / 100 end
                       from CodeRuls c where c.ProjName = 'XsCbm12' limit 1), 1)
$$ language sql stable;
