-- The simple edition's settlement methods (the full edition's come with its finance rows), the
-- system entries "现金" and "承兑汇票" among them.
insert into SettleStyle (SSCode, SSName, SSNote) values ('01', '现金', '库存现金'), ('02', '支票', '转账支票'), ('03', '电汇', '银行电汇'), ('04', '承兑汇票', '承兑汇票');
