-- The uses of positions (by name): the rows of the view MasterDataUse of kind POSITION (see there).
create view MasterDataUse_POSITION as
select cast('POSITION' as varchar(20)) as kind, cast(u.FstrZw as text) as code, 1 as ord,
       cast('职位已被系统调用,不好删除' as varchar(50)) as refusal, '职位已被系统调用,详情:' || '员工 ' || coalesce(trim(u.fstrClerkID), '') as message
  from clerkinfo u
 where trim(coalesce(u.FstrZw, '')) <> '';
