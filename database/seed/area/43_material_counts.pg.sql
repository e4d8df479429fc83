-- Demo material counts of the raw-material store (原料仓): one of 13 months back, confirmed, found two kilos
-- of cyan ink missing and two kilos of UV varnish more than the book (confirmed through the plan, so
-- its movements are the confirmation's own, at the cost price); the next month's is loaded and counted,
-- still open. Counts are a full-edition window. A line holds what the counter found, the
-- difference to the book; the book and the count are loaded as the window loads them, from the
-- stock on the count's day (89_bills_made.sql).
insert into CheckBillMaster (PDD, fstrCheckid, fstrCheckName, fstrWarehouseID, fstrWarehouseName, fstrManualID, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstr4, fbitIsCheck, fbitPrint, fbitbillzf) values ('PDD' || {ym:-13} || '000001', '004', '赵强', '01', '原料仓', '月末盘点', {at:-13/28}, 'admin', null, null, '未定', 0, 0, 0);
insert into CheckBillMaster (PDD, fstrCheckid, fstrCheckName, fstrWarehouseID, fstrWarehouseName, fstrManualID, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstr4, fbitIsCheck, fbitPrint, fbitbillzf) values ('PDD' || {ym:-12} || '000001', '004', '赵强', '01', '原料仓', '纸板抽盘', {at:-12/10}, 'admin', null, null, '未定', 0, 0, 0);
insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstrWarehouseID, fstrWarehouseName, fstrProductBatch, fdblStockQuantity, fdblCheckQuantity, fdblYKQuantity, fstrReason, Fdbllength, fdbljs, fdblCheckJs) values ('PDD' || {ym:-13} || '000001', 1, 'YM0002', '四色油墨(青)', '', 'kg', '01', '原料仓', 'kg', null, null, -2, '', 0, null, null);
insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstrWarehouseID, fstrWarehouseName, fstrProductBatch, fdblStockQuantity, fdblCheckQuantity, fdblYKQuantity, fstrReason, Fdbllength, fdbljs, fdblCheckJs) values ('PDD' || {ym:-13} || '000001', 2, 'FL0002', 'UV光油', '', 'kg', '01', '原料仓', 'kg', null, null, 2, '', 0, null, null);
insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstrWarehouseID, fstrWarehouseName, fstrProductBatch, fdblStockQuantity, fdblCheckQuantity, fdblYKQuantity, fstrReason, Fdbllength, fdbljs, fdblCheckJs) values ('PDD' || {ym:-12} || '000001', 1, 'ZB0001', 'E瓦楞纸板', '1200*900', '张', '01', '原料仓', '张', null, null, -5, '', 0, null, null);
insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, fstrWarehouseID, fstrWarehouseName, fstrProductBatch, fdblStockQuantity, fdblCheckQuantity, fdblYKQuantity, fstrReason, Fdbllength, fdbljs, fdblCheckJs) values ('PDD' || {ym:-12} || '000001', 2, 'ZB0002', '1.5毫米灰板', '787*1092', '张', '01', '原料仓', '张', null, null, 0, '', 0, null, null);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('PDD', 'PDD' || {ym:-13}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('PDD', 'PDD' || {ym:-12}, 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = greatest(Base_BillCounter.fintSerial, 1);
insert into demo_audits (kind, no, at) values ('PDD', 'PDD' || {ym:-13} || '000001', {at:-13/28/10:00});
