-- Demo job ticket with parts of every kind, open for trying the part panel: a cover printed
-- work-and-turn, a booklet text block on 157g paper, a self-adhesive label printed web on
-- material sold by area, a customer-supplied sleeve and an insert made outside, each with its
-- material rows (the paper's purchase price and amount) and a printing row; the text block also
-- has a second printing row ("内页-2") that belongs to it.
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1, fstr3)
values ('4' || {ym:-23} || '000003', '未定', '工单', 0, 0, 0, 'admin', {at:-23/22/10:15}, null, null, 0, 0, 0, 0, 1, 'KH0001', '深圳市美味食品有限公司', '', 16000, '李明', '印刷  ', 0, 0, 'MW-2502', '企业画册及配套标签', '有边料');
update Base_BillCounter set fintSerial = greatest(fintSerial, 3) where fstrBillType = 'GZD' and fstrPeriod = '4' || {ym:-23};

insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, Fstrstatus, fstr6, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl5)
values ('4' || {ym:-23} || '000003', 1, 0, 'KH0001', '深圳市美味食品有限公司', '', '企业画册', '210*285', '自制', 'A级', 2000, '本', 8, 16000, {day:-22/10}, '骑马钉', 0, 0, 2000);

insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fdbl4, fstrMemo, Fbit1, fbitYb, fbit2, fbit3, fbit4, fbit5, fbit6, fbit7, fdbl6, fdbl7, fdbl8, fdbl9, fstr3, fdbl15, fstr4, fdbl16, fdbl14)
values ('4' || {ym:-23} || '000003', 1, '封面', 1000, 4, 787, 546, 787, 1092, 515, 2, 4, 'ZZ0001', '157克双铜纸', '210*285', '双面', 30, 2000, 5.985, '1付自翻版', 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 4, 1, '左右翻', 0, '', 1, 500.31);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fdbl4, fstrMemo, Fbit1, fbitYb, fbit2, fbit3, fbit4, fbit5, fbit6, fbit7, fdbl6, fdbl7, fdbl8, fdbl9, fstr3, fdbl15, fstr4, fdbl16, fdbl14)
values ('4' || {ym:-23} || '000003', 2, '内页', 4000, 32, 787, 546, 787, 1092, 2100, 2, 8, 'ZZ0001', '157克双铜纸', '210*285', '双面', 200, 2000, 5.985, '2付正反版', 1, 1, 0, 0, 0, 1, 0, 1, 4, 2, 0, 0, '', 1, '专银', 5, 2040.09);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fdbl4, fstrMemo, Fbit1, fbitYb, fbit2, fbit3, fbit4, fbit5, fbit6, fbit7, fdbl6, fdbl7, fdbl8, fdbl9, fstr3, fdbl15, fstr4, fdbl16, fdbl14)
values ('4' || {ym:-23} || '000003', 3, '标签', 0, 0, 0, 0, 30, 500, 2, 0, 0, 'FL0001', '光膜(BOPP)', '60*40', '正面', 0, 20000, 0.24, '', 0, 0, 0, 0, 0, 1, 0, 0, 4, 1, 0, 0, '', 0, '', 2, 120);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fdbl4, fstrMemo, Fbit1, fbitYb, fbit2, fbit3, fbit4, fbit5, fbit6, fbit7, fdbl6, fdbl7, fdbl8, fdbl9, fstr3, fdbl15, fstr4, fdbl16, fdbl14)
values ('4' || {ym:-23} || '000003', 4, '封套', 500, 0, 787, 546, 787, 1092, 265, 2, 4, '', '客户来料250克白卡', '220*300', '正面', 30, 2000, 6.6, '1付正反版', 1, 0, 0, 0, 1, 1, 0, 0, 4, 1, 0, 0, '', 0, '', 2, 0);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fstrMatId, fstrMatNAME, Fstr2, fstr5, fdbl2, fdbl3, fdbl4, fstrMemo, Fbit1, fbitYb, fbit2, fbit3, fbit4, fbit5, fbit6, fbit7, fdbl6, fdbl7, fdbl8, fdbl9, fstr3, fdbl15, fstr4, fdbl16, fdbl14)
values ('4' || {ym:-23} || '000003', 5, '插页', 0, 0, 0, 0, 0, 0, 0, 0, 1, '', '', '210*285', '双面', 0, 2000, 5.985, '', 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, '', 0, 0);

insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFw, fstrProductID, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, FdblKs, Fdbl1, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblMoney)
values ('4' || {ym:-23} || '000003', 1, '封面', 0, 'ZZ0001', '157克双铜纸', '546*787', 1000, 30, '787*1092', 2, 4, 515, '张', 6800, 472.51);
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFw, fstrProductID, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, FdblKs, Fdbl1, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblMoney)
values ('4' || {ym:-23} || '000003', 2, '内页', 0, 'ZZ0001', '157克双铜纸', '546*787', 4000, 200, '787*1092', 2, 8, 2100, '张', 6800, 1926.75);
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFw, fstrProductID, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblMoney)
values ('4' || {ym:-23} || '000003', 3, '标签', 0, 'FL0001', '光膜(BOPP)', '0*0', 0, 0, '30*500', 2, '卷', 0.35, 3.5);
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFw, fstrProductID, fstrProductName, fstrSjStyle, fdblActiveQuantity, fdblSfQuantity, fstrProductStyle, FdblKs, Fdbl1, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblMoney)
values ('4' || {ym:-23} || '000003', 4, '封套', 1, '', '客户来料250克白卡', '546*787', 500, 30, '787*1092', 2, 4, 265, '张', 0, 0);

insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr7, fstr4) values ('4' || {ym:-23} || '000003', 1, 0, '封面', '自翻', '海德堡四色机', '黄品青黑', '黄品青黑', '1付自翻版');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr7, fstr4) values ('4' || {ym:-23} || '000003', 2, 0, '内页', '正反', '海德堡四色机', '黄品青黑', '黄品青黑', '第一手');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr7, fstr4) values ('4' || {ym:-23} || '000003', 3, 0, '内页-2', '正反', '海德堡四色机', '黄品青黑', '黄品青黑', '第二手');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr7, fstr4) values ('4' || {ym:-23} || '000003', 4, 0, '标签', '单面', '轮转机', '黄品青黑', '', '');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr7, fstr4) values ('4' || {ym:-23} || '000003', 5, 1, '插页', '整体发外', '', '', '', '部件整体发外');

-- The cost the save works out: here the parts' paper, no process row is priced yet.
update WorkBillMaster set fdbl1 = scgl_ticket_cost(GZD) where GZD = '4' || {ym:-23} || '000003';
