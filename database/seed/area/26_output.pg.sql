-- Demo output report: the press and finishing operators and one report of its lamination by two operators at the
-- piece rate of "覆膜 光膜" (0.01 per sheet), with the ticket's reported quantity brought up to date.
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('261', '周磊', '男', '已婚', '高中', 3600, '生产部', '覆膜机长', '覆膜机');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('262', '吴敏', '女', '未婚', '中专', 3200, '生产部', '模切工', '自动模切机');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, Fstrsfjh, FstrXl, Fdbljbgz, fstrDepart, FstrZw, fstrGX) values ('263', '郑浩', '男', '已婚', '高中', 3400, '生产部', '印刷机长', '海德堡四色机');


insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000001', '4' || {ym:-23} || '000001', '261', '周磊', {day:-23/11}, '覆膜', '月饼礼盒', 2500, 1500, 0.01, 15, '盒身', '光膜', '张', '覆膜机', 'MW-2501');
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5) values ('0000000002', '4' || {ym:-23} || '000001', '004', '赵强', {day:-23/11}, '覆膜', '月饼礼盒', 2500, 1000, 0.01, 10, '盒身', '光膜', '张', '覆膜机', 'MW-2501');
update WorkerQtyCounter set fintLast = 2 where fintID = 1;
select SP_SCGL_Opr_ClsbUpdateGzd('4' || {ym:-23} || '000001', '盒身', '覆膜');
