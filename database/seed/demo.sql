-- Demo company for trying the program: company header, categories and
-- lookup lists, a few customers, suppliers, materials, staff, sizes and one
-- die. Apply after all migrations of the engine, on an empty database.
-- Plain inserts; statements end with a semicolon at the end of a line.
-- The loader maps the engine tokens (database/seed/area/README.md): a flag's
-- true is {true}, a file's bytes {bytes:hex}.

insert into Base_CompanyInfo (fstrBCD, fstrGCompanyName, fstrGCompanyAddress, fstrGPrintHand, fstrGTel1, fstrGTel2, fstrGFax, fstrGEmail, fstr1, fbitIDiFu, fbitIFenSubject, fbitIForeverStock, fbitIStockDispose)
values ('00001', '华彩印务有限公司', '广东省东莞市南城区宏图路88号', '华彩印务有限公司', '0769-22881234', '0769-22881235', '0769-22881236', 'sales@huacai-print.example', '东莞市南城区宏图路88号华彩大厦', 0, 0, 0, 0);

-- The demo's bills span more than a year: cross-month changes (启用隔月修改单据) are on, so a
-- bill of an earlier open month can be un-audited as the demo is tried; a closed month still
-- refuses.
insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm29', '-1');

-- The plant measures its press sheets and product sizes in mm (上机规格计量单位), as its job
-- tickets, sizes and quotations hold them; saved as the settings window saves an option.
update CodeRuls set CodeRuls = 'mm' where ProjName = 'XsCbm15';

insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH');
insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0002', '广告代理', 'DL');
insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0001', '纸张供应商', 'ZZ');
insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0002', '油墨辅料供应商', 'YM');
insert into supplysort (SupplySortID, SupplySortName, SupplySortDh) values ('0003', '外协加工商', 'WX');
insert into productsort (ProductSortID, ProductSortName, SortDefault) values ('0001', '纸张', 'ZZ');
insert into productsort (ProductSortID, ProductSortName, SortDefault) values ('0002', '油墨', 'YM');
insert into productsort (ProductSortID, ProductSortName, SortDefault) values ('0003', '辅料', 'FL');

insert into Department (DeptCode, DeptName) values ('01', '业务部');
insert into Department (DeptCode, DeptName) values ('02', '生产部');
insert into Department (DeptCode, DeptName) values ('03', '采购部');
insert into Department (DeptCode, DeptName) values ('04', '财务部');
insert into Department (DeptCode, DeptName) values ('05', '仓储部');
insert into Zwb (ZwCode, ZwName) values ('0001', '经理');
insert into Zwb (ZwCode, ZwName) values ('0002', '业务员');
insert into Zwb (ZwCode, ZwName) values ('0003', '机长');
insert into Zwb (ZwCode, ZwName) values ('0004', '采购员');
insert into Zwb (ZwCode, ZwName) values ('0005', '仓管员');
insert into Zwb (ZwCode, ZwName) values ('0006', '会计');
insert into Warehouse (WhCode, WhName, WhDirector, WhMemo) values ('01', '原料仓', '刘洋', '纸张、油墨、辅料');
insert into Warehouse (WhCode, WhName, WhDirector, WhMemo) values ('02', '成品仓', '刘洋', '成品待发');
insert into Driver (Drivers, DriverName, DriverCount, fstr1) values ('01', '周建国', '粤S·A1234', '13800138011');
insert into Driver (Drivers, DriverName, DriverCount, fstr1) values ('02', '吴海涛', '粤S·B5678', '13800138012');
insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0001', '海德堡四色机', '印刷设备', 1.2);
insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0002', '小森双色机', '印刷设备', 1);
insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0003', '自动模切机', '', 1);
insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0004', '覆膜机', '', 1);
insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1);
insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('02', '美元', 'USD', 7.18);
insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('03', '港币', 'HKD', 0.92);
insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) values ('0001', 'X0', '销项税', '销项税0%', 0);
insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) values ('0002', 'X1', '销项税', '销项税17%', 17);
insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) values ('0003', 'J0', '进项税', '进项税0%', 0);
insert into RevenueCode (fstrRevenueID, fstr1, fstrRevenueType, fstrRevenueName, fdblRevenueRate) values ('0004', 'J1', '进项税', '进项税17%', 17);
insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1, fdbl2) values ('0001', '现结', 0, '按单据付款', '付款', 0, 0);
insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1, fdbl2) values ('0002', '开票后30天付款', 30, '按单据付款', '付款', 0, 0);
insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1, fdbl2) values ('0003', '月结1个月,付款日期25号/月', 25, '按日期付款', '付款', 1, 0);
insert into vipsort (fstrVip, fdblRatio) values ('VIP金卡客户', 90);
insert into DeliverGood (fstrDeliverId, fstrDeliverName) values ('01', '送货上门');
insert into DeliverGood (fstrDeliverId, fstrDeliverName) values ('02', '客户自提');
insert into DeliverGood (fstrDeliverId, fstrDeliverName) values ('03', '物流托运');
insert into Base_CusSx (FstrKhSxid, fstrKhSxName) values ('0001', '长期客户');
insert into Base_CusSx (FstrKhSxid, fstrKhSxName) values ('0002', '新开发客户');
insert into ProductList (fstrpriceno, fstrpricelistname) values ('01', '采购价格');
insert into ProductList (fstrpriceno, fstrpricelistname) values ('02', '报价材料价');
insert into ProductList (fstrpriceno, fstrpricelistname) values ('03', '最近采购价');
insert into ProductList (fstrpriceno, fstrpricelistname) values ('04', '材料成本价');
insert into ProductList (fstrpriceno, fstrpricelistname) values ('05', '批发价格');

