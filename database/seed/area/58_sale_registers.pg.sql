-- Demo bills of the invoice, return, receipt and payment registers (full edition), dated from the
-- day the demo company is made, so every register lists rows at once and in each root of its
-- tree: this month's invoice paid in full by this month's receipt (settled), last month's invoice
-- part paid by last month's receipt (open), an unaudited invoice; an audited return of this month
-- and of last month; an unaudited receipt; two audited payments of the board supplier's opening
-- payable and an unaudited one. Bills are entered open and their audits planned (the
-- SP_CALC_ functions run them), so open amounts, stock and money move as in the program. Every bill
-- draws its number from the counter, as their windows' saves do, so each register shows them as it shows every bill,
-- and the statements after them find each bill by its partner and memo.

-- Invoices: KH0001 this month (1,130), KH0002 last month (565), KH0002 this month unaudited (226).
insert into SaleBillMaster (SSD, fstrManualID, fdatMakeDate, fstrMakePerson, fbitIsCheck, fbitPrint, fbitbillzf, fstr3,
    fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstr1, fstr2, fstrStockPerson, fstrFkMode, fstrFkModeid,
    fdblFkMonth, fdblFkTs, fdatjsDate, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbithc, fbitzf, fdbl1, fdbl2,
    fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fdblSkMoney)
select b.no, b.manual, b.d, 'admin', 0, 0, 0, '未定', b.cid, b.cname, b.contact, '002', b.salesman, b.memo, '按日期付款',
    '月结1个月,付款日期25号/月', 1, 25, b.d + interval '1 month', 'RMB', 1, 'RMB', 1, 0, 0, b.money, 0, 0, 0,
    round(b.money - b.money / 1.13, 2), 0, b.money, b.money, 0
  from (select (Getmaxdjh('SSD', null, t.d::date)).maxdjh as no, '44039001' as manual, t.d, 'KH0001' as cid,
               '深圳市美味食品有限公司' as cname, '黄小姐' as contact, '李明' as salesman, '本月饼干外箱' as memo,
               1130.0 as money
          from (select least(localtimestamp(0), localtimestamp(0)::date + time '09:00') as d) t
        union all
        select (Getmaxdjh('SSD', null, t.d::date)).maxdjh, '44039002', t.d, 'KH0002', '广州绿源茶业有限公司', '陈先生', '王芳',
               '上月茶叶礼盒', 565.0
          from (select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '9 days 10 hours' as d) t
        union all
        select (Getmaxdjh('SSD', null, t.d::date)).maxdjh, '', t.d, 'KH0002', '广州绿源茶业有限公司', '陈先生', '王芳',
               '茶叶礼盒补开', 226.0
          from (select least(localtimestamp(0), localtimestamp(0)::date + time '10:30') as d) t) b;

insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fdblProductPrice, fdblbhsPrice, fdblsl, fstrgrrz, fdblProductMoney, fdblWBMoney, fdblslMoney,
    fdblslRMBMoney, fdbl5, fdbl3, fstrProductBatch, fstr4)
select m.SSD, 1, case when m.fstrCustomerID = 'KH0001' then 'KH0001-' || {yymmdd:-23/5} || '-00002' else '' end,
    case when m.fstrCustomerID = 'KH0001' then '饼干外箱' else '茶叶礼盒' end,
    case when m.fstrCustomerID = 'KH0001' then '400*300*250' else '300*200*100' end, '个', m.fdblBillMoney / 1.13,
    1.13, 1, 13, 'X1', m.fdblBillMoney, m.fdblBillMoney, m.fdbl5, m.fdbl5, m.fdblBillMoney - m.fdbl5,
    m.fdblBillMoney - m.fdbl5, 'WX-' || right(m.SSD, 3), '常规'
  from SaleBillMaster m
 where m.fstrStockPerson in ('本月饼干外箱', '上月茶叶礼盒', '茶叶礼盒补开');

insert into demo_audits (kind, no, at)
select 'SSD', SSD, fdatMakeDate from SaleBillMaster where fstrStockPerson in ('本月饼干外箱', '上月茶叶礼盒');

