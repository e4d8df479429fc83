-- The figures the approval models test, per bill kind, the outsourcing receipt (kind FWRK) among them.
create or replace function approval_bill_figures(p_code varchar, p_djh varchar) returns jsonb as $$
declare
    c varchar := upper(trim(coalesce(p_code, '')));
    f jsonb := '{}'::jsonb;
    money numeric;
    discount numeric;
begin
    if c in ('YWD', 'CKD', 'SSD', 'BGJ', 'GZD', 'LLD') then
        -- totals, discounts, credit limit, special customer, cost, extra material
        f := f || coalesce(approval_bill_base_figures(c, p_djh), '{}'::jsonb);
    end if;
    if c = 'YWD' and exists (select 1 from OperationMaster where YWD = p_djh) then
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('OperationDetail', 'OperationMaster', 'YWD', 'FstrproductId',
                                                           'fdblPrintPrice', 'OperationDetail', 'OperationMaster', 'YWD',
                                                           'FstrproductId', 'fdblPrintPrice', true, p_djh),
            '偏离报价(%)', approval_source_deviation('YWD', p_djh));
    elsif c = 'CKD' and exists (select 1 from OWarehouseMaster where CKD = p_djh) then
        -- The model names the order or the ticket by the delivery setting; both are given.
        f := f || jsonb_build_object(
            '偏离最近销售价(%)', approval_recent_deviation('OWarehouseDetail', 'OWarehouseMaster', 'CKD', 'fstrProductID',
                                                           'fdblProductPrice', 'OWarehouseDetail', 'OWarehouseMaster', 'CKD',
                                                           'fstrProductID', 'fdblProductPrice', true, p_djh),
            '偏离销售订单价格(%)', approval_drawn_deviation('CKD/YWD', p_djh),
            '偏离工艺单价格(%)', approval_drawn_deviation('CKD/GZD', p_djh));
    elsif c = 'SSD' then
        select fdbl3 into discount from SaleBillMaster where SSD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近销售价(%)', approval_recent_deviation('SaleBillDetail', 'SaleBillMaster', 'SSD', 'fstrProductID',
                                                               'fdblProductPrice', 'SaleBillDetail', 'SaleBillMaster', 'SSD',
                                                               'fstrProductID', 'fdblProductPrice', true, p_djh),
                '偏离送货单价格(%)', approval_drawn_deviation('SSD', p_djh));
        end if;
    elsif c = 'BGJ' and exists (select 1 from BGJMaster where BGJ = p_djh) then
        -- The largest discount of a line against its standard amount, in percent.
        f := f || jsonb_build_object('单价折扣(%)',
                                     round(coalesce((select max(q.Fdbl4) from BGJDetail q where q.BGJ = p_djh), 0), 4));
    elsif c = 'SOD' then
        select fdblBillMoney, fdbl3 into money, discount from StockOrderMaster where SOD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('StockOrderDetail', 'StockOrderMaster', 'SOD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('StockOrderDetail', 'SOD', p_djh),
                '偏离工单数量', approval_ticket_quantity_deviation(p_djh));
        end if;
    elsif c = 'RKD' then
        select fdblBillMoney, fdbl3 into money, discount from IWarehouseMaster where RKD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('IWarehouseDetail', 'IWarehouseMaster', 'RKD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('IWarehouseDetail', 'RKD', p_djh),
                '偏离采购订单价格(%)', approval_source_deviation('RKD', p_djh));
        end if;
    elsif c = 'RIW' then
        select fdblBillMoney, fdbl3 into money, discount from REIWarehouseMaster where RIW = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('REIWarehouseDetail', 'REIWarehouseMaster', 'RIW', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('REIWarehouseDetail', 'RIW', p_djh),
                '偏离采购入库价格(%)', approval_drawn_deviation('RIW', p_djh));
        end if;
    elsif c = 'CFD' then
        select fdblBillMoney, fdbl3 into money, discount from Cggl_CgglFareMaster where CFD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离最近采购价(%)', approval_recent_deviation('Cggl_CgglFareDetail', 'Cggl_CgglFareMaster', 'CFD', 'fstrProductID',
                                                               'fdblProductPrice', 'IWarehouseDetail', 'IWarehouseMaster',
                                                               'RKD', 'fstrProductID', 'fdblProductPrice', false, p_djh),
                '偏离设定采购价(%)', approval_set_price_deviation('Cggl_CgglFareDetail', 'CFD', p_djh),
                '偏离采购入库价格(%)', approval_drawn_deviation('CFD', p_djh));
        end if;
    elsif c = 'WXD' then
        select fdblBillMoney, fdbl3 into money, discount from Scgl_WaixieMaster where WXD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离报价时价格(%)', approval_drawn_deviation('WXD', p_djh));
        end if;
    elsif c = 'FWRK' then
        -- The outsourcing receipt: its total and discount as the purchase receipt's; each line's
        -- price against its outsourcing order line's, and against the price the job ticket's
        -- process was costed at (the order line's amount fdbl4 over its quantity
        -- fdblJiaoHuoQuantity), in percent, the largest line either way.
        select fdblBillMoney, fdbl3 into money, discount from IWarehouseMaster where RKD = p_djh;
        if found then
            f := f || jsonb_build_object(
                '单据总额(元)', coalesce(money, 0),
                '单据折扣(%)', coalesce(discount, 0),
                '偏离发外加工单价', round(coalesce((
                    select max(approval_pct(d.fdblProductPrice, o.fdblProductPrice))
                      from IWarehouseDetail d
                      join Scgl_WaixieDetail o on o.WXD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)
                     where d.RKD = p_djh), 0), 4),
                '偏离报价金额(%)', round(coalesce((
                    select max(approval_pct(d.fdblProductPrice,
                                            case when coalesce(o.fdblJiaoHuoQuantity, 0) <> 0
                                                 then o.fdbl4 / o.fdblJiaoHuoQuantity end))
                      from IWarehouseDetail d
                      join Scgl_WaixieDetail o on o.WXD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)
                     where d.RKD = p_djh), 0), 4));
        end if;
    end if;
    return f;
end
$$ language plpgsql stable;
