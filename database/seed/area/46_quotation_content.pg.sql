-- Demo content of quotation lines (full edition): an open quotation of the direct customer KH0001
-- whose lines hold a booklet with its cover, a web label, a corrugated carton and an outsourced
-- bag, each part with its figures and priced process rows. The amounts are worked out by hand
-- from the demo price list (customer class 普通直接客户, so the fdblPrice1 column):
--   内页  CTP版 按色数*付数 4 colours x 2 plate sets x 75 = 600; 胶装 按P数*产品数 16 x 2000 x 0.018 = 576
--   封面  CTP版 4 x 1 x 75 = 300
--   标签  PS版 按色数*付数 4 x 1 x 42 = 168
--   箱面  对裱 按印张面积*印张数 0.52 m x 0.37 m x 1000 sheets x 0.28 = 53.872, below the minimum 100
--   袋身  outsourced: processing cost 0.8 x 1000 bags = 800
-- Line amount = material cost of the parts + the rows' amounts, rounded to whole numbers; the
-- comparison amount the material cost + the rows' comparison amounts (none for the outsourced row).
-- Statements end with a semicolon at the end of a line.
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('BGJ', 'BGJ' || {ym:-13}, 4)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 4);

insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fstrStatus, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstr5, fstrOfficePhotoNumber,
    fstrywyid, fstrywyName, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, fstrBaseRMBType,
    fdblBaseRMBHL, fdatJHDate, Fstrmemo, Fstr1, fdblWbMoney, fdbl6, fdblBillMoney, fintVersion)
values ('BGJ' || {ym:-13} || '000004', '未定', 0, 0, 0, 0, 0, 'Admin', {at:-13/24}, null, null, 'KH0001',
    '深圳市美味食品有限公司', '黄小姐', '0755-26661234/13900139001', '0755-26661235', '002', '李明',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, 'RMB', 1, 'RMB', 1, {at:-12/15}, '年底宣传品', '30',
    5744, 4944, 5744, 0);

insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity,
    fdblProductPrice, fdblProductMonney, Fstr2, Fstr3, Fdbl1, Fdbl2, Fdbl3, Fdbl4)
values ('BGJ' || {ym:-13} || '000004', 1, '', '企业画册', '210*285', '本', 2000, 1.888, 3776,
    '【内页】:80双胶 CTP,JZ,【封面】:80双胶 CTP,', '', 0, 3776, 3776, 0),
       ('BGJ' || {ym:-13} || '000004', 2, '', '不干胶标签', '80*50', '张', 10000, 0.0168, 168, '【标签】:铜版不干胶 PS,', '', 0, 168, 168, 0),
       ('BGJ' || {ym:-13} || '000004', 3, '', '彩箱', '520*370', '个', 1000, 1, 1000, '【箱面】:80双胶 [瓦楞:E瓦楞纸板] DB,', '', 0, 1000,
    1000, 0),
       ('BGJ' || {ym:-13} || '000004', 4, '', '手提袋', '300*400', '个', 1000, 0.8, 800, '【袋身】: ', '', 0, 0, 800, 0);

-- Parts: 内页 a booklet of 16 pages, 8 pages a side, on 4 cuts of 787 x 1092; 封面 offset, 2 up;
-- 标签 web, 8 across the 30 cm web and 10 along the feed; 箱面 offset on E flute board; 袋身 outsourced.
insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, Fstr1, fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, fstr5,
    fdbl3, fdbl9, fdblYsQty4, fdblMatQty2, fdblMatQty1, fdblYsQty3, fdblMatQty7, fdblMatQty3, fdblMatQty4, fdblMatQty5,
    fdblMatQty6, fstr6, fstr7, fdbl17, fdbl18, fdblMatQty8, fdblYsQty1, fdblYsQty2, fdbl5, Fdbl2, fdbl8, fdbl10, fdbl11, fdbl12,
    fdbl13, fdbl4, Fdbl1, fdbl6, fdbl7, fstrMemo)
values ('BGJ' || {ym:-13} || '000004', '1', '内页', '210*285', 'ZZ0005', '80克双胶纸', 1, 1, 1, 0, 0, '双面', 2000, 1, 16, 520, 370, 2000, 8,
    787, 1092, 525, 4, '', '', 0, 0, 0, 4, 0, 1800, 100, 0, 0, 0, 0, 0, 0.05985, 2, 2, 0, '1付正反版,1付正反版'),
       ('BGJ' || {ym:-13} || '000004', '1', '封面', '210*285', 'ZZ0005', '80克双胶纸', 1, 0, 1, 0, 0, '双面', 2000, 1, 2, 520, 370, 1000, 2,
    787, 1092, 263, 4, '', '', 0, 0, 0, 4, 0, 500, 50, 0, 0, 0, 0, 0, 0.05985, 1, 0, 1, '1付自翻版'),
       ('BGJ' || {ym:-13} || '000004', '2', '标签', '80*50', 'ZZ0006', '铜版不干胶', 0, 0, 0, 0, 0, '正面', 10000, 1, 1, 30, 5, 125, 80, 30,
    63, 1, 1, '', '', 0, 0, 0, 4, 0, 0, 0, 0, 30, 8, 5, 10, 0.004, 1, 1, 0, '1付单面'),
       ('BGJ' || {ym:-13} || '000004', '3', '箱面', '520*370', 'ZZ0005', '80克双胶纸', 1, 0, 0, 0, 0, '正面', 1000, 1, 1, 520, 370, 1000, 1, 787,
    1092, 263, 4, 'ZB0001', 'E瓦楞纸板', 52, 37, 263, 4, 0, 900, 50, 0, 0, 0, 0, 0, 0.1924, 1, 1, 0, '1付单面'),
       ('BGJ' || {ym:-13} || '000004', '4', '袋身', '300*400', '', '', 1, 0, 0, 1, 0, '双面', 1000, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 0,
    0, 0, 0, 0, 0, 0.8, 0, 0, 0, 0, 0.12, 1, 0, 0, '');

insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstr2, fstr3, fdbl3, fdblQty, fstrUnit,
    fdblPrice, fdblMoney, fdbl1, fdbl2, fdbl4)
values ('BGJ' || {ym:-13} || '000004', '1', 1, '内页-双面', '版材', 'CTP版', '按色数*付数', '印前', '[按色数4*付数2]', 0, 8, '块', 75, 600,
    75, 600, 8),
       ('BGJ' || {ym:-13} || '000004', '1', 2, '内页-双面', '装订', '胶装', '按P数*产品数', '印后', '[按P数16*产品数2000]', 0, 32000, 'P',
    0.018, 576, 0.018, 576, 2000),
       ('BGJ' || {ym:-13} || '000004', '1', 3, '封面-双面', '版材', 'CTP版', '按色数*付数', '印前', '[按色数4*付数1]', 0, 4, '块', 75, 300,
    75, 300, 4),
       ('BGJ' || {ym:-13} || '000004', '2', 1, '标签-正面', '版材', 'PS版', '按色数*付数', '印前', '[按色数4*付数1]', 0, 4, '块', 42, 168, 42,
    168, 4),
       ('BGJ' || {ym:-13} || '000004', '3', 1, '箱面-正面', '裱纸', '对裱', '按印张面积*印张数', '印后', '[按印张面积0.1924*印张数1000]', 0,
    192.4, '张', 0.28, 100, 0.28, 100, 1000),
       ('BGJ' || {ym:-13} || '000004', '4', 1, '袋身-双面', '发外加工', '', '按加工费用*产品数', '印刷', '[按加工费用0.8*产品数1000]', 0, 800,
    '', 1, 800, 0, 0, 0);
