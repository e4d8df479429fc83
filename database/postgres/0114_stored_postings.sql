-- The dashboard's payables chart reads the suppliers' payable postings from Cwgl_YfkPosting, kept
-- by statement triggers from cwgl_yfk_rows (the one definition), instead of working ten years of
-- postings through the postings view for every chart; the money accounts' balances read what the
-- audited bills moved from Cwgl_CashMoved, kept alike from cwgl_money_moved, instead of every
-- money line and every bill (see README.md, Payables reports, Receipts and payments and Business
-- dashboard).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The month-end payables read the postings of one basis made before a day.
create index Cwgl_YfkPosting_Made on Cwgl_YfkPosting (fstrBasis, fdatMakeDate) include (fdblAmount);
-- The statement after needs these, made from their files as they stand:
-- needs: views/cwgl_calcyfk.sql
-- needs: functions/cwgl_yfk_opening_changes.sql
-- needs: functions/cwgl_yfk_posting_kinds.sql
-- needs: functions/cwgl_yfk_postings_refresh.sql
-- needs: functions/cwgl_yfk_rows.sql
-- The same statement triggers as the stored open items (0105's cwgl_open_items_touched): every
-- row a statement touched, by old and new key, is worked again. The payables' open-item hand
-- changes and advance closes are postings of their own (bill number, left as the postings view
-- takes it), and a hand change of an opening moves the supplier's opening posting; the
-- receivables' rows of the log name no key.
select cwgl_open_items_triggers('cwgl_yfk_postings_refresh', '_YfkPost',
                                array['IWarehouseMaster', 'Cggl_CgglFareMaster', 'REIWarehouseMaster', 'YsYfAdjust',
                                      'StockSettleMaster', 'SaleSettleMaster', 'SupplyINIT', 'Cwgl_AlterWqLog'],
                                array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'INIT', 'LOG'],
                                array['r.RKD', 'r.CFD', 'r.RIW', 'r.TJD', 'r.FKD', 'r.SKD', 'trim(r.fstrSupplyID)',
                                      'case when r.fstrSide = ''应付'' then coalesce(left(r.fstrBillNo, 15), '''') end']);
select cwgl_open_items_triggers('cwgl_yfk_postings_refresh', '_YfkPostOpening', array['Cwgl_AlterWqLog'], array['INIT'],
                                array['case when r.fstrSide = ''应付'' and trim(r.fstrSourceType) = ''期初应付'' '
                                      'then trim(r.fstrPartyID) end']);

-- The postings there are now.
select cwgl_yfk_postings_refresh(s, null) from unnest(array['RKD', 'CFD', 'RIW', 'TJD', 'FKD', 'SKD', 'LOG', 'INIT']::varchar[]) s;

analyze Cwgl_YfkPosting;

-- ---- the money accounts ----
-- The statement after needs these, made from their files as they stand:
-- needs: functions/cwgl_audited_money_bills.sql
-- needs: functions/cwgl_cash_moved_refresh.sql
-- needs: functions/cwgl_bill_audited.sql
-- needs: functions/cwgl_money_moved.sql
select cwgl_open_items_triggers('cwgl_cash_moved_refresh', '_CashMoved',
                                array['WasteBook', 'SaleSettleMaster', 'StockSettleMaster', 'CwTran'],
                                array['WasteBook', 'SKD', 'FKD', 'CTD'],
                                array['r.BillNo', 'r.SKD', 'r.FKD', 'r.CTD']);

select cwgl_cash_moved_refresh('', null);

analyze Cwgl_CashMoved;
