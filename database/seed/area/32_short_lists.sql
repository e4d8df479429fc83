-- Sales kinds of the delivery note and deliverers of the sign-back dialog.
insert into BzStyle (BzCode, BzName) values ('CKD', '正常销售');
insert into BzStyle (BzCode, BzName) values ('CKD', '样品');
insert into BzStyle (BzCode, BzName) values ('HZD', '司机');
