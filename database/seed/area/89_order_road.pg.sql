-- The road a plant uses most, dated from the day the demo is made (full edition: orders and job
-- tickets are its windows): the moon-cake customer orders 3000 boxes with their box part (250g
-- board, four up), printing, lamination, die cutting and gluing forty days ago; the order is
-- audited and pushed into a job ticket the next day (the push's header and line, the order line's
-- parts, process rows and paper rows copied by the push's own function), the planner types the
-- process rows' cost quantities and the ticket is audited; two operators report lamination and
-- gluing, the boxes are received into the finished-goods store and delivered against the ticket
-- and the order. Every bill is saved open and audited through the plan; each number is drawn
-- from the counter on its bill's day, as its window's save draws it.
create temp table demo_road as
select localtimestamp(0)::date - 40 as o, localtimestamp(0)::date - 39 as t, localtimestamp(0)::date - 36 as w,
       localtimestamp(0)::date - 34 as r, localtimestamp(0)::date - 33 as n, null::varchar(40) as ywd, null::varchar(40) as gzd,
       null::varchar(40) as pkd, null::varchar(40) as ckd;
update demo_road set ywd = (Getmaxdjh('YWD', null, o)).maxdjh;
update demo_road set gzd = (Getmaxdjh('GZD', null, t)).maxdjh;
update demo_road set pkd = (Getmaxdjh('PKD', null, r)).maxdjh;
update demo_road set ckd = (Getmaxdjh('CKD', null, n)).maxdjh;

insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fbitIsCg, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstrOfficePhotoNumber, fstr1,
    fstrCustomerAddressName, fstr10, fstr7, fstrJhstyle, fstr3, fstr4, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fdatjsDate, fstr2, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdatJhDate, fstrMemo, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblFyS, fdblWbMoney, fdblBillMoney, fintVersion)
select (select ywd from demo_road), '未定', 0, 0, 0, 0, 0, 'Admin', o + time '09:00', null, null, 'KH0001',
       '深圳市美味食品有限公司', '黄小姐', '0755-26661234/13900139001', '0755-26661235', '深圳市南山区科技园南区12栋',
       '深圳市美味食品有限公司', '黄小姐', '送货上门', '李明', '002', '月结1个月,付款日期25号/月', '按日期付款', 1, 25,
       date_trunc('month', o) + interval '1 month 24 days', 'RMB', 1, 'RMB', 1, o + 10 + time '10:00', '月饼礼盒翻单', 4200, 0, 0, 0,
       610.26, 0, 4200, 4200, 0
  from demo_road;
insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintUnit, fstr1, fstr2,
    fstrPrintQuantity, fdblPrintPrice, fdblbhsPrice, fdblsl, fstrgrrz, fdblMoney, fdblsf, fdblslMoney, fdblslRMBMoney,
    fdblhsPrice, fbitisSel, fstrmlbh, fstrdz)
select (select ywd from demo_road), 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 'MB-R', '【盒身】:250克白卡纸 覆光膜,',
       3000, 1.4, 1.196581, 17, 'X1', 4200, 4200, 610.26, 610.26, 0, 0, '', ''
  from demo_road;
-- The order line's part (cut sheets of the 889*1194 board, four boxes a sheet, 750 sheets and 50
-- spoilage) and its process rows.
insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fstr1, fstrMatId, fstrMatNAME, Fbit1, fstr5, fdbl3, fdblYsQty3,
    fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, Fdbl2, fstrMemo)
select (select ywd from demo_road), '1', '盒身', '200*150*80', 'ZZ0002', '250克白卡纸', 1, '正面', 3000, 750,
       1, 889, 1194, 889, 1194, 800, 1, 4, 50, '四拼'
  from demo_road;
insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl)
select (select ywd from demo_road), '1', v.n, '盒身', v.gx, v.style, v.stage, '', 0
  from demo_road,
       (values (1, '四色印刷', '', '印刷'), (2, '覆膜', '光膜', '印后'), (3, '模切', '模切', '印后'), (4, '糊盒', '糊盒', '印后'))
       as v(n, gx, style, stage);

-- The push: the ticket's header and line from the order (the order's columns the push carries),
-- then the line's content through the push's copy.
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                            fstrCheckPerson, fdatCheckDate, fbit1, fbit2, fbit3, fbit4, FBIT5, fstrCustomerid, fstrCustomerName,
                            YWD, fdblBillMoney, fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1, fstrPrintStyle, fstr4,
                            fstrPrintUnit)
select (select gzd from demo_road), '未定', '工单', 0, 0, 0, 'admin', t + time '09:00', null, null, 0, 0, 0, 0, 1,
       'KH0001', '深圳市美味食品有限公司', (select ywd from demo_road), 4200, '李明', '印刷  覆膜  模切  糊盒  ', 0, 3,
       'MB-R', '月饼礼盒翻单', '深圳市南山区科技园南区12栋', '月结1个月,付款日期25号/月', '送货上门'
  from demo_road;
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
                             fstrProductStyle, fstr5, fstr1, fstr6, fdbl6, fdbl2, fdblYwdQty, fdblProductQuantity, fdbl5,
                             fstrproductUnit, fstrmemo, fdblProductPrice, FdblProductMoney, fstrYWD, fstrYwdXh, fstr4, fdatJhdate,
                             Fdbl1, Fdbl3)
