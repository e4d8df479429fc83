-- The sample card of the moon-cake box, on both editions (no picture yet: the ticket preview
-- shows the placeholder picture until one is loaded).
insert into Base_CpNameDetail1 (fstrCpid, fstrCpName, fstrCpStyle, fstrCustomerid, fstrCustomerName, fstr1, fstr2, fstr3, fdbl2,
                                fstrGx, fstrMatid, fstrMatName, fdatSydate, fdatMakedate, fstrMakePerson)
values ('KH0001-' || {yymmdd:-23/5} || '-00001', '月饼礼盒', '200*150*80', 'KH0001', '深圳市美味食品有限公司', '金色丝带', '烫金', '787*546', 2,
        '覆膜,模切,糊盒,', '', '350g白卡纸', {at:-23/06}, {at:-23/05}, 'admin');
