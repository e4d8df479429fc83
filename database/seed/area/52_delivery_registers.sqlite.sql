-- Demo notes of the delivery registers' default window (simple edition): an audited note of this
-- month and one of last month, dated from the day the demo file is made, so the registers and
-- their period roots list them at once; saved open and audited by the plan. Each draws its number
-- from the counter on its day, as the note window's save draws it (the counter row raised by one).
create temp table t52_no (n integer, no varchar(40));
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CKD', 'CKD' || strftime('%Y%m', min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t52_no select 1, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'CKD' and fstrPeriod = 'CKD' || strftime('%Y%m', min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')));
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CKD', 'CKD' || strftime('%Y%m', datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours')), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t52_no select 2, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'CKD' and fstrPeriod = 'CKD' || strftime('%Y%m', datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours'));
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fstrManualID, fdblRMBHL, fstrxsfs, fstr8, fstr4, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney)
select (select no from t52_no where n = 1), '未定', 0, -1, 0, 0, 'admin', d, null, null,
    'KH0001', '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, 'RMB', 1, '内销', '00001', '本月补货', 140, 0, 0, 0, 16.11, 0, 140, 140
  from (select min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')) as d) t;
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fstrManualID, fdblRMBHL, fstrxsfs, fstr8, fstr4, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney)
select (select no from t52_no where n = 2), '未定', 0, 0, 0, 0, 'admin', d, null, null,
    'KH0001', '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, 'RMB', 1, '', '00002', '上月送货', 210, 0, 0, 0, 24.16, 0, 210, 210
  from (select datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours') as d) t;

insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblsl, fdblProductMoney, Fddbl1, Fdbljs, fdbl3, fstrSrcType)
select m.CKD, 1, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', m.fdblBillMoney / 0.7, 0, 0.7, 13, m.fdblBillMoney,
    m.fdblBillMoney, m.fdbl5, m.fdbl5, ''
  from OWarehouseMaster m
 where m.CKD in (select no from t52_no);

insert into demo_audits (kind, no, at)
select 'CKD', CKD, datetime(fdatMakeDate, '+30 minutes') from OWarehouseMaster where CKD in (select no from t52_no);

drop table t52_no;
