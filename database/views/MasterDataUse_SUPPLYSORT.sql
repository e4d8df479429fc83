-- The uses of supplier categories: the rows of the view MasterDataUse of kind SUPPLYSORT (see there).
create view MasterDataUse_SUPPLYSORT as
select cast('SUPPLYSORT' as varchar(20)) as kind, cast(u.fstrSupplyParentID as text) as code, 1 as ord,
       cast('供应商分类已被系统调用,不好删除' as varchar(50)) as refusal, '供应商分类已被系统调用,详情:' || '供应商 ' || coalesce(trim(u.fstrSupplyID), '') as message
  from Supply u
 where trim(coalesce(u.fstrSupplyParentID, '')) <> '';
