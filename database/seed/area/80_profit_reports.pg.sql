-- Demo rows of the profit and cost analyses (full edition): two job tickets finished this month
-- (check date the day the demo is made, or the month's first day), one of each demo customer,
-- with what makes up their profit: audited delivery notes from the tickets (a part of the moon-cake
-- boxes returned), a requisition and a material return for the first ticket with their ledger
-- movements, an audited outsourcing receipt for it and a staff payment naming it; common fees of
-- this month (a fee invoice for the workshop rent and a requisition naming no ticket) shared over
-- both; a hand change of the tea note's open amount. The parts carry sheet and corrugated areas.
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                            fstrCheckPerson, fdatCheckDate, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fdbl1)
values ('4202501000080', '已审核', '正常', 1, 1, 0, 'admin', date_trunc('month', localtimestamp(0)), 'admin',
        greatest(date_trunc('month', localtimestamp(0)), localtimestamp(0)::date), 'KH0001', '深圳市美味食品有限公司', '', 6000, 3900),
       ('4202501000081', '已审核', '正常', 1, 1, 0, 'admin', date_trunc('month', localtimestamp(0)), 'admin',
        greatest(date_trunc('month', localtimestamp(0)), localtimestamp(0)::date), 'KH0002', '广州绿源茶业有限公司', '', 2500, 1650);
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
                             fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3)
values ('4202501000080', 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-250105-00001', '月饼礼盒', '200*150*80', 2000, '个', 3, 6000, 2000, 2000),
       ('4202501000081', 1, 0, 'KH0002', '广州绿源茶业有限公司', 'CP0002', '茶叶礼盒', '210x140x60mm', 1000, '只', 2.5, 2500, 1000, 1000);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl2, fdbl3)
values ('4202501000080', 1, '盒身', 860, 420), ('4202501000081', 1, '盒身', 300, 0);

insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate, fstrCheckPerson,
                              fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3)
values ('CKD202501000080', '已审核', 1, 1, 0, 0, 'admin', date_trunc('month', localtimestamp(0)), 'admin',
        date_trunc('month', localtimestamp(0)), 'KH0001', '深圳市美味食品有限公司', '李明', localtimestamp(0)::date + 30, 6000, 5700, 6000),
       ('CKD202501000081', '已审核', 1, 1, 0, 0, 'admin', date_trunc('month', localtimestamp(0)), 'admin',
        date_trunc('month', localtimestamp(0)), 'KH0002', '广州绿源茶业有限公司', '王芳', localtimestamp(0)::date + 30, 2500, 2400, 2400);
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fdblProductQuantity,
                              fdblProductPrice, fdblProductMoney, Fdbl1, Fdbljs, fdbl3, fdblsl, fstrSrcType, FstrSrcId, Fdblwidth)
values ('CKD202501000080', 1, 'KH0001-250105-00001', '月饼礼盒', '200*150*80', '个', 2000, 3, 6000, 6000, 871.79, 871.79, 17, 'GZD', '4202501000080', 100),
       ('CKD202501000081', 1, 'CP0002', '茶叶礼盒', '210x140x60mm', '只', 1000, 2.5, 2500, 2500, 363.25, 363.25, 17, 'GZD', '4202501000081', 0);
insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrCustomerID, fdblSl, fdblMoney)
values ('CKD', 'CKD202501000080', 1, date_trunc('month', localtimestamp(0)), 'KH0001-250105-00001', '200*150*80', '', 'KH0001', -2000, -6000),
       ('CKD', 'CKD202501000081', 1, date_trunc('month', localtimestamp(0)), 'CP0002', '210x140x60mm', '', 'KH0002', -1000, -2500);
-- 100 boxes back from the first note: 300 with 43.59 tax.
insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fstrCustomerID,
                                fstrCustomerName, fstrSrcId, fdblBillMoney, fdblwq2)
values ('5202501000080', '已审核', 1, 'admin', date_trunc('month', localtimestamp(0)), 'admin', date_trunc('month', localtimestamp(0)),
        'KH0001', '深圳市美味食品有限公司', 'CKD202501000080', 300, 0);
insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblProductQuantity, fdblProductPrice,
                                fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrSrcId, fstrSrcIdOrder)
values ('5202501000080', 1, 'KH0001-250105-00001', '月饼礼盒', '200*150*80', 100, 3, 300, 300, 43.59, 'CKD202501000080', 1);
insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrCustomerID, fdblSl, fdblMoney)
values ('ROW', '5202501000080', 1, date_trunc('month', localtimestamp(0)), 'KH0001-250105-00001', '200*150*80', '', 'KH0001', 100, 256.41);

