-- The trigger OperationDetail_wq_settle.
create constraint trigger OperationDetail_wq_settle after delete on OperationDetail
    deferrable initially deferred for each row execute function wq_settle_order_line();
