-- The trigger Base_WqClose_bgj.
create trigger Base_WqClose_bgj after insert on Base_WqClose
    for each row when (new.fstrKind = 'BGJ') execute function wq_bgj_close_figure();
