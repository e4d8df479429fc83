-- Demo sales returns (full edition only), drawn from the audited moon-cake box notes: a return
-- of 50 of the 1000 boxes of the note made from the order (damaged in transport), saved open and audited by the
-- plan (its audit books the inbound movement, the note line's returned quantity and the note's
-- lowered open amount), and an open return of 20 of the 2000 boxes of the ticket's note still being
-- entered.
insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, FstrCustometel, fstr5,
    fstrSalePerson, fstrywyid, fstrRevPerson, fstr7, fstrThfs, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fdatJsdate,
    fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fstrSrcId, fstrType, fstr1, fstrmemo, fdbl1, fdbl2, fdbl3, fdbl4,
    fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fdblwq2)
values ('5' || {ym:-13} || '000001', '未定', 0, 0, 0, 'admin', {at:-13/28/10:00}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '黄小姐', '0755-26661234', '00001', '李明', '002', '黄小姐', '深圳市南山区科技园南区12栋',
    '送货上门', '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {day:-12/25}, 'RMB', 1, 'RMB', 1, 'CKD' || {ym:-13} || '000001', 'CKD',
    '3' || {ym:-13} || '000001', '基于销售订单1 基于送货单 1', 67.5, 0, 0, 0, 9.81, 0, 67.5, 67.5, 0),
       ('5' || {ym:-12} || '000001', '未定', 0, 0, 0, 'admin', {at:-12/05/15:00}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '黄小姐', '0755-26661234', '00000', '李明', '002', '黄小姐', '深圳市南山区科技园南区12栋',
    '送货上门', '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {day:-11/25}, 'RMB', 1, 'RMB', 1, 'CKD' || {ym:-23} || '000001', 'CKD',
    '4' || {ym:-23} || '000001', ('基于工单,' || '4' || {ym:-23} || '000001' || ',订单 基于送货单 1'), 70, 0, 0, 0, 10.17, 0, 70, 70, 0);

insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fstrProductBatch, fdblProductQuantity, fdblProductPrice, fdblProductPrice2, fdblbhsPrice, fdblsl, fstrgrrz, fdblWBMoney,
    fdblProductMoney, fdblslMoney, fdblslRMBMoney, fstrSrcId, fstrSaleBillId, fstrSrcIdOrder, fstrMemo, fstrckName)
values ('5' || {ym:-13} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 'MB-01', 50, 1.35, 1.35, 1.1538462,
    17, 'X1', 67.5, 67.5, 9.81, 9.81, 'CKD' || {ym:-13} || '000001', 'CKD' || {ym:-13} || '000001', 1, '运输压坏', ''),
       ('5' || {ym:-12} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 'MW-2501', 20, 3.5, 3.5, 2.9914530,
    17, 'X1', 70, 70, 10.17, 10.17, 'CKD' || {ym:-23} || '000001', 'CKD' || {ym:-23} || '000001', 1, '印刷偏色', '');

insert into demo_audits (kind, no, at) values ('ROW', '5' || {ym:-13} || '000001', {at:-13/28/10:30});

insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('ROW', '5' || {ym:-13}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('ROW', '5' || {ym:-12}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
