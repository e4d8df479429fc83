-- Demo rows of the profit and cost analyses (full edition): two job tickets made at the start of
-- this month and finished the day the demo is made (or that morning, on the month's first day),
-- one of each demo customer, with what makes up their profit: their process rows (the cost each
-- ticket's save works out), the finished goods received from them, delivery notes from them (a
-- part of the moon-cake boxes returned), a requisition and a material return for the first ticket
-- while it is being made, an outsourcing receipt for it and a staff payment naming it; common fees
-- of this month (a fee invoice for the workshop rent and a requisition naming no ticket) shared
-- over both. The parts carry sheet and corrugated areas. Every bill is saved open and its audit
-- planned in the order the office works: what the audits book (stock, the tickets' received and
-- delivered quantities, the note's returned quantity, open amounts, money) is theirs.
create temp table demo_profit_days as
select date_trunc('month', localtimestamp(0)) as made, greatest(date_trunc('month', localtimestamp(0)), localtimestamp(0)::date) as done;
-- Each bill draws its number from the counter on its day, as its window's save does.
create temp table t80_no (k varchar(8), no varchar(40));
insert into t80_no select 'GZD1', (Getmaxdjh('GZD', null, least(localtimestamp(0), t.made + time '07:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'GZD2', (Getmaxdjh('GZD', null, least(localtimestamp(0), t.made + time '07:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'LLD1', (Getmaxdjh('LLD', null, least(localtimestamp(0), t.made + time '07:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'LLD3', (Getmaxdjh('LLD', null, least(localtimestamp(0), t.made + time '07:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'LLD2', (Getmaxdjh('LLD', null, least(localtimestamp(0), t.made + time '07:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'RKD1', (Getmaxdjh('RKD', null, least(localtimestamp(0), t.made + time '07:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'PKD1', (Getmaxdjh('PKD', null, least(localtimestamp(0), t.done + time '08:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'PKD2', (Getmaxdjh('PKD', null, least(localtimestamp(0), t.done + time '08:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'CKD1', (Getmaxdjh('CKD', null, least(localtimestamp(0), t.done + time '08:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'CKD2', (Getmaxdjh('CKD', null, least(localtimestamp(0), t.done + time '08:00')::date)).maxdjh from demo_profit_days t;
insert into t80_no select 'ROW1', (Getmaxdjh('ROW', null, least(localtimestamp(0), t.done + time '08:00')::date)).maxdjh from demo_profit_days t;

insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                            fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrFlow, fdbl2, fstrPrintName)
select v.gzd, '未定', '工单', 0, 1, 0, 'admin', least(localtimestamp(0), t.made + time '07:00'), v.cid, v.cname, '', 0, v.flow, v.named,
       (select c.Fstrobligate2 from customer c where c.fstrCustomerID = v.cid)
  from demo_profit_days t,
       (values ((select no from t80_no where k = 'GZD1'), 'KH0001', '深圳市美味食品有限公司', '印刷  覆膜  模切  糊盒  ', 3),
               ((select no from t80_no where k = 'GZD2'), 'KH0002', '广州绿源茶业有限公司', '印刷  覆膜  模切  ', 2)) as v(gzd, cid, cname, flow, named);
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
                             fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3)
values ((select no from t80_no where k = 'GZD1'), 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', 2000, '个', 3, 6000, 0, 0),
       ((select no from t80_no where k = 'GZD2'), 1, 0, 'KH0002', '广州绿源茶业有限公司', 'CP0002', '茶叶礼盒', '210x140x60mm', 1000, '只', 2.5, 2500, 0, 0);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl2, fdbl3, fstr5, Fbit1, fbit5, fbit6, fbit7)
values ((select no from t80_no where k = 'GZD1'), 1, '盒身', 860, 420, '正面', 1, 1, 0, 0), ((select no from t80_no where k = 'GZD2'), 1, '盒身', 300, 0, '正面', 1, 1, 0, 0);
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, fdblCostQty, fstrCostUnit, fdblCostMoney)
values ((select no from t80_no where k = 'GZD1'), 1, 0, '盒身', '四色', '海德堡四色机', 1100, '千印', 1500),
       ((select no from t80_no where k = 'GZD2'), 1, 0, '盒身', '四色', '海德堡四色机', 560, '千印', 800);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, fstrBj, fdblCostQty, fstrCostUnit, fdblCostMoney)
values ((select no from t80_no where k = 'GZD1'), 1, 0, '覆膜', '光膜', '盒身', 1100, '张', 900),
       ((select no from t80_no where k = 'GZD1'), 2, 0, '模切', '', '盒身', 1100, '张', 600),
       ((select no from t80_no where k = 'GZD1'), 3, 0, '糊盒', '', '盒身', 2000, '个', 900),
       ((select no from t80_no where k = 'GZD2'), 1, 0, '覆膜', '哑膜', '盒身', 560, '张', 400),
       ((select no from t80_no where k = 'GZD2'), 2, 0, '模切', '', '盒身', 560, '张', 450);
-- Each ticket's save: its amount from its lines, its cost from its rows.
update WorkBillMaster set fdblBillMoney = (select sum(p.FdblProductMoney) from WorkbillProduct p where p.GZD = WorkBillMaster.GZD),
                          fdbl1 = scgl_ticket_cost(GZD)
 where GZD in ((select no from t80_no where k = 'GZD1'), (select no from t80_no where k = 'GZD2'));

-- The finished goods received from each ticket.
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf)
select v.pkd, '003', '王芳', '', least(localtimestamp(0), t.done + time '08:40'), 'admin', '未定', 0, 0, 0
  from demo_profit_days t, (values ((select no from t80_no where k = 'PKD1')), ((select no from t80_no where k = 'PKD2'))) as v(pkd);
insert into ProductIWDetail (PKD, fintOrder, fstr2, fstr3, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblxs1,
                             Fdbl1, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbljs, Fdbl2, fstr4, fstr1, fstrWarehouseID,
                             fstrWarehouseName, fstrMemo)
values ((select no from t80_no where k = 'PKD1'), 1, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 2000, 2000,
        2000, 3, 6000, 40, 50, '李明', (select no from t80_no where k = 'GZD1'), '', '', ''),
       ((select no from t80_no where k = 'PKD2'), 1, 'KH0002', '广州绿源茶业有限公司', 'CP0002', '茶叶礼盒', '210x140x60mm', '只', 1000, 1000, 1000, 2.5,
        2500, 20, 50, '王芳', (select no from t80_no where k = 'GZD2'), '', '', '');

insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
                              fstrCustomerID, fstrCustomerName, fstrSalePerson, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3)
select v.ckd, '未定', 0, 1, 0, 0, 'admin', least(localtimestamp(0), t.done + time '09:30'), v.cid, v.cname, v.seller, localtimestamp(0)::date + 30, v.money, 0, 0
  from demo_profit_days t,
       (values ((select no from t80_no where k = 'CKD1'), 'KH0001', '深圳市美味食品有限公司', '李明', 6000),
               ((select no from t80_no where k = 'CKD2'), 'KH0002', '广州绿源茶业有限公司', '王芳', 2500)) as v(ckd, cid, cname, seller, money);
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fdblProductQuantity,
                              fdblProductPrice, fdblProductPrice2, Fdbllength, fstrgrrz, fdblProductMoney, Fdbl1, Fdbljs, fdbl3, fdblfjfy,
                              fdblsl, fstrSrcType, FstrSrcId, Fdblwidth)
values ((select no from t80_no where k = 'CKD1'), 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 2000, 3, 3, 2.5641026, 'X1', 6000, 6000, 871.79, 871.79,
        5128.21, 17, 'GZD', (select no from t80_no where k = 'GZD1'), 0),
       ((select no from t80_no where k = 'CKD2'), 1, 'CP0002', '茶叶礼盒', '210x140x60mm', '只', 1000, 2.5, 2.5, 2.1367521, 'X1', 2500, 2500, 363.25, 363.25,
        2136.75, 17, 'GZD', (select no from t80_no where k = 'GZD2'), 0);
-- 100 boxes back from the first note: 300 with 43.59 tax.
insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCustomerID, fstrCustomerName, fstrSrcId,
                                fdblBillMoney, fdblwq2)
select (select no from t80_no where k = 'ROW1'), '未定', 0, 'admin', least(localtimestamp(0), t.done + time '11:00'), 'KH0001', '深圳市美味食品有限公司', (select no from t80_no where k = 'CKD1'), 300, 0
  from demo_profit_days t;
insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblProductQuantity, fdblProductPrice,
                                fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrSrcId, fstrSrcIdOrder)
values ((select no from t80_no where k = 'ROW1'), 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', 100, 3, 300, 300, 43.59, (select no from t80_no where k = 'CKD1'), 1);

-- Paper issued to the first ticket while it is being made (3000 sheets of 80g 787*1092 weigh
-- 0.20626 t), 300 sheets of it returned; ink for the workshop, naming no ticket.
insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fstrMakePerson, fstrWorkPeriod, fbitIsCheck, fstrMemo)
select v.lld, v.kind, v.ret, least(localtimestamp(0), t.made + v.at), 'admin', '未定', 0, v.memo
  from demo_profit_days t,
       (values ((select no from t80_no where k = 'LLD1'), '生产领料', 0, time '07:20', ''),
               ((select no from t80_no where k = 'LLD2'), '生产退料', 1, time '07:40', '余料退回'),
               ((select no from t80_no where k = 'LLD3'), '生产领料', 0, time '07:30', '车间公用')) as v(lld, kind, ret, at, memo);
insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrmlbh, fdbl5, fstr5, fdblProductQuantity,
                           fstrProductUnit, fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName, fstr1)
values ((select no from t80_no where k = 'LLD1'), 1, 'ZZ0005', '80克双胶纸', '787*1092', '', 3000, '张', 0.20626, '吨', 6200, 1278.81, '01', '原料仓', (select no from t80_no where k = 'GZD1')),
       ((select no from t80_no where k = 'LLD2'), 1, 'ZZ0005', '80克双胶纸', '787*1092', '', 300, '张', 0.02063, '吨', 6200, 127.91, '01', '原料仓', (select no from t80_no where k = 'GZD1')),
       ((select no from t80_no where k = 'LLD3'), 1, 'YM0001', '四色油墨(黑)', '', '', 2, 'kg', 2, 'kg', 45, 90, '01', '原料仓', '');

-- Gold foiling sent out for the first ticket.
insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstrFk, fstrMakePerson, fdatMakeDate, fstrSupplyID, fstrSupplyName, fdblBillMoney,
                              fdblwqJE1, fdblwqJE2)
select (select no from t80_no where k = 'RKD1'), '发外入库', 0, '未定', 'admin', least(localtimestamp(0), t.made + time '07:50'), 'WX0001', '东莞精工刀模厂', 468, 0, 0
  from demo_profit_days t;
insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, fdblProductQuantity, fdblProductPrice,
                              fdblProductMoney, fdblslRMBMoney, fdblsl, fstrMemo)
values ((select no from t80_no where k = 'RKD1'), 1, (select no from t80_no where k = 'GZD1'), '月饼礼盒', '个', 2000, 0.234, 468, 68, 17, '烫金');

-- The first ticket's bonus to the machine crew, paid in cash to its machine leader as the
-- payment window saves a staff payment (payee, fee item, the amount paid at rate 1), and this
-- month's rent.
insert into Kmb (kmdm, kmmc, fstr1, fstr2, fdbl1, fdbl2, fdbl3) values ('FY04', '奖金', '付款费用', '人工', 0, 0, 0);
insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrFeeType, fstrFeeTypeId, fstr5, fdblPaymentMoney,
                               fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
                               fdblBillMoney, fstrFKD, fstrManualID, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                               fstrMemo)
select (Getmaxdjh('FKD', null, least(localtimestamp(0), t.done + time '12:00')::date)).maxdjh, '员工', '004', '赵强', '奖金', 'FY04', '', 0, 'RMB', 1, 'RMB', 1, 0, 200, 0, 0, 0, 0, 200,
       (select no from t80_no where k = 'GZD1'), '未定', 0, 0, 0, 'admin', least(localtimestamp(0), t.done + time '12:00'), '机台班组赶货奖金'
  from demo_profit_days t;
insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney, fstrMakePerson)
select f.FKD, f.fdatMakeDate, f.fstrMemo, '现金', '', '', 0, f.fdblBillMoney, 0, f.fstrMakePerson
  from StockSettleMaster f where f.fstrBillType = '员工' and f.fstrMemo = '机台班组赶货奖金';
insert into Cggl_CgglFareMaster (CFD, fstr5, fbitIsCheck, fstrSupplyID, fstrSupplyName, fstrMakePerson, fdatMakeDate, fdblBillMoney,
                                 fdblwqje1, fstr1, fstrfyid, fstrfyname, fdbl9, fstrMemo)
select (Getmaxdjh('CFD', null, least(localtimestamp(0), t.made + time '07:10')::date)).maxdjh, '未定', 0, 'WX0001', '东莞精工刀模厂', 'admin', least(localtimestamp(0), t.made + time '07:10'), 1500, 0, '费用', '', '厂房租金', 1500,
       '本月厂房租金'
  from demo_profit_days t;

insert into demo_audits (kind, no, at)
select v.kind, v.no, case when v.early then t.made else t.done end + v.at
  from demo_profit_days t,
       (values ('LLD', (select no from t80_no where k = 'LLD1'), true, time '07:25'),
               ('LLD', (select no from t80_no where k = 'LLD3'), true, time '07:35'),
               ('LLD', (select no from t80_no where k = 'LLD2'), true, time '07:45'),
               ('RKD', (select no from t80_no where k = 'RKD1'), true, time '07:55'),
               ('GZD', (select no from t80_no where k = 'GZD1'), false, time '08:00'),
               ('GZD', (select no from t80_no where k = 'GZD2'), false, time '08:00'),
               ('PKD', (select no from t80_no where k = 'PKD1'), false, time '09:00'),
               ('PKD', (select no from t80_no where k = 'PKD2'), false, time '09:00'),
               ('CKD', (select no from t80_no where k = 'CKD1'), false, time '10:00'),
               ('CKD', (select no from t80_no where k = 'CKD2'), false, time '10:00'),
               ('ROW', (select no from t80_no where k = 'ROW1'), false, time '11:30')) as v(kind, no, early, at);
-- The rent's invoice and the bonus payment, their numbers drawn from the counter, found by their
-- partner and memo.
insert into demo_audits (kind, no, at)
select 'CFD', c.CFD, t.made + time '07:15'
  from demo_profit_days t, Cggl_CgglFareMaster c where c.fstrSupplyID = 'WX0001' and c.fstrMemo = '本月厂房租金'
union all
select 'FKD', f.FKD, t.done + time '12:30'
  from demo_profit_days t, StockSettleMaster f where f.fstrBillType = '员工' and f.fstrMemo = '机台班组赶货奖金';
drop table demo_profit_days, t80_no;
