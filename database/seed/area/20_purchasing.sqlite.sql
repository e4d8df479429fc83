-- The simple edition keeps a purchase line's piece count, piece unit, foreign-currency amount and
-- note in columns of its own (fddbl5, fdstr5, fddblWBMoney, fdstr2): the demo lines of
-- 20_purchasing.sql move there.
update StockOrderDetail set fddbl5 = fdbl5, fdstr5 = fstr5, fddblWBMoney = fdblWBMoney, fdstr2 = fstr2,
    fdbl5 = null, fstr5 = null, fdblWBMoney = null, fstr2 = null
 where SOD in (('2' || substr({ym:-13}, 3) || '00001'), ('2' || substr({ym:-13}, 3) || '00002'), ('2' || substr({ym:-13}, 3) || '00003'));
update IWarehouseDetail set fddbl5 = fdbl5, fdstr5 = fstr5, fddblWBMoney = fdblWBMoney,
    fdbl5 = null, fstr5 = null, fdblWBMoney = null
 where RKD in ('RKD' || {ym:-13} || '000001', 'RKD' || {ym:-13} || '000002', 'RKD' || {ym:-13} || '000003');
