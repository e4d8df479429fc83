-- Customers and suppliers: a category's two-letter code starts the code of every
-- customer or supplier in it, so two categories must not share one.
create unique index customersort_dh on customersort (CustomerSortDh);
create unique index supplysort_dh on supplysort (SupplySortDh);

-- Customer visibility is read per customer as well (renames, deletes).
create index CustomerPower_Customer on CustomerPower (fstrCPID);
