-- A master record that a document or another record names cannot be deleted, whoever deletes it:
-- the rows would go on naming a customer, supplier, material, printed item, staff member, process
-- item, machine, die, category, warehouse, department, position, salesman or bank account that is
-- gone. TG_ARGV[0] is the kind as MasterDataUse names it, TG_ARGV[1]
-- the record's key column (the name for process items and machines). The uses are the rows of the
-- view MasterDataUse, the one list the windows read too (they refuse first, naming the first use);
-- the refusal is the server text of a use of the lowest ord under the key KIND_IN_USE ("员工已经计件，不好删除"
-- after piece-work, else "员工已被系统调用,不好删除" and the like), followed by the use it found
-- (",详情:产量上报 单号…"). A plant that deletes materials without regard to their stock (option
-- YbszCbm36, "不考虑库存,直接删除物料") deletes them. The same function guards a change of the
-- record's key (the trigger fires after the change; a material's code stays in use whatever that
-- option says), with a text of its own: the kind, the old code and the use it found
-- ("客户:KH0001已被使用,不能修改代码,详情:销售订单 单号…"; a process item, machine, bank,
-- department or position is keyed by its name).
create or replace function master_data_delete_guard() returns trigger as $$
declare
    key varchar := trim(coalesce(to_jsonb(old) ->> lower(TG_ARGV[1]), ''));
    hit varchar;
    below integer := 2147483647;
    found_ord integer;
    found_refusal varchar;
    found_message text;
    detail text;
begin
    if key = '' or (TG_ARGV[0] = 'MATERIAL' and tg_op = 'DELETE'
                    and exists (select 1 from CodeRuls where ProjName = 'YbszCbm36' and trim(CodeRuls) = '-1')) then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    -- A row of the lowest ord, from the kind's own view (MasterDataUse_<kind>, whose rows
    -- MasterDataUse gathers; the kind is the trigger's, never a caller's): each probe stops at its
    -- first row (an index probe per use), asked again below that row's ord until none is left,
    -- never every use of a busy record sorted.
    loop
        execute format('select ord, refusal, message from %I where code = $1 and ord < $2 limit 1', lower('MasterDataUse_' || TG_ARGV[0]))
           into found_ord, found_refusal, found_message using key, below;
        exit when found_ord is null;
        below := found_ord;
        hit := found_refusal;
        detail := substring(found_message from '详情:(.*)$');
        found_ord := null;
    end loop;
    if hit is not null and tg_op = 'UPDATE' then
        raise exception '[%_IN_USE] %:%已被使用,不能修改%,详情:%', TG_ARGV[0], substring(hit from '^(.*?)已'), key,
            case when TG_ARGV[1] ilike '%name%' then '名称' else '代码' end, coalesce(detail, substring(hit from '^(.*?)[,，]'));
    end if;
    if hit is not null then
        raise exception '[%_IN_USE] %', TG_ARGV[0], hit || coalesce(',详情:' || detail, '');
    end if;
    return case when tg_op = 'DELETE' then old else new end;
end
$$ language plpgsql;
