-- Demo requisitions: an issue to the moon-cake job ticket and a scrap bill, audited through the
-- plan (their audits book the stock movements at the cost price), and an open additional issue.
-- The lines are in the engine files.
insert into DrawMatMaster (LLD, fstrManualID, fstr1, fstrDrawMatId, fstrDrawMatName, FstrStockDepartName, fstrFLName, fstrMemo, fbitRedOrBlue, fdatMakedate, fstrMakePerson, fdatCheckDate, fstrWorkPeriod, fbitIsCheck, fbitPrint, fbitbillzf, fstrCheckPerson) values ('LLD' || {ym:-13} || '000001', '生产领料', '000000', '', '张师傅', '印刷车间', '刘洋', '中秋礼盒首批', 0, {at:-13/20/10:10}, 'admin', null, '未定', 0, 0, 0, null);
insert into DrawMatMaster (LLD, fstrManualID, fstr1, fstrDrawMatId, fstrDrawMatName, FstrStockDepartName, fstrFLName, fstrMemo, fbitRedOrBlue, fdatMakedate, fstrMakePerson, fdatCheckDate, fstrWorkPeriod, fbitIsCheck, fbitPrint, fbitbillzf, fstrCheckPerson) values ('LLD' || {ym:-13} || '000002', '生产补料', '000000', '', '张师傅', '印刷车间', '刘洋', '', 0, {at:-13/21/10:00}, 'admin', null, '未定', 0, 0, 0, null);
insert into DrawMatMaster (LLD, fstrManualID, fstr1, fstrDrawMatId, fstrDrawMatName, FstrStockDepartName, fstrFLName, fstrMemo, fbitRedOrBlue, fdatMakedate, fstrMakePerson, fdatCheckDate, fstrWorkPeriod, fbitIsCheck, fbitPrint, fbitbillzf, fstrCheckPerson) values ('LLD' || {ym:-13} || '000003', '材料报废', '000000', '', '李师傅', '印刷车间', '刘洋', '', 0, {at:-13/22/15:00}, 'admin', null, '未定', 0, 0, 0, null);
-- The serials go on after the demo bills.
insert into DrawMatSerial (fstrManualID, fintNext) values ('生产领料', 1);
insert into DrawMatSerial (fstrManualID, fintNext) values ('生产补料', 1);
insert into DrawMatSerial (fstrManualID, fintNext) values ('材料报废', 1);
insert into demo_audits (kind, no, at) values ('LLD', 'LLD' || {ym:-13} || '000001', {at:-13/20/10:30}), ('LLD', 'LLD' || {ym:-13} || '000003', {at:-13/22/16:00});
