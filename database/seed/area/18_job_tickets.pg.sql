-- Demo job tickets: one for the moon-cake boxes, finished (its audit planned on the morning of
-- the 15th of its month, before its goods are received and delivered), and an open one for the tea labels,
-- each with its parts, materials and prepress, printing and post-press rows (route text, the
-- count of named rows and the cost as a save leaves them). The number counter goes on after them.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('GZD', '4' || {ym:-23}, 2);

insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1)
values ('4' || {ym:-23} || '000001', '未定', '工单', 0, 1, 0, 'admin', {at:-23/08/09:30}, null, null, 0, 0, 0, 0, 1, 'KH0001', '深圳市美味食品有限公司', '', 17500, '李明', '菲林  版材  印刷  覆膜  模切  糊盒  ', 0, 5, 'MW-2501', '中秋礼盒首批');
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1)
values ('4' || {ym:-23} || '000002', '未定', '打样', 0, 0, 0, 'admin', {at:-23/20/14:05}, null, null, 0, 0, 0, 0, 1, 'KH0002', '广州绿源茶业有限公司', '', 1200, '王芳', '菲林  印刷  覆膜  ', 0, 2, '', '打样确认颜色');

insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, Fstrstatus, fstr6, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl5)
values ('4' || {ym:-23} || '000001', 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '自制', 'A级', 5000, '个', 3.5, 17500, {day:-23/25}, '烫金字样见样稿', 0, 0, 5000);
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, Fstrstatus, fstr6, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl5)
values ('4' || {ym:-23} || '000002', 1, 0, 'KH0002', '广州绿源茶业有限公司', 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '返单', 'B级', 20000, '张', 0.06, 1200, {day:-22/05}, '', 0, 0, 20000);

insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fstrMemo, Fbit1)
values ('4' || {ym:-23} || '000001', 1, '盒身', 2500, 787, 546, 787, 1092, 1250, 2, 2, '', '350g白卡纸', '200*150*80', '正面', 100, 5000, '2付正反版', 1);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fstrMemo, Fbit1)
values ('4' || {ym:-23} || '000001', 2, '内托', 1250, 787, 546, 787, 1092, 625, 2, 4, '', '250g灰板纸', '190*140', '正面', 50, 5000, '', 1);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fstrMemo, Fbit1)
values ('4' || {ym:-23} || '000002', 1, '标签', 500, 520, 370, 1040, 740, 250, 2, 40, '', '80g铜版纸', '90*60', '正面', 30, 20000, '', 1);

insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFwzd, fbitFw, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, FdblKs, fdblProductQuantity, fstrproductUnit)
values ('4' || {ym:-23} || '000001', 93001, '盒身', 1, 0, '350g白卡纸', '787*546', 2500, 100, '787*1092', 2, 1300, '张');
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFwzd, fbitFw, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, FdblKs, fdblProductQuantity, fstrproductUnit)
values ('4' || {ym:-23} || '000001', 93002, '内托', 1, 0, '250g灰板纸', '787*546', 1250, 50, '787*1092', 2, 650, '张');
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFwzd, fbitFw, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, FdblKs, fdblProductQuantity, fstrproductUnit)
values ('4' || {ym:-23} || '000002', 141001, '标签', 1, 0, '80g铜版纸', '520*370', 500, 30, '1040*740', 2, 265, '张');

insert into WorkBillDMGx (GZD, fintOrder, fstr2, FstrGx, fstr3, fstr8, fstr1, fdbl1, fstrBj) values ('4' || {ym:-23} || '000001', 1, '盒身', '菲林', '菲林输出', '新', '4色', 4, '盒身');
insert into WorkBillDMGx (GZD, fintOrder, fstr2, FstrGx, fstr3, fstr8, fstr1, fdbl1, fstrBj) values ('4' || {ym:-23} || '000001', 2, '盒身', '版材', 'CTP版', '新', 'CTP', 4, '盒身');
insert into WorkBillDMGx (GZD, fintOrder, fstr2, FstrGx, fstr8, fstr1, fdbl1, fstrBj) values ('4' || {ym:-23} || '000002', 1, '标签', '菲林', '旧', '', 4, '标签');
insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr4, Fdatkgsj) values ('4' || {ym:-23} || '000001', 1, '盒身', '四色印刷', '海德堡四色机', '4色', '按样稿追色', {at:-23/10/08:00});
insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr4, Fdatkgsj) values ('4' || {ym:-23} || '000001', 2, '内托', '单色印刷', '海德堡四色机', '黑', '', {at:-23/10/13:00});
insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr4, Fdatkgsj) values ('4' || {ym:-23} || '000002', 1, '标签', '四色印刷', '小森四色机', '4色', '', {at:-23/21/09:00});
insert into WorkbillGx (GZD, fintOrder, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdat1) values ('4' || {ym:-23} || '000001', 1, '盒身', '覆膜', '光膜', '单面', '盒身', {at:-23/11/08:00});
insert into WorkbillGx (GZD, fintOrder, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdat1) values ('4' || {ym:-23} || '000001', 2, '盒身', '模切', '模切', '', '盒身', {at:-23/12/08:00});
insert into WorkbillGx (GZD, fintOrder, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdat1) values ('4' || {ym:-23} || '000001', 3, '成品', '糊盒', '糊盒', '', '盒身', {at:-23/13/08:00});
insert into WorkbillGx (GZD, fintOrder, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdat1) values ('4' || {ym:-23} || '000002', 1, '标签', '覆膜', '哑膜', '', '标签', {at:-23/22/08:00});

-- The cost each save works out from the rows (the process rows' amounts and the parts' paper).
update WorkBillMaster set fdbl1 = scgl_ticket_cost(GZD) where GZD in ('4' || {ym:-23} || '000001', '4' || {ym:-23} || '000002');
insert into demo_audits (kind, no, at) values ('GZD', '4' || {ym:-23} || '000001', {at:-23/15/08:30});
