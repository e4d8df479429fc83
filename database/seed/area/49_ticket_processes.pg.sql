-- The open demo ticket's label prints one sheetwise set of 4 colours; its process rows keep
-- their panels' items, so reopening a row puts each value back into its item.
-- Statements end with a semicolon at the end of a line. A flag's true is written {true}.

update WorkBillControlGx set fbit5 = 1, fdbl6 = 4, fdbl7 = 1, fdbl16 = 1 where GZD = '4' || {ym:-23} || '000002' and fstrBj = '标签';
update WorkBillDMGx set fstr1 = '175线 ', fstrItems = '0101=175线' where GZD = '4' || {ym:-23} || '000002' and FstrGx = '菲林';
update WorkBillPGx set Fstrgy = '单色印刷', fstr4 = '印刷方式:追色 ', fstrItems = '0402=追色', Fstrbz = '1付单面', fdblCostQty = 3, fstrCostUnit = '千印', fdblCostMoney = 66 where GZD = '4' || {ym:-23} || '000002' and fstrBj = '标签';
update WorkbillGx set fstrGxMemo1 = '膜类:哑膜 1.2丝 ', fstrItems = '0501=哑膜' || chr(10) || '0502=1.2', fdblCostQty = 500, fstrCostUnit = '张', fdblCostMoney = 150, FstrMemo = '覆膜机' where GZD = '4' || {ym:-23} || '000002' and fstrGx = '覆膜';
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, fstrItems, fstrBj, fdblCostQty, fstrCostUnit, fdblCostMoney, fdat1, fbitLl, fbitFwzd) values ('4' || {ym:-23} || '000002', 2, 0, '标签', '模切', '模切', '压痕:有 ', '0801=有', '标签', 500, '张', 150, {at:-23/23/08:00}, 0, 0);
update WorkBillMaster set fstrFlow = '菲林  印刷  覆膜  模切  ', fdbl2 = 3, fdbl1 = scgl_ticket_cost(GZD) where GZD = '4' || {ym:-23} || '000002';
