-- Demo finished-goods counts and scrap (full-edition windows). The count of 13 months back loaded the
-- book stock at its day and found ten moon-cake boxes missing, the rest as booked (its lines
-- say what the counter found; the book is loaded as the window loads it, 89_bills_made.sql); the scrap
-- wrote off 200 misprinted tea-can labels. Both are saved open and their audits planned, so the
-- movements are the ones the program books. An open count (loaded, one line counted, the others
-- still to count) and an open scrap wait in the month after.
insert into Kcgl_CpbfMaster (BFD, Fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrstatus, fbitIsCheck, fbitPrint, fbitbillzf) values ('BFD' || {ym:-13} || '000001', '质检报废', {at:-13/20}, 'admin', null, null, '未定', 0, 0, 0);
insert into Kcgl_CpbfDetail (BFD, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, fstrProductStyle, fstr5, fstrProductUnit, fdblProductQuantity, fdblProductMoney, fstrMemo) values ('BFD' || {ym:-13} || '000001', 1, 'KH0002', '广州绿源茶业有限公司', 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '', '张', 200, 12, '印刷色差');
insert into demo_audits (kind, no, at) values ('BFD', 'BFD' || {ym:-13} || '000001', {at:-13/20/10:00});

insert into Kcgl_CpPDMaster (CCP, Fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrstatus, fbitIsCheck, fbitPrint, fbitbillzf) values ('CCP' || {ym:-13} || '000001', '月末盘点', {at:-13/28}, 'admin', null, null, '未定', 0, 0, 0);
insert into Kcgl_CpPDDetail (CCP, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, fstrProductStyle, fstr5, fstrProductUnit, FDBL1, fdblProductQuantity, fdbl2, fstrMemo)
values ('CCP' || {ym:-13} || '000001', 1, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '', '', '个', null, null, -10, '破损');
insert into demo_audits (kind, no, at) values ('CCP', 'CCP' || {ym:-13} || '000001', {at:-13/28/17:00});

insert into Kcgl_CpPDMaster (CCP, Fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrstatus, fbitIsCheck, fbitPrint, fbitbillzf) values ('CCP' || {ym:-12} || '000001', '年终盘点', {at:-12/05}, 'admin', null, null, '未定', 0, 0, 0);
insert into Kcgl_CpPDDetail (CCP, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, fstrProductStyle, fstr5, fstrProductUnit, FDBL1, fdblProductQuantity, fdbl2, fstrMemo)
values ('CCP' || {ym:-12} || '000001', 1, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '', '', '个', null, null, -20, ''),
       ('CCP' || {ym:-12} || '000001', 2, '', '', '', '', '', '', '', null, null, null, '');

insert into Kcgl_CpbfMaster (BFD, Fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrstatus, fbitIsCheck, fbitPrint, fbitbillzf) values ('BFD' || {ym:-12} || '000001', '', {at:-12/05}, 'admin', null, null, '未定', 0, 0, 0);
insert into Kcgl_CpbfDetail (BFD, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, fstrProductStyle, fstr5, fstrProductUnit, fdblProductQuantity, fdblProductMoney, fstrMemo) values ('BFD' || {ym:-12} || '000001', 1, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '', '个', 50, 0, '受潮');

insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('CCP', 'CCP' || {ym:-13}, 1), ('CCP', 'CCP' || {ym:-12}, 1), ('BFD', 'BFD' || {ym:-13}, 1), ('BFD', 'BFD' || {ym:-12}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, excluded.fintSerial);