-- Receipts: this month's pays its month's invoice in full, last month's 200 of its month's
-- invoice (each two hours after it, no later than the demo is made); an unaudited advance of
-- this month waits for its audit.
insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstrLinkMan, fstrRMBType, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblBillMoney, fstrMemo, fstr1, fbitIsCheck,
    fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate)
select (Getmaxdjh('SKD', null, least(localtimestamp(0), s.fdatMakeDate + interval '2 hours')::date)).maxdjh, '客户',
    s.fstrCustomerID, s.fstrCustomerName,
    s.fstrCustomerContactName, 'RMB', 1, 'RMB', 1, 0, p.amount, 0, 0, 0, 0, p.amount, p.memo, '未定', 0, 0, 0, 'admin',
    least(localtimestamp(0), s.fdatMakeDate + interval '2 hours')
  from SaleBillMaster s
  join (values ('KH0001', 1130.0, '本月发票全额'), ('KH0002', 200.0, '上月发票部分')) p (cid, amount, memo)
    on p.cid = s.fstrCustomerID
 where s.fstrStockPerson in ('本月饼干外箱', '上月茶叶礼盒');

insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdatBillDate, fdblBillMoney, fdblBalanceMoney, fdblSkMoney,
    fDatGathering, fdbl1)
select k.SKD, 1, '销售发票', s.SSD, s.fdatMakeDate, s.fdblBillMoney, s.fdblBillMoney, k.fdblBillMoney, s.fdatjsDate, 0
  from SaleSettleMaster k
  join SaleBillMaster s on s.fstrCustomerID = k.fstrCustomerID and s.fstrStockPerson in ('本月饼干外箱', '上月茶叶礼盒')
 where k.fstrMemo in ('本月发票全额', '上月发票部分');

insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
select k.SKD, k.fdatMakeDate, k.fstrCustomerName, '现金', '', '', k.fdblBillMoney, 0, 0, 'admin', '', null, '0'
  from SaleSettleMaster k
 where k.fstrMemo in ('本月发票全额', '上月发票部分');

insert into demo_audits (kind, no, at)
select 'SKD', SKD, fdatMakeDate from SaleSettleMaster where fstrMemo in ('本月发票全额', '上月发票部分');

insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstrLinkMan, fstrRMBType, fdblRMBHL,
    fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblBillMoney, fstrMemo, fstr1, fbitIsCheck,
    fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate)
select (Getmaxdjh('SKD', null, d::date)).maxdjh, '客户', 'KH0002', '广州绿源茶业有限公司', '陈先生', 'RMB', 1, 'RMB', 1,
    0, 300, 0, 0, 0, 0, 300, '茶叶礼盒预收款', '未定', 0, 0, 0, 'admin', d
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '15:00') as d) t;

-- Returns: ten biscuit cartons of KH0001 this month, five tea boxes of KH0002 last month, named
-- by no delivery note (each keeps its own open amount).
create temp table t58_no (n integer, no varchar(40));
insert into t58_no select 1, (Getmaxdjh('ROW', null, least(localtimestamp(0), localtimestamp(0)::date + time '11:00')::date)).maxdjh;
insert into t58_no select 2, (Getmaxdjh('ROW', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '11 days 14 hours')::date)).maxdjh;
insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstrSalePerson, fstrywyid, fstrThfs, fstrFkModeid, fstrFkMode,
    fdblFkMonth, fdblFkTs, fdatJsdate, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fstrSrcId, fstrType,
    fstrmemo, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fdblwq2)
select r.no, '未定', 0, 0, 0, 'admin', r.d, r.cid, r.cname, r.contact, r.salesman, '002', '送货上门', '月结1个月,付款日期25号/月',
    '按日期付款', 1, 25, r.d + interval '1 month', 'RMB', 1, 'RMB', 1, '', '', r.memo, r.money, 0, 0, 0,
    round(r.money - r.money / 1.13, 2), 0, r.money, r.money, 0
  from (select (select no from t58_no where n = 1) as no, t.d, 'KH0001' as cid, '深圳市美味食品有限公司' as cname,
               '黄小姐' as contact, '李明' as salesman, '外箱压痕不良' as memo, 11.3 as money
          from (select least(localtimestamp(0), localtimestamp(0)::date + time '11:00') as d) t
        union all
        select (select no from t58_no where n = 2), t.d, 'KH0002', '广州绿源茶业有限公司', '陈先生', '王芳', '礼盒色差', 56.5
          from (select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '11 days 14 hours' as d) t) r;

insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fdblProductPrice, fdblProductPrice2, fdblbhsPrice, fdblsl, fstrgrrz, fdblWBMoney, fdblProductMoney,
    fdblslMoney, fdblslRMBMoney, fstrSrcId, fstrMemo, fstrckName, fstr5)
select m.ROW, 1, case when m.fstrCustomerID = 'KH0001' then 'KH0001-' || {yymmdd:-23/5} || '-00002' else 'KH0002-' || {yymmdd:-22/10} || '-00002' end,
    case when m.fstrCustomerID = 'KH0001' then '饼干外箱' else '茶叶礼盒' end,
    case when m.fstrCustomerID = 'KH0001' then '400*300*250' else '200*150*80' end, '个',
    case when m.fstrCustomerID = 'KH0001' then 10 else 5 end, m.fdblBillMoney / case when m.fstrCustomerID = 'KH0001' then 10 else 5 end,
    m.fdblBillMoney / case when m.fstrCustomerID = 'KH0001' then 10 else 5 end, 1, 13, 'X1', m.fdblBillMoney, m.fdblBillMoney,
    m.fdbl5, m.fdbl5, '', m.fstrmemo, '', '退货'
  from ReOWarehouseMaster m
 where m.ROW in (select no from t58_no);

insert into demo_audits (kind, no, at) select 'ROW', ROW, fdatMakeDate from ReOWarehouseMaster where ROW in (select no from t58_no);
drop table t58_no;

-- Payments of the board supplier's opening payable: 300 this month, 200 last month, by transfer
-- from the ICBC account; 150 more this month still unaudited.
insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrLinkMan, fstrFeeType, fstrFeeTypeId, fstr5,
    fdblPaymentMoney, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblBillMoney, fstrMemo, fstrManualID, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrFKD)
select p.no, '供应商', 'ZZ0001', '东莞玖丰纸业贸易有限公司', '王经理', '货款', 'FY01', '材料', 0, 'RMB', 1, 'RMB', 1, 0, p.amount, 0,
    0, 0, 0, p.amount, p.memo, '未定', 0, 0, 0, p.maker, p.d, ''
  from (select (Getmaxdjh('FKD', null, t.d::date)).maxdjh as no, t.d, 300.0 as amount, '期初货款第二笔' as memo,
               'admin' as maker
          from (select least(localtimestamp(0), localtimestamp(0)::date + time '14:00') as d) t
        union all
        select (Getmaxdjh('FKD', null, t.d::date)).maxdjh, t.d, 200.0, '期初货款第一笔', '出纳'
          from (select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '19 days 9 hours' as d) t
        union all
        select (Getmaxdjh('FKD', null, t.d::date)).maxdjh, t.d, 150.0, '期初货款第三笔', '出纳'
          from (select least(localtimestamp(0), localtimestamp(0)::date + time '16:00') as d) t) p;

insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdatBillDate, fdblBillMoney, fdblBalanceMoney, fdblFKMoney,
    fDatGathering, fdbl1)
select f.FKD, 1, '期初应付', 'QCYF', {day:-23/01}, 5000, 5000, f.fdblBillMoney, null, 0
  from StockSettleMaster f
 where f.fstrSupplyID = 'ZZ0001' and f.fstrMemo like '期初货款第_笔';

insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
select f.FKD, f.fdatMakeDate, f.fstrSupplyName, '电汇', '中国工商银行东莞分行', 'DH' || right(f.FKD, 10), 0, f.fdblBillMoney, 0,
    f.fstrMakePerson, null, null, null
  from StockSettleMaster f
 where f.fstrSupplyID = 'ZZ0001' and f.fstrMemo like '期初货款第_笔';

insert into demo_audits (kind, no, at)
select 'FKD', FKD, fdatMakeDate from StockSettleMaster
 where fstrSupplyID = 'ZZ0001' and fstrMemo in ('期初货款第一笔', '期初货款第二笔');