-- Staff; the salesmen are staff members as well.
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('001', '张伟', '男', '已婚', '大学以上', '13800138001', '0769-22881201', '东莞市南城区', 8000, '业务部', '经理', '');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('002', '李明', '男', '未婚', '大专', '13800138002', '0769-22881202', '东莞市东城区', 4500, '业务部', '业务员', '');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('003', '王芳', '女', '已婚', '大专', '13800138003', '0769-22881203', '东莞市莞城区', 4500, '业务部', '业务员', '');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('004', '赵强', '男', '已婚', '高中', '13800138004', '', '东莞市万江区', 5200, '生产部', '机长', '海德堡四色机');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('005', '陈静', '女', '未婚', '大专', '13800138005', '0769-22881205', '东莞市南城区', 4200, '采购部', '采购员', '');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('006', '刘洋', '男', '未婚', '高中', '13800138006', '', '东莞市石龙镇', 3800, '仓储部', '仓管员', '');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, fstrHomePhotoNumber, fstr2, fstrAddressName, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('007', '孙丽', '女', '已婚', '大学以上', '13800138007', '0769-22881207', '东莞市东城区', 5000, '财务部', '会计', '');
insert into Sale_SaleMan (fstrManCode, fstrManName, fdblComAmount, fintOrder) values ('002', '李明', 5, 1);
insert into Sale_SaleMan (fstrManCode, fstrManName, fdblComAmount, fintOrder) values ('003', '王芳', 5, 2);

