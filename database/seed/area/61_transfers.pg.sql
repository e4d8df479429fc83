-- Demo transfers and adjustments (full edition): cash paid into the ICBC account and audited
-- through SP_CALC_CTD (its two money lines move the balances), an open wire transfer between the
-- banks, an audited receivable adjustment of the moon-cake customer (a term of its receivable)
-- and an open payable adjustment of the paper supplier. Flags are 1.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CTD', 'CTD202512', 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('TJD', 'TJD202512', 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into CwTran (CTD, FdatMakeDate, CwName, CwInBankName, CwOutBankName, CwNo, CwTranMoney, fstr1, fstrMakePerson,
    fdbl1, fbitIscheck, fstrCheckPerson, fdatCheckDate)
values ('CTD202512000001', '2025-12-08 00:00:00', '现金解款', '中国工商银行东莞分行', null, null, 5000, '门市现金存入', 'admin', 1, 0,
    'admin', '2025-12-08 00:00:00'),
       ('CTD202512000002', '2025-12-15 00:00:00', '电汇转帐', '中国建设银行深圳分行', '中国工商银行东莞分行', null, 12000, '调拨备用金',
    'admin', 1, 0, 'admin', '2025-12-15 00:00:00');

select * from SP_CALC_CTD('1', '202512', 'CTD202512000001', 'admin', '2025-12-08');

insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, fstrMakePerSon, fdatMakeDate, FbitIsPrint,
    fbitIsCheck, fstrCheckPerson, fdatCheckDate)
values ('TJD202512000001', '应收款', 'KH0001', '深圳市美味食品有限公司', -120, '对帐差额，客户扣款', 'admin', '2025-12-10 00:00:00', 0, 0,
    'admin', '2025-12-10 00:00:00'),
       ('TJD202512000002', '应付款', 'ZZ0001', '东莞玖丰纸业贸易有限公司', 350, '补记运费', 'admin', '2025-12-18 00:00:00', 0, 0,
    'admin', '2025-12-18 00:00:00');

select * from SP_CALC_TJD('1', '202512', 'TJD202512000001', 'admin', '2025-12-10');
