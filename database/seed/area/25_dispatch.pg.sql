-- Demo dispatching: the operators and finishing machines of the shop floor (machine type JY, the
-- one the dispatch note lists), in-house finishing rows with their quantities on the finished
-- moon-cake ticket and a dispatch note of its lamination, audited (planned) while the ticket is
-- in production: its audit marks the row dispatched. The tea-label ticket's rows wait.
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, FstrXl, fstrDepart, FstrZw, fstrGX) values ('101', '马超', '男', '高中', '生产部', '操作工', '覆膜机');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, FstrXl, fstrDepart, FstrZw, fstrGX) values ('102', '黄丽', '女', '高中', '生产部', '操作工', '自动模切机');
insert into clerkinfo (fstrClerkID, fstrClerkName, Fstrobligate1, FstrXl, fstrDepart, FstrZw, fstrGX) values ('103', '周军', '男', '初中', '生产部', '操作工', '糊盒机');

insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0101', '覆膜机一号', 'JY', 1);
insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0102', '模切机一号', 'JY', 1);
insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH, fdblWageRation) values ('0103', '糊盒机一号', 'JY', 1);

-- The process rows of the finished ticket carry the cost quantity and unit typed on their panels
-- (its route stays as saved): 2500 press sheets laminated and die-cut, 5000 boxes glued, the box
-- body's four colours at 2.5 thousand impressions each and the tray's black at 1.25, four films and
-- four plates. Their money and the ticket's cost are worked out as the ticket is made
-- (89_bills_made.sql).
update WorkbillGx set fdblCostQty = 2500, fstrCostUnit = '张' where GZD = '4' || {ym:-23} || '000001' and fstrGx = '覆膜';
update WorkbillGx set fdblCostQty = 2500, fstrCostUnit = '张' where GZD = '4' || {ym:-23} || '000001' and fstrGx = '模切';
update WorkbillGx set fdblCostQty = 5000, fstrCostUnit = '个' where GZD = '4' || {ym:-23} || '000001' and fstrGx = '糊盒';
update WorkBillPGx set fdblCostQty = 10, fstrCostUnit = '千印' where GZD = '4' || {ym:-23} || '000001' and fstrBj = '盒身';
update WorkBillPGx set fdblCostQty = 1.25, fstrCostUnit = '千印' where GZD = '4' || {ym:-23} || '000001' and fstrBj = '内托';
update WorkBillDMGx set fdblCostQty = fdbl1, fstrCostUnit = case when FstrGx = '版材' then '块' else '张' end where GZD = '4' || {ym:-23} || '000001';

insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('SWK', 'SWK' || {ym:-23}, 1);
insert into Scgl_SendWorkerMaster (SWK, fstrGxName, fstrWorkerCenter, fstrMemo, fstr1, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbitPrint, fbitIsCheck, fbitbillzf)
values ('SWK' || {ym:-23} || '000001', '覆膜', '覆膜机一号', '光膜先做盒身', '未定', 'admin', {at:-23/10/16:20}, null, null, 0, 0, 0);
insert into Scgl_SendWorkerDetail (SWK, fintOrder, fstrBianHao, fstrBanCi, fstrOperator, fstrEquipment, fdblPlanQuantity, fdatCheckDate, fdatPlanStart, fstrMemo, fstr1, fstr2, fstr3, fstr4, fstr5, fdbl3, fstr6, fstr7, fstr9, fstrSrcKey)
select 'SWK' || {ym:-23} || '000001', 1, g.GZD, 'MW-2501', '马超', '覆膜机一号', 2500, {day:-23/25}, g.fdat1, '', '月饼礼盒', g.fstrBj, g.fstrStyle, g.fstrGx, '张', 2500,
       '深圳市美味食品有限公司', '350g白卡纸', '200*150*80', 'WorkbillGx:' || g.fintID
  from WorkbillGx g where g.GZD = '4' || {ym:-23} || '000001' and g.fstrGx = '覆膜';
insert into demo_audits (kind, no, at) values ('SWK', 'SWK' || {ym:-23} || '000001', {at:-23/10/16:30});
