-- Demo transfers and adjustments (full edition): cash paid into the ICBC account today, audited
-- (its two money lines move the balances), and an open wire transfer between the banks, both
-- dated the day the demo is made so the transfer window's default range shows them; an audited
-- receivable adjustment of the moon-cake customer (a term of its receivable) and an open payable
-- adjustment of the paper supplier. Flags are 1. The transfers take numbers of the high range
-- (900001), clear of the counters.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('TJD', 'TJD' || {ym:-12}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into CwTran (CTD, FdatMakeDate, CwName, CwInBankName, CwOutBankName, CwNo, CwTranMoney, fstr1, fstrMakePerson,
    fdbl1, fbitIscheck, fstrCheckPerson, fdatCheckDate)
values ('CTD' || to_char(localtimestamp(0), 'YYYYMM') || '900001', least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), '现金解款', '中国工商银行东莞分行',
    null, null, 5000, '门市现金存入', 'admin', 1, 0, null, null),
       ('CTD' || to_char(localtimestamp(0), 'YYYYMM') || '900002', least(localtimestamp(0), localtimestamp(0)::date + time '09:30'), '电汇转帐', '中国建设银行深圳分行',
    '中国工商银行东莞分行', null, 12000, '调拨备用金', 'admin', 1, 0, null, null);

insert into demo_audits (kind, no, at) values ('CTD', 'CTD' || to_char(localtimestamp(0), 'YYYYMM') || '900001', least(localtimestamp(0), localtimestamp(0)::date + time '10:00'));

insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, fstrMakePerSon, fdatMakeDate, FbitIsPrint,
    fbitIsCheck, fstrCheckPerson, fdatCheckDate)
values ('TJD' || {ym:-12} || '000001', '应收款', 'KH0001', '深圳市美味食品有限公司', -120, '对帐差额，客户扣款', 'admin', {at:-12/10}, 0, 0,
    null, null),
       ('TJD' || {ym:-12} || '000002', '应付款', 'ZZ0001', '东莞玖丰纸业贸易有限公司', 350, '补记运费', 'admin', {at:-12/18}, 0, 0,
    null, null);

insert into demo_audits (kind, no, at) values ('TJD', 'TJD' || {ym:-12} || '000001', {at:-12/10/10:00});
