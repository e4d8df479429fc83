-- Adds the missing account periods of the year of the bound date, and of
-- the next year when that date is in December. Bind the one parameter,
-- p_date, as a date. Not a migration: the program runs it at start-up or
-- when it creates a database. Keep apostrophes and colons followed by a
-- letter out of this text, comments included: the placeholder parser of
-- the database layer does not skip comments.
select ensure_account_periods(cast(:p_date as date)) as added;
