-- Demo receivables (full edition): audited invoices of the tea customer (KH0002) made over the
-- last seven months and settling so that the ageing at today's closing date has an amount in
-- every bucket (future, this month, 0-30, 31-60, 61-90, 91-120, over 120) and the receivables by
-- month made one in every month column; each invoice has a printed-item line for the statement.
-- An audited receivable adjustment and an invoice adjustment fill the statistics' adjustment
-- columns. The invoices hold what their clerk typed (customer, currency and rate, each line's item,
-- quantity, price and tax code, the total); the figures the window works out (amounts without
-- tax, tax, the total before discount) are worked out as the invoice is made (99_bills_made.sql).
-- The invoices and adjustments are saved open and audited by the plan. Dates count from the day
-- the demo company is made.
-- Each invoice's number is drawn from the counter on its day, as the window's save draws it; the
-- statements after it find it by its place in this list (t71).
create temp table t71 as
select n, (Getmaxdjh('SSD', null, current_date - made)).maxdjh as SSD, made, js, amount
  from (values (1, 2, 45, 1800.00), (2, 1, date_part('day', date_trunc('month', current_date) + interval '1 month - 1 day' - current_date)::int, 2600.00),
               (3, 32, -10, 3200.00), (4, 62, -45, 1500.00), (5, 93, -75, 2250.00), (6, 124, -105, 980.00),
               (7, 200, -150, 4100.00)) as v(n, made, js, amount)
 order by current_date - made, n;
insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblWbMoney, fdblBillMoney, fdblSkMoney,
                            fdatMakeDate, fdatjsDate, fstrMakePerson, fstrCheckPerson, fdatCheckDate, fstr1, fstr2,
                            fstrFkModeid, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbithc, fdbl2, fdbl3,
                            fdbl4, fdblFyS)
select SSD, '未定', 0, 'KH0002', '广州绿源茶业有限公司', amount, amount, 0,
       (current_date - made)::timestamp(0), (current_date + js)::timestamp(0), 'Admin', null, null, '003', '王芳', '按单据付款',
       'RMB', 1, 'RMB', 1, 0, 0, 0, 0, 0
  from t71;

insert into SaleBillDetail (ssd, fintOrder, fstrProductID, fstrProductStyle, fstrProductName, fdblProductPrice,
                            fdblProductQuantity, fstrproductUnit, fstrgrrz, fdblsl)
select SSD, 1, 'CP0002', '210x140x60mm', '茶叶礼盒', fdblBillMoney / 1000, 1000, '只', 'X1', 17
  from SaleBillMaster where SSD in (select SSD from t71);

-- What the invoices bill was delivered first: the tea boxes received into the finished-goods store
-- (no ticket named), and a delivery note of each invoice's thousand boxes at its price the day
-- before it, so the customer's goods still to invoice never go below nothing.
-- Drawn from the counter on its day, as the window's save draws it.
create temp table t71_no as select (Getmaxdjh('PKD', null, current_date - 205)).maxdjh as no;
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf)
select (select no from t71_no), '003', '王芳', '茶叶礼盒备货', (current_date - 205) + time '15:00',
       'admin', '未定', 0, 0, 0;
insert into ProductIWDetail (PKD, fintOrder, fstr2, fstr3, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblxs1,
                             Fdbl1, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbljs, Fdbl2, fstr4, fstr1, fstrWarehouseID,
                             fstrWarehouseName, fstrMemo)
select (select no from t71_no), 1, 'KH0002', '广州绿源茶业有限公司', 'CP0002', '茶叶礼盒',
       '210x140x60mm', '只', 7000, 7000, 7000, 1.2, 8400, 140, 50, '王芳', '', '', '', '';
alter table t71 add column CKD varchar(40);
update t71 set CKD = (Getmaxdjh('CKD', null, current_date - made - 1)).maxdjh;
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrRevPerson, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fdatJsdate, fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS,
    fdblWbMoney, fdblBillMoney, fdblwq2, fdblwq3)
select t.CKD, '未定', 0, 0, 0, 0, 'admin',
       m.fdatMakeDate - interval '1 day' + interval '9 hours', null, null, 'KH0002', '广州绿源茶业有限公司', '王芳', '003', '周先生',
       '020-38881234', '周先生', '广州市天河区天河路208号', '物流托运', '开票后30天付款', '按单据付款', 0, 30,
       m.fdatMakeDate - interval '1 day' + interval '30 days', '', 1, 'RMB', 1, m.fdblBillMoney, 0, 0, 0,
       round(m.fdblBillMoney * 0.17 / 1.17, 2), 0, m.fdblBillMoney, m.fdblBillMoney, 0, 0
  from SaleBillMaster m join t71 t on t.SSD = m.SSD;
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblProductPrice2, Fdbllength, fdblsl, fstrgrrz, fdblProductMoney,
    Fdbl1, Fdbljs, fdbl3, fdblfjfy, fstrSrcType, fstrobligate1, Fdblwidth)
select t.CKD, 1, 'CP0002', '茶叶礼盒',
       '210x140x60mm', '只', 1000, 0, m.fdblBillMoney / 1000, m.fdblBillMoney / 1000, round(m.fdblBillMoney / 1000 / 1.17, 7), 17,
       'X1', m.fdblBillMoney, m.fdblBillMoney, round(m.fdblBillMoney * 0.17 / 1.17, 2), round(m.fdblBillMoney * 0.17 / 1.17, 2),
       m.fdblBillMoney - round(m.fdblBillMoney * 0.17 / 1.17, 2), '', 0, 0
  from SaleBillMaster m join t71 t on t.SSD = m.SSD;
insert into demo_audits (kind, no, at)
select 'PKD', (select no from t71_no), (current_date - 205) + time '15:30'
union all
select 'CKD', t.CKD,
       m.fdatMakeDate - interval '1 day' + interval '10 hours'
  from SaleBillMaster m join t71 t on t.SSD = m.SSD;

create temp table t71_tjd (n integer, no varchar(40));
insert into t71_tjd select 1, (Getmaxdjh('TJD', null, current_date - 3)).maxdjh;
insert into t71_tjd select 2, (Getmaxdjh('TJD', null, current_date - 3)).maxdjh;
insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, fstrMakePerSon, fdatMakeDate,
                        fbitIsCheck, fstrCheckPerson, fdatCheckDate)
values ((select no from t71_tjd where n = 1), '应收款', 'KH0002', '广州绿源茶业有限公司', -120, '运费折让', 'Admin',
        (current_date - 3)::timestamp(0), 0, null, null),
       ((select no from t71_tjd where n = 2), '销售欠票', 'KH0002', '广州绿源茶业有限公司', 300, '补开发票', 'Admin',
        (current_date - 3)::timestamp(0), 0, null, null)
on conflict (TJD) do nothing;

insert into demo_audits (kind, no, at, who)
select 'SSD', SSD, fdatMakeDate + interval '10 hours', 'Admin' from SaleBillMaster where SSD in (select SSD from t71) and coalesce(fbitIsCheck, 0) = 0
union all
select 'TJD', TJD, fdatMakeDate + interval '10 hours', 'Admin' from YsYfAdjust where TJD in (select no from t71_tjd) and coalesce(fbitIsCheck, 0) = 0;
drop table t71, t71_tjd;

drop table t71_no;
