-- At commit, the hand close of each deleted quotation line is kept, moved to the one other line now
-- holding its item, or dropped (wq_settle_line), so a save that rewrites the lines keeps its closes.
create constraint trigger BGJDetail_wq_settle after delete on BGJDetail
    deferrable initially deferred for each row execute function wq_settle_quote_line();
