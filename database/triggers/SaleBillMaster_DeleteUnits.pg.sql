-- A deleted invoice takes its billing units (SaleBillKp) with it, in the delete's transaction.
create trigger SaleBillMaster_DeleteUnits after delete on SaleBillMaster
    for each row execute function salebill_delete_units();
