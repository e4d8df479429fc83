-- The signed total of the audited adjustments of one kind ("应收款", "应付款", "销售欠票",
-- "采购欠票") for a customer or supplier, made up to the end of day asof. A positive amount
-- raises the figure, a negative one lowers it.
create or replace function cwgl_adjustment_sum(p_kind varchar, p_id varchar, p_asof date) returns numeric as $$
    select coalesce(sum(coalesce(a.fdblBILLMoney, 0)), 0)
      from YsYfAdjust a
     where trim(a.fstrBillType) = p_kind and trim(a.fstrID) = trim(p_id)
       and coalesce(a.fbitIsCheck, 0) <> 0 and a.fdatMakeDate < p_asof + 1;
$$ language sql stable;
