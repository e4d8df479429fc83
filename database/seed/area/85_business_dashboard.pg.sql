-- Demo rows of the business dashboard (full edition): its favourite reports and data windows,
-- and one finished job ticket with its audited delivery note in each of the fourteen months
-- before last month (dated from the day the demo is made), so the profit and sales charts have
-- bars this year and last year beside the demo's bills of this month and last month.
insert into reportLib (sName, sAction, fstr1) values
    ('应收帐款', 'Cwgl_Rpt_YskListAct', '1'), ('应付帐款', 'Cwgl_Rpt_YfkListAct', '1'),
    ('利润统计', 'Cwgl_Rpt_LrtjAct', '1'), ('销售毛利', 'Cwgl_Rpt_GrossProfitAct', '1'),
    ('费用分析', 'Cwgl_Rpt_FyfxListAct', '1'), ('现金日记帐', 'Cwgl_Rpt_CashAct', '1'),
    ('客户信息', 'Base_KhAct', '0'), ('供应商信息', 'Base_GysAct', '0'), ('物料信息', 'Base_GoodsAct', '0'),
    ('员工信息', 'Base_clerkAct', '0');

create temp table demo_dashboard_months as
select k, date_trunc('month', localtimestamp(0)) - make_interval(months => k) + interval '3 days 9 hours' as d,
       (3000 + 250 * k)::numeric(18,4) as amount,
       '8500' || lpad(k::text, 2, '0') as serial
  from generate_series(2, 15) as k;

insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                            fstrCheckPerson, fdatCheckDate, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fdbl1)
select '4' || to_char(m.d, 'YYYYMM') || m.serial, '已审核', '正常', 1, 1, 0, 'admin', m.d, 'admin', m.d + interval '5 days',
       'KH0001', '深圳市美味食品有限公司', '', m.amount, round(m.amount * 0.6, 2)
  from demo_dashboard_months m;
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
                             fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3)
select '4' || to_char(m.d, 'YYYYMM') || m.serial, 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-250105-00001', '月饼礼盒',
       '200*150*80', 1000, '个', m.amount / 1000, m.amount, 1000, 1000
  from demo_dashboard_months m;
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate, fstrCheckPerson,
                              fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3)
select 'CKD' || to_char(m.d, 'YYYYMM') || m.serial, '已审核', 1, 1, 0, 0, 'admin', m.d + interval '4 days', 'admin',
       m.d + interval '4 days', 'KH0001', '深圳市美味食品有限公司', '李明', m.d + interval '34 days', m.amount, m.amount, m.amount
  from demo_dashboard_months m;
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fdblProductQuantity,
                              fdblProductPrice, fdblProductMoney, Fdbl1, Fdbljs, fdbl3, fdblsl, fstrSrcType, FstrSrcId, Fdblwidth)
select 'CKD' || to_char(m.d, 'YYYYMM') || m.serial, 1, 'KH0001-250105-00001', '月饼礼盒', '200*150*80', '个', 1000, m.amount / 1000,
       m.amount, m.amount, round(m.amount * 0.17 / 1.17, 2), round(m.amount * 0.17 / 1.17, 2), 17, 'GZD',
       '4' || to_char(m.d, 'YYYYMM') || m.serial, 0
  from demo_dashboard_months m;
-- Each ticket as a save leaves it: one part, the box body.
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl3, fstr5, Fbit1)
select '4' || to_char(m.d, 'YYYYMM') || m.serial, 1, '盒身', 1000, '单面', 0
  from demo_dashboard_months m;
drop table demo_dashboard_months;
