-- Demo rows of the sales lists and their open tasks (full edition), dated from the day the demo
-- company is made so the lists' default windows hold them: an audited quotation of this month
-- with one line taken into orders in full and one still open, one of last month taken in part;
-- an audited order of this month of three lines, the first taken from the quotation, none of them
-- produced or delivered yet, and one of last month whose second line takes part of last month's
-- quotation. The bills are saved open (their totals those of their lines) and audited by the
-- plan, whose order audits book what the quotations' lines were taken for. Each draws its number
-- from the counter on its day, as its window's save does.
create temp table t62_no (n integer, no varchar(40));
insert into t62_no select 1, (Getmaxdjh('BGJ', null, localtimestamp(0)::date)).maxdjh;
insert into t62_no select 2, (Getmaxdjh('BGJ', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '9 days 10 hours')::date)).maxdjh;
insert into t62_no select 3, (Getmaxdjh('YWD', null, localtimestamp(0)::date)).maxdjh;
insert into t62_no select 4, (Getmaxdjh('YWD', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '12 days 9 hours')::date)).maxdjh;
insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fstrStatus, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrywyid, fstrywyName, fstrFkModeid, fstrRMBType,
    fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdatJHDate, Fstrmemo, Fstr1, fdblWbMoney, fdblBillMoney, fintVersion)
select (select no from t62_no where n = 1), '未定', 0, 0, 0, 0, 0, 'admin', d, null, null, 'KH0003',
    '佛山嘉华家居有限公司', '002', '李明', '现结', 'RMB', 1, 'RMB', 1, d + interval '10 days', '展会物料', '30', 0, 0, 0
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '09:00') as d) t;
insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fstrStatus, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrywyid, fstrywyName, fstrFkModeid, fstrRMBType,
    fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdatJHDate, Fstrmemo, Fstr1, fdblWbMoney, fdblBillMoney, fintVersion)
select (select no from t62_no where n = 2), '未定', 0, 1, 0, 0, 0, 'admin', d, null, null, 'KH0004',
    '珠海海韵酒业有限公司', '003', '王芳', '开票后30天付款', 'RMB', 1, 'RMB', 1, d + interval '20 days', '', '30', 0, 0, 0
  from (select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '9 days 10 hours' as d) t;

insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity,
    fdblProductPrice, fdblProductMonney, Fstr2, Fdbl1, fdblWqClose)
select m.BGJ, l.n, l.item, l.name, l.style, '个', l.qty, l.price, l.qty * l.price, '', 0, 0
  from BGJMaster m
  join (values (1, 'KH0003-DEMO-001', '展架海报', '600*1600', 1000, 1.8),
               (2, 'KH0003-DEMO-002', '产品手册', '210*285', 500, 3)) as
       l(n, item, name, style, qty, price) on true
 where m.BGJ = (select no from t62_no where n = 1);
insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity,
    fdblProductPrice, fdblProductMonney, Fstr2, Fdbl1, fdblWqClose)
select BGJ, 1, 'KH0004-DEMO-001', '酒盒', '120*120*330', '个', 1000, 2.5, 2500, '', 0, 0
  from BGJMaster where BGJ = (select no from t62_no where n = 2);
-- The lines' content as the clerk typed it into the content editor: parts given out to other
-- printers, each with its paper, quantity and processing cost per piece. The editor's save of
-- each part (its "发外加工" row) and its OK (the line's summary and figures) are run as the
-- quotation is made (programs/DemoCompany.cpp), before its audit.
insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, Fstr1, fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, fstr5,
    fdbl3, fdbl9, fdbl8)
select n.no, p.xh, p.bj, p.size, p.mat, p.matname, 1, 0, 0, 1, 0, p.sides, p.qty, 1, p.cost
  from t62_no n
  join (values (1, '1', '海报', '600*1600', 'ZZ0001', '157克双铜纸', '正面', 1000, 1.8),
               (1, '2', '封面', '210*285', 'ZZ0002', '250克白卡纸', '双面', 500, 1.2),
               (1, '2', '内页', '210*285', 'ZZ0001', '157克双铜纸', '双面', 500, 1.8),
               (2, '1', '盒面', '120*120*330', 'ZZ0003', '350克灰底白板纸', '正面', 1000, 2.5)) as
       p(n, xh, bj, size, mat, matname, sides, qty, cost) on p.n = n.n;
insert into demo_audits (kind, no, flag, at)
select 'BGJ', BGJ, 'M', fdatMakeDate from BGJMaster where BGJ in (select no from t62_no);

insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fbitIsCg, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstr3, fstr4, fstrFkModeid, fstr2, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fdatJhDate, fstrMemo, fdblWbMoney, fdblBillMoney, fintVersion)
select (select no from t62_no where n = 3), '未定', 0, 0, 0, 0, 0, 'admin', d, null, null, 'KH0003', '佛山嘉华家居有限公司',
    '李明', '002', '现结', 'RMB', 1, 'RMB', 1, d + interval '7 days', '展会加急', 0, 0, 0
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '10:00') as d) t;
insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fbitIsCg, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstr3, fstr4, fstrFkModeid, fstr2, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fdatJhDate, fstrMemo, fdblWbMoney, fdblBillMoney, fintVersion)
select (select no from t62_no where n = 4), '未定', 0, 1, 0, 0, 0, 'admin', d, null, null, 'KH0004', '珠海海韵酒业有限公司',
    '王芳', '003', '开票后30天付款', 'RMB', 1, 'RMB', 1, d + interval '15 days', '', 0, 0, 0
  from (select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '12 days 9 hours' as d) t;

insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintUnit, fstr1, fstr2,
    fstrPrintQuantity, fdblPrintPrice, fdblMoney, fstr3, fdbl4)
select m.YWD, l.n, l.item, l.name, l.style, '个', l.kh, l.gx, l.qty, l.price, l.qty * l.price, l.bgj, l.bgjline
  from OperationMaster m
  join (values (1, 'KH0003-DEMO-001', '展架海报', '600*1600', 'ZH-01', '【海报】:铜版纸 覆膜,', 1000, 1.8,
                (select no from t62_no where n = 1), 1),
               (2, 'KH0003-DEMO-003', '手提袋', '300*100*400', 'ZH-02', '【袋身】:白卡纸 覆哑膜,', 500, 1.6, '', null),
               (3, 'KH0003-DEMO-004', '宣传单页', '210*285', 'ZH-03', '【单页】:铜版纸,', 2000, 0.45, '', null)) as
       l(n, item, name, style, kh, gx, qty, price, bgj, bgjline) on true
 where m.YWD = (select no from t62_no where n = 3);
insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintUnit, fstr1, fstr2,
    fstrPrintQuantity, fdblPrintPrice, fdblMoney, fstr3, fdbl4)
select YWD, l.n, l.item, l.name, l.style, '个', l.kh, l.gx, l.qty, l.price, l.qty * l.price, l.bgj, l.bgjline
  from OperationMaster
  join (values (1, 'KH0004-DEMO-002', '酒盒内托', '110*110*300', 'HY-01', '【内托】:灰板,', 1000, 1.0, '', null),
               (2, 'KH0004-DEMO-001', '酒盒', '120*120*330', 'HY-02', '【盒面】:灰板 裱坑,', 400, 2.5,
                (select no from t62_no where n = 2), 1)) as
       l(n, item, name, style, kh, gx, qty, price, bgj, bgjline) on true
 where YWD = (select no from t62_no where n = 4);

-- The totals are those of the lines, as the windows' save makes them.
update BGJMaster m set fdblBillMoney = l.total, fdblWbMoney = l.total
  from (select BGJ, sum(fdblProductMonney) as total from BGJDetail group by BGJ) l
 where l.BGJ = m.BGJ and m.BGJ in (select no from t62_no);
update OperationMaster m set fdblBillMoney = l.total, fdblWbMoney = l.total
  from (select YWD, sum(fdblMoney) as total from OperationDetail group by YWD) l
 where l.YWD = m.YWD and m.YWD in (select no from t62_no);

-- Each quotation is audited an hour after it was made, each order half an hour after it; this
-- month's at their hours of today (10:00, 10:30), the quotation before the order taken from it:
-- a demo made before then audits both as it loads, in that order.
insert into demo_audits (kind, no, at)
select 'BGJ', BGJ, case when fdatMakeDate::date = localtimestamp(0)::date then localtimestamp(0)::date + time '10:00'
                        else fdatMakeDate + interval '1 hour' end
  from BGJMaster where BGJ in (select no from t62_no)
union all
select 'YWD', YWD, case when fdatMakeDate::date = localtimestamp(0)::date then localtimestamp(0)::date + time '10:30'
                        else fdatMakeDate + interval '30 minutes' end
  from OperationMaster where YWD in (select no from t62_no);

drop table t62_no;
