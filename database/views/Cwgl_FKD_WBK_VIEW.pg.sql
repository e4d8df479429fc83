-- One row per money line of a payment: every column of the payment header, then the money line's
-- own (its id, kind, account, bill-of-exchange number, amounts, bill memo and due date). The
-- money line's make date, maker and memo are the header's.
create view Cwgl_FKD_WBK_VIEW as
select m.*, w.WasteID, w.CwName, w.CwBankName, w.CwNo, w.CwInMoney, w.CwOutMoney, w.fstrPjName, w.fdatDq
  from StockSettleMaster m
  join WasteBook w on w.BillNo = m.FKD;
