-- The open demo order's line gets its content: a label part on coated paper with its processes,
-- so the order's content editor shows parts and rows and the line its summary.
insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, fstrMatId, fstrMatNAME, Fbit1, fstr5, fdbl3, fdblYsQty4,
    fdblMatQty3, fdblMatQty4)
values ('3' || {ym:-13} || '000002', '1', '标签', 'ZZ0001', '157克双铜纸', 1, '正面', 20000, 4, 787, 1092);

insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl, fstrProductName)
values ('3' || {ym:-13} || '000002', '1', 1, '标签-正面', '覆膜', '哑膜', '后工序', '', 0, '哑光膜'),
       ('3' || {ym:-13} || '000002', '1', 2, '标签', '模切', '', '后工序', '', 0, '');

update OperationDetail set fstr2 = '【标签 4P】:157双铜 YM 哑光膜,'
 where YWD = '3' || {ym:-13} || '000002' and fintOrder = 1;
