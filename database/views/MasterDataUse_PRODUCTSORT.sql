-- The uses of material categories: the rows of the view MasterDataUse of kind PRODUCTSORT (see there).
create view MasterDataUse_PRODUCTSORT as
select cast('PRODUCTSORT' as varchar(20)) as kind, cast(u.fstrParentProduct as text) as code, 1 as ord,
       cast('物料分类已被系统调用,不好删除' as varchar(50)) as refusal, '物料分类已被系统调用,详情:' || '物料 ' || coalesce(trim(u.fstrProductID), '') as message
  from Product u
 where trim(coalesce(u.fstrParentProduct, '')) <> '';
