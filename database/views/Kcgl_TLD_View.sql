-- One row per line of a material return, with its bill's header.
create view Kcgl_TLD_View as
select * from Kcgl_LLD_View where coalesce(fbitRedOrBlue, 0) <> 0;
