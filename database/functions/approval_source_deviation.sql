-- The largest deviation, as above, of the lines of bill p_djh from the lines they name: order
-- lines from their quotation (fstr3, the same item), receipt lines from their order line
-- (FstrSrcId, FstrSrcOrder).
create or replace function approval_source_deviation(p_code varchar, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    if p_code = 'YWD' then
        select max(abs(r.price - r.ref) / abs(r.ref) * 100) into dev
          from (select d.fdblPrintPrice as price,
                       (select q.fdblProductPrice from BGJDetail q
                         where q.BGJ = trim(d.fstr3) and q.fstrProductID = d.FstrproductId
                         order by q.fintOrder limit 1) as ref
                  from OperationDetail d
                 where d.YWD = p_djh and trim(coalesce(d.fstr3, '')) <> '') r
         where r.ref is not null and r.ref <> 0;
    elsif p_code = 'RKD' then
        select max(abs(r.price - r.ref) / abs(r.ref) * 100) into dev
          from (select d.fdblProductPrice as price,
                       (select o.fdblProductPrice from StockOrderDetail o
                         where o.SOD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)) as ref
                  from IWarehouseDetail d
                 where d.RKD = p_djh and trim(coalesce(d.FstrSrcId, '')) <> '') r
         where r.ref is not null and r.ref <> 0;
    end if;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;
