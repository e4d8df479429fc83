-- Demo sales for the sales statistics (full edition): last month's audited order, delivery note and
-- invoice of the advertising agency (category "广告代理", salesman 李明) with printed-item lines, the
-- order half delivered, the invoice naming the note and 60% received by an audited receipt, so every statistics window of
-- the default period (last month to the end of this one) shows paid and open figures; the bars of
-- the invoice statistics' drill have this and last month. The bills are saved open and audited by
-- the plan, which books the stock, the delivered and invoiced quantities and the open amounts.
-- Each bill draws its number from the counter on its day, as its window's save draws it; the
-- files after find the agency's notes by their month (the agency's only ones).
create temp table t78_no (n integer, no varchar(40));
insert into t78_no select 1, (Getmaxdjh('YWD', null, (date_trunc('month', current_date) - interval '1 month' + interval '2 days')::date)).maxdjh;
insert into t78_no select 2, (Getmaxdjh('CKD', null, (date_trunc('month', current_date) - interval '1 month' + interval '9 days')::date)).maxdjh;
insert into t78_no select 3, (Getmaxdjh('CKD', null, least(date_trunc('month', current_date) + interval '1 day', current_date)::date)).maxdjh;
insert into OperationMaster (YWD, fstr5, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate,
                             fstrCustomerID, fstrCustomerName, fstr3, fdblRMBHL, fdblWbMoney, fdblBillMoney)
values ((select no from t78_no where n = 1), '未定', 0, 'Admin', (date_trunc('month', current_date) - interval '1 month' + interval '2 days')::timestamp(0),
        null, null,
        'DL0001', '东莞星辰广告有限公司', '李明', 1, 3000, 3000)
on conflict (YWD) do nothing;
insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintUnit, fstrPrintQuantity,
                             fdblPrintPrice, fdblMoney)
values ((select no from t78_no where n = 1), 1, 'DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', '210*297', '张', 20000, 0.15, 3000)
on conflict do nothing;

insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate,
                              fstrCustomerID, fstrCustomerName, fstrSalePerson, fdblRMBHL, fdblWbMoney, fdblBillMoney,
                              fdblwq2, fdblwq3, fdatJsdate)
values ((select no from t78_no where n = 2), '未定', 0, 'Admin', (date_trunc('month', current_date) - interval '1 month' + interval '9 days')::timestamp(0),
        null, null,
        'DL0001', '东莞星辰广告有限公司', '李明', 1, 1500, 1500, 0, 0,
        (date_trunc('month', current_date) - interval '1 month' + interval '9 days')::timestamp(0)),
       ((select no from t78_no where n = 3), '未定', 0, 'Admin', least(date_trunc('month', current_date) + interval '1 day', current_date)::timestamp(0),
        null, null,
        'DL0001', '东莞星辰广告有限公司', '李明', 1, 750, 750, 0, 0,
        least(date_trunc('month', current_date) + interval '1 day', current_date)::timestamp(0))
on conflict (CKD) do nothing;
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
                              fdblProductQuantity, fdblProductPrice, fdblProductPrice2, Fdbllength, fdblsl, fstrgrrz,
                              fdblProductMoney, Fdbl1, Fdbljs, fdbl3, fdblfjfy, fstrDdId, FstrDdOrder)
values ((select no from t78_no where n = 2), 1, 'DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', '210*297', '张', 10000, 0.15, 0.15, 0.15, 0, 'X0',
        1500, 1500, 0, 0, 1500, (select no from t78_no where n = 1), '1'),
       ((select no from t78_no where n = 3), 1, 'DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', '210*297', '张', 5000, 0.15, 0.15, 0.15, 0, 'X0',
        750, 750, 0, 0, 750, null, null)
on conflict do nothing;

-- The invoice's number is drawn from the counter on its day, as the window's save draws it; what
-- follows finds it as the advertising agency's invoice (its only one).
insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate,
                            fstrCustomerID, fstrCustomerName, fstr1, fstr2, fdblRMBHL, fdblWbMoney, fdblBillMoney,
                            fdblSkMoney, fdatjsDate, fstrRMBType, fstrBaseRMBType, fdblBaseRMBHL, fbithc, fdbl2, fdbl3,
                            fdbl4, fdblFyS)
