-- The uses of salesmen: the rows of the view MasterDataUse of kind SALESMAN (see there).
create view MasterDataUse_SALESMAN as
select cast('SALESMAN' as varchar(20)) as kind, cast(u.Fstrobligate1 as text) as code, 1 as ord,
       cast('销售人员已被系统调用,不好删除' as varchar(50)) as refusal, '销售人员已被系统调用,详情:' || '客户 ' || coalesce(trim(u.fstrCustomerID), '') as message
  from Customer u
 where trim(coalesce(u.Fstrobligate1, '')) <> '';
