-- The simple edition's code tables of pre-press and printing processes.
insert into PreProcedure (fstrGxId, fstrGxName) values ('0000', '出片'), ('0001', '打样'), ('0002', '晒版');
insert into PressWork (fstrGxId, fstrGxName) values ('0000', '四色印刷'), ('0001', '专色印刷'), ('0002', '单色印刷');
