-- Views over the documents of migration 0032 and over earlier tables, read by the in-use checks,
-- the un-audit blockers, the follow-up warnings and the line registers. Written the same on both
-- engines.

-- One row per quotation line with its header; line columns that clash with the header carry
-- the prefix fd (fdstr2 the process text, fddbl1 the quantity taken into orders).
create view Sale_BJD_View as
select m.BGJ, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fbitManager, m.fstrStatus,
       m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate, m.fstrCustomerID,
       m.fstrCustomerName, m.fstrCustomerContactName, m.fstr5, m.fstrOfficePhotoNumber, m.fstrywyid,
       m.fstrywyName, m.fstrFkModeid, m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fstrRMBType, m.fdblRMBHL,
       m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fdatJHDate, m.Fstrmemo, m.Fstr1, m.fstr2,
       m.fstrCustomerAddressName, m.fstr7, m.fstr10, m.fstr3, m.fdblWbMoney, m.fdbl6, m.fdblBillMoney,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fintVersion, d.fintOrder,
       d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductMonney, d.Fstr1 as fdstr1, d.Fstr2 as fdstr2,
       d.Fstr3 as fdstr3, d.Fstr4 as fdstr4, d.Fstr5 as fdstr5, d.Fstr6, d.Fstr7 as fdstr7, d.Fstr8,
       d.Fstr9, d.Fstr10 as fdstr10, d.Fdbl1 as fddbl1, d.Fdbl2 as fddbl2, d.Fdbl3 as fddbl3,
       d.Fdbl4 as fddbl4, d.Fdbl5 as fddbl5, d.Fdat1, d.Fbit1, d.Fstrmemo as fdstrmemo, d.fdblsl,
       d.fdblProductPrice1, d.fdblProductPrice2, d.fdblProductPrice3, d.fdblProductMonney1,
       d.fdblProductMonney2, d.fdblProductMonney3, d.fdblProductQuantity1, d.fdblProductQuantity2,
       d.fdblProductQuantity3, d.fdblWqClose
  from BGJMaster m
  join BGJDetail d on d.BGJ = m.BGJ;

-- One row per sales-return line with its header. fstrSrcId is the delivery note the line came
-- from (the header value when the line names none), so a return blocks the un-audit of that note.
create view Sale_ROW_View as
select m.ROW, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrCustomerID, m.fstrCustomerName,
       m.fstrCustomerContactName, m.fstrCustomerTel, m.FstrCustometel, m.fstr5, m.fstrSalePerson,
       m.fstrywyid, m.fstrRevPerson, m.fstr7, m.fstrThfs, m.fstrThlx, m.fstr8, m.fstr10, m.fstrFkModeid,
       m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatJsdate, m.fstrRMBType, m.fdblRMBHL,
       m.fstrBaseRMBType, m.fdblBaseRMBHL,
       coalesce(nullif(trim(d.fstrSrcId), ''), m.fstrSrcId) as fstrSrcId, m.fstrType, m.fstr1, m.fstrmemo,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney,
       m.fstrBarCode, m.fstrKpContent, m.fdblKpMoney, m.fdatThdate, m.fstrReason, d.fintOrder,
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

-- One row per purchase-invoice line with its header; fstrSrcId is the receipt of the line.
create view Cggl_CFD_View as
select m.CFD, m.fstrSupplyID, m.fstrSupplyName, m.fstrGjName, m.fstr3, m.fstrCGD, m.fstrRMBType,
       m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fstr2, m.fstrCgManID, m.fstrFkModeid,
       m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatjsDate, m.fstrMemo, m.fdbl1, m.fdbl2, m.fdbl3,
       m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fstrJHMode, m.fstr7, m.fstrFaDao,
       m.fstrKPDao, m.fstr1, m.fstrfyid, m.fstrfyname, m.fdbl9, m.fdblwqje1, m.fstrGjTime, m.fstr5,
       m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson,
       m.fdatCheckDate, d.fintOrder, d.fstrProductUnit, d.fdblproductquantity, d.fdblProductPrice,
       d.fdblProductMoney, d.fdblWbMoney as fddblWbMoney, d.fdblHL, d.fstrIsSel, d.fstr1 as fdstr1,
       d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1,
       d.fdbl2 as fddbl2, d.fdbl3 as fddbl3, d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.RKD,
       d.fdatInStockDate, d.fstrSrcId, d.fstrHtid, d.fstrDdId, d.fstrSrcOrder, d.fstrHtOrder,
       d.fstrDdOrder, d.fdblKpJe, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fdblbhsPrice,
       d.fdblhsPrice, d.fdblZkl, d.fdblProductPrice2, d.fdblsl, d.fdblslMoney, d.fdblslRMBMoney,
       d.fstrMemo as fdstrMemo, d.fstrmlbh, d.fstrtxm, d.fstrXh, d.fdblxs1, d.fdblxs2, d.fdblxs3,
       d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq, d.fstrsedm, d.fstrse, d.fdblyjmony,
       d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd, d.fstrcogm, d.fstrslx,
       d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd, d.fdblgd, d.fdbltj,
       d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy, d.fdblfjfy1,
       d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3, d.fStrYJ2ssz,
       d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss,
       d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl, d.fstrzywb,
       d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fstrbzbh, d.fdblBl,
       d.fdblRMBHl as fddblRMBHl
  from Cggl_CgglFareMaster m
  join Cggl_CgglFareDetail d on d.CFD = m.CFD;

