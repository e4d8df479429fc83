-- The trigger SaleBillMaster_DeleteUnits.
create trigger SaleBillMaster_DeleteUnits after delete on SaleBillMaster
    for each row execute function salebill_delete_units();
