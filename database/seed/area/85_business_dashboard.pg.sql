-- Demo rows of the business dashboard (full edition): its favourite reports and data windows,
-- and one finished job ticket with its finished-goods receipt and delivery note in each of the
-- fifteen months before this month (dated from the day the demo is made), so the profit and
-- sales charts have bars this year and last year beside the demo's bills of this month and last
-- month. Each ticket costs what its printing and gluing rows cost at their priced items; the bills are saved open
-- and their audits planned (ticket finished, goods received, then delivered).
insert into reportLib (sName, sAction, fstr1) values
    ('应收帐款', 'Cwgl_Rpt_YskListAct', '1'), ('应付帐款', 'Cwgl_Rpt_YfkListAct', '1'),
    ('利润统计', 'Cwgl_Rpt_LrtjAct', '1'), ('销售毛利', 'Cwgl_Rpt_GrossProfitAct', '1'),
    ('费用分析', 'Cwgl_Rpt_FyfxListAct', '1'), ('现金日记帐', 'Cwgl_Rpt_CashAct', '1'),
    ('客户信息', 'Base_KhAct', '0'), ('供应商信息', 'Base_GysAct', '0'), ('物料信息', 'Base_GoodsAct', '0'),
    ('员工信息', 'Base_clerkAct', '0');

-- A plant's year: more boxes before the mid-autumn and new-year seasons, fewer after them, a
-- ticket in every month from fifteen months back to last month.
create temp table demo_dashboard_months as
select k, date_trunc('month', localtimestamp(0)) - make_interval(months => k) + interval '3 days 9 hours' as d,
       (q * 3.2)::numeric(18,4) as amount, q::numeric(18,4) as qty,
       null::varchar(40) as gzd, null::varchar(40) as pkd, null::varchar(40) as ckd
  from (values (15, 1100), (14, 900), (13, 1300), (12, 1200), (11, 1600), (10, 1450), (9, 1250), (8, 1700), (7, 1950),
               (6, 1500), (5, 1750), (4, 2300), (3, 1900), (2, 1400), (1, 1650)) as v(k, q);
-- Each bill draws its number from the counter on its day, as its window's save draws it.
update demo_dashboard_months set gzd = (Getmaxdjh('GZD', null, d::date)).maxdjh;
update demo_dashboard_months set pkd = (Getmaxdjh('PKD', null, (d + interval '5 days 3 hours')::date)).maxdjh;
update demo_dashboard_months set ckd = (Getmaxdjh('CKD', null, (d + interval '6 days')::date)).maxdjh;

insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                            fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrFlow, fdbl2, fstrPrintName)
select m.gzd, '未定', '工单', 0, 1, 0, 'admin', m.d, 'KH0001', '深圳市美味食品有限公司', '',
       m.amount, '印刷  糊盒  ', 1, (select c.Fstrobligate2 from customer c where c.fstrCustomerID = 'KH0001')
  from demo_dashboard_months m;
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
                             fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3)
select m.gzd, 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒',
       '200*150*80', m.qty, '个', 3.2, m.amount, 0, 0
  from demo_dashboard_months m;
-- Each ticket as a save leaves it: one part, the box body, printed and glued.
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl3, fstr5, Fbit1, fbit5, fbit6, fbit7)
select m.gzd, 1, '盒身', m.qty, '正面', 0, 1, 0, 0
  from demo_dashboard_months m;
-- The rows' cost quantities as the panels propose them (four colours a thousand impressions each,
-- one box glued each); their money and the ticket's cost are worked out as the ticket is made
-- (89_bills_made.sql).
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, fdblCostQty, fstrCostUnit)
select m.gzd, 1, 0, '盒身', '四色印刷', '海德堡四色机', 4 * m.qty / 1000, '千印'
  from demo_dashboard_months m;
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, fstrBj, fdblCostQty, fstrCostUnit)
select m.gzd, 1, 0, '糊盒', '糊盒', '盒身', m.qty, '个'
  from demo_dashboard_months m;

insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf)
select m.pkd, '003', '王芳', '', m.d + interval '5 days 3 hours', 'admin', '未定', 0, 0, 0
  from demo_dashboard_months m;
insert into ProductIWDetail (PKD, fintOrder, fstr2, fstr3, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblxs1,
                             Fdbl1, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbljs, Fdbl2, fstr4, fstr1, fstrWarehouseID,
                             fstrWarehouseName, fstrMemo)
select m.pkd, 1, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒',
       '200*150*80', '个', m.qty, m.qty, m.qty, 3.2, m.amount, 20, 50, '李明', m.gzd,
       '', '', ''
  from demo_dashboard_months m;

-- The note's header holds what is typed (customer, dates); its amount before discount, tax and
-- total are its line's sums, worked out as its save works them out (99_bills_made.sql).
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
                              fstrCustomerID, fstrCustomerName, fstrSalePerson, fdatJsdate, fdblRMBHL, fdblwq2, fdblwq3)
select m.ckd, '未定', 0, 1, 0, 0, 'admin', m.d + interval '6 days',
       'KH0001', '深圳市美味食品有限公司', '李明', m.d + interval '36 days', 1, 0, 0
  from demo_dashboard_months m;
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fdblProductQuantity,
                              fdblProductPrice, fdblProductPrice2, Fdbllength, fstrgrrz, fdblProductMoney, Fdbl1, Fdbljs, fdbl3, fdblfjfy,
                              fdblsl, fstrSrcType, FstrSrcId, Fdblwidth)
select m.ckd, 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', m.qty, 3.2, 3.2,
       round(3.2 / 1.17, 7), 'X1', m.amount, m.amount, round(m.amount * 0.17 / 1.17, 2), round(m.amount * 0.17 / 1.17, 2),
       m.amount - round(m.amount * 0.17 / 1.17, 2), 17, 'GZD',
       m.gzd, 0
  from demo_dashboard_months m;

insert into demo_audits (kind, no, at)
select v.kind, v.no, m.d + v.after
  from demo_dashboard_months m
 cross join lateral (values ('GZD', m.gzd, interval '5 days'), ('PKD', m.pkd, interval '5 days 4 hours'),
               ('CKD', m.ckd, interval '6 days 1 hour')) as v(kind, no, after);
drop table demo_dashboard_months;
