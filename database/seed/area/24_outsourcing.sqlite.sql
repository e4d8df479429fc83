-- The line of the demo outsourcing order of 24_outsourcing.sql: the simple edition also names the
-- process row by its order (fintOrder1), and keeps the part and the customer in fstrIsSel and
-- fstrWaixieType and the process style in the memo.
insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblJiaoHuoQuantity, fdblFaliaoQuantity, fdblJiaoHuoTime, fstrSrcType, fstrSrcId, fstrmemo, fstr1, fstr2, fstr3, fstr4, fstr5, fdbl1, fdbl3, fdbl4, fstrSrcKey, fintOrder1, fstrIsSel, fstrWaixieType)
select 'WXD' || {ym:-21} || '000001', 1, GZD, '礼品手提袋', '', '个', 3000, 0.1, 300, 3000, 0, {at:-21/20}, '深圳市美味食品有限公司', GZD, '金色', '袋身', '烫金', '60*90', '烫金版由加工商自备', 'MW-2503', 300, 0, 300, 'WorkbillGx:' || fintID, fintOrder, '袋身', '深圳市美味食品有限公司'
  from WorkbillGx where GZD = '4' || {ym:-21} || '000024' and fintOrder = 2;
