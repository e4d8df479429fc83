-- Demo bills of the purchase and warehouse lists' default window (simple edition), dated from the
-- day the demo company is made, so every list shows rows at once: copies of demo bills of their
-- kind under a number of the high range (900001, clear of the counters), each through a
-- temporary table of its own that ends with the loading session, saved open and audited through
-- the plan, so the stock movements and arrivals are what the program books. The receipt names no
-- order; the orders have arrived nothing.

-- An audited purchase order of this month, nothing arrived yet (the open-line list, the register).
create temp table t59_1 as select * from StockOrderMaster where SOD = ('2' || substr({ym:-13}, 3) || '00001');
update t59_1 set SOD = '2' || substr(strftime('%Y%m', 'now', 'localtime'), 3) || '90001', fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fstrMemo = '本月订单(未到货)', fdatJHDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'));
update t59_1 set fstr4 = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into StockOrderMaster select * from t59_1;
create temp table t59_2 as select * from StockOrderDetail where SOD = ('2' || substr({ym:-13}, 3) || '00001');
update t59_2 set SOD = '2' || substr(strftime('%Y%m', 'now', 'localtime'), 3) || '90001', fdblArriveQuantity = 0;
insert into StockOrderDetail select * from t59_2;

-- An audited order of last month.
create temp table t59_3 as select * from StockOrderMaster where SOD = ('2' || substr({ym:-13}, 3) || '00002');
update t59_3 set SOD = '2' || substr(strftime('%Y%m', 'now', 'localtime', 'start of month', '-1 month'), 3) || '90002', fdatMakeDate = datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours'), fdatCheckDate = datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours'), fstrMemo = '上月订单(未到货)', fdatJHDate = datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours');
update t59_3 set fstr4 = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into StockOrderMaster select * from t59_3;
create temp table t59_4 as select * from StockOrderDetail where SOD = ('2' || substr({ym:-13}, 3) || '00002');
update t59_4 set SOD = '2' || substr(strftime('%Y%m', 'now', 'localtime', 'start of month', '-1 month'), 3) || '90002', fdblArriveQuantity = 0;
insert into StockOrderDetail select * from t59_4;

-- An audited purchase receipt of this month, not taken from an order (the receipt lists).
create temp table t59_5 as select * from IWarehouseMaster where RKD = 'RKD' || {ym:-13} || '000001';
update t59_5 set RKD = 'RKD' || strftime('%Y%m', 'now', 'localtime') || '900011', fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fstr3 = '', fstrMemo = '本月入库', fdatJsdate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'));
update t59_5 set fstrFk = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into IWarehouseMaster select * from t59_5;
create temp table t59_6 as select * from IWarehouseDetail where RKD = 'RKD' || {ym:-13} || '000001';
update t59_6 set RKD = 'RKD' || strftime('%Y%m', 'now', 'localtime') || '900011', FstrSrcId = '', FstrSrcOrder = '', fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0;
insert into IWarehouseDetail select * from t59_6;

-- An audited requisition of this month (the requisition list).
create temp table t59_8 as select * from DrawMatMaster where LLD = 'LLD' || {ym:-13} || '000001';
update t59_8 set LLD = 'LLD' || strftime('%Y%m', 'now', 'localtime') || '900001', fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fstr1 = '';
update t59_8 set fstrWorkPeriod = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into DrawMatMaster select * from t59_8;
create temp table t59_9 as select * from DrawMatDetail where LLD = 'LLD' || {ym:-13} || '000001';
update t59_9 set LLD = 'LLD' || strftime('%Y%m', 'now', 'localtime') || '900001';
insert into DrawMatDetail select * from t59_9;

-- An audited finished-goods receipt of this month (the receipt list): goods made without a ticket,
-- so it takes nothing from the demo ticket.
create temp table t59_11 as select * from ProductIWMaster where PKD = 'PKD' || {ym:-23} || '000001';
update t59_11 set PKD = 'PKD' || strftime('%Y%m', 'now', 'localtime') || '900001', fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'));
update t59_11 set fstrWorkRatio = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into ProductIWMaster select * from t59_11;
create temp table t59_12 as select * from ProductIWDetail where PKD = 'PKD' || {ym:-23} || '000001';
update t59_12 set PKD = 'PKD' || strftime('%Y%m', 'now', 'localtime') || '900001', fstr1 = '';
insert into ProductIWDetail select * from t59_12;

insert into demo_audits (kind, no, at) values
    ('SOD', '2' || substr(strftime('%Y%m', 'now', 'localtime'), 3) || '90001', min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))),
    ('SOD', '2' || substr(strftime('%Y%m', 'now', 'localtime', 'start of month', '-1 month'), 3) || '90002', datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours')),
    ('RKD', 'RKD' || strftime('%Y%m', 'now', 'localtime') || '900011', min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))),
    ('LLD', 'LLD' || strftime('%Y%m', 'now', 'localtime') || '900001', min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))),
    ('PKD', 'PKD' || strftime('%Y%m', 'now', 'localtime') || '900001', min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')));
