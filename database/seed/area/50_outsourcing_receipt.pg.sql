-- Demo outsourcing receipts (full edition only). Both processing units carry their purchase tax
-- (进项税 17 %). The hot-stamping order of 24_outsourcing has 1200 of its 3000 pieces back on an
-- audited and printed receipt (locked against un-audit); a second audited order sends the
-- lamination of the same ticket to the film plant, which returned 1000 of 1500 sheets on an
-- audited, unprinted receipt, and 300 more wait on an open receipt. The orders and the two
-- audited receipts go through the plan, so the orders' received quantities and the receipts' open
-- payables are the audits' own.
update Supply set fstrCWTaxGroup = 'J1', fstrCWsl = 17 where fstrSupplyID in ('WX0001', 'WX0002');
-- Each bill draws its number from the counter on its day, as its window's save does; the ticket and
-- the hot-stamping order of 24_outsourcing are found by the ticket's manual number and the order's
-- supplier and month, and a receipt's memo names its order's serial as the receipt window writes it.
create temp table t50_no (n integer, no varchar(40));
insert into t50_no select 0, GZD from WorkBillMaster where fstrManualID = 'MW-2503';
insert into t50_no select 1, WXD from Scgl_WaixieMaster where fstrSupplyID = 'WX0001' and WXD like 'WXD' || {ym:-21} || '%';
insert into t50_no select 2, (Getmaxdjh('WXD', null, {day:-21/06})).maxdjh;
insert into t50_no select 50, (Getmaxdjh('RKD', null, {day:-13/18})).maxdjh;
insert into t50_no select 51, (Getmaxdjh('RKD', null, {day:-13/19})).maxdjh;
insert into t50_no select 52, (Getmaxdjh('RKD', null, {day:-13/21})).maxdjh;

insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fstrSupplyContactName, fstrOfficePhotoNo, fstrCustomerAddressName, fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblWbMoney, fdblBillMoney, fstrMemo, fstr1, fstr4, fstr5, fstr10, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate)
values ((select no from t50_no where n = 2), 'WX0002', '深圳佳彩覆膜厂', '黄先生', '0755-27651234', '深圳市宝安区福永镇印刷厂路1号', '按日期付款', '月结1个月,付款日期25号/月', 1, 25, 'RMB', 1, 450, 0, 0, 0, 0, 450, 450, '袋身覆光膜', '陈静', '未定', '005', '加工商送货', 0, 0, 0, 'admin', {at:-21/06/09:00}, null, null);
insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblJiaoHuoQuantity, fdblFaliaoQuantity, fdblJiaoHuoTime, fstrSrcType, fstrSrcId, fstrmemo, fstr1, fstr2, fstr3, fstr5, fdbl1, fdbl3, fdbl4, fstrSrcKey)
select (select no from t50_no where n = 2), 1, GZD, '礼品手提袋', '60*90', '张', 1500, 0.3, 450, 3000, 1500, {at:-21/12}, '深圳市美味食品有限公司', GZD, '光膜 单面', '袋身', '覆膜', '60*90', 'MW-2503', 450, 0, 450, 'WorkbillGx:' || fintID
  from WorkbillGx where GZD = (select no from t50_no where n = 0) and fintOrder = 1;
update WorkbillGx set fbitPg = {true} where GZD = (select no from t50_no where n = 0) and fintOrder = 1;

insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitPrint, fbitbillzf, fbitRedOrBlue, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fstrSupplyID, fstrSupplyName, fstrManualID, Fstrobligate1, FstrStockDepartID, FstrStockDepartName, fstr2, fstr3, fstr7, fstr10, fstr11, fstrKpto, fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fstrMemo, fdblwqJE1, fdblwqJE2) values
    ((select no from t50_no where n = 50), '发外入库', '未定', 0, {true}, 0, {true}, 'admin', {at:-13/18/09:00}, null, null, 'WX0001', '东莞精工刀模厂', '马师傅', '0769-81231234', '005', '陈静', '送货', (select no from t50_no where n = 1), '马师傅', '深圳市宝安区福永镇印刷厂路1号', '', '', '按单据付款', '现结', 0, 0, {at:-13/18}, 'RMB', 1, 'RMB', 1, 120, 0, 0, 0, 17.44, 0, 120, 120, ' 基于发外加工 ' || cast(right((select no from t50_no where n = 1), 6) as integer), 0, 0),
    ((select no from t50_no where n = 51), '发外入库', '未定', 0, 0, 0, 0, 'admin', {at:-13/19/09:00}, null, null, 'WX0002', '深圳佳彩覆膜厂', '黄先生', '0755-27651234', '005', '陈静', '送货', (select no from t50_no where n = 2), '黄先生', '深圳市宝安区福永镇印刷厂路1号', '', '', '按日期付款', '月结1个月,付款日期25号/月', 1, 25, {at:-12/25}, 'RMB', 1, 'RMB', 1, 300, 0, 0, 0, 43.59, 0, 300, 300, '袋身覆光膜 基于发外加工 ' || cast(right((select no from t50_no where n = 2), 6) as integer), 0, 0),
    ((select no from t50_no where n = 52), '发外入库', '未定', 0, 0, 0, 0, 'admin', {at:-13/21/09:00}, null, null, 'WX0002', '深圳佳彩覆膜厂', '黄先生', '0755-27651234', '005', '陈静', '送货', (select no from t50_no where n = 2), '黄先生', '深圳市宝安区福永镇印刷厂路1号', '', '', '按日期付款', '月结1个月,付款日期25号/月', 1, 25, {at:-12/25}, 'RMB', 1, 'RMB', 1, 90, 0, 0, 0, 13.08, 0, 90, 90, '袋身覆光膜 基于发外加工 ' || cast(right((select no from t50_no where n = 2), 6) as integer), 0, 0);
insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductBatch, fstrWarehouseName, fdbl5, fdblProductQuantity, fstrProductUnit, fdblhsPrice, fdblZkl, fdblProductPrice, fdblProductPrice2, fdblbhsPrice, fdblsl, fstrgrrz, fdblWBMoney, fdblProductMoney, fdblslMoney, fdblslRMBMoney, fdbl1, fstrMemo, FstrSrcId, FstrSrcOrder, fdblKpQuantity, fdblWkpQuantity, fdblxs1, fdblxs2) values
    ((select no from t50_no where n = 50), 1, (select no from t50_no where n = 0), '礼品手提袋', '', 'MW-2503', '深圳市美味食品有限公司', 0, 1200, '个', 0.1, 0, 0.1, 0.1, 0.085470, 17, 'J1', 120, 120, 17.44, 17.44, 300, '烫金', (select no from t50_no where n = 1), '1', 0, 0, 0, 0),
    ((select no from t50_no where n = 51), 1, (select no from t50_no where n = 0), '礼品手提袋', '60*90', 'MW-2503', '深圳市美味食品有限公司', 1000, 1000, '张', 0.3, 0, 0.3, 0.3, 0.256410, 17, 'J1', 300, 300, 43.59, 43.59, 450, '覆膜', (select no from t50_no where n = 2), '1', 0, 0, 0, 0),
    ((select no from t50_no where n = 52), 1, (select no from t50_no where n = 0), '礼品手提袋', '60*90', 'MW-2503', '深圳市美味食品有限公司', 300, 300, '张', 0.3, 0, 0.3, 0.3, 0.256410, 17, 'J1', 90, 90, 13.08, 13.08, 450, '覆膜', (select no from t50_no where n = 2), '1', 0, 0, 0, 0);
insert into demo_audits (kind, no, at) values ('WXD', (select no from t50_no where n = 2), {at:-21/06/10:00}),
    ('RKD', (select no from t50_no where n = 50), {at:-13/18/10:00}), ('RKD', (select no from t50_no where n = 51), {at:-13/19/10:00});
drop table t50_no;
