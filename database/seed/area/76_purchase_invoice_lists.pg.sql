-- Demo bills of the purchase invoice and return lists' default window (full edition only), dated
-- from the day the demo company is made, copied under numbers drawn from the counter on their days,
-- as their windows' saves draw them, through temporary tables and audited through their own audit functions, so
-- what the audits book (invoiced and returned quantities, open amounts, movements) is what the
-- program books. A paper receipt of last month at a higher price, invoiced last month and partly
-- returned last month and this month; an invoice of this month of the paper of this month's demo
-- receipt (two buyers). The open demo invoice and return stay unaudited.

create temp table t76_no (n integer, no varchar(40));
insert into t76_no select 1, (Getmaxdjh('RKD', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '19 days 9 hours')::date)).maxdjh;
insert into t76_no select 2, (Getmaxdjh('RIW', null, least(localtimestamp(0), localtimestamp(0)::date + time '14:00')::date)).maxdjh;
insert into t76_no select 3, (Getmaxdjh('RIW', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '24 days 15 hours')::date)).maxdjh;
-- This month's paper receipt of the purchase lists (59_purchase_lists).
insert into t76_no select 4, RKD from IWarehouseMaster where fstrMemo = '本月入库' and fdatMakeDate >= date_trunc('month', localtimestamp(0));

-- A purchase receipt of last month (the price query's last month's quantity and a previous price
-- 5% above this month's): a copy of the paper receipt of thirteen months back (serial 2) at 6510 the ton.
create temp table t76_9 as select * from IWarehouseMaster where RKD = 'RKD' || {ym:-13} || '000002';
update t76_9 set RKD = (select no from t76_no where n = 1), fdatMakeDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '19 days 9 hours', fdatCheckDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '19 days 9 hours', fdatJsdate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '19 days 9 hours', fbitIsCheck = 0, fstr3 = '', fstrMemo = '上月入库', fdbl1 = 1790.32, fdbl5 = 260.13, fdblWbMoney = 1790.32, fdblBillMoney = 1790.32;
update t76_9 set fstrFk = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into IWarehouseMaster select * from t76_9;
create temp table t76_10 as select * from IWarehouseDetail where RKD = 'RKD' || {ym:-13} || '000002';
update t76_10 set RKD = (select no from t76_no where n = 1), FstrSrcId = '', FstrSrcOrder = '', fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, fdblxs2 = 0, fdblhsPrice = 6510, fdblProductPrice = 6510, fdblProductPrice2 = 6510, fdblbhsPrice = 5564.102564, fdblProductMoney = 1790.32, fdblWBMoney = 1790.32, fdblslMoney = 260.13, fdblslRMBMoney = 260.13;
insert into IWarehouseDetail select * from t76_10;
insert into demo_audits (kind, no, at) values ('RKD', (select no from t76_no where n = 1), date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '19 days 9 hours');

-- Invoice of this month: the paper line of this month's receipt, buyer 陈静; a material invoice,
-- so it names no fee apportionment.
create temp table t76_1 as select * from Cggl_CgglFareMaster where CFD = 'CFD' || {ym:-12} || '000002';
update t76_1 set CFD = (Getmaxdjh('CFD', null, least(localtimestamp(0), localtimestamp(0)::date + time '10:00')::date)).maxdjh, fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '10:00'), fdatjsDate = least(localtimestamp(0), localtimestamp(0)::date + time '10:00'), fbitIsCheck = 0, fstr5 = '未定', fstrCGD = 'FP-' || to_char(localtimestamp(0), 'YYMM') || '-001', fstr1 = '', fstrMemo = '本月发票', fdbl1 = 2131.33, fdbl5 = 309.68, fdblWbMoney = 2131.33, fdblBillMoney = 2131.33;
update t76_1 set fstr5 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into Cggl_CgglFareMaster select * from t76_1;
create temp table t76_2 as select * from Cggl_CgglFareDetail where CFD = 'CFD' || {ym:-12} || '000002' and fintOrder = 1;
update t76_2 set CFD = (select CFD from t76_1), fstrSrcId = (select no from t76_no where n = 4);
insert into Cggl_CgglFareDetail select * from t76_2;
insert into demo_audits (kind, no, at) values ('CFD', (select CFD from t76_1), least(localtimestamp(0), localtimestamp(0)::date + time '10:00'));

