-- Demo rows of the production registers' default windows (full edition), dated from the day the
-- demo company is made: an audited outsourcing order of this month whose die-cutting line waits
-- for 1200 of its 2000 pieces (the progress list shows it) and whose gluing line is back in full,
-- an audited outsourcing receipt of what came back, an audited purchase invoice of it (the
-- die-cutting invoiced in full, the gluing in part), and an audited dispatch note of the finished
-- moon-cake ticket's gluing, not yet reported (an uncompleted plan). Each is saved open and its
-- audit planned, so the received and invoiced quantities, the open amounts and the dispatched
-- mark are the audits' own. Each bill draws its number from the counter, as its window's save does;
-- the outsourcing demo's ticket (24_outsourcing) is found by its manual number.
create temp table t56_no as
select (Getmaxdjh('WXD', null, localtimestamp(0)::date)).maxdjh as wxd, (Getmaxdjh('SWK', null, localtimestamp(0)::date)).maxdjh as swk,
    (Getmaxdjh('RKD', null, localtimestamp(0)::date)).maxdjh as rkd;
insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fstrSupplyContactName, fstrOfficePhotoNo, fstrCustomerAddressName,
    fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblWbMoney,
    fdblBillMoney, fstrMemo, fstr1, fstr4, fstr5, fstr7, fstr10, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate)
select (select wxd from t56_no), 'WX0002', '深圳佳彩覆膜厂', '黄先生', '0755-27651234', '深圳市宝安区福永镇印刷厂路1号',
    '按日期付款', '月结1个月,付款日期25号/月', 1, 25, 'RMB', 1, 900, 0, 0, 0, 0, 900, 900, '手提袋模切、糊盒', '陈静', '未定', '006',
    '王芳', '加工商送货', 0, 0, 0, 'admin', d, null, null
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '08:30') as d) t;
insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity,
    fdblProductPrice, fdblProductMoney, fdblJiaoHuoQuantity, fdblFaliaoQuantity, fdblJiaoHuoTime, fstrSrcType, fstrSrcId, fstrmemo,
    fstr1, fstr2, fstr3, fstr4, fstr5, fdbl1, fdbl3, fdbl4)
select m.WXD, x.ord, (select GZD from WorkBillMaster where fstrManualID = 'MW-2503'), '礼品手提袋', '60*90', '个', x.qty, x.price, x.qty * x.price, x.qty, x.sheets,
    m.fdatMakeDate::date + 7, '深圳市美味食品有限公司', (select GZD from WorkBillMaster where fstrManualID = 'MW-2503'), x.memo, '袋身', x.gx, '60*90', x.brings, 'MW-2503',
    x.qty * x.price, 0, x.qty * x.price
  from Scgl_WaixieMaster m
  cross join (values (1, '模切', 2000, 0.25, 1000, '按刀模线模切', '刀模由我厂提供'),
                     (2, '糊盒', 1000, 0.4, 0, '侧边糊口', '')) as x(ord, gx, qty, price, sheets, memo, brings)
 where m.WXD = (select wxd from t56_no);

insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitPrint, fbitbillzf, fbitRedOrBlue, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrSupplyID, fstrSupplyName, fstrManualID, Fstrobligate1, FstrStockDepartID, FstrStockDepartName,
    fstr2, fstr3, fstr7, fstr10, fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstrRMBType, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fstrMemo, fdblwqJE1,
    fdblwqJE2)
select (select rkd from t56_no), '发外入库', '未定', 0, 0, 0, 0, 'admin', d, null, null, 'WX0002', '深圳佳彩覆膜厂',
    '黄先生', '0755-27651234', '005', '陈静', '送货', (select wxd from t56_no), '黄先生', '深圳市宝安区福永镇印刷厂路1号',
    '按日期付款', '月结1个月,付款日期25号/月', 1, 25, d::date + 30, 'RMB', 1, 'RMB', 1, 600, 0, 0, 0, 87.18, 0, 600, 600,
    '基于发外加工 ' || (select wxd from t56_no), 0, 0
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '15:00') as d) t;
insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductBatch, fstrWarehouseName,
    fdbl5, fstr5, fdblProductQuantity, fstrProductUnit, fdblhsPrice, fdblZkl, fdblProductPrice, fdblProductPrice2, fdblbhsPrice, fdblsl,
    fstrgrrz, fdblWBMoney, fdblProductMoney, fdblslMoney, fdblslRMBMoney, fdbl1, fstrMemo, FstrSrcId, FstrSrcOrder, fdblKpQuantity,
    fdblWkpQuantity, fdblxs1, fdblxs2)
select m.RKD, x.ord, (select GZD from WorkBillMaster where fstrManualID = 'MW-2503'), '礼品手提袋', '60*90', 'MW-2503', '深圳市美味食品有限公司', x.qty, '个', x.qty, '个', x.price, 0,
    x.price, x.price, round(x.price / 1.17, 6), 17, 'J1', x.qty * x.price, x.qty * x.price, round(x.qty * x.price * 17 / 117, 2),
    round(x.qty * x.price * 17 / 117, 2), x.qty * x.price, x.gx, m.fstr3, x.ord::text, 0, 0, 0, 0
  from IWarehouseMaster m
  cross join (values (1, '模切', 800, 0.25), (2, '糊盒', 1000, 0.4)) as x(ord, gx, qty, price)
 where m.RKD = (select rkd from t56_no);

