-- Approvals: one phase with Admin as its approver and one sales-order model for
-- orders above 100000 yuan. The model is inactive, so no demo bill is stopped
-- for approval until an administrator ticks 激活.
insert into CheckProcessMaster (CPD, fstrProcessName, FstrProcessDescribe, FdblNeedPeople) values ('CPD000000000001', '经理审批', '销售经理批准大额订单', 1);
insert into CheckProcessDetail (CPD, fintOrder, fstrUserName, FstrDepartment, fstr1) values ('CPD000000000001', 1, 'Admin', '', '1');
insert into CheckMBMaster (MBD, fstrMBName, FstrMBNote, FbitJiHuo, FbitSellOrder, FbitChoose4, FstrItem1, FstrItem2, FstrItem3, FstrItem4, FstrItem5, FstrItem6, FstrCode4, FstrValue4) values ('MBD000000000001', '大额销售订单', '单据总额超过十万元的销售订单需经理批准', 0, {true}, {true}, '偏离信用限额(元)', '偏离报价(%)', '单据折扣(%)', '单据总额(元)', '偏离最近销售价(%)', '特种客户,需要审核', '大于', '100000');
insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, FstrMemo, fstr1) values ('MBD000000000001', 1, '经理审批', '', 'CPD000000000001');
