-- A closed period keeps its dates and is not deleted (account_period_guard).
create trigger AccountPeriod_Guard before update or delete on AccountPeriod
    for each row execute function account_period_guard();
