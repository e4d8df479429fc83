-- A quotation pushed into a sales order (full edition): an audited quotation of the tea company
-- whose first line carries a printed part, an outsourced part and their priced process rows, and
-- the open order made from it by the push, its first line holding the quotation line's parts and
-- rows under the order's number. Numbers go on after the quotations and orders of the earlier
-- areas; the counters follow.
-- Statements end with a semicolon at the end of a line.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('BGJ', 'BGJ' || {ym:-13}, 3)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 3);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('YWD', '3' || {ym:-13}, 3)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 3);

insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fstrStatus, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstr5, fstrOfficePhotoNumber,
    fstrywyid, fstrywyName, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, fstrBaseRMBType,
    fdblBaseRMBHL, fdatJHDate, Fstrmemo, Fstr1, fstr2, fstr7, fstr10, fstrCustomerAddressName, fdbl1, fdbl2, fdbl3, fdbl4,
    fdbl5, fdblFyS, fdblWbMoney, fdbl6, fdblBillMoney, fintVersion)
values ('BGJ' || {ym:-13} || '000003', '未定', 0, 0, 0, 0, 0, 'Admin', {at:-13/24/09:30}, null, null, 'KH0002',
    '广州绿源茶业有限公司', '周先生', '020-38881234/13900139002', '020-38881235', '003', '王芳', '开票后30天付款',
    '按单据付款', 0, 30, 'RMB', 1, 'RMB', 1, {at:-12/15}, '茶叶礼盒', '30', '物流托运', '周先生',
    '广州绿源茶业有限公司', '广州市天河区天河路208号', 0, 0, 0, 0, 0, 0, 5100, 5100, 5100, 0);

insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity,
    fdblProductPrice, fdblProductMonney, Fstr2, Fstr3, Fstrmemo, Fdbl1, Fdbl2, Fdbl3, Fdbl4)
values ('BGJ' || {ym:-13} || '000003', 1, 'KH0002-' || {yymmdd:-22/10} || '-00002', '茶叶礼盒', '200*150*80', '个', 3000, 1.2, 3600,
    '【盒身】:300克白卡纸 印刷,覆膜,模切,糊盒,【内衬】:发外加工,', '礼盒模板', '内衬外发', 0, 3600, 3600, 0),
       ('BGJ' || {ym:-13} || '000003', 2, 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', 20000, 0.075, 1500, '', '', '', 0,
    1500, 0, 0);

insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, Fstr1, fstrMatNAME, Fbit1, fbitYb, fbit2, fstr5, fdbl3, fdblYsQty4,
    fdblMatQty1, fdblMatQty2, fdblYsQty3, fdblMatQty7, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblYsQty1,
    fdblYsQty2, fdbl5, Fdbl2, fdbl4, Fdbl1, fstrMemo)
values ('BGJ' || {ym:-13} || '000003', '1', '盒身', '200*150*80', '300克白卡纸', 1, 0, 0, '正面', 3000, 1, 520, 370, 1500, 2, 787, 1092,
    800, 2, 4, 0, 1440, 100, 0.07, 1, '1付单面'),
       ('BGJ' || {ym:-13} || '000003', '1', '内衬', '250*170', '', 1, 0, 0, '', 3000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    '发外加工');

insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstr2, fdbl3, fdblQty, fstrUnit,
    fdblPrice, fdblMoney, fstrbz)
values ('BGJ' || {ym:-13} || '000003', '1', 1, '盒身-正面', '印刷', '四色印刷', '按起印价+千印*(色数+专色*2)', '印刷', 0, 1, '次', 620,
    620, ''),
       ('BGJ' || {ym:-13} || '000003', '1', 2, '盒身', '覆膜', '光膜', '按印张面积', '印后', 0, 288.6, '平方米', 1.2, 346.32, ''),
       ('BGJ' || {ym:-13} || '000003', '1', 3, '盒身', '模切', '模切', '按印张数量', '印后', 0, 1500, '张', 0.08, 120, ''),
       ('BGJ' || {ym:-13} || '000003', '1', 4, '盒身', '糊盒', '糊盒', '按产品数量(分级)', '印后', 0, 3000, '个', 0.1, 300, ''),
       ('BGJ' || {ym:-13} || '000003', '1', 5, '内衬', '发外加工', '', '按加工费用*产品数', '印后', 0, 600, '', 1, 600,
    '内衬外发 加工费0.2元/个');

