-- The content of a deleted quotation (its parts and process rows), in the delete's transaction.
create or replace function SP_Scgl_Opr_DelBjd(BJD varchar, out return_value integer) as $$
begin
    delete from BJDControlGx c where c.BGJ = trim(SP_Scgl_Opr_DelBjd.BJD);
    delete from BJDYqGx g where g.BGJ = trim(SP_Scgl_Opr_DelBjd.BJD);
    return_value := 0;
end
$$ language plpgsql;
