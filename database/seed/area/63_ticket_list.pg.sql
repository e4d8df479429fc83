-- Demo rows of the job ticket list: a reprint ticket in production made two days before the
-- demo is made (so "本月单据" or "上月单据" and "正在生产单据" list something), 1000 to make,
-- its first material line not flagged. Nothing is received or delivered on it
-- yet: goods are received and delivered only from a finished ticket. Its number is drawn from the
-- counter on its day, as a ticket's save draws it.
create temp table demo_reprint as
select (Getmaxdjh('GZD', null, (localtimestamp(0) - interval '2 days')::date)).maxdjh as gzd;
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate,
                            fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, fstrPrintName, fstr3)
values ((select gzd from demo_reprint), '未定', '补单', 0, 1, 0, 'admin', localtimestamp(0) - interval '2 days', 'KH0001',
        '深圳市美味食品有限公司', '', 3500, '李明', '边料回收');
insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstr5, Fbit1, fbit5, fbit6, fbit7) values ((select gzd from demo_reprint), 1, '盒身', '正面', 1, 1, 0, 0);
insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName,
                             fstrProductStyle, Fstrstatus, fdblProductQuantity, fstrproductUnit, fdblProductPrice,
                             FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl7)
values ((select gzd from demo_reprint), 1, 0, 'KH0001', '深圳市美味食品有限公司', 'KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '补单',
        1000, '个', 3.5, 3500, localtimestamp(0) + interval '5 days', '补印破损', 0, 0, 0);
insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFwzd, fbitFw, fstrProductName, fstrSjStyle, fstrProductStyle, FdblKs,
                            fdblProductQuantity, fstrproductUnit)
values ((select gzd from demo_reprint), 1, '盒身', 0, 0, '350g白卡纸', '787*546', '787*1092', 2, 260, '张');
drop table demo_reprint;
