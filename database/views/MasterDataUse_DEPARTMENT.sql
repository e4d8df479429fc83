-- The uses of departments (by name): the rows of the view MasterDataUse of kind DEPARTMENT (see there).
create view MasterDataUse_DEPARTMENT as
select cast('DEPARTMENT' as varchar(20)) as kind, cast(u.fstrDepart as text) as code, 1 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '员工 ' || coalesce(trim(u.fstrClerkID), '') as message
  from clerkinfo u
 where trim(coalesce(u.fstrDepart, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, cast(u.FstrDepartMent as text) as code, 2 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '审批模板 ' || coalesce(trim(u.MBD), '') as message
  from CheckMBUserDetail u
 where trim(coalesce(u.FstrDepartMent, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, cast(u.FstrDepartment as text) as code, 3 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '审批流程 ' || coalesce(trim(u.CPD), '') as message
  from CheckProcessDetail u
 where trim(coalesce(u.FstrDepartment, '')) <> ''
union all
select cast('DEPARTMENT' as varchar(20)) as kind, cast(u.fstrDepartName as text) as code, 4 as ord,
       cast('部门已被系统调用,不好删除' as varchar(50)) as refusal, '部门已被系统调用,详情:' || '费用分摊 ' || coalesce(trim(u.fstrFeeName), '') as message
  from ApportionDep u
 where trim(coalesce(u.fstrDepartName, '')) <> '';
