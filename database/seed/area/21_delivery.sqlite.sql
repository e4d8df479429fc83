-- Demo delivery notes (simple edition): a note saved open and audited by the plan (its audit books
-- the stock movement), an open note and a printed note that was voided (flags stored as -1).
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fdatJsdate,
    fstrManualID, fdblRMBHL, fstr8, fstr4, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney)
values ('CKD' || {ym:-13} || '000001', '未定', 0, -1, 0, 0, 'admin', {at:-13/21/09:30}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {at:-12/25}, 'RMB', 1, '00000', '', 700, 0, 0, 0, 101.71, 0, 700, 700),
       ('CKD' || {ym:-12} || '000001', '未定', 0, 0, 0, 0, 'admin', {at:-12/02/14:00}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {at:-11/25}, 'RMB', 1, '00001', '', 350, 0, 0, 0, 50.85, 0, 350, 350),
       ('CKD' || {ym:-12} || '000002', '未定', 0, -1, 0, -1, 'admin', {at:-12/03/11:00}, null, null, 'KH0002',
    '广州绿源茶业有限公司', '王芳', '003', '周先生', '020-38881234', '广州市天河区天河路208号', '物流托运',
    '开票后30天付款', '按单据付款', 0, 30, {at:-11/02}, 'RMB', 1, '00000', '客户取消,已作废', 600, 0, 0, 0, 87.18, 0, 600, 600);

insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblsl, fdblProductMoney, Fddbl1, Fdbljs, fdbl3, fstrSrcType)
values ('CKD' || {ym:-13} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', 1000, 0, 0.7, 17, 700, 700, 101.71, 101.71, ''),
       ('CKD' || {ym:-12} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', 500, 10, 0.7, 17, 350, 350, 50.85, 50.85, ''),
       ('CKD' || {ym:-12} || '000002', 1, 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', 10000, 0, 0.06, 17, 600, 600, 87.18, 87.18, '');

insert into demo_audits (kind, no, at) values ('CKD', 'CKD' || {ym:-13} || '000001', {at:-13/21/10:00});
