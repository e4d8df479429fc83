-- Payables reports (full edition only): an audited un-invoiced adjustment of the paper supplier,
-- so the summary's "发票调整" and "期末欠票" and the statement's "发票调整" row have a figure, and
-- an audited payables adjustment of the ink supplier (its "调整" column, the uncleared list's
-- "调整单" row).

insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('TJD', 'TJD' || {ym:-12}, 4)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 4);

insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, fstrMakePerSon, fdatMakeDate, FbitIsPrint,
    fbitIsCheck, fstrCheckPerson, fdatCheckDate)
values ('TJD' || {ym:-12} || '000003', '采购欠票', 'ZZ0001', '东莞玖丰纸业贸易有限公司', -200, '供应商放弃开票的尾差', 'admin', {at:-12/19}, 0, 0,
    null, null),
       ('TJD' || {ym:-12} || '000004', '应付款', 'YM0001', '广州彩虹油墨有限公司', -80, '油墨质量扣款', 'admin', {at:-12/20}, 0, 0,
    null, null)
    on conflict (TJD) do nothing;

insert into demo_audits (kind, no, at) values ('TJD', 'TJD' || {ym:-12} || '000003', {at:-12/19/10:00});
insert into demo_audits (kind, no, at) values ('TJD', 'TJD' || {ym:-12} || '000004', {at:-12/20/10:00});