-- Customers, with contacts and delivery addresses.
insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrenglish, fstrBbtype, fstrCustomerContactName, fstOfficePhotoNumber, fstShoujiNumber, fstrCustomerEmail, fstrFxNumber, fstrCustomerAddressName, Fstrobligate1, Fstrobligate2, fstrProperty1, fstr10, fstrPaymentCondition, fintDate, Fstrfymc, fdbl4, fstrCWTaxGroup, fdbl5, fdblwarningMoney, fstrkaipiao, Fstr1, fbitProperty1, FbitDongJie, fstrCustomerFreeze, fbitIsUsed, fintPaymentMonth)
values ('KH0001', '0001', '客户', '深圳市美味食品有限公司', '美味食品', '人民币', '黄小姐', '0755-26661234', '13900139001', 'huang@meiwei-food.example', '0755-26661235', '深圳市南山区科技园南区12栋', '002', '李明', '长期客户', '送货上门', '月结1个月,付款日期25号/月', 25, '按日期付款', 1, 'X1', 17, 200000, '深圳市美味食品有限公司', '普通直接客户', 0, 0, {true}, 0, 0);
insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrenglish, fstrBbtype, fstrCustomerContactName, fstOfficePhotoNumber, fstShoujiNumber, fstrCustomerEmail, fstrFxNumber, fstrCustomerAddressName, Fstrobligate1, Fstrobligate2, fstrProperty1, fstr10, fstrPaymentCondition, fintDate, Fstrfymc, fdbl4, fstrCWTaxGroup, fdbl5, fdblwarningMoney, fstrkaipiao, Fstr1, fbitProperty1, FbitDongJie, fstrCustomerFreeze, fbitIsUsed, fintPaymentMonth)
values ('KH0002', '0001', '客户', '广州绿源茶业有限公司', '绿源茶业', '人民币', '周先生', '020-38881234', '13900139002', 'zhou@lvyuan-tea.example', '020-38881235', '广州市天河区天河路208号', '003', '王芳', '长期客户', '物流托运', '开票后30天付款', 30, '按单据付款', 0, 'X1', 17, 100000, '广州绿源茶业有限公司', '普通直接客户', 0, 0, {true}, 0, 0);
insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrenglish, fstrBbtype, fstrCustomerContactName, fstOfficePhotoNumber, fstShoujiNumber, fstrCustomerEmail, fstrFxNumber, fstrCustomerAddressName, Fstrobligate1, Fstrobligate2, fstrProperty1, fstr10, fstrPaymentCondition, fintDate, Fstrfymc, fdbl4, fstrCWTaxGroup, fdbl5, fdblwarningMoney, fstrkaipiao, Fstr1, fbitProperty1, FbitDongJie, fstrCustomerFreeze, fbitIsUsed, fintPaymentMonth)
values ('DL0001', '0002', '客户', '东莞星辰广告有限公司', '星辰广告', '人民币', '吴经理', '0769-23331234', '13900139003', 'wu@xingchen-ad.example', '0769-23331235', '东莞市东城区东纵大道66号', '002', '李明', '新开发客户', '客户自提', '现结', 0, '按单据付款', 0, 'X0', 0, 50000, '东莞星辰广告有限公司', '普通间接客户', 0, 0, {true}, 0, 0);
insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('KH0001', 1, '黄小姐', '采购部', '采购主管', '0755-26661234', '13900139001', '0755-26661235', 'huang@meiwei-food.example');
insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('KH0001', 2, '何先生', '市场部', '设计师', '0755-26661240', '13900139011', '', 'he@meiwei-food.example');
insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('KH0002', 1, '周先生', '行政部', '经理', '020-38881234', '13900139002', '020-38881235', 'zhou@lvyuan-tea.example');
insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('DL0001', 1, '吴经理', '客户部', '经理', '0769-23331234', '13900139003', '0769-23331235', 'wu@xingchen-ad.example');
insert into CustomerAddressInfo (fstrCustomerID, fintOrder, FstrAddressName, fstrStreet) values ('KH0001', 1, '总部', '深圳市南山区科技园南区12栋');
insert into CustomerAddressInfo (fstrCustomerID, fintOrder, FstrAddressName, fstrStreet) values ('KH0001', 2, '工厂仓库', '深圳市宝安区福永街道凤凰路18号');
insert into CustomerAddressInfo (fstrCustomerID, fintOrder, FstrAddressName, fstrStreet) values ('KH0002', 1, '总部', '广州市天河区天河路208号');
insert into CustomerAddressInfo (fstrCustomerID, fintOrder, FstrAddressName, fstrStreet) values ('DL0001', 1, '公司', '东莞市东城区东纵大道66号');

