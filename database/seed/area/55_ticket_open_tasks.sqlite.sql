-- A demo work ticket of the simple edition's delivery plan: audited (flag stored as -1), one line
-- of 3000 of which 1000 were delivered, so the plan lists it at once. A number of the high range
-- (900001) stays clear of the counters.
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrManualID, fstr1)
values ('4202501900001', '已审核', '工单', -1, 0, 0, 'admin', '2025-01-10 09:00:00', 'admin', '2025-01-18 16:00:00',
    'KH0002', '广州绿源茶业有限公司', '', 1800, '', '茶叶礼盒');
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
    fstrProductStyle, fstr5, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo,
    Fdbl1, Fdbl3, Fdbl5, Fdbl6)
values ('4202501900001', 1, 0, 'KH0002', '广州绿源茶业有限公司', 'KH0002-250210-00001', '茶叶罐标签', '90*60', 'LY-01', 3000,
    '张', 0.6, 1800, '2025-01-28 00:00:00', '分两批送货', 3000, 1000, 3000, 17);