insert into Scgl_SendWorkerMaster (SWK, fstrGxName, fstrWorkerCenter, fstrMemo, fstr1, fstrMakePerson, fdatMakeDate, fstrCheckPerson,
    fdatCheckDate, fbitPrint, fbitIsCheck, fbitbillzf)
select (select swk from t56_no), '糊盒', '糊盒机一号', '侧边糊口', '未定', 'admin', d, null, null, 0, 0, 0
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '09:10') as d) t;
insert into Scgl_SendWorkerDetail (SWK, fintOrder, fstrBianHao, fstrBanCi, fstrOperator, fstrEquipment, fdblPlanQuantity, fdatCheckDate,
    fdatPlanStart, fdatPlanComplete, fstrMemo, fstr1, fstr2, fstr3, fstr4, fstr5, fdbl2, fdbl3, fdbl4, fstr6, fstr7, fstr9, fstrSrcKey)
select m.SWK, 1, g.GZD, 'MW-2501', '周军', '糊盒机一号', 5000, m.fdatMakeDate::date + 5, m.fdatMakeDate::date + 1,
    m.fdatMakeDate::date + 2, '', '月饼礼盒', g.fstrBj, g.fstrStyle, g.fstrGx, '个', 240, 5000, 5000, '深圳市美味食品有限公司',
    '350g白卡纸', '200*150*80', 'WorkbillGx:' || g.fintID
  from Scgl_SendWorkerMaster m
  join WorkbillGx g on g.GZD = '4' || {ym:-23} || '000001' and g.fstrGx = '糊盒'
 where m.SWK = (select swk from t56_no);

-- The processing unit's invoice of what came back: the die-cutting in full, 400 of the gluing.
insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fstrGjName, fstr3, fstrCGD, fstrRMBType, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fstr2, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fdatjsDate, fstrMemo, fdbl1, fdbl2,
    fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fstrFaDao, fdblwqje1, fstr5, fbitIsCheck, fbitPrint, fbitbillzf,
    fstrMakePerson, fdatMakeDate)
select (Getmaxdjh('CFD', null, d::date)).maxdjh, 'WX0002', '深圳佳彩覆膜厂', '黄先生', '0755-27651234', 'FP-JC-0561', 'RMB', 1,
    'RMB', 1, '陈静', '月结1个月,付款日期25号/月', '按日期付款', 1, 25, d::date + 30, '基于发外入库 ' || (select rkd from t56_no), 360, 0, 0, 0, 52.31, 0,
    360, 360, '本厂', 0, '未定', 0, 0, 0, 'admin', d
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '16:00') as d) t;
insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdbl5, fstr5,
    fdblproductquantity, fstrProductUnit, fstrjcdw, fdblkcz, fdblhsPrice, fdblZkl, fdblProductPrice, fdblProductPrice2,
    fdblbhsPrice, fdblsl, fstrgrrz, fdblProductMoney, fdblWbMoney, fdblslMoney, fdblslRMBMoney, fdbl2, fdbl3, fstr1, fstrSrcId,
    fstrSrcOrder, fstrMemo)
select c.CFD, x.ord, (select GZD from WorkBillMaster where fstrManualID = 'MW-2503'), '礼品手提袋', '60*90', x.qty, '个', x.qty, '个', '个', 0, x.price, 0, x.price, x.price,
    round(x.price / 1.17, 6), 17, 'J1', x.qty * x.price, x.qty * x.price, round(x.qty * x.price * 17 / 117, 2),
    round(x.qty * x.price * 17 / 117, 2), x.qty * x.price - round(x.qty * x.price * 17 / 117, 2),
    x.qty * x.price - round(x.qty * x.price * 17 / 117, 2), 'rkd', r.RKD, x.ord::text, x.gx
  from Cggl_CgglFareMaster c
  join IWarehouseMaster r on r.RKD = (select rkd from t56_no)
  cross join (values (1, '模切', 800, 0.25), (2, '糊盒', 400, 0.4)) as x(ord, gx, qty, price)
 where c.fstrSupplyID = 'WX0002' and c.fstrMemo = '基于发外入库 ' || (select rkd from t56_no);

insert into demo_audits (kind, no, at)
select v.kind, v.no, localtimestamp(0)::date + v.at
  from t56_no n
 cross join lateral (values ('WXD', n.wxd, time '08:30'), ('SWK', n.swk, time '09:10'), ('RKD', n.rkd, time '15:00')) as v(kind, no, at)
union all
select 'CFD', CFD, localtimestamp(0)::date + time '16:00'
  from Cggl_CgglFareMaster where fstrSupplyID = 'WX0002' and fstrMemo = '基于发外入库 ' || (select rkd from t56_no);

drop table t56_no;
