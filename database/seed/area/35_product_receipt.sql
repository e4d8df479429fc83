-- Demo finished-goods receipts: the moon-cake ticket's first 3000 boxes received in January
-- (audited: the movement is the one the printed-items demo books, the ticket's received quantity
-- follows it) and its remaining 2000 on an open receipt. The lines are in the engine files.
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf) values ('PKD202501000001', '003', '王芳', '首批入库', '2025-01-10 16:00:00', 'admin', '2025-01-10 00:00:00', 'admin', '已审核', {true}, 0, 0);
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf) values ('PKD202511000001', '003', '王芳', '', '2025-11-25 16:00:00', 'admin', '2025-11-25 00:00:00', '', '未定', 0, 0, 0);
update Kcgl_CalcCPKc set fintOrder = 1, fstrOhID = '', fdblMoney = 10500 where fstrBillType = 'PKD' and fstrBillNo = 'PKD202501000001';
