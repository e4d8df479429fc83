-- Demo finished-goods receipts: the moon-cake ticket's first 3000 boxes received on the morning
-- it was finished (saved open, its audit planned: the audit books the movement and the ticket's
-- received quantity) and its remaining 2000 on an open receipt. The lines are in the engine files.
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf) values ('PKD' || {ym:-23} || '000001', '003', '王芳', '首批入库', {at:-23/15/08:40}, 'admin', null, null, '未定', 0, 0, 0);
insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrmemo, fdatMakeDate, fstrMakePerson, fdatCheckDate, fstrCheckPerson, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf) values ('PKD' || {ym:-13} || '000001', '003', '王芳', '', {at:-13/25/16:00}, 'admin', null, null, '未定', 0, 0, 0);
insert into demo_audits (kind, no, at) values ('PKD', 'PKD' || {ym:-23} || '000001', {at:-23/15/09:00});
