-- Demo sales invoices (full edition): an audited invoice of two lines billed to two billing
-- units, and an audited red-letter invoice that takes part of it back; the customer's opening
-- balances (some still to invoice, some invoiced and open). Numbers of an earlier month; the
-- counter row goes on after them. The invoices are saved open and audited by the plan, so the
-- opening balance and the receivable move as they do in the program.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('SSD', 'SSD' || {ym:-13}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai, fdblbalancesys)
values ('KH0001', '深圳市美味食品有限公司', 2500, 1200, 2500, 3700, 1200),
       ('KH0002', '广州绿源茶业有限公司', 0, 600, 0, 600, 600)
    on conflict (fstrCustomerID) do nothing;

insert into SaleBillMaster (SSD, fstrManualID, fdatMakeDate, fstrMakePerson, fstrCheckPerson, fdatCheckDate, fbitIsCheck,
    fbitPrint, fbitbillzf, fstr3, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstrOfficePhotoNo, fstr1, fstr2,
    fstrStockPerson, fstrCustomerAddressName, fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatjsDate, fstrRMBType,
    fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbithc, fbitzf, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney,
    fdblBillMoney, fdblSkMoney, fdblyzf, fdblye)
values ('SSD' || {ym:-13} || '000001', '44031234', {day:-13/25}, 'Admin', null, null, 0, 0, 0, '未定', 'KH0001',
    '深圳市美味食品有限公司', '黄小姐', '0755-26661234', '002', '李明', '中秋礼盒', '深圳市南山区科技园南区12栋',
    '按日期付款', '月结1个月,付款日期25号/月', 1, 25, {day:-12/25}, 'RMB', 1, 'RMB', 1, 0, 0,
    8150, 0, 0, 0, 1184.19, 0, 8150, 8150, 0, 0, 0),
       ('SSD' || {ym:-13} || '000002', '44031299', {day:-13/28}, 'Admin', null, null, 0, 0, 0, '未定', 'KH0001',
    '深圳市美味食品有限公司', '黄小姐', '0755-26661234', '002', '李明', '红冲:月饼礼盒退回200个', '深圳市南山区科技园南区12栋',
    '按日期付款', '月结1个月,付款日期25号/月', 1, 25, {day:-12/25}, 'RMB', 1, 'RMB', 1, 1, 0,
    -270, 0, 0, 0, -39.23, 0, -270, -270, 0, 0, 0);

insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fdblProductPrice, fdblbhsPrice, fdblsl, fstrgrrz, fdblProductMoney, fdblWBMoney, fdblslMoney,
    fdblslRMBMoney, fdbl5, fdbl3, fstrProductBatch)
values ('SSD' || {ym:-13} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 5000, 1.35, 1.153846, 17, 'X1',
    6750, 6750, 980.77, 980.77, 5769.23, 5769.23, 'MB-01'),
       ('SSD' || {ym:-13} || '000001', 2, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', 2000, 0.7, 0.598291, 17, 'X1',
    1400, 1400, 203.42, 203.42, 1196.58, 1196.58, 'WX-11'),
       ('SSD' || {ym:-13} || '000002', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 200, 1.35, 1.153846, 17, 'X1',
    -270, -270, -39.23, -39.23, 230.77, 230.77, 'MB-01');

-- The first invoice goes to the customer and its subsidiary; the red-letter one to the customer.
insert into SaleBillKp (SSD, Fstr1, fstrKpdw, FdblKpMoney, fstrBillType, fstrMakeman)
values ('SSD' || {ym:-13} || '000001', 'KH0001', '深圳市美味食品有限公司', 5000, 'SSD', 'Admin'),
       ('SSD' || {ym:-13} || '000001', 'KH0001-1', '深圳市美味食品有限公司南山分公司', 3150, 'SSD', 'Admin'),
       ('SSD' || {ym:-13} || '000002', 'KH0001', '深圳市美味食品有限公司', -270, 'SSD', 'Admin');

insert into demo_audits (kind, no, at, who) values ('SSD', 'SSD' || {ym:-13} || '000001', {at:-13/25/10:00}, 'Admin'),
       ('SSD', 'SSD' || {ym:-13} || '000002', {at:-13/28/10:00}, 'Admin');