-- The order the push made, open: the quotation's header and lines, each line naming its
-- quotation line (fstr3, fdbl4); the remark is "基于报价单" and the quotation's serial.
insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fbitIsCg, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstrOfficePhotoNumber, fstr1,
    fstrCustomerAddressName, fstr10, fstr7, fstrJhstyle, fstr3, fstr4, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fstr2, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdatJhDate, fstrMemo, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS,
    fdblWbMoney, fdblBillMoney, fintVersion)
values ('3' || {ym:-13} || '000003', '未定', 0, 0, 0, 0, 0, 'Admin', {at:-13/25/09:00}, null, null, 'KH0002',
    '广州绿源茶业有限公司', '周先生', '020-38881234/13900139002', '020-38881235', '广州市天河区天河路208号',
    '广州绿源茶业有限公司', '周先生', '物流托运', '王芳', '003', '开票后30天付款', '按单据付款', 0, 30, 'RMB', 1, 'RMB', 1,
    {at:-12/15/10:00}, '基于报价单3', 5100, 0, 0, 0, 741.03, 0, 5100, 5100, 1);

insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrWorkBillID, fstrPrintName, fstrPrintStyle, fstrPrintUnit, fstr2,
    fstrPrintQuantity, fdblwidth, fdblPrintPrice, fdblProductPrice2, fdblbhsPrice, fdblsl, fstrgrrz, fdblMoney, fdblsf,
    fdblslMoney, fdblslRMBMoney, fdblhsPrice, fbitisSel, fstr3, fdbl4, fstrmlbh, fstrdz)
values ('3' || {ym:-13} || '000003', 1, 'KH0002-' || {yymmdd:-22/10} || '-00002', 'KH0002-' || {yymmdd:-22/10} || '-00002', '茶叶礼盒', '200*150*80', '个',
    '【盒身】:300克白卡纸 印刷,覆膜,模切,糊盒,【内衬】:发外加工,', 3000, 3000, 1.2, 1.2, 1.2, 17, 'X1', 3600, 3600, 523.08,
    523.08, 0, 0, 'BGJ' || {ym:-13} || '000003', 1, '礼盒模板', '内衬外发'),
       ('3' || {ym:-13} || '000003', 2, 'KH0002-' || {yymmdd:-22/10} || '-00001', 'KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', '', 20000, 20000, 0.075,
    0.075, 0.075, 17, 'X1', 1500, 1500, 217.95, 217.95, 0, 0, 'BGJ' || {ym:-13} || '000003', 2, '', '');

-- The first line's content, bound to the order by its save.
insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fstr1, fstrMatNAME, Fbit1, fbitYb, fbit2, fstr5, fdbl3, fdblYsQty4,
    fdblMatQty1, fdblMatQty2, fdblYsQty3, fdblMatQty7, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblYsQty1,
    fdblYsQty2, fdbl5, Fdbl2, fdbl4, Fdbl1, fstrMemo, fstrBJD, fstrBJDXh)
select '3' || {ym:-13} || '000003', '1', fstrBj, Fstr1, fstrMatNAME, Fbit1, fbitYb, fbit2, fstr5, fdbl3, fdblYsQty4, fdblMatQty1,
    fdblMatQty2, fdblYsQty3, fdblMatQty7, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblYsQty1, fdblYsQty2, fdbl5,
    Fdbl2, fdbl4, Fdbl1, fstrMemo, BGJ, fstrBjdXh
  from BJDControlGx where BGJ = 'BGJ' || {ym:-13} || '000003' and fstrBjdXh = '1';
insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fstrBJD, fstrBJDXh)
select '3' || {ym:-13} || '000003', '1', FintOrder, fstrBj, fstrGx, FstrStyle, fstr2, left(fstrbz, 100), BGJ, fstrBjdXh
  from BJDYqGx where BGJ = 'BGJ' || {ym:-13} || '000003' and fstrBjdXh = '1' order by FintOrder;

insert into demo_audits (kind, no, at, who) values ('BGJ', 'BGJ' || {ym:-13} || '000003', {at:-13/24/10:00}, 'Admin');
