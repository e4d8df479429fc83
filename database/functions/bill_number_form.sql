-- The form of a bill type number on a day: the leading characters with the
-- period part, and the width of the serial. The table of forms and the
-- reasons are in postgres/README.md. The option rows YbszCbm46 to YbszCbm50
-- choose the period part of five types.
create or replace function bill_number_form(p_type varchar, p_day date, out prefix varchar, out serial_width integer) as $$
declare
    t varchar := upper(trim(p_type));
    lead varchar;
    opt varchar;
    form varchar;
begin
    lead := case t when 'YWD' then '3' when 'ROW' then '5' when 'SOD' then '2'
                   when 'RIW' then '6' when 'GZD' then '4' else t end;
    opt := case t when 'BGJ' then 'YbszCbm46' when 'YWD' then 'YbszCbm47' when 'GZD' then 'YbszCbm48'
                  when 'CKD' then 'YbszCbm49' when 'SOD' then 'YbszCbm50' else null end;
    form := 'M';
    if opt is not null then
        select case trim(coalesce(c.CodeRuls, ''))
                   when '年+月+日+流水号' then 'D' when '年+流水号' then 'Y' else 'M' end
          into form from CodeRuls c where c.ProjName = opt;
        form := coalesce(form, 'M');
    end if;
    if t = 'SOD' then
        prefix := lead || case form when 'D' then to_char(p_day, 'YYMMDD') when 'Y' then to_char(p_day, 'YYYY')
                                    else to_char(p_day, 'YYMM') end;
        serial_width := case form when 'D' then 3 else 5 end;
    elsif length(lead) = 1 then
        prefix := lead || case form when 'D' then to_char(p_day, 'YYYYMMDD') when 'Y' then to_char(p_day, 'YYYY')
                                    else to_char(p_day, 'YYYYMM') end;
        serial_width := 6;
    else
        prefix := lead || case form when 'D' then to_char(p_day, 'YYMMDD') when 'Y' then to_char(p_day, 'YYYY')
                                    else to_char(p_day, 'YYYYMM') end;
        serial_width := case form when 'Y' then 8 else 6 end;
    end if;
end
$$ language plpgsql stable;