-- Invoice of last month: last month's paper receipt, buyer 王强, no apportionment.
create temp table t76_3 as select * from Cggl_CgglFareMaster where CFD = 'CFD' || {ym:-12} || '000001';
update t76_3 set CFD = (Getmaxdjh('CFD', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '21 days 11 hours')::date)).maxdjh, fdatMakeDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '21 days 11 hours', fdatjsDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '21 days 11 hours', fbitIsCheck = 0, fstr5 = '未定', fstrCheckPerson = null, fdatCheckDate = null, fstrCGD = 'FP-' || to_char(localtimestamp(0), 'YYMM') || '-002', fstr2 = '王强', fstr1 = '', fstrMemo = '上月发票', fdbl1 = 1790.32, fdbl5 = 260.13, fdblWbMoney = 1790.32, fdblBillMoney = 1790.32, fdblwqje1 = 0;
update t76_3 set fstr5 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into Cggl_CgglFareMaster select * from t76_3;
create temp table t76_4 as select * from Cggl_CgglFareDetail where CFD = 'CFD' || {ym:-12} || '000001';
update t76_4 set CFD = (select CFD from t76_3), fstrSrcId = (select no from t76_no where n = 1), fdblhsPrice = 6510, fdblProductPrice = 6510, fdblProductPrice2 = 6510, fdblbhsPrice = 5564.102564, fdblProductMoney = 1790.32, fdblWbMoney = 1790.32, fdblslMoney = 260.13, fdblslRMBMoney = 260.13, fdbl2 = 1530.19, fdbl3 = 1530.19;
insert into Cggl_CgglFareDetail select * from t76_4;
insert into demo_audits (kind, no, at) values ('CFD', (select CFD from t76_3), date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '21 days 11 hours');

-- Return of this month: 500 sheets of last month's paper receipt (as the open demo return of thirteen
-- months back, found by its supplier, its month and its paper).
create temp table t76_open as
select m.RIW from REIWarehouseMaster m
 where m.fstrSupplyID = 'ZZ0002' and m.RIW like '6' || {ym:-13} || '%'
   and exists (select 1 from REIWarehouseDetail d where d.RIW = m.RIW and d.fstrProductID = 'ZZ0005');
create temp table t76_5 as select * from REIWarehouseMaster where RIW = (select RIW from t76_open);
update t76_5 set RIW = (select no from t76_no where n = 2), fdatMakeDate = least(localtimestamp(0), localtimestamp(0)::date + time '14:00'), fdatJsdate = least(localtimestamp(0), localtimestamp(0)::date + time '14:00'), fbitIsCheck = 0, fstr4 = '未定', fstrSrcId = (select no from t76_no where n = 1), fstrMemo = '本月退货';
update t76_5 set fstr4 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into REIWarehouseMaster select * from t76_5;
create temp table t76_6 as select * from REIWarehouseDetail where RIW = (select RIW from t76_open);
update t76_6 set RIW = (select no from t76_no where n = 2), fstrSrcId = (select no from t76_no where n = 1), fstrSrcIdOrder = '1';
insert into REIWarehouseDetail select * from t76_6;
insert into demo_audits (kind, no, at) values ('RIW', (select no from t76_no where n = 2), least(localtimestamp(0), localtimestamp(0)::date + time '14:00'));

-- Return of last month: another 500 sheets of that receipt, five days after it, buyer 王强.
create temp table t76_7 as select * from REIWarehouseMaster where RIW = (select RIW from t76_open);
update t76_7 set RIW = (select no from t76_no where n = 3), fdatMakeDate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '24 days 15 hours', fdatJsdate = date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '24 days 15 hours', fbitIsCheck = 0, fstr4 = '未定', fstr1 = '王强', fstrSrcId = (select no from t76_no where n = 1), fstrMemo = '上月退货';
update t76_7 set fstr4 = '未定', fstrCheckPerson = null, fdatCheckDate = null;
insert into REIWarehouseMaster select * from t76_7;
create temp table t76_8 as select * from REIWarehouseDetail where RIW = (select RIW from t76_open);
update t76_8 set RIW = (select no from t76_no where n = 3), fstrSrcId = (select no from t76_no where n = 1), fstrSrcIdOrder = '1';
insert into REIWarehouseDetail select * from t76_8;
insert into demo_audits (kind, no, at) values ('RIW', (select no from t76_no where n = 3), date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '24 days 15 hours');

drop table t76_open, t76_no, t76_1, t76_2, t76_3, t76_4, t76_5, t76_6, t76_7, t76_8, t76_9, t76_10;
