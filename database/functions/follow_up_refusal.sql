-- The refusal of a follow-up's audit over a source that is not audited: the window's text for a
-- refused audit.
create or replace function follow_up_refusal() returns varchar as $$
    select '=====操作失败,请检查数据输入是否正确====='::varchar;
$$ language sql immutable;
