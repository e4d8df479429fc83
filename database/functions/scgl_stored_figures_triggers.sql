-- Creates the insert, update and delete statement triggers (named tab_label and Ins, Upd, Del) of
-- table tab that mark the stored figures of kind: keys is the statement, over the changed rows
-- (%1$s), that gives the keys they touch (see scgl_stored_figures_touched).
create or replace function scgl_stored_figures_triggers(tab varchar, label varchar, kind varchar, keys varchar)
    returns void as $$
begin
    execute format('create trigger %s after insert on %s referencing new table as new_rows '
                   'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                   tab || '_' || label || 'Ins', tab, kind, keys);
    execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                   'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                   tab || '_' || label || 'Upd', tab, kind, keys);
    execute format('create trigger %s after delete on %s referencing old table as old_rows '
                   'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                   tab || '_' || label || 'Del', tab, kind, keys);
end
$$ language plpgsql;
