-- The simple edition's job tickets: the prepress and printing processes of its drop-downs, an
-- open ticket for the moon-cake box (cover and inner tray, three post-press rows) and a proof of
-- the same item, finished (its audit planned: finishing names the printer and the finish day).
-- Each ticket's amount is its lines' amount; its costs are the save's. Job tickets in this shape
-- are the simple edition's own.
-- Each ticket draws its number from the counter of its month, as the ticket window's save draws it
-- (the counter row raised by one): the proof, made first, then the ticket.
create temp table t69_no (n integer, no varchar(40));
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('GZD', '4' || {ym:-23}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t69_no select 1, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'GZD' and fstrPeriod = '4' || {ym:-23};
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('GZD', '4' || {ym:-23}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t69_no select 2, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'GZD' and fstrPeriod = '4' || {ym:-23};

-- The printing processes come with the code tables' demo rows; these two prepress ones follow them.
insert into PreProcedure (fstrGxId, fstrGxName) values ('0003', 'CTP');
insert into PreProcedure (fstrGxId, fstrGxName) values ('0004', '菲林');

insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, fstShoujiNumber, fstr4, fstrPrintUnit, fdatOrderDate, fdatJhdate, fstrManualID, fstr5, fstr6, fstrSpecial, fdblFLty, fdblZZty, fdblYGty, fdblGYty, fdblTotalMoney, fstr1, fstrFlow, fstrPrintName)
values ((select no from t69_no where n = 2), '未定', '工单', 0, 0, 0, 'Admin', {at:-23/10/09:30}, null, null, 0, 0, 0, 0, {true}, 'KH0001', '深圳市美味食品有限公司', '陈小姐 13800138000', '月结1个月,付款日期25号/月', '送货', {at:-23/09}, {at:-23/25}, 'MW-2501', '正常晒', '正常开', '0', null, null, null, null, null, '烫金位置见样稿', '覆膜  烫金  啤盒  ', '张三');
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstr5, fstr6, fdblProductQuantity, fdblProductPrice, FdblProductMoney, fdatJhdate, Fdbl3, Fdbl6, Fdbl7, fstrBj, FstrGx, FstrMatId, FstrMatName, FstrMatWidth, FstrMatLength, FstrMacStyle, fdblMaterialsKQty, fdblMaterialsTSty, fdblSumMachineQty, fdblMaterialsSFty, fdblMatQty, fstrMatUnit, fdblPositiveColor, fdblPositiveSpecialColor, fdblOppositeColor, fdblOppositeSpecialColor, FstrPGx, FstrThing, fdblflty, fdblzzty, fdblygty, fdblgyty, fdblLSMoney, fbitshow)
values ((select no from t69_no where n = 2), 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', '', 'X0', 5000, 3.5, 17500, {at:-23/25}, 0, 0, 0, '盒面', 'CTP', 'ZZ0002', '250克白卡纸', '787', '1092', '540*780', 2, 1, 2500, 120, 1310, '张', 4, 1, 0, 0, '四色印刷', '本厂纸', 200, 1800, 600, 150, null, 0);
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstr5, fstr6, fdblProductQuantity, fdblProductPrice, FdblProductMoney, fdatJhdate, Fdbl3, Fdbl6, Fdbl7, fstrBj, FstrGx, FstrMatId, FstrMatName, FstrMatWidth, FstrMatLength, FstrMacStyle, fdblMaterialsKQty, fdblMaterialsTSty, fdblSumMachineQty, fdblMaterialsSFty, fdblMatQty, fstrMatUnit, fdblPositiveColor, fdblPositiveSpecialColor, fdblOppositeColor, fdblOppositeSpecialColor, FstrPGx, FstrThing, fdblflty, fdblzzty, fdblygty, fdblgyty, fdblLSMoney, fbitshow)
values ((select no from t69_no where n = 2), 2, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', '', 'X0', 5000, 0, 0, {at:-23/25}, 0, 0, 0, '内托', 'CTP', 'ZZ0001', '157克双铜纸', '787', '1092', '540*780', 2, 1, 2500, 100, 1300, '张', 1, 0, 0, 0, '专色印刷', '本厂纸', 100, 800, 300, 0, null, 0);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrBj, fstrGx, fstrGxMemo1, fstrGxmemo2, fdblCostMoney, fdblMoney, fdat1, fbitLl, fbitFwzd, fbitShow, fbitPg, fbitOrder) values ((select no from t69_no where n = 2), 93000, 0, '盒面', '盒面', '覆膜', '哑膜', '', 200, 0, {at:-23/10/09:30}, 0, 0, 0, 0, 0);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrBj, fstrGx, fstrGxMemo1, fstrGxmemo2, fdblCostMoney, fdblMoney, fdat1, fbitLl, fbitFwzd, fbitShow, fbitPg, fbitOrder) values ((select no from t69_no where n = 2), 93001, {true}, '盒面', '盒面', '烫金', '金色', '外发', 150, 20, {at:-23/10/09:30:01}, 0, 0, 0, 0, 0);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrBj, fstrGx, fstrGxMemo1, fstrGxmemo2, fdblCostMoney, fdblMoney, fdat1, fbitLl, fbitFwzd, fbitShow, fbitPg, fbitOrder) values ((select no from t69_no where n = 2), 93002, 0, '成品', '成品', '啤盒', '', '', 50, 0, {at:-23/10/09:30:02}, 0, 0, 0, 0, 0);

insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, fstShoujiNumber, fstr4, fstrPrintUnit, fdatOrderDate, fdatJhdate, fstrManualID, fstr5, fstr6, fstrSpecial, fdblFLty, fdblZZty, fdblYGty, fdblGYty, fdblTotalMoney, fstr1, fstrFlow, fstrPrintName, fstrPrintID, fdatFinishDate)
values ((select no from t69_no where n = 1), '未定', '打样', 0, 0, 0, 'Admin', {at:-23/05/10:00}, null, null, 0, 0, 0, 0, {true}, 'KH0001', '深圳市美味食品有限公司', '陈小姐 13800138000', '现结', '自提', {at:-23/04}, {at:-23/08}, 'MW-2412', '借咬口', '大小开', '0', null, null, null, null, null, '打样 20 个', '覆膜  ', '张三', null, null);
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstr5, fstr6, fdblProductQuantity, fdblProductPrice, FdblProductMoney, fdatJhdate, Fdbl3, Fdbl6, Fdbl7, fstrBj, FstrGx, FstrMatId, FstrMatName, FstrMatWidth, FstrMatLength, FstrMacStyle, fdblMaterialsKQty, fdblMaterialsTSty, fdblSumMachineQty, fdblMaterialsSFty, fdblMatQty, fstrMatUnit, fdblPositiveColor, fdblPositiveSpecialColor, fdblOppositeColor, fdblOppositeSpecialColor, FstrPGx, FstrThing, fdblflty, fdblzzty, fdblygty, fdblgyty, fdblLSMoney, fbitshow)
values ((select no from t69_no where n = 1), 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', '', 'X0', 20, 0, 0, {at:-23/08}, 0, 0, 0, '盒面', 'CTP', 'ZZ0002', '250克白卡纸', '787', '1092', '540*780', 2, 1, 20, 10, 15, '张', 4, 0, 0, 0, '四色印刷', '本厂纸', 80, 120, 60, 0, null, 0);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrBj, fstrGx, fstrGxMemo1, fstrGxmemo2, fdblCostMoney, fdblMoney, fdat1, fbitLl, fbitFwzd, fbitShow, fbitPg, fbitOrder) values ((select no from t69_no where n = 1), 100000, 0, '盒面', '盒面', '覆膜', '光膜', '', 0, 0, {at:-23/05/10:00}, 0, 0, 0, 0, 0);

update WorkBillMaster set fdblBillMoney = coalesce((select sum(FdblProductMoney) from WorkbillProduct p where p.GZD = WorkBillMaster.GZD), 0)
 where GZD in ((select no from t69_no where n = 2), (select no from t69_no where n = 1));
-- The header's cost totals and each line's cost (its paper, plates, printing and varnish, and its
-- part's processes) are the save's: each ticket is planned as made (99_bills_made), and the
-- loader stores them by the ticket's save rules.
insert into demo_audits (kind, no, who, at) values ('GZD', (select no from t69_no where n = 1), 'Admin', {at:-23/08/09:00});
-- The finished-goods receipts of 35_product_receipt, loaded before the tickets, name the proof
-- by the number it was to have: they name the number it drew.
update ProductIWDetail set fstr1 = (select no from t69_no where n = 1) where fstr1 = '4' || {ym:-23} || '05001';
drop table t69_no;
