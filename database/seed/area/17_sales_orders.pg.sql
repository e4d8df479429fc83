-- Demo sales orders (full edition): an order of two lines whose first line carries its parts and
-- processes, saved open and audited by the plan, and an open order still being entered. Numbers of an earlier month;
-- the counter row goes on after them.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('YWD', '3' || {ym:-13}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fbitIsCg, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstrOfficePhotoNumber, fstr1,
    fstrCustomerAddressName, fstr10, fstr7, fstrJhstyle, fstr3, fstr4, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fdatjsDate, fstr2, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdatJhDate, fstrMemo, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblFyS, fdblWbMoney, fdblBillMoney, fintVersion)
values ('3' || {ym:-13} || '000001', '未定', 0, 0, 0, 0, 0, 'Admin', {day:-13/05}, null, null, 'KH0001', '深圳市美味食品有限公司',
    '黄小姐', '0755-26661234/13900139001', '0755-26661235', '深圳市南山区科技园南区12栋', '深圳市美味食品有限公司', '黄小姐',
    '送货上门', '李明', '002', '月结1个月,付款日期25号/月', '按日期付款', 1, 25, {day:-13/30}, 'RMB', 1, 'RMB', 1,
    {at:-13/20/10:00}, '中秋礼盒加急', 8150, 0, 0, 0, 1184.19, 0, 8150, 8150, 0),
       ('3' || {ym:-13} || '000002', '未定', 0, 0, 0, 0, 0, 'Admin', {day:-13/18}, null, null, 'KH0002', '广州绿源茶业有限公司',
    '周先生', '020-38881234/13900139002', '020-38881235', '广州市天河区天河路208号', '广州绿源茶业有限公司', '周先生',
    '物流托运', '王芳', '003', '开票后30天付款', '按单据付款', 0, 30, {day:-12/18}, 'RMB', 1, 'RMB', 1,
    {at:-12/01/09:00}, '', 1200, 0, 0, 0, 174.36, 0, 1200, 1200, 0);

insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintUnit, fstr1, fstr2,
    fstrPrintQuantity, fdblPrintPrice, fdblbhsPrice, fdblsl, fstrgrrz, fdblMoney, fdblsf, fdblslMoney, fdblslRMBMoney,
    fdblhsPrice, fbitisSel, fstrmlbh, fstrdz)
values ('3' || {ym:-13} || '000001', 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 'MB-01', '【盒面 4P】:铜版纸 覆膜 亮膜,',
    5000, 1.35, 1.153846, 17, 'X1', 6750, 6750, 980.77, 980.77, 0, 0, '茶叶礼盒', '烫金'),
       ('3' || {ym:-13} || '000001', 2, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', 'WX-11', '',
    2000, 0.7, 0.598291, 17, 'X1', 1400, 1400, 203.42, 203.42, 0, 0, '', ''),
       ('3' || {ym:-13} || '000002', 1, 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', '', '',
    20000, 0.06, 0.051282, 17, 'X1', 1200, 1200, 174.36, 174.36, 0, 0, '', '哑膜');

insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fstr1, fstrMatId, fstrMatNAME, Fbit1, fstr5, fdbl3, fdblYsQty1,
    fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty7, fstrMemo)
values ('3' || {ym:-13} || '000001', '1', '盒面', '200*150*80', '', '铜版纸', 1, '正面', 5000, 4, 1, 787, 545, 4, '1付单面');

insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl)
values ('3' || {ym:-13} || '000001', '1', 1, '盒面-正面', '覆膜', '亮膜', '后工序', '', 0),
       ('3' || {ym:-13} || '000001', '1', 2, '盒面', '烫金', '', '后工序', '烫金LOGO', 0);

insert into demo_audits (kind, no, at, who) values ('YWD', '3' || {ym:-13} || '000001', {at:-13/05/10:00}, 'Admin');
