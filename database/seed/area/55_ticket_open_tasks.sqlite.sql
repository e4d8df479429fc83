-- A demo work ticket of the simple edition's delivery plan: one line of 3000, finished, received
-- in full by a finished-goods receipt and 1000 of it delivered by a delivery note, so the plan
-- lists it at once. The three bills are saved open and audited by the plan, in the order the
-- office works them (the ticket finished, the goods received, the first batch delivered), whose
-- audits book the ticket line's received and delivered quantities and the stock. Each draws its
-- number from the counter of its month, as its window's save draws it (the counter row raised by one).
create temp table t55_no (n integer, no varchar(40));
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('GZD', '4' || {ym:-23}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t55_no select 1, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'GZD' and fstrPeriod = '4' || {ym:-23};
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('PKD', 'PKD' || {ym:-23}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t55_no select 2, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'PKD' and fstrPeriod = 'PKD' || {ym:-23};
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CKD', 'CKD' || {ym:-23}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t55_no select 3, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'CKD' and fstrPeriod = 'CKD' || {ym:-23};
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrManualID, fstr1)
values ((select no from t55_no where n = 1), '未定', '工单', 0, 0, 0, 'admin', {at:-23/10/09:00}, null, null,
    'KH0002', '广州绿源茶业有限公司', '', 1800, '', '茶叶礼盒');
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
    fstrProductStyle, fstr5, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo,
    Fdbl5, Fdbl6)
values ((select no from t55_no where n = 1), 1, 0, 'KH0002', '广州绿源茶业有限公司', 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', 'LY-01', 3000,
    '张', 0.6, 1800, {at:-23/28}, '分两批送货', 3000, 17);

insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson,
    fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf)
values ((select no from t55_no where n = 2), '003', '王芳', '茶叶罐标签入库', {at:-23/18/16:30}, 'admin', null, null, '未定', 0, 0, 0);
insert into ProductIWDetail (PKD, fintOrder, fddstr2, fdstr3, fstrProductID, fstrProductName, fstrProductStyle,
    fstrProductUnit, fdblxs1, Fdbl1, fddblProductQuantity, fdblProductPrice, fdblProductMoney, fstr1, fstrWarehouseID,
    fstrWarehouseName, fstrMemo)
values ((select no from t55_no where n = 2), 1, 'KH0002', '广州绿源茶业有限公司', 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', 3000,
    3000, 3000, 0.6, 1800, (select no from t55_no where n = 1), '', '', '');

insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fdatJsdate,
    fstrManualID, fdblRMBHL, fstr8, fstr4, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney)
values ((select no from t55_no where n = 3), '未定', 0, 0, 0, 0, 'admin', {at:-23/20/09:00}, null, null, 'KH0002', '广州绿源茶业有限公司',
    '王芳', '003', '周先生', '020-38881234', '广州市天河区天河路208号', '物流托运', '开票后30天付款', '按单据付款', 0, 30,
    {at:-22/19}, 'RMB', 1, '00000', '第一批', 0, 0, 0, 0, 0, 0, 0, 0);
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblsl, fdblProductMoney, Fddbl1, Fdbljs, fdbl3, FstrSrcId, fstrSrcType)
values ((select no from t55_no where n = 3), 1, 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', 1000, 0, 0.6, 17, 600, 600, 87.18, 87.18,
    (select no from t55_no where n = 1), 'GZD');
-- The note's totals are those of its line, as its save makes them.
update OWarehouseMaster set fdbl1 = (select sum(fdblProductMoney) from OWarehouseDetail d where d.CKD = OWarehouseMaster.CKD),
    fdbl5 = (select sum(Fdbljs) from OWarehouseDetail d where d.CKD = OWarehouseMaster.CKD),
    fdblWbMoney = (select sum(fdblProductMoney) from OWarehouseDetail d where d.CKD = OWarehouseMaster.CKD),
    fdblBillMoney = (select sum(fdblProductMoney) from OWarehouseDetail d where d.CKD = OWarehouseMaster.CKD)
 where CKD = (select no from t55_no where n = 3);

insert into demo_audits (kind, no, at) values ('GZD', (select no from t55_no where n = 1), {at:-23/18/16:00}),
       ('PKD', (select no from t55_no where n = 2), {at:-23/18/17:00}), ('CKD', (select no from t55_no where n = 3), {at:-23/20/10:00});

drop table t55_no;
