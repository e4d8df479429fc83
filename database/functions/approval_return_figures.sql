-- The approval figures of a sales return, as a delivery note has them: its total and discount,
-- the credit limit deviation (the customer's receivable on the company's basis less the return,
-- less the credit limit), the special customer mark, the largest deviation of a line's price
-- from the newest audited delivery price of the same item to the customer ("偏离最近销售价(%)")
-- and from the delivery line it returns ("偏离送货单价格(%)"), a line without one counting 0.
create or replace function approval_return_figures(p_djh varchar) returns jsonb as $$
declare
    m ReOWarehouseMaster;
    f jsonb;
    lim numeric;
    special smallint;
    receivable numeric;
begin
    select * into m from ReOWarehouseMaster where ROW = p_djh;
    if not found then
        return '{}'::jsonb;
    end if;
    f := jsonb_build_object(
        '单据总额(元)', coalesce(m.fdblBillMoney, 0),
        '单据折扣(%)', coalesce(m.fdbl3, 0),
        '偏离最近销售价(%)', approval_recent_deviation('ReOWarehouseDetail', 'ReOWarehouseMaster', 'ROW', 'fstrProductID',
                                                       'fdblProductPrice', 'OWarehouseDetail', 'OWarehouseMaster', 'CKD',
                                                       'fstrProductID', 'fdblProductPrice', true, p_djh),
        '偏离送货单价格(%)', round(coalesce((
            select max(approval_pct(d.fdblProductPrice,
                       (select n.fdblProductPrice from OWarehouseDetail n
                         where n.CKD = trim(d.fstrSrcId) and n.fintOrder = d.fstrSrcIdOrder)))
              from ReOWarehouseDetail d
             where d.ROW = p_djh and trim(coalesce(d.fstrSrcId, '')) <> ''), 0), 4));
    select coalesce(u.fdblwarningMoney, 0), coalesce(u.fbitProperty1, 0) into lim, special
      from Customer u where u.fstrCustomerID = m.fstrCustomerID;
    if found then
        select coalesce(r.QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(m.fstrCustomerID, to_char(current_date, 'YYYY-MM-DD'), cwgl_receipt_basis()) r;
        f := f || jsonb_build_object('偏离信用限额(元)', coalesce(receivable, 0) - coalesce(m.fdblBillMoney, 0) - lim,
                                     '特种客户,需要审核', case when special <> 0 then 1 else 0 end);
    end if;
    return f;
end
$$ language plpgsql stable;
