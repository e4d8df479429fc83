-- Demo rows of the purchase plan and the internal cooperation notes (full-edition windows), dated
-- from the day the demo company is made so the plan's "本月单据" lists them at once: a job ticket
-- not yet audited that needs paper and board in its material rows and laminating film in a
-- post-press row, and two cooperation notes of this month, one audited (planned) and one open.
-- Each draws its number from the counter, as its window's save does.
create temp table t57_no (n integer, no varchar(40));
insert into t57_no select 1, (Getmaxdjh('GZD', null, localtimestamp(0)::date)).maxdjh;
insert into t57_no select 2, (Getmaxdjh('XZD', null, localtimestamp(0)::date)).maxdjh;
insert into t57_no select 3, (Getmaxdjh('XZD', null, localtimestamp(0)::date)).maxdjh;
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, fstrManualID,
    fdatMakeDate, fstrMakePerson, fdatFinishDate, fstrPrintName)
select (select no from t57_no where n = 1), '未定', '工单', 0, fstrCustomerid, fstrCustomerName, 'MW-2557', d, 'Admin',
       d + 14, fstrPrintName
  from (select localtimestamp(0)::date as d) t,
       (select fstrCustomerid, fstrCustomerName, fstrPrintName from WorkBillMaster order by GZD limit 1) c;
insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductName, fstrProductStyle, fdblYwdQty,
    fdblProductQuantity, fstrproductUnit, fdatJhdate)
select m.GZD, 1, m.fstrCustomerid, m.fstrCustomerName, '月饼礼盒', '220x220x80', 3000, 3000, '个', m.fdatFinishDate
  from WorkBillMaster m where m.GZD = (select no from t57_no where n = 1);
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fstrProductStyle, fdblProductQuantity,
    fstrproductUnit)
select (select no from t57_no where n = 1), v.o, v.bj, v.pid, v.pname, v.style, v.qty, '张'
  from (values (1, '盒面', 'ZZ0001', '157克双铜纸', '787*1092', 2000), (2, '盒身', 'ZZ0002', '250克白卡纸', '889*1194', 1600))
       as v(o, bj, pid, pname, style, qty);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, fstrBj, fstrProductId, fstrProductName, fstrProductStyle,
    fstrproductUnit, fdblProductQuantity, fdblCostQty, fstrCostUnit, fdblCostMoney)
select (select no from t57_no where n = 1), 1, 0, '覆膜', '光膜', '盒面', 'FL0001', '光膜(BOPP)',
       '100*4000', '张', 2, 2000, '张', 160;
insert into Scgl_XzDMaster (XZD, fdatMakeDate, fstrMakePerSon, fstrOrganiger, fstrProducter, fstrMemo, fdblBILLMoney,
    fdatFinishDate, fstr2, fbitIsCheck, fstrCheckPerson, fdatCheckDate, FbitIsPrint)
select (select no from t57_no where n = 2), d, 'Admin', '张伟', '李明', '月饼礼盒打样，裱纸后送品检', 350,
       d + 3 + time '17:00', (select no from t57_no where n = 1), 0, null, null, 0
  from (select localtimestamp(0)::date as d) t;
insert into Scgl_XzDMaster (XZD, fdatMakeDate, fstrMakePerSon, fstrOrganiger, fstrProducter, Fstr1, fstrMemo, fdblBILLMoney,
    fdatFinishDate, fbitIsCheck, FbitIsPrint)
select (select no from t57_no where n = 3), d, 'Admin', '张伟', '东莞精工刀模厂', 'WX0001', '月饼礼盒刀模加急制作', 800,
       d + 2 + time '10:00', 0, 0
  from (select localtimestamp(0)::date as d) t;

-- The demo ticket holds a laminating row: its route and cost read as a save leaves them.
update WorkBillMaster set fstrFlow = '覆膜  ', fdbl2 = 1, fdbl1 = scgl_ticket_cost(GZD)
 where GZD = (select no from t57_no where n = 1) and coalesce(fstrFlow, '') = '';
-- and it names the parts its material and process rows are for: offset parts printed on one side
-- (the sheetwise box ticked, captioned "单面"), one set, as the part panel stores them.
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, Fdbl2, fstr5, Fbit1, fbitYb, fbit2, fbit3, fbit4, fbit5,
    fbit6, fbit7, fdbl6, fdbl7, fdbl8, fdbl9, fdbl15, fdbl16)
select m.GZD, v.o, v.bj, v.sheets, v.spare, '正面', 1, 0, 0, 0, 0, 1, 0, 0, v.colours, 1, 0, 0, 0, 2
  from WorkBillMaster m,
       (values (1, '盒面', 2000, 100, 4), (2, '盒身', 1600, 80, 1)) as v(o, bj, sheets, spare, colours)
 where m.GZD = (select no from t57_no where n = 1)
   and not exists (select 1 from WorkBillControlGx c where c.GZD = m.GZD);
insert into demo_audits (kind, no, who, at)
select 'XZD', (select no from t57_no where n = 2), 'Admin', least(localtimestamp(0), localtimestamp(0)::date + time '08:00');

drop table t57_no;
