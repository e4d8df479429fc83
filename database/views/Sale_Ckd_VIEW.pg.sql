-- One row per delivery line with its note's header. Line columns whose name the header also has
-- carry the prefix "fd" (fdstr4 the line's custom item, fddbl1 its base-currency amount).
-- fstrGzdNo: the ticket the line was delivered from; a line pushed from an order names none (its
-- source, FstrSrcId, is the order then).
create view Sale_Ckd_VIEW as
select m.CKD, m.fstr5, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fbitwq1, m.fbitwq2, m.fbitwq3,
       m.fbitReply, m.fstrHZSignMan, m.fstrhzcontent, m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson,
       m.fdatCheckDate, m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, m.fstr6,
       m.fstrCustomerContactName, m.fstrRevPersonTel, m.FstrCustometel, m.fstrRevPerson,
       m.fstrCustomerAddressName, m.fstrKpAdd, m.fstrJhstyle, m.fstrJHType, m.fstr9, m.fstrIsSel, m.fstr10,
       m.fstrFkModeid, m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatJsdate, m.fstrManualID, m.fdblRMBHL,
       m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fstrxsfs, m.fstrPaymentmode, m.fstr8, m.fstr1, m.fstr2, m.fstr3,
       m.fstr4, m.fstr7, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney,
       m.fdblBillMoney, m.fdblwq2, m.fdblwq3, d.fintOrder, d.fstrProductID, d.fstrProductStyle,
       d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney, d.fdblProductQuantity, d.fstrMemo,
       d.fstrproductUnit, d.fstrobligate1, d.fstrobligate2, d.fstrWarehouseID, d.fstrWarehouseName,
       d.fstrProductBatch, d.Fdbllength, d.Fdblwidth, d.Fdbljs, d.Fdbl1 as fddbl1, d.FSTR1 as fdstr1,
       d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl2 as fddbl2,
       d.fdbl3 as fddbl3, d.FstrSrcId, d.fstrHtId, d.fstrDdId, d.FstrSrcOrder, d.FstrHtOrder, d.FstrDdOrder,
       d.fdbl4 as fddbl4, d.fdblsl, d.fdblProductPrice2, d.fstrmlbh, d.fstrtxm, d.fstrXh, d.fdblxs1,
       d.fdblxs2, d.fdblxs3, d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq, d.fstrsedm,
       d.fstrse, d.fdblyjmony, d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd,
       d.fstrcogm, d.fstrslx, d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd,
       d.fdblgd, d.fdbltj, d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy,
       d.fdblfjfy1, d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3,
       d.fStrYJ2ssz, d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz,
       d.fdblYJ3ss, d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl,
       d.fstrzywb, d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fstrbzbh,
       d.fdblBl, d.fstrSrcType,
       case when coalesce(trim(d.fstrSrcType), '') in ('', 'GZD', 'PKD') then d.FstrSrcId end as fstrGzdNo
  from OWarehouseMaster m
  join OWarehouseDetail d on d.CKD = m.CKD;
