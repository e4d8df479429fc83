-- The demo outsourcing ticket and order of 24_outsourcing.sql (simple edition): each draws its
-- number from the counter on its day, as its window's save draws it (the counter row raised by one).
create temp table t24_no (n integer, no varchar(40));
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('GZD', '4' || {ym:-21}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t24_no select 1, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'GZD' and fstrPeriod = '4' || {ym:-21};
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('WXD', 'WXD' || {ym:-21}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t24_no select 2, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'WXD' and fstrPeriod = 'WXD' || {ym:-21};
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1)
values ((select no from t24_no where n = 1), '未定', '工单', 0, {true}, 0, 'admin', {at:-21/03/09:00}, null, null, 0, 0, 0, 0, {true}, 'KH0001', '深圳市美味食品有限公司', '', 9000, '李明', '菲林  版材  印刷  覆膜  烫金  UV  模切  粘袋  ', 0, 7, 'MW-2503', '手提袋 烫金LOGO');
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, Fstrstatus, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl5)
values ((select no from t24_no where n = 1), 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-21/1} || '-00001', '礼品手提袋', '320*250*100', '自制', 3000, '个', 3, 9000, {at:-21/20}, '', 0, 0, 3000);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fstrMemo, Fbit1)
values ((select no from t24_no where n = 1), 1, '袋身', 1500, '', '250g白卡纸', '60*90', '正面', 80, 3000, '', {true});
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, fstr2, FstrGx, fstr3, fstr8, fstr1, fdbl1, fdblCostQty, fstrCostUnit, fstrBj) values ((select no from t24_no where n = 1), 1, 0, '袋身', '菲林', '菲林输出', '新', '4色', 4, 4, '张', '袋身');
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, fstr2, FstrGx, fstr3, fstr8, fstr1, fdbl1, fdblCostQty, fstrCostUnit, fstrBj) values ((select no from t24_no where n = 1), 2, 0, '袋身', '版材', 'CTP版', '新', 'CTP', 4, 4, '块', '袋身');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr4, fdblCostQty, fstrCostUnit, Fdatkgsj) values ((select no from t24_no where n = 1), 1, 0, '袋身', '四色印刷', '海德堡四色机', '4色', '按样稿追色', 6.32, '千印', {at:-21/06/08:00});
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit, fdat1) values ((select no from t24_no where n = 1), 1, {true}, '袋身', '覆膜', '光膜', '单面', '袋身', 1500, '张', {at:-21/08/08:00});
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit, fdat1) values ((select no from t24_no where n = 1), 2, {true}, '袋身', '烫金', '金色', 'LOGO', '袋身', 3000, '个', {at:-21/09/08:00});
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit, fdat1) values ((select no from t24_no where n = 1), 3, {true}, '袋身', 'UV', '局部UV', '', '袋身', 1500, '张', {at:-21/10/08:00});
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit, fdat1) values ((select no from t24_no where n = 1), 4, 0, '袋身', '模切', '模切', '', '袋身', 1500, '张', {at:-21/11/08:00});
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit, fdat1) values ((select no from t24_no where n = 1), 5, 0, '成品', '粘袋', '粘袋', '', '袋身', 3000, '个', {at:-21/12/08:00});

-- The rows' cost money and the ticket's cost are worked out as the ticket is made
-- (99_bills_made.sql).

insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fstrSupplyAddressName, fstrSupplyContactName, fstrOfficePhotoNo, fstrCustomerAddressName, fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblWbMoney, fdblBillMoney, fstrMemo, fstr1, fstr4, fstr5, fstr7, fstr10, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate)
values ((select no from t24_no where n = 2), 'WX0001', '东莞精工刀模厂', '东莞市厚街镇新塘工业区', '马师傅', '0769-81231234', '深圳市宝安区福永镇印刷厂路1号', '按单据付款', '现结', 0, 0, 'RMB', 1, 300, 0, 0, 0, 0, 300, 300, '', '陈静', '未定', '005', '王芳', '加工商送货', 0, 0, 0, 'admin', {at:-21/05/09:15}, null, null);
update WorkbillGx set fbitPg = {true} where GZD = (select no from t24_no where n = 1) and fintOrder = 2;
insert into demo_audits (kind, no, at) values ('GZD', (select no from t24_no where n = 1), {at:-21/04/10:30}), ('WXD', (select no from t24_no where n = 2), {at:-21/05/11:00});
-- The line of the demo outsourcing order of 24_outsourcing.sql: the simple edition also names the
-- process row by its order (fintOrder1), and keeps the part and the customer in fstrIsSel and
-- fstrWaixieType and the process style in the memo.
insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblJiaoHuoQuantity, fdblFaliaoQuantity, fdblJiaoHuoTime, fstrSrcType, fstrSrcId, fstrmemo, fstr1, fstr2, fstr3, fstr4, fstr5, fdbl1, fdbl3, fdbl4, fstrSrcKey, fintOrder1, fstrIsSel, fstrWaixieType)
select (select no from t24_no where n = 2), 1, GZD, '礼品手提袋', '', '个', 3000, 0.1, 300, 3000, 0, {at:-21/20}, '深圳市美味食品有限公司', GZD, '金色', '袋身', '烫金', '60*90', '烫金版由加工商自备', 'MW-2503', 300, 0, 300, 'WorkbillGx:' || fintID, fintOrder, '袋身', '深圳市美味食品有限公司'
  from WorkbillGx where GZD = (select no from t24_no where n = 1) and fintOrder = 2;
drop table t24_no;
