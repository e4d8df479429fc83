-- Demo delivery notes (full edition), built on the moon-cake ticket and order: a note of 2000
-- boxes from the ticket and one of 1000 boxes from the order, both saved open and then audited
-- (the audit books the stock movement, the open amount and what the ticket and order lines
-- delivered), an open note still being entered and a printed note that was voided.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CKD', 'CKD' || {ym:-23}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CKD', 'CKD' || {ym:-13}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CKD', 'CKD' || {ym:-12}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrRevPerson, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fdatJsdate, fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fstr8, fstr2, fstr3, fstr4, fdbl1, fdbl2, fdbl3, fdbl4,
    fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fdblwq2, fdblwq3)
values ('CKD' || {ym:-23} || '000001', '未定', 0, 1, 0, 0, 'admin', {at:-23/15/10:00}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '黄小姐', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {day:-22/25}, 'RMB', 1, 'RMB', 1, '00000', '4' || {ym:-23} || '000001', 'GZD',
    ('基于工单,' || '4' || {ym:-23} || '000001' || ',订单'), 7000, 0, 0, 0, 1017.09, 0, 7000, 7000, 0, 0),
       ('CKD' || {ym:-13} || '000001', '未定', 0, 0, 0, 0, 'admin', {at:-13/21/09:30}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '黄小姐', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {day:-12/25}, 'RMB', 1, 'RMB', 1, '00001', '3' || {ym:-13} || '000001', 'YWD',
    '基于销售订单1', 1350, 0, 0, 0, 196.15, 0, 1350, 1350, 0, 0),
       ('CKD' || {ym:-12} || '000001', '未定', 0, 0, 0, 0, 'admin', {at:-12/02/14:00}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '黄小姐', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {day:-11/25}, 'RMB', 1, 'RMB', 1, '00002', '', '',
    '', 350, 0, 0, 0, 50.85, 0, 350, 350, 0, 0),
       ('CKD' || {ym:-12} || '000002', '未定', 0, 1, 0, 1, 'admin', {at:-12/03/11:00}, null, null, 'KH0002',
    '广州绿源茶业有限公司', '王芳', '003', '周先生', '020-38881234', '周先生', '广州市天河区天河路208号', '物流托运',
    '开票后30天付款', '按单据付款', 0, 30, {day:-11/02}, 'RMB', 1, 'RMB', 1, '00000', '', '',
    '客户取消,已作废', 600, 0, 0, 0, 87.18, 0, 600, 600, 0, 0);

insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblProductPrice2, Fdbllength, fdblsl, fstrgrrz, fdblProductMoney,
    Fdbl1, Fdbljs, fdbl3, fdblfjfy, fstrProductBatch, FstrSrcId, FstrSrcOrder, fstrDdId, FstrDdOrder, fstrSrcType, fstrse,
    fstrobligate1, Fdblwidth)
values ('CKD' || {ym:-23} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 2000, 0, 3.5, 3.5, 2.9914530, 17, 'X1',
    7000, 7000, 1017.09, 1017.09, 5982.91, 'MW-2501', '4' || {ym:-23} || '000001', '', '', '', 'GZD', 'MW-2501', 0, 0),
       ('CKD' || {ym:-13} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 1000, 0, 1.35, 1.35, 1.1538462, 17, 'X1',
    1350, 1350, 196.15, 196.15, 1153.85, 'MB-01', '3' || {ym:-13} || '000001', '1', '3' || {ym:-13} || '000001', '1', 'YWD', '', 0, 0),
       ('CKD' || {ym:-12} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', 500, 10, 0.7, 0.7, 0.5982906, 17, 'X1',
    350, 350, 50.85, 50.85, 299.15, 'WX-11', '', '', '', '', '', '', 0, 0),
       ('CKD' || {ym:-12} || '000002', 1, 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', 10000, 0, 0.06, 0.06, 0.0512821, 17, 'X1',
    600, 600, 87.18, 87.18, 512.82, '', '', '', '', '', '', '', 0, 0);

-- The ticket's note is audited in 29_finance, before the receipt that was made on it while the
-- company kept its receivables by delivery note; the order's note by the plan.
insert into demo_audits (kind, no, at) values ('CKD', 'CKD' || {ym:-13} || '000001', {at:-13/21/10:00});
