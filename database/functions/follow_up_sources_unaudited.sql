-- Locks the sources of a follow-up bill in the one order (later kinds first: finished-goods
-- receipts, tickets, orders, quotations; delivery notes for invoices and returns) and answers
-- whether one of them is not audited.
create or replace function follow_up_sources_unaudited(p_code varchar, p_djh varchar) returns boolean as $$
declare
    kind varchar;
begin
    foreach kind in array case p_code when 'YWD' then array['BGJ'] when 'GZD' then array['YWD']
                                      when 'PKD' then array['GZD'] when 'CKD' then array['PKD', 'GZD', 'YWD']
                                      when 'SSD' then array['CKD'] when 'ROW' then array['CKD']
                                      else array[]::varchar[] end loop
        if follow_up_unaudited_source(kind, follow_up_sources(p_code, p_djh, kind)) is not null then
            return true;
        end if;
    end loop;
    return false;
end
$$ language plpgsql;
