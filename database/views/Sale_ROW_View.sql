-- One row per sales-return line with its header. fstrSrcId is the delivery note the line came
-- from (the header value when the line names none), so a return blocks the un-audit of that note.
-- Line columns whose names the header uses carry the prefix fd.
create view Sale_ROW_View as
select m.ROW, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fstrMakePersonID, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrCustomerID, m.fstrCustomerName,
       m.fstrCustomerContactName, m.fstrCustomerTel, m.FstrCustometel, m.fstr5, m.fstrSalePerson,
       m.fstrywyid, m.fstrRevPerson, m.fstr7, m.fstrThfs, m.fstrThlx, m.fstr8, m.fstr10, m.fstrFkModeid,
       m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatJsdate, m.fstrRMBType, m.fdblRMBHL,
       m.fstrBaseRMBType, m.fdblBaseRMBHL,
       coalesce(nullif(trim(d.fstrSrcId), ''), m.fstrSrcId) as fstrSrcId, m.fstrSrcId as fstrNoteId, m.fstrType,
       m.fstr1, m.fstrmemo, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney,
       m.fdblwq2, m.fstrBarCode, m.fstrKpContent, m.fdblKpMoney, m.fdatThdate, m.fstrReason, d.fintOrder,
       d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney,
       d.fdblProductQuantity, d.fstrMemo as fdstrMemo, d.fstrproductUnit, d.fstrobligate1,
       d.fstrobligate2, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrProductBatch, d.Fdbllength,
       d.Fdblwidth, d.Fdbljs, d.Fdbl1 as fddbl1, d.FSTR1 as fdSTR1, d.fstrSaleBillId, d.fintSaleBillOrder,
       d.fstrHtid, d.fintSaleHTOrder, d.fstrSrcIdOrder, d.fstrIsSel, d.fdblWBMoney as fddblWBMoney,
       d.fdblProductPrice2, d.fstrmlbh, d.fstrtxm, d.fstrXh, d.fdblxs1, d.fdblxs2, d.fdblxs3, d.fdblxs4,
       d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq, d.fstrsedm, d.fstrse, d.fdblyjmony, d.fstrkmbh,
       d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd, d.fstrcogm, d.fstrslx, d.fstrmbb,
       d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd, d.fdblgd, d.fdbltj,
       d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy, d.fdblfjfy1,
       d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3, d.fStrYJ2ssz,
       d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss,
       d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl, d.fstrzywb,
       d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fstrbzbh, d.fdblBl,
       d.fdblbhsPrice, d.fdblhsPrice, d.fdblslMoney, d.fstr5 as fdstr5, d.fdblZkl, d.fdblsl,
       d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fdblslRMBMoney, d.fdblsendSl, d.fdblwlSl, d.fstr18
  from ReOWarehouseMaster m
  join ReOWarehouseDetail d on d.ROW = m.ROW;
