-- Every stock movement of a material, opening stock included: one row per
-- StockInit row (its count date, opening quantity, count and value) and one
-- per audited movement. An opening row without a count date counts from the
-- beginning. Empty size, custom item and warehouse read as the empty text,
-- so that they group and compare as one. fstrUnit is the unit of the stock
-- row (movements carry none).
create view Kcgl_StockLedger_View as
select 'QC' as fstrBillType, '' as fstrBillNo,
       coalesce(fdatPdDate, '1900-01-01 00:00:00') as fdatDate,
       FSTRPRODUCTID as fstrProductID,
       coalesce(fstrproductstyle, '') as fstrProductStyle,
       coalesce(fstr1, '') as fstrDefine,
       coalesce(fstrOhID, '') as fstrOhID,
       fstrohname as fstrOhName,
       fstrBatch as fstrUnit,
       coalesce(fdblQcsl, 0) as fdblSl,
       coalesce(Fdbljs, fdblQcsl, 0) as fdblJs,
       coalesce(fdblQcje, 0) as fdblMoney
  from StockInit
union all
select fstrBillType, fstrBillNo, fdatDate, fstrProductID,
       coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), fstrOhName,
       null, coalesce(fdblSl, 0), coalesce(fdblJs, 0), coalesce(fdblMoney, 0)
  from Kcgl_CalcKc;
