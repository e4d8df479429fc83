-- Demo field items of the process groups (what each group's panel asks for) with their
-- drop-down choices, and a price item for each cost rule the job ticket's panels know.
-- Statements end with a semicolon at the end of a line. A flag's true is written {true}.

insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0101', '网线', 'S0101', '', 45, 6, 16, 80, 40, 2, 0, 1);
insert into gxb (fstrGxId, fstrGxName) values ('010101', '175线');
insert into gxb (fstrGxId, fstrGxName) values ('010102', '200线');
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0102', '出片尺寸', 'S0102', 'cm', 185, 6, 16, 70, 50, 132, 0, 2);
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0201', '版材厚度', 'S0201', 'mm', 55, 6, 16, 60, 50, 2, -1, 1);
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0202', '晒版', 'S0202', '', 185, 6, 16, 70, 40, 142, 0, 2);
insert into gxb (fstrGxId, fstrGxName) values ('020201', '自晒');
insert into gxb (fstrGxId, fstrGxName) values ('020202', '外晒');
insert into gxb (fstrGxId, fstrGxName) values ('040201', '正常');
insert into gxb (fstrGxId, fstrGxName) values ('040202', '追色');
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0501', '膜类', 'S0501', '', 45, 6, 16, 80, 40, 2, 0, 1);
insert into gxb (fstrGxId, fstrGxName) values ('050101', '光膜');
insert into gxb (fstrGxId, fstrGxName) values ('050102', '哑膜');
insert into gxb (fstrGxId, fstrGxName) values ('050103', '镭射膜');
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0502', '膜厚', 'S0502', '丝', 175, 6, 16, 50, 40, 132, -1, 2);
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0503', '覆膜面', 'S0503', '', 295, 6, 16, 60, 50, 242, 0, 3);
insert into gxb (fstrGxId, fstrGxName) values ('050301', '单面');
insert into gxb (fstrGxId, fstrGxName) values ('050302', '双面');
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0801', '压痕', 'S0801', '', 45, 6, 16, 60, 40, 2, 0, 1);
insert into gxb (fstrGxId, fstrGxName) values ('080101', '有');
insert into gxb (fstrGxId, fstrGxName) values ('080102', '无');
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('0802', '排废', 'S0802', '', 155, 6, 16, 80, 40, 112, 0, 2);
insert into gxb (fstrGxId, fstrGxName, EdtName, Edtcaption, Edtleft, Edttop, EdtHeight, EdtWidth, Lblwidth, Lblleft, captionIsShow, fintPos) values ('1101', '裱纸材料', 'S1101', '', 65, 6, 16, 90, 60, 2, 0, 1);

-- The laminating panel asks for its film and machine; die-cutting for its machine.
update gxb set fstr2 = '-1', MachineIsShow = '-1' where fstrGxId = '05';
update gxb set MachineIsShow = '-1' where fstrGxId = '08';

-- One price item for each of the rules the list above does not yet use.
insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fstr4, fstr5, fbitYb, fbitNYb, fbit1, fdblGzjg, fbit2, fdblDjx, fbit3, fdblDjd, fbit4, fdbl1, fdbl5, fdblPrice, fdblPrice1, fdblPrice2, fdbl3, fdblWage, fbit5, fdbl2, fbit6, fdbl4, fbitSc, fbitBj) values ('04', '印刷', '专色印刷', 'ZS', '千印', '按色令', '', '按印次', '内部加工', '印次', {true}, {true}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.05, 0.05, 0.05, 0.02, 0, {true}, 80, 0, 0, {true}, {true});
insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fstr4, fstr5, fbitYb, fbitNYb, fbit1, fdblGzjg, fbit2, fdblDjx, fbit3, fdblDjd, fbit4, fdbl1, fdbl5, fdblPrice, fdblPrice1, fdblPrice2, fdbl3, fdblWage, fbit5, fdbl2, fbit6, fdbl4, fbitSc, fbitBj) values ('04', '印刷', '按付印刷', 'AF', '块', '按印版', '', '按每付(5000)分摊', '内部加工', '付', {true}, {true}, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 120, 110, 100, 60, 0, 0, 0, 0, 0, {true}, {true});
insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fstr4, fstr5, fbitYb, fbitNYb, fbit1, fdblGzjg, fbit2, fdblDjx, fbit3, fdblDjd, fbit4, fdbl1, fdbl5, fdblPrice, fdblPrice1, fdblPrice2, fdbl3, fdblWage, fbit5, fdbl2, fbit6, fdbl4, fbitSc, fbitBj) values ('11', '裱纸', '卷筒裱', 'JTB', 'cm', '按印张数量', '', '按长度', '发外加工', 'cm', 0, {true}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.01, 0.01, 0.01, 0.004, 0, 0, 0, 0, 0, {true}, {true});
