-- The refusal of a document that moves finished goods (receipt PKD, delivery note CKD, sales
-- return ROW) whose line names no item code: stock is kept by code, so such a line would move its
-- money and the ticket's figures but no goods. The first such line by its number and the name it
-- was typed as, in the window's text; null when every filled line has a code.
create or replace function missing_item_code_refusal(billtype varchar, djh varchar) returns varchar as $$
declare
    n integer;
    typed varchar;
begin
    if billtype = 'PKD' then
        select d.fintOrder, d.fstrProductName into n, typed from ProductIWDetail d
         where d.PKD = djh and trim(coalesce(d.fstrProductID, '')) = ''
           and (trim(coalesce(d.fstrProductName, '')) <> '' or coalesce(d.fdblProductQuantity, 0) <> 0)
         order by d.fintOrder limit 1;
    elsif billtype = 'CKD' then
        select d.fintOrder, d.fstrProductName into n, typed from OWarehouseDetail d
         where d.CKD = djh and trim(coalesce(d.fstrProductID, '')) = ''
           and (trim(coalesce(d.fstrProductName, '')) <> '' or coalesce(d.fdblProductQuantity, 0) <> 0)
         order by d.fintOrder limit 1;
    elsif billtype = 'ROW' then
        select d.fintOrder, d.fstrProductName into n, typed from ReOWarehouseDetail d
         where d.ROW = djh and trim(coalesce(d.fstrProductID, '')) = ''
           and (trim(coalesce(d.fstrProductName, '')) <> '' or coalesce(d.fdblProductQuantity, 0) <> 0)
         order by d.fintOrder limit 1;
    end if;
    if n is null then
        return null;
    end if;
    return '第' || n || '行(' || coalesce(trim(typed), '') || ')没有印件编号,请选择印件';
end
$$ language plpgsql stable;
