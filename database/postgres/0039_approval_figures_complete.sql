-- The rest of the figures the approval conditions name (README.md, Approvals): the set purchase
-- price of the material card, the prices of the bills a bill was drawn from (order or job
-- ticket of a delivery note, delivery note of an invoice, receipt of a purchase return or
-- invoice), the process price of the job ticket of an outsourcing order, the line
-- discount of a quotation, the quantity of a purchase order against its job ticket, the bill discounts, and the
-- purchase invoice (CFD) and purchase return (RIW). The pieces of 0033 and 0038 stay as they
-- are; approval_bill_figures is replaced by one that gives all of them.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- How far a price lies from its reference, in percent of the reference, either way; null when
-- there is no reference to deviate from.
create function approval_pct(p_price numeric, p_ref numeric) returns numeric as $$
    select case when p_ref is null or p_ref = 0 then null
                else abs(coalesce(p_price, 0) - p_ref) / abs(p_ref) * 100 end;
$$ language sql immutable;

-- The largest deviation of the lines of purchase bill p_djh (detail table p_detail, key p_key)
-- from the set purchase price of their material (Product.fstrProductInPrice); a material
-- without a set price deviates from nothing. Names are those of the program, never user input.
create function approval_set_price_deviation(p_detail varchar, p_key varchar, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    execute format('select max(approval_pct(d.fdblProductPrice, (select p.fstrProductInPrice from Product p '
                   || 'where p.fstrProductID = trim(d.fstrProductID)))) from %I d where d.%I = $1',
                   lower(p_detail), lower(p_key))
        into dev using p_djh;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;

-- The largest deviation of the lines of bill p_djh from the bill lines they were drawn from:
--   CKD/YWD  delivery-note lines from their order line (FstrSrcId, FstrSrcOrder);
--   CKD/GZD  delivery-note lines from the job ticket line of the same item and size;
--   SSD      invoice lines from their delivery-note line (fstrSrcId, fstrSrcOrder);
--   RIW      purchase-return lines from their receipt line (fstrSrcId, fstrSrcIdOrder; without a
--            line number the first receipt line of the same material);
--   CFD      purchase-invoice lines from the first receipt line of the same material and size
--            (the invoice keeps the receipt, fstrSrcId, not its line);
--   WXD      the outsourcing line price from the process price of the job ticket at the time the
--            ticket was costed: its process amount (fdbl4) over its process quantity
--            (fdblJiaoHuoQuantity).
-- A line whose source is missing, or has no price, counts 0.
create function approval_drawn_deviation(p_kind varchar, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    if p_kind = 'CKD/YWD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select o.fdblPrintPrice from OperationDetail o
                     where o.YWD = trim(d.FstrSrcId) and o.fintOrder::text = trim(d.FstrSrcOrder)))) into dev
          from OWarehouseDetail d
         where d.CKD = p_djh and trim(coalesce(d.FstrSrcId, '')) <> '';
    elsif p_kind = 'CKD/GZD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select w.fdblProductPrice from WorkbillProduct w
                     where w.GZD = trim(d.FstrSrcId) and trim(w.fstrProductID) = trim(d.fstrProductID)
                       and coalesce(trim(w.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
                     order by w.fintOrder limit 1))) into dev
          from OWarehouseDetail d
         where d.CKD = p_djh and trim(coalesce(d.FstrSrcId, '')) <> '';
    elsif p_kind = 'SSD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select n.fdblProductPrice from OWarehouseDetail n
                     where n.CKD = trim(d.fstrSrcId) and n.fintOrder::text = trim(d.fstrSrcOrder)))) into dev
          from SaleBillDetail d
         where d.SSD = p_djh and trim(coalesce(d.fstrSrcId, '')) <> '';
    elsif p_kind = 'RIW' then
        select max(approval_pct(d.fdblProductPrice,
                   (select i.fdblProductPrice from IWarehouseDetail i
                     where i.RKD = trim(d.fstrSrcId)
                       and (i.fintOrder::text = trim(d.fstrSrcIdOrder)
                            or (trim(coalesce(d.fstrSrcIdOrder, '')) = '' and trim(i.fstrProductID) = trim(d.fstrProductID)))
                     order by i.fintOrder limit 1))) into dev
          from REIWarehouseDetail d
         where d.RIW = p_djh and trim(coalesce(d.fstrSrcId, '')) <> '';
    elsif p_kind = 'CFD' then
        select max(approval_pct(d.fdblProductPrice,
                   (select i.fdblProductPrice from IWarehouseDetail i
                     where i.RKD = trim(d.fstrSrcId) and trim(i.fstrProductID) = trim(d.fstrProductID)
                       and coalesce(trim(i.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')
                     order by i.fintOrder limit 1))) into dev
          from Cggl_CgglFareDetail d
         where d.CFD = p_djh and trim(coalesce(d.fstrSrcId, '')) <> '';
    elsif p_kind = 'WXD' then
        select max(approval_pct(d.fdblProductPrice,
                   case when coalesce(d.fdblJiaoHuoQuantity, 0) <> 0 then d.fdbl4 / d.fdblJiaoHuoQuantity end)) into dev
          from Scgl_WaixieDetail d
         where d.WXD = p_djh;
    end if;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;

-- How far purchase order p_djh orders a material of a job ticket away from what the ticket
-- needs: for each ticket, material and size its lines name (FstrsrcID), the ordered quantity
-- against the material quantity of the ticket (WorkBillDetail), the largest difference either way in
-- the unit of the material. 0 when no line names a ticket that needs its material.
create function approval_ticket_quantity_deviation(p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    select max(abs(g.qty - (select sum(coalesce(w.fdblProductQuantity, 0)) from WorkBillDetail w
                             where w.GZD = g.gzd and trim(w.fstrProductID) = g.pid
                               and coalesce(trim(w.fstrProductStyle), '') = g.style))) into dev
      from (select trim(d.FstrsrcID) as gzd, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                   sum(coalesce(d.fdblProductQuantity, 0)) as qty
              from StockOrderDetail d
             where d.SOD = p_djh and trim(coalesce(d.FstrsrcID, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> ''
             group by trim(d.FstrsrcID), trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), '')) g;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;

-- The figures of bill p_djh of audit code p_code (condition text -> number): those of 0033
-- (approval_bill_base_figures) and 0038 for the sales bills, job ticket and requisition, and for
-- every bill type the others its conditions name. A figure the bill cannot give stays absent,
-- and a model in force naming it stops the audit.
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
    end if;
    return f;
end
$$ language plpgsql stable;
