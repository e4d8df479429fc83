-- Job-ticket cost approval: the job-ticket model allowing a cost 10% over the sales amount,
-- approved by the managers' phase. Like the sales-order model it is inactive, so no ticket is
-- stopped until an administrator ticks 激活 and switches on 启用自定义审核功能. One ticket whose
-- cost went over it was handed to Admin and awaits the answer: not cost approved, it previews
-- without printing.
-- Statements end with a semicolon at the end of a line. A flag's true is written {true}.

insert into CheckMBMaster (MBD, fstrMBName, FstrMBNote, FbitJiHuo, fbitGzd, FbitChoose1, FstrItem1, FstrCode1, FstrValue1) values ('MBD000000000002', '工单成本审批', '成本超过销售金额10%的工单需经理批准', 0, {true}, {true}, '偏离成本金额(%)', '大于', '10');
insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, FstrMemo, fstr1) values ('MBD000000000002', 1, '经理审批', '', 'CPD000000000001');

insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('GZD', '4' || {ym:-22}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1)
values ('4' || {ym:-22} || '000001', '未定', '工单', 0, 0, 0, 'Admin', {at:-22/10/09:00}, null, null, 0, 0, 0, 0, 0, 'KH0002', '广州绿源茶业有限公司', '', 1500, '王芳', '菲林  印刷  覆膜  ', 0, 2, 'LY-2502', '茶叶礼盒加急');
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductName, fstrProductStyle, Fstrstatus, fstr6, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl5)
values ('4' || {ym:-22} || '000001', 1, 0, 'KH0002', '广州绿源茶业有限公司', '茶叶礼盒', '180*120*60', '自制', 'A级', 1000, '个', 1.5, 1500, {at:-22/20}, '金色专色', 0, 0, 1000);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstrMatNAME, Fstr2, fstr5, fdbl3, fdbl14, Fbit1, fbit5, fbit6, fbit7) values ('4' || {ym:-22} || '000001', 1, '盒身', '350g白卡纸', '180*120*60', '正面', 1000, 1500, 1, 1, 0, 0);
insert into WorkBillDMGx (GZD, fintOrder, fstr2, FstrGx, fstr3, fstr8, fstr1, fdbl1, fdblCostQty, fstrCostUnit, fstrBj) values ('4' || {ym:-22} || '000001', 1, '盒身', '菲林', '菲林输出', '新', '5色', 5, 5, '张', '盒身');
insert into WorkBillPGx (GZD, fintOrder, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr4, fdblCostQty, fstrCostUnit) values ('4' || {ym:-22} || '000001', 1, '盒身', '四色印刷', '海德堡四色机', '4+1', '金色专色', 2, '千印');
insert into WorkbillGx (GZD, fintOrder, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit) values ('4' || {ym:-22} || '000001', 1, '盒身', '覆膜', '光膜', '单面', '盒身', 1100, '张');
-- The rows' money and the ticket's cost, which the model compares, are worked out as the ticket is
-- made (99_bills_made.sql); its save then handed it to the approvers with the difference, and
-- Admin holds the approval message: planned after the figures, so the request is of the ticket
-- as it stands.
insert into demo_audits (kind, no, flag, who, at) values ('GZD', '4' || {ym:-22} || '000001', 'S', 'Admin', {at:-22/10/09:00});
