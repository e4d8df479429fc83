-- The uses of priced process items (by name, while no other item bears it): the rows of the view MasterDataUse of kind PROCESS (see there).
create view MasterDataUse_PROCESS as
select cast('PROCESS' as varchar(20)) as kind, cast(trim(g.fstrGxName2) as text) as code, 1 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '报价单 单号' || coalesce(trim(u.BGJ), '') as message
  from BJDYqGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.FstrStyle, '')) <> '' then trim(u.FstrStyle) else trim(u.fstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, cast(trim(g.fstrGxName2) as text) as code, 2 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '销售订单 单号' || coalesce(trim(u.YWD), '') as message
  from Sale_YWDGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.fstrStyle, '')) <> '' then trim(u.fstrStyle) else trim(u.fstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, cast(trim(g.fstrGxName2) as text) as code, 3 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillDMGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.fstr3, '')) <> '' then trim(u.fstr3) else trim(u.FstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, cast(trim(g.fstrGxName2) as text) as code, 4 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkBillPGx u join gxprice g on trim(g.fstrGxName2) = trim(u.Fstrgy)
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1
union all
select cast('PROCESS' as varchar(20)) as kind, cast(trim(g.fstrGxName2) as text) as code, 5 as ord,
       cast('工序已被系统调用,不好删除' as varchar(50)) as refusal, '工序已被系统调用,详情:' || '工单 单号' || coalesce(trim(u.GZD), '') as message
  from WorkbillGx u join gxprice g on trim(g.fstrGxName2) = case when trim(coalesce(u.fstrStyle, '')) <> '' then trim(u.fstrStyle) else trim(u.fstrGx) end
 where trim(coalesce(g.fstrGxName2, '')) <> '' and (select count(*) from gxprice o where trim(o.fstrGxName2) = trim(g.fstrGxName2)) = 1;
