-- Demo delivery prerequisites on both engines: contract prices of the customers' printed items
-- and more finished-goods opening stock (the advertising agency's leaflets are delivered from theirs).
insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice, fstrMemo)
values ('KH0001', 'KH0001-' || {yymmdd:-23/5} || '-00001', {at:-23/01}, 0, 3.5, '年度合同价');
insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice, fstrMemo)
values ('KH0001', 'KH0001-' || {yymmdd:-23/5} || '-00002', {at:-23/01}, 0, 0.7, '年度合同价');
insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice, fstrMemo)
values ('KH0002', 'KH0002-' || {yymmdd:-22/10} || '-00001', {at:-22/01}, 10000, 0.06, '万张以上');
insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, fstrCustomerid, fstrbatch, fstrdefine, fdatPdDate, Fdblqcsl)
values ('KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', '400*300*250', '个', 'KH0001', '', '', {at:-24/31}, 3000);
insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, fstrCustomerid, fstrbatch, fstrdefine, fdatPdDate, Fdblqcsl)
values ('KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', '90*60', '张', 'KH0002', '', '', {at:-24/31}, 50000);
insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, fstrCustomerid, fstrbatch, fstrdefine, fdatPdDate, Fdblqcsl)
values ('DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', '210*297', '张', 'DL0001', '', '', {at:-24/31}, 20000);
