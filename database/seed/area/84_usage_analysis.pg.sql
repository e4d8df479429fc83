-- Demo rows of the material usage analysis (a full-edition window), dated from the day the demo
-- company is made: for this month's job ticket of 57_purchase_plan.pg.sql an issue of its paper
-- and ink, an additional issue of face paper with its reason and a return of board, each saved
-- open and its audit planned, so the ledger holds the movements the audit books. The lines' prices
-- are the cost prices when each is made (89_bills_made.sql). Each draws its number from the
-- counter, as the requisition window's save does.
create temp table t84_no (n integer, no varchar(40));
insert into t84_no select 1, (Getmaxdjh('LLD', null, localtimestamp(0)::date)).maxdjh;
insert into t84_no select 2, (Getmaxdjh('LLD', null, localtimestamp(0)::date)).maxdjh;
insert into t84_no select 3, (Getmaxdjh('LLD', null, localtimestamp(0)::date)).maxdjh;
insert into DrawMatMaster (LLD, fstrManualID, fstrDrawMatId, fstrDrawMatName, FstrStockDepartName, fstrFLName, fstrMemo,
    fbitRedOrBlue, fdatMakedate, fstrMakePerson, fstrWorkPeriod, fbitIsCheck, fbitPrint, fbitbillzf)
select (select no from t84_no where n = v.no), v.kind, '', '郑浩', '印刷车间', '刘洋', v.memo, v.ret, least(localtimestamp(0), d + v.at), 'admin', '未定', 0, 0, 0
  from (select localtimestamp(0)::date as d) t,
       (values (1, '生产领料', '说明书首批', 0, time '08:30'),
               (2, '生产补料', '', 0, time '14:00'),
               (3, '生产退料', '盒身余纸退库', 1, time '17:00')) as v(no, kind, memo, ret, at);
insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrmlbh, fdbl5, fstr5,
    fdblProductQuantity, fstrProductUnit, fstrjcdw, fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName,
    fstrjch, fstr1, fstrxsdd, fstrcogm, fstrslx, fstrXh, fstrMemo)
select (select no from t84_no where n = v.no), v.o, v.pid, v.pname, v.style, '', v.cnt, v.unit, v.qty, v.base,
       v.base, null, null, '01', '原料仓', v.part, (select GZD from WorkBillMaster where fstrManualID = 'MW-2557'), 'MW-2557',
       w.fstrCustomerName, '月饼礼盒', v.machine, v.reason
  from (values (1, 1, 'ZZ0001', '157克双铜纸', '787*1092', 2000, '张', 0.26985, '吨', '盒面', '海德堡四色机', ''),
               (1, 2, 'ZZ0002', '250克白卡纸', '889*1194', 1600, '张', 0.42459, '吨', '盒身', '小森四色机', ''),
               (1, 3, 'YM0001', '四色油墨(黑)', '', 3, 'kg', 3, 'kg', '盒面', '海德堡四色机', ''),
               (2, 1, 'ZZ0001', '157克双铜纸', '787*1092', 120, '张', 0.016191, '吨', '盒面', '海德堡四色机',
                '印刷机台错误'),
               (3, 1, 'ZZ0002', '250克白卡纸', '889*1194', 80, '张', 0.02123, '吨', '盒身', '小森四色机', ''))
       as v(no, o, pid, pname, style, cnt, unit, qty, base, part, machine, reason),
       (select fstrCustomerName from WorkBillMaster where GZD = (select GZD from WorkBillMaster where fstrManualID = 'MW-2557')) w;
insert into demo_audits (kind, no, at)
select 'LLD', m.LLD, m.fdatMakedate + interval '10 minutes' from DrawMatMaster m where m.LLD in (select no from t84_no);
