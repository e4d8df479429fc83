-- The same for receipts.
create view Cwgl_SKD_WBK_VIEW as
select m.*, w.WasteID, w.CwName, w.CwBankName, w.CwNo, w.CwInMoney, w.CwOutMoney, w.fstrPjName, w.fdatDq
  from SaleSettleMaster m
  join WasteBook w on w.BillNo = m.SKD;
