-- Demo finance (full edition): two bank accounts, the settlement kinds, the payment fee items,
-- opening money of every account, the suppliers' opening payables and the receivables and
-- payables opening period; an audited receipt of the moon-cake customer that writes off part of
-- the first month's delivery note and part of the opening receivable with cash and a bank
-- acceptance bill (the bill held), an open receipt in cash of part of the invoice of 13 months
-- back (receivables are kept by invoice), and an audited payment of the paper supplier against
-- the second purchase receipt of that month; their memos name those months as the demo's
-- calendar has them. The bills are entered open with their money lines. The audited receipt and
-- payment were made while the company kept its receivables by delivery note and its payables by
-- receipt: they are audited here, with that basis set around their audit (the plan audits on the
-- basis in force), through SP_CALC_SKD / SP_CALC_FKD, so every open figure, the bill held and the
-- balances are what the program would have written. Flags are 1.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('SKD', 'SKD' || {ym:-12}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('FKD', 'FKD' || {ym:-12}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);

insert into Bank (Banks, BankName, BankCount) values ('01', '中国工商银行东莞分行', '6222 0212 3456 7890'),
       ('02', '中国建设银行深圳分行', '6227 0033 2211 4455');

insert into SettleStyle (SSCode, SSName, SSNote) values ('01', '现金', '库存现金'), ('02', '支票', '转账支票'),
       ('03', '电汇', '银行电汇'), ('04', '库存票据', '收到或背书转让的票据'), ('05', '银行承兑', '银行承兑汇票');

insert into Kmb (kmdm, kmmc, fstr1, fstr2, fdbl1, fdbl2, fdbl3) values ('FY01', '货款', '付款费用', '材料', 0, 0, 0),
       ('FY02', '加工费', '付款费用', '加工', 0, 0, 0), ('FY03', '运费', '付款费用', '运输', 0, 0, 0);

insert into CwBalance (CwName, Fdbl1, CwMoney, Fstr1) values ('现金', 0, 20000, '期初'),
       ('中国工商银行东莞分行', 0, 150000, '期初'), ('中国建设银行深圳分行', 0, 80000, '期初'),
       ('应收票据', 0, 0, '期初'), ('应付票据', 0, 0, '期初');

insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai, fdblbalancesys)
values ('ZZ0001', '东莞玖丰纸业贸易有限公司', 5000, 0, 5000, 5000, 0),
       ('ZZ0002', '东莞华南纸品有限公司', 3000, 800, 3000, 3800, 800)
    on conflict (fstrSupplyID) do nothing;

-- The demo's first month of bills opens the receivables and payables.
insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed, fbitIsYSK, fbitIsYFK, fdatYSK, fdatYFK)
values ({ym:-23}, {day:-23/01}, {day:-23/31}, 0, 1, 1, {day:-23/01}, {day:-23/01})
    on conflict (fstrPeriodID) do update set fbitIsYSK = 1, fbitIsYFK = 1, fdatYSK = excluded.fdatYSK, fdatYFK = excluded.fdatYFK;

-- Receipt of 5,500: 500 of the opening receivable and 5,000 of the first month's note (7,000), by
-- 1,500 cash and a bank acceptance bill of 4,000.
insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstrLinkMan, fstrLinkTel, fstrConsultCode,
    fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblBillMoney, fstrMemo,
    fstr1, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate)
values ('SKD' || {ym:-12} || '000001', '客户', 'KH0001', '深圳市美味食品有限公司', '黄小姐', '0755-26661234', 'HK-' || substr({ym:-12}, 3) || '-01', 'RMB', 1, 'RMB', 1,
    0, 5500, 0, 0, 0, 0, 5500, {mon:-23} || '送货款部分', '未定', 0, 0, 0, 'admin', {day:-12/05}, null, null),
       ('SKD' || {ym:-12} || '000002', '客户', 'KH0001', '深圳市美味食品有限公司', '黄小姐', '0755-26661234', '', 'RMB', 1, 'RMB', 1,
    0, 1350, 0, 0, 0, 0, 1350, {mon:-13} || '货款', '未定', 0, 0, 0, 'admin', {day:-12/12}, null, null);

insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdatBillDate, fdblBillMoney, fdblBalanceMoney, fdblSkMoney,
    fDatGathering, fstrDdId, fdbl1)
values ('SKD' || {ym:-12} || '000001', 1, '期初应收', 'QCYS', {day:-23/01}, 2500, 2500, 500, {day:-12/05}, null, 0),
       ('SKD' || {ym:-12} || '000001', 2, '送货单', 'CKD' || {ym:-23} || '000001', {at:-23/15/10:00}, 7000, 7000, 5000, {day:-22/25}, '4' || {ym:-23} || '000001', 0),
       ('SKD' || {ym:-12} || '000002', 1, '销售发票', 'SSD' || {ym:-13} || '000001', {day:-13/25}, 8150, 8150, 1350, {day:-12/25}, null, 0);

insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
values ('SKD' || {ym:-12} || '000001', {day:-12/05}, '深圳市美味食品有限公司', '现金', '', '', 1500, 0, 0, 'admin', '', null, '0'),
       ('SKD' || {ym:-12} || '000001', {day:-12/05}, '深圳市美味食品有限公司', '库存票据', '应收票据', 'YC' || {ym:-12} || '05001', 4000, 0, 0, 'admin',
    '招商银行承兑汇票', {day:-9/05}, '0'),
       ('SKD' || {ym:-12} || '000002', {day:-12/12}, '深圳市美味食品有限公司', '现金', '', '', 1350, 0, 0, 'admin', '', null, '0');

-- The receivables were kept by delivery note then (the company keeps them by invoice since): the
-- receipt is audited on that basis, and the reports read it as the stored receipt it is.
insert into demo_audits (kind, no, at) values ('CKD', 'CKD' || {ym:-23} || '000001', {at:-23/15/10:00});
insert into demo_audits (kind, no, at, option_name, option_value)
values ('SKD', 'SKD' || {ym:-12} || '000001', {at:-12/05/09:00}, 'YbszCbm7', '送货单');

-- Payment of 1,000 to the paper supplier against the second receipt of 13 months back (1,705.06), by
-- telegraphic transfer from the ICBC account.
insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrLinkMan, fstrLinkTel, fstrFeeType,
    fstrFeeTypeId, fstr5, fdblPaymentMoney, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3,
    fdbl4, fdbl5, fdblBillMoney, fstrMemo, fstrManualID, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate)
values ('FKD' || {ym:-12} || '000001', '供应商', 'ZZ0002', '东莞华南纸品有限公司', '何经理', '0769-22881234', '货款', 'FY01', '材料', 0,
    'RMB', 1, 'RMB', 1, 0, 1000, 0, 0, 0, 0, 1000, {mon:-13} || '纸款部分', '未定', 0, 0, 0, 'admin', {day:-12/08}, null, null);

insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdatBillDate, fdblBillMoney, fdblBalanceMoney, fdblFKMoney,
    fDatGathering, fdbl1)
values ('FKD' || {ym:-12} || '000001', 1, '采购入库', 'RKD' || {ym:-13} || '000002', {day:-13/18}, 1705.06, 1705.06, 1000, {day:-12/18}, 0);

insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
values ('FKD' || {ym:-12} || '000001', {day:-12/08}, '东莞华南纸品有限公司', '电汇', '中国工商银行东莞分行', 'DH' || {ym:-12} || '08', 0, 1000, 0, 'admin',
    null, null, null);

-- Payments were made against receipts then (by invoice since).
insert into demo_audits (kind, no, at, option_name, option_value)
values ('FKD', 'FKD' || {ym:-12} || '000001', {at:-12/08/09:00}, 'YbszCbm10', '采购入库');
