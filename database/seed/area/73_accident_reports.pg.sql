-- Demo quality accident reports on the moon-cake box ticket and the tea proof, the report counter
-- after them; and the style-size quantities of the moon-cake box (styles 红 and 金, three sizes).
insert into Scgl_FaultReport (FRN, fstrTechnicBillNo, fstrNames, fstrFaultReason, fdblMoneyLost, fstrRespDept, fstrRespPerson, fstrPunish, fstrRectify, fstrReportPerson, fdatReportTime, fstrRemark, fstrMakePerson, fdatMakeDate, fbitIsCheck, fbitPrint)
values ('000000', '4' || {ym:-23} || '000001', '月饼礼盒', '盒身覆膜起泡 300 张', 450, '生产部', '周磊', '罚款 100 元', '调整覆膜温度，首件检验后再开机', '郑浩', {at:-23/16}, '', 'admin', {at:-23/16}, 0, 1);
insert into Scgl_FaultReport (FRN, fstrTechnicBillNo, fstrNames, fstrFaultReason, fdblMoneyLost, fstrRespDept, fstrRespPerson, fstrPunish, fstrRectify, fstrReportPerson, fdatReportTime, fstrRemark, fstrMakePerson, fdatMakeDate, fbitIsCheck, fbitPrint)
values ('000001', '4' || {ym:-23} || '000002', '茶叶礼盒', '打样色差，客户退回重打', 120.5, '生产部', '郑浩', '警告', '按客户色稿调墨，签样后印刷', '吴敏', {at:-23/22}, '', 'admin', {at:-23/22}, 0, 0);
update Scgl_FaultReportCounter set fintLast = greatest(fintLast, 1) where fintID = 1;

insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values ('KH0001-' || {yymmdd:-23/5} || '-00001', '红', '大', 500);
insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values ('KH0001-' || {yymmdd:-23/5} || '-00001', '红', '中', 800);
insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values ('KH0001-' || {yymmdd:-23/5} || '-00001', '红', '小', 300);
insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values ('KH0001-' || {yymmdd:-23/5} || '-00001', '金', '大', 200);
insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values ('KH0001-' || {yymmdd:-23/5} || '-00001', '金', '中', 400);

-- Output of the days before the demo is made, so the output statistics of the login month list it.
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000073', '4' || {ym:-23} || '000001', '263', '郑浩', current_date - 1, '印刷', '月饼礼盒', 5000, 0, 2500, 0.02, 50, '盒身', '四色', '张', '海德堡四色机', 'MW-2501');
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000074', '4' || {ym:-23} || '000001', '261', '周磊', current_date, '覆膜', '月饼礼盒', 2500, 0, 2400, 0.01, 24, '盒身', '光膜', '张', '覆膜机', 'MW-2501');
update WorkerQtyCounter set fintLast = greatest(fintLast, 74) where fintID = 1;
-- The output window's save brings each reported process row's quantity up to date.
select SP_SCGL_Opr_ClsbUpdateGzd('4' || {ym:-23} || '000001', '盒身', '印刷');
select SP_SCGL_Opr_ClsbUpdateGzd('4' || {ym:-23} || '000001', '盒身', '覆膜');
