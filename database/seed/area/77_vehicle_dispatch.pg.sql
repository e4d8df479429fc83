-- Demo dispatch notes (full edition): an audited trip of 周建国 carrying two moon-cake deliveries,
-- an open trip of 吴海涛 by a logistics company, and an audited trip of this month (dated from the
-- day the demo company is made, its number drawn from the counter) so the register and the driver report
-- list rows at once, with the note counter after the fixed numbers. The trips are saved open and
-- the audited ones audited by the plan.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('LDC', 'LDC' || {ym:-12}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into Logistics_DispatchCarMaster (LDC, fstrDriver, fstrCarNo, fstrTel, fstrBilltype, fdatStartdate, fstrMemo,
    fstrStatus, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbitIsCheck, fbitPrint, fbitbillzf)
values ('LDC' || {ym:-12} || '000001', '周建国', '粤S·A1234', '13800138011', '本厂司机', {at:-12/05}, '上午装车',
    '未定', 'admin', {at:-12/05/08:30}, null, null, 0, 0, 0),
       ('LDC' || {ym:-12} || '000002', '吴海涛', '粤S·B5678', '13800138012', '物流公司', {at:-12/06}, '',
    '未定', 'admin', {at:-12/06/09:00}, null, null, 0, 0, 0);
-- This month's dispatch draws its number from the counter, as the dispatch window's save does.
create temp table t77_no as select (Getmaxdjh('LDC', null, current_date)).maxdjh as no;
insert into Logistics_DispatchCarMaster (LDC, fstrDriver, fstrCarNo, fstrTel, fstrBilltype, fdatStartdate, fstrMemo,
    fstrStatus, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbitIsCheck, fbitPrint, fbitbillzf)
select (select no from t77_no), '吴海涛', '粤S·B5678', '13800138012', '本厂司机', current_date,
    '', '未定', 'admin', current_date, null, null, 0, 0, 0;

insert into Logistics_DispatchCarDetail (LDC, fintorder, fstrSrcType, fstrSrcID, fstrCustomerID, fstrCustomerName,
    fstrCusLxr, fstrCusTel, fstrCusMobile, fDatArrive, fstr1)
values ('LDC' || {ym:-12} || '000001', 1, '送货单', 'CKD' || {ym:-13} || '000001', 'KH0001', '深圳市美味食品有限公司', '黄小姐', '0755-26661234',
    '', {at:-12/05/11:30}, '基于销售订单1'),
       ('LDC' || {ym:-12} || '000001', 2, '送货单', 'CKD' || {ym:-23} || '000001', 'KH0001', '深圳市美味食品有限公司', '黄小姐', '0755-26661234',
    '', {at:-12/05/15:00}, ('基于工单,' || '4' || {ym:-23} || '000001' || ',订单')),
       ('LDC' || {ym:-12} || '000002', 1, '送货单', 'CKD' || {ym:-13} || '000001', 'KH0001', '深圳市美味食品有限公司', '黄小姐', '0755-26661234',
    '', null, '');
insert into Logistics_DispatchCarDetail (LDC, fintorder, fstrSrcType, fstrSrcID, fstrCustomerID, fstrCustomerName,
    fstrCusLxr, fstrCusTel, fstrCusMobile, fDatArrive, fstr1)
select (select no from t77_no), 1, '送货单', 'CKD' || {ym:-23} || '000001', 'KH0001', '深圳市美味食品有限公司',
    '黄小姐', '0755-26661234', '', null, '';

insert into demo_audits (kind, no, at) values ('LDC', 'LDC' || {ym:-12} || '000001', {at:-12/05/09:00});
insert into demo_audits (kind, no, at) select 'LDC', (select no from t77_no), least(localtimestamp(0), localtimestamp(0)::date + time '08:00');

drop table t77_no;
