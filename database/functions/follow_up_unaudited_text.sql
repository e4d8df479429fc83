-- The refusal of a follow-up's audit over source `no` of kind `kind` that is not audited (or, for
-- a delivery note, is gone): the same words in both editions. The step is named by the command
-- the source's window shows for it: a job ticket is audited by 单据完工.
create or replace function follow_up_unaudited_text(kind varchar, no varchar) returns varchar as $$
    select case when kind = 'GZD' then '工单未完工,不能审核,请先单据完工：' || trim(no)
           else case kind when 'BGJ' then '报价单' when 'YWD' then '销售订单'
                          when 'PKD' then '成品入库单' else '送货单' end
                || '未审核,不能审核,请先审核：' || trim(no) end;
$$ language sql immutable;
