-- Demo row for the sales statement (full edition): an audited return, early this month, of 1000 of
-- the 5000 leaflets of this month's delivery note of the advertising agency (DL0001),
-- audited by the plan as the window does, so the statement of the default period shows the note's line and the
-- return's negative line, and the note stays among the open bills by what is left of it.
-- Drawn from the counter on its day, as the window's save draws it.
create temp table t82_no as select (Getmaxdjh('ROW', null, current_date)).maxdjh as no;
insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
    fstrCustomerID, fstrCustomerName, fstrSalePerson, fdatJsdate, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL,
    fstrSrcId, fstrType, fstrmemo, fdblWbMoney, fdblBillMoney, fdblwq2)
select (select no from t82_no), '未定', 0, 0, 0, 'admin',
       least(date_trunc('month', current_date) + interval '1 day 4 hours', current_date + interval '4 hours', localtimestamp(0))::timestamp(0), 'DL0001', '东莞星辰广告有限公司', '李明',
       least(date_trunc('month', current_date) + interval '1 day', current_date)::timestamp(0), 'RMB', 1, 'RMB', 1, (select CKD from OWarehouseMaster where fstrCustomerID = 'DL0001' and fdatMakeDate >= date_trunc('month', current_date)), 'CKD',
       '基于送货单 1', 150, 150, 0
 where exists (select 1 from OWarehouseMaster where CKD = (select CKD from OWarehouseMaster where fstrCustomerID = 'DL0001' and fdatMakeDate >= date_trunc('month', current_date)))
on conflict (ROW) do nothing;
insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fdblProductPrice, fdblWBMoney, fdblProductMoney, fdblslMoney, fdblslRMBMoney, fstrSrcId,
    fstrSaleBillId, fstrSrcIdOrder, fstrMemo)
select ROW, 1, 'DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', '210*297', '张', 1000, 0.15, 150, 150, 0, 0, (select CKD from OWarehouseMaster where fstrCustomerID = 'DL0001' and fdatMakeDate >= date_trunc('month', current_date)),
       (select CKD from OWarehouseMaster where fstrCustomerID = 'DL0001' and fdatMakeDate >= date_trunc('month', current_date)), 1, '裁切偏位'
  from ReOWarehouseMaster where ROW = (select no from t82_no)
on conflict do nothing;
insert into demo_audits (kind, no, at)
select 'ROW', ROW, fdatMakeDate from ReOWarehouseMaster
 where ROW = (select no from t82_no) and coalesce(fbitIsCheck, 0) = 0;

drop table t82_no;
