-- Demo quotations (full edition): customers of the two VIP classes beside the demo company's
-- direct and indirect customers, an audited quotation whose first line carries parts and process
-- rows priced by the costing library (its amount is their total for the line quantity), and an
-- open quotation. Numbers of an earlier month; the counter row goes on after them.
-- Statements end with a semicolon at the end of a line.
insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrenglish, fstrBbtype,
    fstrCustomerContactName, fstOfficePhotoNumber, fstShoujiNumber, fstrFxNumber, Fstrobligate1, Fstrobligate2,
    fstrPaymentCondition, fintDate, Fstrfymc, fdbl4, fdblwarningMoney, Fstr1)
values ('KH0003', '0001', '客户', '佛山嘉华家居有限公司', '嘉华家居', '人民币', '陈先生', '0757-82221234', '13900139003',
    '0757-82221235', '002', '李明', '现结', 0, '按单据付款', 0, 0, 'VIP间接客户');
insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrenglish, fstrBbtype,
    fstrCustomerContactName, fstOfficePhotoNumber, fstShoujiNumber, fstrFxNumber, Fstrobligate1, Fstrobligate2,
    fstrPaymentCondition, fintDate, Fstrfymc, fdbl4, fdblwarningMoney, Fstr1)
values ('KH0004', '0001', '客户', '珠海海韵酒业有限公司', '海韵酒业', '人民币', '林小姐', '', '13900139004',
    '0756-36661235', '003', '王芳', '开票后30天付款', 30, '按单据付款', 0, 0, 'VIP金卡客户');

insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('BGJ', 'BGJ' || {ym:-13}, 2)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 2);

insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fstrStatus, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstr5, fstrOfficePhotoNumber,
    fstrywyid, fstrywyName, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, fstrBaseRMBType,
    fdblBaseRMBHL, fdatJHDate, Fstrmemo, Fstr1, fdblWbMoney, fdbl6, fdblBillMoney, fintVersion)
values ('BGJ' || {ym:-13} || '000001', '未定', 0, 0, 0, 0, 0, 'Admin', {day:-13/03}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '黄小姐', '0755-26661234/13900139001', '0755-26661235', '002', '李明',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, 'RMB', 1, 'RMB', 1, {day:-13/20}, '中秋礼盒', '30',
    4067, 4067, 4067, 0),
       ('BGJ' || {ym:-13} || '000002', '未定', 0, 0, 0, 0, 0, 'Admin', {day:-13/21}, null, null, 'KH0004',
    '珠海海韵酒业有限公司', '林小姐', '13900139004', '0756-36661235', '003', '王芳', '开票后30天付款', '按单据付款', 0, 30,
    'RMB', 1, 'RMB', 1, {day:-12/10}, '', '15', 1500, 1500, 1500, 0);

insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity,
    fdblProductPrice, fdblProductMonney, Fstr2, Fstr3, Fdbl1, Fdbl2, Fdbl3, Fdbl4, fdblProductQuantity1, fdblProductPrice1,
    fdblProductMonney1, fdblProductQuantity2, fdblProductQuantity3)
values ('BGJ' || {ym:-13} || '000001', 1, '250101-00001', '彩盒', '200*150*80', '个', 5000, 0.6334, 3167,
    '【盒身】:250克白卡纸 SS,GM,MQ,HH,', '茶叶礼盒', 0, 3167, 3167, 0, 10000, 0.6258, 6258, 20000, null),
       ('BGJ' || {ym:-13} || '000001', 2, '250101-00002', 'A4彩页', '210*297', '张', 2000, 0.45, 900, '', 'A4彩页', 0, 900, 0, 0,
    null, null, null, null, null),
       ('BGJ' || {ym:-13} || '000002', 1, '250101-00003', '瓦楞纸箱', '400*300*250', '个', 1000, 1.5, 1500, '', '', 0, 1500, 0, 0,
    null, null, null, null, null);

insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, Fstr1, fstrMatNAME, Fbit1, fbitYb, fbit2, fstr5, fdbl3, fdblYsQty4,
    fdblMatQty1, fdblMatQty2, fdblYsQty3, fdblMatQty7, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblYsQty1,
    fdblYsQty2, fdbl5, Fdbl2, fdbl4, Fdbl1, fstrMemo)
values ('BGJ' || {ym:-13} || '000001', '1', '盒身', '200*150*80', '250克白卡纸', 1, 0, 0, '正面', 5000, 1, 520, 370, 2600, 2, 787, 1092,
    1350, 2, 4, 0, 1890, 100, 0.05, 1, '1付单面');

insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstr2, fdbl3)
values ('BGJ' || {ym:-13} || '000001', '1', 1, '盒身-正面', '印刷', '四色印刷', '按起印价+千印*(色数+专色*2)', '印刷', 0),
       ('BGJ' || {ym:-13} || '000001', '1', 2, '盒身', '覆膜', '光膜', '按印张面积', '印后', 0),
       ('BGJ' || {ym:-13} || '000001', '1', 3, '盒身', '模切', '模切', '按印张数量', '印后', 0),
       ('BGJ' || {ym:-13} || '000001', '1', 4, '盒身', '糊盒', '糊盒', '按产品数量(分级)', '印后', 0);

insert into demo_audits (kind, no, at, who) values ('BGJ', 'BGJ' || {ym:-13} || '000001', {at:-13/03/10:00}, 'Admin');
