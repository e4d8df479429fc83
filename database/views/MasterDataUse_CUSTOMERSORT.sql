-- The uses of customer categories: the rows of the view MasterDataUse of kind CUSTOMERSORT (see there).
create view MasterDataUse_CUSTOMERSORT as
select cast('CUSTOMERSORT' as varchar(20)) as kind, cast(u.fstrCustomerParentID as text) as code, 1 as ord,
       cast('客户分类已被系统调用,不好删除' as varchar(50)) as refusal, '客户分类已被系统调用,详情:' || '客户 ' || coalesce(trim(u.fstrCustomerID), '') as message
  from Customer u
 where trim(coalesce(u.fstrCustomerParentID, '')) <> '';
