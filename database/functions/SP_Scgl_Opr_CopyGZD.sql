-- The parts and process rows of ticket OldDJH appended to ticket DJH (copy-from "工艺单"). A
-- part whose name the ticket already has takes the name with the next free number ("封面2"),
-- and its process rows follow it. The lines and the header are not copied.
create or replace function SP_Scgl_Opr_CopyGZD(OldDJH varchar, DJH varchar) returns integer as $$
declare
    src varchar := trim(OldDJH);
    dst varchar := trim(DJH);
    part record;
    map jsonb := '{}'::jsonb;
    name varchar;
    i integer;
begin
    if src is null or src = '' or dst is null or dst = '' then
        raise exception '[GZD_COPY] 工单号不能为空';
    end if;
    if src = dst then
        raise exception '[GZD_COPY] 不能复制本单';
    end if;
    for part in select distinct trim(fstrBj) as bj from WorkBillControlGx
                 where GZD = src and trim(coalesce(fstrBj, '')) <> '' loop
        name := part.bj;
        i := 1;
        while exists (select 1 from WorkBillControlGx where GZD = dst and trim(fstrBj) = name) loop
            i := i + 1;
            name := part.bj || i::text;
        end loop;
        map := map || jsonb_build_object(part.bj, name);
    end loop;
    perform gzd_copy_set('WorkBillControlGx', src, dst, map, array['fstrbj']);
    perform gzd_copy_set('WorkBillDMGx', src, dst, map, array['fstrbj', 'fstr2']);
    perform gzd_copy_set('WorkBillPGx', src, dst, map, array['fstrbj']);
    perform gzd_copy_set('WorkbillGx', src, dst, map, array['fstrbj', 'fstr3']);
    return 0;
end
$$ language plpgsql;
