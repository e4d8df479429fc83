-- The figures of bill p_djh of audit code p_code that the approval conditions
-- name (condition text -> number). A figure that cannot be worked out for this
-- bill is absent (or null), and a model in force naming it stops the audit.
create or replace function approval_bill_base_figures(p_code varchar, p_djh varchar) returns jsonb as $$
declare
    c varchar := upper(trim(coalesce(p_code, '')));
    cid varchar;
    money numeric;
    discount numeric;
    cost numeric;
    kind varchar;
    f jsonb := '{}'::jsonb;
    lim numeric;
    special smallint;
    receivable numeric;
    found_bill boolean := false;
begin
    if c = 'YWD' then
        select fstrCustomerID, fdblBillMoney, fdbl3 into cid, money, discount from OperationMaster where YWD = p_djh;
        found_bill := found;
    elsif c = 'CKD' then
        select fstrCustomerID, fdblBillMoney, fdbl3 into cid, money, discount from OWarehouseMaster where CKD = p_djh;
        found_bill := found;
    elsif c = 'SSD' then
        select fstrCustomerID, fdblBillMoney into cid, money from SaleBillMaster where SSD = p_djh;
        found_bill := found;
    elsif c = 'BGJ' then
        select fstrCustomerID, fdblBillMoney into cid, money from BGJMaster where BGJ = p_djh;
        found_bill := found;
    elsif c = 'GZD' then
        select fdblBillMoney, fdbl1 into money, cost from WorkBillMaster where GZD = p_djh;
        if found then
            f := f || jsonb_build_object('单据总额(元)', coalesce(money, 0));
            -- How far the estimated cost exceeds the sales amount, in percent of the sales
            -- amount; without a sales amount it cannot be worked out.
            if coalesce(money, 0) <> 0 then
                f := f || jsonb_build_object('偏离成本金额(%)',
                                             round((coalesce(cost, 0) - money) / money * 100, 4));
            end if;
        end if;
        return f;
    elsif c = 'LLD' then
        select m.fstrManualID into kind from DrawMatMaster m where m.LLD = p_djh;
        if found then
            -- The extra material a requisition draws: the quantity of a "生产补料" bill, none
            -- on any other kind.
            f := f || jsonb_build_object('补料数大于(张)',
                case when trim(coalesce(kind, '')) = '生产补料'
                     then coalesce((select sum(abs(coalesce(d.fdblProductQuantity, 0))) from DrawMatDetail d
                                     where d.LLD = p_djh), 0)
                     else 0 end);
        end if;
        return f;
    else
        return f;
    end if;
    if not found_bill then
        return f;
    end if;
    f := f || jsonb_build_object('单据总额(元)', coalesce(money, 0));
    if c in ('YWD', 'CKD') then
        f := f || jsonb_build_object('单据折扣(%)', coalesce(discount, 0));
    end if;
    select coalesce(u.fdblwarningMoney, 0), coalesce(u.fbitProperty1, 0) into lim, special
      from Customer u where u.fstrCustomerID = cid;
    if found then
        -- The receivable on the basis the company keeps (delivery notes or invoices), so the
        -- figure matches the receivables the users see.
        select coalesce(r.QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(cid, to_char(current_date, 'YYYY-MM-DD'), cwgl_receipt_basis()) r;
        f := f || jsonb_build_object('偏离信用限额(元)', coalesce(receivable, 0) + coalesce(money, 0) - lim);
        if c <> 'BGJ' then
            f := f || jsonb_build_object('特种客户,需要审核', case when special <> 0 then 1 else 0 end);
        end if;
    end if;
    return f;
end
$$ language plpgsql stable;
