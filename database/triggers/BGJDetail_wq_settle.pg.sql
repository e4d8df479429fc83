-- The trigger BGJDetail_wq_settle.
create constraint trigger BGJDetail_wq_settle after delete on BGJDetail
    deferrable initially deferred for each row execute function wq_settle_quote_line();
