-- The uses of machines (by name, while no other machine bears it): the rows of the view MasterDataUse of kind MACHINE (see there).
create view MasterDataUse_MACHINE as
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 1 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillPGx u join SaleType s on trim(s.fstrMachinName) = trim(u.Fstrjt)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 2 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillGx u join SaleType s on trim(s.fstrMachinName) = trim(u.FstrMemo)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 3 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '派工单 单号' || coalesce(trim(u.SWK), '') as message
  from Scgl_SendWorkerMaster u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrWorkerCenter)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 4 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '派工单 单号' || coalesce(trim(u.SWK), '') as message
  from Scgl_SendWorkerDetail u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrEquipment)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 5 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '产量上报 工单号' || coalesce(trim(u.FstrTeamID), '') as message
  from WorkerQty u join SaleType s on trim(s.fstrMachinName) = trim(u.Fstr4)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 6 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '领料单 单号' || coalesce(trim(u.LLD), '') as message
  from DrawMatDetail u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrXh)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1
union all
select cast('MACHINE' as varchar(20)) as kind, cast(trim(s.fstrMachinName) as text) as code, 7 as ord,
       cast('设备已被系统调用,不好删除' as varchar(50)) as refusal, '设备已被系统调用,详情:' || '员工 ' || coalesce(trim(u.fstrClerkID), '') as message
  from clerkinfo u join SaleType s on trim(s.fstrMachinName) = trim(u.fstrGX)
 where trim(coalesce(s.fstrMachinName, '')) <> '' and (select count(*) from SaleType o where trim(o.fstrMachinName) = trim(s.fstrMachinName)) = 1;
