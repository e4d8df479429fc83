-- The reporting schema: user-defined reports may name only views and set-returning functions
-- of rpt, so a report never reaches a table or function the program keeps for itself.
create schema if not exists rpt;
