-- A quotation line closed by hand ("BGJ") counts as fully taken into orders: the close raises its
-- Fdbl1 to at least its quantity.
create trigger Base_WqClose_bgj after insert on Base_WqClose
    for each row when (new.fstrKind = 'BGJ') execute function wq_bgj_close_figure();
