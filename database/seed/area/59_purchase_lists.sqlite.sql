-- Demo bills of the purchase and warehouse lists' default window (simple edition), dated from the
-- day the demo company is made, so every list shows rows at once: copies of demo bills of their
-- kind under a number drawn from the counter on its day, as its window's save draws it (the
-- counter row raised by one), each through a temporary table of its own that ends with the loading session, saved open and audited through
-- the plan, so the stock movements and arrivals are what the program books. The receipt names no
-- order; the orders have arrived nothing.

create temp table t59_no (n integer, no varchar(40));
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('SOD', '2' || substr(strftime('%Y%m', 'now', 'localtime'), 3), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t59_no select 1, fstrPeriod || printf('%05d', fintSerial) from Base_BillCounter
 where fstrBillType = 'SOD' and fstrPeriod = '2' || substr(strftime('%Y%m', 'now', 'localtime'), 3);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('SOD', '2' || substr(strftime('%Y%m', 'now', 'localtime', 'start of month', '-1 month'), 3), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t59_no select 2, fstrPeriod || printf('%05d', fintSerial) from Base_BillCounter
 where fstrBillType = 'SOD' and fstrPeriod = '2' || substr(strftime('%Y%m', 'now', 'localtime', 'start of month', '-1 month'), 3);
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('RKD', 'RKD' || strftime('%Y%m', 'now', 'localtime'), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t59_no select 3, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'RKD' and fstrPeriod = 'RKD' || strftime('%Y%m', 'now', 'localtime');
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('LLD', 'LLD' || strftime('%Y%m', 'now', 'localtime'), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t59_no select 4, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'LLD' and fstrPeriod = 'LLD' || strftime('%Y%m', 'now', 'localtime');
insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values ('PKD', 'PKD' || strftime('%Y%m', 'now', 'localtime'), 1)
    on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1;
insert into t59_no select 5, fstrPeriod || printf('%06d', fintSerial) from Base_BillCounter
 where fstrBillType = 'PKD' and fstrPeriod = 'PKD' || strftime('%Y%m', 'now', 'localtime');

-- An audited purchase order of this month, nothing arrived yet (the open-line list, the register).
create temp table t59_1 as select * from StockOrderMaster where SOD = ('2' || substr({ym:-13}, 3) || '00001');
update t59_1 set SOD = (select no from t59_no where n = 1), fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fstrMemo = '本月订单(未到货)', fdatJHDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'));
update t59_1 set fstr4 = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into StockOrderMaster select * from t59_1;
create temp table t59_2 as select * from StockOrderDetail where SOD = ('2' || substr({ym:-13}, 3) || '00001');
update t59_2 set SOD = (select no from t59_no where n = 1), fdblArriveQuantity = 0;
insert into StockOrderDetail select * from t59_2;

-- An audited order of last month.
create temp table t59_3 as select * from StockOrderMaster where SOD = ('2' || substr({ym:-13}, 3) || '00002');
update t59_3 set SOD = (select no from t59_no where n = 2), fdatMakeDate = datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours'), fdatCheckDate = datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours'), fstrMemo = '上月订单(未到货)', fdatJHDate = datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours');
update t59_3 set fstr4 = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into StockOrderMaster select * from t59_3;
create temp table t59_4 as select * from StockOrderDetail where SOD = ('2' || substr({ym:-13}, 3) || '00002');
update t59_4 set SOD = (select no from t59_no where n = 2), fdblArriveQuantity = 0;
insert into StockOrderDetail select * from t59_4;

-- An audited purchase receipt of this month, not taken from an order (the receipt lists).
create temp table t59_5 as select * from IWarehouseMaster where RKD = 'RKD' || {ym:-13} || '000001';
update t59_5 set RKD = (select no from t59_no where n = 3), fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fstr3 = '', fstrMemo = '本月入库', fdatJsdate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'));
update t59_5 set fstrFk = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into IWarehouseMaster select * from t59_5;
create temp table t59_6 as select * from IWarehouseDetail where RKD = 'RKD' || {ym:-13} || '000001';
update t59_6 set RKD = (select no from t59_no where n = 3), FstrSrcId = '', FstrSrcOrder = '', fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0;
insert into IWarehouseDetail select * from t59_6;

-- An audited requisition of this month (the requisition list).
create temp table t59_8 as select * from DrawMatMaster where LLD = 'LLD' || {ym:-13} || '000001';
update t59_8 set LLD = (select no from t59_no where n = 4), fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fstr1 = '';
update t59_8 set fstrWorkPeriod = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into DrawMatMaster select * from t59_8;
create temp table t59_9 as select * from DrawMatDetail where LLD = 'LLD' || {ym:-13} || '000001';
update t59_9 set LLD = (select no from t59_no where n = 4);
insert into DrawMatDetail select * from t59_9;

-- An audited finished-goods receipt of this month (the receipt list): goods made without a ticket,
-- so it takes nothing from the demo ticket.
create temp table t59_11 as select * from ProductIWMaster where PKD = 'PKD' || {ym:-23} || '000001';
update t59_11 set PKD = (select no from t59_no where n = 5), fdatMakeDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')), fdatCheckDate = min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'));
update t59_11 set fstrWorkRatio = '未定', fbitIsCheck = 0, fstrCheckPerson = null, fdatCheckDate = null;
insert into ProductIWMaster select * from t59_11;
create temp table t59_12 as select * from ProductIWDetail where PKD = 'PKD' || {ym:-23} || '000001';
update t59_12 set PKD = (select no from t59_no where n = 5), fstr1 = '';
insert into ProductIWDetail select * from t59_12;

insert into demo_audits (kind, no, at) values
    ('SOD', (select no from t59_no where n = 1), min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))),
    ('SOD', (select no from t59_no where n = 2), datetime('now', 'localtime', 'start of month', '-1 month', '+14 days', '+10 hours')),
    ('RKD', (select no from t59_no where n = 3), min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))),
    ('LLD', (select no from t59_no where n = 4), min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours'))),
    ('PKD', (select no from t59_no where n = 5), min(datetime('now', 'localtime'), datetime('now', 'localtime', 'start of day', '+9 hours')));

drop table t59_no;
