-- Receipt and payment details and the fee analysis (full edition only): staff payments of
-- freight and processing fees this month and in the months before (dated from the day the demo
-- is made), audited, so the fee sums have several fees beside the suppliers' "货款" and the fee
-- curve has bars in more than one month; their numbers are drawn from the counter as the
-- window's save draws them. The bills payable account is left unset with an opening
-- of 3,000 made up of two bills, which its bills detail lists.

insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrFeeType, fstrFeeTypeId, fstr5,
    fdblPaymentMoney, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitFk, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5,
    fdblBillMoney, fstrMemo, fstrManualID, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrFKD)
select (Getmaxdjh('FKD', null, p.d::date)).maxdjh, '员工', p.staff, p.staffName, p.fee, p.feeId, '', 0, 'RMB', 1, 'RMB', 1, 0,
    p.amount, 0, 0, 0, 0, p.amount, p.memo, '未定', 0, 0, 0, 'admin', p.d, ''
  from (select least(localtimestamp(0), localtimestamp(0)::date + time '10:00') as d, '001' as staff, '张伟' as staffName,
               '运费' as fee, 'FY03' as feeId, 180.0 as amount, '送货运费' as memo
        union all
        select least(localtimestamp(0), localtimestamp(0)::date + time '11:00'), '004', '赵强', '加工费', 'FY02', 260.0, '外发过油'
        union all
        select date_trunc('month', localtimestamp(0)) - interval '1 month' + interval '14 days 10 hours', '001', '张伟',
               '运费', 'FY03', 120.0, '送货运费'
        union all
        select date_trunc('month', localtimestamp(0)) - interval '3 months' + interval '9 days 10 hours', '001', '张伟',
               '运费', 'FY03', 150.0, '送货运费') p;

insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, CwbalanceMoney,
    fstrMakePerson, fstrPjName, fdatDq, fstr1)
select f.FKD, f.fdatMakeDate, f.fstrMemo, '现金', '', '', 0, f.fdblBillMoney, 0, f.fstrMakePerson, null, null, null
  from StockSettleMaster f
 where f.fstrBillType = '员工' and f.fstrMemo in ('送货运费', '外发过油');

-- Each payment is audited on the day it is made, through the plan.
insert into demo_audits (kind, no, at)
select 'FKD', FKD, fdatMakeDate + interval '30 minutes' from StockSettleMaster
 where fstrBillType = '员工' and fstrMemo in ('送货运费', '外发过油');

update CwBalance set Fdbl1 = 3000, CwMoney = 0, Fstr1 = null where CwName = '应付票据';
insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, fdatDq, Fstr1, Fdbl1, BillNo)
values ('KP' || {ym:-23} || '01', '银行承兑', '应付票据', 2000, {at:-9/31}, '开给纸业的承兑', 2000, null),
       ('KP' || {ym:-23} || '02', '银行承兑', '应付票据', 1000, {at:-8/30}, '开给油墨的承兑', 1000, null);
