-- The trigger Scgl_StoredFiguresStale_Flush.
create constraint trigger Scgl_StoredFiguresStale_Flush after insert on Scgl_StoredFiguresStale
    deferrable initially deferred for each row when (new.fstrKind = '') execute function scgl_stored_figures_flush();
