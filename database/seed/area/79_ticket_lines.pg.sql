-- The open demo job ticket carries a second product line typed by hand (the customer's gift box
-- at its contract price, as the line's customer and item picks leave it) and a material added by
-- hand on the materials page; the ticket's amount follows its lines.
insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice, fstrMemo)
values ('KH0002', 'KH0002-' || {yymmdd:-22/10} || '-00002', {at:-23/01}, 0, 4.8, '年度合同价');

insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, fstrProductStyle, fstr5, Fstr3, Fstrstatus, fstr6, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, FstrMemo, Fdbl1, Fdbl3, Fdbl5)
select '4' || {ym:-23} || '000002', 2, 0, c.fstrCustomerID, coalesce(nullif(trim(c.fstrenglish), ''), c.fstrCustomerName), p.fstrCpid, p.fstrCpName, p.fstrCpStyle, p.fstr1, p.fstr3, '自制', 'B级', 500, p.fstrCpUnit, 4.8, 2400, {at:-22/10}, '手工录入', 0, 0, 500
  from Base_CpName p join Customer c on c.fstrCustomerID = p.fstrCustomerid
 where p.fstrCpid = 'KH0002-' || {yymmdd:-22/10} || '-00002';

update WorkBillMaster set fdblBillMoney = (select sum(FdblProductMoney) from WorkbillProduct where GZD = '4' || {ym:-23} || '000002')
 where GZD = '4' || {ym:-23} || '000002';

insert into WorkBillDetail (GZD, fintOrder, Fstr2, fbitFwzd, fbitFw, fstrProductID, fstrProductName, fstrProductStyle, fdblProductQuantity, fstrproductUnit, FstrMemo)
values ('4' || {ym:-23} || '000002', 141002, '标签', 1, 0, 'ZZ0005', '80克双胶纸', '787*1092', 20, '张', '试机用纸');