-- Suppliers, with contacts.
insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName, fstr6, fstrhb, fstrSupplyContactName, fstrlxrtel1, fstrRepresentative, fstrFaxNumber, fstrSupplyEmail, fstrSupplyMemo, fstrSupplyAddressName, fstrCgName, fstrCgid, fstrPaymentCondition, fdbl4, fstrPayDate, fdbl5, fstrCWTaxGroup, fstrCWsl, fbitIsUsed, fbitCWUnite, fbitEffectDay, FbitDongJie, FbitPayDong, FbitOnePay, fintPaymentMonth)
values ('ZZ0001', '0001', '纸张供应商', '东莞玖丰纸业贸易有限公司', '玖丰纸业', '人民币', '郑先生', '0769-88661234', '13700137001', '0769-88661235', 'zheng@jiufeng-paper.example', '铜版纸、白卡纸、灰底白板纸', '东莞市麻涌镇新沙港工业区', '陈静', '005', '月结1个月,付款日期25号/月', 25, '按日期付款', 1, 'J1', 17, 0, 0, 0, 0, 0, 0, 0);
insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName, fstr6, fstrhb, fstrSupplyContactName, fstrlxrtel1, fstrRepresentative, fstrFaxNumber, fstrSupplyEmail, fstrSupplyMemo, fstrSupplyAddressName, fstrCgName, fstrCgid, fstrPaymentCondition, fdbl4, fstrPayDate, fdbl5, fstrCWTaxGroup, fstrCWsl, fbitIsUsed, fbitCWUnite, fbitEffectDay, FbitDongJie, FbitPayDong, FbitOnePay, fintPaymentMonth)
values ('YM0001', '0002', '油墨辅料供应商', '广州彩虹油墨有限公司', '彩虹油墨', '人民币', '林小姐', '020-84441234', '13700137002', '020-84441235', 'lin@caihong-ink.example', '四色油墨、专色油墨、覆膜材料', '广州市番禺区化龙镇工业路9号', '陈静', '005', '开票后30天付款', 30, '按单据付款', 0, 'J1', 17, 0, 0, 0, 0, 0, 0, 0);
insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName, fstr6, fstrhb, fstrSupplyContactName, fstrlxrtel1, fstrRepresentative, fstrFaxNumber, fstrSupplyEmail, fstrSupplyMemo, fstrSupplyAddressName, fstrCgName, fstrCgid, fstrPaymentCondition, fdbl4, fstrPayDate, fdbl5, fstrCWTaxGroup, fstrCWsl, fbitIsUsed, fbitCWUnite, fbitEffectDay, FbitDongJie, FbitPayDong, FbitOnePay, fintPaymentMonth)
values ('WX0001', '0003', '外协加工商', '东莞精工刀模厂', '精工刀模', '人民币', '马师傅', '0769-81231234', '13700137003', '', 'ma@jinggong-die.example', '刀模制作、烫金、UV', '东莞市厚街镇新塘工业区', '陈静', '005', '现结', 0, '按单据付款', 0, 'J0', 0, 0, 0, 0, 0, 0, 0, 0);
insert into SupplyLMInfo (fstrSupplyID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('ZZ0001', 1, '郑先生', '销售部', '业务经理', '0769-88661234', '13700137001', '0769-88661235', 'zheng@jiufeng-paper.example');
insert into SupplyLMInfo (fstrSupplyID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('YM0001', 1, '林小姐', '销售部', '业务员', '020-84441234', '13700137002', '020-84441235', 'lin@caihong-ink.example');
insert into SupplyLMInfo (fstrSupplyID, fintOrder, FstrLMName, fstr1, fstr2, fstrTelOne, fstrMobile, fstrFax, fstrEmail) values ('WX0001', 1, '马师傅', '生产部', '厂长', '0769-81231234', '13700137003', '', 'ma@jinggong-die.example');
insert into SupplyAddressInfo (fstrSupplyID, fintOrder, FstrAddressName, fstrStreet) values ('ZZ0001', 1, '仓库', '东莞市麻涌镇新沙港工业区');

-- Materials: paper by the ton with its grammage in fdblXs, ink by the kg,
-- lamination film by the square metre.
insert into Product (fstrProductID, fstrProductName, fstrProductName2, fstrParentProduct, fstrparentproductname, fstrProductUnit, fstrProductUnit2, fstr8, fstrWarehouseName, fdblXs, fbitCg, fbitSc, fbitXs, fbitFwjg, fbitGdzc, fbitIsFreeze, fstrProductInPrice, fdblzjcgjg, fstrProductBatchOutPrice, FstrCgSupplyName, FstrCgSupplyId, fdblmcgsl, fdblCgBz, fstrCgShmc, fstrCgShDm, fdblCgShl, fdbl6, fdbl7, fdblXsBz, fdblbzqts)
values ('ZZ0001', '157克双铜纸', '157双铜', '0001', '纸张', '吨', '吨', '吨', '常用彩页用纸', 157, {true}, {true}, 0, 0, 0, 0, 6800, 6800, 7200, '东莞玖丰纸业贸易有限公司', 'ZZ0001', 1, 1, 'J1', '0004', 17, 1, 1, 1, 0);
insert into Product (fstrProductID, fstrProductName, fstrProductName2, fstrParentProduct, fstrparentproductname, fstrProductUnit, fstrProductUnit2, fstr8, fstrWarehouseName, fdblXs, fbitCg, fbitSc, fbitXs, fbitFwjg, fbitGdzc, fbitIsFreeze, fstrProductInPrice, fdblzjcgjg, fstrProductBatchOutPrice, FstrCgSupplyName, FstrCgSupplyId, fdblmcgsl, fdblCgBz, fstrCgShmc, fstrCgShDm, fdblCgShl, fdbl6, fdbl7, fdblXsBz, fdblbzqts)
values ('ZZ0002', '250克白卡纸', '250白卡', '0001', '纸张', '吨', '吨', '吨', '包装盒用纸', 250, {true}, {true}, 0, 0, 0, 0, 7500, 7500, 7900, '东莞玖丰纸业贸易有限公司', 'ZZ0001', 1, 1, 'J1', '0004', 17, 1, 1, 1, 0);
insert into Product (fstrProductID, fstrProductName, fstrProductName2, fstrParentProduct, fstrparentproductname, fstrProductUnit, fstrProductUnit2, fstr8, fstrWarehouseName, fdblXs, fbitCg, fbitSc, fbitXs, fbitFwjg, fbitGdzc, fbitIsFreeze, fstrProductInPrice, fdblzjcgjg, fstrProductBatchOutPrice, FstrCgSupplyName, FstrCgSupplyId, fdblmcgsl, fdblCgBz, fstrCgShmc, fstrCgShDm, fdblCgShl, fdbl6, fdbl7, fdblXsBz, fdblbzqts)
values ('ZZ0003', '350克灰底白板纸', '350灰底白', '0001', '纸张', '吨', '吨', '吨', '彩盒用纸', 350, {true}, {true}, 0, 0, 0, 0, 4300, 4300, 4600, '东莞玖丰纸业贸易有限公司', 'ZZ0001', 1, 1, 'J1', '0004', 17, 1, 1, 1, 0);
insert into Product (fstrProductID, fstrProductName, fstrProductName2, fstrParentProduct, fstrparentproductname, fstrProductUnit, fstrProductUnit2, fstr8, fstrWarehouseName, fdblXs, fbitCg, fbitSc, fbitXs, fbitFwjg, fbitGdzc, fbitIsFreeze, fstrProductInPrice, fdblzjcgjg, fstrProductBatchOutPrice, FstrCgSupplyName, FstrCgSupplyId, fdblmcgsl, fdblCgBz, fstrCgShmc, fstrCgShDm, fdblCgShl, fdbl6, fdbl7, fdblXsBz, fdblbzqts)
values ('YM0001', '四色油墨(黑)', '黑墨', '0002', '油墨', 'kg', 'kg', 'kg', '', 0, {true}, {true}, 0, 0, 0, 0, 45, 45, 52, '广州彩虹油墨有限公司', 'YM0001', 1, 1, 'J1', '0004', 17, 1, 1, 1, 365);
insert into Product (fstrProductID, fstrProductName, fstrProductName2, fstrParentProduct, fstrparentproductname, fstrProductUnit, fstrProductUnit2, fstr8, fstrWarehouseName, fdblXs, fbitCg, fbitSc, fbitXs, fbitFwjg, fbitGdzc, fbitIsFreeze, fstrProductInPrice, fdblzjcgjg, fstrProductBatchOutPrice, FstrCgSupplyName, FstrCgSupplyId, fdblmcgsl, fdblCgBz, fstrCgShmc, fstrCgShDm, fdblCgShl, fdbl6, fdbl7, fdblXsBz, fdblbzqts)
values ('FL0001', '光膜(BOPP)', '光膜', '0003', '辅料', 'm2', 'm2', 'm2', '覆膜用', 0, {true}, {true}, 0, 0, 0, 0, 0.35, 0.35, 0.4, '广州彩虹油墨有限公司', 'YM0001', 1, 1, 'J1', '0004', 17, 1, 1, 1, 0);
insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, fstrLevel) values ('ZZ0001', 'ZZ0001', '东莞玖丰纸业贸易有限公司', 6800, '1');
insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, fstrLevel) values ('YM0001', 'YM0001', '广州彩虹油墨有限公司', 45, '1');
-- Opening stock, as the stock page keeps it: the count in the row's unit (sheets of paper), the
-- quantity in the material's own unit (the tonnes those sheets weigh: grammage x sheets x width x
-- length in mm / 10^12) and its value at the purchase price.
insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, fdblmin, fdblmax, fstrOhID, fstrohname, fdatPdDate, fstrproductunit, fbitsd, Fdbljs, fdblQcsl, fdblQcje) values ('ZZ0001', '157克双铜纸', '787*1092', '', '张', 2000, 50000, '01', '原料仓', {at:-24/31}, '吨', 0, 12000, 1.619117, 11010.00);
insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, fdblmin, fdblmax, fstrOhID, fstrohname, fdatPdDate, fstrproductunit, fbitsd, Fdbljs, fdblQcsl, fdblQcje) values ('ZZ0002', '250克白卡纸', '889*1194', '', '张', 1000, 30000, '01', '原料仓', {at:-24/31}, '吨', 0, 5000, 1.326833, 9951.25);
insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, fdblmin, fdblmax, fstrOhID, fstrohname, fdatPdDate, fstrproductunit, fbitsd, Fdbljs, fdblQcsl, fdblQcje) values ('YM0001', '四色油墨(黑)', '', '', 'kg', 20, 200, '01', '原料仓', {at:-24/31}, 'kg', 0, 80, 80, 3600);

