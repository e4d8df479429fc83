-- The uses of dies: the rows of the view MasterDataUse of kind DIE (see there).
create view MasterDataUse_DIE as
select cast('DIE' as varchar(20)) as kind, cast(trim(u.fstr10) as text) as code, 1 as ord,
       cast('刀模已被系统调用,不好删除' as varchar(50)) as refusal, '刀模已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillDMGx u
 where trim(coalesce(u.fstr10, '')) <> '' and trim(u.FstrGx) = '刀模';
