-- Demo bills of the purchase and warehouse lists' default window (full edition), dated from the
-- day the demo company is made (this month, one order last month), so every list shows rows at
-- once. Each is a copy of a demo bill of its kind under a number drawn from the counter on its day,
-- as its window's save draws it, through a temporary table of its own, stored unaudited and then audited through its own audit function, so what
-- the audit books (movements, open amounts) is what the program books. The receipt names no
-- order, so the demo orders' arrivals stay as they are; the two orders have arrived nothing.

create temp table t59_no (n integer, no varchar(40));
insert into t59_no select 1, (Getmaxdjh('SOD', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 2, (Getmaxdjh('SOD', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours')::date)).maxdjh;
insert into t59_no select 3, (Getmaxdjh('RKD', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 4, (Getmaxdjh('LLD', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 5, (Getmaxdjh('LLD', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 6, (Getmaxdjh('PKD', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 7, (Getmaxdjh('PDD', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 8, (Getmaxdjh('CCP', null, localtimestamp(0)::date)).maxdjh;
insert into t59_no select 9, (Getmaxdjh('BFD', null, localtimestamp(0)::date)).maxdjh;

-- An audited purchase order of this month, nothing arrived yet (the open-line list, the register).
create temp table t59_1 as select * from StockOrderMaster where SOD = ('2' || substr({ym:-13}, 3) || '00001');
update t59_1 set SOD = (select no from t59_no where n = 1), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0, fstrMemo = '本月订单(未到货)', fdatJHDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00');
update t59_1 set fstr4 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into StockOrderMaster select * from t59_1;
create temp table t59_2 as select * from StockOrderDetail where SOD = ('2' || substr({ym:-13}, 3) || '00001');
update t59_2 set SOD = (select no from t59_no where n = 1), fdblArriveQuantity = 0;
insert into StockOrderDetail select * from t59_2;
insert into demo_audits (kind, no, at) values ('SOD', (select no from t59_no where n = 1), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- An audited order of last month.
create temp table t59_3 as select * from StockOrderMaster where SOD = ('2' || substr({ym:-13}, 3) || '00002');
update t59_3 set SOD = (select no from t59_no where n = 2), fdatMakeDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours', fdatCheckDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours', fbitIsCheck = 0, fstrMemo = '上月订单(未到货)', fdatJHDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours';
update t59_3 set fstr4 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into StockOrderMaster select * from t59_3;
create temp table t59_4 as select * from StockOrderDetail where SOD = ('2' || substr({ym:-13}, 3) || '00002');
update t59_4 set SOD = (select no from t59_no where n = 2), fdblArriveQuantity = 0;
insert into StockOrderDetail select * from t59_4;
insert into demo_audits (kind, no, at) values ('SOD', (select no from t59_no where n = 2), date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours');

-- An audited purchase receipt of this month, not taken from an order (the receipt lists).
create temp table t59_5 as select * from IWarehouseMaster where RKD = 'RKD' || {ym:-13} || '000001';
update t59_5 set RKD = (select no from t59_no where n = 3), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0, fstr3 = '', fstrMemo = '本月入库', fdatJsdate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00');
update t59_5 set fstrFk = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into IWarehouseMaster select * from t59_5;
create temp table t59_6 as select * from IWarehouseDetail where RKD = 'RKD' || {ym:-13} || '000001';
update t59_6 set RKD = (select no from t59_no where n = 3), FstrSrcId = '', FstrSrcOrder = '', fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0;
insert into IWarehouseDetail select * from t59_6;
insert into demo_audits (kind, no, at) values ('RKD', (select no from t59_no where n = 3), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- An audited requisition of this month (the requisition list).
create temp table t59_7 as select * from DrawMatMaster where LLD = 'LLD' || {ym:-13} || '000001';
update t59_7 set LLD = (select no from t59_no where n = 4), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0, fstr1 = '';
update t59_7 set fstrWorkPeriod = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into DrawMatMaster select * from t59_7;
create temp table t59_8 as select * from DrawMatDetail where LLD = 'LLD' || {ym:-13} || '000001';
update t59_8 set LLD = (select no from t59_no where n = 4);
insert into DrawMatDetail select * from t59_8;
insert into demo_audits (kind, no, at) values ('LLD', (select no from t59_no where n = 4), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- An audited material return of this month (the return list).
create temp table t59_9 as select * from DrawMatMaster where LLD = 'LLD' || {ym:-13} || '000004';
update t59_9 set LLD = (select no from t59_no where n = 5), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0, fstr1 = '';
update t59_9 set fstrWorkPeriod = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into DrawMatMaster select * from t59_9;
create temp table t59_10 as select * from DrawMatDetail where LLD = 'LLD' || {ym:-13} || '000004';
update t59_10 set LLD = (select no from t59_no where n = 5);
insert into DrawMatDetail select * from t59_10;
insert into demo_audits (kind, no, at) values ('LLD', (select no from t59_no where n = 5), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- An audited finished-goods receipt of this month (the receipt list): goods made without a ticket,
-- so it takes nothing from the demo ticket, whose receipts already hold its whole quantity.
create temp table t59_11 as select * from ProductIWMaster where PKD = 'PKD' || {ym:-23} || '000001';
update t59_11 set PKD = (select no from t59_no where n = 6), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0;
update t59_11 set fstrWorkRatio = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into ProductIWMaster select * from t59_11;
create temp table t59_12 as select * from ProductIWDetail where PKD = 'PKD' || {ym:-23} || '000001';
update t59_12 set PKD = (select no from t59_no where n = 6), fstr1 = '', fstrpjh = '';
insert into ProductIWDetail select * from t59_12;
insert into demo_audits (kind, no, at) values ('PKD', (select no from t59_no where n = 6), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- A confirmed material count of this month (the count list).
create temp table t59_13 as select * from CheckBillMaster where PDD = 'PDD' || {ym:-13} || '000001';
update t59_13 set PDD = (select no from t59_no where n = 7), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0;
update t59_13 set fstr4 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into CheckBillMaster select * from t59_13;
create temp table t59_14 as select * from CheckBillDetail where PDD = 'PDD' || {ym:-13} || '000001';
update t59_14 set PDD = (select no from t59_no where n = 7);
insert into CheckBillDetail select * from t59_14;
insert into demo_audits (kind, no, at) values ('PDD', (select no from t59_no where n = 7), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- A confirmed product count of this month (the product count list).
create temp table t59_15 as select * from Kcgl_CpPDMaster where CCP = 'CCP' || {ym:-13} || '000001';
update t59_15 set CCP = (select no from t59_no where n = 8), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0;
update t59_15 set fstrstatus = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into Kcgl_CpPDMaster select * from t59_15;
create temp table t59_16 as select * from Kcgl_CpPDDetail where CCP = 'CCP' || {ym:-13} || '000001';
update t59_16 set CCP = (select no from t59_no where n = 8);
insert into Kcgl_CpPDDetail select * from t59_16;
insert into demo_audits (kind, no, at) values ('CCP', (select no from t59_no where n = 8), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

-- An audited product scrap of this month (the scrap list).
create temp table t59_17 as select * from Kcgl_CpbfMaster where BFD = 'BFD' || {ym:-13} || '000001';
update t59_17 set BFD = (select no from t59_no where n = 9), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fdatCheckDate = least(localtimestamp(0), localtimestamp(0)::date + time '09:00'), fbitIsCheck = 0;
update t59_17 set fstrstatus = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into Kcgl_CpbfMaster select * from t59_17;
create temp table t59_18 as select * from Kcgl_CpbfDetail where BFD = 'BFD' || {ym:-13} || '000001';
update t59_18 set BFD = (select no from t59_no where n = 9);
insert into Kcgl_CpbfDetail select * from t59_18;
insert into demo_audits (kind, no, at) values ('BFD', (select no from t59_no where n = 9), least(localtimestamp(0), localtimestamp(0)::date + time '09:00'));

drop table t59_no;
