-- Locks the sources of a follow-up bill in the one order (later kinds first: finished-goods
-- receipts, tickets, orders, quotations; delivery notes for invoices and returns) and refuses the
-- follow-up's audit over one of them that is not audited, naming it, so the clerk knows which
-- bill to audit first.
create or replace function follow_up_sources_unaudited(p_code varchar, p_djh varchar) returns void as $$
declare
    kind varchar;
    hit varchar;
begin
    foreach kind in array case p_code when 'YWD' then array['BGJ'] when 'GZD' then array['YWD']
                                      when 'PKD' then array['GZD'] when 'CKD' then array['PKD', 'GZD', 'YWD']
                                      when 'SSD' then array['CKD'] when 'ROW' then array['CKD']
                                      else array[]::varchar[] end loop
        hit := follow_up_unaudited_source(kind, follow_up_sources(p_code, p_djh, kind));
        if hit is not null then
            raise exception '[SOURCE_UNAUDITED] %', follow_up_unaudited_text(kind, hit);
        end if;
    end loop;
end
$$ language plpgsql;
