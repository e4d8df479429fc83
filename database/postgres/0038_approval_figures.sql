-- More of the figures the approval conditions name, worked out from the bill and the bills
-- before it (README.md, Approvals). A figure still not worked out stays absent, and a model in
-- force naming it stops the audit with the condition named.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The figures worked out so far (totals, discounts, credit limit, special customer, cost,
-- extra material) keep their function under a name of their own; approval_bill_figures below
-- adds to them.
alter function approval_bill_figures(varchar, varchar) rename to approval_bill_base_figures;

-- How far the prices of bill p_djh deviate from reference prices, in percent of the reference:
-- the largest deviation of any line either way (10 means some line lies 10 percent above or
-- below its reference), 0 when no line has a reference. The reference of a line is the price of
-- the same item on the newest other audited bill of the reference tables (p_ref_*), of the same
-- customer when p_same_customer. Names are the program own, never a user input.
create function approval_recent_deviation(p_detail varchar, p_master varchar, p_key varchar, p_product varchar,
                                          p_price varchar, p_ref_detail varchar, p_ref_master varchar,
                                          p_ref_key varchar, p_ref_product varchar, p_ref_price varchar,
                                          p_same_customer boolean, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    execute format(
        'select max(abs(r.price - r.ref) / abs(r.ref) * 100) from ('
        || ' select d.%4$I as price,'
        || '  (select p.%10$I from %6$I p join %7$I pm on pm.%8$I = p.%8$I'
        || '    where p.%9$I = d.%5$I and pm.%8$I <> d.%3$I and coalesce(pm.fbitIsCheck, 0) <> 0'
        || case when p_same_customer then ' and pm.fstrCustomerID = m.fstrCustomerID' else '' end
        || '    order by pm.fdatMakeDate desc, pm.%8$I desc limit 1) as ref'
        || ' from %1$I d join %2$I m on m.%3$I = d.%3$I'
        || ' where d.%3$I = $1 and trim(coalesce(d.%5$I, %11$L)) <> %11$L) r'
        || ' where r.ref is not null and r.ref <> 0',
        lower(p_detail), lower(p_master), lower(p_key), lower(p_price), lower(p_product), lower(p_ref_detail),
        lower(p_ref_master), lower(p_ref_key), lower(p_ref_product), lower(p_ref_price), '')
        into dev using p_djh;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;

-- The largest deviation, as above, of the lines of bill p_djh from the lines they name: order
-- lines from their quotation (fstr3, the same item), receipt lines from their order line
-- (FstrSrcId, FstrSrcOrder).
create function approval_source_deviation(p_code varchar, p_djh varchar) returns numeric as $$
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

-- The figures of bill p_djh of audit code p_code (condition text -> number), as before, with
-- the price deviations the bill and the bills before it give, and the total of the purchase
-- and outsourcing bills from their own header.
create or replace function approval_bill_figures(p_code varchar, p_djh varchar) returns jsonb as $$
declare
    c varchar := upper(trim(coalesce(p_code, '')));
    f jsonb := '{}'::jsonb;
    money numeric;
begin
    if c in ('YWD', 'CKD', 'SSD', 'BGJ', 'GZD', 'LLD') then
        -- the figures kept before: totals, discounts, credit limit, special customer, cost, extra material
        f := f || coalesce(approval_bill_base_figures(c, p_djh), '{}'::jsonb);
    end if;
    if c = 'YWD' and exists (select 1 from OperationMaster where YWD = p_djh) then
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('OperationDetail', 'OperationMaster', 'YWD', 'FstrproductId',
                                                           'fdblPrintPrice', 'OperationDetail', 'OperationMaster', 'YWD',
                                                           'FstrproductId', 'fdblPrintPrice', true, p_djh),
            '偏离报价(%)', approval_source_deviation('YWD', p_djh));
    elsif c = 'CKD' and exists (select 1 from OWarehouseMaster where CKD = p_djh) then
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('OWarehouseDetail', 'OWarehouseMaster', 'CKD', 'fstrProductID',
                                                           'fdblProductPrice', 'OWarehouseDetail', 'OWarehouseMaster', 'CKD',
                                                           'fstrProductID', 'fdblProductPrice', true, p_djh));
    elsif c = 'SSD' and exists (select 1 from SaleBillMaster where SSD = p_djh) then
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('SaleBillDetail', 'SaleBillMaster', 'SSD', 'fstrProductID',
                                                           'fdblProductPrice', 'SaleBillDetail', 'SaleBillMaster', 'SSD',
                                                           'fstrProductID', 'fdblProductPrice', true, p_djh));
    elsif c = 'SOD' then
        select fdblBillMoney into money from StockOrderMaster where SOD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '偏离最近采购价(%)', approval_recent_deviation('StockOrderDetail', 'StockOrderMaster', 'SOD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh));
        end if;
    elsif c = 'RKD' then
        select fdblBillMoney into money from IWarehouseMaster where RKD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '偏离最近采购价(%)', approval_recent_deviation('IWarehouseDetail', 'IWarehouseMaster', 'RKD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离采购订单价格(%)', approval_source_deviation('RKD', p_djh));
        end if;
    elsif c = 'WXD' then
        select fdblBillMoney into money from Scgl_WaixieMaster where WXD = p_djh;
        if found then
            f := f || jsonb_build_object('单据总额(元)', coalesce(money, 0));
        end if;
    end if;
    return f;
end
$$ language plpgsql stable;
