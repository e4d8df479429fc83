-- Demo outsourcing: a film-laminating plant besides the die maker, a job ticket for
-- paper bags whose lamination, hot stamping and UV go out while prepress, printing, die cutting
-- and gluing stay in house, and one order for the hot stamping, ticket and order audited through the plan (its process row is
-- marked ordered, so only lamination and UV wait in the list of processes not yet ordered).
-- The ticket and the order draw their numbers from the counter, as their windows' saves do, and so
-- are in the engine files (their draws differ), with the order's line.
insert into Supply (fstrSupplyID, fstrSupplyParentID, fstrSupplyParentName, fstrSupplyName, fstr6, fstrhb, fstrSupplyContactName, fstrlxrtel1, fstrRepresentative, fstrFaxNumber, fstrSupplyEmail, fstrSupplyMemo, fstrSupplyAddressName, fstrCgName, fstrCgid, fstrPaymentCondition, fdbl4, fstrPayDate, fdbl5, fstrCWTaxGroup, fstrCWsl, fbitIsUsed, fbitCWUnite, fbitEffectDay, FbitDongJie, FbitPayDong, FbitOnePay, fintPaymentMonth)
values ('WX0002', '0003', '外协加工商', '深圳佳彩覆膜厂', '佳彩覆膜', '人民币', '黄先生', '0755-27651234', '13700137004', '0755-27651235', 'huang@jiacai-film.example', '覆膜、UV、过油', '深圳市宝安区石岩街道塘头工业区', '陈静', '005', '月结1个月,付款日期25号/月', 25, '按日期付款', 1, 'J0', 0, 0, 0, 0, 0, 0, 0, 0);
