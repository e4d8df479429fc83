-- Demo production registers: a second job ticket, audited (planned) the day it was made, with
-- its die-cutting and bag gluing partly reported and its printing not started, and a ticket still
-- being made, so the output registers and the progress report have rows beside the finished
-- moon-cake box ticket. Each draws its number from the counter of its month, as a ticket's save
-- draws it.
create temp table t53_no (n integer, no varchar(40));
insert into t53_no select 1, (Getmaxdjh('GZD', null, ({at:-23/15/09:00})::date)).maxdjh;
insert into t53_no select 2, (Getmaxdjh('GZD', null, ({at:-23/15/09:00})::date)).maxdjh;
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCheckPerson, fdatCheckDate, fstrCustomerid, fstrCustomerName, fstrManualID, fdatMakeDate, fstrMakePerson, fstrPrintName) select (select no from t53_no where n = 1), '未定', '工单', 0, null, null, fstrCustomerid, fstrCustomerName, 'MW-2553', {at:-23/15}, 'Admin', fstrPrintName from WorkBillMaster where GZD = '4' || {ym:-23} || '000001';
insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductName, fstrProductStyle, fdblYwdQty, fdblProductQuantity, fstrproductUnit, fdatJhdate) select (select no from t53_no where n = 1), 1, fstrCustomerid, fstrCustomerName, '礼品手提袋', '300x250x90', 4000, 4000, '个', {at:-22/10} from WorkBillMaster where GZD = '4' || {ym:-23} || '000001';
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstr5, Fbit1, fbit5, fbit6, fbit7) values ((select no from t53_no where n = 1), 1, '袋身', '正面', 1, 1, 0, 0);
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, fdblCostQty, fstrCostUnit, fdblCostMoney) values ((select no from t53_no where n = 1), 1, 0, '袋身', '四色', '海德堡四色机', 2200, '千印', 660);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ((select no from t53_no where n = 1), 1, 0, '糊袋', '手工', '', 4000, '个', 120, '袋身');
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ((select no from t53_no where n = 1), 2, 0, '模切', '普通', '', 4000, '个', 80, '袋身');
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000053', (select no from t53_no where n = 1), '261', '周磊', {day:-23/20}, '糊袋', '礼品手提袋', 4000, 120, 1500, 0.03, 45, '袋身', '手工', '个', '', 'MW-2553');
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000054', (select no from t53_no where n = 1), '262', '吴敏', {day:-23/21}, '模切', '礼品手提袋', 4000, 80, 2000, 0, 0, '袋身', '普通', '个', '自动模切机', 'MW-2553');
update WorkerQtyCounter set fintLast = greatest(fintLast, 54) where fintID = 1;
select SP_SCGL_Opr_ClsbUpdateGzd((select no from t53_no where n = 1), '袋身', '糊袋');
select SP_SCGL_Opr_ClsbUpdateGzd((select no from t53_no where n = 1), '袋身', '模切');
-- A ticket still being made (not audited): its printing partly reported shows "生产中" with the
-- percent of each process.
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, fstrManualID, fdatMakeDate, fstrMakePerson, fstrPrintName) select (select no from t53_no where n = 2), '未定', '工单', 0, fstrCustomerid, fstrCustomerName, 'MW-2554', {at:-23/16}, 'Admin', fstrPrintName from WorkBillMaster where GZD = '4' || {ym:-23} || '000001';
insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductName, fstrProductStyle, fdblYwdQty, fdblProductQuantity, fstrproductUnit, fdatJhdate) select (select no from t53_no where n = 2), 1, fstrCustomerid, fstrCustomerName, '产品说明书', '210x285', 6000, 6000, '张', {at:-22/12} from WorkBillMaster where GZD = '4' || {ym:-23} || '000001';
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstr5, Fbit1, fbit5, fbit6, fbit7) values ((select no from t53_no where n = 2), 1, '正文', '正面', 1, 1, 0, 0);
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, fdblCostQty, fstrCostUnit, fdblCostMoney) values ((select no from t53_no where n = 2), 1, 0, '正文', '双色', '海德堡四色机', 3200, '千印', 320);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ((select no from t53_no where n = 2), 1, 0, '折页', '三折', '', 6000, '张', 60, '正文');
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000055', (select no from t53_no where n = 2), '263', '郑浩', {day:-23/22}, '印刷', '产品说明书', 3200, 320, 800, 0.02, 16, '正文', '双色', '千印', '海德堡四色机', 'MW-2554');
update WorkerQtyCounter set fintLast = greatest(fintLast, 55) where fintID = 1;
select SP_SCGL_Opr_ClsbUpdateGzd((select no from t53_no where n = 2), '正文', '印刷');
-- The tickets' route text and count of named rows, as a save of their rows leaves them.
update WorkBillMaster set fstrFlow = '印刷  糊袋  模切  ', fdbl2 = 2 where GZD = (select no from t53_no where n = 1);
update WorkBillMaster set fstrFlow = '印刷  折页  ', fdbl2 = 1 where GZD = (select no from t53_no where n = 2);
-- The cost each save works out from the process rows; the first ticket's audit.
update WorkBillMaster set fdbl1 = scgl_ticket_cost(GZD) where GZD in ((select no from t53_no where n = 1), (select no from t53_no where n = 2));
insert into demo_audits (kind, no, who, at) values ('GZD', (select no from t53_no where n = 1), 'Admin', {at:-23/15/18:00});
drop table t53_no;