select (select gzd from demo_road), 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒',
       '200*150*80', 'MB-R', '【盒身】:250克白卡纸 覆光膜,', 'X1', 17, 610.26, 3000, 3000, 3000, '个', '', 1.4, 4200,
       (select ywd from demo_road), '1', '黄小姐 0755-26661234/13900139001', o + 10 + time '10:00', 0, 0
  from demo_road;
select SP_Scgl_Opr_CopyGZDFromOrder((select ywd from demo_road), '1', (select gzd from demo_road))
  from demo_road;
-- The cost quantities the planner types on the process panels: four colours of 800 sheets, 800
-- sheets laminated and die cut, 3000 boxes glued (the money follows as the ticket is made).
update WorkBillPGx set fdblCostQty = 3.2, fstrCostUnit = '千印', Fstrjt = '海德堡四色机'
 where GZD = (select gzd from demo_road);
update WorkbillGx set fdblCostQty = case when fstrGx = '糊盒' then 3000 else 800 end,
                      fstrCostUnit = case when fstrGx = '糊盒' then '个' else '张' end
 where GZD = (select gzd from demo_road);

-- The operators' output of lamination and gluing at the items' piece rates, numbered on from the
-- output counter, and the ticket's reported quantities brought up to date as the output window does.
insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, fstrproductname, Fdblproductqty, Fdblqty,
                       Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, Fstr5)
select lpad(((select fintLast from WorkerQtyCounter where fintID = 1) + v.n)::text, 10, '0'), (select gzd from demo_road),
       v.id, v.name, w + v.day, v.gx, '月饼礼盒', 3000, v.qty, v.rate, v.qty * v.rate, '盒身', v.style, v.unit, v.machine, 'MB-R'
  from demo_road,
       (values (1, '261', '周磊', 0, '覆膜', '光膜', 800, 0.01, '张', '覆膜机'),
               (2, '103', '周军', 1, '糊盒', '糊盒', 3000, 0.01, '个', '糊盒机')) as v(n, id, name, day, gx, style, qty, rate, unit, machine);
update WorkerQtyCounter set fintLast = fintLast + 2 where fintID = 1;
select SP_SCGL_Opr_ClsbUpdateGzd((select gzd from demo_road), '盒身', '覆膜') from demo_road;
select SP_SCGL_Opr_ClsbUpdateGzd((select gzd from demo_road), '盒身', '糊盒') from demo_road;

-- The boxes received from the ticket, sixty cartons of fifty.
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf)
select (select pkd from demo_road), '002', '李明', '', r + time '16:00', 'admin', '未定', 0, 0, 0
  from demo_road;
insert into ProductIWDetail (PKD, fintOrder, fstr2, fstr3, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, fdblxs1,
                             Fdbl1, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbljs, Fdbl2, fstr4, fstr1, fstrWarehouseID,
                             fstrWarehouseName, fstrMemo)
select (select pkd from demo_road), 1, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒',
       '200*150*80', '个', 3000, 3000, 3000, 1.4, 4200, 60, 50, '李明', (select gzd from demo_road), '', '', ''
  from demo_road;

-- The note of all of it, against the ticket and the order line.
insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrMakePerson, fdatMakeDate,
    fstrCheckPerson, fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrSalePerson, fstr6, fstrCustomerContactName,
    fstrRevPersonTel, fstrRevPerson, fstrCustomerAddressName, fstrJhstyle, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs,
    fdatJsdate, fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fstr2, fstr3, fstr4, fdbl1, fdbl2, fdbl3, fdbl4,
    fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fdblwq2, fdblwq3)
select (select ckd from demo_road), '未定', 0, 0, 0, 0, 'admin', n + time '09:00', null, null, 'KH0001',
       '深圳市美味食品有限公司', '李明', '002', '黄小姐', '0755-26661234', '黄小姐', '深圳市南山区科技园南区12栋', '送货上门',
       '月结1个月,付款日期25号/月', '按日期付款', 1, 25, date_trunc('month', n) + interval '1 month 24 days', 'MB-R', 1, 'RMB', 1,
       (select gzd from demo_road), 'GZD', '基于工单,' || (select gzd from demo_road), 4200, 0, 0, 0,
       610.26, 0, 4200, 4200, 0, 0
  from demo_road;
insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit,
    fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblProductPrice2, Fdbllength, fdblsl, fstrgrrz, fdblProductMoney,
    Fdbl1, Fdbljs, fdbl3, fdblfjfy, fstrProductBatch, FstrSrcId, FstrSrcOrder, fstrDdId, FstrDdOrder, fstrSrcType, fstrse,
    fstrobligate1, Fdblwidth)
select (select ckd from demo_road), 1, 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 3000, 0, 1.4, 1.4,
       1.1965812, 17, 'X1', 4200, 4200, 610.26, 610.26, 3589.74, 'MB-R', (select gzd from demo_road), '1',
       (select ywd from demo_road), '1', 'GZD', 'MB-R', 0, 0
  from demo_road;

insert into demo_audits (kind, no, at)
select 'YWD', (select ywd from demo_road), o + time '10:00' from demo_road
union all select 'GZD', (select gzd from demo_road), t + time '11:00' from demo_road
union all select 'PKD', (select pkd from demo_road), r + time '16:30' from demo_road
union all select 'CKD', (select ckd from demo_road), n + time '10:00' from demo_road;
drop table demo_road;
