-- Demo notes of the delivery registers' default window (full edition): an audited note of this
-- month and one of last month, dated from the day the demo company is made, so the registers and
-- their period roots list them at once. Both deliver biscuit cartons from the opening stock; they
-- are saved open and audited by the plan, which books their movements and open amounts. Each draws
-- its number from the counter on its day, as the note window's save does.
create temp table t52_no (n integer, no varchar(40));
insert into t52_no select 1, (Getmaxdjh('CKD', null, least(localtimestamp(0), localtimestamp(0)::date + time '09:00')::date)).maxdjh;
insert into t52_no select 2, (Getmaxdjh('CKD', null, (date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours')::date)).maxdjh;
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrRevPerson, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fstrxsfs, fstr8, fstr4, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblFyS, fdblWbMoney, fdblBillMoney, fdblwq2, fdblwq3)
select (select no from t52_no where n = 1), '未定', 0, 1, 0, 0, 'admin', d, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '黄小姐', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, 'RMB', 1, 'RMB', 1, '内销', '00003', '本月补货', 140, 0, 0, 0, 16.11, 0, 140, 140,
    0, 0
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '09:00') as d) t;
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrRevPerson, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fstrxsfs, fstr8, fstr4, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblFyS, fdblWbMoney, fdblBillMoney, fdblwq2, fdblwq3)
select (select no from t52_no where n = 2), '未定', 0, 0, 0, 0, 'admin', d, null, null, 'KH0001',
    '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '黄小姐', '深圳市南山区科技园南区12栋', '送货上门',
    '月结1个月,付款日期25号/月', '按日期付款', 1, 25, 'RMB', 1, 'RMB', 1, '', '00004', '上月送货', 210, 0, 0, 0, 24.16, 0, 210, 210,
    0, 0
  from (select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours' as d) t;

insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblProductPrice2, Fdbllength, fdblsl, fstrgrrz, fdblProductMoney,
    Fdbl1, Fdbljs, fdbl3, fdblfjfy, fstrProductBatch, fstrSrcType, fstrse, fstrobligate1, Fdblwidth)
select m.CKD, 1, 'KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', m.fdblBillMoney / 0.7, 0, 0.7, 0.7, 0.6194690, 13,
    'X1', m.fdblBillMoney, m.fdblBillMoney, m.fdbl5, m.fdbl5, m.fdblBillMoney - m.fdbl5, 'WX-12', '', '', 0, 0
  from OWarehouseMaster m
 where m.CKD in (select no from t52_no);

insert into demo_audits (kind, no, at)
select 'CKD', CKD, fdatMakeDate + interval '30 minutes' from OWarehouseMaster where CKD in (select no from t52_no);

-- Sign-back: the moon-cake note's acknowledgement came back unsigned and waits for its reason.
update OWarehouseMaster set fbitReply = 1, fbitwq2 = 1, fstrHZSignMan = '陈师傅', fstrhzcontent = '无签收,收货人不在'
 where CKD = 'CKD' || {ym:-13} || '000001';
insert into BzStyle (BzCode, BzName) values ('HZD', '陈师傅'), ('HZD', '刘师傅');

drop table t52_no;
