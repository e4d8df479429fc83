-- The refusal of a stored job ticket's delete, whoever deletes it: one a delivery line names
-- ([GZD_DELIVERED]), one with reported output (its piece wages: [GZD_OUTPUT]), or one another
-- follow-up bill names (a finished-goods receipt, requisition or return, outsourcing order,
-- dispatch note, quality accident report, staff payment or inside-cooperation bill:
-- [GZD_FOLLOW_UP], naming the first). Its product and process rows and the follow-ups would go on
-- naming a ticket that is gone. Read by SP_Scgl_Opr_DelGZD and by the ticket header's delete and
-- number guards alike (job_ticket_delete_guard); an audited ticket is refused before. A change of
-- the number (p_op 'UPDATE') is refused by the same checks with its own text, naming the ticket
-- and the first bill that names it.
create or replace function job_ticket_delete_refusal(p_no varchar, p_op varchar default 'DELETE') returns void as $$
declare
    no varchar := trim(coalesce(p_no, ''));
    n integer;
    kind varchar;
    hit varchar;
begin
    if no = '' then
        return;
    end if;
    if to_regclass('sale_ckd_view') is not null then
        execute 'select count(*), min(trim(CKD)) from sale_ckd_view where trim(FstrSrcId) = $1' into n, hit using no;
        if n > 0 then
            if p_op = 'UPDATE' then
                raise exception '[GZD_DELIVERED] 工单:%已经送货,不能修改单号,详情:送货单 单号%', no, hit;
            end if;
            raise exception '[GZD_DELIVERED] 已经送货,不好删除';
        end if;
    end if;
    hit := (select min(trim(q.wwd)) from WorkerQty q where trim(q.FstrTeamID) = no);
    if hit is not null then
        if p_op = 'UPDATE' then
            raise exception '[GZD_OUTPUT] 工单:%已上报产量,不能修改单号,详情:产量上报 单号%', no, hit;
        end if;
        raise exception '[GZD_OUTPUT] 已上报产量,不好删除';
    end if;
    select f.what, f.bill into kind, hit
      from (select 1 as k, '成品入库单'::varchar as what,
                   (select min(trim(d.PKD)) from ProductIWDetail d where trim(d.fstr1) = no) as bill
            union all
            select 2, '领料单', (select min(trim(d.LLD)) from DrawMatDetail d where trim(d.fstr1) = no)
            union all
            select 3, '发外加工单', (select min(trim(d.WXD)) from Scgl_WaixieDetail d where trim(d.fstrSrcId) = no)
            union all
            select 4, '派工单', (select min(trim(d.SWK)) from Scgl_SendWorkerDetail d where trim(d.fstrBianHao) = no)
            union all
            select 5, '质量事故报告', (select min(trim(r.FRN)) from Scgl_FaultReport r where trim(r.fstrTechnicBillNo) = no)
            union all
            select 6, '付款单', (select min(trim(p.FKD)) from StockSettleMaster p where trim(p.fstrFKD) = no)
            union all
            select 7, '内部协作单', (select min(trim(x.XZD)) from Scgl_XzDMaster x where trim(x.fstr2) = no)) f
     where f.bill is not null
     order by f.k
     limit 1;
    if hit is not null then
        if p_op = 'UPDATE' then
            raise exception '[GZD_FOLLOW_UP] 工单:%已被%调用,不能修改单号,详情:% 单号%', no, kind, kind, hit;
        end if;
        raise exception '[GZD_FOLLOW_UP] 单据已被%调用,不好删除,%号：%', kind, kind, hit;
    end if;
end
$$ language plpgsql;
