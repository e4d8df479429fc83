-- The ageing, the by-month report and the uncleared receivables read the customers' open items
-- from Cwgl_YskOpenItem, kept by statement triggers from the one definition of an open item, so
-- a date's ageing is one pass over an index by customer instead of gathering every open bill of
-- every kind first.
-- See README.md, Receivables reports.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The definition of the open items (0094) keeps its body under a name of its own; the name the
-- reports call reads the stored rows (below).
drop function if exists cwgl_ar_open_items(varchar,varchar,date);

-- A customer's open items by settlement date, with what the ageing and the by-month report add
-- up from: a date's ageing reads this index alone.
create index Cwgl_YskOpenItem_Ageing on Cwgl_YskOpenItem (fstrBasis, fstrCustomerID, fdatjsDate)
    include (fdatMakeDate, fstrsType, fdblwq);
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_ysk_item_kinds.sql
-- needs: functions/cwgl_ysk_items_refresh.sql
-- needs: functions/cwgl_open_items_touched.sql
-- needs: functions/cwgl_open_items_triggers.sql
-- needs: functions/cwgl_matched_kind.sql
-- needs: functions/cwgl_ysk_unapplied.sql
-- needs: functions/cwgl_ar_open_items_of_bills.sql
select cwgl_open_items_triggers('cwgl_ysk_items_refresh', '_YskOpen',
                                array['OWarehouseMaster', 'ReOWarehouseMaster', 'SaleBillMaster', 'SaleSettleMaster',
                                      'YsYfAdjust', 'CustomerINIT'],
                                array['CKD', 'ROW', 'SSD', 'SKD', 'TJD', 'INIT'],
                                array['r.CKD', 'r.ROW', 'r.SSD', 'r.SKD', 'r.TJD', 'r.fstrCustomerID']);

-- The suppliers' open items (0101) are kept by the same triggers from now on.
select cwgl_open_items_triggers('cwgl_yfk_items_refresh', '_YfkOpen',
                                array['IWarehouseMaster', 'Cggl_CgglFareMaster', 'REIWarehouseMaster', 'YsYfAdjust',
                                      'StockSettleMaster', 'SaleSettleMaster', 'SupplyINIT'],
                                array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'INIT'],
                                array['r.RKD', 'r.CFD', 'r.RIW', 'r.TJD', 'r.FKD', 'r.SKD', 'trim(r.fstrSupplyID)']);
drop function if exists cwgl_yfk_items_touched();
drop function if exists cwgl_yfk_items_truncated();

-- The items there are now.
do $$
declare
    s varchar;
begin
    foreach s in array array['CKD', 'ROW', 'SSD', 'SKD', 'TJD', 'INIT']
    loop
        perform cwgl_ysk_items_refresh(s, null);
    end loop;
end
$$;
