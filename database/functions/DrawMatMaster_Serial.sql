-- A requisition's serial: the highest stored serial of its kind is looked for only while the kind
-- has no counter row yet; afterwards the counter alone numbers it, so a save does not scan every
-- requisition of the kind.
create or replace function DrawMatMaster_Serial() returns trigger as $$
declare
    n integer;
    kind varchar := coalesce(NEW.fstrManualID, '');
begin
    if coalesce(trim(NEW.fstr1), '') <> '' then
        return NEW;
    end if;
    if not exists (select 1 from DrawMatSerial where fstrManualID = kind) then
        insert into DrawMatSerial (fstrManualID, fintNext)
        select kind, coalesce(max(cast(fstr1 as bigint)) + 1, 0)
          from DrawMatMaster
         where coalesce(fstrManualID, '') = kind and fstr1 ~ '^[0-9]{1,18}$'
        on conflict (fstrManualID) do nothing;
    end if;
    update DrawMatSerial set fintNext = fintNext + 1 where fstrManualID = kind returning fintNext - 1 into n;
    NEW.fstr1 := right('000000' || n::text, greatest(6, length(n::text)));
    return NEW;
end
$$ language plpgsql;
