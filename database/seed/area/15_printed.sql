-- Demo printed items: categories, a few customer items with sizes, a general
-- catalogue for quotations and the moon-cake box's opening finished-goods stock (what the
-- receipts and delivery notes move is their audits' own).
insert into Psort (PsortId, PsortName) values ('01', '包装类');
insert into Psort (PsortId, PsortName) values ('0101', '纸箱');
insert into Psort (PsortId, PsortName) values ('0102', '彩盒');
insert into Psort (PsortId, PsortName) values ('02', '标签类');
insert into Psort (PsortId, PsortName) values ('0201', '不干胶标签');
insert into Psort (PsortId, PsortName) values ('03', '宣传品');
insert into Psort (PsortId, PsortName) values ('0301', '彩页');

insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3, fstr4)
values ('KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', 'KH0001', '0102', '200*150*80', '个', '烫金', '茶叶礼盒', '深圳市美味食品有限公司');
insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3, fstr4)
values ('KH0001-' || {yymmdd:-23/5} || '-00002', '饼干外箱', 'KH0001', '0101', '400*300*250', '个', '五层瓦楞', '', '深圳市美味食品有限公司');
insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3, fstr4)
values ('KH0001-' || {yymmdd:-21/12} || '-00003', '饼干瓶贴', 'KH0001', '0201', '60*40', '张', '', '', '深圳市美味食品有限公司');
insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3, fstr4)
values ('KH0002-' || {yymmdd:-22/10} || '-00001', '茶叶罐标签', 'KH0002', '0201', '90*60', '张', '哑膜', '', '广州绿源茶业有限公司');
insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3, fstr4)
values ('KH0002-' || {yymmdd:-22/10} || '-00002', '茶叶礼盒', 'KH0002', '0102', '200*150*80', '个', '', '茶叶礼盒', '广州绿源茶业有限公司');
insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3, fstr4)
values ('DL0001-' || {yymmdd:-21/1} || '-00001', '新品宣传彩页', 'DL0001', '0301', '210*297', '张', '双面四色', 'A4彩页', '东莞星辰广告有限公司');

insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)
values ('250101-00001', '彩盒', '0102', '200*150*80', '个', '常用盒型', '茶叶礼盒');
insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)
values ('250101-00002', 'A4彩页', '0301', '210*297', '张', '', 'A4彩页');
insert into Base_CpName1 (fstrCpid, fstrCpName, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr2, fstr3)
values ('250101-00003', '瓦楞纸箱', '0101', '400*300*250', '个', '', '');
insert into Base_CpNameDetail (fstrCpid, fstr1, fstr2, fdbl1) values ('250101-00001', '面纸', '250克白卡纸', 1);

insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, fstrCustomerid, fstrbatch, fstrdefine, fdatPdDate, Fdblqcsl)
values ('KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', '个', 'KH0001', '', '', {at:-24/31}, 500);
