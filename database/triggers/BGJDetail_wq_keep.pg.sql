-- The trigger BGJDetail_wq_keep.
create trigger BGJDetail_wq_keep before insert or update on BGJDetail
    for each row execute function wq_bgj_keep_closed();