-- One row per purchase-return line with its header; fstrSrcId is the receipt of the line
-- (the header value when the line names none).
create view CGGL_RIW_View as
select m.RIW, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.Fstrobligate1,
       m.fstrManualID, m.fstr5, m.fstr1, m.Fstr2, m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType,
       m.fdblBaseRMBHL, m.fstrFkModeid, m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatJsdate, m.fstrMemo,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fstrJHfs,
       m.fstr7, m.fstr8, m.fstr10, coalesce(nullif(trim(d.fstrSrcId), ''), m.fstrSrcId) as fstrSrcId,
       d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fstrProductUnit,
       d.fdblProductPrice, d.fdblProductQuantity, d.fdblProductMoney, d.fdblKpQuantity, d.fdblWkpQuantity,
       d.fstrWarehouseID, d.fstrWarehouseName, d.fstrProductBatch, d.fstrobligate1 as fdstrobligate1,
       d.fstrobligate2, d.fstrRKBillId, d.fintRKBillOrder, d.fstrHtid, d.fintSaleHTOrder,
       d.fstrSrcIdOrder, d.fdblWBMoney as fddblWBMoney, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3,
       d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1, d.fdbl2 as fddbl2, d.fdbl3 as fddbl3,
       d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fdblProductPrice2, d.fstrmlbh, d.fstrtxm, d.fstrXh,
       d.fdblxs1, d.fdblxs2, d.fdblxs3, d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq,
       d.fstrsedm, d.fstrse, d.fdblyjmony, d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz,
       d.fstrxsdd, d.fstrcogm, d.fstrslx, d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh,
       d.fdblcd, d.fdblkd, d.fdblgd, d.fdbltj, d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz,
       d.fstrgz, d.fdblfjfy, d.fdblfjfy1, d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz,
       d.fdblfjfy2, d.fdblfjfy3, d.fStrYJ2ssz, d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4,
       d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss, d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz,
       d.fstrmbpz, d.fstryswl, d.fstrzywb, d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc,
       d.fstrjcdw, d.fstrbzbh, d.fdblBl, d.fdblwlSl, d.fdblsl, d.fdblslRMBMoney, d.fdblhsPrice,
       d.fdblbhsPrice, d.fdblslMoney, d.fdblZkl
  from REIWarehouseMaster m
  join REIWarehouseDetail d on d.RIW = m.RIW;

-- The receivable postings of each customer: one row per bill that makes up or settles a
-- receivable, audited or not (readers filter on fbitIscheck). A payment made to a customer is a
-- refund; an adjustment of sales invoices owed is an invoice adjustment.
create view cwgl_calcysk as
select CKD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('送货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstr4 as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from OWarehouseMaster
union all
select ROW as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrmemo as fstrmemo, fstr1 as fstr1, null as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from ReOWarehouseMaster
union all
select SSD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('销售发票' as varchar(20)) as fstrBillType, coalesce(fdblSkMoney, 0) as fdblSkMoney,
       0 as fdblKpMoney, fstrStockPerson as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from SaleBillMaster
union all
select SKD as fstrBillNo, fstrCustomerID as fstrCustomerid, fstrCustomerName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('收款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from SaleSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '客户')
union all
select FKD as fstrBillNo, fstrSupplyID as fstrCustomerid, fstrSupplyName as fstrCustomerName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from StockSettleMaster
 where trim(fstrBillType) = '客户'
union all
select TJD as fstrBillNo, fstrID as fstrCustomerid, fstrName as fstrCustomerName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '销售欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from YsYfAdjust
 where trim(fstrBillType) in ('应收款', '销售欠票');

-- The payable postings of each supplier, the same way round.
create view cwgl_calcyfk as
select RKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('入库单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from IWarehouseMaster
union all
select RIW as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退货单' as varchar(20)) as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from REIWarehouseMaster
union all
select CFD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('采购发票' as varchar(20)) as fstrBillType, case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - coalesce(fdblwqje1, 0) else 0 end as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from Cggl_CgglFareMaster
union all
select FKD as fstrBillNo, fstrSupplyID as fstrSupplyid, fstrSupplyName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('付款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from StockSettleMaster
 where coalesce(trim(fstrBillType), '') in ('', '供应商')
union all
select SKD as fstrBillNo, fstrCustomerID as fstrSupplyid, fstrCustomerName as fstrSupplyName, fdblBillMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, cast('退款单' as varchar(20)) as fstrBillType, fdblBillMoney as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, fstr1 as fstr1, fstr2 as fstr2,
       fdbl1 as fdbl1, fdbl2 as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from SaleSettleMaster
 where trim(fstrBillType) = '供应商'
union all
select TJD as fstrBillNo, fstrID as fstrSupplyid, fstrName as fstrSupplyName, fdblBILLMoney as fdblBillMoney,
       fdatMakeDate as fdatMakedate, case when trim(fstrBillType) = '采购欠票' then cast('发票调整' as varchar(20)) else cast('调整单' as varchar(20)) end as fstrBillType, 0 as fdblSkMoney,
       0 as fdblKpMoney, fstrMemo as fstrmemo, null as fstr1, null as fstr2,
       null as fdbl1, null as fdbl2, fstrMakePerson, fbitIsCheck as fbitIscheck,
       case when coalesce(fbitIsCheck, 0) <> 0 then cast('已审核' as varchar(20)) else cast('未审核' as varchar(20)) end as fstrBillStatus
  from YsYfAdjust
 where trim(fstrBillType) in ('应付款', '采购欠票');

-- Piece-work of the staff: the output rows reported for each worker. A worker with such rows
-- has been paid by the piece and keeps the staff record.
create view WorkerWage as
select wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, Fstrproductid, fstrproductname,
       Fstrproductstyle, Fdblqty, Fdblwageprice, Fdblwage
  from WorkerQty;

