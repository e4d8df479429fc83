-- Staff photos, the money accounts as set, and the customer visibility of the demo
-- administrator (who sees every customer anyway as a super user; the rows show the window's
-- lists filled).
update clerkinfo set Img = {bytes:89504e470d0a1a0a0000000d494844520000000c0000000f08020000005f83b91e0000001449444154789c63706bda4210318c2a1a55b40500664a0b40dda78b2e0000000049454e44ae426082} where fstrClerkID in ('001', '002');
insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('1', 'KH0001', '深圳市美味食品有限公司'),
    ('1', 'KH0002', '广州绿源茶业有限公司');
-- The money accounts were set on the day the openings were: the typed amount is the one in force
-- and the set date a date (both engines; the rows exist where receipts and payments do).
update CwBalance set Fdbl1 = CwMoney, Fstr1 = {day:-23/01} where Fstr1 = '期初';
