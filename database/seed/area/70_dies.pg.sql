-- The moon-cake box ticket's die rows: the new die of its box body (stored in the die list with
-- the ticket's number) and the old one of its tray; job tickets are the full edition's.
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstr3, fstr8, fstr10, fstr11, fstr1, Fstrbz, fdbl1, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('4' || {ym:-23} || '000001', 3, 0, '刀模', '刀模', '新', 'KH0001-0001', '200*150*80', '200*150*80', '盒身 (刀模编号:KH0001-0001)', 1, 1, '块', 380, '盒身-正面');
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstr3, fstr8, fstr10, fstr11, fstr1, Fstrbz, fdbl1, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('4' || {ym:-23} || '000001', 4, 0, '刀模', '刀模', '新', 'KH0001-0002', '190*140', '190*140', '内托 (刀模编号:KH0001-0002)', 1, 1, '块', 260, '内托-正面');
-- The ticket's route, count of named process rows and cost as its save works them out with the
-- die rows.
update WorkBillMaster set fstrFlow = '刀模  菲林  版材  印刷  覆膜  模切  糊盒  ', fdbl2 = fdbl2 + 2, fdbl1 = scgl_ticket_cost(GZD)
 where GZD = '4' || {ym:-23} || '000001';
