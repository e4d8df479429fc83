-- The first phase of a model after p_after (by order), or null.
create or replace function approval_next_level(p_mbd varchar, p_after integer) returns integer as $$
    select min(l.FintLevelOrder) from CheckMBLevelDetail l
     where l.MBD = p_mbd and l.FintLevelOrder > p_after
       and exists (select 1 from CheckProcessMaster p where p.CPD = l.fstr1);
$$ language sql stable;
