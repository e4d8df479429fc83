-- Demo receivables (full edition): audited invoices of the tea customer (KH0002) made over the
-- last seven months and settling so that the ageing at today's closing date has an amount in
-- every bucket (future, this month, 0-30, 31-60, 61-90, 91-120, over 120) and the receivables by
-- month made one in every month column; each invoice has a printed-item line for the statement.
-- An audited receivable adjustment and an invoice adjustment fill the statistics' adjustment
-- columns. The invoices and adjustments are saved open and audited by the plan. Dates count from
-- the day the demo company is made.
insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblSkMoney,
                            fdatMakeDate, fdatjsDate, fstrMakePerson, fstrCheckPerson, fdatCheckDate, fstr1, fstr2,
                            fstrFkModeid)
select 'SSD71' || lpad(n::text, 6, '0'), '未定', 0, 'KH0002', '广州绿源茶业有限公司', amount, 0,
       (current_date - made)::timestamp(0), (current_date + js)::timestamp(0), 'Admin', null, null, '003', '王芳', '按单据付款'
  from (values (1, 2, 45, 1800.00), (2, 1, date_part('day', date_trunc('month', current_date) + interval '1 month - 1 day' - current_date)::int, 2600.00),
               (3, 32, -10, 3200.00), (4, 62, -45, 1500.00), (5, 93, -75, 2250.00), (6, 124, -105, 980.00),
               (7, 200, -150, 4100.00)) as v(n, made, js, amount)
on conflict (SSD) do nothing;

insert into SaleBillDetail (ssd, fintOrder, fstrProductID, fstrProductStyle, fstrProductName, fdblProductPrice,
                            fdblProductMoney, fdblProductQuantity, fstrproductUnit)
select SSD, 1, 'CP0002', '210x140x60mm', '茶叶礼盒', round(fdblBillMoney / 1000, 4), fdblBillMoney, 1000, '只'
  from SaleBillMaster where SSD like 'SSD71%'
on conflict do nothing;

insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, fstrMakePerSon, fdatMakeDate,
                        fbitIsCheck, fstrCheckPerson, fdatCheckDate)
values ('TJD71000001', '应收款', 'KH0002', '广州绿源茶业有限公司', -120, '运费折让', 'Admin',
        (current_date - 3)::timestamp(0), 0, null, null),
       ('TJD71000002', '销售欠票', 'KH0002', '广州绿源茶业有限公司', 300, '补开发票', 'Admin',
        (current_date - 3)::timestamp(0), 0, null, null)
on conflict (TJD) do nothing;

insert into demo_audits (kind, no, at, who)
select 'SSD', SSD, fdatMakeDate + interval '10 hours', 'Admin' from SaleBillMaster where SSD like 'SSD71%' and coalesce(fbitIsCheck, 0) = 0
union all
select 'TJD', TJD, fdatMakeDate + interval '10 hours', 'Admin' from YsYfAdjust where TJD in ('TJD71000001', 'TJD71000002') and coalesce(fbitIsCheck, 0) = 0;
