-- At commit, the transaction's marker row (kind '') fires all the stored figures' work once: the
-- job tickets marked stale first, then the keys marked here, so two commits take their locks in one
-- order; the other flush trigger then finds nothing left.
create constraint trigger Scgl_StoredFiguresStale_Flush after insert on Scgl_StoredFiguresStale
    deferrable initially deferred for each row when (new.fstrKind = '') execute function scgl_stored_figures_flush();
