-- Every write of a quotation line closed by hand ("BGJ" in Base_WqClose) keeps its Fdbl1 (taken into
-- orders) at least its quantity while the close stands.
create trigger BGJDetail_wq_keep before insert or update on BGJDetail
    for each row execute function wq_bgj_keep_closed();
