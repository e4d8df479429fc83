-- Advances (full edition: receipts and payments are its windows): this month the tea customer
-- pays 500 in advance in cash and the board supplier is paid 800 in advance by transfer from the
-- ICBC account, neither used yet, so the advance lists and a payee's advance lines have rows.
-- Each is entered as its window saves it (the advance ticked, the advance typed and left whole,
-- the amount the advance, no lines) with its money line, and audited through the plan.
insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstrLinkMan, fstrRMBType, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblBillMoney, fstrMemo, fstr1, fbitIsCheck,
    fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate)
select (Getmaxdjh('SKD', null, d::date)).maxdjh, '客户', 'KH0002', '广州绿源茶业有限公司', '陈先生', 'RMB', 1, 'RMB', 1,
    1, 500, 0, 500, 500, 0, 500, '中秋礼盒订金', '未定', 0, 0, 0, 'admin', d
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '09:30') as d) t;

insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrLinkMan, fstrFeeType, fstrFeeTypeId, fstr5,
    fdblPaymentMoney, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblBillMoney, fstrMemo, fstrManualID, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrFKD)
select (Getmaxdjh('FKD', null, d::date)).maxdjh, '供应商', 'ZZ0002', '东莞华南纸品有限公司', '何经理', '货款', 'FY01', '材料', 0,
    'RMB', 1, 'RMB', 1, 1, 800, 0, 800, 800, 0, 800, '灰板纸预付款', '未定', 0, 0, 0, 'admin', d, ''
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '09:40') as d) t;

insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
select k.SKD, k.fdatMakeDate, k.fstrCustomerName, '现金', '', '', k.fdblBillMoney, 0, 0, 'admin', '', null, '0'
  from SaleSettleMaster k
 where k.fstrMemo = '中秋礼盒订金';
insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
select f.FKD, f.fdatMakeDate, f.fstrSupplyName, '电汇', '中国工商银行东莞分行', 'DH' || right(f.FKD, 10), 0, f.fdblBillMoney, 0,
    'admin', null, null, null
  from StockSettleMaster f
 where f.fstrSupplyID = 'ZZ0002' and f.fstrMemo = '灰板纸预付款';

insert into demo_audits (kind, no, at)
select 'SKD', SKD, fdatMakeDate from SaleSettleMaster where fstrMemo = '中秋礼盒订金'
union all
select 'FKD', FKD, fdatMakeDate from StockSettleMaster where fstrSupplyID = 'ZZ0002' and fstrMemo = '灰板纸预付款';
