-- Demo transfers and adjustments (full edition): cash paid into the ICBC account today, audited
-- (its two money lines move the balances), and an open wire transfer between the banks, both
-- dated the day the demo is made so the transfer window's default range shows them; an audited
-- receivable adjustment of the moon-cake customer (a term of its receivable) and an open payable
-- adjustment of the paper supplier. Flags are 1. The transfers draw their numbers from the counter,
-- as the transfer window's save does.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('TJD', 'TJD' || {ym:-12}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

create temp table t61_no (n integer, no varchar(40));
insert into t61_no select 1, (Getmaxdjh('CTD', null, localtimestamp(0)::date)).maxdjh;
insert into t61_no select 2, (Getmaxdjh('CTD', null, localtimestamp(0)::date)).maxdjh;

insert into CwTran (CTD, FdatMakeDate, CwName, CwInBankName, CwOutBankName, CwNo, CwTranMoney, fstr1, fstrMakePerson,
    fdbl1, fbitIscheck, fstrCheckPerson, fdatCheckDate)
values ((select no from t61_no where n = 1), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), '现金解款', '中国工商银行东莞分行',
    null, null, 5000, '门市现金存入', 'admin', 1, 0, null, null),
       ((select no from t61_no where n = 2), least(localtimestamp(0), localtimestamp(0)::date + time '09:30'), '电汇转帐', '中国建设银行深圳分行',
    '中国工商银行东莞分行', null, 12000, '调拨备用金', 'admin', 1, 0, null, null);

insert into demo_audits (kind, no, at) values ('CTD', (select no from t61_no where n = 1), least(localtimestamp(0), localtimestamp(0)::date + time '10:00'));

insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, fstrMakePerSon, fdatMakeDate, FbitIsPrint,
    fbitIsCheck, fstrCheckPerson, fdatCheckDate)
values ('TJD' || {ym:-12} || '000001', '应收款', 'KH0001', '深圳市美味食品有限公司', -120, '对帐差额，客户扣款', 'admin', {at:-12/10}, 0, 0,
    null, null),
       ('TJD' || {ym:-12} || '000002', '应付款', 'ZZ0001', '东莞玖丰纸业贸易有限公司', 350, '补记运费', 'admin', {at:-12/18}, 0, 0,
    null, null);

insert into demo_audits (kind, no, at) values ('TJD', 'TJD' || {ym:-12} || '000001', {at:-12/10/10:00});

drop table t61_no;