select (Getmaxdjh('SSD', null, (date_trunc('month', current_date) - interval '1 month' + interval '14 days')::date)).maxdjh,
        '未定', 0, 'Admin', (date_trunc('month', current_date) - interval '1 month' + interval '14 days')::timestamp(0),
        null, null,
        'DL0001', '东莞星辰广告有限公司', '002', '李明', 1, 1500, 1500, 0,
        (date_trunc('month', current_date) + interval '14 days')::timestamp(0), 'RMB', 'RMB', 1, 0, 0, 0, 0, 0
 where not exists (select 1 from SaleBillMaster where fstrCustomerID = 'DL0001');
insert into SaleBillDetail (ssd, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
                            fdblProductQuantity, fdblProductPrice, fstrgrrz, fdblsl, fstrSrcId, fstrSrcOrder)
select m.SSD, 1, 'DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', '210*297', '张', 10000, 0.15, 'X0', 0,
        (select no from t78_no where n = 2), '1'
  from SaleBillMaster m where m.fstrCustomerID = 'DL0001'
on conflict do nothing;

-- The receipt of 900 on the invoice, its number drawn from the counter as the window's save
-- draws it, audited as the window does.
insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstrRMBType, fdblRMBHL, fstrBaseRMBType,
    fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblBillMoney, fstrMemo, fstr1, fbitIsCheck, fbitPrint, fbitbillzf,
    fstrMakePerson, fdatMakeDate)
select (Getmaxdjh('SKD', null, (date_trunc('month', current_date) - interval '1 month' + interval '20 days')::date)).maxdjh,
       '客户', 'DL0001', '东莞星辰广告有限公司', 'RMB', 1, 'RMB', 1, 0, 900, 0, 0, 0, 0, 900, '彩页货款', '未定', 0, 0, 0,
       'admin', (date_trunc('month', current_date) - interval '1 month' + interval '20 days')::timestamp(0)
 where not exists (select 1 from SaleSettleMaster where fstrCustomerID = 'DL0001' and fstrMemo = '彩页货款');
insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdatBillDate, fdblBillMoney, fdblBalanceMoney, fdblSkMoney)
select k.SKD, 1, '销售发票', s.SSD, s.fdatMakeDate, 1500, 1500, 900
  from SaleBillMaster s, SaleSettleMaster k
 where s.fstrCustomerID = 'DL0001' and k.fstrCustomerID = 'DL0001' and k.fstrMemo = '彩页货款'
   and not exists (select 1 from SaleSettleDetail where SKD = k.SKD);
insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney, fstrMakePerson)
select k.SKD, k.fdatMakeDate, '东莞星辰广告有限公司', '现金', '', '', 900, 0, 0, 'admin'
  from SaleSettleMaster k
 where k.fstrCustomerID = 'DL0001' and k.fstrMemo = '彩页货款' and not exists (select 1 from WasteBook where BillNo = k.SKD);

-- This month's note, before the points' receipt of 83_points that writes it off.
insert into demo_audits (kind, no, at, who)
values ('CKD', (select no from t78_no where n = 3), least(date_trunc('month', current_date) + interval '1 day', current_date)::timestamp, 'Admin');

insert into demo_audits (kind, no, at, who)
values ('YWD', (select no from t78_no where n = 1), date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '2 days 10 hours', 'Admin'),
       ('CKD', (select no from t78_no where n = 2), date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '9 days 10 hours', 'Admin');
insert into demo_audits (kind, no, at, who)
select 'SSD', SSD, date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours', 'Admin'
  from SaleBillMaster where fstrCustomerID = 'DL0001';
insert into demo_audits (kind, no, at, who)
select 'SKD', SKD, date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '20 days 10 hours', 'admin'
  from SaleSettleMaster where fstrCustomerID = 'DL0001' and fstrMemo = '彩页货款';

drop table t78_no;
