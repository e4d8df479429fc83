-- Customer points (full edition): payment terms earning 5% points ("积分(%)" fdbl2), named by the
-- advertising agency's demo notes of the sales statistics, and an audited receipt of 300 on this
-- month's note, so the points query lists a note paid through its invoice last month and one
-- paid directly this month (the demo role holds the query's right, N138, already).
insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1, fdbl2)
values ('0083', '月结30天(积分5%)', 30, '按单据付款', '付款', 0, 5)
on conflict (PCCode) do nothing;
update OWarehouseMaster set fstrFkModeid = '月结30天(积分5%)', fstrFkMode = '按单据付款', fdblFkTs = 30
 where fstrCustomerID = 'DL0001';

insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstrRMBType, fdblRMBHL, fstrBaseRMBType,
    fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblBillMoney, fstrMemo, fstr1, fbitIsCheck, fbitPrint, fbitbillzf,
    fstrMakePerson, fdatMakeDate)
select (Getmaxdjh('SKD', null, least(date_trunc('month', current_date) + interval '2 days', current_date + interval '5 hours',
                                       localtimestamp(0))::date)).maxdjh,
       '客户', 'DL0001', '东莞星辰广告有限公司', 'RMB', 1, 'RMB', 1, 0, 300, 0, 0, 0, 0, 300, '彩页送货款', '未定', 0, 0, 0,
       'admin', least(date_trunc('month', current_date) + interval '2 days', current_date + interval '5 hours', localtimestamp(0))::timestamp(0)
 where not exists (select 1 from SaleSettleMaster where fstrCustomerID = 'DL0001' and fstrMemo = '彩页送货款');
insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdatBillDate, fdblBillMoney, fdblBalanceMoney, fdblSkMoney)
select k.SKD, 1, '送货单', (select CKD from OWarehouseMaster where fstrCustomerID = 'DL0001' and fdatMakeDate >= date_trunc('month', current_date)), o.fdatMakeDate, 750, 750, 300
  from OWarehouseMaster o, SaleSettleMaster k
 where o.CKD = (select CKD from OWarehouseMaster where fstrCustomerID = 'DL0001' and fdatMakeDate >= date_trunc('month', current_date)) and k.fstrCustomerID = 'DL0001' and k.fstrMemo = '彩页送货款'
   and not exists (select 1 from SaleSettleDetail where SKD = k.SKD);
insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney, fstrMakePerson)
select k.SKD, k.fdatMakeDate, '东莞星辰广告有限公司', '现金', '', '', 300, 0, 0, 'admin'
  from SaleSettleMaster k
 where k.fstrCustomerID = 'DL0001' and k.fstrMemo = '彩页送货款' and not exists (select 1 from WasteBook where BillNo = k.SKD);
-- Audited while the receivables were kept by delivery note (by invoice since).
insert into demo_audits (kind, no, at, option_name, option_value)
select 'SKD', SKD,
       least(date_trunc('month', current_date) + interval '2 days', current_date + interval '5 hours')::timestamp, 'YbszCbm7', '送货单'
  from SaleSettleMaster where fstrCustomerID = 'DL0001' and fstrMemo = '彩页送货款';
