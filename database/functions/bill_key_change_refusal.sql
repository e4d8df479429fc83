-- The refusal of a change of bill p_no's number (kind p_code, its number column) while a later
-- bill names it (p_use its document name, p_hit its number): the later bill would go on naming a
-- number no bill bears. The bill guards ask it before their delete's refusal, with the operation
-- that fired them; a delete goes on to the delete's own text.
create or replace function bill_key_change_refusal(p_op varchar, p_code varchar, p_no varchar, p_use varchar, p_hit varchar)
returns void as $$
begin
    if p_op = 'UPDATE' and p_hit is not null then
        raise exception '[%_IN_USE] %:%已被%调用,不能修改单号,详情:% 单号%', upper(p_code), bill_kind_name(p_code), trim(p_no),
            p_use, p_use, trim(p_hit);
    end if;
end
$$ language plpgsql;
