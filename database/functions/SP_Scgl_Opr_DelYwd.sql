-- The content of a deleted order (its parts and process rows), in the delete's transaction.
create or replace function SP_Scgl_Opr_DelYwd(YWD varchar, out return_value integer) as $$
begin
    delete from Sale_YWDControlGx c where c.YWD = trim(SP_Scgl_Opr_DelYwd.YWD);
    delete from Sale_YWDGx g where g.YWD = trim(SP_Scgl_Opr_DelYwd.YWD);
    return_value := 0;
end
$$ language plpgsql;