-- Common sizes: purchased paper sizes (mm), production sheet sizes cut from
-- them, and sales sizes with their press sheet (cm, the default press-size
-- unit).
insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1) values ('正度全开', '采购', '', 787, 1092, 0, 0, 0, 0, 0, 0, 0);
insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1) values ('大度全开', '采购', '', 889, 1194, 0, 0, 0, 0, 0, 0, 0);
insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1) values ('正度对开', '生产', '', 546, 787, 0, 787, 1092, 0, 2, 0, 0);
insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1) values ('大度四开', '生产', '', 444, 597, 0, 889, 1194, 0, 4, 0, 0);
insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1) values ('A4彩页', '销售', '', 210, 297, 0, 889, 1194, 4, 4, 444, 597);
insert into Base_Style (fstrStyleName, fstr1, fstr2, fdblwidth, fdbllength, fdbl3, fdblKlwidth, fdblKllength, fdblPs, fdblKs, fdbl2, fdbl1) values ('茶叶礼盒', '销售', '', 200, 150, 80, 787, 1092, 1, 2, 546, 787);

-- A die made for a customer.
insert into Dminfo (Dmid, fstrType, fstrGA, fstr1, fstrSupplyid, fstrSupplyName, fstrlength, fstrwidth, fstrMemo, fstrGzd, fstr2) values ('KH0002-0001', '刀版', '广州绿源茶业有限公司', 'KH0002', 'KH0002-' || {yymmdd:-22/10} || '-00002', '茶叶礼盒', '200*150*80', '', '天地盖盒型', '', '副');

