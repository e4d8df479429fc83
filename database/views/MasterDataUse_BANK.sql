-- The uses of bank accounts (by name): the rows of the view MasterDataUse of kind BANK (see there).
create view MasterDataUse_BANK as
select cast('BANK' as varchar(20)) as kind, cast(u.CwBankName as text) as code, 1 as ord,
       cast('银行已被系统调用,不好删除' as varchar(50)) as refusal, '银行已被系统调用,详情:' || '银行日记账 单号' || coalesce(trim(u.BillNo), '') as message
  from WasteBook u
 where trim(coalesce(u.CwBankName, '')) <> ''
union all
select cast('BANK' as varchar(20)) as kind, cast(u.CwInBankName as text) as code, 2 as ord,
       cast('银行已被系统调用,不好删除' as varchar(50)) as refusal, '银行已被系统调用,详情:' || '转账单 单号' || coalesce(trim(u.CTD), '') as message
  from CwTran u
 where trim(coalesce(u.CwInBankName, '')) <> ''
union all
select cast('BANK' as varchar(20)) as kind, cast(u.CwOutBankName as text) as code, 2 as ord,
       cast('银行已被系统调用,不好删除' as varchar(50)) as refusal, '银行已被系统调用,详情:' || '转账单 单号' || coalesce(trim(u.CTD), '') as message
  from CwTran u
 where trim(coalesce(u.CwOutBankName, '')) <> '';