-- Paper issued to the first ticket, part of it returned; ink for the workshop, naming no ticket.
insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fstrMakePerson, fdatCheckDate, fbitIsCheck, fstrCheckPerson, fstrMemo)
values ('LLD202501000080', '生产领料', 0, date_trunc('month', localtimestamp(0)), 'admin', date_trunc('month', localtimestamp(0)), 1, 'admin', ''),
       ('LLD202501000081', '生产退料', 1, date_trunc('month', localtimestamp(0)), 'admin', date_trunc('month', localtimestamp(0)), 1, 'admin', '余料退回'),
       ('LLD202501000082', '生产领料', 0, date_trunc('month', localtimestamp(0)), 'admin', date_trunc('month', localtimestamp(0)), 1, 'admin', '车间公用');
insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrmlbh, fdblProductQuantity, fstrProductUnit,
                           fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName, fstr1)
values ('LLD202501000080', 1, 'ZZ0005', '80克双胶纸', '787*1092', '', 0.2, '吨', 6200, 1240, '01', '原料仓', '4202501000080'),
       ('LLD202501000081', 1, 'ZZ0005', '80克双胶纸', '787*1092', '', 0.02, '吨', 6200, 124, '01', '原料仓', '4202501000080'),
       ('LLD202501000082', 1, 'YM0001', '四色油墨(黑)', '', '', 2, 'kg', 45, 90, '01', '原料仓', '');
insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName,
                         fdblSl, fdblJs, fdblPrice, fdblMoney)
values ('LLD', 'LLD202501000080', 1, date_trunc('month', localtimestamp(0)), 'ZZ0005', '787*1092', '', '01', '原料仓', -0.2, 0, 6200, -1240),
       ('LLD', 'LLD202501000081', 1, date_trunc('month', localtimestamp(0)), 'ZZ0005', '787*1092', '', '01', '原料仓', 0.02, 0, 6200, 124),
       ('LLD', 'LLD202501000082', 1, date_trunc('month', localtimestamp(0)), 'YM0001', '', '', '01', '原料仓', -2, 0, 45, -90);

-- Gold foiling sent out for the first ticket.
insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstrFk, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate,
                              fstrSupplyID, fstrSupplyName, fdblBillMoney, fdblwqJE1, fdblwqJE2)
values ('RKD202501000080', '发外入库', 1, '已审核', 'admin', date_trunc('month', localtimestamp(0)), 'admin',
        date_trunc('month', localtimestamp(0)), 'WX0001', '东莞精工刀模厂', 468, 468, 468);
insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, fdblProductQuantity, fdblProductPrice,
                              fdblProductMoney, fdblslRMBMoney, fdblsl, fstrMemo)
values ('RKD202501000080', 1, '4202501000080', '月饼礼盒', '个', 2000, 0.234, 468, 68, 17, '烫金');

-- The first ticket's bonus to the machine crew, and this month's rent.
insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrFKD, fdblBillMoney, fdblPaymentMoney, fstrManualID,
                               fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fstrMemo)
values ('FKD202501000080', '员工', '', '机台班组', '4202501000080', 200, 200, '已审核', 1, 'admin',
        date_trunc('month', localtimestamp(0)), 'admin', date_trunc('month', localtimestamp(0)), '赶货奖金');
insert into Cggl_CgglFareMaster (CFD, fstr5, fbitIsCheck, fstrSupplyID, fstrSupplyName, fstrMakePerson, fdatMakeDate, fstrCheckPerson,
                                 fdatCheckDate, fdblBillMoney, fdblwqje1, fstr1, fstrfyid, fstrfyname, fdbl9, fstrMemo)
values ('CFD202501000080', '已审核', 1, 'WX0001', '东莞精工刀模厂', 'admin', date_trunc('month', localtimestamp(0)), 'admin',
        date_trunc('month', localtimestamp(0)), 1500, 1500, '费用', '', '厂房租金', 1500, '本月厂房租金');

-- The tea note's open amount lowered by 100 (a discount agreed on the phone).
insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, fdatMakeDate, fstrUser)
values ('应收', '送货单', 'KH0002', 'CKD202501000081', 2500, 2400, date_trunc('month', localtimestamp(0)), 'admin');