-- The loader adds the account periods of the current year (and of the next
-- one in the year's last month) after these rows, so that a login today finds its period.

-- Users and the demo role: demo_users.sql, shared by both engines.

-- Internal messages: Admin's notes to himself (his sent copy and his inbox copy of each, owned by
-- his user id), one with a bill row and one with a text attachment. Their numbers lie outside any
-- drawn period.
insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr3, fstr5, fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID) values
    ('SMD000000000001', '月底对帐提醒', '高级', '请在26日前完成客户对帐。', 'Admin', '1', 0, 1, 'DEMO-PC', 'Admin', {at:-11/05/09:30}, 1, '1'),
    ('SMD000000000001', '月底对帐提醒', '高级', '请在26日前完成客户对帐。', 'Admin', '1', 0, 1, 'DEMO-PC', 'Admin', {at:-11/05/09:30}, 0, '1'),
    ('SMD000000000002', '新版报价单格式', '普通级', '附件是新的报价单说明，请查看。', 'Admin', '1', 1, 0, 'DEMO-PC', 'Admin', {at:-11/06/14:10}, 1, '1'),
    ('SMD000000000002', '新版报价单格式', '普通级', '附件是新的报价单说明，请查看。', 'Admin', '1', 1, 0, 'DEMO-PC', 'Admin', {at:-11/06/14:10}, 0, '1'),
    ('SMD000000000003', '机台保养', '低级', '二号机本周六停机保养。', 'Admin', '1', 0, 0, 'DEMO-PC', 'Admin', {at:-11/08/08:00}, 0, '1');
insert into Base_SendUserDetail (SMD, fintOrder, fstrSendUserID, fstrSendUser, fbitInside, fbitEmail, fbitFax, fbitSms) values
    ('SMD000000000001', 1, '1', 'Admin', 0, 0, 0, 0),
    ('SMD000000000002', 1, '1', 'Admin', 0, 0, 0, 0);
insert into Base_SendDataDetail (SMD, fintOrder, fstrBillNumber, FDatBillDate, fstrToName, fstrMingXi) values
    ('SMD000000000001', 1, '3' || {ym:-11} || '000017', {at:-11/04}, '示范客户', '对帐单待确认');
insert into Base_SendFJDetail (SMD, fstrExePath, fbinData, fdbl1) values
    ('SMD000000000002', '报价单说明.txt', {bytes:e696b0e78988e68aa5e4bbb7e58d95e8afb4e6988e0a}, 1);
